// TInventurMethodsDM: stock-taking scan lists and the look-up of scanned codes.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "core/WireFormat.h"
#include "search/SearchSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Support::All;

namespace {

using namespace Decl;

// Describes the lines of one scan list for GetScanliste. The descriptions pair with that method's
// SELECT by position, so a column added, dropped or moved here needs the same change there.
std::vector<TableColumn> DetailColumns()
{
    return {{QStringLiteral("nr"), Int, 0, false},  {QStringLiteral("artnr"), Int, 0, false},
            {QStringLiteral("artbez"), Text, 80},   {QStringLiteral("fabrikat"), Text, 30},
            {QStringLiteral("ean"), Text, 20},      {QStringLiteral("sernr"), Text, 40},
            {QStringLiteral("sernrrequired"), Int}, {QStringLiteral("menge"), Float}};
}

// Creating, filling, correcting and closing scan lists is the counters' right; a user without it
// may still read the lists and shelves.
const QString kCountRight = QStringLiteral("InventurErfassen");

// Gives the refusal one wording. The handlers that use it call it as their first step, so a
// missing right is reported before an unknown or closed list is.
void RequireCountRight(ServerCall &c)
{
    Support::RequireRight(c, kCountRight,
                          QStringLiteral("Keine Berechtigung zum Erfassen der Inventur"));
}

// A scan list that can still be changed; 500 when it is unknown or closed.
void RequireOpen(ServerCall &c, qint64 scanlistenr)
{
    // A single read answers both questions: no row means the list is unknown, and a row carries
    // its closed flag.
    const auto row = c.Db().QueryOne("SELECT geschlossen FROM scanlisten WHERE scanlistenr = ?",
                                     {scanlistenr});
    // This test has to come first, because without a row there is no value to read in the test for
    // the closed state.
    if (!row)
        throw ServerError(500, QStringLiteral("Scanliste %1 existiert nicht").arg(scanlistenr));
    if (row->at(0).toBool())
        throw ServerError(500, QStringLiteral("Scanliste %1 ist abgeschlossen").arg(scanlistenr));
}

// Offers the lists that can still be counted. Closed ones are left out here but still appear in
// Getscanlistekopf.
void GetScanlisten(ServerCall &c)
{
    TableResult t = All(c.Db(),
                        "SELECT scanlistenr, name, datum FROM scanlisten WHERE geschlossen = 0 "
                        "ORDER BY scanlistenr",
                        {},
                        {{QStringLiteral("scanlistenr"), Int, 0, false},
                         {QStringLiteral("name"), Text, 60},
                         {QStringLiteral("datum"), DateTime}});
    // createscanliste stores datum as ISO text, while the column is declared as DateTime, so each
    // text is turned into a day number before the table goes out.
    for (auto &row : t.rows) {
        bool ok = false;
        // Index 2 is datum, the third column of the SELECT above. Reordering that SELECT would
        // convert the wrong field.
        row[2] = WireFormat::DayNumberFromText(row[2].toString(), &ok);
    }
    c.SetTable("", std::move(t));
}

// Starts a list from a name alone. Only name and datum are written, so group, shelf, count number
// and the two state flags take whatever the table gives a new row. The result of the insert is the
// method's return value.
void createscanliste(ServerCall &c)
{
    RequireCountRight(c);
    // Trimming comes before the test for emptiness, so a name made only of blanks is refused, and
    // " Lager A " is stored as "Lager A".
    const QString name = c.Text("name").trimmed();
    if (name.isEmpty())
        throw ServerError(500, QStringLiteral("Die Scanliste braucht einen Namen"));
    // This is the server's local time, not UTC, written as yyyy-MM-ddTHH:mm:ss, the text that
    // GetScanlisten later converts back.
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    c.Set("", c.Db().Exec("INSERT INTO scanlisten (name, datum) VALUES (?, ?)", {name, now}));
}

// Closing goes one way here: no method in this file sets geschlossen back to 0. Closing a list a
// second time fails in RequireOpen instead of passing quietly.
void closescanliste(ServerCall &c)
{
    RequireCountRight(c);
    RequireOpen(c, c.Int("scanlistenr"));
    c.Db().Exec("UPDATE scanlisten SET geschlossen = 1 WHERE scanlistenr = ?",
                {c.Int("scanlistenr")});
}

// Reads one list without asking for the counting right or for an open list, so closed lists stay
// readable. An unknown number yields an empty table, not an error. The inner join leaves out a
// line whose article has no row in artikel.
void GetScanliste(ServerCall &c)
{
    c.SetTable("", All(c.Db(),
                       "SELECT d.nr, d.artnr, a.artbez, a.fabrikat, d.ean, d.sernr, "
                       "a.sernrrequired, d.menge "
                       "FROM scanlistedetail d JOIN artikel a ON a.artnr = d.artnr "
                       "WHERE d.scanlistenr = ? ORDER BY d.nr",
                       {c.Int("scanlistenr")}, DetailColumns()));
}

// Removes one line of an open list. The checks run from right to list to line, so the message
// names the first thing that is wrong.
void deletescanlistedetail(ServerCall &c)
{
    RequireCountRight(c);
    RequireOpen(c, c.Int("scanlistenr"));
    // A line that is not (or no longer) on the list is an error the client must hear of, not a
    // deletion that silently did nothing.
    if (!c.Db().QueryOne("SELECT 1 FROM scanlistedetail WHERE scanlistenr = ? AND nr = ?",
                         {c.Int("scanlistenr"), c.Int("nr")}))
        throw ServerError(500, QStringLiteral("Zeile %1 der Scanliste %2 existiert nicht")
                                       .arg(c.Int("nr"))
                                       .arg(c.Int("scanlistenr")));
    // The list number stays in the condition next to nr. RequireOpen has checked this list only,
    // so a line of another, perhaps closed, list must not be reached through its nr.
    c.Db().Exec("DELETE FROM scanlistedetail WHERE scanlistenr = ? AND nr = ?",
                {c.Int("scanlistenr"), c.Int("nr")});
}

// Records one scan as one line with menge 1. It does not look for an earlier line of the same
// article, so scanning an article twice asks for two lines. A different quantity is set afterwards
// with ChangeScanListeDetailMenge.
void Addscanlistedetail(ServerCall &c)
{
    RequireCountRight(c);
    RequireOpen(c, c.Int("scanlistenr"));
    // The article is checked before anything is written, so an unknown number neither marks the
    // list as in progress nor leaves a line that the join in GetScanliste would hide.
    if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {c.Int("artnr")}))
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(c.Int("artnr")));
    // The first line starts the count of the list's shelf.
    c.Db().Exec("UPDATE scanlisten SET inprogress = 1 WHERE scanlistenr = ?",
                {c.Int("scanlistenr")});
    // The result of the insert goes back to the client as the method's return value.
    c.Set("", c.Db().Exec("INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge) "
                          "VALUES (?, ?, ?, ?, 1)",
                          {c.Int("scanlistenr"), c.Int("artnr"), c.Text("ean"), c.Text("sernr")}));
}

