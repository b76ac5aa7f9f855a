/*
 * Keeps the till's basket in three in-memory tables and converts it to and from a list of sale
 * items. A row of vtItems is an article or, with article number -1, a text; serial numbers belong
 * to a row through its id, salespeople to an article through its number. ArtikelList2Dataset
 * replaces the whole contents and Dataset2Artikeln turns them back into a list, with the list's
 * maxsavedid carried along in between. Converting a single row works on the current row of
 * vtItems, so the cursor has to be placed first.
 */
#include "app/till/KasseBasket.h"

#include "framework/Exception.h"
#include "platform/MemField.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <algorithm>
#include <vector>

namespace {

// One basket column as the constructor passes it to AddField; the size is 0 for all but the text
// columns.
struct TColumn
{
    const char *name;
    FieldType type;
    int size;
};

// The basket's columns; a text column without a width holds 20 characters.
const TColumn kItemColumns[] = {
        {"id", FieldType::Integer, 0},
        {"artnr", FieldType::Integer, 0},
        {"menge", FieldType::Float, 0},
        {"artbez", FieldType::String, 500},
        {"desc", FieldType::String, 9000},
        {"preis", FieldType::Float, 0},
        {"rabatt", FieldType::Float, 0},
        {"prizechanged", FieldType::Boolean, 0},
        {"related", FieldType::Integer, 0},
        {"einheit", FieldType::Float, 0},
        {"netto", FieldType::Float, 0},
        {"brutto", FieldType::Float, 0},
        {"db", FieldType::Float, 0},
        {"rohertrag", FieldType::Float, 0},
        {"aufschlag", FieldType::Float, 0},
        {"netto_orig", FieldType::Float, 0},
        {"brutto_orig", FieldType::Float, 0},
        {"mw", FieldType::Float, 0},
        {"einkaufprize", FieldType::Float, 0},
        {"minpreis", FieldType::Float, 0},
        {"grundpreis", FieldType::String, 20},
        {"bestellanf", FieldType::Boolean, 0},
        {"keeplocalchanges", FieldType::Boolean, 0},
        {"isanzahlung", FieldType::Boolean, 0},
        {"IsLiefearttikel", FieldType::Boolean, 0},
        {"rabattfaehig", FieldType::Boolean, 0},
        {"mengeganzzahlig", FieldType::Boolean, 0},
        {"isprozrabatt", FieldType::Boolean, 0},
        {"sertyp", FieldType::Integer, 0},
        {"lieferarttyp", FieldType::Integer, 0},
        {"liaferartpos", FieldType::Integer, 0},
        {"lieferkundnr", FieldType::Integer, 0},
        {"lieferaddresse", FieldType::Integer, 0},
        {"lieferComment", FieldType::String, 20},
        {"lieferVon", FieldType::DateTime, 0},
        {"lieferBis", FieldType::DateTime, 0},
        {"termintyp", FieldType::Integer, 0},
        {"versandtyp", FieldType::Integer, 0},
        {"termincontainernr", FieldType::Integer, 0},
        {"zeitraumnr", FieldType::Integer, 0},
        {"terminkategorie", FieldType::Integer, 0},
        {"dauer", FieldType::DateTime, 0},
        {"langtext", FieldType::String, 50000},
        {"PosVerkaufer", FieldType::Integer, 0},
        {"PosVerkauferName", FieldType::String, 20},
        {"zuordnr", FieldType::Integer, 0},
        {"pos", FieldType::Integer, 0},
        {"serials", FieldType::String, 20},
        {"isgleittermin", FieldType::Boolean, 0},
};

MemField &F(MemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name));
}

// Hands out a variant so that callers can tell a null column from a stored 0 or an empty text.
QVariant V(MemTable &t, const char *name)
{
    return F(t, name).AsVariant();
}

void Set(MemTable &t, const char *name, const QVariant &value)
{
    F(t, name).SetAsVariant(value);
}

// Writes a value only when the column holds one (the position keeps its own null otherwise).
template<class Setter>
void WhenSet(MemTable &t, const char *name, Setter set)
{
    const QVariant v = V(t, name);
    if (!v.isNull())
        set(v);
}

