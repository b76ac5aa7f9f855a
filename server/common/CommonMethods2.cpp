// TCommonMethodsDM, part two: options and rights of the user, firms and branches, product
// groups and the lists of filters, article information pages, shelf labels, virtual shelves and
// beacon areas.

#include "common/CommonSupport.h"
#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/PriceRights.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"
#include "sales/DocumentStore.h"

#include <QDate>
#include <QLocale>

using namespace Decl;
using Support::SetRows;

namespace {

// ---- options and rights -------------------------------------------------------------------

void UserOptionEinstellungen(ServerCall &c)
{
    // A missing row answers false, so an option that was never stored and one stored as 0 look the
    // same to the client.
    const auto row = c.Db().QueryOne("SELECT wert FROM benutzer_optionen WHERE usernr = ? AND "
                                     "key = ?",
                                     {c.GetSession().userNr, c.Int("key")});
    c.Set("", row && row->at(0).toBool());
}

void GlobalOptionsEinstellungen(ServerCall &c)
{
    // The number comes from column wert, while GlobalStringEinstellungen reads column text of the
    // same table under the same kind of key. A missing key answers 0 and is not an error.
    const auto row
            = c.Db().QueryOne("SELECT wert FROM globale_optionen WHERE key = ?", {c.Int("key")});
    c.Set("", row ? row->at(0).toInt() : 0);
}

void GlobalStringEinstellungen(ServerCall &c)
{
    // The text side of globale_optionen: a missing key gives an empty string, which the caller
    // cannot tell from a stored empty text.
    const auto row
            = c.Db().QueryOne("SELECT text FROM globale_optionen WHERE key = ?", {c.Int("key")});
    c.Set("", row ? row->at(0).toString() : QString());
}

// A right is held when a row exists for the user and the name; the row carries no value that could
// switch it off. UserRights passes the name the client asks for, MatchArtikelEPOP a fixed one.
bool HasRight(ServerCall &c, const QString &right)
{
    return bool(c.Db().QueryOne("SELECT 1 FROM benutzer_rechte WHERE usernr = ? AND recht = ?",
                                {c.GetSession().userNr, right}));
}

// The same right the sales class checks before it takes a lowered price.
void PreisInVerkaufSenkbar(ServerCall &c)
{
    c.Set("", Sales::HasRight(c.Db(), c.GetSession().userNr, "Preissenkung"));
}

void UserRights(ServerCall &c)
{
    c.Set("", HasRight(c, c.Text("rightid")));
}

void IsFormAccess(ServerCall &c)
{
    // As with HasRight, the existence of the row is the answer. Module and key must both match;
    // the values are bound in the order of the SQL, which differs from the order in which the
    // parameters are registered.
    c.Set("", bool(c.Db().QueryOne("SELECT 1 FROM formrechte WHERE usernr = ? AND module = ? "
                                   "AND key = ?",
                                   {c.GetSession().userNr, c.Text("module"), c.Text("key")})));
}

// One row; a user without a row of rights has none of them.
void RightsOfUser(ServerCall &c)
{
    TableResult t = Support::MakeTable(
            {{"usernr", Int},
             {"AuswahlpflichtIMEI", Bool},
             {"Rabattgeben", Bool},
             {"Umlagern", Bool}},
            c.Db().Query("SELECT usernr, AuswahlpflichtIMEI, Rabattgeben, Umlagern FROM "
                         "benutzer_rechtezeile WHERE usernr = ?",
                         {c.GetSession().userNr}));
    // The client gets exactly one row even without an entry: the user's own number with all three
    // rights false. The values must follow the column order given to MakeTable above.
    if (t.rows.empty())
        t.rows.push_back({c.GetSession().userNr, false, false, false});
    // SQLite has no boolean type, so the flags come back as numbers and are turned into real
    // booleans to fit the Bool columns. The loop starts at 1 because column 0 is the user number,
    // which must stay a number.
    for (auto &row : t.rows)
        for (size_t i = 1; i < row.size(); ++i)
            row[i] = row[i].toBool();
    c.SetTable("", std::move(t));
}

// Lists open to all (access type 1) and those granted to the user, unless barred.
void PreisListeAccessRight(ServerCall &c)
{
    // The decision is left to MayChangePrices; this method only supplies the user of the session
    // and the list number, and answers through the out parameter canaccess instead of a return
    // value.
    c.Set("canaccess", MayChangePrices(c.Db(), c.GetSession().userNr, c.Int("listennr")));
}

// Callers read the row by position: 0 show_auslist, 1 show_auslauf, 2 alle_firmen, 3
// umlagern_von_alle, 4 umlagern_an_alle. A change to the SELECT order must be carried into
// GetFirmen, GetUmlagerungRights and SaveUserSettings. Nothing is returned for a user without
// stored settings.
std::optional<Database::Row> UserSettings(ServerCall &c)
{
    return c.Db().QueryOne("SELECT show_auslist, show_auslauf, alle_firmen, umlagern_von_alle, "
                           "umlagern_an_alle FROM benutzer_einstellungen WHERE usernr = ?",
                           {c.GetSession().userNr});
}

void GetFirmen(ServerCall &c)
{
    const auto settings = UserSettings(c);
    // No settings row means false. The flag does not filter the table below, which lists every
    // firm for every user; the client receives both and has to combine them.
    c.Set("isAlleErlaubt", settings && settings->at(2).toBool());
    SetRows(c, "", {{"firmennr", Int}, {"bez", Text}},
            "SELECT firma, bez FROM firmen ORDER BY firma");
}

void GetUmlagerungRights(ServerCall &c)
{
    const auto settings = UserSettings(c);
    // The two flags come from the general settings, the rows below from the rights per branch.
    // Without a settings row both flags are false, and without rights rows the table is empty.
    c.Set("vonAlleErlaubt", settings && settings->at(3).toBool());
    c.Set("anAlleErlaubt", settings && settings->at(4).toBool());
    SetRows(c, "", {{"filnr", Int}, {"umlagerungvonbuchen", Int}, {"umlagerunganbuchen", Int}},
            "SELECT filnr, vonbuchen, anbuchen FROM umlagerung_rechte WHERE usernr = ? ORDER BY "
            "filnr",
            {c.GetSession().userNr});
}

void SaveUserSettings(ServerCall &c)
{
    // The user number is used twice in the statement, for the row itself and for the lookup of the
    // bar, which is why the parameters are numbered. For a barred user who asks for true, ?2 AND
    // NOT EXISTS becomes 1 AND 0, so 0 is stored. On conflict only the two display columns are
    // overwritten; the flags for firms and stock transfers keep their values.
    const int usernr = c.GetSession().userNr;
    // A user barred from delisted articles keeps that setting off whatever is asked; the answer
    // tells the client the values in force.
    c.Db().Exec("INSERT INTO benutzer_einstellungen (usernr, show_auslist, show_auslauf) VALUES "
                "(?1, ?2 AND NOT EXISTS (SELECT 1 FROM benutzer_ohne_auslist WHERE usernr = ?1), "
                "?3) ON CONFLICT (usernr) DO UPDATE SET show_auslist = excluded.show_auslist, "
                "show_auslauf = excluded.show_auslauf",
                {usernr, int(c.Bool("AShow_Auslist")), int(c.Bool("AShow_Auslauf"))});
    // The settings are read back after the write because the stored value can differ from the
    // requested one. The row exists at this point, since the statement above has either inserted
    // or updated it, so it is used without a test.
    const auto settings = UserSettings(c);
    c.Set("ANewShow_Auslist", settings->at(0).toBool());
    c.Set("ANewShow_Auslauf", settings->at(1).toBool());
}

void GeolocationHistory(ServerCall &c)
{
    // The lower limit is compared with zeit as text, so zeit has to be stored in the same
    // year-to-millisecond format and in UTC, which is what 'now' yields. Subtracting 2415018.5
    // turns a Julian day into days since 30.12.1899, the date-time count used on the wire:
    // midnight of 1.1.1900 becomes 2.0.
    const qint64 minutes = c.Int("minutes");
    SetRows(c, "",
            {{"usernr", Int},
             {"komplettname", Text},
             {"longitude", Float},
             {"latitude", Float},
             {"zeit", DateTime}},
            "SELECT g.usernr, coalesce(p.komplettname, b.username), g.longitude, g.latitude, "
            "julianday(g.zeit) - 2415018.5 FROM geopositionen g JOIN benutzer b ON b.usernr = "
            "g.usernr LEFT JOIN sales_persons p ON p.vnr = b.vnr WHERE g.zeit >= strftime("
            "'%Y-%m-%d %H:%M:%f', 'now', '-' || ? || ' minutes') ORDER BY g.zeit",
            {qMax<qint64>(0, minutes)});
}

void GetCurrency(ServerCall &c)
{
    // Precondition: commoninfo holds a row. The result is used without a test, unlike the option
    // lookups above, which have a default.
    c.Set("", c.Db().QueryOne("SELECT currency FROM commoninfo")->at(0));
}

void ArbPlatzInfo(ServerCall &c)
{
    // An unknown workplace number gives a table without rows, not an error.
    SetRows(c, "",
            {{"arbplz", Int},
             {"bez", Text},
             {"computername", Text},
             {"filiale", Int},
             {"lager", Int}},
            "SELECT arbplz, bez, computername, filiale, lager FROM arbeitsplaetze WHERE arbplz = ?",
            {c.Int("ArbPlatz")});
}

void ActionLogAppend(ServerCall &c)
{
    // The texts come from the client and are cut to fixed lengths, 200 characters for frame and
    // action and 2000 for info, so one call cannot add an entry of unbounded size. Longer input is
    // shortened silently.
    c.Db().Exec("INSERT INTO actionlog (usernr, frame, action, info) VALUES (?, ?, ?, ?)",
                {c.GetSession().userNr, c.Text("frame").left(200), c.Text("action").left(200),
                 c.Text("info").left(2000)});
}

// ---- firms, branches, groups and lists ----------------------------------------------------

void GetFirmenFilialen(ServerCall &c)
{
    // The inner join gives one row per branch, with the firm repeated on each. A firm without
    // branches does not appear here, although GetFirmen lists it.
    SetRows(c, "", {{"firmennr", Int}, {"firmabez", Text}, {"filnr", Int}, {"filbez", Text}},
            "SELECT f.firma, f.bez, l.filiale, l.bez FROM filialen l JOIN firmen f ON f.firma = "
            "l.firma ORDER BY f.firma, l.filiale");
}

// The path of a group from the top: one row per level (1 business area to 4 product group),
// levels on the wire are the tree's levels plus one.
void GruppenPfad(ServerCall &c)
{
    // The client's level counts from 1 and the tree's from 0, so the loop below starts at level -
    // 1. Values outside 1 to 4 are refused before the database is asked.
    const qint64 level = c.Int("level");
    if (level < 1 || level > 4)
        throw ServerError(500, QStringLiteral("Unbekannte Gruppenebene %1.").arg(level));
    std::vector<Database::Row> rows;
    qint64 id = c.Int("id");
    // Climbs from the requested group to the top, and each round replaces id by the parent's. A
    // group is found by level and id together, so parent is only meaningful one level higher. For
    // level 3 the rounds read tree levels 2, 1 and 0.
    for (qint64 l = level - 1; l >= 0; --l) {
        const auto g = c.Db().QueryOne(
                "SELECT id, name, parent FROM gruppenstamm WHERE level = ? AND id = ?", {l, id});
        // An unknown group ends the climb. If the requested id itself is missing, the table is
        // empty; if a parent is missing, the answer holds only the part of the path below the gap.
        if (!g)
            break;
        // Inserting at the front reverses the climb, so the rows end up with the top level first:
        // for level 3 they carry the levels 1, 2, 3.
        rows.insert(rows.begin(), {l + 1, g->at(0), g->at(1)});
        id = g->at(2).toLongLong();
    }
    c.SetTable("", Support::MakeTable({{"level", Int}, {"ID", Int}, {"Bezeichnung", Text}},
                                      std::move(rows)));
}

void Gruppen(ServerCall &c)
{
    // The levels are raised by one as in GruppenPfad, so a level from this table can be sent back
    // in a call for the path. The column parent is an id on the level directly above the row's
    // own.
    SetRows(c, "", {{"level", Int}, {"id", Int}, {"parent", Int}, {"name", Text}},
            "SELECT level + 1, id, parent, name FROM gruppenstamm ORDER BY level, id");
}

void GruppenStamm(ServerCall &c)
{
    // Each row is one product group with the names of its three upper levels. The inner joins need
    // a name on each of these levels; a path with a gap is left out of the list.
    SetRows(c, "",
            {{"gbereich", Int},
             {"gb_bez", Text},
             {"obergruppe", Int},
             {"og_bez", Text},
             {"untergruppe", Int},
             {"ug_bez", Text},
             {"gruppe", Int},
             {"gruppenbez", Text}},
            "SELECT p.gbereich, b.name, p.obergruppe, o.name, p.untergruppe, u.name, p.gruppe, "
            "p.name FROM gruppenpfad p JOIN gruppenstamm b ON b.level = 0 AND b.id = p.gbereich "
            "JOIN gruppenstamm o ON o.level = 1 AND o.id = p.obergruppe JOIN gruppenstamm u ON "
            "u.level = 2 AND u.id = p.untergruppe ORDER BY p.gbereich, p.obergruppe, "
            "p.untergruppe, p.gruppe");
}

void EigenschaftenHierarchie(ServerCall &c)
{
    // The wire names are shifted against the tables: hiernr and hiername carry the category,
    // kategnr and name the property within it. A category without properties gives no row.
    SetRows(c, "", {{"hiernr", Int}, {"hiername", Text}, {"kategnr", Int}, {"name", Text}},
            "SELECT k.katnr, k.name, e.eigenschaftnr, e.name FROM eigenschaft_kategorien k JOIN "
            "eigenschaften e ON e.katnr = k.katnr ORDER BY k.katnr, e.eigenschaftnr");
}

void Lieferanten(ServerCall &c)
{
    // A supplier has no number besides the account, so kontonr fills both nr and kontonr.
    SetRows(c, "", {{"nr", Int}, {"lieferant", Text}, {"kontonr", Int}},
            "SELECT kontonr, name, kontonr FROM lieferanten ORDER BY name");
}

void Preislisten(ServerCall &c)
{
    SetRows(c, "", {{"listennr", Int}, {"name", Text}},
            "SELECT listennr, name FROM preislisten ORDER BY listennr");
}

void Webshop(ServerCall &c)
{
    // The rows are fetched first instead of going straight through SetRows, because the address
    // has to be rewritten before the table is built.
    std::vector<Database::Row> rows
            = c.Db().Query("SELECT shopnr, name, baseurl FROM webshops ORDER BY shopnr");
    // A stored address that begins with a slash is a shop this server plays itself, and it gets
    // the server's own address in front. Other addresses pass unchanged.
    for (Database::Row &row : rows)
        row[2] = WebshopAddress(row[2].toString(), c.ownAddress);
    c.SetTable("", Support::MakeTable({{"shopnr", Int}, {"bez", Text}, {"url", Text}},
                                      std::move(rows)));
}

void Vertriebskanaele(ServerCall &c)
{
    SetRows(c, "",
            {{"kategnr1", Int},
             {"kategname1", Text},
             {"kategnr2", Int},
             {"kategname2", Text},
             {"kategnr3", Int},
             {"kategname3", Text}},
            "SELECT kategnr1, kategname1, kategnr2, kategname2, kategnr3, kategname3 FROM "
            "sales_channels ORDER BY kategnr1, kategnr2, kategnr3");
}

void WarenGruppeEinstellungen(ServerCall &c)
{
    // Shipping is kept per product group, so the article is only the way to its group. The table
    // is empty when the article is unknown or its group has no shipping entry.
    SetRows(c, "", {{"versandtyp", Int}, {"paketdienstid", Int}},
            "SELECT w.versandtyp, w.paketdienstid FROM artikel a JOIN warengruppe_versand w ON "
            "w.gruppe = a.gruppe WHERE a.artnr = ?",
            {c.Int("artikel")});
}

// The delivery window is stored as times of day; the client puts it on its planner as
// date-times, so it is answered on the next working day (a bare time would be 30.12.1899).
void AuslieferungEinstellungen(ServerCall &c)
{
    const auto row = c.Db().QueryOne(
            "SELECT von, bis, dauer, gleittermin FROM auslieferung_einstellungen");
    // The search starts tomorrow, never today, and passes over Saturday (6) and Sunday (7): on a
    // Friday it steps from Saturday through Sunday to Monday. Public holidays are not taken into
    // account.
    QDate day = QDate::currentDate().addDays(1);
    while (day.dayOfWeek() > 5)
        day = day.addDays(1);
    // Day count since 30.12.1899, to which the stored fraction of a day is added. If the day has
    // the count n and von is 0.375, the answer is n + 0.375, which is 09:00 on that day. The
    // settings row must exist, as it is read without a test.
    const double base = double(QDate(1899, 12, 30).daysTo(day));
    c.Set("von", base + row->at(0).toDouble());
    c.Set("bis", base + row->at(1).toDouble());
    // Passed on without the day added: unlike von and bis it is not a point on the planner.
    c.Set("dauer", row->at(2).toDouble());
    c.Set("gleittermin", row->at(3).toBool());
}

void GetDatenblattPDFURL(ServerCall &c)
{
    // An article without a data sheet answers with an empty address, so the client has to check
    // for that before it opens anything.
    const auto row
            = c.Db().QueryOne("SELECT url FROM datenblaetter WHERE artnr = ?", {c.Int("AArtNr")});
    c.Set("AURL", row ? row->at(0).toString() : QString());
}

void TextBausteine(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"abteilung", Text}, {"kurztext", Text}, {"langtext", Text}},
            "SELECT nr, abteilung, kurztext, langtext FROM textbausteine ORDER BY abteilung, nr");
}

