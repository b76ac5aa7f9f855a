// Replenishment (kind 2) and commissioned relocation orders (kind 3) of the put-away screen: the
// server hands the orders out one by one; the worker confirms the container at the source place,
// then the target. Also the article-and-quantity step for empty pallets and movements without
// pallets.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LagerBestandMassFr.h"
#include "app/logistics/LogistikFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

struct TOrderBestaetigtObj
{
    bool bestaetigt = false;
};

struct TOrderZielObj
{
    QString zielplatzbarcode;
    int zielplatznr = 0;
    int lagerart = 0;
    bool found = false;
};

struct TOrderLeerPaletteObj
{
    // For a put-away, -1 stands for the scanned pallet and another value is the container the
    // server assigned. A replenishment booking does not use it.
    int answer = 0;
};

// The relocation type the server knows the kind by.
int UmlagerungTypOf(TUmlType kind)
{
    // Any kind but replenishment gives 7, so callers must pass kind 2 or 3 and nothing else;
    // BehaelterBestaetigen asserts this first.
    return kind == TUmlType::nachschube ? 1 : 7;
}

// The limit itself is still accepted: 100000 passes, 100001 is refused.
constexpr double kMaxMenge = 100000;

} // namespace

// Fetches the order that follows a finished one. done runs after the fetch has ended, with an
// order, without one or with an error, because it releases the next scan.
void TLogistikFr::NextOrderInit(std::function<void()> done)
{
    if (ftyp == TUmlType::nachschube)
        NachschubInit(std::move(done));
    else
        UmlAuftragInit(std::move(done));
}

void TLogistikFr::NachschubInit(std::function<void()> done)
{
    // The skipped orders go along with each replenishment fetch, otherwise the server could hand
    // one of them out again. The job gets a copy, as a later skip changes the list.
    const std::vector<qint32> exclude = FExcludedNachschub;
    FetchOrder(
            [exclude] {
                const auto list = TIntegerArray::CreateFrom(exclude);
                return ClientModule2->GetLogistikMethodsDMClient()->NachschubPlatz(list.get());
            },
            QStringLiteral("TLogistikFr NachschubPlatz"), std::move(done));
}

void TLogistikFr::UmlAuftragInit(std::function<void()> done)
{
    FetchOrder([] { return ClientModule2->GetLogistikMethodsDMClient()->UmlagerungsAuftrag(); },
               QStringLiteral("TLogistikFr UmlagerungsAuftrag"), std::move(done));
}

// Gives the current replenishment back and fetches another. With order 11 skipped before and order
// 15 on the screen, the server gets the list 11, 15.
void TLogistikFr::UeberspringenClick()
{
    // The fetch check has to stand before the list grows: FetchOrder would drop a second request,
    // yet the number would already count as skipped.
    if (ftyp != TUmlType::nachschube || fFetching
        || !LogistikSettingsDM->HasLagerplatzUmlagerungNr())
        return;
    FExcludedNachschub.push_back(
            TLogistikSettingsDM::AsInt(LogistikSettingsDM->LagerPlatzUmlagerungNr));
    const std::vector<qint32> exclude = FExcludedNachschub;
    // The last argument marks the shown order as released, so the form is emptied even if no order
    // follows.
    FetchOrder(
            [exclude] {
                const auto list = TIntegerArray::CreateFrom(exclude);
                return ClientModule2->GetLogistikMethodsDMClient()->UeberspringenNachschub(
                        list.get());
            },
            QStringLiteral("TLogistikFr UeberspringenNachschub"), {}, true);
}