// Replaces the quantity of a line and does not add to it: a line at 1 that is sent 5 ends at 5.
void ChangeScanListeDetailMenge(ServerCall &c)
{
    RequireCountRight(c);
    RequireOpen(c, c.Int("scanlistenr"));
    const double menge = c.Float("menge");
    // The comparison is negated on purpose of its effect on NaN: NaN >= 0 is false, so NaN is
    // refused together with negative values, which menge < 0 would let through. Zero is accepted.
    if (!(menge >= 0))
        throw ServerError(500, QStringLiteral("Ungültige Menge"));
    c.Db().Exec("UPDATE scanlistedetail SET menge = ? WHERE scanlistenr = ? AND nr = ?",
                {menge, c.Int("scanlistenr"), c.Int("nr")});
}

// Resolves a scanned code in two steps, first as an EAN and then as a serial number. A code that
// exists as both is therefore taken as an EAN. The return value tells whether either step found an
// article.
void SearchEAN(ServerCall &c)
{
    const QString code = c.Text("ean");
    // The three output values are set before the look-ups, so the path that finds nothing also
    // answers with defined values: artnr 0, sernrrequired false and an empty ean_found.
    c.Set("artnr", 0);
    c.Set("sernrrequired", false);
    c.Set("ean_found", QString());
    if (const auto byEan = c.Db().QueryOne("SELECT a.artnr, a.sernrrequired FROM artikel_ean e "
                                           "JOIN artikel a ON a.artnr = e.artnr WHERE e.ean = ?",
                                           {code})) {
        // On this path ean_found stays empty, because the scanned code is itself the EAN.
        c.Set("artnr", byEan->at(0));
        c.Set("sernrrequired", byEan->at(1).toBool());
        c.Set("", true);
        return;
    }
    // A serial number: the article and its main EAN, under which the code is recorded.
    if (const auto bySernr
        = c.Db().QueryOne("SELECT a.artnr, a.sernrrequired, a.ean FROM sernr s "
                          "JOIN artikel a ON a.artnr = s.artnr WHERE s.sernr = ?",
                          {code})) {
        c.Set("artnr", bySernr->at(0));
        c.Set("sernrrequired", bySernr->at(1).toBool());
        c.Set("ean_found", bySernr->at(2));
        c.Set("", true);
        return;
    }
    // Neither look-up matched, so the defaults set at the top go out together with false.
    c.Set("", false);
}

