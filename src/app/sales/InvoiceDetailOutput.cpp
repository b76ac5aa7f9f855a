// A saved document's output from the editor: the PDF the server renders (printed in the PDF
// viewer or attached to an e-mail), the signature stored with it, and the e-receipt. Every
// output needs the document's number; before the first save there is nothing to put out.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/sales/EBonURLQRCodeFr.h"
#include "app/sales/OpenOther.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPointer>

namespace {

// Carries the path from the work step of PrintPDF to its completion step, which must allow for a
// null result.
struct TOutputFile
{
    QString path;
};

struct TOutputEBon
{
    // The picture as raw bytes, already converted from the text the server sends.
    QByteArray png;
    QString url;
};

struct TOutputSigned
{
    // The server's answer to storing the signature; the completion step does not evaluate it.
    int result = 0;
};

} // namespace

// The name depends only on the document number, so document 4711 always maps to ID_4711.pdf and a
// new rendering replaces the earlier file.
QString TInvoiceDetailFr::PdfFileName(int nr)
{
    return QDir(GetSharedFolderPath()).filePath(QStringLiteral("ID_%1.pdf").arg(nr));
}

// Tells the user when output is not possible. A true result guarantees that fAUftragNR has a
// value, which the callers rely on when they dereference it. While fIsFakturierung is set, an
// existing number is not enough.
bool TInvoiceDetailFr::HasNumberForOutput()
{
    if (fAUftragNR && !fIsFakturierung)
        return true;
    Questions().ShowMessage(QStringLiteral("Der Beleg ist noch nicht gespeichert."),
                            QStringLiteral("Info"));
    return false;
}

// Fetches the PDF and calls AAfterAction with its path once the file is written. The method
// returns before that, so whatever must follow belongs in the callback.
void TInvoiceDetailFr::PrintPDF(TPrintPDFEvent AAfterAction)
{
    if (!HasNumberForOutput())
        return;
    // Number and path are copied into the work step, which therefore does not touch the editor.
    const int nr = *fAUftragNR;
    const QString path = PdfFileName(nr);
    Call<TOutputFile>(
            [nr, path](int) {
                const QString pdf = ClientModule2->GetVerkaufMethodsDMClient()->Print2Pdf(nr);
                // Inflated here, through a temporary file beside the target: a large document
                // must not hold up the screen, and a broken answer leaves the old file.
                THelperStrings::UnzippAndDecompress(pdf, path);
                auto r = std::make_unique<TOutputFile>();
                r->path = path;
                return r;
            },
            [AAfterAction](TOutputFile *r) {
                if (r && AAfterAction)
                    AAfterAction(r->path);
            },
            QString());
}

void TInvoiceDetailFr::btnPrintClick()
{
    // The PDF may arrive after the editor is closed, and then it is not opened.
    QPointer<TInvoiceDetailFr> self(this);
    PrintPDF([self](const QString &path) {
        if (self)
            self->OpenLocalFile(path);
    });
}

// Opens the signature pad for a numbered document and passes its picture to SaveSignature.
void TInvoiceDetailFr::btnSignatureClick()
{
    if (!HasNumberForOutput())
        return;
    QPointer<TInvoiceDetailFr> self(this);
    Host().OpenFrame(QStringLiteral("TSignatureFr"), [self](TServicesFr *frame) {
        auto *pad = qobject_cast<TSignatureFr *>(frame);
        // The frame is requested by class name, so its type is checked before use.
        if (!pad)
            return;
        pad->Init();
        pad->OnGetSignatureStream = [self](const QByteArray &stream) {
            if (self)
                self->SaveSignature(stream);
        };
    });
}

// An empty signature is dropped without a message, and so is one for a document without a number.
void TInvoiceDetailFr::SaveSignature(const QByteArray &Signature)
{
    if (Signature.isEmpty() || !fAUftragNR)
        return;
    const int nr = *fAUftragNR;
    // The pad's picture lives only while its event runs: the work takes its own copy.
    const QByteArray copy(Signature.constData(), Signature.size());
    Call<TOutputSigned>(
            [nr, copy](int) {
                // The captured array is constant inside the lambda, while QBuffer needs a
                // modifiable one. Array and buffer must both outlive the server call that reads
                // from them.
                QByteArray bytes = copy;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                TStreamWrap data(buffer);
                auto r = std::make_unique<TOutputSigned>();
                r->result = ClientModule2->GetVerkaufMethodsDMClient()->SavePDFWithSignature(nr,
                                                                                             &data);
                return r;
            },
            [](TOutputSigned *) {}, QString());
}

// Renders the PDF first and then opens the e-mail screen with it attached. A missing customer ends
// this silently, a missing number with a message.
void TInvoiceDetailFr::rctSendEmailClick()
{
    if (!fKundeNr)
        return;
    if (!HasNumberForOutput())
        return;
    // A caption of Rechnung with number 4711 gives: Ihr Beleg Rechnung 4711.
    const QString subject = QStringLiteral("Ihr Beleg %1 %2").arg(FCaption).arg(*fAUftragNR);
    const int kundnr = *fKundeNr;
    const QString name = FKundName;
    const QString vorname = FKundVorname;
    const QString mailto = lblEmail ? lblEmail->text() : QString();
    // Customer data is captured by value, so the mail belongs to the customer at the time of the
    // click even if the editor has changed or closed since.
    PrintPDF([subject, kundnr, name, vorname, mailto](const QString &path) {
        OpenOther<IEmailSendungScreen>(kEmailSendungScreen, [&](IEmailSendungScreen &mail) {
            mail.SetSubject(subject);
            mail.SetAttachment(path);
            mail.Init(kundnr, name, vorname, mailto);
        });
    });
}

void TInvoiceDetailFr::rctQRCodeClick()
{
    if (!HasNumberForOutput())
        return;
    const int nr = *fAUftragNR;
    Call<TOutputEBon>(
            [nr](int) {
                auto r = std::make_unique<TOutputEBon>();
                // One call returns both parts: the picture as its result and the address through
                // r->url.
                const QString png = ClientModule2->GetVerkaufMethodsDMClient()->EBonURLAndQRCodePNG(
                        nr, kEBonSize, r->url);
                r->png = THelperStrings::CreateStreamFrom(png);
                return r;
            },
            [](TOutputEBon *r) {
                if (!r)
                    return;
                auto *screen = new TEBonURLQRCodeFr;
                Host().ShowFrame(screen);
                if (!screen->parent()) {
                    delete screen; // refused by the access check, never placed
                    return;
                }
                // Uses the same size the picture was requested in.
                screen->Init(r->png, kEBonSize, r->url);
            },
            QString());
}
