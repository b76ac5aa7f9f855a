// TLogistikMethodsDM, stock-taking counts of storage places: up to three counts per place and
// group, each in its own scan list. Count 1 is always required; count 2 when count 1 was closed
// differing from the stock; count 3 when count 2 was closed differing from count 1. Any other
// close ends the place and books the last count as its stock. Also the article and serial-number
// checks that other screens share.

#include "core/Clock.h"
#include "core/Tables.h"
#include "logistics/Warehouse.h"

#include <QMap>
#include <QRegularExpression>

#include <set>
#include <tuple>

using namespace Lager;

namespace {

using namespace Decl;
using Support::Col;

// The right that all methods dealing with counts ask for. InvGroups, ArtBy and IsCorrectIMEI,
// which other screens can share, only require a logged-in user.
constexpr const char *kInventurRight = "LogistikInventur";

// A place of the group; refused otherwise.
void RequirePlaceInGroup(Database &db, qint64 group, qint64 lpnr)
{
    if (!db.QueryOne("SELECT 1 FROM inv_gruppenplaetze WHERE scangroupnr = ? AND lagerplatznr = ?",
                     {group, lpnr}))
        Refuse(QStringLiteral("Lagerplatz %1 gehört nicht zur Zählgruppe %2.")
                       .arg(lpnr)
                       .arg(group));
}

// The scan list: scanlistenr, scangroupnr, lagerplatznr, zaehlung, geschlossen. Refused when
// unknown, or when group or place are given and differ.
Row ScanList(Database &db, qint64 nr, std::optional<qint64> group = {},
             std::optional<qint64> lpnr = {})
{
    const auto r = db.QueryOne("SELECT scanlistenr, scangroupnr, lagerplatznr, zaehlung, "
                               "geschlossen FROM inv_scanlisten WHERE scanlistenr = ?",
                               {nr});
    if (!r || (group && r->at(1).toLongLong() != *group)
        || (lpnr && r->at(2).toLongLong() != *lpnr))
        Refuse(QStringLiteral("Scanliste %1 gehört nicht zu dieser Zählung.").arg(nr));
    // Dereferencing r relies on Refuse not returning, as do the other checks here. Callers use the
    // columns by position (0 list, 1 group, 2 place, 3 count number, 4 closing time), so the
    // SELECT order must stay as it is.
    return *r;
}

// Everything that changes a list goes through this check, because a closed list has already been
// compared and perhaps booked. Methods that only read a list call ScanList instead and therefore
// also work on closed ones.
Row OpenScanList(Database &db, qint64 nr, std::optional<qint64> group = {},
                 std::optional<qint64> lpnr = {})
{
    Row r = ScanList(db, nr, group, lpnr);
    if (!r[4].isNull())
        Refuse(QStringLiteral("Scanliste %1 ist bereits abgeschlossen.").arg(nr));
    return r;
}

// A container standing on the place; refused otherwise.
void RequireContainerOnPlace(Database &db, qint64 behaelter, qint64 lpnr)
{
    // Container 0 stands for loose stock and has no row to find, so callers test for 0 first and
    // skip this check.
    if (!db.QueryOne("SELECT 1 FROM lagerbehaelter WHERE lagerbehaelternr = ? AND lagerplatznr = ?",
                     {behaelter, lpnr}))
        Refuse(QStringLiteral("Palette %1 steht nicht auf diesem Lagerplatz.").arg(behaelter));
}

using Key = std::tuple<qint64, qint64, QString>; // container (0: loose), article, serial number
using Counts = QMap<Key, double>;

// The counted-article table as sent: a row with a serial number counts 1.
Support::SentTable CountedTable(ServerCall &c)
{
    return SentRows(c, "_data", {{"artnr", Int}, {"menge", Int}, {"sernr", Text}});
}

// Turns the sent rows into totals per key. Rows with the same key add up: article 7 without a
// serial number, sent as 3 and then 2, gives 5. With an article chosen, rows of other articles are
// dropped before their quantity is looked at, so a bad quantity there is not refused.
Counts CountsOf(const Support::SentTable &t, qint64 behaelter, std::optional<qint64> only)
{
    Counts out;
    for (qsizetype i = 0; i < t.rows; ++i) {
        const qint64 artnr = IntAt(t, "artnr", i);
        if (only && artnr != *only)
            continue;
        const QString sernr = TextAt(t, "sernr", i);
        // With a serial number the sent quantity is ignored and the row is one piece, so even a
        // row sent with quantity 0 counts as 1.
        const double menge = sernr.isEmpty() ? double(IntAt(t, "menge", i)) : 1;
        if (menge < 0 || menge > kMaxMenge)
            Refuse(QStringLiteral("Ungültige Menge %1").arg(menge));
        out[{behaelter, artnr, sernr}] += menge;
    }
    return out;
}

// The stock of a container, or (behaelter 0) loose on the place.
Counts StockOf(Database &db, qint64 lpnr, qint64 behaelter, std::optional<qint64> only)
{
    Counts out;
    // The two cases use different columns: the container number for a container, the place number
    // for loose stock. The keys get the container from the parameter and not from the row, so they
    // line up with those of CountsOf.
    const auto rows = behaelter ? db.Query("SELECT artnr, sernr, menge FROM lagerbestand WHERE "
                                           "lagerbehaelternr = ?",
                                           {behaelter})
                                : db.Query("SELECT artnr, sernr, menge FROM lagerbestand WHERE "
                                           "lagerplatznr = ?",
                                           {lpnr});
    for (const Row &r : rows)
        if (!only || r[0].toLongLong() == *only)
            out[{behaelter, r[0].toLongLong(), r[1].toString()}] += r[2].toDouble();
    return out;
}

// Article totals: the check compares quantities per article, a serial number being one piece.
QMap<qint64, double> PerArticle(const Counts &counts)
{
    QMap<qint64, double> out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out[std::get<1>(it.key())] += it.value();
    return out;
}

// Compares two counts key by key, down to container and serial number. A key missing on one side
// reads as 0, so a stored zero equals an absent key. The tolerance absorbs rounding in sums of
// doubles.
bool Same(const Counts &a, const Counts &b)
{
    // The union of both key sets is needed: walking only one map would overlook what exists only
    // in the other, such as an article in stock that nobody counted.
    std::set<Key> keys;
    for (const Counts *m : {&a, &b})
        for (auto it = m->begin(); it != m->end(); ++it)
            keys.insert(it.key());
    for (const Key &k : keys)
        if (std::fabs(a.value(k) - b.value(k)) > 1e-9)
            return false;
    return true;
}

// Answers whether the sent table matches the stock, without writing anything. It is more lenient
// than the comparison in CloseList: with serial A counted and serial B in stock, both sides hold
// one piece of the article and the answer is true, while Same would call them different.
void CheckStock(ServerCall &c, qint64 behaelter)
{
    Workplace(c);
    RequireRight(c, kInventurRight);
    const qint64 lpnr = c.Int("lpnr");
    if (behaelter)
        RequireContainerOnPlace(c.Db(), behaelter, lpnr);
    const auto selected = Support::NullableInt(c, "selectedartikel");
    // Without a chosen article this stays empty, and all articles of the container or of the loose
    // stock are compared.
    const std::optional<qint64> only = selected ? std::optional<qint64>(*selected) : std::nullopt;
    const auto counted = PerArticle(CountsOf(CountedTable(c), behaelter, only));
    const auto stock = PerArticle(StockOf(c.Db(), lpnr, behaelter, only));
    bool ok = true;
    // Both maps are walked so that an article present on only one side is found too. With 4 pieces
    // in stock and no row sent, 0 is compared with 4 and the answer becomes false.
    for (const auto *m : {&counted, &stock})
        for (auto it = m->begin(); it != m->end(); ++it)
            ok = ok && std::fabs(counted.value(it.key()) - stock.value(it.key())) < 1e-9;
    c.Set("", ok);
}

// What a scan list counted, by container, article and serial number.
Counts ListCounts(Database &db, qint64 list)
{
    Counts out;
    for (const Row &r : db.Query("SELECT lagerbehaelternr, artnr, sernr, menge FROM inv_scanpos "
                                 "WHERE scanlistenr = ?",
                                 {list}))
        out[{r[0].toLongLong(), r[1].toLongLong(), r[2].toString()}] += r[3].toDouble();
    return out;
}

// Closes the list: a count that needs another is marked differing; otherwise the counted
// containers (and the loose stock, when counted) get the counted stock, each difference booked
// through the booking routine so that the journal shows it.
void CloseList(ServerCall &c, const Row &list)
{
    Database &db = c.Db();
    const qint64 nr = list[0].toLongLong(), lpnr = list[2].toLongLong();
    const int zaehlung = list[3].toInt();
    const Counts counted = ListCounts(db, nr);
    // Stock is read only for the containers recorded in inv_scanorte, with 0 for the loose stock.
    // A container on the place that was never counted is left out of both the comparison and the
    // booking.
    Counts stock;
    for (const Row &r :
         db.Query("SELECT lagerbehaelternr FROM inv_scanorte WHERE scanlistenr = ?", {nr})) {
        // The stock is read without an article filter, so the whole container is compared even if
        // articles were counted one at a time. An article in stock that has no position in the
        // list therefore counts as 0.
        const Counts part = StockOf(db, lpnr, r[0].toLongLong(), std::nullopt);
        for (auto it = part.begin(); it != part.end(); ++it)
            stock[it.key()] = it.value();
    }
    bool needsAnother = false;
    // Count 1 is measured against the stock, count 2 against count 1. For count 3 the flag stays
    // false, so the third count decides whatever it says. Example: stock 10, count 1 finds 8,
    // count 2 finds 8: count 2 confirms count 1, and 8 becomes the stock.
    if (zaehlung == 1)
        needsAnother = !Same(counted, stock);
    else if (zaehlung == 2) {
        const auto first = db.QueryOne("SELECT scanlistenr FROM inv_scanlisten WHERE scangroupnr "
                                       "= ? AND lagerplatznr = ? AND zaehlung = 1",
                                       {list[1], lpnr});
        needsAnother = first && !Same(counted, ListCounts(db, first->at(0).toLongLong()));
    }
    // The abweichend flag written here is what InvZaehlung reads to decide whether the next
    // count's list is made. The list is closed in both cases; only the flag tells whether the
    // place is finished.
    db.Exec("UPDATE inv_scanlisten SET geschlossen = ?, abweichend = ? WHERE scanlistenr = ?",
            {QString::number(Support::NowDay(), 'f', 6), needsAnother ? 1 : 0, nr});
    // Until a count settles the place, its stock stays untouched, and the next count starts from
    // the same figures.
    if (needsAnother)
        return;
    // Counted and stock keys are merged, so that pieces found but not in stock get booked in and
    // pieces in stock but not found get booked out.
    std::set<Key> keys;
    for (const Counts *m : {&counted, static_cast<const Counts *>(&stock)})
        for (auto it = m->begin(); it != m->end(); ++it)
            keys.insert(it.key());
    for (const Key &k : keys) {
        const auto &[behaelter, artnr, sernr] = k;
        const double delta = counted.value(k) - stock.value(k);
        // Exactly one of the two fields is set: the container if there is one, otherwise the place
        // itself.
        const Ort here = behaelter ? Ort{.behaelter = behaelter} : Ort{.platz = lpnr};
        if (std::fabs(delta) < 1e-9)
            continue;
        // The quantity is always positive and the direction lies in which end is filled. Counted 5
        // against stock 3 books 2 with here as the destination (nach); counted 3 against stock 5
        // books 2 with here as the source (von). The other end stays at its default.
        Buchung b{.arbplz = c.GetSession().arbplz,
                  .art = "inventur",
                  .artnr = artnr,
                  .sernr = sernr,
                  .menge = std::fabs(delta)};
        (delta > 0 ? b.nach : b.von) = here;
        Buchen(db, b);
    }
}

// Books the counted table into the scan list for the container (0: loose on the place): the
// rows of the chosen article, or all rows of the container, are replaced.
void FixMenge(ServerCall &c, qint64 behaelter, const QString &addSernr)
{
    Workplace(c);
    RequireRight(c, kInventurRight);
    const qint64 group = c.Int("scangroup"), lpnr = c.Int("lpnr");
    const auto selected = Support::NullableInt(c, "SelectedArtNr");
    // The chosen article limits both what is read from the table and, further down, what is
    // deleted from the list. Both must use the same filter, or positions of other articles would
    // be lost without being replaced.
    const std::optional<qint64> only = selected ? std::optional<qint64>(*selected) : std::nullopt;
    Counts counts = CountsOf(CountedTable(c), behaelter, only);
    if (!addSernr.isEmpty()) {
        // The added serial number arrives without a table row, so the chosen article is the only
        // source for the article part of its key.
        if (!only)
            Refuse(QStringLiteral("Eine Seriennummer braucht einen gewählten Artikel."));
        // Assigned and not added, so a serial number that is also in the sent table still counts
        // as one piece.
        counts[{behaelter, *only, addSernr}] = 1;
    }
    // The checks run in the same transaction as the writes, so list, place and container are
    // tested together with the change that depends on them.
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        RequirePlaceInGroup(db, group, lpnr);
        const Row list = OpenScanList(db, c.Int("ScanListeNr"), group, lpnr);
        // The client sends the count number beside the list number. The two must agree, otherwise
        // figures meant for one count would end up in the list of another.
        if (list[3].toInt() != c.Int("zaehlung"))
            Refuse(QStringLiteral("Scanliste %1 gehört zu einer anderen Zählung.")
                           .arg(list[0].toInt()));
        if (behaelter)
            RequireContainerOnPlace(db, behaelter, lpnr);
        // A serial added to the earlier count keeps the serials counted before.
        if (addSernr.isEmpty())
            db.Exec("DELETE FROM inv_scanpos WHERE scanlistenr = ? AND lagerbehaelternr = ? AND "
                    "(? IS NULL OR artnr = ?)",
                    {list[0], behaelter, Opt(only), Opt(only)});
        // Zero quantities are not stored. After the delete above, sending 0 for an article thus
        // removes its position. The upsert sets the quantity and does not add to it, so sending
        // the same serial number twice leaves it at 1.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > 0)
                db.Exec("INSERT INTO inv_scanpos (scanlistenr, lagerbehaelternr, artnr, sernr, "
                        "menge) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET menge = "
                        "excluded.menge",
                        {list[0], behaelter, std::get<1>(it.key()), std::get<2>(it.key()),
                         it.value()});
        // Recorded even if no position was written: this row alone tells CloseList that an empty
        // container was counted, so that its remaining stock is booked out. Counting the same
        // container again finds the row present and changes nothing.
        db.Exec("INSERT OR IGNORE INTO inv_scanorte (scanlistenr, lagerbehaelternr) VALUES (?, ?)",
                {list[0], behaelter});
        // InvZaehlung reports this flag to the client, and ClearScanlisten resets it.
        db.Exec("UPDATE inv_scanlisten SET inprogress = 1 WHERE scanlistenr = ?", {list[0]});
        if (c.Bool("closescanliste"))
            CloseList(c, list);
    });
}

