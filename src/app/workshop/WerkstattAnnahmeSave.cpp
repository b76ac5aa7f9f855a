// The intake wizard's save: the order is created once, then the photos go up, the appointment
// is linked, and the signature, the e-mail or the order card follow.

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/DetachedWorks.h"
#include "app/workshop/WerkstattAnnahmeFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"
#include "shared/TerminDSShared.h"
#include "shared/WerkstattDSShared.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPushButton>

#include <exception>
#include <memory>
#include <vector>

using namespace AnnahmeRules;

namespace {

struct TIntakeCreateRequest
{
    std::unique_ptr<TWerkstattFieldsEditor> fields;
    TLieferAdresse lieferadr;
    TStatusAuftrag status;
    int leihgernr = 0;
};

} // namespace

// The photos of a new order: they go up in one background work once every photo's bytes are
// there and the chain released them. Straight after the create the chain opens the order's card;
// the server answers one call of a session at a time, so photos sent first held the card's loads
// back for seconds. They wait for the card instead; with a signature or an e-mail next they go
// up at once, while the user is busy.
class TWerkstattAnnahmeFr::TPhotoUploads
{
public:
    TPhotoUploads(int repnr, std::vector<TPhotoUpload> photos)
        : frepnr(repnr)
        , fphotos(std::make_shared<std::vector<TPhotoUpload>>(std::move(photos)))
        , fmissing(int(fphotos->size()))
    {}

    void SetStream(size_t index, const QByteArray &stream)
    {
        (*fphotos)[index].stream = stream;
        --fmissing;
        StartWhenReady();
    }
    void Release()
    {
        freleased = true;
        StartWhenReady();
    }

private:
    void StartWhenReady()
    {
        if (fmissing > 0 || !freleased || fstarted)
            return;
        fstarted = true;
        UploadPhotosInTurn(frepnr, fphotos);
    }

    int frepnr;
    std::shared_ptr<std::vector<TPhotoUpload>> fphotos;
    int fmissing;
    bool freleased = false;
    bool fstarted = false;
};

int TWerkstattAnnahmeFr::SubType() const
{
    return int(Value("isaussen").toBool() ? TWerkstattAuftragSubType::wastAussendienst
                                          : TWerkstattAuftragSubType::wastInnendienst);
}

void TWerkstattAnnahmeFr::btnSaveClick()
{
    // One create at a time; a tap while it runs is the same save.
    if (fSaving)
        return;
    // The order exists already (the signature was left unsigned, or the e-mail account was
    // missing afterwards): "Speichern" goes on with that order instead of creating another.
    if (FRepNr > 0) {
        ContinueAfterCreate();
        return;
    }
    if (!FNeedSendEmail) {
        SaveWerkstatt();
        return;
    }
    fSaving = true;
    PageChanged();
    Call<MemTable>([](int) { return ClientModule2->GetCommonMethodsDMClient()->EmailKontos(); },
                   [this](MemTable *accounts) {
                       if (!accounts || accounts->IsEmpty()) {
                           fSaving = false;
                           PageChanged();
                           Questions().ShowMessage(
                                   QStringLiteral("Bitte hinterlegen Sie ein E-Mailkonto an "
                                                  "Ihrem Benutzer."),
                                   QStringLiteral("Info"));
                           return;
                       }
                       SaveWerkstatt();
                   },
                   [this](const Exception &e) {
                       fSaving = false;
                       PageChanged();
                       ExceptionHandling(e);
                   },
                   QString());
}