void ProduktInfoTemplate(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"name", Text}, {"kopf", Text}},
            "SELECT nr, name, kopf FROM produktinfo_vorlagen WHERE nr = ?", {c.Int("nr")});
}

void VerbundeneArtikelInVerkauf(ServerCall &c)
{
    // A constant answer: the setting is on for every user and is not looked up anywhere.
    c.Set("", true);
}

void TermineTest(ServerCall &c)
{
    // Finds every appointment that overlaps the window, not only those inside it, which is why
    // beginn is compared with the end of the window and ende with its start. For a window from 10
    // to 12, an entry from 11 to 13 is listed, while one from 9 to 10 only touches the window and
    // is not. The parameters are bound in that crossed order.
    SetRows(c, "", {{"nr", Int}, {"bezeichnung", Text}, {"beginn", DateTime}, {"ende", DateTime}},
            "SELECT nr, bezeichnung, beginn, ende FROM termine WHERE beginn < ? AND ende > ? "
            "ORDER BY beginn",
            {c.DateTime("aend"), c.DateTime("astart")});
}

// ---- article pages ------------------------------------------------------------------------

// Every text from the article data is escaped; the pages carry no script.
QString Esc(const QVariant &v)
{
    return v.toString().toHtmlEscaped();
}

// Both page methods read this row by position: 1 name, 2 make, 3 gross price, 4 long text, 5 EAN,
// 7 info line. New columns belong at the end. The optional texts are coalesced to empty strings;
// nothing is returned for an unknown article.
std::optional<Database::Row> ArticleForPage(ServerCall &c, qint64 artnr)
{
    return c.Db().QueryOne("SELECT artnr, artbez, fabrikat, brutto, coalesce(langtext, ''), "
                           "coalesce(ean, ''), coalesce(farbe, ''), coalesce(infozeile, '') "
                           "FROM artikel WHERE artnr = ?",
                           {artnr});
}

