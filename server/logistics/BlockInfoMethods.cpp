// TLogistikMethodsDM, the smaller warehouse screens: block storage moved by the logged vehicle
// (whose load is the stock of the vehicle's own container), loading lists of shipment numbers,
// and the information about a scanned code with the moves it offers.

#include "core/Tables.h"
#include "logistics/Warehouse.h"

using namespace Lager;

namespace {

using namespace Decl;
using Support::Col;

// The place number under which the screens ask for the vehicle's load.
constexpr qint64 kFahrzeugPlatz = -5555;

// The logged vehicle of the workplace: fahrzeugnr, behaelternr.
Row Vehicle(ServerCall &c)
{
    // Runs the two checks that all block storage methods share: a workplace first, then the right,
    // and only then the vehicle lookup keyed by that workplace.
    const int arbplz = Workplace(c);
    RequireRight(c, "UmlagerungBlocklager");
    const auto r = c.Db().QueryOne("SELECT f.fahrzeugnr, f.behaelternr FROM "
                                   "lagerfahrzeug_anmeldung a JOIN lagerfahrzeuge f ON "
                                   "f.fahrzeugnr = a.fahrzeugnr WHERE a.arbplz = ?",
                                   {arbplz});
    // A vehicle without a container counts as not logged on, because callers use v[1] as the
    // container that holds the load. After this check v[0] and v[1] can be used without a null
    // test.
    if (!r || r->at(1).isNull())
        Refuse(QStringLiteral("Kein Fahrzeug angemeldet."));
    return *r;
}

// Demands that the place exists, is a block place (platzart 1) and is not locked. A missing, wrong
// or locked place gets the same refusal. Both transfers call it inside their transaction, so the
// check and the booking belong to the same unit of work.
void RequireBlockPlace(Database &db, qint64 lpnr)
{
    if (!db.QueryOne("SELECT 1 FROM lagerplaetze WHERE lagerplatznr = ? AND platzart = 1 AND "
                     "sperrstatus = 0",
                     {lpnr}))
        Refuse(QStringLiteral("Lagerplatz %1 ist kein freier Blocklagerplatz.").arg(lpnr));
}

// Columns are matched to the select by position, not by name: barcodegegenscan is selected twice
// so that it fills both the second and the third column. Keep this list and kPlaceSelect in the
// same order.
const std::initializer_list<Col> kPlaceCols = {{"lagerplatznr", Int},
                                               {"barcodegegenscan", Text},
                                               {"purebarcodegegenscan", Text},
                                               {"automatiklp", Int}};
// Places to load from hold loose stock; any free block place takes a load.
const char *const kPlaceSelect
        = "SELECT lagerplatznr, barcodegegenscan, barcodegegenscan, automatiklp FROM lagerplaetze "
          "p "
          "WHERE platzart = 1 AND sperrstatus = 0 AND (?1 OR EXISTS (SELECT 1 FROM lagerbestand "
          "s WHERE s.lagerplatznr = p.lagerplatznr)) ";

// Loads one article from a block place onto the vehicle and answers how much of that article the
// vehicle's container then holds. Two records change together: the stock, through Buchen, and
// fahrzeug_ladung, which remembers the place each quantity came from. FahrzeugArtikels reads the
// second and the unloading shrinks it again, so neither may be written without the other.
void ArtikelTransferToFahrzeug(ServerCall &c)
{
    const Row v = Vehicle(c);
    const qint64 from = c.Int("lagerplatzfrom"), artnr = c.Int("artnr");
    const double menge = Quantity(c.Float("menge"), false);
    const double loaded = InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        RequireBlockPlace(db, from);
        Buchen(db, {.arbplz = c.GetSession().arbplz,
                    .art = "blockumlagerung",
                    .artnr = artnr,
                    .menge = menge,
                    .von = {.platz = from},
                    .nach = {.behaelter = v[1].toLongLong()}});
        // Loading the same article from the same place again adds to the existing row: 3 and then
        // 2 leave one row of 5. That row keeps its rowid and with it its turn when the load is
        // used up. The upsert depends on a unique key in fahrzeug_ladung; without one it would
        // insert a second row instead.
        db.Exec("INSERT INTO fahrzeug_ladung (fahrzeugnr, artnr, vonlp, menge) VALUES (?, ?, ?, ?) "
                "ON CONFLICT DO UPDATE SET menge = menge + excluded.menge",
                {v[0], artnr, from, menge});
        // Read after the booking and inside the transaction, so the answer includes the quantity
        // just loaded along with what the container already held, whatever place that came from.
        return Menge(db, {.behaelter = v[1].toLongLong()}, artnr);
    });
    c.Set("", int(loaded));
}

