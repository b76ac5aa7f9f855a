// TLogistikMethodsDM, goods receipt: receipts per supplier and delivery note, the purchase orders
// and electronic delivery notes they book against, positions with serial numbers, and the
// pallets that carry the positions to the goods-receipt place for put-away. A receipt belongs to
// the branch it was made in; every handler refuses another branch's receipt.

#include "core/Clock.h"
#include "core/ContractOut.h"
#include "core/Tables.h"
#include "logistics/Warehouse.h"

#include <QSet>

using namespace Lager;

namespace {

using namespace Decl;
using Support::Col;

// One right covers the whole goods-receipt screen: Branch checks it, so reading and changing calls
// are admitted alike and there is no separate right for erasing or booking.
constexpr const char *kRight = "TWarenEingangFr";

// The caller's right for the goods-receipt screen and its branch.
int Branch(ServerCall &c)
{
    // Each handler reaches these checks, directly or through Receipt, RequireOwnBranch or OwnNote,
    // before it reads or writes data. A new handler must call one of the four as well, since
    // registration asks for no more than Access::User.
    Workplace(c);
    RequireRight(c, kRight);
    // The branch comes from the session and not from a parameter, so a branch number sent by the
    // client is only ever compared with it.
    return c.GetSession().filiale;
}

// The receipt, which must belong to the caller's branch. Columns: wenr, kontonr, filiale,
// lastusednr.
Row Receipt(ServerCall &c, qint64 wenr)
{
    const int filiale = Branch(c);
    const auto r = c.Db().QueryOne(
            "SELECT wenr, kontonr, filiale, lastusednr FROM wareneingaenge WHERE wenr = ?", {wenr});
    // A receipt that does not exist and one of another branch get the same refusal, so callers
    // need no null check of their own. The returned row is a snapshot; later changes to lastusednr
    // have to be read again, as AddArtikelsFromBestellungen does.
    if (!r || r->at(2).toInt() != filiale)
        Refuse(QStringLiteral("Wareneingang %1 gehört nicht zu dieser Filiale.").arg(wenr));
    return *r;
}

// Guards the calls that carry a branch number as a parameter. Because it goes through Branch, it
// also enforces the screen's right, and handlers that call it need no second check for that.
void RequireOwnBranch(ServerCall &c, qint64 filiale)
{
    if (filiale != Branch(c))
        Refuse(QStringLiteral("Filiale %1 ist nicht die angemeldete Filiale.").arg(filiale));
}

// A position of the receipt: artnr, menge, einkaufnr, lagerbehaelternr, gebucht.
Row Position(Database &db, qint64 wenr, qint64 nr)
{
    // Callers address the result by index: 0 artnr, 1 menge, 2 einkaufnr, 3 lagerbehaelternr, 4
    // gebucht. EraseAll selects the same five columns in the same order so that its rows fit
    // UnbookPosition; a change to this list has to be made there too.
    const auto r = db.QueryOne("SELECT artnr, menge, einkaufnr, lagerbehaelternr, gebucht FROM "
                               "we_positionen WHERE wenr = ? AND nr = ?",
                               {wenr, nr});
    if (!r)
        Refuse(QStringLiteral("Position %1 gibt es im Wareneingang %2 nicht.").arg(nr).arg(wenr));
    return *r;
}

// Sets the change date that Scanlisten shows as AenderungDatum. It is called inside the caller's
// transaction, so the date moves together with the change it stands for.
void Touch(Database &db, qint64 wenr)
{
    db.Exec("UPDATE wareneingaenge SET aenderung = ? WHERE wenr = ?", {Support::NowDay(), wenr});
}

// Open purchase orders (art 1) and what has been received against each line.
const char *const kOffen = "(p.menge - ifnull((SELECT sum(w.menge) FROM we_positionen w WHERE "
                           "w.einkaufnr = p.nr), 0))";

// Attaches an open order of the receipt's supplier and branch; refused otherwise.
void AttachOrder(Database &db, const Row &receipt, qint64 rechnr)
{
    // receipt[1] is the supplier and receipt[2] the branch of the row that Receipt returns. Only
    // the kind, supplier and branch are tested here; whether a line still has quantity open is
    // tested in InsertPosition.
    if (!db.QueryOne("SELECT 1 FROM einkaufbelege WHERE nr = ? AND art = 1 AND kontonr = ? AND "
                     "filiale = ?",
                     {rechnr, receipt[1], receipt[2]}))
        Refuse(QStringLiteral("Bestellung %1 ist keine offene Bestellung dieses Lieferanten in "
                              "dieser Filiale.")
                       .arg(rechnr));
    // Several positions may be booked against one order, and each of them attaches it again. OR
    // IGNORE lets a repeated link pass without an error.
    db.Exec("INSERT OR IGNORE INTO we_bestellungen (wenr, rechnr) VALUES (?, ?)",
            {receipt[0], rechnr});
}

// Electronic delivery notes of the supplier with the receipt's note number come with it.
void AttachNotes(Database &db, qint64 wenr)
{
    // The match uses the note number, supplier and branch stored in the receipt's row, so that row
    // must be written before this runs. It only adds links: notes that are already attached are
    // skipped by OR IGNORE, and no link is removed.
    db.Exec("INSERT OR IGNORE INTO we_lieferscheine (wenr, ilrechnr) SELECT w.wenr, e.ilrechnr "
            "FROM wareneingaenge w JOIN edi_lieferscheine e ON e.lfsnr = w.lfsnr AND "
            "e.kontonr = w.kontonr AND e.filiale = w.filiale WHERE w.wenr = ?",
            {wenr});
}

// Takes stock booked onto a position's pallet back out, as long as the pallet still waits at
// goods receipt; once put away, the goods are on the shelf and the position stays.
void UnbookPosition(ServerCall &c, const Row &pos)
{
    // gebucht is what Save really put on the pallet, which can differ from menge after
    // UpdateArtikelMenge. With menge 8 and gebucht 5, only 5 are taken back out.
    const double booked = pos[4].toDouble();
    if (booked <= 0)
        return;
    // The pallet is looked at only when something was booked, so a position that never received a
    // pallet passes through the early return above.
    const qint64 pallet = pos[3].toLongLong();
    if (!AtGoodsReceipt(c.Db(), pallet))
        Refuse(QStringLiteral("Die Palette der Position wurde bereits eingelagert."));
    // Only a source is given and no target, so the goods leave the warehouse altogether and do not
    // move to another pallet.
    Buchen(c.Db(), {.arbplz = c.GetSession().arbplz,
                    .art = "wareneingang",
                    .artnr = pos[0].toLongLong(),
                    .menge = booked,
                    .von = {.behaelter = pallet}});
}

// The columns are matched to the query by position. Lieferscheine and LieferscheinInfo both use
// this list, and the second half of the union in Lieferscheine has to deliver the same seven
// values in the same order.
const std::initializer_list<Col> kLieferscheinCols
        = {{"Lfsnr", Text},  {"LSDatum", DateTime}, {"IlRechnr", Int},  {"ISEDI", Bool},
           {"Menge", Float}, {"kontonr", Int},      {"kontoname", Text}};
// This is the front part of a statement: the callers append a further JOIN or a WHERE directly,
// which is why the text ends in a space. The constant 1 in fourth place marks the row as
// electronic (ISEDI).
const char *const kLieferscheinSelect
        = "SELECT e.lfsnr, e.lsdatum, e.ilrechnr, 1, (SELECT sum(menge) FROM edi_lieferscheinpos "
          "x WHERE x.ilrechnr = e.ilrechnr), e.kontonr, l.name FROM edi_lieferscheine e JOIN "
          "lieferanten l ON l.kontonr = e.kontonr ";

// Shared by Bestellungen, AddOrders, OrdersInBranch and BestellungenOfICLiefer, whose queries must
// all yield order number, supplier, total quantity and date in this order. lidatum is filled from
// the order's anl_dat.
const std::initializer_list<Col> kBestellungCols
        = {{"rechnr", Int}, {"kontonr", Int}, {"menge", Float}, {"lidatum", DateTime}};

// ---------------------------------------------------------------------------------------------
// The receipt

void Scanlisten(ServerCall &c)
{
    // The result lists all receipts of the branch. NewWarenEingangs counts positions whose menge
    // exceeds gebucht, which means goods recorded but not yet booked onto a pallet by Save.
    // Positions of 5 with 5 booked, 3 with 0 booked and 0 with 0 booked give a count of 1.
    RequireOwnBranch(c, c.Int("filialenr"));
    Support::SetRows(
            c, "",
            {{"WareneingangsNr", Int},
             {"KontoNr", Int},
             {"anlageDatum", DateTime},
             {"AenderungDatum", DateTime},
             {"UserNr", Int},
             {"Menge", Float},
             {"NewWarenEingangs", Int},
             {"LFSNR", Text},
             {"LSDatum", DateTime},
             {"Lieferscheine", Text},
             {"LastUsedNr", Int},
             {"ICRechnr", Int},
             {"filiale", Int},
             {"lieferant", Text}},
            "SELECT w.wenr, w.kontonr, w.anlage, w.aenderung, w.usernr, (SELECT ifnull(sum(menge), "
            "0) FROM we_positionen p WHERE p.wenr = w.wenr), (SELECT count(*) FROM we_positionen "
            "p WHERE p.wenr = w.wenr AND p.menge > p.gebucht), w.lfsnr, w.lsdatum, (SELECT "
            "group_concat(e.lfsnr, ', ') FROM we_lieferscheine x JOIN edi_lieferscheine e ON "
            "e.ilrechnr = x.ilrechnr WHERE x.wenr = w.wenr), w.lastusednr, w.icrechnr, w.filiale, "
            "l.name FROM wareneingaenge w JOIN lieferanten l ON l.kontonr = w.kontonr "
            "WHERE w.filiale = ? ORDER BY w.wenr",
            {c.Int("filialenr")});
}

// Supplier and store are checked before anything is written. The store has to exist under the
// given branch, as the same store number can occur in more than one branch.
void CreateWareneingang(ServerCall &c)
{
    RequireOwnBranch(c, c.Int("filiale"));
    Database &db = c.Db();
    const QString lfsnr = Scan(c, "lfsnr");
    // The screen always sends the intercompany number null; another client's number is kept.
    const auto icrechnr = Support::NullableInt(c, "icrechnr");
    // The screen's wording asks the user to choose a supplier, since a receipt without a known one
    // could take no orders: AttachOrder compares the supplier of both.
    if (!db.QueryOne("SELECT 1 FROM lieferanten WHERE kontonr = ?", {c.Int("kontonr")}))
        Refuse(QStringLiteral("Wählen Sie bitte einen Lieferant"));
    if (!db.QueryOne("SELECT 1 FROM lager WHERE filiale = ? AND lager = ?",
                     {c.Int("filiale"), c.Int("lager")}))
        Refuse(QStringLiteral("Lager %1 gibt es in dieser Filiale nicht.").arg(c.Int("lager")));
    const qint64 wenr = InTransaction(db, [&] {
        // One time value serves both anlage and aenderung, so a fresh receipt shows equal dates
        // until Touch moves the second one.
        const double now = Support::NowDay();
        // The value Exec returns for this insert is used as the new receipt's number, both for
        // attaching the notes and as the answer to the client.
        const qint64 nr = db.Exec(
                "INSERT INTO wareneingaenge (kontonr, lfsnr, lsdatum, filiale, lager, usernr, "
                "anlage, aenderung, icrechnr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {c.Int("kontonr"), lfsnr, c.DateTime("datum"), c.Int("filiale"), c.Int("lager"),
                 c.GetSession().userNr, now, now, icrechnr ? QVariant(*icrechnr) : QVariant()});
        // This has to follow the insert, because AttachNotes reads note number, supplier and
        // branch from the stored receipt and not from the parameters.
        AttachNotes(db, nr);
        return nr;
    });
    c.Set("", wenr);
}

