// The input half of the put-away and relocation screen: the dispatcher of a scan, the container
// scan of kinds 0 and 1, the target confirmation, the manual target by counter-scan, cross docking
// and the article label. Each scan step ends with its finish, so the next scan sees its result.

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikFr.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// What the container scan brings back.
struct TUmlBehaelterObj
{
    std::unique_ptr<MemTable> record;
    int outputres = 0; // a ZielPlatzResult
    bool crossDock = false;
};

// One result type for two calls: ZielplatzBestaetigen fills ssuccessfull, while
// HandleManualZielPlatz fills iszielplatz, ziel and zielplatznr. Fields that a call does not fill
// keep these defaults.
struct TUmlZielObj
{
    QString ziel;
    int zielplatznr = 0;
    int lagerart = 0;
    bool iszielplatz = false;
    bool ssuccessfull = false;
};

struct TUmlCrossDockObj
{
    bool done = false;
    double currmenge = 0;
};

// Call hands its finish step an object of a result type, so server calls that return nothing
// answer with this empty one.
struct TUmlInputDoneObj
{
};

// The two server answers that change the flow of BehaelterInsert. 2 still shows the found row and
// adds a message; 3 skips the row and asks for an article. Other values follow the plain path of
// found or not found.
constexpr int kZpFoundButWrongLagerzone = 2;
constexpr int kZpPaletteLeer = 3;

} // namespace

// Builds the failure step shared by the scan calls that need no error page of their own. It holds
// the screen through a guarded pointer, because the answer can arrive after the screen has closed.
std::function<void(const Exception &)> TLogistikFr::FailedStep(TScanCodeQueue::TFinish finish)
{
    QPointer<TLogistikFr> self(this);
    return [self, finish](const Exception &e) {
        if (self)
            self->ExceptionHandling(e);
        // Stands outside the check for the screen: a step that ends without its finish would keep
        // the following scans waiting.
        finish();
    };
}

// Chooses the handler from the kind and the state that earlier scans left. For an order of kind 2
// or 3 the first scan goes to BehaelterBestaetigen, which sets fBehaelterBestatigt, so the second
// goes to ZielplatzBestaetigen. For kinds 0 and 1 the known target plays that part: without one
// the scan is a container, with one it confirms the place.
void TLogistikFr::InputInserted(const QString &text, TScanCodeQueue::TFinish finish)
{
    // A container number assigned by the server belongs to the rerun that HandlePaletteLeer starts
    // directly. A code that comes through here is a new one and must not carry that number along.
    FAutomatikBehaelter = QVariant();
    btnCrossDocking->hide();
    SetStatusPage(tiArtikel);
    const TLogistikSettingsDM &s = *LogistikSettingsDM;
    const bool kind23 = ftyp == TUmlType::nachschube || ftyp == TUmlType::umlauftrag;
    // After the replenishment booking in HandlePaletteLeer, fPaletteLeer is false but
    // fIsOhnePaletteUml may still be true. The second half lets the target scan through in that
    // case; without it the place would be taken for an article.
    if ((!fPaletteLeer && !fIsOhnePaletteUml)
        || (ftyp == TUmlType::nachschube && fBehaelterBestatigt)) {
        // Asked first, because in manual mode the scan names a new place even where a target is
        // already known.
        if (s.IsManuellZielplatz)
            HandleManualZielPlatz(text, finish);
        else if (kind23 ? fBehaelterBestatigt : s.HasZielPlatz())
            ZielplatzBestaetigen(text, finish);
        else if (!kind23)
            BehaelterInsert(text, finish);
        else
            BehaelterBestaetigen(text, finish);
        // The chosen handler has taken over finish and calls it when the server has answered; a
        // call here would let the next scan in too early.
        return;
    }
    if (ftyp == TUmlType::umlauftrag && s.IsLogistikWithoutPalette && !fBehaelterBestatigt) {
        HandleBeauftragPaletteLeer(text, finish);
        return;
    }
    // An article is asked for (an empty pallet or a movement without pallets): the scan stays in
    // the edit and the quantity is typed next.
    EInput->setText(text);
    SetVKShowMode(TVKShowMode::Always);
    EMenge->setFocus();
    // Replenishment keeps the article page set at the top of the method; the other kinds change to
    // tiEmpty.
    if (ftyp != TUmlType::nachschube)
        SetStatusPage(tiEmpty);
    finish();
}

