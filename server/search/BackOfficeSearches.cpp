// The plain record searches of the back office (staff, places, suppliers, projects, text
// snippets) and the purchase-book search, all on the one paged-search protocol.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "search/PagedSearch.h"

using namespace PagedSearch;

namespace {

using namespace Decl;

// The column list repeats the order of the select list, and both have to be changed together. The
// left join keeps staff without a department. The result column "abteilung" carries the
// department's number, while the criterion of that name searches its text. "komplettname" matches
// anywhere in the string because the first name comes first, so a surname would not be found as a
// prefix.
const Service kPersonal{
        "SELECT p.vnr, p.name, p.vorname, p.strasse, p.plz, p.ort, p.land, "
        "trim(p.vorname || ' ' || p.name) AS komplettname, p.abteilungnr AS abteilung, "
        "a.abteilung AS abteilungbez, p.funktion "
        "FROM personal p LEFT JOIN personal_abteilung a ON a.nr = p.abteilungnr WHERE 1 = 1",
        {Column("vnr", Int), Column("name", Text), Column("vorname", Text), Column("strasse", Text),
         Column("plz", Text, 10), Column("ort", Text), Column("land", Text, 3),
         Column("komplettname", Text), Column("abteilung", Int), Column("abteilungbez", Text),
         Column("funktion", Text)},
        {{"name", "Name", "p.name", Match::Prefix},
         {"vorname", "Vorname", "p.vorname", Match::Prefix},
         {"komplettname", "Name und Vorname", "trim(p.vorname || ' ' || p.name)", Match::Contains},
         {"abteilung", "Abteilung", "a.abteilung", Match::Prefix},
         {"funktion", "Funktion", "p.funktion", Match::Contains},
         {"ort", "Ort", "p.ort", Match::Prefix},
         {"land", "Land", "p.land", Match::Prefix},
         {"vnr", "Personalnummer", "p.vnr", Match::Number}},
        "p.vnr",
        "p.name, p.vorname"};

// The closing "WHERE 1 = 1" gives the search conditions something to be joined to, even when there
// is only one.
const Service kOrt{"SELECT o.nr, o.bez, o.strasse, o.plz, o.ort, o.land FROM orte o WHERE 1 = 1",
                   {Column("nr", Int), Column("bez", Text), Column("strasse", Text),
                    Column("plz", Text, 10), Column("ort", Text), Column("land", Text, 3)},
                   {{"bez", "Bezeichnung", "o.bez", Match::Contains},
                    {"ort", "Ort", "o.ort", Match::Prefix},
                    {"plz", "PLZ", "o.plz", Match::Prefix},
                    {"land", "Land", "o.land", Match::Prefix},
                    {"nr", "Nummer", "o.nr", Match::Number}},
                   "o.nr",
                   "o.bez"};

// "lieferant" is the name's alias in the result and also the criterion's id; the condition itself
// reads l.name.
const Service kLieferant{"SELECT l.kontonr, l.name AS lieferant, l.strasse, l.plz, l.ort, l.land "
                         "FROM lieferanten l WHERE 1 = 1",
                         {Column("kontonr", Int), Column("lieferant", Text),
                          Column("strasse", Text), Column("plz", Text, 10), Column("ort", Text),
                          Column("land", Text, 3)},
                         {{"lieferant", "Name", "l.name", Match::Contains},
                          {"ort", "Ort", "l.ort", Match::Prefix},
                          {"plz", "PLZ", "l.plz", Match::Prefix},
                          {"land", "Land", "l.land", Match::Prefix},
                          {"kontonr", "Kontonummer", "l.kontonr", Match::Number}},
                         "l.kontonr",
                         "l.name"};

// The left join keeps projects without a customer. Joining text with NULL gives NULL in SQL, hence
// the coalesce on each part: with both missing, the lone space is trimmed to an empty string. The
// customer criterion reads k.name only, so a first name finds nothing, and projects without a
// customer drop out as soon as it is used.
const Service kProjekt{
        "SELECT p.nr AS Nr, p.bez AS Bez, p.startdatum AS Startdatum, p.endedatum AS Endedatum, "
        "trim(coalesce(k.name, '') || ' ' || coalesce(k.vorname, '')) AS kunde, p.kundnr "
        "FROM projekte p LEFT JOIN suchkunden k ON k.kundnr = p.kundnr WHERE 1 = 1",
        {Column("Nr", Int), Column("Bez", Text), Column("Startdatum", DateTime),
         Column("Endedatum", DateTime), Column("kunde", Text), Column("kundnr", Int)},
        {{"bez", "Bezeichnung", "p.bez", Match::Contains},
         {"kunde", "Kunde", "k.name", Match::Prefix},
         {"nr", "Projektnummer", "p.nr", Match::Number}},
        "p.nr",
        "p.bez"};

// The result renames the stored columns: kurztext goes out as bez, abteilung as kategorie and
// langtext as text. The criteria use the outgoing names as ids but read the stored columns.
const Service kTextbausteine{
        "SELECT t.nr, t.kurztext AS bez, t.abteilung AS kategorie, t.langtext AS text "
        "FROM textbausteine t WHERE 1 = 1",
        {Column("nr", Int), Column("bez", Text), Column("kategorie", Text),
         Column("text", Text, 4000)},
        {{"bez", "Bezeichnung", "t.kurztext", Match::Prefix},
         {"text", "Text", "t.langtext", Match::Contains},
         {"kategorie", "Kategorie", "t.abteilung", Match::Prefix}},
        "t.nr",
        "t.kurztext"};

// The purchase book. art is sent as a purchase-book kind (0 all, 1 receipt, 2 order, ...),
// stored as the purchasing movement kind.
const Service kEinkaufBuch{
        "SELECT b.nr, b.nr AS rechnr, e.name AS art, b.anl_dat, "
        "trim(coalesce(p.vorname, '') || ' ' || coalesce(p.name, '')) AS name, "
        "l.name AS lieferant, coalesce(s.summe, 0) AS summe, b.filiale, b.kontonr, b.lsnr, "
        "b.bemerkung "
        "FROM einkaufbelege b JOIN lieferanten l ON l.kontonr = b.kontonr "
        "LEFT JOIN einkaufsarten e ON e.art = b.art LEFT JOIN personal p ON p.vnr = b.vnr "
        "LEFT JOIN (SELECT belegnr, round(sum(menge * rpreis), 2) AS summe "
        "           FROM einkaufpositionen GROUP BY belegnr) s ON s.belegnr = b.nr WHERE 1 = 1",
        {Column("nr", Int), Column("rechnr", Int), Column("art", Text), Column("anl_dat", DateTime),
         Column("name", Text), Column("lieferant", Text), Column("summe", Float),
         Column("filiale", Int), Column("kontonr", Int), Column("lsnr", Text),
         Column("bemerkung", Text)},
        {{"lieferant", "Lieferant", "l.name", Match::Contains},
         {"rechnr", "Belegnummer", "b.nr", Match::Number},
         {"lsnr", "Lieferschein", "b.lsnr", Match::Prefix},
         {"bemerkung", "Bemerkung", "b.bemerkung", Match::Contains}},
        "b.nr",
        "b.anl_dat DESC"};

// TSearchEinkaufArt ordinals 1 to 10 as purchasing movement kinds.
constexpr int kEinkaufArten[] = {-1, 0, 1, 2, 3, 9, 10, 11, 20, 21, 28};

// TEinkaufbuchOrderByField ordinals.
const std::vector<const char *> kEinkaufOrder{"b.nr", "name", "summe", "b.anl_dat", "lieferant"};

// The filters both purchase-book searches share.
Query EinkaufBuchQuery(ServerCall &c)
{
    Query q;
    AddCriterion(kEinkaufBuch, c.Text("kriteriumid"), c.Text("searchtext"), q);
    q.InList("b.filiale", Support::IntList(c, "filiale"));
    // art becomes an array index below, so it is checked first: 0 to 10 pass, anything else is
    // refused.
    const qint64 art = c.Int("art");
    if (art < 0 || art >= qint64(std::size(kEinkaufArten)))
        throw ServerError(400, QStringLiteral("Unbekannte Belegart %1").arg(art));
    // The test is on art, not on the mapped kind, because 0 is a real stored kind: art 1 looks for
    // kind 0 and art 5 for kind 9. With art 0 no condition is added, so the -1 at the head of the
    // table is never bound.
    if (art > 0)
        q.And("b.art = ?", {kEinkaufArten[art]});
    // The staff number comes from the call's user, not from a parameter, so a client cannot ask
    // for someone else's documents through this switch.
    if (c.Bool("searchmine")) {
        const QVariant vnr = c.UserVnr();
        q.And("b.vnr = ?", {vnr});
    }
    // The ordinals sent by the client pick entries of kEinkaufOrder by position, so that list must
    // keep its order. "name", "summe" and "lieferant" in it are aliases from the select list of
    // kEinkaufBuch; renaming one there breaks sorting by it.
    AddOrder(Support::Fields(c, "orderby").value(QStringLiteral("orderbyitems")), kEinkaufOrder, q);
    return q;
}

// Adds an optional single day to the shared filters. "day" is read only when searchoneday is set.
void SearchEinkaufBuch(ServerCall &c)
{
    Query q = EinkaufBuchQuery(c);
    if (c.Bool("searchoneday")) {
        // Cutting off the time of day turns 45010.75 into the range from 45010 up to but not
        // including 45011, which catches documents entered at any hour of that day.
        const double day = std::floor(c.DateTime("day"));
        q.And("b.anl_dat >= ? AND b.anl_dat < ?", {day, day + 1});
    }
    // Comes last, since the query must hold all its conditions before the page is fetched.
    AnswerPage(c, kEinkaufBuch, q);
}

// von inclusive, bis exclusive.
void SearchEinkaufBuchRange(ServerCall &c)
{
    // The date range is not optional here, unlike the single day above.
    Query q = EinkaufBuchQuery(c);
    // Both bounds are used as sent, without cutting off the time. To include the whole of day
    // 45010, bis has to be 45011; a bis at or before von finds nothing.
    q.And("b.anl_dat >= ? AND b.anl_dat < ?", {c.DateTime("von"), c.DateTime("bis")});
    AnswerPage(c, kEinkaufBuch, q);
}

} // namespace