// Changes the note number and date of a receipt. The electronic notes are looked up again
// afterwards, since a corrected number may now match one that the earlier number did not.
void UpdateWELieferscheine(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("nr"));
    const QString lfsnr = Scan(c, "lfsnr");
    InTransaction(c.Db(), [&] {
        c.Db().Exec("UPDATE wareneingaenge SET lfsnr = ?, lsdatum = ? WHERE wenr = ?",
                    {lfsnr, c.DateTime("datum"), r[0]});
        // The order matters: run before the UPDATE, this would still search with the old note
        // number.
        AttachNotes(c.Db(), r[0].toLongLong());
        Touch(c.Db(), r[0].toLongLong());
    });
}

// Builds one list from two sources. Attached electronic notes come with their IlRechnr and ISEDI
// 1; a typed number without an attached electronic counterpart adds a row with IlRechnr null,
// ISEDI 0 and the sum of the receipt's own positions as Menge. An empty typed number adds nothing,
// and the final ORDER BY 1 sorts both halves together by note number.
void Lieferscheine(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    // The electronic notes taken, and the typed note itself when no electronic one matches it.
    c.SetTable("",
               Support::All(
                       c.Db(),
                       QByteArray(QByteArray(kLieferscheinSelect)
                                  + "JOIN we_lieferscheine x ON x.ilrechnr = e.ilrechnr WHERE "
                                    "x.wenr = ?1 UNION ALL SELECT w.lfsnr, w.lsdatum, NULL, 0, "
                                    "(SELECT ifnull(sum(menge), 0) FROM we_positionen p WHERE "
                                    "p.wenr = w.wenr), w.kontonr, l.name FROM wareneingaenge w "
                                    "JOIN lieferanten l ON l.kontonr = w.kontonr WHERE w.wenr = ?1 "
                                    "AND w.lfsnr <> '' AND NOT EXISTS (SELECT 1 FROM "
                                    "we_lieferscheine x JOIN edi_lieferscheine e ON e.ilrechnr = "
                                    "x.ilrechnr WHERE x.wenr = w.wenr AND e.lfsnr = w.lfsnr) "
                                    "ORDER BY 1")
                               .constData(),
                       {r[0]}, Support::Columns(kLieferscheinCols)));
}

// menge is the total over all lines of the order, whatever articles have arrived. What is still
// open per line comes from OrderLines instead.
void Bestellungen(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    c.SetTable("", Support::All(c.Db(),
                                "SELECT b.nr, b.kontonr, (SELECT sum(menge) FROM "
                                "einkaufpositionen p WHERE p.belegnr = b.nr), b.anl_dat FROM "
                                "we_bestellungen x JOIN einkaufbelege b ON b.nr = x.rechnr "
                                "WHERE x.wenr = ? ORDER BY b.nr",
                                {r[0]}, Support::Columns(kBestellungCols)));
}

// Searches by note number alone within the branch. Two suppliers may use the same number, so the
// answer can hold several rows, and an unknown number gives an empty table and not a refusal.
void LieferscheinInfo(ServerCall &c)
{
    const int filiale = Branch(c);
    c.SetTable("",
               Support::All(c.Db(),
                            QByteArray(QByteArray(kLieferscheinSelect)
                                       + "WHERE e.lfsnr = ? AND e.filiale = ? ORDER BY e.ilrechnr")
                                    .constData(),
                            {Scan(c, "LSNR"), filiale}, Support::Columns(kLieferscheinCols)));
}

// An electronic note of the caller's branch.
qint64 OwnNote(ServerCall &c)
{
    const int filiale = Branch(c);
    const qint64 nr = c.Int("ilrechnr");
    // Number and branch are tested in one query, so a note of another branch is refused just like
    // one that does not exist. The detail queries that follow can then filter by ilrechnr alone.
    if (!c.Db().QueryOne("SELECT 1 FROM edi_lieferscheine WHERE ilrechnr = ? AND filiale = ?",
                         {nr, filiale}))
        Refuse(QStringLiteral("Lieferschein %1 gehört nicht zu dieser Filiale.").arg(nr));
    return nr;
}

// The lines of one electronic note. rechnr is the purchase order a line names, the same link that
// BestellungenOfICLiefer follows from the note to its orders.
void LieferscheineDetail(ServerCall &c)
{
    const qint64 nr = OwnNote(c);
    Support::SetRows(c, "",
                     {{"ilrechnr", Int},
                      {"pos", Int},
                      {"artnr", Int},
                      {"artbez", Text},
                      {"fabrikat", Text},
                      {"ean", Text},
                      {"menge", Float},
                      {"rechnr", Int}},
                     "SELECT p.ilrechnr, p.pos, p.artnr, a.artbez, a.fabrikat, a.ean, p.menge, "
                     "p.rechnr FROM edi_lieferscheinpos p JOIN artikel a ON a.artnr = p.artnr "
                     "WHERE p.ilrechnr = ? ORDER BY p.pos",
                     {nr});
}

// The serial numbers announced by the supplier for this note. They are kept per article and not
// per line, so two lines with the same article share one set of numbers.
void LieferscheineIMEI(ServerCall &c)
{
    const qint64 nr = OwnNote(c);
    Support::SetRows(c, "", {{"ilrechnr", Int}, {"artnr", Int}, {"sernr", Text}},
                     "SELECT ilrechnr, artnr, sernr FROM edi_imei WHERE ilrechnr = ? "
                     "ORDER BY artnr, sernr",
                     {nr});
}

std::vector<qint64> IntItems(ServerCall &c, const char *name)
{
    std::vector<qint64> out;
    for (const QJsonValue &v : ListItems(c, name))
        out.push_back(qint64(v.toDouble()));
    return out;
}