// Starts a put-away or relocation for a scanned container and turns the answer into one of three
// screens: article entry for an empty pallet, the order with its proposed target, or the not-found
// page. HandlePaletteLeer calls it again after a booking, then possibly with FAutomatikBehaelter
// set.
void TLogistikFr::BehaelterInsert(const QString &aInputText, TScanCodeQueue::TFinish finish)
{
    fPreviousBehaelter = aInputText;
    VASSERT_MSG(ftyp == TUmlType::einlagerung || ftyp == TUmlType::umlagerung,
                QStringLiteral("not allowed umlagerung typ %1").arg(int(ftyp)));
    const bool einlagern = ftyp == TUmlType::einlagerung;
    const QVariant automatik = FAutomatikBehaelter;
    QPointer<TLogistikFr> self(this);
    Call<TUmlBehaelterObj>(
            [aInputText, einlagern, automatik](int) {
                auto res = std::make_unique<TUmlBehaelterObj>();
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                if (einlagern) {
                    const TNullableInteger palette(automatik);
                    res->record
                            = lg->Einlagern(aInputText, &palette, res->outputres, res->crossDock);
                } else {
                    res->record = lg->Umlagern(aInputText, res->outputres);
                }
                return res;
            },
            [self, finish](TUmlBehaelterObj *res) {
                if (!self || !res) {
                    finish();
                    return;
                }
                self->fIsOhnePaletteUml = false;
                self->btnCrossDocking->setVisible(res->crossDock);
                // The order matters: the number moves to FCrossDockingBehaelter for
                // CrossDockingClick before it is cleared. Swapped, the click would send null every
                // time.
                self->FCrossDockingBehaelter = self->FAutomatikBehaelter;
                self->FAutomatikBehaelter = QVariant();
                // Tested before the rows: for this answer the next scan must be an article, and
                // fPaletteLeer is what makes InputInserted treat it so.
                if (res->outputres == kZpPaletteLeer) {
                    self->fPaletteLeer = true;
                    self->SetStatusPage(tiEmpty);
                } else if (res->record && !res->record->IsEmpty()) {
                    MemTable &record = *res->record;
                    record.First();
                    self->SetStatusPage(tiArtikel);
                    const QString akt
                            = record.FieldByName(QStringLiteral("aktplatzbez")).AsString();
                    self->txtAktPlatz->setText(akt);
                    self->txtQuelle->setText(akt);
                    // ZielplatzBestaetigen and UpdateZiel name the relocation by this number, so
                    // it has to be stored before the next scan is let in.
                    LogistikSettingsDM->LagerPlatzUmlagerungNr
                            = record.FieldByName(QStringLiteral("lagerplatzumlagerungnr"))
                                      .AsVariant();
                    self->FillZielPlatz(
                            record.FieldByName(QStringLiteral("zielplatznr")).AsVariant(),
                            record.FieldByName(QStringLiteral("zielplatzbez")).AsString());
                    if (res->outputres == kZpFoundButWrongLagerzone)
                        self->ShowError(QStringLiteral(
                                "Möglicher Zielplatz mit dem angemeldeten Fahrzeug nicht "
                                "erreichbar. Bitte wählen Sie manuell einen Lagerplatz oder "
                                "brechen Sie den Vorgang ab."));
                    self->LoadAktPlatzData(record);
                } else {
                    self->txtNotFound->setText(QStringLiteral(
                            "Palette oder Behälter auf keinem Lagerplatz gefunden oder es ist im "
                            "Gange."));
                    self->SetStatusPage(tiNotFound);
                }
                self->UpdateLayout();
                finish();
            },
            [self, finish](const Exception &e) {
                if (self) {
                    // The failure shows on the not-found page; the screen waits for a container.
                    self->txtNotFound->setText(self->InnerExceptionText(e));
                    self->SetStatusPage(tiNotFound);
                    self->FAutomatikBehaelter = QVariant();
                    self->UpdateLayout();
                }
                finish();
            },
            einlagern ? QStringLiteral("TLogistikFr Einlagern")
                      : QStringLiteral("TLogistikFr Umlagern"));
}