// Binds the class and method names the client calls to the searches above. The five plain searches
// need only their Service, while the purchase book has handlers of its own because it filters by
// more than a criterion.
void RegisterBackOfficeSearches(MethodRegistry &r)
{
    RegisterPlain(r, "TSearchPersonalMethodsDM", "SearchPersonal", kPersonal);
    RegisterPlain(r, "TSearchOrtMethodsDM", "SearchOrt", kOrt);
    RegisterPlain(r, "TSearchLieferantMethodsDM", "SearchLieferant", kLieferant);
    // Two services use the bare method name "Search"; the class name tells them apart.
    RegisterPlain(r, "TSearchProjektMethodsDM", "Search", kProjekt);
    RegisterPlain(r, "TSearchTextbausteineMethodsDM", "Search", kTextbausteine);

    const char *cls = "TSearchEinkaufBuchMethodsDM";
    // The handlers fetch inputs by these names, so a renamed parameter must be changed in the
    // handler too. Everything EinkaufBuchQuery reads, from kriteriumid to orderby, has to be
    // declared for both purchase-book methods.
    r.Add({cls,
           "SearchEinkaufBuch",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"filiale", In, Json},
            {"art", In, Int},
            {"searchmine", In, Bool},
            {"searchoneday", In, Bool},
            {"day", In, DateTime},
            {"orderby", In, Json},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchEinkaufBuch});
    // Takes von and bis in place of searchoneday and day; the other parameters match the method
    // above.
    r.Add({cls,
           "SearchEinkaufBuchRange",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"filiale", In, Json},
            {"art", In, Int},
            {"searchmine", In, Bool},
            {"orderby", In, Json},
            {"von", In, DateTime},
            {"bis", In, DateTime},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchEinkaufBuchRange});
    // Uses the same class name and Service as the two methods above, so a criterion added to
    // kEinkaufBuch serves both of them.
    RegisterCriteriaAndHints(r, cls, kEinkaufBuch);
}
