// The new order of the purchase-order detail: adding articles, the first quantity, the lists
// and their confirmation, filter and deletion, the info panel, the views and the placing of the
// order.

#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/PurchasingStyle.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/EinkaufMethodsDMClient.h"
#include "api/PurchaseOrderRules.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "app/purchasing/BestellungEditFrames.h"
#include "app/purchasing/BestellungInfoTiles.h"
#include "app/purchasing/BestellungRules.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/EinkaufAbschlussFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articles/ArtikelPicker.h"
#include "framework/TableUtils.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Shown when an action needs a current article and there is none; IsArtikelAvailable and
// ArtikelCardClick share it.
const QString kNotAvailable = QStringLiteral("Artikel ist nicht ausgewählt oder schon gelöscht.");

// One column of vtArtikel. DefineArtikelTable turns the table of these into fields, so a field
// used anywhere in the new order has to be listed there.
struct TFieldDef
{
    const char *name;
    FieldType type;
    // Number of characters for a String field; the entries of other types carry 0.
    int size;
};

// The order's fields; texts without a stated size hold 20 characters.
const TFieldDef kArtikelFields[] = {
        {"artnr", FieldType::Integer, 0},
        {"fabrikat", FieldType::String, 20},
        {"artbez", FieldType::String, 30},
        {"menge", FieldType::Float, 0},
        {"listenEK_BE", FieldType::Float, 0},
        {"rechEK_BE", FieldType::Float, 0},
        {"nettoEK_BE", FieldType::Float, 0},
        {"lieferant", FieldType::String, 20},
        {"kondbez", FieldType::String, 20},
        {"rechEK_BESum", FieldType::Float, 0},
        {"nettoEK_BESum", FieldType::Float, 0},
        {"kontonr", FieldType::Integer, 0},
        {"bestellvorschlag", FieldType::Integer, 0},
        {"vm30", FieldType::Float, 0},
        {"vm60", FieldType::Float, 0},
        {"vm90", FieldType::Float, 0},
        {"bestand", FieldType::Float, 0},
        {"verfbestand", FieldType::Float, 0},
        {"bestellt", FieldType::Float, 0},
        {"vm7", FieldType::Float, 0},
        {"vm360", FieldType::Float, 0},
        {"minbestellmenge", FieldType::Float, 0},
        {"VPE", FieldType::Float, 0},
        {"VPEPFLICHT", FieldType::Boolean, 0},
        {"bestellanf", FieldType::Float, 0},
        {"auslauf_dat", FieldType::DateTime, 0},
        {"kommission", FieldType::String, 20},
        {"bestellinfo", FieldType::String, 20},
        {"interninfo", FieldType::String, 20},
        {"preisangnr", FieldType::Integer, 0},
        {"ean", FieldType::String, 20},
        {"bestellrhytmus_tage", FieldType::Integer, 0},
        {"absatzsum", FieldType::Float, 0},
        {"bestellprognose", FieldType::Float, 0},
        {"artikel_infozeile_1", FieldType::String, 80},
        {"editfinished", FieldType::Boolean, 0},
        {"brutto", FieldType::Float, 0},
        {"sernrrequired", FieldType::Integer, 0},
        {"kondnr", FieldType::Integer, 0},
        {"mbeswert", FieldType::Float, 0},
        {"mbeswertpflicht", FieldType::Boolean, 0},
        {"mbeswertzuschlag", FieldType::Float, 0},
        {"FreiHausGrenze", FieldType::Float, 0},
};

// The fields copied from the server's row into a new order row.
const char *const kCopiedFields[] = {"artnr",
                                     "fabrikat",
                                     "artbez",
                                     "brutto",
                                     "listenEK_BE",
                                     "rechEK_BE",
                                     "nettoEK_BE",
                                     "lieferant",
                                     "kondbez",
                                     "kontonr",
                                     "kondnr",
                                     "vm7",
                                     "vm30",
                                     "vm60",
                                     "vm90",
                                     "vm360",
                                     "bestand",
                                     "bestellt",
                                     "verfbestand",
                                     "bestellvorschlag",
                                     "minbestellmenge",
                                     "VPE",
                                     "VPEPFLICHT",
                                     "bestellanf",
                                     "auslauf_dat",
                                     "preisangnr",
                                     "ean",
                                     "bestellrhytmus_tage",
                                     "absatzsum",
                                     "bestellprognose",
                                     "artikel_infozeile_1",
                                     "sernrrequired",
                                     "mbeswert",
                                     "mbeswertpflicht",
                                     "mbeswertzuschlag",
                                     "FreiHausGrenze"};

// Captions of btnView, indexed by TView and therefore in the same order as the pages ShowView
// selects in TabControl2.
const char *const kViewNames[3] = {"Tabelle", "Detail", "Kompakt"};

// Reads a field of the row the table stands on. A field the table lacks gives an invalid QVariant,
// which counts as null and converts to 0, false or an empty string, so callers need no check of
// their own.
QVariant Value(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f ? f->AsVariant() : QVariant();
}

// Null and missing fields both come back as 0 here. Where null means something other than 0, as
// with bestellprognose, callers test Value(...).isNull() first.
double Float(const MemTable &t, const char *name)
{
    return Value(t, name).toDouble();
}

} // namespace

// Gives vtArtikel its columns and opens it. EnterArtikelRow relies on the types set here when it
// converts the server's values.
void TBestellungDetailFr::DefineArtikelTable()
{
    // Fields are cleared first, so that the list below alone decides the structure.
    vtArtikel.ClearFields();
    for (const TFieldDef &f : kArtikelFields)
        vtArtikel.AddField(QLatin1String(f.name), f.type, f.size);
    vtArtikel.Open();
    // The unit prices and their row sums are marked as currency fields. brutto stays a plain
    // number here, and FillItem formats it with MoneyStr itself.
    for (const char *money :
         {"listenEK_BE", "rechEK_BE", "nettoEK_BE", "rechEK_BESum", "nettoEK_BESum"})
        vtArtikel.FieldByName(QLatin1String(money)).SetCurrency(true);
}