// Lines in bulk: "scanlistenr" and "artnr" in every row, "ean", "sernr" and "menge" (default
// 1) where the data set has them. A new line gets its own number; a sent "nr" is not taken.
void insertscanlistedetail(ServerCall &c)
{
    // The sent table is read and its required columns are checked before the transaction starts,
    // so a malformed table is turned away without touching the database.
    const Support::SentTable q = Support::ReadSentTable(c.Json("q"), "q");
    q.Require({"scanlistenr", "artnr"});
    // The rows stand or fall together. If row 3 names an unknown article, the exception leaves the
    // transaction and rows 1 and 2 are not kept either.
    InTransaction(c.Db(), [&] {
        for (qsizetype i = 0; i < q.rows; ++i) {
            const qint64 list = q.At("scanlistenr", i).toInteger();
            const qint64 artnr = q.At("artnr", i).toInteger();
            // The fallback of 1 applies to any value that is not a number, a null included, and so
            // matches the quantity that Addscanlistedetail records for a single scan.
            const double menge = q.At("menge", i).toDouble(1);
            // Each row carries its own list number and one table may mix several lists, so the
            // open check belongs inside the loop.
            RequireOpen(c, list);
            if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnr}))
                throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
            // Same rule as in ChangeScanListeDetailMenge: 0 passes, negative values and NaN do
            // not.
            if (!(menge >= 0))
                throw ServerError(500, QStringLiteral("Ungültige Menge"));
            c.Db().Exec(
                    "INSERT INTO scanlistedetail (scanlistenr, artnr, ean, sernr, menge) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {list, artnr, q.At("ean", i).toString(), q.At("sernr", i).toString(), menge});
        }
    });
}

// Deletes the lines named by "scanlistenr" and "nr" of every row.
void deletefromscanlistedetail(ServerCall &c)
{
    const Support::SentTable q = Support::ReadSentTable(c.Json("q"), "q");
    q.Require({"scanlistenr", "nr"});
    // One transaction covers the whole table, so a closed or unknown list in a later row also
    // undoes the deletions of the rows before it.
    InTransaction(c.Db(), [&] {
        for (qsizetype i = 0; i < q.rows; ++i) {
            const qint64 list = q.At("scanlistenr", i).toInteger();
            // Checked per row, since the rows may name different lists.
            RequireOpen(c, list);
            c.Db().Exec("DELETE FROM scanlistedetail WHERE scanlistenr = ? AND nr = ?",
                        {list, q.At("nr", i).toInteger()});
        }
    });
}