QString Money(double value)
{
    // The locale is fixed, so the price does not depend on the server's own settings: 1234.5
    // becomes "1.234,50 €".
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2)
           + QStringLiteral(" €");
}

QString PropertyRows(ServerCall &c, qint64 artnr)
{
    // The result is finished HTML with name and value already escaped, so the page methods insert
    // it as it is; escaping it again would show the tags as text. An article without properties
    // gives an empty string and thus an empty table.
    QString rows;
    for (const auto &p : c.Db().Query("SELECT e.name, a.wert FROM artikel_eigenschaften a JOIN "
                                      "eigenschaften e ON e.eigenschaftnr = a.eigenschaftnr "
                                      "WHERE a.artnr = ? ORDER BY e.katnr, e.eigenschaftnr",
                                      {artnr}))
        rows += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(Esc(p[0]), Esc(p[1]));
    return rows;
}

void ProduktInfoHTML(ServerCall &c)
{
    const qint64 artnr = c.Int("AArtNr");
    const auto a = ArticleForPage(c, artnr);
    // The check comes before any HTML is built, because the row is used without further tests
    // below.
    if (!a)
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
    // All values go in with one arg call, which replaces the placeholders in a single pass. With
    // chained calls, a "%2" inside an article's name or long text would be taken for a placeholder
    // and filled with the next value. %1 stands twice, for the title and the heading.
    c.Set("", QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                             "<title>%1</title><style>body{font-family:sans-serif}th{text-align:"
                             "left;padding-right:1em}</style></head><body><h1>%2 %1</h1>"
                             "<p class=\"preis\">%3</p><p>%4</p><table>%5</table>"
                             "<p class=\"ean\">EAN %6</p></body></html>")
                      .arg(Esc(a->at(1)), Esc(a->at(2)), Money(a->at(3).toDouble()), Esc(a->at(4)),
                           PropertyRows(c, artnr), Esc(a->at(5))));
}