// With true it brings up the page for writing an order, in the view the user last chose; with
// false it drops the order, emptying table, grid and both lists before the document page returns.
void TBestellungDetailFr::SetCreatingNew(bool value)
{
    // Raised on starting as well as on dropping. LoadArtikelData captures the count when it asks
    // and discards the answer if it differs: asked at 3, order dropped (4), new one started (5),
    // the answer for 3 enters nothing.
    ++fnewOrder;
    if (value) {
        TabControl1->setCurrentWidget(tabNew);
        ShowView(BestellungSettings::Value(BestellungSettings::kViewMode).toInt());
        ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
        btnInfo->setChecked(false);
        pnlArtInfo->setVisible(
                BestellungSettings::Value(BestellungSettings::kShowInfoPnl).toBool());
        return;
    }
    ArtikelSearchBoxFr1->editSearchArtikel->clear();
    // The table is emptied before grid, lists and sum are refreshed, since the grid and
    // UpdateSumme take their content from it.
    vtArtikel.EmptyTable();
    gridArtikel->ClearComponent();
    RefreshGrid(gridArtikel);
    lvArtikel->ClearItems();
    lvArtikelKompakt->ClearItems();
    // 0 stands for no current article; LocateArtikel refuses it, so actions on the current article
    // find no row.
    FCurrentArtNr = 0;
    UpdateSumme();
    TabControl1->setCurrentWidget(tabDetail);
}

// The style tells the user how the last entry ended: editgreen for an article entered, edityellow
// for one already in the order, editred for nothing found, editblue for one of another supplier
// than the restriction allows.
void TBestellungDetailFr::SetSearchStyle(const QString &style)
{
    fsearchStyle = style;
    PurchasingStyle::SetEditStyle(ArtikelSearchBoxFr1->editSearchArtikel, style);
}

// Finds the row and, on success, leaves the table standing on it. Callers depend on that side
// effect: the Value and Float reads and the Edit or Delete that follow work on the row found here.
bool TBestellungDetailFr::LocateArtikel(int artnr)
{
    return artnr != 0 && vtArtikel.Locate(QStringLiteral("artnr"), artnr);
}

// More than a test: when it returns true the table stands on the row of FCurrentArtNr, ready to be
// read. When it returns false the user has already been told, so callers simply return.
bool TBestellungDetailFr::IsArtikelAvailable()
{
    if (LocateArtikel(FCurrentArtNr))
        return true;
    Questions().ShowErrorMessage(kNotAvailable);
    return false;
}

// Walks the rows by position instead of using LocateArtikel, so asking does not move the table off
// the row a caller is working on. An article that is not in the order counts as not confirmed.
bool TBestellungDetailFr::IsConfirmed(int artnr) const
{
    auto &t = const_cast<MemTable &>(vtArtikel);
    for (int pos = 0; pos < t.RecordCount(); ++pos)
        if (t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt() == artnr)
            return t.FieldByName(QStringLiteral("editfinished")).VariantAt(t.RowAt(pos)).toBool();
    return false;
}

// Gives -1 when the list has no item for the article. That is a normal case: with the filter on,
// confirmed articles have a row in vtArtikel but no item.
int TBestellungDetailFr::ItemOf(TMListView *list, int artnr) const
{
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemData(i, QStringLiteral("artnr")).toInt() == artnr)
            return i;
    return -1;
}

void TBestellungDetailFr::AddArtikel(const QList<int> &artnrs)
{
    MultiArtikelSelected(artnrs);
}

void TBestellungDetailFr::ArtikelSearched(const QString &searchtext, const QString &kriterium)
{
    if (searchtext.isEmpty()) {
        OpenArtikelSuche(QString());
        return;
    }
    // The answer arrives after this method has returned, when the frame may already be destroyed.
    // The QPointer is then null and the completion stops; the other callbacks that capture self
    // rely on the same check.
    QPointer<TBestellungDetailFr> self(this);
    Call<TMoreDataObj>(
            [searchtext, kriterium](int) {
                // Result table and the flag for further hits travel together in one object,
                // because the worker hands a single result to the completion.
                auto hits = std::make_unique<TMoreDataObj>();
                const TSearchArtikelSpecialFields pars;
                const TArtikelAdditFields addfields;
                const TArtikelOrderBy orderby;
                hits->DataObj = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                        kriterium, searchtext, &pars, &addfields, &orderby, 10, 1,
                        hits->MoreResults);
                return hits;
            },
            [self, searchtext](TMoreDataObj *hits) {
                if (!self || !hits)
                    return;
                MemTable *rows = hits->DataObj.get();
                // A result without a table counts as no hit, the same as an empty table.
                const int count = rows ? rows->RecordCount() : 0;
                if (count == 0) {
                    self->ArtikelSearchBoxFr1->editSearchArtikel->clear();
                    self->ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
                    self->SetSearchStyle(QStringLiteral("editred"));
                } else if (count == 1) {
                    rows->First();
                    // The single hit takes the same path as an article picked by hand, including
                    // the check whether it is already in the order.
                    self->ArtikelSelected(rows->FieldByName(QStringLiteral("artnr")).AsInteger());
                } else {
                    self->OpenArtikelSuche(searchtext);
                }
            },
            QStringLiteral("BestellungDetail SearchArtikel"));
}

void TBestellungDetailFr::OpenArtikelSuche(const QString &text)
{
    // Without a registered article search the request ends silently.
    if (!TScreenRegistry::Instance().IsRegistered(kArtikelSucheScreen.ClassName()))
        return;
    QPointer<TBestellungDetailFr> self(this);
    ArtikelPicker::OpenToPick(
            Host(), text,
            [self](int artnr) {
                if (self)
                    self->ArtikelSelected(artnr);
            },
            [self](const QList<int> &artnrs) {
                if (self)
                    self->MultiArtikelSelected(artnrs);
            });
}

// Enters one article, or leads the user to its row if the order already has it. Only an article
// not yet in vtArtikel is fetched from the server; a known one keeps its quantity and prices and
// is confirmed and selected.
void TBestellungDetailFr::ArtikelSelected(int artnr)
{
    // Read by ArtikelDataLoaded: only a single pick may open the quantity popup, while a
    // multi-selection gets computed quantities.
    FIsAddingSingleArtikel = true;
    if (!LocateArtikel(artnr)) {
        LoadArtikelData({artnr});
        return;
    }
    FIsArtExist = true;
    FCurrentArtNr = artnr;
    ArtikelSearchBoxFr1->editSearchArtikel->clear();
    ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
    SetSearchStyle(QStringLiteral("edityellow"));
    // With the filter on a confirmed article has no item in the lists, so there is nothing to mark
    // or select.
    if (IsConfirmed(artnr) && ffilterOn)
        return;
    // Entering the same article a second time counts as confirming its row.
    Confirm(artnr);
    SelectRowInLists(artnr);
    LoadInfoPanel();
}