// The shelf's record in one row: per count n the number of its scan list ("scanliste<n>", null
// when the count is not required for this shelf), whether that list is closed
// ("scanliste<n>geschlossen", null while open) and whether counting has started
// ("scaninprogress<n>"). No row for a shelf that has no count in the group.
void ScanlisteBy(ServerCall &c)
{
    // Builds nine descriptions, three per count, in the order of the nine expressions in the
    // SELECT below. For n = 2 they are scanliste2, scanliste2geschlossen and scaninprogress2.
    std::vector<TableColumn> columns;
    for (int n = 1; n <= 3; ++n) {
        columns.push_back({QStringLiteral("scanliste%1").arg(n), Int});
        columns.push_back({QStringLiteral("scanliste%1geschlossen").arg(n), Int});
        columns.push_back({QStringLiteral("scaninprogress%1").arg(n), Int, 0, false});
    }
    // Each max(CASE ...) picks the value of one count, since max skips the nulls of the others.
    // With list 11 (count 1, closed, started) and list 12 (count 2, open, not started) the row is
    // 11, 1, 1, 12, null, 0, null, null, 0. Two lists for the same count would show the higher
    // number. An aggregate without GROUP BY gives a row even when nothing matches; the HAVING
    // clause removes it.
    c.SetTable("", All(c.Db(),
                       "SELECT "
                       "max(CASE WHEN zaehlung = 1 THEN scanlistenr END), "
                       "max(CASE WHEN zaehlung = 1 AND geschlossen <> 0 THEN 1 END), "
                       "coalesce(max(CASE WHEN zaehlung = 1 THEN inprogress END), 0), "
                       "max(CASE WHEN zaehlung = 2 THEN scanlistenr END), "
                       "max(CASE WHEN zaehlung = 2 AND geschlossen <> 0 THEN 1 END), "
                       "coalesce(max(CASE WHEN zaehlung = 2 THEN inprogress END), 0), "
                       "max(CASE WHEN zaehlung = 3 THEN scanlistenr END), "
                       "max(CASE WHEN zaehlung = 3 AND geschlossen <> 0 THEN 1 END), "
                       "coalesce(max(CASE WHEN zaehlung = 3 THEN inprogress END), 0) "
                       "FROM scanlisten WHERE scangroupnr = ? AND regalnr = ? "
                       "AND zaehlung BETWEEN 1 AND 3 HAVING count(*) > 0",
                       {c.Int("scangroupnr"), c.Int("regalnr")}, columns));
}

// Sends the whole article table without a filter, with the one EAN held in the article row. The
// further EANs of an article come from EANNummern.
void ArtStamm(ServerCall &c)
{
    c.SetTable("",
               All(c.Db(), "SELECT artnr, artbez, fabrikat, ean FROM artikel ORDER BY artnr", {},
                   {{QStringLiteral("artnr"), Int, 0, false},
                    {QStringLiteral("artbez"), Text, 80},
                    {QStringLiteral("fabrikat"), Text, 30},
                    {QStringLiteral("ean"), Text, 20}}));
}

void RegalVerwaltung(ServerCall &c)
{
    c.SetTable("", All(c.Db(), "SELECT regalnr, name FROM inventurregale ORDER BY regalnr", {},
                       {{QStringLiteral("regalnr"), Int, 0, false},
                        {QStringLiteral("name"), Text, 60}}));
}

// These are the pairs that SearchEAN tries first. An article may appear in several rows, one for
// each of its codes.
void EANNummern(ServerCall &c)
{
    c.SetTable("", All(c.Db(), "SELECT ean, artnr, haupt FROM artikel_ean ORDER BY ean", {},
                       {{QStringLiteral("ean"), Text, 20, false},
                        {QStringLiteral("artnr"), Int},
                        {QStringLiteral("haupt"), Bool}}));
}

// DISTINCT reduces the articles to one row per colour. Articles with a null colour are skipped,
// while an empty text is not null and would appear as a row.
void Farben(ServerCall &c)
{
    c.SetTable("", All(c.Db(),
                       "SELECT DISTINCT farbe FROM artikel WHERE farbe IS NOT NULL ORDER BY farbe",
                       {}, {{QStringLiteral("farbe"), Text, 20}}));
}

void Getscanlistegruppen(ServerCall &c)
{
    c.SetTable("", All(c.Db(), "SELECT scangroupnr, name FROM scangruppen ORDER BY scangroupnr", {},
                       {{QStringLiteral("scangroupnr"), Int, 0, false},
                        {QStringLiteral("name"), Text, 60}}));
}

// Lists open and closed scan lists alike and sends the flag along, unlike GetScanlisten, which
// filters on it.
void Getscanlistekopf(ServerCall &c)
{
    c.SetTable("",
               All(c.Db(),
                   "SELECT scanlistenr, name, geschlossen FROM scanlisten ORDER BY scanlistenr", {},
                   {{QStringLiteral("scanlistenr"), Int, 0, false},
                    {QStringLiteral("name"), Text, 60},
                    {QStringLiteral("geschlossen"), Bool}}));
}

