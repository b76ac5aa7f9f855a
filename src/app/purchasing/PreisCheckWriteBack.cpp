// The price check's write-backs: the value editor's result, prices, labels, NOS,
// discontinuation, the results of the neighbouring screens, the bulk values, printing and saving
// the list as a label list. Every call takes the article number when it starts and its
// completion finds that article's row again; a row deleted meanwhile is left alone.

#include "app/purchasing/PreisCheckFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/purchasing/PreisCheckEditValueFr.h"
#include "app/purchasing/PreisCheckMassenValueFr.h"
#include "app/purchasing/PreisCheckRules.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/ArtikelDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The branch of the signed-on session, or 0 while there is no DAAL. The callers read it before
// they start a call and hand the value in, so a later change of branch does not redirect a call
// under way.
int WbFiliale()
{
    return DAAL ? DAAL->GetCurrentFiliale() : 0;
}

int WbLager()
{
    return DAAL ? DAAL->GetCurrentLager() : 0;
}

// Joins the shelf numbers in table order, for example "3, 7". Rows are read by position, so no
// current row has to be set or restored. Without a regalnr field or without rows the text is
// empty.
QString WbJoinRegale(MemTable &ads)
{
    QStringList numbers;
    if (const MemField *f = ads.FindField(QStringLiteral("regalnr")))
        for (int pos = 0; pos < ads.RecordCount(); ++pos)
            numbers << f->StringAt(ads.RowAt(pos));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

// --- The value editor ----------------------------------------------------------------------

void TPreisCheckFr::EditArtikelData()
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    // Number and price list are fixed here because the callbacks below run much later, when
    // FCurrentArtNr may already name another article.
    const int artnr = FCurrentArtNr;
    const int liste = StandardPreisliste();
    QPointer<TPreisCheckFr> self(this);
    Host().OpenFrame(
            QStringLiteral("TPreisCheckEditValueFr"), [self, artnr, liste](TServicesFr *f) {
                auto *editor = qobject_cast<TPreisCheckEditValueFr *>(f);
                // The row is located again because Init reads the current row of vtArtikel, which
                // may have moved or gone since the frame was requested.
                if (!self || !editor || !self->LocateArtikel(artnr))
                    return;
                editor->Init(self->vtArtikel, liste);
                // The editor gets callbacks instead of a pointer to this screen. Each checks the
                // QPointer first, since the screen can be destroyed while the editor still holds
                // them.
                editor->OnGetAllVal = [self, artnr](const TPreisCheckEditValueFr::TValues &v) {
                    if (self)
                        self->MultipleValueChanged(artnr, v.Text1, v.Text2, v.AuslaufChecked,
                                                   v.NOSChecked, v.PrintChecked, v.Etikett,
                                                   v.EtikettName, v.PreislisteNr);
                };
                editor->OnChangeRegale = [self, artnr](const MemTable &ads) {
                    if (self)
                        self->RegaleChanged(artnr, ads);
                };
                editor->OnChangeBrutto = [self, artnr](double brutto) {
                    if (self)
                        self->OnlyBruttoChanged(artnr, brutto);
                };
            });
}