// Splits the selection: articles already in the order are given their computed quantity anew from
// the data in their row, the others are fetched in one request. With 5 in the order, a selection
// of 5, 7, 7 recalculates 5 and asks the server for 7 once.
void TBestellungDetailFr::MultiArtikelSelected(const QList<int> &artnrs)
{
    FIsAddingSingleArtikel = false;
    QList<int> missing;
    for (int artnr : artnrs) {
        // LocateArtikel has put the table on the article's row, which is the row ArtikelDataLoaded
        // works on.
        if (LocateArtikel(artnr))
            ArtikelDataLoaded();
        else if (!missing.contains(artnr))
            missing << artnr;
    }
    if (!missing.isEmpty())
        LoadArtikelData(missing);
}

// Fetches on the worker and enters the rows on completion. Each accepted row is inserted and given
// its quantity one after the other; lists, grid and info panel are refreshed once after the loop,
// not per article.
void TBestellungDetailFr::LoadArtikelData(const QList<int> &artnrs)
{
    QPointer<TBestellungDetailFr> self(this);
    // The numbers are copied into a vector the worker owns through its capture, since the caller's
    // list may be gone by the time it runs.
    const std::vector<qint32> numbers(artnrs.begin(), artnrs.end());
    Call<MemTable>(
            [numbers](int) {
                const auto list = TIntegerArray::CreateFrom(numbers);
                const auto days = TNullableDouble::CreateNull();
                return ClientModule2->GetArtikelMethodsDMClient()
                        ->ArtikelDataSetWithBestellPrognose(list.get(), days.get());
            },
            [self, asked = int(numbers.size()), order = fnewOrder](MemTable *rows) {
                // The order count is compared as well as the frame, because the frame outlives the
                // order: it stays when an order is dropped and the next one begins.
                if (!self || !rows || self->fnewOrder != order)
                    return;
                TBestellungDetailFr &s = *self;
                if (rows->RecordCount() == 0) {
                    s.ArtikelSearchBoxFr1->editSearchArtikel->clear();
                    s.ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
                    s.SetSearchStyle(QStringLiteral("editred"));
                    return;
                }
                int added = 0, lastArtNr = 0;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
                    // A null kontonr converts to 0, so under a restriction to another supplier
                    // number an article without a supplier is left out too.
                    const QVariant konto = Value(*rows, "kontonr");
                    if (!s.FLieferant.isNull() && s.FLieferant.isValid()
                        && konto.toInt() != s.FLieferant.toInt()) {
                        // Skips just this article. With a restriction to 700, an answer holding
                        // suppliers 700 and 701 still enters the first. The colour of the search
                        // box follows the last row that was entered or refused.
                        s.ArtikelSearchBoxFr1->editSearchArtikel->clear();
                        s.SetSearchStyle(QStringLiteral("editblue"));
                        continue;
                    }
                    // An article is one row: an answer that overlaps an earlier pick of the
                    // same article adds nothing.
                    if (s.LocateArtikel(artnr))
                        continue;
                    ++added;
                    lastArtNr = artnr;
                    s.SetSearchStyle(QStringLiteral("editgreen"));
                    // Has to come before ArtikelDataLoaded, which takes its article from the row
                    // the table stands on, here the one just posted.
                    s.EnterArtikelRow(*rows);
                    // Its first quantity is priced with the prices delivered with it.
                    s.FIsLoadingArtikelData = true;
                    s.ArtikelDataLoaded();
                }
                // During the loop the new articles had no list items, so FillItem found nothing to
                // write. The rebuild creates the items and fills them with the quantities set
                // meanwhile.
                s.RebuildLists();
                RefreshGrid(s.gridArtikel);
                s.UpdateColumns();
                if (lastArtNr)
                    s.FCurrentArtNr = lastArtNr;
                s.LoadInfoPanel();
                // A request for one article confirms its row at once; after a larger request the
                // rows stay open for the user to go through and confirm.
                if (asked == 1 && added == 1)
                    s.Confirm(lastArtNr);
            },
            QStringLiteral("Bestellung ArtikelDataSet"));
}

// Copies one server row into a new row of vtArtikel and posts it, which leaves the table on that
// row. Both sides are matched by field name, so a name in kCopiedFields must also exist in
// kArtikelFields.
void TBestellungDetailFr::EnterArtikelRow(MemTable &src)
{
    // Going to the first row makes the place of the insert independent of where the table happened
    // to stand.
    vtArtikel.First();
    vtArtikel.Insert();
    for (const char *name : kCopiedFields) {
        const MemField *from = src.FindField(QLatin1String(name));
        // Skipped fields stay null in the new row. FillItem and LoadInfoPanel use that to leave a
        // value out instead of showing 0.
        if (!from || from->IsNull())
            continue;
        // The server sends some flags and counts as numbers; the row keeps its own types.
        MemField &to = vtArtikel.FieldByName(QLatin1String(name));
        const QVariant value = from->AsVariant();
        switch (to.DataType()) {
        case FieldType::Boolean:
            // Both tests are needed: a number counts as true when it is not 0, and a text such as
            // "true" converts to the number 0 but to the boolean true.
            to.SetAsBoolean(value.toDouble() != 0 || value.toBool());
            break;
        case FieldType::Integer:
            // Counts may arrive as floating-point numbers and are rounded, not cut off: 13.6
            // becomes 14.
            to.SetAsInteger(qint32(qRound(value.toDouble())));
            break;
        default:
            to.SetAsVariant(value);
        }
    }
    vtArtikel.FieldByName(QStringLiteral("menge")).SetAsFloat(0);
    // Until FinishRow multiplies by the quantity, both sums hold the price of one piece.
    vtArtikel.FieldByName(QStringLiteral("rechEK_BESum")).SetAsFloat(Float(src, "rechEK_BE"));
    vtArtikel.FieldByName(QStringLiteral("nettoEK_BESum")).SetAsFloat(Float(src, "nettoEK_BE"));
    // A new row starts unconfirmed, so it shows in the lists even while the filter is on.
    vtArtikel.FieldByName(QStringLiteral("editfinished")).SetAsBoolean(false);
    vtArtikel.Post();
}

