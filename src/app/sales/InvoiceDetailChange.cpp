// A saved document in the editor: changing it (the server decides whether it still may be),
// copying it into a new one, cancelling it on the server, and invoicing it into a follow-up
// document. Also the cash lane, which books the positions as a cash sale in one step.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/BelegartSelFr.h"
#include "app/sales/InvoiceOptionLists.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/components/RichListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kChangeInfo = QStringLiteral("Info");
const QString kNotAllowed = QStringLiteral("Sie dürfen diesen Beleg nicht ändern.");

// The session's named right to cancel saved documents; the server checks its own right again.
const QString kStornoRight = QStringLiteral("BelegStornieren");

// Looks a document kind up in the list of kinds the server returned. A missing list counts as "not
// contained" and empty entries are skipped, so callers refuse when in doubt.
bool HasKind(const TIntegerKeyValueList *kinds, int key)
{
    if (!kinds)
        return false;
    for (int i = 0; i < kinds->Count(); ++i)
        if ((*kinds)[i] && (*kinds)[i]->Key == key)
            return true;
    return false;
}

// The follow-up kinds a document may be invoiced into.
bool IsTypAllowed4Fakturierung(TVerkaufTyp source, TVerkaufTyp typ)
{
    using T = TVerkaufTyp;
    // The three kinds that settle a document; each permitted source may go into any of them.
    const bool billing = typ == T::vtRechnung || typ == T::vtGarantie || typ == T::vtKulanz;
    switch (source) {
    case T::vtAuftrag:
    case T::vtReservierung:
    case T::vtBNAuftrag:
        // Only these sources may also become a delivery note. An order to vtLieferschein gives
        // true here, while a delivery note to vtLieferschein reaches the next case and gives
        // false.
        return billing || typ == T::vtLieferschein;
    case T::vtLieferschein:
        return billing;
    // Kinds not named above, an invoice among them, cannot be invoiced any further.
    default:
        return false;
    }
}

struct TEditierbar
{
    // False until the server says otherwise; grund then holds the reason shown to the user.
    bool ok = false;
    QString grund;
};

} // namespace

void TInvoiceDetailFr::btnAendernClick()
{
    // An invoice is refused at once, without asking the server.
    if (ftyp == TVerkaufTyp::vtRechnung) {
        Questions().ShowMessage(kNotAllowed, kChangeInfo);
        return;
    }
    Call<TIntegerKeyValueList>(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->GetVerkaufarten(); },
            [this](TIntegerKeyValueList *kinds) {
                // The document's own kind must be in the server's list. A document that is already
                // open for changes passes the test but needs nothing more, so only a read-only one
                // goes on to EnableEditMode.
                if (!HasKind(kinds, int(ftyp)))
                    Questions().ShowMessage(kNotAllowed, kChangeInfo);
                else if (GetIsReadOnly())
                    EnableEditMode();
            },
            QString());
}

// Asks the server whether the saved document may still be changed and sets the editor to match. A
// "no" or a document without a number leaves everything as it is.
void TInvoiceDetailFr::BelegEditCallback(bool yes)
{
    if (!yes || !fAUftragNR)
        return;
    // The answer switches the editor's mode, so it must not reach a different document loaded
    // while the call was running.
    const quint64 generation = fgeneration;
    Call<TEditierbar>(
            [nr = *fAUftragNR](int) {
                auto r = std::make_unique<TEditierbar>();
                r->ok = ClientModule2->GetVerkaufMethodsDMClient()->BelegEditierbar(nr, r->grund);
                return r;
            },
            [this, generation](TEditierbar *r) {
                if (!r || generation != fgeneration)
                    return;
                if (r->ok) {
                    // Raised before the mode changes below, so the handler still finds the
                    // document read-only.
                    if (FOnEditingBegun)
                        FOnEditingBegun();
                } else {
                    Questions().ShowMessage(r->grund, kChangeInfo);
                }
                // Both flags come from the one answer and stay opposites: ok gives writable and
                // edit mode, a refusal gives read-only and no edit mode.
                SetIsReadOnly(!r->ok);
                fIsEditMode = r->ok;
                UpdateView();
                fdrawer->ShowDocumentPage();
                // Counted after UpdateView. The first row is selected and then handled like a tap,
                // since setting the index alone does not call the click handler; an empty document
                // skips both.
                if (RichListView1->ItemCount() > 0) {
                    RichListView1->setCurrentIndex(RichListView1->model()->index(0, 0));
                    DoRichListViewItemClick(0, 0);
                }
            },
            QString());
}

void TInvoiceDetailFr::BelegCopyCallback(bool yes)
{
    if (!yes)
        return;
    // Everything but the number and the date stays: saving makes a new document.
    fAUftragNR.reset();
    // A document without a number can be neither printed nor shown under the old one.
    btnPrint->hide();
    lblInvoiceNr->clear();
    lblInvoiceNr->hide();
    SetDatum(DayNumber::Now());
    // Unlike BelegEditCallback this needs no server answer: the stored document is not touched, as
    // the link to its number has just been cut.
    SetIsReadOnly(false);
    fIsEditMode = true;
    if (FOnEditingBegun)
        FOnEditingBegun();
    if (fdrawer->IsOpen())
        fdrawer->Close();
}