// ---------------------------------------------------------------------------------------------

void InvLagerplaetze(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kInventurRight);
    const QString barcode = Scan(c, "barcode");
    // A place matches by its own barcode, by its counter-scan barcode or by a collective barcode,
    // and only if it belongs to the group. The test for an empty barcode keeps places stored
    // without one from matching. The number of hits is repeated in each row, so a collective code
    // for 3 places returns 3 rows, each saying 3.
    const auto rows = c.Db().Query(
            "WITH p AS (SELECT l.* FROM lagerplaetze l JOIN inv_gruppenplaetze g ON "
            "g.lagerplatznr = l.lagerplatznr AND g.scangroupnr = ?1 WHERE ?2 <> '' AND "
            "(l.barcode = ?2 OR l.barcodegegenscan = ?2 OR l.lagerplatznr IN (SELECT lagerplatznr "
            "FROM lagerplatz_sammelbarcode WHERE barcode = ?2))) SELECT lagerplatznr, bez, CASE "
            "WHEN platzart = 1 THEN 1 ELSE 0 END, (SELECT count(*) FROM p), lagerbereichnr FROM p "
            "ORDER BY wegfolge",
            {c.Int("scangroupnr"), barcode});
    const std::vector<int> areas = VehicleAreas(c.Db(), arbplz);
    bool inZone = true;
    std::vector<Row> out;
    for (const Row &r : rows) {
        // One place outside the areas of the vehicle is enough to make the flag false for the
        // whole answer. When no place is found, it stays true. The area number is used only here
        // and is left out of the returned rows.
        inZone = inZone && std::find(areas.begin(), areas.end(), r[4].toInt()) != areas.end();
        out.push_back({r[0], r[1], r[2], r[3]});
    }
    c.Set("InZone", inZone);
    c.SetTable("", Support::MakeTable({{"lagerplatznr", Int},
                                       {"aktplatzbez", Text},
                                       {"lagerplatzart", Int},
                                       {"anzahlplaetze", Int}},
                                      std::move(out)));
}