// Gives the row the table stands on its first quantity, either asked from the user or computed
// from the article's purchasing data. The caller must have positioned the table; the row's article
// becomes the current one.
void TBestellungDetailFr::ArtikelDataLoaded()
{
    FCurrentArtNr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    // Marks the coming quantity as a first one. ShowMengeEditPopup picks this up, and cancelling
    // the popup then removes the article.
    FIsEditing = false;
    // The popup appears only if the global setting demands a quantity and the article was picked
    // singly; a multi-selection would otherwise open one popup per article.
    if (BestellungSettings::GlobalFlag(Host(), GlobalProperty::kMengeRequired)
        && FIsAddingSingleArtikel) {
        ShowMengeEditPopup();
        // The popup answers later through its callback, so the panel is filled now with the
        // article the popup asks about.
        LoadInfoPanel();
        return;
    }
    const MemField &prognose = vtArtikel.FieldByName(QStringLiteral("bestellprognose"));
    BestellungRules::TFirstMengeInput in;
    // A null forecast is not passed on: the input keeps its default instead of receiving a 0 that
    // would look like a real forecast.
    if (!prognose.IsNull())
        in.bestellprognose = prognose.AsFloat();
    in.bestellvorschlag = Float(vtArtikel, "bestellvorschlag");
    in.bestellanf = Float(vtArtikel, "bestellanf");
    in.minbestellmenge = Float(vtArtikel, "minbestellmenge");
    in.vpe = Float(vtArtikel, "VPE");
    in.vpePflicht = Value(vtArtikel, "VPEPFLICHT").toBool();
    ApplyNewMenge(BestellungRules::FirstMenge(
            in, BestellungSettings::GlobalFlag(Host(), GlobalProperty::kBestellRythmusRequired)));
    LoadInfoPanel();
}

// Last step of a quantity or price change: works out the row sums, posts the row and brings list
// items and total up to date. The row must already be in edit state, as Edit is not called here.
// With menge 3 and rechEK_BE 4.50, rechEK_BESum becomes 13.50.
void TBestellungDetailFr::FinishRow()
{
    const double menge = Float(vtArtikel, "menge");
    vtArtikel.FieldByName(QStringLiteral("rechEK_BESum"))
            .SetAsFloat(Float(vtArtikel, "rechEK_BE") * menge);
    vtArtikel.FieldByName(QStringLiteral("nettoEK_BESum"))
            .SetAsFloat(Float(vtArtikel, "nettoEK_BE") * menge);
    // Posted before FillItem and UpdateSumme, because both read the values back from the table.
    vtArtikel.Post();
    const int artnr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    gridArtikel->SetRealRowCount();
    FillItem(artnr);
    FIsEditing = false;
    UpdateSumme();
}

// Entry point for quantities given as text, from the popup, the grid cell and the info tiles. An
// accepted quantity is applied at once; a refused one is replaced by one of two offered
// quantities.
void TBestellungDetailFr::MengeChanged(const QString &text)
{
    bool ok = false;
    // Reads the number in the user's locale, so under a German one "2,5" is 2.5. The test for a
    // finite value keeps infinity and NaN out of the row and its sums.
    const double menge = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(menge)) {
        Questions().ShowErrorMessage(QStringLiteral("Keine gültige Menge!"));
        return;
    }
    // Besides the message for a missing article, this puts the table on the row whose VPE and
    // minimum quantity are read below.
    if (!IsArtikelAvailable())
        return;
    // Kept for the answer to the question, since the user may have moved to another row before it
    // comes.
    const int artnr = FCurrentArtNr;
    const BestellungRules::TMengeCheck check = BestellungRules::CheckMenge(
            menge, Float(vtArtikel, "VPE"), Float(vtArtikel, "minbestellmenge"),
            Value(vtArtikel, "VPEPFLICHT").toBool());
    if (check.accepted) {
        ApplyNewMenge(menge);
        return;
    }
    QPointer<TBestellungDetailFr> self(this);
    // Goes straight to ApplyNewMenge: the offered quantities come from CheckMenge itself and are
    // not checked a second time.
    auto apply = [self, artnr](double q) {
        if (!self)
            return;
        self->FCurrentArtNr = artnr;
        self->ApplyNewMenge(q);
    };
    // The two answer buttons show the quantities in place of yes and no. If lower is 6 and upper
    // is 12, the confirm button reads 6 and applies 6, the other reads 12 and applies 12.
    if (NewLoginF) {
        TDialogF *dialog = NewLoginF->GetDialog();
        dialog->btnConfirm->setText(PurchasingStyle::Number(check.lower));
        dialog->btnNoConfirm->setText(PurchasingStyle::Number(check.upper));
    }
    Questions().ShowConfirmation(
            QStringLiteral("Eingegebene Menge nicht erlaubt, bitte wählen Sie eine mögliche Menge"),
            [apply, q = check.lower] { apply(q); }, [apply, q = check.upper] { apply(q); });
}

// Opens the popup for the current row and returns; the answer comes back through GetModifiedMenge.
void TBestellungDetailFr::ShowMengeEditPopup()
{
    if (!IsArtikelAvailable())
        return;
    const int artnr = FCurrentArtNr;
    // Captured now, because FIsEditing can change while the popup is open and the meaning of a
    // cancel depends on it.
    const bool first = !FIsEditing;
    // The suggested value is the minimum order quantity if there is one, else the packing unit if
    // it is mandatory, else the row's quantity. With minbestellmenge 6 and a mandatory VPE of 4 it
    // is 6; with minbestellmenge 0 it is 4.
    QString prompt = PurchasingStyle::Number(Float(vtArtikel, "menge"));
    if (Float(vtArtikel, "minbestellmenge") != 0)
        prompt = PurchasingStyle::Number(Float(vtArtikel, "minbestellmenge"));
    else if (Value(vtArtikel, "VPEPFLICHT").toBool())
        prompt = PurchasingStyle::Number(Float(vtArtikel, "VPE"));
    auto *popup = new TBestellungEditValueFr(this);
    fvaluePopup = popup;
    popup->Init(QStringLiteral("%1 %2").arg(Value(vtArtikel, "fabrikat").toString(),
                                            Value(vtArtikel, "artbez").toString()),
                prompt, &vtArtikel);
    QPointer<TBestellungDetailFr> self(this);
    popup->SetOnGetStrVal([self, artnr, first](const QString &text) {
        if (!self)
            return;
        // The answer belongs to the article and the kind of entry the popup was opened for.
        self->FCurrentArtNr = artnr;
        self->FIsEditing = !first;
        self->GetModifiedMenge(text);
    });
}