// Unloads several articles onto one block place, artnrs[i] going with mengen[i]. One transaction
// spans the whole list, so a refusal at a later article also takes back the earlier ones. For each
// article the stock is booked in one movement, then the quantity is deducted from the recorded
// origins.
void ArtikelTransferFromFahrzeug(ServerCall &c)
{
    const Row v = Vehicle(c);
    const qint64 to = c.Int("lagerplatzto");
    const QJsonArray artnrs = ListItems(c, "artnrs"), mengen = ListItems(c, "mengen");
    // The loop runs over artnrs and uses the same index for mengen, so lists of different length
    // would pair an article with no quantity. This is a malformed call rather than a user's
    // mistake, hence error 400 and not a refusal.
    if (artnrs.size() != mengen.size())
        throw ServerError(400, QStringLiteral("artnrs und mengen sind verschieden lang"));
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        RequireBlockPlace(db, to);
        for (qsizetype i = 0; i < artnrs.size(); ++i) {
            const qint64 artnr = qint64(artnrs[i].toDouble());
            // Serves twice: first as the full quantity to book, then as the part still to be
            // deducted from the origins. Buchen must therefore come before the loop below, which
            // counts it down.
            double rest = Quantity(mengen[i].toDouble(), false);
            Buchen(db, {.arbplz = c.GetSession().arbplz,
                        .art = "blockumlagerung",
                        .artnr = artnr,
                        .menge = rest,
                        .von = {.behaelter = v[1].toLongLong()},
                        .nach = {.platz = to}});
            // The load's origins shrink in the order the parts were loaded.
            for (const Row &part : db.Query("SELECT vonlp, menge FROM fahrzeug_ladung WHERE "
                                            "fahrzeugnr = ? AND artnr = ? ORDER BY rowid",
                                            {v[0], artnr})) {
                // Takes what this origin can give, at most what is still needed. With 4 from place
                // 11 and 3 from place 12, unloading 5 takes 4 and deletes the first row, then
                // takes 1 and leaves 2 in the second.
                const double take = std::min(rest, part[1].toDouble());
                // Quantities are doubles, so an emptied origin may miss zero by a rounding error.
                // Loading 0.1 and 0.2 stores 0.30000000000000004; unloading 0.3 leaves about
                // 5.6e-17, which must delete the row and not survive as a tiny load.
                if (part[1].toDouble() - take <= 1e-9)
                    db.Exec("DELETE FROM fahrzeug_ladung WHERE fahrzeugnr = ? AND artnr = ? AND "
                            "vonlp = ?",
                            {v[0], artnr, part[0]});
                else
                    db.Exec("UPDATE fahrzeug_ladung SET menge = menge - ? WHERE fahrzeugnr = ? "
                            "AND artnr = ? AND vonlp = ?",
                            {take, v[0], artnr, part[0]});
                rest -= take;
                // The same tolerance ends the loop. Without it a remainder such as 2.8e-17 would
                // go on to the next origin and update it for nothing.
                if (rest <= 1e-9)
                    break;
            }
        }
    });
    // Answers the number of list entries, not of pieces or of distinct articles: an article named
    // twice counts twice, and empty lists give 0.
    c.Set("", int(artnrs.size()));
}

// ---------------------------------------------------------------------------------------------
// Loading lists

int LoadingListRight(ServerCall &c)
{
    // The common gate of the loading list methods. It hands the workplace number back because
    // CreateNewLadeliste stores it with the new list; the other callers need only the checks.
    const int arbplz = Workplace(c);
    RequireRight(c, "Ladeliste");
    return arbplz;
}