// Applies the editor's result in a fixed order: check the texts, close the editor, change the row,
// refresh the lists, then start the server calls. The row comes first because the completions read
// it again, the label print for instance takes its quantity from etikettanzahl. Price and label
// are chained, while NOS and discontinuation go out on their own and only when they changed.
void TPreisCheckFr::MultipleValueChanged(int artnr, const QString &AText1, const QString &AText2,
                                         bool AAuslaufChecked, bool ANOSChecked, bool APrintChecked,
                                         const QVariant &AEtikett, const QVariant &AEtikettName,
                                         const QVariant &APreislisteNr)
{
    // Both numbers are read before anything changes: a wrong text leaves the row as it was and
    // the editor open for another try.
    std::optional<double> preis, menge;
    // A blank text means no change and leaves preis empty. Otherwise the assignment inside the
    // condition stores the number and tests at once whether there was one, so a typed 0 is a valid
    // price.
    if (!AText1.trimmed().isEmpty() && !(preis = PreisCheckRules::ParseDecimal(AText1))) {
        Questions().ShowMessage(QString::fromUtf8(kWertFalsch), QStringLiteral("Info"));
        return;
    }
    if (!AText2.trimmed().isEmpty() && !(menge = PreisCheckRules::ParseDecimal(AText2))) {
        Questions().ShowMessage(QString::fromUtf8(kWertFalsch), QStringLiteral("Info"));
        return;
    }
    // CloseFree acts on the frame on top, so it is called only while that is the editor; otherwise
    // another frame would be closed.
    if (qobject_cast<TPreisCheckEditValueFr *>(Host().CurrentFrame()))
        Host().CloseFree();
    if (!LocateArtikel(artnr))
        return;
    FCurrentArtNr = artnr;
    FNewEtikett = AEtikett;
    FShouldPrintEtikett = APrintChecked;
    vtArtikel.Edit();
    MemField &nos = vtArtikel.FieldByName(QStringLiteral("nos"));
    // Compared before the field is overwritten, as the old value is gone afterwards and the server
    // call below depends on the difference.
    const bool nosChanged = nos.AsBoolean() != ANOSChecked;
    if (nosChanged)
        nos.SetAsBoolean(ANOSChecked);
    // Without a label name the row keeps the one it has, even though the label number is still
    // sent below.
    if (!AEtikettName.isNull() && AEtikettName.isValid())
        vtArtikel.FieldByName(QStringLiteral("etikett")).SetAsString(AEtikettName.toString());
    if (menge)
        vtArtikel.FieldByName(QStringLiteral("etikettanzahl")).SetAsFloat(*menge);
    MemField &auslauf = vtArtikel.FieldByName(QStringLiteral("auslauf_dat"));
    const QDate today = QDate::currentDate();
    // The old state is worked out from the date, not from its mere presence. With a date next week
    // the article is not yet discontinued, so an unticked box is no change and the announced date
    // survives.
    const bool discontinued = PreisCheckRules::IsDiscontinued(auslauf.AsVariant(), today);
    const bool auslaufChanged = discontinued != AAuslaufChecked;
    if (auslaufChanged) {
        // Ticked, the article is discontinued from today, also where a later date was
        // announced; unticked, its date goes.
        if (AAuslaufChecked)
            auslauf.SetAsDateTime(PreisCheckRules::DayNumber(today));
        else
            auslauf.Clear();
    }
    // The row is posted before the lists are refreshed, so that they are built from the finished
    // values.
    vtArtikel.Post();
    RefreshItems(artnr);
    // Comes after RefreshItems so that the item ends up with the quantity exactly as it was typed,
    // "2,50" and not a reformatted 2.5.
    if (menge)
        if (const int i = ItemOf(lvArtikel, artnr); i >= 0)
            lvArtikel->SetItemData(i, QStringLiteral("Detail12"),
                                   QString(QStringLiteral("Menge: ") + AText2.trimmed()));
    if (nosChanged)
        SaveNOSInServer(artnr, ANOSChecked);
    // With a price, the label call starts from the price call's completion; without one it can go
    // out directly.
    if (preis) {
        const QVariant etikett = AEtikett;
        const bool print = APrintChecked;
        const double brutto = *preis;
        // A null list number stands for the article's own gross price, the only case here that
        // asks for the right first.
        if (APreislisteNr.isNull() || !APreislisteNr.isValid()) {
            // The article's own gross price needs the right on the default price list, as the
            // editor's print path asks for it.
            // Refused, the label and its print still go out; only the price stays.
            QPointer<TPreisCheckFr> self(this);
            WithPreisRight(
                    [self, artnr, brutto, etikett, print] {
                        if (self)
                            self->SavePreisInServer(artnr, QVariant(), brutto, etikett, print);
                    },
                    [self, artnr, etikett, print] {
                        if (self)
                            self->SaveEtikettInServer(artnr, etikett, print);
                    });
        } else {
            // A price for a named list is sent without asking for the right here.
            SavePreisInServer(artnr, APreislisteNr, brutto, etikett, print);
        }
    } else {
        SaveEtikettInServer(artnr, AEtikett, APrintChecked);
    }
    // Only the tick is sent; the date itself does not go along.
    if (auslaufChanged)
        SaveAuslaufDatumInServer(artnr, AAuslaufChecked);
    ResetSearch(QString());
    LoadInfoPanel();
}