// Serves both AddBestellung and AddBestellungen. The answer holds all orders attached to the
// receipt, not just those passed in, so the client can replace its list with it.
void AddOrders(ServerCall &c, qint64 wenr, const std::vector<qint64> &rechnrs)
{
    const Row r = Receipt(c, wenr);
    InTransaction(c.Db(), [&] {
        // All orders are attached in one transaction: if one of them has the wrong supplier or
        // branch, the refusal ends the call before the commit and the orders ahead of it are not
        // kept either.
        for (qint64 nr : rechnrs)
            AttachOrder(c.Db(), r, nr);
        Touch(c.Db(), wenr);
    });
    c.SetTable("", Support::All(c.Db(),
                                "SELECT b.nr, b.kontonr, (SELECT sum(menge) FROM "
                                "einkaufpositionen p WHERE p.belegnr = b.nr), b.anl_dat FROM "
                                "we_bestellungen x JOIN einkaufbelege b ON b.nr = x.rechnr "
                                "WHERE x.wenr = ? ORDER BY b.nr",
                                {wenr}, Support::Columns(kBestellungCols)));
}

// Turns the numbers into JSON text that json_each can unfold, so a list of any length is bound as
// a single parameter. The ids 7 and 9 give [7,9]; no ids give [], for which the IN condition
// matches no row.
QByteArray JsonIds(const std::vector<qint64> &ids)
{
    QByteArray out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + QByteArray::number(ids[i]);
    return out + "]";
}

// Lines of the named orders in the branch, with what is still open.
void OrderLines(ServerCall &c, const char *list)
{
    RequireOwnBranch(c, c.Int("filiale"));
    // offen is the ordered quantity minus what positions of all receipts hold against that line,
    // not just those of one receipt. A line of 10 with positions of 4 and 3 shows 3. Fully
    // delivered lines stay in the list, and a quantity beyond the order makes the value negative.
    Support::SetRows(
            c, "",
            {{"rechnr", Int},
             {"nr", Int},
             {"pos", Int},
             {"artnr", Int},
             {"artbez", Text},
             {"fabrikat", Text},
             {"ean", Text},
             {"menge", Float},
             {"offen", Float},
             {"kontonr", Int},
             {"lidatum", DateTime}},
            QByteArray(QByteArray("SELECT b.nr, p.nr, p.pos, p.artnr, a.artbez, a.fabrikat, a.ean, "
                                  "p.menge, ")
                       + kOffen
                       + ", b.kontonr, b.anl_dat FROM einkaufbelege b JOIN einkaufpositionen p ON "
                         "p.belegnr = b.nr JOIN artikel a ON a.artnr = p.artnr WHERE b.art = 1 AND "
                         "b.filiale = ? AND b.nr IN (SELECT value FROM json_each(?)) "
                         "ORDER BY b.nr, p.pos")
                    .constData(),
            {c.Int("filiale"), JsonIds(IntItems(c, list))});
}

// Orders from the list that are not of kind 1 or belong to another branch are left out without a
// refusal, so the answer can be shorter than the list sent.
void OrdersInBranch(ServerCall &c, const char *list)
{
    RequireOwnBranch(c, c.Int("filiale"));
    c.SetTable("", Support::All(c.Db(),
                                "SELECT b.nr, b.kontonr, (SELECT sum(menge) FROM "
                                "einkaufpositionen p WHERE p.belegnr = b.nr), b.anl_dat FROM "
                                "einkaufbelege b WHERE b.art = 1 AND b.filiale = ? AND b.nr IN "
                                "(SELECT value FROM json_each(?)) ORDER BY b.nr",
                                {c.Int("filiale"), JsonIds(IntItems(c, list))},
                                Support::Columns(kBestellungCols)));
}

// Goes from the note's number to its lines and from there to the orders they name. Several lines
// may name the same order, and DISTINCT brings that down to one row per order.
void BestellungenOfICLiefer(ServerCall &c)
{
    RequireOwnBranch(c, c.Int("filiale"));
    // The orders the electronic note's lines name, of its supplier and the branch.
    c.SetTable("", Support::All(c.Db(),
                                "SELECT DISTINCT b.nr, b.kontonr, (SELECT sum(menge) FROM "
                                "einkaufpositionen p WHERE p.belegnr = b.nr), b.anl_dat FROM "
                                "edi_lieferscheine e JOIN edi_lieferscheinpos x ON x.ilrechnr = "
                                "e.ilrechnr JOIN einkaufbelege b ON b.nr = x.rechnr AND b.art = 1 "
                                "AND b.kontonr = e.kontonr AND b.filiale = e.filiale WHERE "
                                "e.kontonr = ? AND e.filiale = ? AND e.lfsnr = ? ORDER BY b.nr",
                                {c.Int("kontonr"), c.Int("filiale"), Scan(c, "lsnr")},
                                Support::Columns(kBestellungCols)));
}

// Finds the order lines of the branch that still wait for an article, oldest order first, so that
// the client can offer them for booking. Each row is a line, not an order: rechnr is the order and
// nr the line that AddArtikel later takes as einkaufnr.
void BestellungenBy(ServerCall &c)
{
    RequireOwnBranch(c, c.Int("filiale"));
    // A null supplier means any supplier. It is bound as SQL null, and the condition on ?3 then
    // holds for every row.
    const auto supplier = Support::NullableInt(c, "aLieferantNr");
    Support::SetRows(
            c, "",
            {{"rechnr", Int},
             {"lieferant", Text},
             {"menge", Float},
             {"lidatum", DateTime},
             {"lsnr", Text},
             {"termin", DateTime},
             {"kontonr", Int},
             {"nr", Int}},
            QByteArray(QByteArray("SELECT b.nr, l.name, ") + kOffen
                       + ", b.anl_dat, b.lsnr, NULL, b.kontonr, p.nr FROM einkaufbelege b JOIN "
                         "einkaufpositionen p ON p.belegnr = b.nr JOIN lieferanten l ON l.kontonr "
                         "= b.kontonr WHERE b.art = 1 AND p.artnr = ?1 AND b.filiale = ?2 AND (?3 "
                         "IS NULL OR b.kontonr = ?3) AND "
                       + kOffen + " > 0 ORDER BY b.anl_dat, b.nr, p.pos")
                    .constData(),
            {c.Int("ArtNr"), c.Int("filiale"), supplier ? QVariant(*supplier) : QVariant()});
}

// ---------------------------------------------------------------------------------------------
// Positions

const std::initializer_list<Col> kPositionCols = {{"artnr", Int},
                                                  {"Fabrikat", Text},
                                                  {"artbez", Text},
                                                  {"sernrrequired", Int},
                                                  {"ean", Text},
                                                  {"sernricon", Int},
                                                  {"ediicon", Int},
                                                  {"bestellungicon", Int},
                                                  {"farbe", Text},
                                                  {"menge", Float},
                                                  {"lagerbehaelterbarcode", Text},
                                                  {"LagerMasseBarcode", Text},
                                                  {"nr", Int},
                                                  {"WareneingangsNr", Int},
                                                  {"bestellt", Float},
                                                  {"bestellungenmenge", Float},
                                                  {"lieferscheinenmenge", Float},
                                                  {"lagerbehaelternr", Int},
                                                  {"needrescan", Int},
                                                  {"diffmenge", Float},
                                                  {"artikel_infozeile_1", Text},
                                                  {"einkaufrechnr", Int},
                                                  {"einkaufnr", Int},
                                                  {"EinkaufposMenge", Float},
                                                  {"reserviert", Float},
                                                  {"reserviertic", Float},
                                                  {"verpackung_inhalt", Float},
                                                  {"lagermassnr", Int},
                                                  {"CalcBestellt", Float},
                                                  {"CalcLieferscheinenMenge", Float},
                                                  {"CalcBestellungenMenge", Float},
                                                  {"CalcBestelltInBe", Float},
                                                  {"CalcBestellungenMengeInBe", Float},
                                                  {"CalcMengeInBe", Float}};