// Cancels a saved document on the server. The checks run from cheap to costly: confirmation and
// running submission, then the document's state, then the user's right, and only then the call.
void TInvoiceDetailFr::BelegStorno(bool yes)
{
    if (!yes || fsubmitting)
        return;
    // A document that is being changed counts as not saved, even if it has a number: the server
    // would cancel the stored version, not the one on screen.
    if (!GetIsReadOnly() || !fAUftragNR) {
        Questions().ShowMessage(QStringLiteral("Der Beleg ist noch nicht gespeichert."),
                                kChangeInfo);
        return;
    }
    // Without a session object there is no right either.
    if (!(DAAL && DAAL->HasAccess(kStornoRight))) {
        Questions().ShowMessage(QStringLiteral("Sie haben kein Recht, einen Beleg zu stornieren."),
                                kChangeInfo);
        return;
    }
    // Set before the call starts, so a second tap, or the cash lane, which tests the same flag,
    // returns early.
    fsubmitting = true;
    Call<int>(
            [nr = *fAUftragNR](int) {
                return std::make_unique<int>(
                        ClientModule2->GetVerkaufMethodsDMClient()->BelegStornieren(nr));
            },
            [this](int *nr) {
                // Comes before the null test, so a missing answer ends the submission too; the
                // error handler below does the same.
                EndSubmit();
                if (!nr)
                    return;
                SetAuftragNr(*nr);
                // A copy, because the event is raised later, when the answer object may be gone.
                const int storno = *nr;
                // Raised after this answer has been handled, like every event of the editor that
                // may replace it.
                ThreadDM->XCall(this, [this, storno] {
                    if (fOnInvoiceCreated)
                        fOnInvoiceCreated(storno);
                });
            },
            [this](const Exception &e) {
                EndSubmit();
                ExceptionHandling(e);
            },
            QString());
}

void TInvoiceDetailFr::btnFakturierenClick()
{
    // Invoicing works from the stored document, so changes on screen must be saved first or they
    // would be missing from the follow-up.
    if (fIsEditMode) {
        Questions().ShowMessage(QStringLiteral("Bitte zuerst Änderungen speichern."), kChangeInfo);
        return;
    }
    Call<TIntegerKeyValueList>(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->GetVerkaufarten(); },
            [this](TIntegerKeyValueList *kinds) {
                // The right to invoice is read from the server's list: without vtRechnung in it
                // the user gets no choice of kinds at all, not even a delivery note.
                if (HasKind(kinds, int(TVerkaufTyp::vtRechnung)))
                    DoFakturierung();
                else
                    Questions().ShowMessage(QStringLiteral("Sie dürfen nicht fakturieren."),
                                            kChangeInfo);
            },
            QString());
}

void TInvoiceDetailFr::DoFakturierung()
{
    // Tells BelegartSelected that the next pick names a follow-up document and not a new kind for
    // this one.
    fIsFakturierung = true;
    // The popover is built on first use and kept; later calls only refresh the list through Init
    // and place it again.
    if (!mvBelegArt) {
        auto *popover = new QFrame(this);
        popover->setObjectName(QStringLiteral("mvBelegArt"));
        popover->setFrameShape(QFrame::StyledPanel);
        popover->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(popover);
        column->setContentsMargins(4, 4, 4, 4);
        fbelegartSel = new TBelegartSelFr(popover);
        column->addWidget(fbelegartSel, 1);
        auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), popover);
        cancel->setObjectName(QStringLiteral("btnBelegArtCancel"));
        cancel->setMinimumHeight(Style::Metrics().touchTarget);
        column->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, popover, &QWidget::hide);
        fbelegartSel->SetOnSelectedItem([this](TVerkaufTyp typ, const QString &caption) {
            BelegartSelected(typ, caption);
        });
        mvBelegArt = popover;
    }
    fbelegartSel->Init();
    // At least 8 pixels stay free on each side. An editor 400 wide gives min(384, 360) = 360 at x
    // = 20; one 320 wide gives 304 at x = 8.
    const int w = std::min(width() - 16, 360);
    const int h = std::min(height() - 16, 480);
    mvBelegArt->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    mvBelegArt->show();
    // The popover is a child of the editor and not a window, so it has to be lifted above its
    // siblings.
    mvBelegArt->raise();
}

// Serves two purposes, told apart by fIsFakturierung: outside invoicing the pick just changes this
// document's kind and caption; during invoicing ftyp is the source and typ the target, and the
// pair must be permitted.
void TInvoiceDetailFr::BelegartSelected(TVerkaufTyp typ, const QString &acaption)
{
    if (mvBelegArt)
        mvBelegArt->hide();
    if (!fIsFakturierung) {
        FCaption = acaption;
        ftyp = typ;
        RefreshCaption();
        return;
    }
    if (IsTypAllowed4Fakturierung(ftyp, typ)) {
        if (!fAUftragNR)
            return;
        // A handler, if set, takes over the invoicing; otherwise this editor loads the document
        // into itself as the follow-up.
        if (FOnFakturieren)
            FOnFakturieren(*fAUftragNR, typ);
        else
            Init(*fAUftragNR, TInitMode::imFakturierung, typ, TInitFromTyp::iftInvoice);
        return;
    }
    Questions().ShowMessage(
            ftyp == TVerkaufTyp::vtLieferschein
                    ? QStringLiteral("Abgangsbelege dürfen nur in Fakturierungsbelege (Rechnung, "
                                     "Garantie, Kulanz) geladen werden.")
                    : QStringLiteral("Reservierungsbelege dürfen nur in Fakturierungsbelege oder "
                                     "Lieferscheine geladen werden."),
            kChangeInfo);
}