void WebshopArtikelBlattHTML(ServerCall &c)
{
    const qint64 artnr = c.Int("AArtNr");
    const auto a = ArticleForPage(c, artnr);
    if (!a)
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
    // The same data as ProduktInfoHTML in another frame: the info line takes the place of the EAN.
    // Here too the values must go in with a single arg call.
    c.Set("", QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
                             "content=\"text/html; charset=utf-8\"><title>%1</title></head>"
                             "<body><div class=\"artikelblatt\"><h2>%2</h2><h1>%1</h1>"
                             "<div class=\"preis\">%3</div><div class=\"text\">%4</div>"
                             "<div class=\"info\">%5</div><table>%6</table></div></body></html>")
                      .arg(Esc(a->at(1)), Esc(a->at(2)), Money(a->at(3).toDouble()), Esc(a->at(4)),
                           Esc(a->at(7)), PropertyRows(c, artnr)));
}

// ---- shelf labels -------------------------------------------------------------------------

void RequireLabel(ServerCall &c, qint64 epopid)
{
    // Called before anything is written for a label, so that neither a journal entry nor a pairing
    // is made for a number that does not exist.
    if (!c.Db().QueryOne("SELECT 1 FROM epop_etiketten WHERE epopid = ?", {epopid}))
        throw ServerError(500, QStringLiteral("Etikett %1 existiert nicht").arg(epopid));
}