// Asks the server whether the user holds the right on the default price list and continues with
// one of two callbacks. Neither runs if the screen is gone by then. On refusal the error message
// comes first, then refused, which may be empty when the caller has nothing left to do.
void TPreisCheckFr::WithPreisRight(std::function<void()> granted, std::function<void()> refused)
{
    // The list number is read before the call starts and falls back to 0 when there is no DAAL or
    // no common info.
    const int liste = DAAL && DAAL->GetCommonInfo() ? DAAL->GetCommonInfo()->defpreisliste : 0;
    QPointer<TPreisCheckFr> self(this);
    Call<bool>(
            [liste](int) {
                bool can = false;
                ClientModule2->GetCommonMethodsDMClient()->PreisListeAccessRight(liste, can);
                return std::make_unique<bool>(can);
            },
            [self, granted = std::move(granted), refused = std::move(refused)](bool *can) {
                if (!self)
                    return;
                // A missing answer counts as a refusal.
                if (can && *can) {
                    granted();
                    return;
                }
                Questions().ShowErrorMessage(QString::fromUtf8(kKeineBerechtigung));
                // Calling an empty std::function would throw std::bad_function_call, hence the
                // test.
                if (refused)
                    refused();
            },
            QStringLiteral("PreisCheck PreisListeAccessRight"));
}

// Stores the price either in the article itself, when APreislisteNr is null, or in the given price
// list, and then hands label and print on to SaveEtikettInServer. The right is not checked here;
// callers that change the article's own price come through WithPreisRight.
void TPreisCheckFr::SavePreisInServer(int artnr, const QVariant &APreislisteNr, double ABrutto,
                                      const QVariant &etikett, bool print)
{
    const bool own = APreislisteNr.isNull() || !APreislisteNr.isValid();
    const int liste = own ? 0 : APreislisteNr.toInt();
    // The row shows the new price when it is the price the row was loaded with.
    const bool rowPrice = own || liste == StandardPreisliste();
    QPointer<TPreisCheckFr> self(this);
    Call<int>(
            [artnr, own, liste, ABrutto](int) {
                if (own)
                    ClientModule2->GetArtikelMethodsDMClient()->UpdateArtikelValue(
                            artnr, QStringLiteral("brutto"), ABrutto);
                else
                    ClientModule2->GetArtikelMethodsDMClient()->UpdatePreis(artnr, liste, ABrutto);
                // The calls without a result of their own return a placeholder 0, because Call
                // needs a value to hand to the completion.
                return std::make_unique<int>(0);
            },
            [self, artnr, rowPrice, ABrutto, etikett, print](int *) {
                if (!self)
                    return;
                // A price for another list than the one the row shows is stored without touching
                // the row. If the row was deleted meanwhile, only this display step is skipped.
                if (rowPrice && self->LocateArtikel(artnr)) {
                    self->vtArtikel.Edit();
                    self->ApplyBrutto(ABrutto);
                    self->vtArtikel.Post();
                    self->RefreshItems(artnr);
                }
                // Started from the completion, so that a label is not printed before the price
                // call has ended.
                self->SaveEtikettInServer(artnr, etikett, print);
            },
            QStringLiteral("PreisCheck UpdatePreis"));
}

// The current row (in edit mode) takes the new gross price and its margin.
void TPreisCheckFr::ApplyBrutto(double ABrutto)
{
    // The margin is worked out from the row's own cost and VAT, so the right row must be current.
    // At a price of 0 it is null, and SetAsVariant carries that null into both margin fields.
    const QVariant margin = PreisCheckRules::Margin(
            ABrutto, vtArtikel.FieldByName(QStringLiteral("durchEK")).AsFloat(),
            vtArtikel.FieldByName(QStringLiteral("mwst")).AsFloat());
    // A filled bruttoneu is also what makes a later save use the new price, as BuildEtikettliste
    // prefers it to brutto.
    vtArtikel.FieldByName(QStringLiteral("bruttoneu")).SetAsFloat(ABrutto);
    vtArtikel.FieldByName(QStringLiteral("dbneu")).SetAsVariant(margin);
    vtArtikel.FieldByName(QStringLiteral("brutto")).SetAsFloat(ABrutto);
    vtArtikel.FieldByName(QStringLiteral("db")).SetAsVariant(margin);
}