void TInvoiceDetailFr::BelegLadenSelected(int rechnr, TVerkaufTyp typ)
{
    // With no customer in the editor there is nothing to choose between, so the document loads
    // without a question.
    if (!fKundeNr) {
        Init(rechnr, TInitMode::imFakturierung, typ, TInitFromTyp::iftInvoice);
        return;
    }
    // Kept in fields because the answer to the question comes later; number 0 stands for no
    // pending pick.
    FBelegLadenRechNr = rechnr;
    FBelegLadenTyp = typ;
    QPointer<TInvoiceDetailFr> self(this);
    // "Ja" takes the loaded document's customer, "Nein" keeps the current one (a document
    // loaded for invoicing keeps a customer the editor has), "Abbrechen" forgets the pick.
    const auto load = [self](bool takeLoaded) {
        if (!self || self->FBelegLadenRechNr == 0)
            return;
        // Must precede Init: a customer still set at that point is kept over the loaded one.
        if (takeLoaded)
            self->fKundeNr.reset();
        self->Init(self->FBelegLadenRechNr, TInitMode::imFakturierung, self->FBelegLadenTyp,
                   TInitFromTyp::iftInvoice);
    };
    Questions().ShowChoice(
            QStringLiteral("Kunde übernehmen?"), [load] { load(true); }, [load] { load(false); },
            [self] {
                if (!self)
                    return;
                self->FBelegLadenRechNr = 0;
                self->FBelegLadenTyp = TVerkaufTyp::vtNone;
            });
}

void TInvoiceDetailFr::BCashLineClick()
{
    // A sale books new positions, so a read-only document is refused, as is a second tap during a
    // submission.
    if (fsubmitting || GetIsReadOnly())
        return;
    // A known customer's name serves as the subject and no question is asked.
    if (fKundeNr) {
        CashLaneBetreff(FKundName);
        return;
    }
    // Without customer the sale gets the subject the user types.
    auto *popup = new TPopupEditF(this); // frees itself when closed
    popup->setObjectName(QStringLiteral("valpopup"));
    popup->Init(nullptr, false);
    QPointer<TInvoiceDetailFr> self(this);
    popup->SetOnGetStrVal([self](const QString &text) {
        if (self)
            self->CashLaneBetreff(text);
    });
    popup->Show();
    popup->Edit1->setFocus();
}

void TInvoiceDetailFr::CashLaneBetreff(const QString &aText)
{
    // Tested again, since another submission may have started while the popup was open or a
    // recalculation was awaited.
    if (fsubmitting)
        return;
    // The sale sends the positions: articles still being priced go with it.
    if (frecalcInFlight || frecalcPending) {
        // Starts over from the top once the recalculation is done, so both tests are repeated.
        // fsubmitting is not set while waiting.
        RunAfterRecalc([this, aText] { CashLaneBetreff(aText); });
        return;
    }
    fsubmitting = true;
    // The list is built here, before the call, and shared with the lambda, which keeps it alive
    // while SaveCashLine uses the plain pointer.
    auto positions = std::shared_ptr<TArtikelList>(VTItems.Dataset2Artikeln(fProjektNr));
    Call<int>(
            [positions, kundnr = fKundeNr, aText](int) {
                // No customer becomes a null number, which is how the sale is sent without one.
                const TNullableInteger kunde(kundnr ? QVariant(*kundnr) : QVariant());
                return std::make_unique<int>(
                        ClientModule2->GetVerkaufMethodsDMClient()->SaveCashLine(
                                &kunde, aText, positions.get(),
                                &TNullableInteger::NullNullableInt(), nullptr));
            },
            [this](int *nr) {
                EndSubmit();
                if (!nr)
                    return;
                SetAuftragNr(*nr);
                lblInvoiceNr->show();
                const int number = *nr;
                // The events come after this answer; the editor keeps what it shows.
                ThreadDM->XCall(this, [this, number] {
                    // Outside edit mode the sale is announced as a new document, if someone
                    // listens. In edit mode, or with no such listener, it counts as the end of
                    // editing; the mode is cleared first so the handler already finds it off.
                    if (!fIsEditMode && fOnInvoiceCreated) {
                        fOnInvoiceCreated(number);
                    } else if (FOnEditingFinished) {
                        fIsEditMode = false;
                        FOnEditingFinished();
                    }
                });
            },
            [this](const Exception &e) {
                // The positions stay in the editor after a failure, and no number has been set.
                EndSubmit();
                ExceptionHandling(e);
            },
            QString());
}