// Shows which group and shelf a list belongs to, the pair of numbers ScanlisteBy is asked with.
// Lists without a group are left out.
void Getscanlistezuordnung(ServerCall &c)
{
    c.SetTable("", All(c.Db(),
                       "SELECT scanlistenr, scangroupnr, regalnr FROM scanlisten "
                       "WHERE scangroupnr IS NOT NULL ORDER BY scanlistenr",
                       {},
                       {{QStringLiteral("scanlistenr"), Int, 0, false},
                        {QStringLiteral("scangroupnr"), Int},
                        {QStringLiteral("regalnr"), Int}}));
}

// count(*) without grouping yields exactly one row, so the result is used without a test. An
// unknown list number gives 0, not an error.
void GetCountFromScanlisteNr(ServerCall &c)
{
    c.Set("", c.Db().QueryOne("SELECT count(*) FROM scanlistedetail WHERE scanlistenr = ?",
                              {c.Int("scanlistenr")})
                      ->at(0));
}

} // namespace

// Ties each name to its handler and its parameters. The parameter names must equal the strings the
// handlers pass to c.Int, c.Text and c.Set, and the empty name stands for the return value.
// Access::User is the same for every entry; the counting right is asked for inside handlers, not
// here.
void RegisterInventurMethods(MethodRegistry &r)
{
    const char *cls = "TInventurMethodsDM";
    // Shorthand for the methods that take no input and return one table.
    const auto table = [&](const char *name, ServerHandler h) {
        r.Add({cls, name, {{"", Ret, Table}}, Access::User, std::move(h)});
    };
    table("GetScanlisten", GetScanlisten);
    r.Add({cls,
           "createscanliste",
           {{"name", In, Text}, {"", Ret, Int}},
           Access::User,
           createscanliste});
    r.Add({cls, "closescanliste", {{"scanlistenr", In, Int}}, Access::User, closescanliste});
    r.Add({cls,
           "GetScanliste",
           {{"scanlistenr", In, Int}, {"", Ret, Table}},
           Access::User,
           GetScanliste});
    r.Add({cls,
           "deletescanlistedetail",
           {{"scanlistenr", In, Int}, {"nr", In, Int}},
           Access::User,
           deletescanlistedetail});
    r.Add({cls,
           "Addscanlistedetail",
           {{"scanlistenr", In, Int},
            {"artnr", In, Int},
            {"ean", In, Text},
            {"sernr", In, Text},
            {"", Ret, Int}},
           Access::User,
           Addscanlistedetail});
    r.Add({cls,
           "ChangeScanListeDetailMenge",
           {{"scanlistenr", In, Int}, {"nr", In, Int}, {"menge", In, Float}},
           Access::User,
           ChangeScanListeDetailMenge});
    // The three Out parameters are the values SearchEAN presets, so they are filled whether or not
    // the code is found.
    r.Add({cls,
           "SearchEAN",
           {{"ean", In, Text},
            {"artnr", Out, Int},
            {"sernrrequired", Out, Bool},
            {"ean_found", Out, Text},
            {"", Ret, Bool}},
           Access::User,
           SearchEAN});
    r.Add({cls,
           "ScanlisteBy",
           {{"scangroupnr", In, Int}, {"regalnr", In, Int}, {"", Ret, Table}},
           Access::User,
           ScanlisteBy});
    r.Add({cls, "insertscanlistedetail", {{"q", In, Table}}, Access::User, insertscanlistedetail});
    r.Add({cls,
           "deletefromscanlistedetail",
           {{"q", In, Table}},
           Access::User,
           deletefromscanlistedetail});
    table("ArtStamm", ArtStamm);
    table("RegalVerwaltung", RegalVerwaltung);
    table("EANNummern", EANNummern);
    table("Farben", Farben);
    table("Getscanlistegruppen", Getscanlistegruppen);
    table("Getscanlistekopf", Getscanlistekopf);
    table("Getscanlistezuordnung", Getscanlistezuordnung);
    r.Add({cls,
           "GetCountFromScanlisteNr",
           {{"scanlistenr", In, Int}, {"", Ret, Int}},
           Access::User,
           GetCountFromScanlisteNr});
}