// Shows a new gross price in the row and in both lists without any server call. The row is looked
// up by number, because the editor reports the price for the article it was opened with.
void TPreisCheckFr::OnlyBruttoChanged(int artnr, double ABrutto)
{
    if (!LocateArtikel(artnr))
        return;
    vtArtikel.Edit();
    ApplyBrutto(ABrutto);
    vtArtikel.Post();
    RefreshItems(artnr);
    // The text is read back and extended, so running this step twice on the same text would add
    // the NOS line twice. ItemOf gives a negative index when the compact list has no item for the
    // article.
    if (const int i = ItemOf(lvArtikelKompakt, artnr);
        i >= 0 && vtArtikel.FieldByName(QStringLiteral("nos")).AsBoolean())
        lvArtikelKompakt->SetItemData(
                i, QStringLiteral("TextRight"),
                QString(lvArtikelKompakt->ItemData(i, QStringLiteral("TextRight")).toString()
                        + QStringLiteral("\r\nNOS")));
}

// Stores the label number for the article and, if asked, prints afterwards. The server is updated
// even when the row has gone, but printing and the row's field need the row. Null and 0 are the
// same here: both send 0 and clear drucknr in the row.
void TPreisCheckFr::SaveEtikettInServer(int artnr, const QVariant &etikett, bool print)
{
    // The number is resolved once, so that server and row get the same value.
    const int drucknr = etikett.isNull() || !etikett.isValid() ? 0 : etikett.toInt();
    QPointer<TPreisCheckFr> self(this);
    Call<int>(
            [artnr, drucknr](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdateArtikelEtikett(artnr, drucknr);
                return std::make_unique<int>(0);
            },
            [self, artnr, drucknr, print](int *) {
                if (!self || !self->LocateArtikel(artnr))
                    return;
                // Printing waits for the stored label number. The quantity is read only now, so it
                // includes a change made while the call was running; a count of 0 still prints one
                // label.
                if (print) {
                    self->FShouldPrintEtikett = false;
                    self->PrintEtikett(
                            artnr,
                            PreisCheckRules::PrintQuantity(
                                    self->vtArtikel.FieldByName(QStringLiteral("etikettanzahl"))
                                            .AsFloat()));
                }
                self->vtArtikel.Edit();
                MemField &f = self->vtArtikel.FieldByName(QStringLiteral("drucknr"));
                // No label is kept as null in the row, not as 0. BruttoChanged reads this field
                // and passes it on as the label, which leads back to 0 here.
                if (drucknr == 0)
                    f.Clear();
                else
                    f.SetAsInteger(drucknr);
                self->vtArtikel.Post();
            },
            QStringLiteral("PreisCheck UpdateArtikelEtikett"));
}

// Stores the flag for the current branch only. The completion has nothing to do, since
// MultipleValueChanged has set the row's field before it calls this.
void TPreisCheckFr::SaveNOSInServer(int artnr, bool nos)
{
    const int filiale = WbFiliale();
    Call<int>(
            [artnr, filiale, nos](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdateNOS(artnr, filiale, nos);
                return std::make_unique<int>(0);
            },
            [](int *) {}, QStringLiteral("PreisCheck UpdateNOS"));
}

// Sends whether the article has a discontinuation date at all. The row already carries the new
// state when the editor's result leads here, so the completion stays empty.
void TPreisCheckFr::SaveAuslaufDatumInServer(int artnr, bool hasDate)
{
    Call<int>(
            [artnr, hasDate](int) {
                ClientModule2->GetArtikelMethodsDMClient()->UpdateAuslaufdatum(artnr, hasDate);
                return std::make_unique<int>(0);
            },
            [](int *) {}, QStringLiteral("PreisCheck UpdateAuslaufdatum"));
}

void TPreisCheckFr::RegaleChanged(int artnr, const MemTable &ads)
{
    // The cast is needed because WbJoinRegale takes a non-const table; it only looks up the field
    // and reads texts, so the editor's table is not changed.
    SetRegalText(artnr, QStringLiteral("Regal: ") + WbJoinRegale(const_cast<MemTable &>(ads)));
}

// --- Results of the neighbouring screens ------------------------------------------------------