// The scan lists of the counts the place needs, made when first needed; asking again finds the
// same lists, so the call may be repeated.
void InvZaehlung(ServerCall &c)
{
    Workplace(c);
    RequireRight(c, kInventurRight);
    const qint64 group = c.Int("groupnr"), lpnr = c.Int("lpnr");
    RequirePlaceInGroup(c.Db(), group, lpnr);
    Row out;
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        // Count 1 is required from the start. After each pass the flag is recomputed from the list
        // just read and decides whether the next one is made.
        bool required = true;
        for (int z = 1; z <= 3; ++z) {
            if (required)
                db.Exec("INSERT OR IGNORE INTO inv_scanlisten (scangroupnr, lagerplatznr, "
                        "zaehlung) VALUES (?, ?, ?)",
                        {group, lpnr, z});
            // The list is read even when this call did not need to make it. The insert is ignored
            // if the list exists, so this query fetches the number in both cases.
            const auto r = db.QueryOne("SELECT scanlistenr, inprogress, geschlossen, abweichend "
                                       "FROM inv_scanlisten WHERE scangroupnr = ? AND "
                                       "lagerplatznr = ? AND zaehlung = ?",
                                       {group, lpnr, z});
            out.push_back(r ? r->at(0) : QVariant());
            out.push_back(r ? r->at(1) : QVariant(0));
            out.push_back(r ? r->at(2) : QVariant());
            // The next count is due only once this one is closed and marked differing. With count
            // 1 closed as differing and count 2 still open, list 2 is returned, while list 3 comes
            // back with an empty number and in-progress 0.
            required = r && !r->at(2).isNull() && r->at(3).toInt() == 1;
        }
    });
    // The loop collected number, progress and closing time count by count, but the result table
    // wants all three numbers first, then the progress flags, then the closing times. For part 1
    // and z 2 the index is 2 * 3 + 1 = 7, the progress flag of count 3.
    Row ordered;
    for (int part = 0; part < 3; ++part)
        for (int z = 0; z < 3; ++z)
            ordered.push_back(out[z * 3 + part]);
    c.SetTable("", Support::MakeTable({{"scanliste1", Int},
                                       {"scanliste2", Int},
                                       {"scanliste3", Int},
                                       {"scaninprogress1", Int},
                                       {"scaninprogress2", Int},
                                       {"scaninprogress3", Int},
                                       {"scanliste1geschlossen", Text},
                                       {"scanliste2geschlossen", Text},
                                       {"scanliste3geschlossen", Text}},
                                      {ordered}));
}