void TBestellungDetailFr::GetModifiedMenge(const QString &text)
{
    // deleteLater and not delete, as this runs inside the popup's own callback.
    if (fvaluePopup)
        fvaluePopup->deleteLater();
    if (!text.isEmpty()) {
        MengeChanged(text);
    } else if (FIsEditing) {
        FIsEditing = false;
    } else {
        // Without a first quantity the article is not ordered.
        FIsLoadingArtikelData = false;
        // The article may have left the order while the popup was open; then there is nothing to
        // remove.
        if (LocateArtikel(FCurrentArtNr))
            DeleteArtikel();
    }
}

void TBestellungDetailFr::MengeCellEdited(int row, const QString &text)
{
    // Displayed rows count from 1 and positions from 0, while SetRecNo counts from 1 again:
    // displayed row 1 is position 0 and record 1.
    const int pos = row - 1;
    if (pos < 0 || pos >= vtArtikel.RecordCount()) {
        FIsEditing = false;
        return;
    }
    vtArtikel.SetRecNo(pos + 1);
    // MengeChanged works on FCurrentArtNr, so the edited row has to become the current one before
    // it is called.
    FCurrentArtNr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    SelectRowInLists(FCurrentArtNr);
    if (text.trimmed().isEmpty()) {
        // Nothing typed: the cell shows the row's quantity again, nothing is asked.
        FIsEditing = false;
        return;
    }
    MengeChanged(text);
}

// Adds up rechEK_BESum over all rows, confirmed or not, so the filter does not change the total.
// Rows are read by position, which leaves the table on its current row.
void TBestellungDetailFr::UpdateSumme()
{
    double sum = 0;
    MemField &field = vtArtikel.FieldByName(QStringLiteral("rechEK_BESum"));
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos)
        sum += field.VariantAt(vtArtikel.RowAt(pos)).toDouble();
    LSumme->setText(MoneyStr(sum));
}

// Writes the article's row into its item in both lists, as far as they have one. The table stands
// on that row afterwards, so code looping over several articles must return to the current one
// itself.
void TBestellungDetailFr::FillItem(int artnr)
{
    if (!LocateArtikel(artnr))
        return;
    const auto text = [this](const char *name) {
        return Value(vtArtikel, name).toString();
    };
    // The first line is the article's info text and falls back to its number, so it is not left
    // blank.
    const QString detail1
            = text("artikel_infozeile_1").isEmpty() ? text("artnr") : text("artikel_infozeile_1");
    const QString detail2 = text("fabrikat").isEmpty()
                                    ? text("artbez")
                                    : text("fabrikat") + QLatin1Char(' ') + text("artbez");
    // Only the parts that have a value are joined. With a rhythm of 14, an absatzsum of 2.5 and no
    // forecast, the line shows 14 and 2.50 and no BV part.
    QString detail8;
    if (!Value(vtArtikel, "bestellrhytmus_tage").isNull())
        detail8 += QStringLiteral("B-Rhy.(Tage): ") + text("bestellrhytmus_tage");
    if (!Value(vtArtikel, "absatzsum").isNull())
        detail8 += QStringLiteral("        VM(Tag): ")
                   + QString::number(Float(vtArtikel, "absatzsum"), 'f', 2);
    if (!Value(vtArtikel, "bestellprognose").isNull())
        detail8 += QStringLiteral("        BV: ")
                   + QString::number(Float(vtArtikel, "bestellprognose"), 'f', 2);
    const QString menge = PurchasingStyle::Number(Float(vtArtikel, "menge"));
    const bool confirmed = Value(vtArtikel, "editfinished").toBool();
    // Articles with an auslauf_dat are written in blue, the others in black.
    const QColor colour
            = Value(vtArtikel, "auslauf_dat").isNull() ? QColor(0xFF000000u) : QColor(0xFF0000FFu);
    if (const int i = ItemOf(lvArtikel, artnr); i >= 0) {
        const QString lines[8] = {
                detail1,
                detail2,
                QStringLiteral("Menge: ") + menge + QStringLiteral("        VK: ")
                        + MoneyStr(Float(vtArtikel, "brutto")),
                QStringLiteral("Listen-EK: ") + MoneyStr(Float(vtArtikel, "listenEK_BE")),
                QStringLiteral("Rech.-EK: ") + MoneyStr(Float(vtArtikel, "rechEK_BE"))
                        + QStringLiteral("        ") + MoneyStr(Float(vtArtikel, "rechEK_BESum")),
                QStringLiteral("Netto-EK: ") + MoneyStr(Float(vtArtikel, "nettoEK_BE"))
                        + QStringLiteral("        ") + MoneyStr(Float(vtArtikel, "nettoEK_BESum")),
                QStringLiteral("Lieferant: ") + text("lieferant")
                        + QStringLiteral(".       Kond.: ") + text("kondbez"),
                detail8};
        for (int l = 0; l < 8; ++l) {
            lvArtikel->SetItemData(i, QStringLiteral("Detail%1").arg(l + 1), lines[l]);
            lvArtikel->SetItemData(i, QStringLiteral("Detail%1#color").arg(l + 1), colour);
        }
    }
    if (const int i = ItemOf(lvArtikelKompakt, artnr); i >= 0) {
        lvArtikelKompakt->SetItemData(i, QStringLiteral("Detail1"), detail1);
        lvArtikelKompakt->SetItemData(i, QStringLiteral("Detail2"), detail2);
        lvArtikelKompakt->SetItemData(i, QStringLiteral("Detail3"),
                                      MoneyStr(Float(vtArtikel, "brutto")));
        lvArtikelKompakt->SetItemData(i, QStringLiteral("TextRight"), menge);
    }
    // The tick is cleared as well as set, so the item follows editfinished in either direction.
    // The #name entry carries the picture's name next to the picture itself.
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        if (const int i = ItemOf(list, artnr); i >= 0) {
            list->SetItemData(i, QStringLiteral("ImageRight"),
                              confirmed
                                      ? QVariant(PurchasingStyle::Picture(QStringLiteral("check")))
                                      : QVariant());
            list->SetItemData(i, QStringLiteral("ImageRight#name"),
                              confirmed ? QStringLiteral("check") : QString());
        }
}