// bestellt is what the receipt's orders ask for the article, the same total on every position
// of the article (the client spreads it over them); diffmenge is the quantity beyond it. The
// client's share fields travel empty: the client computes them.
const char *const kPositionSelect
        = "WITH q AS (SELECT w.*, a.fabrikat, a.artbez, a.sernrrequired AS pflicht, a.ean, "
          "a.farbe, a.infozeile, a.vpe, (SELECT ifnull(sum(p.menge), 0) FROM we_bestellungen x "
          "JOIN einkaufpositionen p ON p.belegnr = x.rechnr WHERE x.wenr = w.wenr AND p.artnr = "
          "w.artnr) AS bestellmenge, (SELECT ifnull(sum(p.menge), 0) FROM we_lieferscheine x JOIN "
          "edi_lieferscheinpos p ON p.ilrechnr = x.ilrechnr WHERE x.wenr = w.wenr AND p.artnr = "
          "w.artnr) AS lsmenge, (SELECT menge FROM einkaufpositionen WHERE nr = w.einkaufnr) AS "
          "posmenge, (SELECT count(*) FROM we_sernr s WHERE s.wenr = w.wenr AND s.nr = w.nr) AS "
          "serials FROM we_positionen w JOIN artikel a ON a.artnr = w.artnr WHERE w.wenr = ?1 "
          "AND (?2 IS NULL OR w.nr = ?2)) "
          "SELECT q.artnr, q.fabrikat, q.artbez, CASE WHEN q.pflicht > 0 THEN 2 ELSE 0 END, q.ean, "
          "CASE WHEN q.pflicht > 0 AND q.serials < q.menge THEN 1 ELSE 0 END, "
          "CASE WHEN q.lsmenge > 0 THEN 1 ELSE 0 END, CASE WHEN q.einkaufnr IS NULL THEN 0 ELSE 1 "
          "END, q.farbe, q.menge, b.barcode, q.massbarcode, q.nr, q.wenr, "
          "q.bestellmenge, q.bestellmenge, q.lsmenge, q.lagerbehaelternr, 0, "
          "q.menge - q.bestellmenge, q.infozeile, q.einkaufrechnr, "
          "q.einkaufnr, q.posmenge, 0, 0, q.vpe, q.lagermassnr, 0, 0, 0, 0, 0, 0 FROM q LEFT JOIN "
          "lagerbehaelter b ON b.lagerbehaelternr = q.lagerbehaelternr ORDER BY q.nr";

// Both the branch sent and the receipt's own branch are checked, the first by RequireOwnBranch and
// the second by Receipt.
void ScanlistArtikels(ServerCall &c)
{
    RequireOwnBranch(c, c.Int("filialenr"));
    const Row r = Receipt(c, c.Int("scannr"));
    // The null second parameter switches off the position filter in kPositionSelect, so all
    // positions are returned. The values are matched to kPositionCols by place alone, so a column
    // has to be added at the same spot in both.
    c.SetTable("", Support::All(c.Db(), kPositionSelect, {r[0], QVariant()},
                                Support::Columns(kPositionCols)));
}

// Looks up the article in two steps. The supplier's own EAN entry wins; only without one is the
// general EAN table asked, and then only for a non-empty scan. Without a hit the answer is false
// with artnr 0, so the client can go on to another kind of search.
void TryGetArtikelByEAN(ServerCall &c)
{
    Branch(c);
    const QString ean = Scan(c, "ean");
    auto r = c.Db().QueryOne("SELECT artnr FROM lieferant_ean WHERE kontonr = ? AND ean = ?",
                             {c.Int("kontonr"), ean});
    if (!r && !ean.isEmpty())
        r = c.Db().QueryOne("SELECT artnr FROM artikel_ean WHERE ean = ?", {ean});
    c.Set("artnr", r ? r->at(0) : QVariant(0));
    c.Set("", r.has_value());
}

// Finds the article behind a scanned serial number in three places: stock, announced electronic
// notes and serials recorded in receipts. One row is enough, since only the article number is
// wanted. An empty scan skips the query and counts as not found.
void TryGetArtnrFrom(ServerCall &c)
{
    Branch(c);
    const QString sernr = Scan(c, "imei");
    const auto r = sernr.isEmpty()
                           ? std::nullopt
                           : c.Db().QueryOne("SELECT artnr FROM sernr WHERE sernr = ?1 UNION ALL "
                                             "SELECT artnr FROM edi_imei WHERE sernr = ?1 UNION "
                                             "ALL SELECT artnr FROM we_sernr s JOIN we_positionen "
                                             "p ON p.wenr = s.wenr AND p.nr = s.nr WHERE s.sernr "
                                             "= ?1 LIMIT 1",
                                             {sernr});
    c.Set("artnr", r ? r->at(0) : QVariant(0));
    c.Set("", r.has_value());
}

// An unknown article is refused here, which also gives InsertPosition its check that the article
// exists. Any value above 0 counts as required.
bool SerialsRequired(Database &db, qint64 artnr)
{
    const auto r = db.QueryOne("SELECT sernrrequired FROM artikel WHERE artnr = ?", {artnr});
    if (!r)
        Refuse(QStringLiteral("Artikel %1 ist unbekannt.").arg(artnr));
    return r->at(0).toInt() > 0;
}

// Adds position nr (above every number used so far) and raises the receipt's highest number.
// A position booked against an order line takes that line's article; an article that needs
// serial numbers starts at quantity 0, since each piece is counted by its serial number.
void InsertPosition(Database &db, const Row &receipt, qint64 nr, qint64 artnr, double menge,
                    std::optional<qint64> rechnr, std::optional<qint64> line)
{
    // The client picks the number in AddArtikel, so it is tested for being positive and still
    // unused in this receipt. Zero and negative numbers get the same message as a number already
    // taken.
    if (nr <= 0
        || db.QueryOne("SELECT 1 FROM we_positionen WHERE wenr = ? AND nr = ?", {receipt[0], nr}))
        Refuse(QStringLiteral("Positionsnummer %1 ist bereits vergeben.").arg(nr));
    if (line) {
        const auto l = db.QueryOne(QByteArray(QByteArray("SELECT p.belegnr, p.artnr, ") + kOffen
                                              + " FROM einkaufpositionen p WHERE p.nr = ?")
                                           .constData(),
                                   {*line});
        // The line must exist and carry the given article, and if an order number came along, the
        // line must belong to that order. Without an order number only the article is compared,
        // and the order is taken from the line below.
        if (!l || (rechnr && l->at(0).toLongLong() != *rechnr) || l->at(1).toLongLong() != artnr)
            Refuse(QStringLiteral("Bestellposition %1 passt nicht zu Artikel %2.")
                           .arg(*line)
                           .arg(artnr));
        // Refuses only when nothing is open; the new quantity itself is not compared. With 10
        // ordered and 4 and 6 already recorded the line is closed, while with 2 open a position of
        // 5 is accepted and shows up as an excess in diffmenge.
        if (l->at(2).toDouble() <= 0)
            Refuse(QStringLiteral("Bestellposition %1 ist bereits vollständig geliefert.")
                           .arg(*line));
        // From here on the position stores the order its line really belongs to, even if the
        // caller left the order number out.
        rechnr = l->at(0).toLongLong();
        // This links the order to the receipt and at the same time refuses a line whose order is
        // from another supplier or branch, which the comparison above does not look at.
        AttachOrder(db, receipt, *rechnr);
    }
    // Overrides whatever quantity was passed, so the 1 that AddArtikelsFromBestellungen gives the
    // scanned article also becomes 0 here. The order line then stays open until a quantity is set.
    if (SerialsRequired(db, artnr))
        menge = 0;
    db.Exec("INSERT INTO we_positionen (wenr, nr, artnr, menge, einkaufrechnr, einkaufnr) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {receipt[0], nr, artnr, menge, Opt(rechnr), Opt(line)});
    // max keeps the counter from falling when a lower free number is used: with lastusednr 7 and a
    // new position 5 it stays 7. Deleting positions does not lower it either.
    db.Exec("UPDATE wareneingaenge SET lastusednr = max(lastusednr, ?) WHERE wenr = ?",
            {nr, receipt[0]});
    Touch(db, receipt[0].toLongLong());
}

void AddArtikel(ServerCall &c)
{
    RequireOwnBranch(c, c.Int("filiale"));
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    // The supplier shown on the client's screen has to be the one stored in the receipt, so an
    // article cannot be added from a screen that shows different data.
    if (c.Int("kontonr") != r[1].toLongLong())
        Refuse(QStringLiteral("Lieferant stimmt nicht überein!"));
    const qint64 artnr = c.Int("ArtNr"), nr = c.Int("Nr");
    const auto rechnr = Support::NullableInt(c, "einkaufrechnr");
    const auto line = Support::NullableInt(c, "einkaufnr");
    InTransaction(c.Db(), [&] {
        InsertPosition(c.Db(), r, nr, artnr, Quantity(c.Float("Menge"), true),
                       rechnr ? std::optional<qint64>(*rechnr) : std::nullopt,
                       line ? std::optional<qint64>(*line) : std::nullopt);
    });
    // The new row is read back, because InsertPosition may have filled einkaufrechnr from the
    // order line. allbestellmenge adds up the article over all orders attached to the receipt,
    // including one that was attached a moment ago.
    Support::SetRows(c, "",
                     {{"artikel_infozeile_1", Text},
                      {"Nr", Int},
                      {"fabrikat", Text},
                      {"artbez", Text},
                      {"sernrrequired", Int},
                      {"farbe", Text},
                      {"allbestellmenge", Float},
                      {"ean", Text},
                      {"verpackung_inhalt", Float},
                      {"Reserviert", Float},
                      {"ReserviertIC", Float},
                      {"einkaufrechnr", Int},
                      {"einkaufnr", Int}},
                     "SELECT a.infozeile, w.nr, a.fabrikat, a.artbez, CASE WHEN a.sernrrequired "
                     "> 0 THEN 2 ELSE 0 END, a.farbe, (SELECT ifnull(sum(p.menge), 0) FROM "
                     "we_bestellungen x JOIN einkaufpositionen p ON p.belegnr = x.rechnr WHERE "
                     "x.wenr = w.wenr AND p.artnr = w.artnr), a.ean, a.vpe, 0, 0, "
                     "w.einkaufrechnr, w.einkaufnr FROM we_positionen w JOIN artikel a ON "
                     "a.artnr = w.artnr WHERE w.wenr = ? AND w.nr = ?",
                     {r[0], nr});
}

// Creates one position per chosen order line and returns the highest position number. All lines go
// into one transaction, so a single refused line keeps the whole selection from being added. With
// an empty list the answer is the unchanged lastusednr.
void AddArtikelsFromBestellungen(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("wenr"));
    const QJsonArray items = ListItems(c, "bestellungen");
    const qint64 first = c.Int("firstartnr");
    const qint64 last = InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        // Read inside the transaction and not taken from the row above, so the numbers handed out
        // continue from the current state. With lastusednr 4, three lines become positions 5, 6
        // and 7.
        qint64 nr = db.QueryOne("SELECT lastusednr FROM wareneingaenge WHERE wenr = ?", {r[0]})
                            ->at(0)
                            .toLongLong();
        bool scannedTaken = false;
        for (const QJsonValue &v : items) {
            // A TBestellungItem travels as its fields in order: WareneingangsNr, rechnr, nr,
            // liefnr, lieferant, menge, lidatum.
            const QJsonArray item = v.toArray();
            // The fields are addressed by index, so an item with any other count is rejected as
            // malformed before one of them is read.
            if (item.size() != 7)
                throw ServerError(400, QStringLiteral("Bestellposition unvollständig"));
            const qint64 rechnr = qint64(item[1].toDouble()), line = qint64(item[2].toDouble());
            // Items straight from the order list carry -1: bound to no receipt yet.
            if (item[0].toDouble() > 0 && qint64(item[0].toDouble()) != r[0].toLongLong())
                Refuse(QStringLiteral("Bestellposition %1 gehört zu einem anderen Wareneingang.")
                               .arg(line));
            // The article comes from the stored order line and not from the item sent, so the
            // article comparison in InsertPosition holds by construction. The order number of the
            // item is still tested there.
            const auto l = db.QueryOne("SELECT artnr FROM einkaufpositionen WHERE nr = ?", {line});
            if (!l)
                Refuse(QStringLiteral("Bestellposition %1 gibt es nicht.").arg(line));
            const qint64 artnr = l->at(0).toLongLong();
            // The scanned piece counts on the first line of its article; the others start at 0.
            const bool scanned = artnr == first && !scannedTaken;
            // Remembers that the scanned piece was counted. With article 7 scanned and lines for
            // articles 7, 7 and 9, the positions are inserted with quantities 1, 0 and 0.
            scannedTaken = scannedTaken || scanned;
            InsertPosition(db, r, ++nr, artnr, scanned ? 1 : 0, rechnr, line);
        }
        return nr;
    });
    c.Set("", last);
}