// Must keep the same order as the expressions in kArticleSelect, since the rows are matched to
// these columns by position.
const std::initializer_list<Col> kArticleCols
        = {{"artnr", Int},  {"fabrikat", Text},     {"artbez", Text},
           {"gbbez", Text}, {"sernrrequired", Int}, {"ean", Text}};
// Any requirement above 0 is reported as 2, otherwise 0. Callers append their own columns and the
// FROM clause, which must name the article table a.
const char *const kArticleSelect = "SELECT a.artnr, a.fabrikat, a.artbez, (SELECT name FROM "
                                   "gruppenstamm WHERE level = 3 AND id = a.gruppe), "
                                   "CASE WHEN a.sernrrequired > 0 THEN 2 ELSE "
                                   "0 END, a.ean";

// Looks the code up both as an EAN and as an article number, so one input may return several
// articles. For a code that is not a number, NULL is bound to the second parameter; a comparison
// with NULL is never true, which leaves only the EAN search.
void ArtBy(ServerCall &c)
{
    RequireUser(c);
    const QString code = c.Text("eanOrArtNr").trimmed().left(kMaxBarcodeChars);
    bool isNumber = false;
    const qint64 nr = code.toLongLong(&isNumber);
    c.SetTable("",
               Support::All(
                       c.Db(),
                       QByteArray(QByteArray(kArticleSelect)
                                  + " FROM artikel a WHERE a.artnr IN (SELECT artnr FROM "
                                    "artikel_ean WHERE ean = ?1) OR a.artnr = ?2 ORDER BY a.artnr")
                               .constData(),
                       {code, isNumber ? QVariant(nr) : QVariant()},
                       Support::Columns(kArticleCols)));
}