void Blink(ServerCall &c, qint64 epopid)
{
    // Blinking is recorded as a journal row of the kind 'blink'. Amount and colour are read from
    // the running call, so every method that uses this helper must be registered with both
    // parameters. The colour is cut to 20 characters.
    c.Db().Exec("INSERT INTO epop_journal (usernr, epopid, art, amount, color) VALUES (?, ?, "
                "'blink', ?, ?)",
                {c.GetSession().userNr, epopid, c.Int("amount"), c.Text("color").left(20)});
}

void EPOP_Blink(ServerCall &c)
{
    const qint64 epopid = c.Int("EPOPID");
    RequireLabel(c, epopid);
    Blink(c, epopid);
}

void EPOP_BlinkArtNr(ServerCall &c)
{
    // An article can have several labels, and each gets its own journal row with the same amount
    // and colour. An article without labels does nothing and raises no error, whereas EPOP_Blink
    // refuses an unknown label.
    for (const auto &row :
         c.Db().Query("SELECT epopid FROM epop_etiketten WHERE artnr = ?", {c.Int("artnr")}))
        Blink(c, row[0].toLongLong());
}

void EPOP(ServerCall &c)
{
    // The left join also finds a label that has no article yet; its make and name are then null.
    // The serial number is trimmed before the comparison, and an unknown one gives an empty table.
    SetRows(c, "",
            {{"EPOPID", Int},
             {"Seriennummer", Text},
             {"typ", Text},
             {"Ausrichtung", Int},
             {"artnr", Int},
             {"fabrikat", Text},
             {"artbez", Text}},
            "SELECT e.epopid, e.seriennummer, e.typ, e.ausrichtung, e.artnr, a.fabrikat, "
            "a.artbez FROM epop_etiketten e LEFT JOIN artikel a ON a.artnr = e.artnr WHERE "
            "e.seriennummer = ?",
            {c.Text("sernr").trimmed()});
}