// Picks the position that a further scan of the article can still be added to: the lowest number
// among the rows sent whose pallet has not been put away. Without one the answer is false and
// posnr 0.
void GetFirstEditablePosition(ServerCall &c)
{
    const int filiale = Branch(c);
    const Support::SentTable t = SentRows(
            c, "artikels",
            {{"lagerbehaelternr", Int}, {"wareneingangsnr", Int}, {"artnr", Int}, {"nr", Int}});
    const qint64 artnr = c.Int("ArtNr");
    std::optional<qint64> best;
    for (qsizetype i = 0; i < t.rows; ++i) {
        if (IntAt(t, "artnr", i) != artnr)
            continue;
        const qint64 wenr = IntAt(t, "wareneingangsnr", i), nr = IntAt(t, "nr", i);
        // The rows come from the client, so the receipt of each matching row is checked against
        // the branch. Rows of other articles were skipped before this and do not cause a refusal.
        if (!c.Db().QueryOne("SELECT 1 FROM wareneingaenge WHERE wenr = ? AND filiale = ?",
                             {wenr, filiale}))
            Refuse(QStringLiteral("Wareneingang %1 gehört nicht zu dieser Filiale.").arg(wenr));
        const qint64 pallet = IntAt(t, "lagerbehaelternr", i);
        // Pallet 0 stands for a position without a pallet. Given number 2 on a pallet already put
        // away, 3 on one still at goods receipt and 4 without a pallet, the result is 3.
        if ((pallet == 0 || AtGoodsReceipt(c.Db(), pallet)) && (!best || nr < *best))
            best = nr;
    }
    c.Set("posnr", best ? *best : 0);
    c.Set("", best.has_value());
}

// Changes the recorded quantity only; gebucht and the stock on the pallet stay as they are. With 5
// booked and menge raised to 8 the position counts as new in Scanlisten until Save books the
// missing 3.
void UpdateArtikelMenge(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    const double menge = Quantity(c.Float("menge"), true);
    InTransaction(c.Db(), [&] {
        // Called only for its refusal: an UPDATE on a position that does not exist would change no
        // row and report nothing.
        Position(c.Db(), r[0].toLongLong(), c.Int("nr"));
        c.Db().Exec("UPDATE we_positionen SET menge = ? WHERE wenr = ? AND nr = ?",
                    {menge, r[0], c.Int("nr")});
        Touch(c.Db(), r[0].toLongLong());
    });
}

// The client also sends the pallet it believes the position is on. That lets the server notice
// that the screen is out of date before goods are taken out of stock.
void DeleteArtikel(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("wanr"));
    const auto pallet = Support::NullableInt(c, "LagerBehaelter");
    InTransaction(c.Db(), [&] {
        const Row pos = Position(c.Db(), r[0].toLongLong(), c.Int("nr"));
        // Both sides must agree on whether there is a pallet, and if so on which one. For a
        // position on pallet 40, neither null nor 41 is accepted; for a position without a pallet
        // only null is.
        if (pos[3].isNull() != !pallet || (pallet && pos[3].toLongLong() != *pallet))
            Refuse(QStringLiteral("Die Palette gehört nicht zu dieser Position."));
        // This comes before the deletes, because it refuses if the pallet was put away, and
        // because the booked quantity and the pallet are known only from the position's row.
        UnbookPosition(c, pos);
        c.Db().Exec("DELETE FROM we_sernr WHERE wenr = ? AND nr = ?", {r[0], c.Int("nr")});
        c.Db().Exec("DELETE FROM we_positionen WHERE wenr = ? AND nr = ?", {r[0], c.Int("nr")});
        Touch(c.Db(), r[0].toLongLong());
    });
}

// Empties a receipt and, with receiptToo, removes the receipt as well. Each position is unbooked
// first, and one pallet that was already put away refuses the whole call.
void EraseAll(ServerCall &c, qint64 wenr, bool receiptToo)
{
    // Called for the branch check alone; its row is not needed here.
    Receipt(c, wenr);
    InTransaction(c.Db(), [&] {
        for (const Row &pos : c.Db().Query("SELECT artnr, menge, einkaufnr, lagerbehaelternr, "
                                           "gebucht FROM we_positionen WHERE wenr = ?",
                                           {wenr}))
            UnbookPosition(c, pos);
        c.Db().Exec("DELETE FROM we_sernr WHERE wenr = ?", {wenr});
        c.Db().Exec("DELETE FROM we_positionen WHERE wenr = ?", {wenr});
        // The links to orders and notes go only when the receipt itself goes, and before its own
        // row. An emptied receipt keeps them, so its articles can be recorded again against the
        // same orders.
        if (receiptToo) {
            for (const char *sql : {"DELETE FROM we_bestellungen WHERE wenr = ?",
                                    "DELETE FROM we_lieferscheine WHERE wenr = ?",
                                    "DELETE FROM wareneingaenge WHERE wenr = ?"})
                c.Db().Exec(sql, {wenr});
        } else {
            // Only in this branch does the receipt still exist and have a change date to set.
            Touch(c.Db(), wenr);
        }
    });
}

// Records a scan with its workplace. It does not change a position or the receipt's change date;
// the quantity itself arrives through AddArtikel, UpdateArtikelMenge or Save.
void AddToWareneingangScanlog(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("wareneingangsnr"));
    c.Db().Exec("INSERT INTO we_scanlog (wenr, artnr, menge, arbplz) VALUES (?, ?, ?, ?)",
                {r[0], c.Int("artnr"), c.Float("menge"), c.GetSession().arbplz});
}