// Returns the article together with how often the serial number is known for it. UNION drops
// duplicates, so a number found both in sernr and in lagerbestand counts once. An unknown article
// gives an empty table.
void ArtBySerialNr(ServerCall &c)
{
    Workplace(c);
    RequireRight(c, kInventurRight);
    auto cols = Support::Columns(kArticleCols);
    // Goes last because the query appends its count after the shared article columns.
    cols.push_back({QStringLiteral("sercnt"), Int});
    c.SetTable("",
               Support::All(
                       c.Db(),
                       QByteArray(QByteArray(kArticleSelect)
                                  + ", (SELECT count(*) FROM (SELECT sernr FROM sernr WHERE artnr "
                                    "= a.artnr AND sernr = ?2 UNION SELECT sernr FROM lagerbestand "
                                    "WHERE artnr = a.artnr AND sernr = ?2)) FROM artikel a WHERE "
                                    "a.artnr = ?1")
                               .constData(),
                       {c.Int("artnr"), Scan(c, "sernr")}, cols));
}

// IMEI: 15 digits whose last is the Luhn check digit of the first 14.
bool IsImei(const QString &s)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{15}$"));
    if (!digits.match(s).hasMatch())
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        // Walks from the right, so i = 0 is the check digit and each odd i is a digit to be
        // doubled. For 490154203237518 the digits add up to 60, which is divisible by 10, so the
        // number passes.
        int d = s[14 - i].digitValue();
        if (i % 2 == 1) {
            d *= 2;
            // Subtracting 9 gives the digit sum of a two-digit product: 7 doubled is 14 and
            // becomes 5.
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

} // namespace