void TPreisCheckFr::BruttoChanged(int artnr, const QVariant &ABrutto)
{
    // A null price means that the other screen changed nothing. Locating the row is also what
    // makes the drucknr read below belong to this article.
    if (ABrutto.isNull() || !ABrutto.isValid() || !LocateArtikel(artnr))
        return;
    const double brutto = ABrutto.toDouble();
    // The label write-back after this price keeps the article's own label: the label of the
    // editor's last apply belongs to whatever article that was.
    const QVariant etikett = vtArtikel.FieldByName(QStringLiteral("drucknr")).AsVariant();
    QPointer<TPreisCheckFr> self(this);
    // No second callback is given: after a refusal neither price nor label is written. The false
    // keeps a price from a neighbouring screen from printing labels.
    WithPreisRight([self, artnr, brutto, etikett] {
        if (self)
            self->SavePreisInServer(artnr, QVariant(), brutto, etikett, false);
    });
}

// Brings the row in line with a stock correction that is already saved, so no server call is made.
// The amount is a difference, not the new stock.
void TPreisCheckFr::BestandKorrekturSaved(int artnr, double AKorrMenge)
{
    if (!LocateArtikel(artnr))
        return;
    vtArtikel.Edit();
    for (const char *name : {"bestand", "verfbestand"}) {
        MemField &f = vtArtikel.FieldByName(QLatin1String(name));
        // Both stocks move by the same signed amount: with 10 and 8 in the row, a correction of -3
        // leaves 7 and 5.
        f.SetAsFloat(f.AsFloat() + AKorrMenge);
    }
    vtArtikel.Post();
    RefreshItems(artnr);
    if (const int i = ItemOf(lvArtikelKompakt, artnr);
        i >= 0 && vtArtikel.FieldByName(QStringLiteral("nos")).AsBoolean())
        lvArtikelKompakt->SetItemData(
                i, QStringLiteral("TextRight"),
                QString(lvArtikelKompakt->ItemData(i, QStringLiteral("TextRight")).toString()
                        + QStringLiteral("\r\nNOS")));
    // The corrected article becomes the current one before the panel loads, so that the panel
    // shows its new stock.
    FCurrentArtNr = artnr;
    LoadInfoPanel();
}

// Loads one article again with its values for the standard price list and copies them over its
// row. The selection stays where the user has it, even when another article is refreshed.
void TPreisCheckFr::UpdateArtikelData(int artnr)
{
    const int liste = StandardPreisliste();
    QPointer<TPreisCheckFr> self(this);
    Call<MemTable>(
            [artnr, liste](int) {
                // The server method takes a list of numbers, so the single article is wrapped in
                // one; the list lives until the call inside this step is done.
                const auto list = TIntegerArray::CreateFrom(std::vector<qint32>{artnr});
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDBPreisliste(
                        list.get(), liste);
            },
            [self, artnr](MemTable *rows) {
                // An empty answer, or a row the user deleted meanwhile, changes nothing.
                if (!self || !rows || rows->RecordCount() == 0)
                    return;
                // Kept because the table's current row has to move to the refreshed article and go
                // back afterwards.
                const int current = self->FCurrentArtNr;
                if (!self->LocateArtikel(artnr))
                    return;
                rows->First();
                self->vtArtikel.Edit();
                self->CopyArtikelData(*rows, 0);
                self->RefreshItems(artnr);
                // Without this step the panel and later edits would work on the refreshed row
                // instead of the selected one.
                self->LocateArtikel(current);
                self->LoadInfoPanel();
            },
            QStringLiteral("PreisCheck ArtikelDataSet"));
}

// --- Shelves and bulk values of a new row -----------------------------------------------------

void TPreisCheckFr::NewRowLoaded(int artnr)
{
    // Applies the bulk values to a row that has just been loaded, each only if it was set. Null
    // means not set, so a bulk NOS of false is still sent and switches the flag off. Bulk labels
    // are stored without printing.
    if (!FMassenEtikett.isNull())
        SaveEtikettInServer(artnr, FMassenEtikett, false);
    if (!FMassenNOS.isNull())
        SaveNOSInServer(artnr, FMassenNOS.toBool());
    const int filiale = WbFiliale();
    const int lager = WbLager();
    // Copied for the call, since NormalClick may reset the member before the call runs.
    const QVariant regal = FMassenRegalNr;
    QPointer<TPreisCheckFr> self(this);
    Call<MemTable>(
            [artnr, filiale, lager, regal](int) {
                // Without a bulk shelf the article's shelves are only read; with one it is added
                // first. Both answers are tables of shelves, so one completion can build the text
                // for either case.
                if (regal.isNull())
                    return ClientModule2->GetArtikelMethodsDMClient()->ArtikelRegale(artnr, filiale,
                                                                                     lager);
                return ClientModule2->GetArtikelMethodsDMClient()->AddArtikelRegal(
                        artnr, regal.toInt(), filiale, lager, true);
            },
            [self, artnr](MemTable *rows) {
                if (self && rows)
                    self->SetRegalText(artnr, QStringLiteral("Regal: ") + WbJoinRegale(*rows));
            },
            regal.isNull() ? QStringLiteral("PreisCheck ArtikelRegale")
                           : QStringLiteral("PreisCheck AddArtikelRegal"));
}