// Reads the current row's cursor position back after walking the table.
class TKeepCursor
{
public:
    // Remembers the record number, not the row itself, so it suits walks that neither insert nor
    // delete rows.
    explicit TKeepCursor(MemTable &t)
        : ft(t)
        , frecno(t.RecNo())
    {}
    // Runs on early returns too, after the return value has been worked out, so a method can
    // return the id or RecNo of the row it found and still leave the cursor where it was.
    ~TKeepCursor()
    {
        // A number outside 1 to RecordCount, as with an empty table, leaves the cursor alone.
        if (frecno > 0 && frecno <= ft.RecordCount())
            ft.SetRecNo(frecno);
    }

private:
    MemTable &ft;
    int frecno;
};

} // namespace

TKasseBasket::TKasseBasket()
{
    for (const TColumn &c : kItemColumns)
        vtItems.AddField(QLatin1String(c.name), c.type, c.size);
    // These four are not part of a position's data: CalcFields derives them from the other
    // columns, and neither WriteArtikel nor ReadArtikel touches them.
    vtItems.AddField(QStringLiteral("textorbez"), FieldType::String, 500, FieldKind::Calculated);
    vtItems.AddField(QStringLiteral("lieferarttypstr"), FieldType::String, 20,
                     FieldKind::Calculated);
    vtItems.AddField(QStringLiteral("rabattw"), FieldType::Float, 0, FieldKind::Calculated);
    vtItems.AddField(QStringLiteral("preissum"), FieldType::Float, 0, FieldKind::Calculated);
    vtItems.SetOnCalcFields([this](MemTable &t) { CalcFields(t); });

    vtSerials.AddField(QStringLiteral("position"), FieldType::Integer);
    vtSerials.AddField(QStringLiteral("sernr"), FieldType::String, 20);
    vtSerials.AddField(QStringLiteral("selected"), FieldType::Boolean);
    vtVerkaufPersonal.AddField(QStringLiteral("artnr"), FieldType::Integer);
    vtVerkaufPersonal.AddField(QStringLiteral("vnr"), FieldType::Integer);
    vtVerkaufPersonal.AddField(QStringLiteral("name"), FieldType::String, 20);
    // The tables are opened last, when their columns and the calculation handler are in place.
    vtItems.Open();
    vtSerials.Open();
    vtVerkaufPersonal.Open();
}

// Quantity times discounted price, divided by the number of units the price stands for: 3 pieces
// at 200 with 10 percent off and a price unit of 100 give 3 * (200 - 20) / 100 = 5.4. A null
// quantity, price or discount converts to 0.
QVariant TKasseBasket::LineTotal(const QVariant &menge, const QVariant &preis,
                                 const QVariant &rabatt, const QVariant &einheit)
{
    // A price unit of 0 would divide by zero: such a row shows no total, like one without unit.
    if (einheit.isNull() || einheit.toDouble() == 0)
        return QVariant();
    const double p = preis.toDouble();
    const double r = rabatt.toDouble();
    return menge.toDouble() * (p - r * p / 100) / einheit.toDouble();
}

void TKasseBasket::CalcFields(MemTable &t)
{
    // Null converts to 0, not to -1, so a row without an article number is labelled like an
    // article here, although IsArtikelRow does not count it as one.
    const bool text = V(t, "artnr").toInt() == -1 && !V(t, "artnr").isNull();
    if (text) {
        const QString desc = F(t, "desc").AsString();
        // A text row with an empty description gets this placeholder, so that its label is not
        // blank.
        Set(t, "textorbez", desc.isEmpty() ? QStringLiteral("nic!") : desc);
        Set(t, "lieferarttypstr", QString());
    } else {
        Set(t, "textorbez", F(t, "artbez").AsString());
        Set(t, "lieferarttypstr",
            TArtikelItem::LeferArtTypShortName(F(t, "lieferarttyp").AsInteger()));
    }
    const QVariant einheit = V(t, "einheit");
    // Without a price unit both amounts are null. A unit of 0 passes this test: the discount is
    // then still worked out, while LineTotal returns null.
    if (einheit.isNull()) {
        Set(t, "rabattw", QVariant());
        Set(t, "preissum", QVariant());
        return;
    }
    const double preis = F(t, "preis").AsFloat();
    // The discount as an amount on the price, before quantity and price unit: 10 percent of 200 is
    // 20.
    Set(t, "rabattw", preis * F(t, "rabatt").AsFloat() / 100);
    Set(t, "preissum", LineTotal(V(t, "menge"), V(t, "preis"), V(t, "rabatt"), einheit));
}