// Sends the scanned place together with the expected target and lets the server decide whether it
// is right. A wrong place comes back as false, not as an exception. Success clears the order;
// kinds 2 and 3 then fetch the next one.
void TLogistikFr::ZielplatzBestaetigen(const QString &aInputText, TScanCodeQueue::TFinish finish)
{
    const TLogistikSettingsDM &s = *LogistikSettingsDM;
    VASSERT(s.CanBestaetigen());
    const int nr = TLogistikSettingsDM::AsInt(s.LagerPlatzUmlagerungNr);
    const int behaelter = TLogistikSettingsDM::AsInt(s.BehaelterNr);
    const int ziel = TLogistikSettingsDM::AsInt(s.ZielPlatzNr);
    QPointer<TLogistikFr> self(this);
    Call<TUmlZielObj>(
            [nr, aInputText, behaelter, ziel](int) {
                auto res = std::make_unique<TUmlZielObj>();
                res->ssuccessfull
                        = ClientModule2->GetLogistikMethodsDMClient()->ZielPlatzBestaetigen(
                                nr, aInputText, behaelter, ziel);
                return res;
            },
            [self, finish](TUmlZielObj *res) {
                if (!self || !res) {
                    finish();
                    return;
                }
                if (res->ssuccessfull) {
                    self->SetStatusPage(tiOKMessage);
                    self->ClearForm();
                    LogistikSettingsDM->ResetToBehaelterState();
                    if (self->ftyp == TUmlType::nachschube || self->ftyp == TUmlType::umlauftrag) {
                        // The scan step ends once the next order is on the screen.
                        self->UpdateLayout();
                        self->NextOrderInit(finish);
                        // finish now belongs to the fetch of the next order; falling through would
                        // call it a second time.
                        return;
                    }
                } else {
                    // The state stays: the next scan is again a target confirmation.
                    self->txtError->setText(QStringLiteral(
                            "Falscher Zielplatz! Bitte korrekten Zielplatz anfahren und neu "
                            "bestätigen."));
                    self->SetStatusPage(tiError);
                }
                self->UpdateLayout();
                finish();
            },
            FailedStep(finish), QStringLiteral("TLogistikFr ZielPlatzBestaetigen"));
}

// Takes a scan as a place the worker chose himself. The chain is the lookup, then UpdateZiel to
// store the place on the server, then ZielplatzBestaetigen with the same text, and finish travels
// along to the last link.
void TLogistikFr::HandleManualZielPlatz(const QString &aInputText, TScanCodeQueue::TFinish finish)
{
    QPointer<TLogistikFr> self(this);
    Call<TUmlZielObj>(
            [aInputText](int) {
                auto res = std::make_unique<TUmlZielObj>();
                res->iszielplatz
                        = ClientModule2->GetLogistikMethodsDMClient()->TryGetZielPlatzByGegenscan(
                                aInputText, res->zielplatznr, res->ziel);
                return res;
            },
            [self, finish, aInputText](TUmlZielObj *res) {
                if (!self || !res) {
                    finish();
                    return;
                }
                self->SetStatusPage(tiArtikel);
                if (res->iszielplatz) {
                    LogistikSettingsDM->IsManuellZielplatz = false;
                    self->FillZielPlatz(res->zielplatznr, res->ziel);
                    // One scan chooses the target and confirms it.
                    self->UpdateZiel(
                            res->zielplatznr,
                            [self, finish, aInputText] {
                                if (self)
                                    self->ZielplatzBestaetigen(aInputText, finish);
                                else
                                    finish();
                            },
                            finish);
                } else {
                    LogistikSettingsDM->IsManuellZielplatz = true;
                    self->txtNotFound->setText(QStringLiteral("Lagerplatz nicht gefunden!"));
                    self->SetStatusPage(tiNotFound);
                    self->FillZielPlatz(QVariant(), QString());
                    finish();
                }
                self->UpdateLayout();
            },
            FailedStep(finish), QStringLiteral("TLogistikFr TryGetZielPlatzByGegenscan"));
}