void TWerkstattAnnahmeFr::SaveWerkstatt()
{
    fSaving = true;
    PageChanged();
    // The request is built here, on the GUI thread, from the record as it is now.
    auto request = std::make_shared<TIntakeCreateRequest>();
    request->fields = WerkstattFieldList::Editor(IntakeFields(vtData, QDate::currentDate()));
    const auto s = [this](const char *f) {
        return Value(f).toString();
    };
    request->lieferadr.kundnr = Value("LA_kundnr").toInt();
    request->lieferadr.vorname = s("LA_vorname");
    request->lieferadr.name = s("LA_name");
    request->lieferadr.strasse = s("LA_strasse");
    request->lieferadr.PLZ = s("LA_plz");
    request->lieferadr.ort = s("LA_ort");
    request->lieferadr.telefon1 = s("LA_telefon1");
    request->lieferadr.telefon2 = s("LA_telefon2");
    request->status.kaufdatum = Value("kaufdatum").toDouble();
    request->status.garantieM = Value("garantie").toInt();
    request->status.anzahlung = Value("anzahlung").toDouble();
    request->leihgernr = Value("leihgernr").toInt();
    Call<int>(
            [request](int) {
                return std::make_unique<int>(
                        ClientModule2->GetWerkstattMethodsDMClient()->CreateWerkstatt(
                                request->fields.get(), &request->lieferadr, &request->status,
                                request->leihgernr));
            },
            [this](int *repnr) {
                fSaving = false;
                PageChanged();
                // Last: the chain may close the wizard.
                if (repnr)
                    Created(*repnr);
            },
            [this](const Exception &e) {
                // Nothing was created: the steps keep their data and step 8 can save again.
                fSaving = false;
                PageChanged();
                ExceptionHandling(e);
            },
            QString());
}

void TWerkstattAnnahmeFr::Created(int repnr)
{
    FRepNr = repnr;
    const std::shared_ptr<TPhotoUploads> photos = UploadFotos();
    if (!FTerminNr.isNull()) {
        const int nr = FTerminNr.toInt();
        // Started just before the wizard may close: it must not go with the wizard's works.
        DetachedWorks::Run<bool>(
                [nr, repnr](int) {
                    const auto numbers = TIntArrayWrap::CreateFrom({repnr});
                    ClientModule2->GetTerminenMethodsDMClient()->RAuftragInTermin(nr,
                                                                                  numbers.get());
                    return std::make_unique<bool>(true);
                },
                {}, QStringLiteral("WerkstattAnnahme RAuftragInTermin"));
    }
    if (!FNeedSignature && !FNeedSendEmail) {
        LoadWerkstatt(photos);
        return;
    }
    if (photos)
        photos->Release();
    ContinueAfterCreate();
}

void TWerkstattAnnahmeFr::ContinueAfterCreate()
{
    if (FNeedSignature)
        DoSignature();
    else if (FNeedSendEmail)
        SendEmail();
    else
        LoadWerkstatt();
}

std::shared_ptr<TWerkstattAnnahmeFr::TPhotoUploads> TWerkstattAnnahmeFr::UploadFotos()
{
    if (!FUploadFotosFr)
        return nullptr;
    IDocumentView &view = FUploadFotosFr->DocumentView();
    if (view.NewImagesCount() <= 0)
        return nullptr;
    QList<int> indexes;
    std::vector<TPhotoUpload> photos;
    view.GetNewImages([&indexes, &photos](const QString &, const QString &caption, int index,
                                          const QString &fileName, const QString &) {
        // Only the file's own name goes to the server: a path from the device would name a
        // place outside the order's documents.
        indexes.append(index);
        photos.push_back({QFileInfo(fileName).fileName(), caption, QByteArray()});
    });
    if (photos.empty())
        return nullptr;
    // All photos go up one after another in one work: as works of their own they took every
    // pooled worker and the server's attention, and the order card's loads waited behind them.
    auto uploads = std::make_shared<TPhotoUploads>(FRepNr, std::move(photos));
    for (int i = 0; i < indexes.size(); ++i)
        view.GetItemIconStream(indexes.at(i), [uploads, i](const QByteArray &stream) {
            uploads->SetStream(size_t(i), stream);
        });
    return uploads;
}

void TWerkstattAnnahmeFr::UploadPhotosInTurn(
        int repnr, const std::shared_ptr<std::vector<TPhotoUpload>> &uploads)
{
    DetachedWorks::Run<int>(
            [repnr, uploads](int) {
                // One failed photo does not keep the others back; the first failure is shown
                // once all have been tried.
                std::exception_ptr failure;
                int sent = 0;
                for (const TPhotoUpload &photo : *uploads) {
                    try {
                        TStreamWrap wrap;
                        wrap.fdata = QString::fromLatin1(photo.stream.toBase64());
                        ClientModule2->GetWerkstattMethodsDMClient()->UploadImage(
                                repnr, photo.fileName, photo.caption, QString(), &wrap);
                        ++sent;
                    } catch (...) {
                        if (!failure)
                            failure = std::current_exception();
                    }
                }
                if (failure)
                    std::rethrow_exception(failure);
                return std::make_unique<int>(sent);
            },
            {}, QString());
}