// Judges the current row; an empty table, a null article number and the -1 of a text row all give
// false.
bool TKasseBasket::IsArtikelRow() const
{
    const MemField &artnr = vtItems.FieldByName(QStringLiteral("artnr"));
    return !vtItems.IsEmpty() && !artnr.IsNull() && artnr.AsInteger() != -1;
}

// Copies the current row into an item that was already made with its article number and quantity.
// A null column passed through WhenSet leaves the item's own value alone, while a plain assignment
// overwrites it with whatever the field returns.
void TKasseBasket::WriteArtikel(TArtikelItem &a, TStaff &staff)
{
    MemTable &t = vtItems;
    const int id = F(t, "id").AsInteger();
    a.Setid(id);
    a.Setpreis(V(t, "preis"));
    a.Setrabatt(V(t, "rabatt"));
    a.fmodified = F(t, "prizechanged").AsBoolean();
    a.preiseinheit = F(t, "einheit").AsFloat();
    a.netto = F(t, "netto").AsFloat();
    a.brutto = F(t, "brutto").AsFloat();
    a.db = F(t, "db").AsFloat();
    a.rohertrag = F(t, "rohertrag").AsFloat();
    a.aufschlag = F(t, "aufschlag").AsFloat();
    a.netto_orig = F(t, "netto_orig").AsFloat();
    a.brutto_orig = F(t, "brutto_orig").AsFloat();
    a.mwst = F(t, "mw").AsFloat();
    a.einkaufpreis = F(t, "einkaufprize").AsFloat();
    WhenSet(t, "minpreis", [&](const QVariant &v) { a.Setminpreis(v); });
    a.fGrundpreis = F(t, "grundpreis").AsString();
    a.fBestellAnf = F(t, "bestellanf").AsBoolean();
    a.fkeeplocalchanges = F(t, "keeplocalchanges").AsBoolean();
    a.fIsAnzahlung = F(t, "isanzahlung").AsBoolean();
    a.fIsLiefeArtikel = F(t, "IsLiefearttikel").AsBoolean();
    // For these three flags null counts as true; only a stored false switches them off. The
    // boolean columns read without a null test do not have this default.
    a.rabattfaehig = V(t, "rabattfaehig").isNull() || F(t, "rabattfaehig").AsBoolean();
    a.menge_ganzzahlig = V(t, "mengeganzzahlig").isNull() || F(t, "mengeganzzahlig").AsBoolean();
    a.rabattdruckprozent = V(t, "isprozrabatt").isNull() || F(t, "isprozrabatt").AsBoolean();
    a.SerNrRequired = TSerNrPflicht(F(t, "sertyp").AsInteger());
    a.fliefertyp = F(t, "lieferarttyp").AsInteger();
    WhenSet(t, "liaferartpos", [&](const QVariant &v) { a.SetLieferArtGroup(v); });
    WhenSet(t, "lieferkundnr", [&](const QVariant &v) { a.SetLieferKundNr(v); });
    WhenSet(t, "lieferaddresse", [&](const QVariant &v) { a.SetLieferAddresse(v); });
    a.LieferKommentar = F(t, "lieferComment").AsString();
    WhenSet(t, "lieferVon", [&](const QVariant &v) { a.SetLieferVon(v); });
    WhenSet(t, "lieferBis", [&](const QVariant &v) { a.SetLieferBis(v); });
    a.TerminTyp = F(t, "termintyp").AsInteger();
    WhenSet(t, "versandtyp", [&](const QVariant &v) { a.SetVersandTyp(v); });
    WhenSet(t, "termincontainernr", [&](const QVariant &v) { a.SetTermincontainerNr(v); });
    WhenSet(t, "zeitraumnr", [&](const QVariant &v) { a.SetTermincontainerZeitraumNr(v); });
    WhenSet(t, "terminkategorie",
            [&](const QVariant &v) { a.SetTermincontainerTerminkategorie(v); });
    WhenSet(t, "dauer", [&](const QVariant &v) { a.SetDauer(v); });
    a.Langtext = F(t, "langtext").AsString();
    a.text = F(t, "artbez").AsString();
    // The row has one column for both names, so text and Bez come back equal even if they differed
    // in the item the row was filled from.
    a.Bez = a.text;
    WhenSet(t, "related", [&](const QVariant &v) { a.Setmainid(v); });
    WhenSet(t, "zuordnr", [&](const QVariant &v) { a.SetVers_Zuordnr(v); });
    // Each position carries its row's salesperson, so that a salesperson set on one row stays
    // with that row through the server's answer and into the saved document.
    Q_UNUSED(staff);
    if (!V(t, "PosVerkaufer").isNull()) {
        a.SetPositionsVerkaufer(V(t, "PosVerkaufer"));
        a.fPosVerkauferName = F(t, "PosVerkauferName").AsString();
    }

    MemTable &s = vtSerials;
    // This walk and the next move the cursors of the side tables and leave them at the end. The
    // cursor of vtItems stays put, which the loop in Dataset2Artikeln depends on.
    for (s.First(); !s.Eof(); s.Next())
        if (F(s, "position").AsInteger() == id)
            a.AddSerItem(F(s, "sernr").AsString(), F(s, "selected").AsBoolean());
    MemTable &p = vtVerkaufPersonal;
    for (p.First(); !p.Eof(); p.Next())
        if (F(p, "artnr").AsInteger() == a.artnr)
            a.VerkaufPersonal().Append(
                    std::make_unique<TKeyValue>(F(p, "vnr").AsString(), F(p, "name").AsString()));
}