// Stores a new target for the current relocation on the server; a null aziel clears it. Both
// callbacks may be empty. failed runs even when the screen is gone, so what it captures must be
// checked there.
void TLogistikFr::UpdateZiel(const QVariant &aziel, std::function<void()> callback,
                             std::function<void()> failed)
{
    VASSERT(LogistikSettingsDM->HasLagerplatzUmlagerungNr());
    const int nr = TLogistikSettingsDM::AsInt(LogistikSettingsDM->LagerPlatzUmlagerungNr);
    QPointer<TLogistikFr> self(this);
    Call<TUmlInputDoneObj>(
            [nr, aziel](int) {
                const TNullableInteger ziel(aziel);
                ClientModule2->GetLogistikMethodsDMClient()->UpdateUmlagerungZiel(nr, &ziel);
                return std::make_unique<TUmlInputDoneObj>();
            },
            [self, callback](TUmlInputDoneObj *) {
                if (!self)
                    return;
                // Runs before the layout update, so that the screen is laid out from the state the
                // callback has just set.
                if (callback)
                    callback();
                self->UpdateLayout();
            },
            [self, failed](const Exception &e) {
                if (self)
                    self->ExceptionHandling(e);
                if (failed)
                    failed();
            },
            QStringLiteral("TLogistikFr UpdateUmlagerungZiel"));
}

void TLogistikFr::ManuellerLPClick()
{
    SetStatusPage(tiArtikel);
    QPointer<TLogistikFr> self(this);
    // The relocation's target is cleared on the server first; the screen asks for a place only
    // once the server has accepted that.
    btnManuellLP->setEnabled(false);
    // Null takes the target away. On failure manual mode has not been entered, and the layout
    // update brings the screen back in line with the unchanged state.
    UpdateZiel(
            QVariant(), [] { LogistikSettingsDM->IsManuellZielplatz = true; },
            [self] {
                if (self)
                    self->UpdateLayout();
            });
}

// Reserves the last scanned container for cross docking, using the code and the assigned number
// that BehaelterInsert kept. When the server accepts, the screen returns to put-away and waits for
// the next pallet; otherwise it shows the quantity the server reported.
void TLogistikFr::CrossDockingClick()
{
    const QString behaelter = fPreviousBehaelter;
    const QVariant automatik = FCrossDockingBehaelter;
    btnCrossDocking->setEnabled(false);
    QPointer<TLogistikFr> self(this);
    Call<TUmlCrossDockObj>(
            [behaelter, automatik](int) {
                auto res = std::make_unique<TUmlCrossDockObj>();
                const TNullableInteger palette(automatik);
                res->done = ClientModule2->GetLogistikMethodsDMClient()->CrossDocking(
                        behaelter, &palette, res->currmenge);
                return res;
            },
            [self](TUmlCrossDockObj *res) {
                if (!self || !res)
                    return;
                self->btnCrossDocking->setEnabled(true);
                self->btnCrossDocking->hide();
                if (res->done) {
                    self->SetStatusPage(tiEmpty);
                    self->ftyp = TUmlType::einlagerung;
                    self->ClearForm();
                    LogistikSettingsDM->ResetToBehaelterState();
                    self->Questions().ShowMessage(
                            QStringLiteral("Artikel wurde für die Kommissionierung aus dem "
                                           "Cross-Docking Bereich vorgemerkt."),
                            QStringLiteral("Nächste Palette scannen"), QStringLiteral("Info"));
                } else {
                    self->txtAnzahl->setText(QLocale().toString(res->currmenge, 'g', 15));
                }
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->btnCrossDocking->setEnabled(true);
                self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikFr CrossDocking"));
}

void TLogistikFr::EtikettClick()
{
    const TSessionValue &artnr = LogistikSettingsDM->ARTNR;
    // The session value can be missing altogether or hold null; both mean that no article is
    // loaded and nothing is printed.
    if (!artnr || artnr->isNull())
        return;
    const int nr = artnr->toInt();
    Call<TUmlInputDoneObj>(
            [nr](int) {
                ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelEtikett(nr, 1, 0);
                return std::make_unique<TUmlInputDoneObj>();
            },
            [](TUmlInputDoneObj *) {}, QStringLiteral("Logistik PrintArtikelEtikett"));
}