bool TPreisCheckFr::IsMassenValueSet() const
{
    // Tests for null, not for the value: NOS set to false counts as a bulk value too.
    return !FMassenEtikett.isNull() || !FMassenEtikettName.isNull() || !FMassenRegalNr.isNull()
           || !FMassenNOS.isNull();
}

void TPreisCheckFr::ResetMassenValues()
{
    // Only the values for rows still to come are dropped; what NewRowLoaded has already sent stays
    // as it is.
    FMassenEtikett = QVariant();
    FMassenEtikettName = QVariant();
    FMassenRegalNr = QVariant();
    FMassenNOS = QVariant();
}

void TPreisCheckFr::MarkMassen(bool on)
{
    rctMassen->setStyleSheet(on ? QStringLiteral("background: #FF0000;")
                                : QStringLiteral("background: #FFFFFF;"));
    // Switched off, the button gets an empty style sheet and so falls back to the application's
    // look, while the rectangle needs an explicit white.
    btnSettings->setStyleSheet(on ? QStringLiteral("background: #FF0000;") : QString());
}

void TPreisCheckFr::MassenClick()
{
    // Marked as soon as the editor is requested, before any value exists. MassenValueChanged sets
    // the mark again by what was really chosen.
    MarkMassen(true);
    QPointer<TPreisCheckFr> self(this);
    Host().OpenFrame(QStringLiteral("TPreisCheckMassenValueFr"), [self](TServicesFr *f) {
        auto *editor = qobject_cast<TPreisCheckMassenValueFr *>(f);
        if (!self || !editor)
            return;
        self->fmassenEditor = editor;
        // Connected before Init, so that the editor cannot finish without somebody listening.
        editor->OnFinished = [self](TPreisCheckMassenValueFr *sender) {
            if (self)
                self->MassenValueChanged(sender);
        };
        // The present values go in, so that reopening the editor starts from the last choice and
        // not from empty fields.
        editor->Init(self->FMassenRegalNr, self->FMassenEtikett, self->FMassenNOS);
    });
}

// Takes over the bulk editor's values. They are all read before the frame is closed, because
// CloseFree ends the editor they come from. A finish without any value turns the red mark off
// again.
void TPreisCheckFr::MassenValueChanged(TPreisCheckMassenValueFr *editor)
{
    const TPreisCheckMassenValueFr::TEtikett etikett = editor->GetEtikett();
    FMassenEtikett = etikett.EtikettNr;
    FMassenEtikettName = etikett.EtikettName;
    FMassenRegalNr = editor->GetRegalNr();
    FMassenNOS = editor->GetNOS();
    MarkMassen(IsMassenValueSet());
    if (Host().CurrentFrame() == editor)
        Host().CloseFree();
}

void TPreisCheckFr::NormalClick()
{
    // Leaves the bulk mode: later rows are loaded without bulk values, and the mark goes with
    // them.
    ResetMassenValues();
    MarkMassen(false);
}

// --- Printing and saving --------------------------------------------------------------------

void TPreisCheckFr::PrintClick()
{
    QPointer<TPreisCheckFr> self(this);
    // Confirmed, the labels of the whole list are printed; declined, only that of the selected
    // article. So the second answer is a choice of its own and not a cancel.
    Questions().ShowConfirmation(
            QString::fromUtf8(kPrintQuestion),
            [self] {
                if (self)
                    self->PrintAll();
            },
            [self] {
                if (self)
                    self->PrintOne();
            });
}

void TPreisCheckFr::PrintOne()
{
    // One label, whatever count the row holds; without a selection nothing is printed.
    if (IsArtikelSelected())
        PrintEtikett(FCurrentArtNr, 1);
}