// Pairs element i of both arrays; a label paired with another article moves to this one. The
// arrays must be parallel: with unequal lengths no pair is certain, so nothing is paired.
void MatchArtikelEPOP(ServerCall &c)
{
    // Pairing is the secured screen's work: the same right that opens it.
    if (!HasRight(c, QStringLiteral("TEPOPArtikelMappingFr")))
        throw ServerError(500, QStringLiteral("Keine Berechtigung zum Zuordnen von ESL."));
    const std::vector<int> artnrs = Support::IntList(c, "ArtNr");
    const std::vector<int> labels = Support::IntList(c, "EPOPID");
    if (artnrs.size() != labels.size())
        throw ServerError(500, QStringLiteral("Artikel und Etiketten sind ungleich viele (%1 und "
                                              "%2).")
                                       .arg(artnrs.size())
                                       .arg(labels.size()));
    // The pairs are checked and written in one transaction, in array order. An unknown label or
    // article ends the run by exception, and later pairs are not reached. If a label occurs twice,
    // the last pair wins: articles 10 and 11 with labels 5 and 5 leave label 5 on article 11. Two
    // empty arrays are equal in length and change nothing.
    InTransaction(c.Db(), [&] {
        for (size_t i = 0; i < artnrs.size(); ++i) {
            RequireLabel(c, labels[i]);
            if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnrs[i]}))
                throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnrs[i]));
            c.Db().Exec("UPDATE epop_etiketten SET artnr = ? WHERE epopid = ?",
                        {artnrs[i], labels[i]});
        }
    });
}

void EPOP_Send(ServerCall &c)
{
    // The label check and the handling of the picture stand before the insert, so an exception
    // from either leaves no 'send' entry. The journal row names the user and the label but holds
    // no picture data.
    const qint64 epopid = c.Int("EPOPID");
    RequireLabel(c, epopid);
    Support::PictureUpload(Support::StreamText(c, "filedata"));
    c.Db().Exec("INSERT INTO epop_journal (usernr, epopid, art) VALUES (?, ?, 'send')",
                {c.GetSession().userNr, epopid});
}

// ---- virtual shelves and beacon areas -----------------------------------------------------

constexpr const char *kShelfColumns
        = "SELECT v.virtualshelfnr, v.bez, s.artnr, a.fabrikat, a.artbez, s.datum FROM "
          "virtualshelves v LEFT JOIN (SELECT x.shelfnr, x.artnr, julianday(x.gezeigt) - "
          "2415018.5 AS datum FROM virtualshelf_anzeigen x WHERE x.nr = (SELECT y.nr FROM "
          "virtualshelf_anzeigen y WHERE y.shelfnr = x.shelfnr ORDER BY y.gezeigt DESC, y.nr "
          "DESC LIMIT 1)) s ON s.shelfnr = v.virtualshelfnr LEFT JOIN artikel a ON a.artnr = "
          "s.artnr ";

// The order must match the columns of kShelfColumns, because values are assigned by position. The
// list is initialised directly from the braces at namespace scope, so its elements live as long as
// the list itself.
const std::initializer_list<Support::Col> kShelfCols{{"virtualshelfnr", Int}, {"bez", Text},
                                                     {"artnr", Int},          {"fabrikat", Text},
                                                     {"artbez", Text},        {"datum", DateTime}};

void VirtualShelves(ServerCall &c)
{
    // The shared query takes each shelf's latest display, the higher nr deciding between equal
    // times. Its left joins keep shelves that have shown nothing yet, with empty article columns.
    // The text ends in a space, so a WHERE or ORDER BY can be appended directly.
    c.SetTable("",
               Support::MakeTable(
                       kShelfCols,
                       c.Db().Query(QByteArray(kShelfColumns) + "ORDER BY v.virtualshelfnr", {})));
}

void VirtualShelvesWithArtikel(ServerCall &c)
{
    // Selects the shelves whose business areas include that of the article. The artnr in the
    // result is still the article last shown on the shelf, not the one asked for. IN keeps a shelf
    // to one row even if several of its areas entries match.
    c.SetTable("", Support::MakeTable(
                           kShelfCols,
                           c.Db().Query(QByteArray(kShelfColumns)
                                                + "WHERE v.virtualshelfnr IN (SELECT b."
                                                  "virtualshelfnr FROM virtualshelf_bereiche b "
                                                  "JOIN artikel x ON x.gbereich = b.gbereich "
                                                  "WHERE x.artnr = ?) ORDER BY v.virtualshelfnr",
                                        {c.Int("artnr")})));
}

void VirtualShelfTopArtikels(ServerCall &c)
{
    SetRows(c, "", {{"artnr", Int}, {"fabrikat", Text}, {"artbez", Text}},
            "SELECT a.artnr, a.fabrikat, a.artbez FROM virtualshelf_top t JOIN artikel a ON "
            "a.artnr = t.artnr WHERE t.virtualshelfnr = ? ORDER BY t.rang",
            {c.Int("vsnr")});
}