// Creates the items of both lists anew from vtArtikel, leaving out confirmed rows while the filter
// is on. Both get the same articles in the same order; ListItemTapped depends on this when it uses
// one index for both lists.
void TBestellungDetailFr::RebuildLists()
{
    std::vector<int> artnrs;
    MemField &artnr = vtArtikel.FieldByName(QStringLiteral("artnr"));
    MemField &finished = vtArtikel.FieldByName(QStringLiteral("editfinished"));
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos) {
        const int row = vtArtikel.RowAt(pos);
        if (!ffilterOn || !finished.VariantAt(row).toBool())
            artnrs.push_back(artnr.VariantAt(row).toInt());
    }
    const int current = FCurrentArtNr;
    for (TMListView *list : {lvArtikel, lvArtikelKompakt}) {
        list->BeginUpdate();
        list->ClearItems();
        list->ReserveItems(int(artnrs.size()));
        // Items first receive only their article number, because FillItem finds them by it.
        for (int a : artnrs)
            list->SetItemData(list->AddItem(), QStringLiteral("artnr"), a);
        list->EndUpdate();
    }
    for (int a : artnrs)
        FillItem(a);
    FCurrentArtNr = current;
    // Filling the items has moved the table from row to row; this puts it back on the current
    // article.
    LocateArtikel(current);
}

void TBestellungDetailFr::RemoveItems(int artnr)
{
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        if (const int i = ItemOf(list, artnr); i >= 0)
            list->DeleteItem(i);
}

// Marks the article in both lists and scrolls to it, so it is in sight when the user switches
// between them. A list without the item keeps its selection.
void TBestellungDetailFr::SelectRowInLists(int artnr)
{
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        if (const int i = ItemOf(list, artnr); i >= 0) {
            const QModelIndex index = list->model()->index(i, 0);
            list->setCurrentIndex(index);
            list->scrollTo(index);
        }
}

// Sets editfinished, the flag behind the tick and the filter. With the filter on the article must
// now vanish from the lists, which takes a rebuild.
void TBestellungDetailFr::Confirm(int artnr)
{
    if (!LocateArtikel(artnr))
        return;
    vtArtikel.Edit();
    vtArtikel.FieldByName(QStringLiteral("editfinished")).SetAsBoolean(true);
    vtArtikel.Post();
    FillItem(artnr);
    if (ffilterOn)
        RebuildLists();
}

// Keeps the other list, the table and the grid on the tapped article. With the delete switch on, a
// tap asks for deletion and does not confirm the row.
void TBestellungDetailFr::ListItemTapped(TMListView *list, int index, bool rightHalf)
{
    if (index < 0 || index >= list->ItemCount())
        return;
    const int artnr = list->ItemData(index, QStringLiteral("artnr")).toInt();
    TMListView *other = list == lvArtikel ? lvArtikelKompakt : lvArtikel;
    // Both lists hold the same items in the same order, so the index can be used as it is.
    if (index < other->ItemCount())
        other->setCurrentIndex(other->model()->index(index, 0));
    if (!LocateArtikel(artnr))
        return;
    FCurrentArtNr = artnr;
    if (swLoeschen->isChecked()) {
        AskDelete();
        return;
    }
    const int pos = vtArtikel.RecNo();
    // RecNo counts from 1 and grid row 0 lies above the data, so the second article, record 2, is
    // grid row 2 without conversion.
    gridArtikel->setCurrentIndex(gridArtikel->model()->index(pos, 0));
    LoadInfoPanel();
    if (rightHalf)
        Confirm(artnr);
}