// Sends the numbers of all rows in list order as one job. The rows' counts are not considered, so
// a row with count 0 is printed too.
void TPreisCheckFr::PrintAll()
{
    std::vector<qint32> artnrs;
    const MemField &f = vtArtikel.FieldByName(QStringLiteral("artnr"));
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos)
        artnrs.push_back(f.VariantAt(vtArtikel.RowAt(pos)).toInt());
    // An empty list starts no call.
    if (artnrs.empty())
        return;
    Call<int>(
            [artnrs](int) {
                const auto list = TIntegerArray::CreateFrom(artnrs);
                ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelListEtikett(list.get());
                return std::make_unique<int>(0);
            },
            [](int *) {}, QStringLiteral("PreisCheck PrintArtikelListEtikett"));
}

// The quantity is passed on unchecked, so callers must give at least 1: PrintOne passes 1, and
// SaveEtikettInServer goes through PrintQuantity.
void TPreisCheckFr::PrintEtikett(int artnr, int menge)
{
    Call<int>(
            [artnr, menge](int) {
                ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelEtikett(artnr, menge, 0);
                return std::make_unique<int>(0);
            },
            [](int *) {}, QStringLiteral("PreisCheck PrintArtikelEtikett"));
}

// Empties table, shelf texts and both lists together, as they are matched by article number.
// Number and index of the selection are reset before the panel is loaded, so that it does not look
// for a row that is gone. FScanlistNr is left alone, because SaveClick sets it just before.
void TPreisCheckFr::ClearList()
{
    vtArtikel.EmptyTable();
    FRegalText.clear();
    lvArtikel->ClearItems();
    lvArtikelKompakt->ClearItems();
    FCurrentArtNr = 0;
    FLastSelectedIndex = -1;
    rctChangeMenge->hide();
    ResetSearch(QString());
    LoadInfoPanel();
}

void TPreisCheckFr::SaveClick()
{
    // One label list per press: the button stays off until the server has answered.
    if (fsaving)
        return;
    std::vector<PreisCheckRules::TLabelRow> rows;
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos) {
        const int row = vtArtikel.RowAt(pos);
        // Reads a field of the given row directly, so the current row stays untouched while the
        // list is collected.
        const auto v = [this, row](const char *name) {
            return vtArtikel.FieldByName(QLatin1String(name)).VariantAt(row);
        };
        // The values are matched by position, so their order must stay that of the members of
        // TLabelRow. bruttoneu stays a variant to keep null apart from 0.
        rows.push_back({v("artnr").toInt(), v("ean").toString(), v("etikettanzahl").toDouble(),
                        v("brutto").toDouble(), v("bruttoneu")});
    }
    // Shared, because the step that runs the call holds the list after this method has returned.
    std::shared_ptr<TEtikettlistenArtikelList> list = PreisCheckRules::BuildEtikettliste(rows);
    // With no counted row there is nothing to store: the list is emptied without a server call,
    // and FScanlistNr becomes -1, which differs from the 0 of a failed save.
    if (list->Count() == 0) {
        FScanlistNr = -1;
        ClearList();
        return;
    }
    const int filiale = WbFiliale();
    const int lager = WbLager();
    fsaving = true;
    btnSave->setEnabled(false);
    QPointer<TPreisCheckFr> self(this);
    Call<int>(
            [list, filiale, lager](int) {
                return std::make_unique<int>(
                        ClientModule2->GetArtikelMethodsDMClient()->CreateEtikettliste(
                                QString(), filiale, lager, list.get()));
            },
            [self](int *nr) {
                if (!self)
                    return;
                // Comes before the result is looked at, so that the button works again after a
                // failure as well.
                self->SaveEnded();
                // A missing answer is treated like the number 0, as a failed save. The list is
                // then kept and can be saved again; it is emptied only after a real number.
                self->FScanlistNr = nr ? *nr : 0;
                if (self->FScanlistNr == 0) {
                    Questions().ShowErrorMessage(QStringLiteral("Fehler beim Speichern!"));
                    return;
                }
                self->ClearList();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // A failed call does not reach the completion's way of ending the save, so the
                // lock is released here too. The rows stay for another try.
                self->SaveEnded();
                self->ExceptionHandling(e);
            },
            QStringLiteral("PreisCheck CreateEtikettliste"));
}

void TPreisCheckFr::SaveEnded()
{
    // Flag and button belong together: if only one were reset, the button would stay dead or its
    // press would be ignored. Both ends of SaveClick's call come through here.
    fsaving = false;
    btnSave->setEnabled(true);
}