// The shelf remembers the article (TryGetLastVirtualShelfProduct reads it back).
void ShowOnShelf(ServerCall &c, const QVariant &tarifnr, const QVariant &paketpreis,
                 const QVariant &praemienrs)
{
    // Shelf and article are read from the running call, while the tariff values are handed in, so
    // the methods with and without a tariff share the checks and the insert.
    const qint64 shelf = c.Int("virtualshelfnr"), artnr = c.Int("artnr");
    if (!c.Db().QueryOne("SELECT 1 FROM virtualshelves WHERE virtualshelfnr = ?", {shelf}))
        throw ServerError(500, QStringLiteral("VirtualShelf %1 existiert nicht").arg(shelf));
    if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnr}))
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
    // Each display adds a row and leaves the earlier ones, and the latest counts as the current
    // one. The fixed-width time with milliseconds sorts as text in order of time, on which the
    // ORDER BY in kShelfColumns relies.
    c.Db().Exec("INSERT INTO virtualshelf_anzeigen (shelfnr, artnr, gezeigt, tarifnr, "
                "paketpreis, praemienrs, usernr) VALUES (?, ?, strftime('%Y-%m-%d %H:%M:%f', "
                "'now', 'localtime'), ?, ?, ?, ?)",
                {shelf, artnr, tarifnr, paketpreis, praemienrs, c.GetSession().userNr});
}

void ShowArtikelInVirtualShelf(ServerCall &c)
{
    ShowOnShelf(c, QVariant(), QVariant(), QVariant());
}

void ShowArtikelInVirtualShelfWithTarif(ServerCall &c)
{
    // The tariff values are stored as the client sends them and are not looked up here; only the
    // text is limited, to 500 characters.
    ShowOnShelf(c, c.Int("tarifnr"), c.Float("paketpreis"), c.Text("praemienrs").left(500));
}

void BeaconFlaechen(ServerCall &c)
{
    // A beacon is identified by uuid, major and minor together, and all three must match. One
    // beacon may stand for several areas, and each gives a row; an unknown beacon gives none.
    SetRows(c, "", {{"flaechenr", Int}, {"name", Text}},
            "SELECT f.flaechenr, f.name FROM beacons b JOIN flaechen f ON f.flaechenr = "
            "b.flaechenr WHERE b.uuid = ? AND b.major = ? AND b.minor = ? ORDER BY f.flaechenr",
            {c.Text("uuid").trimmed(), c.Int("major"), c.Int("minor")});
}

void FlaechenGruppen(ServerCall &c)
{
    const qint64 nr = c.Int("flaechenr");
    // An unknown area answers with an empty name and does not raise an error.
    const auto area = c.Db().QueryOne("SELECT name FROM flaechen WHERE flaechenr = ?", {nr});
    c.Set("name", area ? area->at(0).toString() : QString());
    // A group id is only unique within its level, so the join needs both. The level is raised by
    // one, to the numbering that GruppenPfad and Gruppen use.
    SetRows(c, "", {{"level", Int}, {"id", Int}, {"name", Text}},
            "SELECT g.level + 1, g.id, s.name FROM flaechen_gruppen g JOIN gruppenstamm s ON "
            "s.level = g.level AND s.id = g.id WHERE g.flaechenr = ? ORDER BY s.name",
            {nr});
}

} // namespace