// ---------------------------------------------------------------------------------------------
// Serial numbers and pallets

const std::initializer_list<Col> kSerialCols
        = {{"WareneingangsNr", Int}, {"SerNr", Text}, {"lsnr", Text}, {"Nr", Int}, {"valid", Bool}};

// Returns the serial numbers of all positions of the receipt in one table. valid is the constant
// 1, since numbers that were stored have already passed the checks on saving.
void ArtikelSerNr(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    c.SetTable("", Support::All(c.Db(),
                                "SELECT wenr, sernr, lsnr, nr, 1 FROM we_sernr WHERE wenr = ? "
                                "ORDER BY nr, sernr",
                                {r[0]}, Support::Columns(kSerialCols)));
}

// Brings a serial number into the form in which it is stored and compared. Surrounding blanks are
// removed before the length is tested, so they do not count towards the limit. The message cuts an
// overlong input to the same limit.
QString SerialText(const QString &raw)
{
    const QString s = raw.trimmed();
    if (s.isEmpty() || s.size() > kMaxBarcodeChars)
        Refuse(QStringLiteral("Ungültige Seriennummer \"%1\".").arg(s.left(kMaxBarcodeChars)));
    return s;
}

void AddSernr(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    const QString sernr = SerialText(c.Text("serNr"));
    InTransaction(c.Db(), [&] {
        Position(c.Db(), r[0].toLongLong(), c.Int("Nr"));
        // The search covers the whole receipt and not just this position, so one piece cannot be
        // counted under two positions. SerialText has trimmed the number before, so a trailing
        // blank does not make it a different one.
        if (c.Db().QueryOne("SELECT 1 FROM we_sernr WHERE wenr = ? AND sernr = ?", {r[0], sernr}))
            Refuse(QStringLiteral("Seriennummer %1 ist in diesem Wareneingang bereits erfasst.")
                           .arg(sernr));
        c.Db().Exec("INSERT INTO we_sernr (wenr, nr, sernr) VALUES (?, ?, ?)",
                    {r[0], c.Int("Nr"), sernr});
    });
}

// Replaces the serial numbers of one position by `serials`; a number another position of the
// receipt holds, or one given twice, is refused.
void ReplaceSerials(Database &db, qint64 wenr, qint64 nr,
                    const std::vector<std::pair<QString, QString>> &serials)
{
    // Deleting first keeps the position's own old numbers from counting as conflicts when they are
    // sent again. Must run inside the caller's transaction, or a refusal further down would leave
    // the position without its numbers.
    db.Exec("DELETE FROM we_sernr WHERE wenr = ? AND nr = ?", {wenr, nr});
    for (const auto &[sernr, lsnr] : serials) {
        // Each number is inserted before the next one is checked, so this one query finds both a
        // number held by another position and a repetition within the list.
        if (db.QueryOne("SELECT 1 FROM we_sernr WHERE wenr = ? AND sernr = ?", {wenr, sernr}))
            Refuse(QStringLiteral("Seriennummer %1 ist in diesem Wareneingang bereits erfasst.")
                           .arg(sernr));
        db.Exec("INSERT INTO we_sernr (wenr, nr, sernr, lsnr) VALUES (?, ?, ?, ?)",
                {wenr, nr, sernr, lsnr});
    }
}

// The rows of `t` that belong to position nr of the receipt.
std::vector<std::pair<QString, QString>> SerialsOf(const Support::SentTable &t, qint64 wenr,
                                                   qint64 nr)
{
    std::vector<std::pair<QString, QString>> out;
    // Only matching rows go through SerialText, so an invalid number in a row of another position
    // does not block the call.
    for (qsizetype i = 0; i < t.rows; ++i)
        if (IntAt(t, "Nr", i) == nr && IntAt(t, "WareneingangsNr", i) == wenr)
            out.emplace_back(SerialText(TextAt(t, "SerNr", i)), TextAt(t, "lsnr", i));
    return out;
}

// The rows sent are the complete new set for the position: a number missing from the table is
// removed, and a table without rows for the position clears it.
void SaveWareneingangsSerial(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("wenr"));
    const qint64 wenr = r[0].toLongLong(), nr = c.Int("nr");
    // The screen sends its whole table; only this position's rows are its to change.
    const Support::SentTable t = SentRows(
            c, "ads", {{"WareneingangsNr", Int}, {"SerNr", Text}, {"lsnr", Text}, {"Nr", Int}});
    InTransaction(c.Db(), [&] {
        Position(c.Db(), wenr, nr);
        ReplaceSerials(c.Db(), wenr, nr, SerialsOf(t, wenr, nr));
        Touch(c.Db(), wenr);
    });
}

// Fills up the serial numbers of a position until there is one per piece. Numbers the client sent
// are kept and only the missing ones are made up; if there are already enough, none is added.
void SerialNrGenerate(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WENr"));
    RequireOwnBranch(c, c.Int("filiale"));
    const qint64 wenr = r[0].toLongLong(), nr = c.Int("nr");
    const Support::SentTable t
            = SentRows(c, "_dsArtikelSerNr",
                       {{"WareneingangsNr", Int}, {"SerNr", Text}, {"lsnr", Text}, {"Nr", Int}});
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        const Row pos = Position(db, wenr, nr);
        if (pos[0].toLongLong() != c.Int("artnr"))
            Refuse(QStringLiteral("Position %1 hat einen anderen Artikel.").arg(nr));
        auto serials = SerialsOf(t, wenr, nr);
        // Numbers made of receipt, position and a counter, skipping any the article, a receipt
        // or the warehouse already knows.
        int k = 0;
        // The fraction of the quantity is cut off. For receipt 12, position 3, quantity 3 and one
        // number sent, WE12-3-1 and WE12-3-2 are added. If the number sent is itself WE12-3-1, it
        // is skipped and the new ones end in 2 and 3.
        while (serials.size() < std::size_t(pos[1].toDouble())) {
            const QString candidate = QStringLiteral("WE%1-%2-%3").arg(wenr).arg(nr).arg(++k);
            // The rows sent are not stored yet, so they are compared in memory. This position's
            // stored numbers are left out of the query, because ReplaceSerials deletes them anyway
            // and they may be used again.
            const bool taken
                    = std::any_of(serials.begin(), serials.end(),
                                  [&](const auto &s) { return s.first == candidate; })
                      || db.QueryOne("SELECT 1 FROM we_sernr WHERE sernr = ?1 AND NOT (wenr = ?2 "
                                     "AND nr = ?3) UNION ALL SELECT 1 FROM sernr WHERE sernr = ?1 "
                                     "UNION ALL SELECT 1 FROM lagerbestand WHERE sernr = ?1",
                                     {candidate, wenr, nr});
            if (!taken)
                serials.emplace_back(candidate, QString());
        }
        ReplaceSerials(db, wenr, nr, serials);
    });
    // The answer replaces the screen's table: the other positions' rows as sent, then this
    // position's rows as stored.
    std::vector<Row> rows;
    // The condition is the exact opposite of the one in SerialsOf, so each row sent is either
    // returned here or was part of the replacement, and none appears twice.
    for (qsizetype i = 0; i < t.rows; ++i)
        if (!(IntAt(t, "Nr", i) == nr && IntAt(t, "WareneingangsNr", i) == wenr))
            rows.push_back({IntAt(t, "WareneingangsNr", i), TextAt(t, "SerNr", i),
                            TextAt(t, "lsnr", i), IntAt(t, "Nr", i), true});
    for (Row &row : c.Db().Query("SELECT wenr, sernr, lsnr, nr, 1 FROM we_sernr WHERE wenr = ? "
                                 "AND nr = ? ORDER BY sernr",
                                 {wenr, nr}))
        rows.push_back(std::move(row));
    c.SetTable("", Support::MakeTable(kSerialCols, std::move(rows)));
}

// A pallet a goods receipt may use: not a picking pallet nor a vehicle's load, and still at
// goods receipt.
bool UsablePallet(Database &db, qint64 nr)
{
    // The two queries exclude pallets by their role, while AtGoodsReceipt decides by where the
    // pallet stands. It runs only after the first part has found the pallet.
    return db.QueryOne("SELECT 1 FROM lagerbehaelter b WHERE b.lagerbehaelternr = ? AND "
                       "b.kommpalette = 0 AND NOT EXISTS (SELECT 1 FROM lagerfahrzeuge f WHERE "
                       "f.behaelternr = b.lagerbehaelternr)",
                       {nr})
                   .has_value()
           && AtGoodsReceipt(db, nr);
}