// Adds a shipment number to an open loading list or takes it off again, depending on AIsAdd. The
// state of the list and the presence of the number are read in the same transaction as the write,
// so the decision and the change belong together.
void EditLadeliste(ServerCall &c)
{
    LoadingListRight(c);
    const qint64 list = c.Int("AListNr");
    const QString nr = Scan(c, "ASendungsNr");
    if (nr.isEmpty())
        Refuse(QStringLiteral("Bitte eine Sendungsnummer scannen."));
    InTransaction(c.Db(), [&] {
        Database &db = c.Db();
        // Tells a missing list from a closed one, each with its own message. Refuse has to leave
        // the function by throwing, since l is dereferenced right after the test.
        const auto l = db.QueryOne("SELECT geschlossen FROM ladelisten WHERE listnr = ?", {list});
        if (!l)
            Refuse(QStringLiteral("Ladeliste %1 gibt es nicht.").arg(list));
        // IsLadelisteEditable answers the same question for the client beforehand, but the list
        // may be closed between that answer and this call, so the write depends on this test.
        if (l->at(0).toInt())
            Refuse(QStringLiteral("Ladeliste %1 ist abgeschlossen.").arg(list));
        // One lookup serves both directions: adding refuses a number that is present, removing
        // refuses one that is not. A repeated scan is thus reported instead of creating a second
        // line or deleting nothing without a word.
        const bool present = db.QueryOne("SELECT 1 FROM ladelisten_pos WHERE listnr = ? AND "
                                         "sendungsnr = ?",
                                         {list, nr})
                                     .has_value();
        if (c.Bool("AIsAdd")) {
            if (present)
                Refuse(QStringLiteral("Sendung %1 ist bereits auf der Ladeliste.").arg(nr));
            db.Exec("INSERT INTO ladelisten_pos (listnr, sendungsnr) VALUES (?, ?)", {list, nr});
        } else {
            if (!present)
                Refuse(QStringLiteral("Sendung %1 ist nicht auf der Ladeliste.").arg(nr));
            db.Exec("DELETE FROM ladelisten_pos WHERE listnr = ? AND sendungsnr = ?", {list, nr});
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Information

const std::initializer_list<Col> kVersandCols = {{"platzbarcodegegenscan", Text},
                                                 {"palette", Text},
                                                 {"typ", Int},
                                                 {"erstell_dat", DateTime},
                                                 {"artnr", Int},
                                                 {"minartbez", Text},
                                                 {"ean", Text},
                                                 {"gruppenbez", Text},
                                                 {"lagerkommissionierungnr", Int},
                                                 {"artscnt", Int},
                                                 {"fil", Int},
                                                 {"filbez", Text},
                                                 {"eany", Text}};
// Picking pallets on shipping place ?1 whose barcode contains the pattern ?2 (LIKE, escaped).
// fil and filbez: the receiving branch of the run's document (none without one); eany: the
// distinct EANs on the pallet, separated by ", ".
const char *const kVersandSelect
        = "WITH pal AS (SELECT p.barcodegegenscan, b.barcode, k.typ, k.erstell_dat, k.lknr, "
          "k.belegnr, b.lagerbehaelternr, min(s.artnr) AS "
          "artnr, count(DISTINCT s.artnr) AS cnt FROM lagerbehaelter b JOIN lagerplaetze p ON "
          "p.lagerplatznr = b.lagerplatznr JOIN lagerkommissionierung k ON k.palette = "
          "b.lagerbehaelternr LEFT JOIN lagerbestand s ON s.lagerbehaelternr = b.lagerbehaelternr "
          "WHERE b.kommpalette = 1 AND p.platzart = 5 AND p.lagerplatznr = ?1 AND b.barcode LIKE "
          "?2 ESCAPE '\\' GROUP BY b.lagerbehaelternr) SELECT pal.barcodegegenscan, pal.barcode, "
          "pal.typ, pal.erstell_dat, pal.artnr, a.artbez, a.ean, (SELECT name FROM gruppenstamm "
          "WHERE level = 3 AND id = a.gruppe), pal.lknr, pal.cnt, kb.filiale, f.bez, (SELECT "
          "group_concat(e.ean, ', ') FROM (SELECT DISTINCT a2.ean FROM lagerbestand s2 JOIN "
          "artikel a2 ON a2.artnr = s2.artnr WHERE s2.lagerbehaelternr = pal.lagerbehaelternr "
          "ORDER BY a2.ean) e) FROM pal LEFT JOIN artikel a ON a.artnr = pal.artnr LEFT JOIN "
          "kommbelege kb ON kb.belegnr = pal.belegnr LEFT JOIN filialen f ON f.filiale = "
          "kb.filiale ORDER BY pal.barcode";

// Belongs by position to the container select in BehaelterOrLagerPlatzInfo. There umlagerungtyp
// comes from a transfer in status 0 or 1 and is null without one, and isinwe is 1 only while the
// container stands on a place of platzart 2.
const std::initializer_list<Col> kBehaelterCols = {{"lagerbehaelternr", Int},
                                                   {"behaelterbarcode", Text},
                                                   {"umlagerungtyp", Int},
                                                   {"isinwe", Int},
                                                   {"lagerplatznr", Int},
                                                   {"aktplatzbez", Text},
                                                   {"massbarcode", Text},
                                                   {"bestand", Float},
                                                   {"artnr", Int},
                                                   {"ean", Text},
                                                   {"fabrikat", Text},
                                                   {"artbez", Text},
                                                   {"gruppenbez", Text},
                                                   {"farbe", Text},
                                                   {"sperrstatus", Int}};

// Belongs by position to kPlatzSelect, whose left joins keep a place without stock as one row with
// null article columns. sernrrequired is reduced to two values: 2 if the article's own value is
// above 0, otherwise 0, which also covers the empty place.
const std::initializer_list<Col> kPlatzCols = {{"lagerplatznr", Int},
                                               {"aktplatzbez", Text},
                                               {"lkbez", Text},
                                               {"lagerbehaelternr", Int},
                                               {"behaelterbarcode", Text},
                                               {"bestand", Float},
                                               {"artnr", Int},
                                               {"artbez", Text},
                                               {"fabrikat", Text},
                                               {"gruppenbez", Text},
                                               {"ean", Text},
                                               {"farbe", Text},
                                               {"symbol", Int},
                                               {"sperrstatus", Int},
                                               {"sernrrequired", Int}};
// Stock rows standing on the places ?1 (JSON list), one per container or loose article.
const char *const kPlatzSelect
        = "SELECT p.lagerplatznr, p.bez, p.lkbez, s.lagerbehaelternr, b.barcode, sum(s.menge), "
          "s.artnr, a.artbez, a.fabrikat, (SELECT name FROM gruppenstamm WHERE level = 3 AND id = "
          "a.gruppe), a.ean, a.farbe, p.symbol, "
          "p.sperrstatus, CASE WHEN "
          "a.sernrrequired > 0 THEN 2 ELSE 0 END FROM lagerplaetze p LEFT JOIN lagerbestand s ON "
          "s.standort = p.lagerplatznr LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = "
          "s.lagerbehaelternr LEFT JOIN artikel a ON a.artnr = s.artnr WHERE p.lagerplatznr IN "
          "(SELECT value FROM json_each(?1)) AND (?2 IS NULL OR s.artnr = ?2) GROUP BY "
          "p.lagerplatznr, s.lagerbehaelternr, s.artnr ORDER BY p.wegfolge, b.barcode, s.artnr";

// Turns scanned text into a LIKE pattern that finds it anywhere in a barcode, with its own
// wildcards taken literally: A_5% becomes %A\_5\%%. It works only with a query that names the
// backslash in ESCAPE, as kVersandSelect does. An empty text gives %%, which matches any barcode.
QString LikePattern(const QString &text)
{
    QString escaped = text;
    // The backslash must be doubled first. Done last, it would also double the ones just put
    // before % and _, so \% would become \\%, a literal backslash followed by a live wildcard.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Finds out what a scanned code names and answers the table that fits. The tests go in a fixed
// order: ordinary container, shipping place, picking pallet already handed over, other place,
// article. The first match decides both the rows and the set of columns, and the three flags tell
// the client which of the column sets it got.
void BehaelterOrLagerPlatzInfo(ServerCall &c)
{
    Workplace(c);
    Database &db = c.Db();
    const QString code = Scan(c, "barcode");
    bool behaelter = false, versand = false, kommPalette = false;
    TableResult out;
    // Both lookups run before any decision, because a code may name a container and a place at
    // once, and the place is needed again further down when no container branch has answered.
    const auto container = ContainerByBarcode(db, code);
    const auto place = PlaceByScan(db, code);
    // Only a container with 0 in this column is shown as an ordinary one. The others are left to
    // the picking pallet branch below, which looks for their run.
    if (container && !container->at(4).toInt()) {
        behaelter = true;
        // The left joins keep an empty container, or one that stands nowhere, as a single row with
        // nulls. Stock is not summed here: a container gives one row per stock entry, ordered by
        // article and serial number.
        out = Support::All(db,
                           "SELECT b.lagerbehaelternr, b.barcode, (SELECT umlagerungtyp FROM "
                           "lagerplatzumlagerung u WHERE u.lagerbehaelternr = b.lagerbehaelternr "
                           "AND u.status IN (0, 1) LIMIT 1), CASE WHEN p.platzart = 2 THEN 1 ELSE "
                           "0 END, b.lagerplatznr, p.bez, m.barcode, s.menge, s.artnr, a.ean, "
                           "a.fabrikat, a.artbez, (SELECT name FROM gruppenstamm WHERE level = 3 "
                           "AND id = a.gruppe), a.farbe, "
                           "ifnull(p.sperrstatus, 0) FROM "
                           "lagerbehaelter b LEFT JOIN lagerplaetze p ON p.lagerplatznr = "
                           "b.lagerplatznr LEFT JOIN lagermasse m ON m.lagermassnr = "
                           "b.lagermassnr LEFT JOIN lagerbestand s ON s.lagerbehaelternr = "
                           "b.lagerbehaelternr LEFT JOIN artikel a ON a.artnr = s.artnr WHERE "
                           "b.lagerbehaelternr = ? ORDER BY s.artnr, s.sernr",
                           {container->at(0)}, Support::Columns(kBehaelterCols));
    } else if (place && place->at(4).toInt() == kVersand) {
        // The pattern % lets every picking pallet on this place through; VersandplaetzeByBehaelter
        // uses the same query with a narrower pattern.
        versand = true;
        out = Support::All(db, kVersandSelect, {place->at(0), QStringLiteral("%")},
                           Support::Columns(kVersandCols));
    } else if (container) {
        // A picking pallet, once its run handed it over.
        const auto run = db.QueryOne("SELECT lknr FROM lagerkommissionierung WHERE palette = ? "
                                     "AND status >= 2 ORDER BY lknr DESC LIMIT 1",
                                     {container->at(0)});
        // A pallet may have carried several runs, so the highest lknr with status 2 or more is
        // taken. If there is none, all flags stay false and the code is tried as a place and as an
        // article below.
        if (run) {
            kommPalette = true;
            out = Support::All(
                    db,
                    "SELECT b.barcode, k.typ, k.erstell_dat, k.lknr FROM lagerkommissionierung "
                    "k JOIN lagerbehaelter b ON b.lagerbehaelternr = k.palette WHERE "
                    "k.lknr = ?",
                    {run->at(0)},
                    Support::Columns({{"palette", Text},
                                      {"typ", Int},
                                      {"erstell_dat", DateTime},
                                      {"lagerkommissionierungnr", Int}}));
        }
    }
    // Tests the flags and not the table, because a shipping place without pallets has been
    // recognised although its table is empty. Such a result must not be replaced by the general
    // place information.
    if (!behaelter && !versand && !kommPalette) {
        if (place) {
            // The query expects a JSON list, so place 12 is passed as [12]. The null for ?2
            // switches the article filter off, and everything standing on the place is listed.
            out = Support::All(
                    db, kPlatzSelect,
                    {QByteArray(QByteArray("[") + place->at(0).toByteArray() + "]"), QVariant()},
                    Support::Columns(kPlatzCols));
        } else if (const auto artnr = ArticleByCode(db, code)) {
            // Builds the list of places where the article stands, such as [3,7]. The comma depends
            // on the length: it is left out while only the opening bracket is there. Without stock
            // the list is [] and the answer has no rows.
            QByteArray places = "[";
            for (const Row &r : db.Query("SELECT DISTINCT standort FROM lagerbestand WHERE artnr "
                                         "= ? AND standort IS NOT NULL",
                                         {*artnr}))
                places += (places.size() > 1 ? "," : "") + r[0].toByteArray();
            // The article number goes along as ?2, so other goods on the same places are left out.
            out = Support::All(db, kPlatzSelect, {QByteArray(places + "]"), *artnr},
                               Support::Columns(kPlatzCols));
        } else {
            // An unknown code is no error: the client gets an empty table with the columns of a
            // place.
            out = Support::MakeTable(kPlatzCols, {});
        }
    }
    // At most one of the flags is true. All three false means that the table has the columns of
    // kPlatzCols, whether a place, an article or nothing was found.
    c.Set("foundbehaelter", behaelter);
    c.Set("foundVersandplatz", versand);
    c.Set("foundKommissionPalette", kommPalette);
    c.SetTable("", std::move(out));
}

// A picking run whose pallet was handed over: lknr, palette, belegnr.
Row HandedOverRun(Database &db, qint64 lknr)
{
    // The null test on palette matters to the callers, which use run[1] as a container number
    // without testing it again. An unknown run and one that has not got this far are refused
    // alike.
    const auto r = db.QueryOne("SELECT lknr, palette, belegnr FROM lagerkommissionierung WHERE "
                               "lknr = ? AND status >= 2 AND palette IS NOT NULL",
                               {lknr});
    if (!r)
        Refuse(QStringLiteral("Kommissionierpalette %1 ist nicht abgestellt.").arg(lknr));
    return *r;
}

// Shipping places a pallet may move to: free shipping places other than its own.
const char *const kVersandplaetzeFor
        = "SELECT p.barcodegegenscan, p.lagerplatznr FROM lagerplaetze p WHERE p.platzart = 5 "
          "AND p.sperrstatus = 0 AND p.lagerplatznr IS NOT (SELECT lagerplatznr FROM "
          "lagerbehaelter WHERE lagerbehaelternr = ?) ORDER BY p.wegfolge";

// Books goods out of a container at once for another branch or store. The target is checked before
// the container, and nothing is written until all checks have passed.
void SofortUmlag(ServerCall &c)
{
    Workplace(c);
    RequireRight(c, "Sofortumlagerung");
    const Session &s = c.GetSession();
    const qint64 fil = c.Int("fil"), lag = c.Int("lag");
    // Only the pair is compared: from branch 3, store 1, a transfer to branch 3, store 2 is
    // allowed. UmlagerungFilialenAndLaeger leaves out the same pair when it lists the targets.
    if (fil == s.filiale && lag == s.lager)
        Refuse(QStringLiteral("Wählen Sie eine andere Filiale."));
    if (!c.Db().QueryOne("SELECT 1 FROM lager WHERE filiale = ? AND lager = ?", {fil, lag}))
        Refuse(QStringLiteral("Wählen Sie eine Filiale."));
    const qint64 behaelter = c.Int("behalternr");
    if (!ContainerByNr(c.Db(), behaelter))
        Refuse(QStringLiteral("Behälter %1 existiert nicht").arg(behaelter));
    // The goods leave this warehouse for the other branch and store; the journal keeps the line.
    InTransaction(c.Db(), [&] {
        // Only von is given and no nach: unlike the block transfers above, this booking puts the
        // quantity on no other place or container.
        Buchen(c.Db(), {.arbplz = s.arbplz,
                        .art = "sofortumlagerung",
                        .artnr = c.Int("artnr"),
                        .menge = Quantity(c.Float("menge"), false),
                        .von = {.behaelter = behaelter}});
    });
}

} // namespace

// Registers the methods with their parameters in wire order; an empty name with Ret is the answer.
// Short queries stand here as lambdas, the longer handlers above.
void RegisterBlockInfoMethods(MethodRegistry &r)
{
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        // Every method gets the same Access::User, so the registry does not tell warehouse rights
        // apart. Each handler starts with Workplace, directly or through Vehicle or
        // LoadingListRight, and asks for any further right itself; a new method has to do the
        // same.
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    add("LagerplaetzeForBlockUmlagerung", {{"iseinlagerung", In, Bool}, {"", Ret, Table}},
        [](ServerCall &c) {
            // Called for its checks alone; the list does not depend on which vehicle is logged on.
            Vehicle(c);
            // kPlaceSelect ends inside its WHERE clause, so a caller can append either an ORDER
            // BY, as here, or a further condition, as LagerplatzInfo does. The joined text is a
            // temporary that lives until the whole statement ends, so the pointer stays valid
            // during the query.
            c.SetTable(
                    "",
                    Support::All(
                            c.Db(),
                            QByteArray(QByteArray(kPlaceSelect) + "ORDER BY wegfolge").constData(),
                            {c.Bool("iseinlagerung")}, Support::Columns(kPlaceCols)));
        });
    add("LagerplatzInfo", {{"iseinlagerung", In, Bool}, {"barcode", In, Text}, {"", Ret, Table}},
        [](ServerCall &c) {
            Vehicle(c);
            // Applies the same rule as the list, so a scanned place is found only if it would also
            // have been offered: with iseinlagerung false, a block place without loose stock gives
            // an empty table.
            c.SetTable("", Support::All(c.Db(),
                                        QByteArray(QByteArray(kPlaceSelect)
                                                   + "AND (barcode = ?2 OR barcodegegenscan = ?2)")
                                                .constData(),
                                        {c.Bool("iseinlagerung"), Scan(c, "barcode")},
                                        Support::Columns(kPlaceCols)));
        });
    add("LagerplatzArtikelInfo",
        {{"aLagerplatznr", In, Int}, {"aEAN", In, Text}, {"ausactive", In, Bool}, {"", Ret, Table}},
        [](ServerCall &c) {
            const Row v = Vehicle(c);
            const qint64 lp = c.Int("aLagerplatznr");
            // An unknown code is passed on as null. No row equals null in SQL, so the answer is an
            // empty table and not an error.
            const auto artnr = ArticleByCode(c.Db(), Scan(c, "aEAN"));
            // The CASE picks the source: place -5555 reads the vehicle's own container, any other
            // number the loose stock of that place. The sum is selected twice because bestand and
            // amount start out with the same value.
            Support::SetRows(c, "",
                             {{"artnr", Int},
                              {"artbez", Text},
                              {"fabrikat", Text},
                              {"bestand", Float},
                              {"amount", Float}},
                             "SELECT s.artnr, a.artbez, a.fabrikat, sum(s.menge), sum(s.menge) "
                             "FROM lagerbestand s JOIN artikel a ON a.artnr = s.artnr WHERE "
                             "s.artnr = ?1 AND (CASE WHEN ?2 = ?3 THEN s.lagerbehaelternr = ?4 "
                             "ELSE s.lagerplatznr = ?2 END) GROUP BY s.artnr",
                             {artnr ? QVariant(*artnr) : QVariant(), lp, kFahrzeugPlatz, v[1]});
        });
    add("ArtikelsInLagerplatz", {{"lpnr", In, Int}, {"", Ret, Table}}, [](ServerCall &c) {
        Vehicle(c);
        // Counts loose stock only, as the condition is on lagerplatznr. Several stock entries of
        // one article, for instance with different serial numbers, become one row.
        Support::SetRows(c, "",
                         {{"artnr", Int},
                          {"artbez", Text},
                          {"fabrikat", Text},
                          {"farbe", Text},
                          {"ean", Text},
                          {"bestand", Float},
                          {"menge", Float}},
                         "SELECT s.artnr, a.artbez, a.fabrikat, a.farbe, a.ean, sum(s.menge), "
                         "sum(s.menge) FROM lagerbestand s JOIN artikel a ON a.artnr = s.artnr "
                         "WHERE s.lagerplatznr = ? GROUP BY s.artnr ORDER BY s.artnr",
                         {c.Int("lpnr")});
    });
    add("FahrzeugArtikels", {{"vonLP", In, Json}, {"", Ret, Table}}, [](ServerCall &c) {
        const Row v = Vehicle(c);
        // Null asks for the whole load, a number for what came from that place. With 4 pieces from
        // place 11 and 3 from place 12, null gives one row of 7 and vonLP 11 gives 4. This is why
        // the query reads fahrzeug_ladung: the stock in the container does not know its origins.
        const auto from = Support::NullableInt(c, "vonLP");
        // wegoptlpbarcode: the first block place on the route that already holds the article.
        Support::SetRows(c, "",
                         {{"artnr", Int},
                          {"ean", Text},
                          {"artbez", Text},
                          {"fabrikat", Text},
                          {"bestand", Float},
                          {"amount", Float},
                          {"wegoptlpbarcode", Text}},
                         "SELECT l.artnr, a.ean, a.artbez, a.fabrikat, sum(l.menge), "
                         "sum(l.menge), (SELECT p.barcodegegenscan FROM lagerplaetze p WHERE "
                         "p.platzart = 1 AND p.sperrstatus = 0 AND EXISTS (SELECT 1 FROM "
                         "lagerbestand s WHERE s.lagerplatznr = p.lagerplatznr AND s.artnr = "
                         "l.artnr) ORDER BY p.wegfolge LIMIT 1) FROM fahrzeug_ladung l JOIN "
                         "artikel a ON a.artnr = l.artnr WHERE l.fahrzeugnr = ?1 AND (?2 IS NULL "
                         "OR l.vonlp = ?2) GROUP BY l.artnr ORDER BY l.artnr",
                         {v[0], from ? QVariant(*from) : QVariant()});
    });
    add("ArtikelTransferToFahrzeug",
        {{"lagerplatzfrom", In, Int}, {"artnr", In, Int}, {"menge", In, Float}, {"", Ret, Int}},
        ArtikelTransferToFahrzeug);
    add("ArtikelTransferFromFahrzeug",
        {{"lagerplatzto", In, Int}, {"artnrs", In, Json}, {"mengen", In, Json}, {"", Ret, Int}},
        ArtikelTransferFromFahrzeug);

    add("Ladelisten", {{"", Ret, Table}}, [](ServerCall &c) {
        LoadingListRight(c);
        // Closed lists are included, since nothing filters on geschlossen. The left join keeps a
        // list whose user is not found, with an empty username.
        Support::SetRows(c, "",
                         {{"listnr", Int},
                          {"pdlogo", Text},
                          {"paketdienst", Text},
                          {"arbplz", Int},
                          {"username", Text}},
                         "SELECT l.listnr, p.bild, p.name, l.arbplz, b.username FROM ladelisten l "
                         "JOIN paketdienste p ON p.pdid = l.pdid LEFT JOIN benutzer b ON "
                         "b.usernr = l.usernr ORDER BY l.listnr");
    });
    add("PaketDienste", {{"", Ret, Table}}, [](ServerCall &c) {
        LoadingListRight(c);
        Support::SetRows(c, "", {{"pdid", Int}, {"name", Text}, {"bild", Text}},
                         "SELECT pdid, name, bild FROM paketdienste ORDER BY pdid");
    });
    add("CreateNewLadeliste", {{"APDID", In, Int}, {"", Ret, Int}}, [](ServerCall &c) {
        const int arbplz = LoadingListRight(c);
        // Checked first because Ladelisten joins the parcel services strictly: a list with an
        // unknown pdid would be stored but never shown.
        if (!c.Db().QueryOne("SELECT 1 FROM paketdienste WHERE pdid = ?", {c.Int("APDID")}))
            Refuse(QStringLiteral("Paketdienst %1 gibt es nicht.").arg(c.Int("APDID")));
        // For an INSERT, Exec gives back the new key, which is the list number the client needs
        // for the calls that follow.
        c.Set("", c.Db().Exec("INSERT INTO ladelisten (pdid, arbplz, usernr) VALUES (?, ?, ?)",
                              {c.Int("APDID"), arbplz, c.GetSession().userNr}));
    });
    add("IsLadelisteEditable", {{"AListNr", In, Int}, {"", Ret, Bool}}, [](ServerCall &c) {
        LoadingListRight(c);
        // A list that does not exist also answers false; only EditLadeliste tells the two cases
        // apart.
        c.Set("", c.Db().QueryOne("SELECT 1 FROM ladelisten WHERE listnr = ? AND geschlossen = 0",
                                  {c.Int("AListNr")})
                          .has_value());
    });
    add("LadelisteDetail", {{"AListNr", In, Int}, {"", Ret, Table}}, [](ServerCall &c) {
        LoadingListRight(c);
        // Sorted by rowid, so the numbers appear in the order they were added. An unknown list
        // gives an empty table.
        Support::SetRows(c, "", {{"sendungsnr", Text}},
                         "SELECT sendungsnr FROM ladelisten_pos WHERE listnr = ? ORDER BY rowid",
                         {c.Int("AListNr")});
    });
    add("EditLadeliste", {{"AListNr", In, Int}, {"ASendungsNr", In, Text}, {"AIsAdd", In, Bool}},
        EditLadeliste);

    add("BehaelterOrLagerPlatzInfo",
        {{"barcode", In, Text},
         {"foundbehaelter", Out, Bool},
         {"foundVersandplatz", Out, Bool},
         {"foundKommissionPalette", Out, Bool},
         {"", Ret, Table}},
        BehaelterOrLagerPlatzInfo);
    add("VersandplaetzeByBehaelter",
        {{"aBehaelter", In, Text}, {"aVersandPlatz", In, Text}, {"", Ret, Table}},
        [](ServerCall &c) {
            Workplace(c);
            const auto place = PlaceByScan(c.Db(), Scan(c, "aVersandPlatz"));
            // An unknown place is bound as null and matches no row, and a place that is not a
            // shipping place fails the query's own platzart test, so both give an empty table. The
            // container text may be any part of the barcode; left empty, it lists every picking
            // pallet on the place.
            c.SetTable("", Support::All(c.Db(), kVersandSelect,
                                        {place ? place->at(0) : QVariant(),
                                         LikePattern(Scan(c, "aBehaelter"))},
                                        Support::Columns(kVersandCols)));
        });
    add("KommissionPaletteArtikels", {{"kommnr", In, Int}, {"", Ret, Table}}, [](ServerCall &c) {
        Workplace(c);
        // Reads the present stock of the run's pallet, summed per article, and not what the run
        // once asked for. The status is not tested, so a run that has not been handed over is
        // answered too.
        Support::SetRows(c, "",
                         {{"artnr", Int},
                          {"artbez", Text},
                          {"gruppenbez", Text},
                          {"ean", Text},
                          {"menge", Float}},
                         "SELECT s.artnr, a.artbez, (SELECT name FROM gruppenstamm WHERE level = 3 "
                         "AND id = a.gruppe), a.ean, "
                         "sum(s.menge) FROM "
                         "lagerkommissionierung k JOIN lagerbestand s ON s.lagerbehaelternr = "
                         "k.palette JOIN artikel a ON a.artnr = s.artnr WHERE k.lknr = ? GROUP BY "
                         "s.artnr ORDER BY s.artnr",
                         {c.Int("kommnr")});
    });
    add("AvailableVersandplacesFor",
        {{"kommPalettenr", In, Int}, {"empfaenger", Out, Text}, {"", Ret, Table}},
        [](ServerCall &c) {
            Workplace(c);
            const Row run = HandedOverRun(c.Db(), c.Int("kommPalettenr"));
            const auto beleg = c.Db().QueryOne(
                    "SELECT empfaenger FROM kommbelege WHERE belegnr = ?", {run[2]});
            // A run without a document, or with one that is not found, gives an empty recipient
            // instead of an error, so the places are still offered.
            c.Set("empfaenger", beleg ? beleg->at(0).toString() : QString());
            // The query leaves out the pallet's present place with IS NOT instead of <>. For a
            // pallet that stands nowhere the inner select is null, and <> would then drop every
            // place, while IS NOT keeps them all.
            c.SetTable("", Support::All(c.Db(), kVersandplaetzeFor, {run[1]},
                                        Support::Columns({{"barcodegegenscan", Text},
                                                          {"lagerplatznr", Int}})));
        });
    add("ChangeVersandPlatz", {{"KommPaletteNr", In, Int}, {"NewVersandPlatz", In, Int}},
        [](ServerCall &c) {
            Workplace(c);
            // Both changes are offered by the information screen only, so they take its right.
            RequireRight(c, "LogistikInformation");
            // The run is read, the target checked and both changes made in one transaction. If
            // only the pallet moved, uebergabeplatz would go on naming the old place.
            InTransaction(c.Db(), [&] {
                const Row run = HandedOverRun(c.Db(), c.Int("KommPaletteNr"));
                bool offered = false;
                // Runs the very query that AvailableVersandplacesFor offers from, so the list and
                // the check cannot drift apart. It also catches a place that was locked since the
                // list was fetched, and a move to the place where the pallet already stands.
                for (const Row &p : c.Db().Query(kVersandplaetzeFor, {run[1]}))
                    offered = offered || p[1].toLongLong() == c.Int("NewVersandPlatz");
                if (!offered)
                    Refuse(QStringLiteral("Versandplatz %1 steht nicht zur Auswahl.")
                                   .arg(c.Int("NewVersandPlatz")));
                BehaelterBewegen(c.Db(), c.GetSession().arbplz, run[1].toLongLong(),
                                 c.Int("NewVersandPlatz"), std::nullopt);
                // The run keeps its own copy of the place where the pallet was handed over, which
                // has to follow the pallet.
                c.Db().Exec("UPDATE lagerkommissionierung SET uebergabeplatz = ? WHERE lknr = ?",
                            {c.Int("NewVersandPlatz"), run[0]});
            });
        });
    add("UmlagerungFilialenAndLaeger", {{"", Ret, Table}}, [](ServerCall &c) {
        Workplace(c);
        RequireRight(c, "Sofortumlagerung");
        const Session &s = c.GetSession();
        // Leaves out the session's own store but keeps other stores of the same branch, matching
        // what SofortUmlag accepts as a target.
        Support::SetRows(
                c, "", {{"filiale", Int}, {"filialebez", Text}, {"lager", Int}, {"lagerbez", Text}},
                "SELECT f.filiale, f.bez, l.lager, l.bez FROM lager l JOIN filialen f ON "
                "f.filiale = l.filiale WHERE NOT (l.filiale = ? AND l.lager = ?) ORDER "
                "BY f.filiale, l.lager",
                {s.filiale, s.lager});
    });
    add("SofortUmlag",
        {{"behalternr", In, Int},
         {"artnr", In, Int},
         {"fil", In, Int},
         {"lag", In, Int},
         {"menge", In, Float}},
        SofortUmlag);
    add("ChangeBehaelterMass", {{"behNr", In, Int}, {"massNR", In, Int}}, [](ServerCall &c) {
        Workplace(c);
        RequireRight(c, "LogistikInformation");
        // An UPDATE that matches no row succeeds silently, so without this test a wrong container
        // number would look like a successful change.
        if (!ContainerByNr(c.Db(), c.Int("behNr")))
            Refuse(QStringLiteral("Behälter %1 existiert nicht").arg(c.Int("behNr")));
        // The container information finds the size through a left join, so an unknown number would
        // be stored without complaint and then show up as an empty massbarcode.
        if (!c.Db().QueryOne("SELECT 1 FROM lagermasse WHERE lagermassnr = ?", {c.Int("massNR")}))
            Refuse(QStringLiteral("Lagermaß %1 ist unbekannt.").arg(c.Int("massNR")));
        c.Db().Exec("UPDATE lagerbehaelter SET lagermassnr = ? WHERE lagerbehaelternr = ?",
                    {c.Int("massNR"), c.Int("behNr")});
    });
}