std::unique_ptr<TVerkaufItemAnc> TKasseBasket::Dataset2Artikel(TStaff &staff)
{
    MemTable &t = vtItems;
    // A row needs an id before it is converted, because its serial numbers and the rows attached
    // to it refer to that id.
    VASSERT(!V(t, "id").isNull());
    if (!IsArtikelRow()) {
        // A text item takes over the description, the id and the relation; quantity, prices and
        // the remaining columns of the row are not passed on. A row with a null article number
        // ends up here as well.
        auto text = std::make_unique<TVerkaufTextItem>(F(t, "desc").AsString());
        text->Setid(F(t, "id").AsInteger());
        WhenSet(t, "related", [&](const QVariant &v) { text->Setmainid(v); });
        return text;
    }
    auto item = std::make_unique<TArtikelItem>(F(t, "artnr").AsInteger(), V(t, "menge"));
    WriteArtikel(*item, staff);
    return item;
}

std::unique_ptr<TArtikelList> TKasseBasket::Dataset2Artikeln(TStaff &staff)
{
    auto list = std::make_unique<TArtikelList>();
    // The value last taken over by ArtikelList2Dataset; adding or deleting rows does not change
    // it.
    list->maxsavedid = fmaxsavedid;
    TKeepCursor keep(vtItems);
    for (vtItems.First(); !vtItems.Eof(); vtItems.Next())
        list->Add(Dataset2Artikel(staff));
    return list;
}