// Answers a pallet scan. An unknown barcode and a pallet that may not be used both give an empty
// table and not a refusal, and the client learns from PaletteIsEmpty whether it can assign the
// pallet.
void SearchPalette(ServerCall &c)
{
    Branch(c);
    const auto pallet = ContainerByBarcode(c.Db(), Scan(c, "behaelter"));
    std::vector<Row> rows;
    if (pallet && UsablePallet(c.Db(), pallet->at(0).toLongLong())) {
        // A pallet counts as empty only if it holds no stock and no position points to it. The
        // second part matters because a position can be assigned to a pallet before Save books any
        // goods onto it.
        const bool empty = !c.Db().QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr "
                                            "= ?1 UNION ALL SELECT 1 FROM we_positionen WHERE "
                                            "lagerbehaelternr = ?1",
                                            {pallet->at(0)});
        rows.push_back({pallet->at(0), empty ? 1 : 0});
    }
    c.SetTable("", Support::MakeTable({{"lagerbehaelternr", Int}, {"PaletteIsEmpty", Int}},
                                      std::move(rows)));
}

// A pallet that does not match gives false, while a receipt or position that does not exist is
// refused. True also requires that the pallet has not been put away yet.
void IsPaletteInWarenEingang(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WarenEingangsNr"));
    const Row pos = Position(c.Db(), r[0].toLongLong(), c.Int("WarenEingangsPosNr"));
    c.Set("", pos[3].toLongLong() == c.Int("LagerBehaelterNr")
                      && AtGoodsReceipt(c.Db(), c.Int("LagerBehaelterNr")));
}

// Assigns a pallet to a position. A pallet carries one position only, so the target must be free.
// This step comes before Save, which accepts only the pallet stored here.
void InsertArtikelBehaelter(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WareneingangsNr"));
    const qint64 wenr = r[0].toLongLong(), nr = c.Int("nr"), pallet = c.Int("behaelter");
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        const Row pos = Position(db, wenr, nr);
        if (pos[0].toLongLong() != c.Int("artnr"))
            Refuse(QStringLiteral("Position %1 hat einen anderen Artikel.").arg(nr));
        // Stock on the target refuses whoever it belongs to, while a position pointing to the
        // pallet refuses only if it is another one. Assigning the same pallet again therefore
        // works as long as nothing has been booked onto it.
        if (!UsablePallet(db, pallet)
            || db.QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr = ?1 UNION ALL "
                           "SELECT 1 FROM we_positionen WHERE lagerbehaelternr = ?1 AND NOT "
                           "(wenr = ?2 AND nr = ?3)",
                           {pallet, wenr, nr}))
            Refuse(QStringLiteral("Palette ist nicht leer."));
        // What was already booked onto the old pallet moves with the position.
        if (pos[4].toDouble() > 0 && pos[3].toLongLong() != pallet) {
            // The old pallet must still wait at goods receipt. Once it is put away, the goods are
            // on the shelf and can no longer change pallets from here.
            if (!AtGoodsReceipt(db, pos[3].toLongLong()))
                Refuse(QStringLiteral("Palette kann nicht geändert werden."));
            // The new pallet takes over the place of the old one before the stock is moved, so the
            // goods stay at the same place and only change their carrier.
            db.Exec("UPDATE lagerbehaelter SET lagerplatznr = (SELECT lagerplatznr FROM "
                    "lagerbehaelter WHERE lagerbehaelternr = ?) WHERE lagerbehaelternr = ?",
                    {pos[3], pallet});
            // Source and target are both given, so this is a move of gebucht and not a new receipt
            // of goods. gebucht stays unchanged, and a later Save compares with the right amount.
            Buchen(db, {.arbplz = c.GetSession().arbplz,
                        .art = "wareneingang",
                        .artnr = pos[0].toLongLong(),
                        .menge = pos[4].toDouble(),
                        .von = {.behaelter = pos[3].toLongLong()},
                        .nach = {.behaelter = pallet}});
        }
        db.Exec("UPDATE we_positionen SET lagerbehaelternr = ? WHERE wenr = ? AND nr = ?",
                {pallet, wenr, nr});
        Touch(db, wenr);
    });
}

// Assigns a size to a pallet by scanning the size's barcode. An unknown barcode changes nothing
// and returns an empty table, so the client can tell that the scan was no size.
void UpdateBestandMass(ServerCall &c)
{
    Branch(c);
    const QString barcode = Scan(c, "barcode");
    const qint64 pallet = c.Int("behaelter");
    const auto mass = c.Db().QueryOne(
            "SELECT lagermassnr, barcode, bezeichnung FROM lagermasse WHERE barcode = ?",
            {barcode});
    if (mass) {
        // The pallet is tested only when the size was found, so a scan of something else never
        // ends in a message about the pallet.
        if (!UsablePallet(c.Db(), pallet))
            Refuse(QStringLiteral("Palette %1 ist nicht im Wareneingang.").arg(pallet));
        InTransaction(c.Db(), [&] {
            c.Db().Exec("UPDATE lagerbehaelter SET lagermassnr = ? WHERE lagerbehaelternr = ?",
                        {mass->at(0), pallet});
            // The size is stored with the pallet and also with the positions on it, where
            // kPositionSelect reads it without going through the pallet.
            c.Db().Exec("UPDATE we_positionen SET lagermassnr = ?, massbarcode = ? WHERE "
                        "lagerbehaelternr = ?",
                        {mass->at(0), barcode, pallet});
        });
    }
    c.SetTable("",
               Support::MakeTable({{"lagermassnr", Int}, {"barcode", Text}, {"bezeichnung", Text}},
                                  mass ? std::vector<Row>{*mass} : std::vector<Row>{}));
}

// Saves a position with a pallet: the pallet stands on the goods-receipt place and carries the
// position's quantity, booked into the warehouse by the difference to what it carried before.
void Save(ServerCall &c)
{
    const Row r = Receipt(c, c.Int("WarenEingangsNr"));
    const qint64 wenr = r[0].toLongLong(), nr = c.Int("WarenEingangsPosNr");
    const qint64 pallet = c.Int("LagerBehaelterNr");
    const double menge = Quantity(c.Float("Menge"), true);
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        const Row pos = Position(db, wenr, nr);
        // The pallet must already be assigned to the position, which InsertArtikelBehaelter does.
        // The article is compared as well, so a screen with old data cannot book a different
        // article.
        if (pos[3].toLongLong() != pallet || pos[0].toLongLong() != c.Int("ArtNr"))
            Refuse(QStringLiteral("Palette oder Artikel passen nicht zu Position %1.").arg(nr));
        if (!AtGoodsReceipt(db, pallet))
            Refuse(QStringLiteral("Palette kann nicht geändert werden."));
        const qint64 place = StandardWEPlatz(db);
        // A pallet can be at goods receipt without having a place yet. It is moved to the standard
        // place before the goods are booked; one that already has a place stays where it is.
        if (db.QueryOne("SELECT 1 FROM lagerbehaelter WHERE lagerbehaelternr = ? AND "
                        "lagerplatznr IS NULL",
                        {pallet}))
            BehaelterBewegen(db, c.GetSession().arbplz, pallet, place, std::nullopt);
        // Saving again books only the change. With 5 already booked, saving 8 adds 3, saving 3
        // takes 2 out, and saving 5 books nothing.
        const double delta = menge - pos[4].toDouble();
        // The small tolerance keeps rounding remainders of floating-point quantities from
        // producing a booking. Both bookings pass a positive amount; the direction lies in whether
        // the pallet is the target or the source.
        if (delta > 1e-9)
            Buchen(db, {.arbplz = c.GetSession().arbplz,
                        .art = "wareneingang",
                        .artnr = pos[0].toLongLong(),
                        .menge = delta,
                        .nach = {.behaelter = pallet}});
        else if (delta < -1e-9)
            Buchen(db, {.arbplz = c.GetSession().arbplz,
                        .art = "wareneingang",
                        .artnr = pos[0].toLongLong(),
                        .menge = -delta,
                        .von = {.behaelter = pallet}});
        // menge and gebucht become equal, so the position no longer counts as new in Scanlisten
        // and the next Save starts its difference from here.
        db.Exec("UPDATE we_positionen SET menge = ?1, gebucht = ?1 WHERE wenr = ?2 AND nr = ?3",
                {menge, wenr, nr});
        Touch(db, wenr);
    });
}

} // namespace