void TWerkstattAnnahmeFr::DoSignature()
{
    QPointer<TWerkstattAnnahmeFr> self(this);
    Host().OpenFrame(QString::fromLatin1(TSignatureFr::staticMetaObject.className()),
                     [self](TServicesFr *screen) {
                         auto *pad = qobject_cast<TSignatureFr *>(screen);
                         if (!pad)
                             return;
                         pad->Init();
                         pad->OnGetSignatureStream = [self](const QByteArray &image) {
                             // The pad frees its image when the event returns: the bytes are
                             // copied now, the work that sends them runs later.
                             const QByteArray copy(image.constData(), image.size());
                             if (self && !copy.isEmpty())
                                 self->SaveSignature(copy);
                         };
                     });
}

void TWerkstattAnnahmeFr::SaveSignature(const QByteArray &image)
{
    auto wrap = std::make_shared<TStreamWrap>();
    wrap->fdata = QString::fromLatin1(image.toBase64());
    const int repnr = FRepNr;
    const int atyp = FATyp;
    const int subtype = SubType();
    const auto next = [this] {
        if (FNeedSendEmail)
            SendEmail();
        else
            LoadWerkstatt();
    };
    Call<int>(
            [repnr, atyp, subtype, wrap](int) {
                return std::make_unique<int>(
                        ClientModule2->GetWerkstattMethodsDMClient()->SavePDFWithSignature(
                                repnr, atyp, subtype, wrap.get()));
            },
            [next](int *) { next(); },
            [this](const Exception &e) {
                ExceptionHandling(e);
                LoadWerkstatt();
            },
            QString());
}

void TWerkstattAnnahmeFr::SendEmail()
{
    const int repnr = FRepNr;
    const int atyp = FATyp;
    const int subtype = SubType();
    Call<QString>(
            [repnr, atyp, subtype](int) {
                return std::make_unique<QString>(
                        ClientModule2->GetWerkstattMethodsDMClient()->PrintRepNr(repnr, atyp,
                                                                                 subtype));
            },
            [this, repnr](QString *pdf) {
                if (!pdf)
                    return;
                // The platform's own separator: a fixed backslash names no folder on a phone.
                const QString file = QDir(GetSharedFolderPath())
                                             .filePath(QStringLiteral("ID_%1.pdf").arg(repnr));
                THelperStrings::UnzippAndDecompress(*pdf, file);
                const int kundnr = Value("kundnr").toInt();
                const QString name = Value("name").toString();
                const QString vorname = Value("vorname").toString();
                const QString email = Value("email").toString();
                LoadWerkstatt();
                Host().Open<IEmailSendungScreen>(
                        kEmailSendungScreen, [=](IEmailSendungScreen &mail) {
                            mail.SetSubject(QStringLiteral("Ihr Serviceauftrag ")
                                            + QString::number(repnr));
                            mail.SetAttachment(file);
                            mail.Init(kundnr, name, vorname, email);
                        });
            },
            [this](const Exception &e) {
                ExceptionHandling(e);
                LoadWerkstatt();
            },
            QStringLiteral("WerkstattAnnahme PrintRepNr"));
}

void TWerkstattAnnahmeFr::LoadWerkstatt(const std::shared_ptr<TPhotoUploads> &photos)
{
    const int repnr = FRepNr;
    const int subtype = SubType();
    const bool pdf = FNeedPrintPDF;
    const bool etikett = FNeedPrintEtikett;
    if (Host().CurrentFrame() == this)
        Host().CloseFree();
    bool waiting = false;
    Host().Open<IWerkstattDetailScreen>(kWerkstattDetailScreen, [&](IWerkstattDetailScreen &card) {
        if (photos) {
            card.SetOnLoaded([photos] { photos->Release(); });
            waiting = true;
        }
        card.Init(repnr);
        if (pdf)
            card.PrintPDF(subtype, {});
        if (etikett)
            card.PrintEtikett();
    });
    // No card opened (not registered or not allowed): nothing to wait for.
    if (photos && !waiting)
        photos->Release();
}
