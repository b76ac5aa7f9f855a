// TSearchWerkstattMethodsDM: the paged search of repair orders on the one paged-search
// protocol. searchmine keeps the orders the user received or works on as technician; repart
// restricts to order types (an empty list does not restrict).

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "search/PagedSearch.h"
#include "workshop/WerkstattSupport.h"

using namespace PagedSearch;
using namespace Decl;

namespace {

// One definition serves the search, the criteria list and the hints, so a criterion added here
// reaches all three. The thirteen columns pair with the SELECT by position. The left joins keep an
// order whose customer, type, status or technician is missing and show an empty text instead.
// WHERE 1 = 1 gives the conditions added later something to attach to with AND.
const Service kWerkstatt{
        "SELECT w.repnr, w.vdatum, w.filiale, coalesce(k.vorname, '') AS VORNAME, "
        "coalesce(k.name, '') AS NAME, coalesce(t.bez, '') AS Auftragstyp, w.geraeteart AS "
        "geraet, w.fabrikat AS FABRIKAT, w.artikel AS ARTBEZ, coalesce(s.bez, '') AS Statusbez, "
        "trim(coalesce(p.vorname, '') || ' ' || coalesce(p.name, '')) AS techniker, "
        "w.fabrikat AS typenbez, w.artikel AS type "
        "FROM werkstatt w LEFT JOIN suchkunden k ON k.kundnr = w.kundnr "
        "LEFT JOIN werkstatt_auftragstypen t ON t.atyp = w.atyp "
        "LEFT JOIN werkstatt_status s ON s.status = w.status "
        "LEFT JOIN personal p ON p.vnr = w.technikernr WHERE 1 = 1",
        {Column("repnr", Int), Column("vdatum", DateTime), Column("filiale", Int),
         Column("VORNAME", Text), Column("NAME", Text), Column("Auftragstyp", Text),
         Column("geraet", Text), Column("FABRIKAT", Text), Column("ARTBEZ", Text),
         Column("Statusbez", Text), Column("techniker", Text), Column("typenbez", Text),
         Column("type", Text)},
        {{"name", "Kunde", "k.name", Match::Prefix},
         {"repnr", "Auftragsnummer", "w.repnr", Match::Number},
         {"kundnr", "Kundennummer", "w.kundnr", Match::Number},
         {"gernr", "Gerätenummer", "w.gernr", Match::Prefix},
         {"fabrikat", "Fabrikat", "w.fabrikat", Match::Prefix},
         {"artikel", "Artikel", "w.artikel", Match::Contains},
         {"fehler", "Fehlerbeschreibung", "w.fehlerinfo", Match::Contains}},
        "w.repnr",
        "w.vdatum DESC"};

// Collects the restrictions in one Query and leaves the answer to AnswerPage. Order types, the
// user's own orders and the text criterion narrow the result together. The page inputs are not
// read here; AnswerPage receives the call itself.
void SearchWerkstatt(ServerCall &c)
{
    Query q;
    q.InList("w.atyp", Support::IntList(c, "repart"));
    if (c.Bool("searchmine")) {
        const QVariant vnr = c.UserVnr();
        // The brackets matter because AND binds tighter than OR. Without them, an order with the
        // user as technician would pass even when its type is not in repart. The number is bound
        // twice, once for each placeholder.
        q.And("(w.annehmernr = ? OR w.technikernr = ?)", {vnr, vnr});
    }
    AddCriterion(kWerkstatt, c.Text("kriteriumid"), c.Text("searchtext"), q);
    AnswerPage(c, kWerkstatt, q);
}

} // namespace

// The names declared for SearchWerkstatt have to match the strings its handler reads.
void RegisterSearchWerkstattMethods(MethodRegistry &r)
{
    const char *cls = "TSearchWerkstattMethodsDM";
    r.Add({cls,
           "SearchWerkstatt",
           {{"searchmine", In, Bool},
            {"repart", In, Json},
            {"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchWerkstatt});
    // Needs no handler of its own: the answer comes entirely from the criteria in kWerkstatt.
    r.Add({cls, "GetKriteriumList", {{"", Ret, Json}}, Access::User, [](ServerCall &c) {
               AnswerCriteria(c, kWerkstatt);
           }});
    r.Add({cls,
           "GetHints",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"cursorpos", In, Int},
            {"hintpred", Out, Text},
            {"hint", Out, Text},
            {"hintsucc", Out, Text}},
           Access::User,
           [](ServerCall &c) {
               AnswerHints(c, kWerkstatt);
           }});
}