// Fills the row that VerkaufItem2DataSet has just appended and posts afterwards, then brings the
// two side tables into line with the item. Apart from the names, the columns mirror those in
// WriteArtikel, so a column added to one belongs in the other.
void TKasseBasket::ReadArtikel(const TArtikelItem &a, const TStaff &staff)
{
    MemTable &t = vtItems;
    const int id = a.id().toInt();
    Set(t, "id", id);
    Set(t, "artnr", a.artnr);
    Set(t, "menge", a.Menge());
    // Bez is preferred and text is the fallback, so an item with only one of them still gets a
    // name.
    Set(t, "artbez", a.Bez.isEmpty() ? a.text : a.Bez);
    Set(t, "preis", a.preis());
    Set(t, "rabatt", a.rabatt());
    Set(t, "prizechanged", a.fmodified);
    Set(t, "einheit", a.preiseinheit);
    Set(t, "netto", a.netto);
    Set(t, "brutto", a.brutto);
    Set(t, "db", a.db);
    Set(t, "rohertrag", a.rohertrag);
    Set(t, "aufschlag", a.aufschlag);
    Set(t, "netto_orig", a.netto_orig);
    Set(t, "brutto_orig", a.brutto_orig);
    Set(t, "mw", a.mwst);
    Set(t, "einkaufprize", a.einkaufpreis);
    Set(t, "minpreis", a.minpreis());
    Set(t, "grundpreis", a.fGrundpreis);
    Set(t, "bestellanf", a.fBestellAnf);
    Set(t, "keeplocalchanges", a.fkeeplocalchanges);
    Set(t, "isanzahlung", a.fIsAnzahlung);
    Set(t, "IsLiefearttikel", a.fIsLiefeArtikel);
    Set(t, "rabattfaehig", a.rabattfaehig);
    Set(t, "mengeganzzahlig", a.menge_ganzzahlig);
    Set(t, "isprozrabatt", a.rabattdruckprozent);
    Set(t, "sertyp", int(a.SerNrRequired));
    Set(t, "lieferarttyp", a.fliefertyp);
    Set(t, "liaferartpos", a.LieferArtGroup());
    Set(t, "lieferkundnr", a.LieferKundNr());
    Set(t, "lieferaddresse", a.LieferAddresse());
    Set(t, "lieferComment", a.LieferKommentar);
    Set(t, "lieferVon", a.LieferVon());
    Set(t, "lieferBis", a.LieferBis());
    Set(t, "termintyp", a.TerminTyp);
    Set(t, "versandtyp", a.VersandTyp());
    Set(t, "termincontainernr", a.TermincontainerNr());
    Set(t, "zeitraumnr", a.TermincontainerZeitraumNr());
    Set(t, "terminkategorie", a.TermincontainerTerminkategorie());
    Set(t, "dauer", a.Dauer());
    Set(t, "langtext", a.Langtext);
    // A position without a salesperson of its own gets the till's current one.
    if (!a.PositionsVerkaufer().isNull()) {
        Set(t, "PosVerkaufer", a.PositionsVerkaufer());
        Set(t, "PosVerkauferName", a.fPosVerkauferName);
    } else {
        Set(t, "PosVerkaufer", staff.vnr);
        // Without a current salesperson the name is null like the number, and WriteArtikel then
        // leaves both unset in the item.
        Set(t, "PosVerkauferName", staff.vnr.isNull() ? QVariant() : QVariant(staff.name));
    }
    Set(t, "zuordnr", a.Vers_Zuordnr());
    Set(t, "related", a.mainid());

    // The salespeople belong to the article: the position's list replaces the article's rows.
    MemTable &p = vtVerkaufPersonal;
    // Relies on Delete leaving the cursor on the following row; a Next after it would skip that
    // row.
    for (p.First(); !p.Eof();) {
        if (F(p, "artnr").AsInteger() == a.artnr)
            p.Delete();
        else
            p.Next();
    }
    // An item without a list adds nothing, so the article then has no salespeople. When several
    // positions share an article, the one loaded last decides.
    if (a.fVerkaufPersonal)
        for (const auto &kv : a.fVerkaufPersonal->Values)
            p.AppendRecord({a.artnr, kv->Key.toInt(), kv->Value});
    // Old serial numbers under this id go first, so that filling a position again does not double
    // them.
    MemTable &s = vtSerials;
    for (s.First(); !s.Eof();) {
        if (F(s, "position").AsInteger() == id)
            s.Delete();
        else
            s.Next();
    }
    // Numbers are stored only for an article that requires them; for the others the removal above
    // is all that happens.
    if (a.SerNrRequired != TSerNrPflicht::snpKeine)
        for (const TSerNrPair &pair : a.sernrlist)
            s.AppendRecord({id, pair.Key, pair.Value});
}

void TKasseBasket::VerkaufItem2DataSet(const TVerkaufItemAnc &item, const TStaff &staff)
{
    MemTable &t = vtItems;
    t.Append();
    // The item's class decides the kind of row: whatever is not a TArtikelItem is stored as a
    // text.
    if (const auto *a = dynamic_cast<const TArtikelItem *>(&item)) {
        ReadArtikel(*a, staff);
    } else {
        // Quantity, price and price unit are left unset, so CalcFields gives a text row no total.
        Set(t, "id", item.id());
        Set(t, "artnr", -1);
        Set(t, "desc", item.text);
        Set(t, "related", item.mainid());
    }
    t.Post();
}

void TKasseBasket::ArtikelList2Dataset(const TArtikelList &list, const TStaff &staff)
{
    fmaxsavedid = list.maxsavedid;
    // All three tables are emptied before the first append, since leftover rows could match the
    // ids or article numbers of the new list.
    vtItems.EmptyTable();
    vtSerials.EmptyTable();
    vtVerkaufPersonal.EmptyTable();
    // Paired with EnableControls behind the loop; a return added in between would have to keep the
    // pair intact.
    vtItems.DisableControls();
    for (int i = 0; i < list.Count(); ++i)
        VerkaufItem2DataSet(*list[i], staff);
    vtItems.EnableControls();
}