// Common path of the three order calls. It lets one fetch run at a time, locks the buttons that
// act on the current order, resets the form and leaves the display to NachschubProcess. done may
// be empty; otherwise it is called on each way out.
void TLogistikFr::FetchOrder(std::function<std::unique_ptr<MemTable>()> fetch, const QString &name,
                             std::function<void()> done, bool releasesHeld)
{
    // Calling an empty std::function throws, and a skip passes an empty one.
    auto finish = [done] {
        if (done)
            done();
    };
    // The request is dropped, but its scan step still has to end.
    if (fFetching) {
        finish();
        return;
    }
    fFetching = true;
    btnAbbruch->setEnabled(false);
    btnUeberspringen->setEnabled(false);
    QPointer<TLogistikFr> self(this);
    Call<MemTable>([fetch](int) { return fetch(); },
                   [self, finish, releasesHeld](MemTable *ads) {
                       if (self) {
                           self->fFetching = false;
                           self->btnAbbruch->setEnabled(true);
                           self->btnUeberspringen->setEnabled(true);
                           // A new order starts unconfirmed at its source; a skipped one is no
                           // longer held, so nothing of it stays either, even when no order
                           // follows.
                           if (releasesHeld || (ads && !ads->IsEmpty())) {
                               // Clearing comes before NachschubProcess, which fills the form
                               // again; the other way round the new order would be wiped.
                               self->ClearForm();
                               LogistikSettingsDM->ResetToBehaelterState();
                           }
                           self->NachschubProcess(ads);
                       }
                       finish();
                   },
                   [self, finish](const Exception &e) {
                       if (self) {
                           self->fFetching = false;
                           // The two buttons stay locked, since this message ends with the screen
                           // being closed.
                           self->KeinNachschubCallback(self->InnerExceptionText(e));
                       }
                       finish();
                   },
                   name);
}

// Shows the order of the first row. Null and an empty table both mean that there is none: the
// relocation number is then set to null, which keeps UeberspringenClick from skipping anything.
void TLogistikFr::NachschubProcess(MemTable *ads)
{
    if (ads && !ads->IsEmpty()) {
        ads->First();
        const QString akt = ads->FieldByName(QStringLiteral("aktplatzbez")).AsString();
        txtAktPlatz->setText(akt);
        txtQuelle->setText(akt);
        FillZielPlatz(ads->FieldByName(QStringLiteral("zielplatznr")).AsVariant(),
                      ads->FieldByName(QStringLiteral("zielplatzbez")).AsString());
        LoadAktPlatzData(*ads);
        LogistikSettingsDM->LagerPlatzUmlagerungNr
                = ads->FieldByName(QStringLiteral("lagerplatzumlagerungnr")).AsVariant();
    } else {
        LogistikSettingsDM->LagerPlatzUmlagerungNr = QVariant();
    }
    UpdateLayout();
}