// Each entry ties a method name to its parameters and its handler. Handlers fetch and set values
// by these names, so a rename has to be made in both places; the empty name stands for the return
// value.
void CommonSupport::RegisterCommonMethods2(MethodRegistry &r)
{
    const char *cls = "TCommonMethodsDM";
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        // Every method of this list is registered with the same access level, Access::User. Finer
        // rights, such as the one for pairing labels, are checked inside the handlers.
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("UserOptionEinstellungen", {{"key", In, Int}, {"", Ret, Bool}}, UserOptionEinstellungen);
    add("GlobalOptionsEinstellungen", {{"key", In, Int}, {"", Ret, Int}}, GlobalOptionsEinstellungen);
    add("GlobalStringEinstellungen", {{"key", In, Int}, {"", Ret, Text}}, GlobalStringEinstellungen);
    add("PreisInVerkaufSenkbar", {{"", Ret, Bool}}, PreisInVerkaufSenkbar);
    add("UserRights", {{"rightid", In, Text}, {"", Ret, Bool}}, UserRights);
    add("IsFormAccess", {{"key", In, Text}, {"module", In, Text}, {"", Ret, Bool}}, IsFormAccess);
    add("RightsOfUser", {{"", Ret, Table}}, RightsOfUser);
    add("PreisListeAccessRight", {{"listennr", In, Int}, {"canaccess", Out, Bool}}, PreisListeAccessRight);
    add("GetFirmen", {{"isAlleErlaubt", Out, Bool}, {"", Ret, Table}}, GetFirmen);
    add("GetUmlagerungRights", {{"vonAlleErlaubt", Out, Bool}, {"anAlleErlaubt", Out, Bool}, {"", Ret, Table}}, GetUmlagerungRights);
    add("SaveUserSettings", {{"AShow_Auslist", In, Bool}, {"AShow_Auslauf", In, Bool}, {"ANewShow_Auslist", Out, Bool}, {"ANewShow_Auslauf", Out, Bool}}, SaveUserSettings);
    add("GeolocationHistory", {{"minutes", In, Int}, {"", Ret, Table}}, GeolocationHistory);
    add("GetCurrency", {{"", Ret, Text}}, GetCurrency);
    add("ArbPlatzInfo", {{"ArbPlatz", In, Int}, {"", Ret, Table}}, ArbPlatzInfo);
    add("ActionLogAppend", {{"frame", In, Text}, {"action", In, Text}, {"info", In, Text}}, ActionLogAppend);
    add("GetFirmenFilialen", {{"", Ret, Table}}, GetFirmenFilialen);
    // GruppenInfo and GruppenInfoKommission share one handler, which reads only level and id.
    add("GruppenInfo", {{"level", In, Int}, {"id", In, Int}, {"", Ret, Table}}, GruppenPfad);
    add("GruppenInfoKommission", {{"level", In, Int}, {"id", In, Int}, {"umlagerungtyp", In, Int}, {"", Ret, Table}}, GruppenPfad);
    add("Gruppen", {{"", Ret, Table}}, Gruppen);
    add("GruppenStamm", {{"", Ret, Table}}, GruppenStamm);
    add("EigenschaftenHierarchie", {{"", Ret, Table}}, EigenschaftenHierarchie);
    add("Lieferanten", {{"", Ret, Table}}, Lieferanten);
    add("Preislisten", {{"", Ret, Table}}, Preislisten);
    add("Webshop", {{"", Ret, Table}}, Webshop);
    add("Vertriebskanaele", {{"", Ret, Table}}, Vertriebskanaele);
    add("WarenGruppeEinstellungen", {{"artikel", In, Int}, {"", Ret, Table}}, WarenGruppeEinstellungen);
    add("AuslieferungEinstellungen", {{"von", Out, DateTime}, {"bis", Out, DateTime}, {"dauer", Out, DateTime}, {"gleittermin", Out, Bool}}, AuslieferungEinstellungen);
    add("GetDatenblattPDFURL", {{"AArtNr", In, Int}, {"AURL", Out, Text}}, GetDatenblattPDFURL);
    add("ProduktInfoHTML", {{"AArtNr", In, Int}, {"", Ret, Text}}, ProduktInfoHTML);
    add("ProduktInfoTemplate", {{"nr", In, Int}, {"", Ret, Table}}, ProduktInfoTemplate);
    add("WebshopArtikelBlattHTML", {{"AArtNr", In, Int}, {"", Ret, Text}}, WebshopArtikelBlattHTML);
    add("TextBausteine", {{"", Ret, Table}}, TextBausteine);
    add("VerbundeneArtikelInVerkauf", {{"", Ret, Bool}}, VerbundeneArtikelInVerkauf);
    add("TermineTest", {{"astart", In, DateTime}, {"aend", In, DateTime}, {"", Ret, Table}}, TermineTest);
    add("EPOP_Blink", {{"EPOPID", In, Int}, {"amount", In, Int}, {"color", In, Text}}, EPOP_Blink);
    add("EPOP_BlinkArtNr", {{"artnr", In, Int}, {"amount", In, Int}, {"color", In, Text}}, EPOP_BlinkArtNr);
    add("EPOP", {{"sernr", In, Text}, {"", Ret, Table}}, EPOP);
    add("MatchArtikelEPOP", {{"ArtNr", In, Json}, {"EPOPID", In, Json}}, MatchArtikelEPOP);
    add("EPOP_Send", {{"EPOPID", In, Int}, {"filedata", In, Json}}, EPOP_Send);
    add("VirtualShelves", {{"", Ret, Table}}, VirtualShelves);
    add("VirtualShelvesWithArtikel", {{"artnr", In, Int}, {"", Ret, Table}}, VirtualShelvesWithArtikel);
    add("VirtualShelfTopArtikels", {{"vsnr", In, Int}, {"", Ret, Table}}, VirtualShelfTopArtikels);
    add("ShowArtikelInVirtualShelf", {{"virtualshelfnr", In, Int}, {"artnr", In, Int}}, ShowArtikelInVirtualShelf);
    add("ShowArtikelInVirtualShelfWithTarif", {{"virtualshelfnr", In, Int}, {"artnr", In, Int}, {"tarifnr", In, Int}, {"paketpreis", In, Float}, {"praemienrs", In, Text}}, ShowArtikelInVirtualShelfWithTarif);
    add("BeaconFlaechen", {{"uuid", In, Text}, {"major", In, Int}, {"minor", In, Int}, {"", Ret, Table}}, BeaconFlaechen);
    add("FlaechenGruppen", {{"flaechenr", In, Int}, {"name", Out, Text}, {"", Ret, Table}}, FlaechenGruppen);
    // clang-format on
}