void TBestellungDetailFr::GridArtikelClicked(int row, int col)
{
    const int pos = row - 1;
    if (pos < 0 || pos >= vtArtikel.RecordCount())
        return;
    vtArtikel.SetRecNo(pos + 1);
    FCurrentArtNr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    // Tested before Confirm, so a click meant to delete does not tick the row first.
    if (swLoeschen->isChecked()) {
        AskDelete();
        return;
    }
    const int artnr = FCurrentArtNr;
    SelectRowInLists(artnr);
    Confirm(artnr);
    // The clicked column is a displayed one and is translated to the real column before its ID is
    // read. Out of range gives an empty ID, and the click then acts as one on an ordinary column.
    const int real
            = col >= 0 && col < gridArtikel->ColumnCount() ? gridArtikel->RealColumn(col) : -1;
    const QString id = real >= 0 ? gridArtikel->Column(real).ID : QString();
    // A click on the number or the name opens the article's detail screen; other columns show the
    // article in the info panel.
    if (id == QLatin1String("artnr") || id == QLatin1String("artbez"))
        Host().Open<IArtikelDetailScreen>(
                kArtikelDetailScreen, [artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
    else
        LoadInfoPanel();
}

// Steps to the row above by acting as a click on it, so the row left to is also confirmed and
// selected in the lists. It stops at the first row.
void TBestellungDetailFr::PrevClick()
{
    if (!LocateArtikel(FCurrentArtNr) || vtArtikel.RecNo() <= 1)
        return;
    const int row = vtArtikel.RecNo() - 1;
    const int col
            = gridArtikel->currentIndex().isValid() ? gridArtikel->currentIndex().column() : 0;
    // The click is passed with the last column, not the current one, since a current cell under
    // artnr or artbez would open the detail screen at each step. The grid then gets its former
    // column back.
    GridArtikelClicked(row, gridArtikel->ColumnCount() - 1);
    gridArtikel->setCurrentIndex(gridArtikel->model()->index(row, col));
}

// The counterpart of PrevClick, with the last row as its end. From record 2 of 5 it clicks grid
// row 3.
void TBestellungDetailFr::NextClick()
{
    if (!LocateArtikel(FCurrentArtNr) || vtArtikel.RecNo() >= vtArtikel.RecordCount())
        return;
    const int row = vtArtikel.RecNo() + 1;
    const int col
            = gridArtikel->currentIndex().isValid() ? gridArtikel->currentIndex().column() : 0;
    GridArtikelClicked(row, gridArtikel->ColumnCount() - 1);
    gridArtikel->setCurrentIndex(gridArtikel->model()->index(row, col));
}

// The filter affects the two lists only. With one of three rows confirmed they show two items,
// while grid, total and order keep all three.
void TBestellungDetailFr::FilterClick()
{
    ffilterOn = !ffilterOn;
    btnFilter->setStyleSheet(ffilterOn ? QStringLiteral("background: #90EE90;") : QString());
    RebuildLists();
}

void TBestellungDetailFr::AskDelete()
{
    // The question is answered later, so the number is kept and made current again before
    // deleting; otherwise the deletion could hit a row chosen meanwhile.
    const int artnr = FCurrentArtNr;
    const QString text = QStringLiteral("Wollen Sie Artikel %1 %2 löschen?")
                                 .arg(Value(vtArtikel, "fabrikat").toString(),
                                      Value(vtArtikel, "artbez").toString());
    QPointer<TBestellungDetailFr> self(this);
    Questions().ShowConfirmation(text, [self, artnr] {
        if (!self)
            return;
        self->FCurrentArtNr = artnr;
        self->DeleteArtikel();
    });
}

// Removes the row from table, grid and lists, then readies the search box for the next article.
// FCurrentArtNr keeps the deleted number, so later actions find no row for it until another
// article is chosen.
void TBestellungDetailFr::DeleteArtikel()
{
    // Copied because the list items are removed by this number after the row is gone.
    const int artnr = FCurrentArtNr;
    if (!LocateArtikel(artnr))
        return;
    vtArtikel.Delete();
    RefreshGrid(gridArtikel);
    RemoveItems(artnr);
    UpdateSumme();
    ArtikelSearchBoxFr1->editSearchArtikel->clear();
    ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
}

void TBestellungDetailFr::SwipeDeleted(int artnr)
{
    // One list has already lost its item to the swipe. RemoveItems skips a list without the item,
    // so this brings the other list into line.
    RemoveItems(artnr);
    FCurrentArtNr = artnr;
    if (LocateArtikel(artnr)) {
        vtArtikel.Delete();
        RefreshGrid(gridArtikel);
        UpdateSumme();
    }
}

int TBestellungDetailFr::ViewIndex() const
{
    return TabControl2->currentIndex();
}

void TBestellungDetailFr::ShowView(int index)
{
    // The index comes from a stored setting in SetCreatingNew; a value outside the three views
    // falls back to the table.
    if (index < 0 || index > 2)
        index = 0;
    TabControl2->setCurrentIndex(index);
    btnView->setText(QLatin1String(kViewNames[index]));
}

void TBestellungDetailFr::ViewClick()
{
    // Goes round through the three views: 0, 1, 2 and back to 0. The choice is stored, so the next
    // new order opens in it.
    const int next = (ViewIndex() + 1) % 3;
    BestellungSettings::SetValue(BestellungSettings::kViewMode, next);
    ShowView(next);
}

void TBestellungDetailFr::InfoClick()
{
    pnlArtInfo->setVisible(btnInfo->isChecked());
    BestellungSettings::SetValue(BestellungSettings::kShowInfoPnl, btnInfo->isChecked());
}

// Fills the twelve tiles from the row of FCurrentArtNr, or blanks them when it has none.
// InfoTileTapped reads the texts back as quantities, so they must remain plain numbers.
void TBestellungDetailFr::LoadInfoPanel()
{
    const bool have = LocateArtikel(FCurrentArtNr);
    for (int i = 0; i < 12; ++i) {
        QString text;
        if (have) {
            // The tile without a field of its own shows a difference: with bestellvorschlag 12 and
            // bestellanf 4 it reads 8.
            if (!BestellungInfoTiles::kInfoTiles[i].field) {
                text = PurchasingStyle::Number(Float(vtArtikel, "bestellvorschlag")
                                               - Float(vtArtikel, "bestellanf"));
            } else {
                const QVariant v = Value(vtArtikel, BestellungInfoTiles::kInfoTiles[i].field);
                // A null value leaves the tile blank, which also keeps it from being taken over as
                // a quantity.
                text = v.isNull() ? QString() : PurchasingStyle::Number(v.toDouble());
            }
        }
        finfoValues[i]->setText(text);
        // The fourth tile turns red when the packing unit is mandatory; the style is reset for the
        // other tiles and articles.
        const bool red = i == 3 && have && Value(vtArtikel, "VPEPFLICHT").toBool();
        finfoValues[i]->setStyleSheet(red ? QStringLiteral("color: #FF0000;") : QString());
    }
}

// Takes the number in a tile as the new quantity of the current article. Blank tiles and values of
// 0 or less are ignored.
void TBestellungDetailFr::InfoTileTapped(int index)
{
    if (index < 0 || index >= 12)
        return;
    bool ok = false;
    const double value = QLocale().toDouble(finfoValues[index]->text(), &ok);
    if (!ok || !(value > 0) || !LocateArtikel(FCurrentArtNr))
        return;
    // Marks this as a change to an existing row, not a first quantity. The value still goes
    // through the packing-unit check like a typed one.
    FIsEditing = true;
    MengeChanged(finfoValues[index]->text());
}

void TBestellungDetailFr::InfoTextClick()
{
    if (!IsArtikelAvailable())
        return;
    // The texts belong to the article the popup was opened for, so its number is restored before
    // they are written.
    const int artnr = FCurrentArtNr;
    auto *popup = new TBestellungEditInfoFr(this);
    popup->Init(QStringLiteral("%1 %2").arg(Value(vtArtikel, "fabrikat").toString(),
                                            Value(vtArtikel, "artbez").toString()),
                Value(vtArtikel, "kommission").toString(),
                Value(vtArtikel, "bestellinfo").toString(),
                Value(vtArtikel, "interninfo").toString());
    QPointer<TBestellungDetailFr> self(this);
    // The popup is watched separately from the frame, as either may be gone when the callback
    // runs; it is closed even if the frame no longer exists.
    QPointer<TBestellungEditInfoFr> guard(popup);
    popup->SetOnAllTextInputed(
            [self, guard, artnr](const QString &a, const QString &b, const QString &c) {
                if (guard)
                    guard->deleteLater();
                if (!self)
                    return;
                self->FCurrentArtNr = artnr;
                self->AllTextInputed(a, b, c);
            });
}

// Stores the three texts in one edit of the current row. An empty text leaves the stored one
// unchanged; Bestellen later sends them with the position.
void TBestellungDetailFr::AllTextInputed(const QString &kommission, const QString &bestellinfo,
                                         const QString &interninfo)
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    vtArtikel.Edit();
    const std::pair<const char *, const QString *> texts[] = {{"kommission", &kommission},
                                                              {"bestellinfo", &bestellinfo},
                                                              {"interninfo", &interninfo}};
    for (const auto &[field, text] : texts)
        if (!text->isEmpty())
            vtArtikel.FieldByName(QLatin1String(field)).SetAsString(*text);
    vtArtikel.Post();
}

void TBestellungDetailFr::ArtikelCardClick()
{
    const int artnr = FCurrentArtNr;
    // Only the number is needed here, so the row is not looked up in the order.
    if (!artnr) {
        Questions().ShowErrorMessage(kNotAvailable);
        return;
    }
    Host().Open<IArtikelDetailScreen>(kArtikelDetailScreen,
                                      [artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
}

// A null value lifts the restriction. It is applied by LoadArtikelData to articles entered from
// now on; rows already in the order stay. The button is green while a restriction holds and white
// otherwise.
void TBestellungDetailFr::SetLieferant(const QVariant &kontonr)
{
    FLieferant = kontonr;
    rctLieferant->setStyleSheet(kontonr.isNull() ? QStringLiteral("background: #FFFFFF;")
                                                 : QStringLiteral("background: #90EE90;"));
}

void TBestellungDetailFr::LieferantAll()
{
    SetLieferant(QVariant());
}

void TBestellungDetailFr::LieferantThis()
{
    // Without a current row the restriction stays as it was.
    if (LocateArtikel(FCurrentArtNr))
        SetLieferant(Value(vtArtikel, "kontonr").toInt());
}

void TBestellungDetailFr::LieferantSearch()
{
    QPointer<TBestellungDetailFr> self(this);
    Host().Open<ILieferSucheScreen>(kLieferSucheScreen, [self](ILieferSucheScreen &s) {
        s.SetOnSelected([self](const TLieferantData &supplier) {
            if (self)
                self->SetLieferant(supplier.nr);
        });
        s.Init(QString());
    });
}

void TBestellungDetailFr::SpeichernClick()
{
    if (!FEinkaufAbschlussFr) {
        // Created as a child of the page that shows it, which therefore owns it. Later presses
        // reuse it.
        FEinkaufAbschlussFr = new TEinkaufAbschlussFr(TabSaveNew);
        TabSaveNew->layout()->addWidget(FEinkaufAbschlussFr);
        FEinkaufAbschlussFr->fOnFinished = [this](MemTable *ads) {
            AbschlussFinished(ads);
        };
    }
    TabControl1->setCurrentWidget(TabSaveNew);
    // Runs on each press, so the close-out starts from the rows as they are now and not from those
    // of an earlier visit.
    FEinkaufAbschlussFr->Init(vtArtikel);
}

// Going back only switches the page; vtArtikel is untouched and the order can be continued.
void TBestellungDetailFr::AbschlussFinished(MemTable *ads)
{
    if (!ads) {
        TabControl1->setCurrentWidget(tabNew);
        return;
    }
    Bestellen(*ads);
}

// Collects the delivery-note numbers and positions, sends them on the worker and shows the new
// document when its number arrives. If the call fails the order stays in vtArtikel and can be sent
// again.
void TBestellungDetailFr::Bestellen(const MemTable &abschluss)
{
    // One order at a time: a second press while the first is under way places nothing.
    if (fsaving)
        return;
    // Keyed by supplier number. If a supplier appeared twice, the later row's number would replace
    // the earlier one.
    QMap<qint32, QString> lsnr;
    auto &close = const_cast<MemTable &>(abschluss);
    for (int pos = 0; pos < close.RecordCount(); ++pos) {
        const int row = close.RowAt(pos);
        lsnr.insert(close.FieldByName(QStringLiteral("kontonr")).VariantAt(row).toInt(),
                    close.FieldByName(QStringLiteral("lsnr")).VariantAt(row).toString());
    }
    // The positions are taken here, on the GUI thread; the worker sends only this copy.
    std::vector<PurchaseOrderRules::TOrderPosition> positions;
    // Goes through the table and not the lists, so articles hidden by the filter are ordered too.
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos) {
        const int row = vtArtikel.RowAt(pos);
        const auto v = [this, row](const char *name) {
            return vtArtikel.FieldByName(QLatin1String(name)).VariantAt(row);
        };
        positions.push_back({v("artnr").toInt(), v("preisangnr").toInt(), v("kontonr").toInt(),
                             v("kondnr").toInt(), v("menge").toDouble(),
                             v("listenEK_BE").toDouble(), v("kommission").toString(),
                             v("bestellinfo").toString(), v("interninfo").toString()});
    }
    // Shared ownership keeps the list alive for the worker after this method has returned.
    std::shared_ptr<TEinkaufArtikelList> list
            = PurchaseOrderRules::BuildArtikelList(positions, lsnr);
    // Branch, warehouse and FEinkaufsArtNr are also read here, before the worker starts, so a
    // change during the call does not affect this order. Without DAAL the first two are sent as 0.
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const int lager = DAAL ? DAAL->GetCurrentLager() : 0;
    const int art = FEinkaufsArtNr;
    // Set before the call is started, together with disabling both save buttons; SavingEnded
    // undoes all of it.
    fsaving = true;
    btnSpeichern->setEnabled(false);
    if (FEinkaufAbschlussFr)
        FEinkaufAbschlussFr->btnSpeichern->setEnabled(false);
    QPointer<TBestellungDetailFr> self(this);
    Call<int>(
            [list, filiale, lager, art](int) {
                return std::make_unique<int>(ClientModule2->GetEinkaufMethodsDMClient()->Bestellen(
                        list.get(), filiale, lager, art));
            },
            [self](int *rechnr) {
                if (!self)
                    return;
                // Comes first in both the result and the exception handler, otherwise a failed
                // order would leave the buttons disabled.
                self->SavingEnded();
                // A missing result and a number of 0 or less are both treated as a failed save.
                const int nr = rechnr ? *rechnr : 0;
                if (nr <= 0) {
                    Questions().ShowErrorMessage(QStringLiteral("Fehler beim Speichern!"));
                    return;
                }
                // Set before the callback, so a listener that looks at the frame already finds the
                // new number. Loading the document comes last.
                self->FRechNr = nr;
                if (self->FOnNewBestellungSaved)
                    self->FOnNewBestellungSaved(nr);
                self->Init(nr);
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->SavingEnded();
                self->ExceptionHandling(e);
            },
            QStringLiteral("Bestellen"));
}

void TBestellungDetailFr::SavingEnded()
{
    fsaving = false;
    btnSpeichern->setEnabled(true);
    if (FEinkaufAbschlussFr)
        FEinkaufAbschlussFr->btnSpeichern->setEnabled(true);
}