void TLogistikFr::KeinNachschubCallback(const QString &text)
{
    // Without an order to work on the screen has nothing to show: it closes on either answer.
    QPointer<TLogistikFr> self(this);
    Questions().ShowConfirmation(text, [self](TDialogResult) {
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
}

// First scan of an order: the server checks the code against the source place or container. A
// refusal leaves fBehaelterBestatigt false, so InputInserted sends the next scan here again; a hit
// makes the next scan the target confirmation.
void TLogistikFr::BehaelterBestaetigen(const QString &aInputText, TScanCodeQueue::TFinish finish)
{
    VASSERT(ftyp == TUmlType::nachschube || ftyp == TUmlType::umlauftrag);
    const int typ = UmlagerungTypOf(ftyp);
    QPointer<TLogistikFr> self(this);
    Call<TOrderBestaetigtObj>(
            [aInputText, typ](int) {
                auto res = std::make_unique<TOrderBestaetigtObj>();
                res->bestaetigt
                        = ClientModule2->GetLogistikMethodsDMClient()->IsBehaelterBestaetigt(
                                aInputText, typ);
                return res;
            },
            [self, finish](TOrderBestaetigtObj *res) {
                if (!self || !res) {
                    finish();
                    return;
                }
                self->fBehaelterBestatigt = res->bestaetigt;
                if (res->bestaetigt) {
                    self->SetStatusPage(tiArtikel);
                } else {
                    self->txtError->setText(QStringLiteral(
                            "Falscher Quellplatz oder falsche Paletten/Behälter-Nr! Bitte "
                            "korrekten Quellplatz anfahren und neu bestätigen!"));
                    self->SetStatusPage(tiError);
                }
                self->UpdateLayout();
                finish();
            },
            FailedStep(finish), QStringLiteral("TLogistikFr IsBehaelterBestaetigt"));
}

// Books an order of kind 3 without a pallet by article code. The returned table is not read; a
// call that comes back without an exception counts as booked.
void TLogistikFr::HandleBeauftragPaletteLeer(const QString &aEanOrArtNr,
                                             TScanCodeQueue::TFinish finish)
{
    QPointer<TLogistikFr> self(this);
    Call<MemTable>(
            [aEanOrArtNr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->BeauftragWithLeerPalette(
                        aEanOrArtNr);
            },
            [self, finish](MemTable *) {
                if (!self) {
                    finish();
                    return;
                }
                self->SetStatusPage(tiOKMessage);
                self->ClearForm();
                // Done here because FetchOrder, called without releasesHeld, empties the form only
                // if an order arrives; the booked one would otherwise stay when none follows.
                LogistikSettingsDM->ResetToBehaelterState();
                self->UpdateLayout();
                self->UmlAuftragInit(finish);
            },
            FailedStep(finish), QStringLiteral("TLogistikFr BeauftragWithLeerPalette"));
}

// --- Article and quantity ------------------------------------------------------------------------

bool TLogistikFr::TryGetMenge(double &menge)
{
    // The text is read by the rules of the locale: with German settings 2,5 is two and a half and
    // 1.500 is fifteen hundred.
    const QString text = EMenge->text().trimmed();
    bool ok = true;
    // An empty edit means one piece; text that is no number is refused rather than booked as
    // one piece, which would book a quantity nobody entered.
    menge = text.isEmpty() ? 1 : QLocale().toDouble(text, &ok);
    if (ok && menge <= kMaxMenge)
        return true;
    // A refused quantity is removed and the edit gets the focus again, so the worker can type
    // straight away; the article code in EInput stays.
    EMenge->clear();
    ShowError(QStringLiteral(
            "Einzulagernde Menge ist sehr hoch. Bitte überprüfen Sie Ihre Eingabe."));
    SetVKShowMode(TVKShowMode::Always);
    EMenge->setFocus();
    return false;
}

// Second half of the step that InputInserted began: the code waited in EInput while the quantity
// was typed.
void TLogistikFr::LeerPaletteMengeInserted()
{
    HandlePaletteLeer(EInput->text());
}

// Books an article on an empty pallet, then lets the flow go on as if the container had been
// scanned normally. Replenishment moves on to the target scan, the other kinds run BehaelterInsert
// again.
void TLogistikFr::HandlePaletteLeer(const QString &aEanOrArtNr)
{
    // A repeated entry while the call runs would book the goods twice.
    if (fBooking)
        return;
    double menge = 1;
    if (!TryGetMenge(menge))
        return;
    EInput->clear();
    fBooking = true;
    // Fixed for the whole booking, so that the answer is handled as the kind it was sent for.
    const bool nachschub = ftyp == TUmlType::nachschube;
    const QString behaelter = fPreviousBehaelter;
    QPointer<TLogistikFr> self(this);
    Call<TOrderLeerPaletteObj>(
            [nachschub, aEanOrArtNr, behaelter, menge](int) {
                auto res = std::make_unique<TOrderLeerPaletteObj>();
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                res->answer = nachschub
                                      ? lg->NachschubWithLeerPalette(aEanOrArtNr, menge)
                                      : lg->EinlagernWithLeerPalette(behaelter, aEanOrArtNr, menge);
                return res;
            },
            [self, nachschub](TOrderLeerPaletteObj *res) {
                if (!self || !res)
                    return;
                self->fBooking = false;
                self->fPaletteLeer = false;
                self->SetVKShowMode(TVKShowMode::Never);
                self->EMenge->setText(QStringLiteral("1"));
                if (nachschub) {
                    // The booking at the source place stands for the container confirmation.
                    self->fBehaelterBestatigt = true;
                    self->UpdateLayout();
                    return;
                }
                // The put-away runs again: on the scanned pallet (-1) or on the container the
                // server assigned.
                self->ftyp = TUmlType::einlagerung;
                QString barcode;
                // With -1 the scanned code is sent again; with 512, for example, the text stays
                // empty and Einlagern receives 512 as the container number.
                if (res->answer == -1)
                    barcode = self->fPreviousBehaelter;
                else
                    self->FAutomatikBehaelter = res->answer;
                // Called directly, because InputInserted would clear FAutomatikBehaelter. No
                // queued scan step belongs to this run, hence the empty finish.
                self->BehaelterInsert(barcode, [] {});
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // fPaletteLeer keeps its value, so the article can be scanned and booked again
                // after the error.
                self->fBooking = false;
                self->txtError->setText(self->InnerExceptionText(e));
                self->SetStatusPage(tiError);
                self->EInput->setFocus();
            },
            nachschub ? QStringLiteral("TLogistikFr NachschubWithLeerPalette")
                      : QStringLiteral("TLogistikFr EinlagernWithLeerPalette"));
}

// --- Storage measure -----------------------------------------------------------------------------

void TLogistikFr::LagerbestandsmassClick()
{
    // MassItemSelect sends the container number to the server, so the picker does not open without
    // one.
    if (!LogistikSettingsDM->HasBehaelterNr())
        return;
    QPointer<TLogistikFr> self(this);
    Host().OpenFrame(QStringLiteral("TLagerBestandMassFr"), [self](TServicesFr *s) {
        auto *picker = qobject_cast<TLagerBestandMassFr *>(s);
        if (!picker)
            return;
        QPointer<TLagerBestandMassFr> shown(picker);
        picker->fOnItemSelect = [self, shown](const QString &aName, int aNr) {
            if (self)
                self->MassItemSelect(aName, aNr);
            // The picker goes at once; the proposal arrives on this screen.
            if (shown && shown->Host().CurrentFrame() == shown)
                shown->Host().CloseFree();
        };
        // Comes after the handler is set, so a choice cannot arrive before anyone listens.
        picker->Init(true);
    });
}

// Asks the server for a place that fits the chosen measure and, if there is one, stores it as the
// new target through UpdateZiel. The article must be loaded, as the search uses its number.
void TLogistikFr::MassItemSelect(const QString &aName, int aNr)
{
    const TLogistikSettingsDM &s = *LogistikSettingsDM;
    VASSERT(s.ARTNR && !s.ARTNR->isNull());
    txtLagerbestandsmass->setText(aName);
    const int behaelter = TLogistikSettingsDM::AsInt(s.BehaelterNr);
    const int nr = TLogistikSettingsDM::AsInt(s.LagerPlatzUmlagerungNr);
    const int artnr = s.ARTNR->toInt();
    const int kind = int(ftyp);
    QPointer<TLogistikFr> self(this);
    Call<TOrderZielObj>(
            [behaelter, nr, artnr, aNr, kind](int) {
                auto res = std::make_unique<TOrderZielObj>();
                res->found = ClientModule2->GetLogistikMethodsDMClient()->TryGetZielPlatzBy(
                        behaelter, nr, artnr, aNr, kind, res->zielplatzbarcode, res->zielplatznr,
                        res->lagerart);
                return res;
            },
            [self](TOrderZielObj *res) {
                if (!self || !res)
                    return;
                self->SetStatusPage(tiArtikel);
                if (res->found) {
                    self->FillZielPlatz(res->zielplatznr, res->zielplatzbarcode);
                    self->UpdateZiel(res->zielplatznr, {}, {});
                } else {
                    // No place fits the measure: the worker chooses the target himself.
                    self->FillZielPlatz(QVariant(), QString());
                }
                self->UpdateLayout();
            },
            QStringLiteral("TLogistikFr TryGetZielPlatzBy"));
}