void RegisterZaehlungMethods(MethodRegistry &r)
{
    // Registers each method under the same class and with user access. The stricter demands, a
    // workplace and the stock-taking right, are checked inside the handlers.
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    add("InvGroups", {{"", Ret, Table}}, [](ServerCall &c) {
        RequireUser(c);
        Support::SetRows(c, "", {{"nr", Int}, {"bez", Text}},
                         "SELECT scangroupnr, name FROM scangruppen ORDER BY scangroupnr");
    });
    add("InvLagerplaetze",
        {{"scangroupnr", In, Int}, {"barcode", In, Text}, {"InZone", Out, Bool}, {"", Ret, Table}},
        InvLagerplaetze);
    add("InvZaehlung", {{"groupnr", In, Int}, {"lpnr", In, Int}, {"", Ret, Table}}, InvZaehlung);
    // Empties an open list so the count can start over. Positions and counted containers have to
    // go together: a container left in inv_scanorte without positions would count as empty when
    // the list is closed. The list row itself stays, so its number remains valid.
    add("ClearScanlisten", {{"scanlistenr", In, Int}}, [](ServerCall &c) {
        Workplace(c);
        RequireRight(c, kInventurRight);
        InTransaction(c.Db(), [&] {
            const Row list = OpenScanList(c.Db(), c.Int("scanlistenr"));
            c.Db().Exec("DELETE FROM inv_scanpos WHERE scanlistenr = ?", {list[0]});
            c.Db().Exec("DELETE FROM inv_scanorte WHERE scanlistenr = ?", {list[0]});
            c.Db().Exec("UPDATE inv_scanlisten SET inprogress = 0 WHERE scanlistenr = ?",
                        {list[0]});
        });
    });
    // Finds a container by its barcode, leaving out picking pallets and containers assigned to a
    // vehicle. The IS NOT NULL in the subquery is essential: a single NULL in a NOT IN list would
    // keep any row from matching.
    add("InvBehaelter", {{"behaelterbarcode", In, Text}, {"", Ret, Table}}, [](ServerCall &c) {
        Workplace(c);
        RequireRight(c, kInventurRight);
        Support::SetRows(c, "", {{"lagerbehaelternr", Int}},
                         "SELECT lagerbehaelternr FROM lagerbehaelter WHERE barcode = ? AND "
                         "kommpalette = 0 AND lagerbehaelternr NOT IN (SELECT behaelternr FROM "
                         "lagerfahrzeuge WHERE behaelternr IS NOT NULL)",
                         {Scan(c, "behaelterbarcode")});
    });
    add("ArtBy", {{"eanOrArtNr", In, Text}, {"", Ret, Table}}, ArtBy);
    add("ArtBySerialNr", {{"artnr", In, Int}, {"sernr", In, Text}, {"", Ret, Table}},
        ArtBySerialNr);
    // Lists stocked articles that have no position in the list yet, which helps before closing
    // because CloseList takes uncounted articles in a counted container as 0. Closed lists may be
    // asked about too.
    add("MissingLPArtikelinScanliste",
        {{"lpnr", In, Int}, {"scanlistenr", In, Int}, {"", Ret, Table}}, [](ServerCall &c) {
            Workplace(c);
            RequireRight(c, kInventurRight);
            const Row list = ScanList(c.Db(), c.Int("scanlistenr"), std::nullopt, c.Int("lpnr"));
            Support::SetRows(c, "",
                             {{"artnr", Int},
                              {"artbez", Text},
                              {"fabrikat", Text},
                              {"lagerbehaelternr", Int},
                              {"behaelterbarcode", Text},
                              {"bestand", Float},
                              {"ean", Text},
                              {"menge", Float}},
                             "SELECT s.artnr, a.artbez, a.fabrikat, s.lagerbehaelternr, "
                             "b.barcode, sum(s.menge), a.ean, sum(s.menge) FROM lagerbestand s "
                             "JOIN artikel a ON "
                             "a.artnr = s.artnr LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr "
                             "= s.lagerbehaelternr WHERE s.standort = ?1 AND s.artnr NOT IN "
                             "(SELECT artnr FROM inv_scanpos WHERE scanlistenr = ?2) GROUP BY "
                             "s.artnr, s.lagerbehaelternr ORDER BY s.artnr",
                             {list[2], list[0]});
        });
    add("ArtikelInScanlisteBestand",
        {{"artnr", In, Int}, {"ScanListeNr", In, Int}, {"", Ret, Float}}, [](ServerCall &c) {
            Workplace(c);
            RequireRight(c, kInventurRight);
            const Row list = ScanList(c.Db(), c.Int("ScanListeNr"));
            // An aggregate without GROUP BY returns one row even if nothing matches, so the result
            // can be dereferenced directly; ifnull turns the empty sum into 0.
            c.Set("", c.Db().QueryOne("SELECT ifnull(sum(menge), 0) FROM inv_scanpos WHERE "
                                      "scanlistenr = ? AND artnr = ?",
                                      {list[0], c.Int("artnr")})
                              ->at(0)
                              .toDouble());
        });
    add("IsArtikelBestandOK",
        {{"lpnr", In, Int},
         {"behaelter", In, Int},
         {"selectedartikel", In, Json},
         {"_data", In, Table},
         {"", Ret, Bool}},
        [](ServerCall &c) { CheckStock(c, c.Int("behaelter")); });
    add("IsArtikelBestandOK_ohnepalette",
        {{"lpnr", In, Int}, {"selectedartikel", In, Json}, {"_data", In, Table}, {"", Ret, Bool}},
        [](ServerCall &c) { CheckStock(c, 0); });
    add("FixMengeAndSave",
        {{"scangroup", In, Int},
         {"lpnr", In, Int},
         {"behaelter", In, Int},
         {"zaehlung", In, Int},
         {"SelectedArtNr", In, Json},
         {"ScanListeNr", In, Int},
         {"_data", In, Table},
         {"closescanliste", In, Bool}},
        [](ServerCall &c) { FixMenge(c, c.Int("behaelter"), QString()); });
    add("FixMengeAndSave_ohnepalette",
        {{"scangroup", In, Int},
         {"lpnr", In, Int},
         {"zaehlung", In, Int},
         {"SelectedArtNr", In, Json},
         {"ScanListeNr", In, Int},
         {"_data", In, Table},
         {"closescanliste", In, Bool},
         {"sernr", In, Text},
         {"addSerNr", In, Bool}},
        [](ServerCall &c) { FixMenge(c, 0, c.Bool("addSerNr") ? Scan(c, "sernr") : QString()); });
    add("IsCorrectIMEI", {{"val", In, Text}, {"artnr", In, Int}, {"", Ret, Bool}},
        [](ServerCall &c) {
            RequireUser(c);
            const QString val = c.Text("val").trimmed();
            const auto art = c.Db().QueryOne("SELECT imeipflicht FROM artikel WHERE artnr = ?",
                                             {c.Int("artnr")});
            // Articles that require an IMEI get the full check. For others, and for an unknown
            // article number, any text that is not empty is accepted.
            c.Set("", art && art->at(0).toInt() ? IsImei(val) : !val.isEmpty());
        });
}