void TKasseBasket::AddText(const QString &text)
{
    // One above the highest id in use, so ids 3 and 7 give 8. It is worked out before Append, so
    // the search covers just the rows already there.
    const int id = MaxVTItemID() + 1;
    vtItems.Append();
    Set(vtItems, "id", id);
    Set(vtItems, "artnr", -1);
    Set(vtItems, "menge", 1);
    Set(vtItems, "artbez", QString());
    Set(vtItems, "preis", 0.0);
    // The price unit stays unset, so the row shows no total in spite of its quantity and price.
    Set(vtItems, "desc", text);
    vtItems.Post();
}

// Reads the id column row by row through RowAt without moving the cursor, so it needs no
// TKeepCursor. The search starts at 0: an empty basket gives 0, and the first text added gets id
// 1.
int TKasseBasket::MaxVTItemID()
{
    int highest = 0;
    for (int row = 0; row < vtItems.RecordCount(); ++row)
        highest = std::max(
                highest,
                vtItems.FieldByName(QStringLiteral("id")).StringAt(vtItems.RowAt(row)).toInt());
    return highest;
}

// Returns the id of the first row with this article number, not its position, so the result does
// not fit DeleteRecord, which expects a record number. With -1 it finds the first text row.
std::optional<int> TKasseBasket::IndexByArtnr(int artnr)
{
    TKeepCursor keep(vtItems);
    for (vtItems.First(); !vtItems.Eof(); vtItems.Next())
        if (!V(vtItems, "artnr").isNull() && F(vtItems, "artnr").AsInteger() == artnr)
            return F(vtItems, "id").AsInteger();
    return std::nullopt;
}

// Searches backwards from the last row. Record numbers start at 1, so 0 means that there is no
// article; for an article followed by two texts the result is 1.
int TKasseBasket::LastArtikelRecNo()
{
    TKeepCursor keep(vtItems);
    for (vtItems.Last(); vtItems.RecordCount() > 0; vtItems.Prior()) {
        if (IsArtikelRow())
            return vtItems.RecNo();
        // The loop condition only asks whether the table has rows, which stays true at the first
        // one, so this break is what ends a search without a hit.
        if (vtItems.RecNo() <= 1)
            break;
    }
    return 0;
}

// Removes a row with its serial numbers, its article's salespeople and the rows attached to it. A
// record number outside 1 to RecordCount does nothing. The cursor is not restored, so a caller
// that needs a current row has to set it again.
void TKasseBasket::DeleteRecord(int recNo)
{
    MemTable &t = vtItems;
    if (recNo < 1 || recNo > t.RecordCount())
        return;
    t.SetRecNo(recNo);
    // Id and article number are read now because the loops below still need them once the row is
    // gone.
    const int id = F(t, "id").AsInteger();
    const QVariant artnr = V(t, "artnr");
    for (vtSerials.First(); !vtSerials.Eof();) {
        if (F(vtSerials, "position").AsInteger() == id)
            vtSerials.Delete();
        else
            vtSerials.Next();
    }
    for (vtVerkaufPersonal.First(); !vtVerkaufPersonal.Eof();) {
        if (!artnr.isNull() && F(vtVerkaufPersonal, "artnr").AsInteger() == artnr.toInt())
            vtVerkaufPersonal.Delete();
        else
            vtVerkaufPersonal.Next();
    }
    t.Delete();
    // The rows attached to it (its insurance and their texts); rows attached to those stay.
    for (t.First(); !t.Eof();) {
        // A null relation would convert to 0, so it is ruled out before the comparison. Deleting
        // id 5 takes along a row 6 related to 5, but not a row 7 related to 6.
        const QVariant related = V(t, "related");
        if (!related.isNull() && related.toInt() == id)
            t.Delete();
        else
            t.Next();
    }
}

// Empties the rows only; fmaxsavedid keeps its value until ArtikelList2Dataset takes over the next
// list.
void TKasseBasket::Clear()
{
    vtItems.EmptyTable();
    vtSerials.EmptyTable();
    vtVerkaufPersonal.EmptyTable();
}