// The parameter names declared here are the names the handlers read their values by, so a name has
// to be changed in both places. Numbers that may be null, such as icrechnr or einkaufnr, are
// declared as Json and read with NullableInt.
void RegisterWareneingangMethods(MethodRegistry &r)
{
    // Puts the class name and the access level on each method in one place, so neither can differ
    // between the entries below.
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    add("WareneingangPaletteEnabled", {{"", Ret, Bool}}, [](ServerCall &c) {
        Branch(c);
        c.Set("", c.Db().QueryOne("SELECT wepalette FROM lagereinstellungen")->at(0).toBool());
    });
    add("StandardWEPlatzExists", {{"", Ret, Bool}}, [](ServerCall &c) {
        Branch(c);
        // True only if the settings name a place, that place exists and it is of kind 2. A null
        // setting matches nothing in the join and gives false.
        c.Set("", c.Db().QueryOne("SELECT 1 FROM lagereinstellungen e JOIN lagerplaetze p ON "
                                  "p.lagerplatznr = e.standardweplatz AND p.platzart = 2")
                          .has_value());
    });
    add("Scanlisten", {{"filialenr", In, Int}, {"", Ret, Table}}, Scanlisten);
    add("CreateWareneingang",
        {{"lfsnr", In, Text},
         {"datum", In, DateTime},
         {"filiale", In, Int},
         {"lager", In, Int},
         {"kontonr", In, Int},
         {"icrechnr", In, Json},
         {"", Ret, Int}},
        CreateWareneingang);
    add("UpdateWELieferscheine", {{"nr", In, Int}, {"lfsnr", In, Text}, {"datum", In, DateTime}},
        UpdateWELieferscheine);
    add("Lieferscheine", {{"WareneingangsNr", In, Int}, {"", Ret, Table}}, Lieferscheine);
    add("Bestellungen", {{"WareneingangsNr", In, Int}, {"", Ret, Table}}, Bestellungen);
    add("LieferscheinInfo", {{"LSNR", In, Text}, {"", Ret, Table}}, LieferscheinInfo);
    add("LieferscheineDetail", {{"ilrechnr", In, Int}, {"", Ret, Table}}, LieferscheineDetail);
    add("LieferscheineIMEI", {{"ilrechnr", In, Int}, {"", Ret, Table}}, LieferscheineIMEI);
    add("AddBestellungen", {{"wareneingangnr", In, Int}, {"rechnrs", In, Json}, {"", Ret, Table}},
        [](ServerCall &c) { AddOrders(c, c.Int("wareneingangnr"), IntItems(c, "rechnrs")); });
    // Same handler as BestellungPositions below. The two differ only in the name of the list
    // parameter, which is why OrderLines is told which one to read.
    add("BestellDetail", {{"rechnrs", In, Json}, {"filiale", In, Int}, {"", Ret, Table}},
        [](ServerCall &c) { OrderLines(c, "rechnrs"); });
    add("BestellungenOfICLiefer",
        {{"kontonr", In, Int}, {"filiale", In, Int}, {"lsnr", In, Text}, {"", Ret, Table}},
        BestellungenOfICLiefer);
    add("BestellungenBy",
        {{"ArtNr", In, Int}, {"filiale", In, Int}, {"aLieferantNr", In, Json}, {"", Ret, Table}},
        BestellungenBy);
    // No label printer stands beside the reference server; the receipt counts the requests.
    add("PrintEtiketten", {{"wenr", In, Int}}, [](ServerCall &c) {
        const Row r = Receipt(c, c.Int("wenr"));
        // The increment happens inside the statement, so two requests at the same time are both
        // counted. The change date is left alone, as printing does not alter the receipt.
        c.Db().Exec("UPDATE wareneingaenge SET etiketten = etiketten + 1 WHERE wenr = ?", {r[0]});
    });
    add("EraseAllWareneingangArtikels", {{"wenr", In, Int}},
        [](ServerCall &c) { EraseAll(c, c.Int("wenr"), false); });
    add("BestellungPositions", {{"rechnr", In, Json}, {"filiale", In, Int}, {"", Ret, Table}},
        [](ServerCall &c) { OrderLines(c, "rechnr"); });
    add("BestellungenInFiliale", {{"rechnrs", In, Json}, {"filiale", In, Int}, {"", Ret, Table}},
        [](ServerCall &c) { OrdersInBranch(c, "rechnrs"); });
    // Looks through all receipts of the branch for this supplier and note number. No receipt
    // number is passed, so a receipt that is already stored with the number counts as well.
    add("IsLieferscheinInAnotherScanlist",
        {{"kontonr", In, Int}, {"lfnr", In, Text}, {"", Ret, Bool}}, [](ServerCall &c) {
            const int filiale = Branch(c);
            c.Set("", c.Db().QueryOne("SELECT 1 FROM wareneingaenge WHERE kontonr = ? AND lfsnr "
                                      "= ? AND filiale = ?",
                                      {c.Int("kontonr"), Scan(c, "lfnr"), filiale})
                              .has_value());
        });
    // A single order is wrapped into a list of one and takes the same path as AddBestellungen,
    // with the same checks and the same answer.
    add("AddBestellung", {{"wareneingangnr", In, Int}, {"rechnr", In, Int}, {"", Ret, Table}},
        [](ServerCall &c) { AddOrders(c, c.Int("wareneingangnr"), {c.Int("rechnr")}); });
    add("PaletteBestandsmassAbfragen", {{"", Ret, Bool}}, [](ServerCall &c) {
        Branch(c);
        // Reads the same setting as WareneingangPaletteEnabled, so working with pallets and asking
        // for their size are switched on and off together.
        c.Set("", c.Db().QueryOne("SELECT wepalette FROM lagereinstellungen")->at(0).toBool());
    });
    // Differs from EraseAllWareneingangArtikels only in the flag: here the receipt and its links
    // to orders and notes go as well.
    add("DeleteWareningang", {{"wenr", In, Int}},
        [](ServerCall &c) { EraseAll(c, c.Int("wenr"), true); });

    add("ScanlistArtikels", {{"scannr", In, Int}, {"filialenr", In, Int}, {"", Ret, Table}},
        ScanlistArtikels);
    add("TryGetArtikelByEAN",
        {{"ean", In, Text}, {"kontonr", In, Int}, {"artnr", Out, Int}, {"", Ret, Bool}},
        TryGetArtikelByEAN);
    add("TryGetArtnrFrom", {{"imei", In, Text}, {"artnr", Out, Int}, {"", Ret, Bool}},
        TryGetArtnrFrom);
    add("AddArtikel",
        {{"WareneingangsNr", In, Int},
         {"ArtNr", In, Int},
         {"Nr", In, Int},
         {"filiale", In, Int},
         {"kontonr", In, Int},
         {"Menge", In, Float},
         {"einkaufrechnr", In, Json},
         {"einkaufnr", In, Json},
         {"", Ret, Table}},
        AddArtikel);
    add("AddArtikelsFromBestellungen",
        {{"wenr", In, Int}, {"firstartnr", In, Int}, {"bestellungen", In, Json}, {"", Ret, Int}},
        AddArtikelsFromBestellungen);
    add("GetFirstEditablePosition",
        {{"artikels", In, Table}, {"ArtNr", In, Int}, {"posnr", Out, Int}, {"", Ret, Bool}},
        GetFirstEditablePosition);
    add("UpdateArtikelMenge", {{"WareneingangsNr", In, Int}, {"nr", In, Int}, {"menge", In, Float}},
        UpdateArtikelMenge);
    add("DeleteArtikel", {{"wanr", In, Int}, {"nr", In, Int}, {"LagerBehaelter", In, Json}},
        DeleteArtikel);
    add("AddToWareneingangScanlog",
        {{"wareneingangsnr", In, Int}, {"artnr", In, Int}, {"menge", In, Float}},
        AddToWareneingangScanlog);
    add("ArtikelSerNr", {{"WareneingangsNr", In, Int}, {"", Ret, Table}}, ArtikelSerNr);
    add("AddSernr", {{"WareneingangsNr", In, Int}, {"Nr", In, Int}, {"serNr", In, Text}}, AddSernr);
    add("SaveWareneingangsSerial", {{"wenr", In, Int}, {"nr", In, Int}, {"ads", In, Table}},
        SaveWareneingangsSerial);
    add("SerialNrGenerate",
        {{"WENr", In, Int},
         {"nr", In, Int},
         {"artnr", In, Int},
         {"filiale", In, Int},
         {"_dsArtikelSerNr", In, Table},
         {"", Ret, Table}},
        SerialNrGenerate);
    add("SearchPalette", {{"behaelter", In, Text}, {"", Ret, Table}}, SearchPalette);
    add("IsPaletteInWarenEingang",
        {{"LagerBehaelterNr", In, Int},
         {"WarenEingangsNr", In, Int},
         {"WarenEingangsPosNr", In, Int},
         {"", Ret, Bool}},
        IsPaletteInWarenEingang);
    add("InsertArtikelBehaelter",
        {{"artnr", In, Int}, {"WareneingangsNr", In, Int}, {"nr", In, Int}, {"behaelter", In, Int}},
        InsertArtikelBehaelter);
    add("UpdateBestandMass",
        {{"barcode", In, Text}, {"behaelter", In, Int}, {"massnr", In, Json}, {"", Ret, Table}},
        UpdateBestandMass);
    add("Save",
        {{"LagerBehaelterNr", In, Int},
         {"ArtNr", In, Int},
         {"WarenEingangsNr", In, Int},
         {"WarenEingangsPosNr", In, Int},
         {"Menge", In, Float}},
        Save);
}
