// TSearchRechbuchMethodsDM: the paged search of the sales documents with the document hub's
// filters, on the one paged-search protocol. The query texts are the server's own: the two
// methods that would hand them out answer that they are not supported. "art" is the kind's
// letter ("R" for an invoice), which the list shows and by which it marks paid invoices.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "search/PagedSearch.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace PagedSearch;

namespace {

using namespace Decl;

// The page query ends in WHERE 1 = 1 so that further conditions can be appended with AND. The
// column list follows the select list position by position, so a new column goes into both at the
// same place. The last text, the key query, joins only suchkunden: a criterion or sort column may
// use b. or k., while one on p. or v. would fail there until that table is joined too.
const Service kRechbuch{
        "SELECT b.rechnr, v.kurz AS art, b.redatzeit, b.summe, coalesce(k.name, '') AS nachname, "
        "coalesce(k.vorname, '') AS vorname, trim(coalesce(p.vorname, '') || ' ' || "
        "coalesce(p.name, '')) AS verkaeufer, b.erledigt, b.bezahlt, b.rechnr2, b.filiale, "
        "b.kundnr "
        "FROM belege b JOIN verkaufarten v ON v.belegart = b.art "
        "LEFT JOIN suchkunden k ON k.kundnr = b.kundnr LEFT JOIN personal p ON p.vnr = b.vnr "
        "WHERE 1 = 1",
        {Column("rechnr", Int), Column("art", Text), Column("redatzeit", DateTime),
         Column("summe", Float), Column("nachname", Text), Column("vorname", Text),
         Column("verkaeufer", Text), Column("erledigt", Int), Column("bezahlt", Int),
         Column("rechnr2", Text), Column("filiale", Int), Column("kundnr", Int)},
        {{"name", "Kunde", "k.name", Match::Prefix},
         {"rechnr", "Belegnummer", "b.rechnr", Match::Number},
         {"rechnr2", "Belegnummer mit Art", "b.rechnr2", Match::Prefix},
         {"extbelegnr", "Externe Belegnummer", "b.extbelegnr", Match::Prefix},
         {"info", "Info", "b.info", Match::Contains}},
        "b.rechnr",
        "b.redatzeit DESC",
        "SELECT b.rechnr FROM belege b LEFT JOIN suchkunden k ON k.kundnr = b.kundnr WHERE 1 = 1"};

// TSearchBelegArt ordinals as the store's document kinds; 0 all.
const std::vector<std::vector<int>> kBelegArten{{},   {1},  {4},  {2},  {5},  {3},  {6},  {7},
                                                {10}, {11}, {13}, {14}, {15}, {16}, {17}, {2, 1}};

// TRechbuchOrderByField ordinals; each reads only what the page's key query joins.
const std::vector<const char *> kOrder{"b.rechnr", "coalesce(k.name, '')", "b.summe",
                                       "b.redatzeit"};

// Builds the part that both searches share: the document filters and the sort order. The callers
// then add their own time range, and SearchRechbuch its criterion, to the returned query.
Query Filters(ServerCall &c)
{
    Query q;
    // aArt is an index into kBelegArten, not the stored kind: 2 selects kind 4, and 15 selects
    // kinds 2 and 1 together. The table has 16 entries, so 16 or a negative number is refused with
    // 400 before it can index past the end.
    const qint64 art = c.Int("aArt");
    if (art < 0 || art >= qint64(kBelegArten.size()))
        throw ServerError(400, QStringLiteral("Unbekannte Belegart %1").arg(art));
    q.InList("b.art", kBelegArten[size_t(art)]);
    q.InList("b.filiale", Support::IntList(c, "aFiliale"));
    // The channel tree sends -1 when every channel is checked: no restriction, as in the
    // analyses' sales filter.
    std::vector<int> vk = Support::IntList(c, "aVK");
    // One -1 anywhere in the list drops the whole channel filter, even if real channel numbers
    // stand beside it.
    if (std::find(vk.begin(), vk.end(), -1) != vk.end())
        vk.clear();
    q.InList("b.vkanal", vk);
    q.InList("b.erledigt", Support::IntList(c, "aErledigt"));
    q.InList("b.bezahlt", Support::IntList(c, "aBezahlt"));
    if (c.Bool("aSearchMine")) {
        // A document counts as the user's own by either of two numbers, the staff number in b.vnr
        // or the account number in b.bearbeiter. The parentheses keep the OR from loosening the
        // other filters.
        const QVariant vnr = c.UserVnr();
        q.And("(b.vnr = ? OR b.bearbeiter = ?)", {vnr, c.GetSession().userNr});
    }
    AddOrder(Support::Fields(c, "orderby").value(QStringLiteral("orderbyitems")), kOrder, q);
    return q;
}

// von inclusive, bis exclusive.
void SearchRechbuch(ServerCall &c)
{
    Query q = Filters(c);
    // The criterion is added here and not in Filters because only this search declares kriteriumid
    // and searchtext.
    AddCriterion(kRechbuch, c.Text("kriteriumid"), c.Text("searchtext"), q);
    q.And("b.redatzeit >= ? AND b.redatzeit < ?", {c.DateTime("von"), c.DateTime("bis")});
    AnswerPage(c, kRechbuch, q);
}

void SearchRechbuchOfDay(ServerCall &c)
{
    Query q = Filters(c);
    // Dates are day numbers with the time as the fraction, so floor gives midnight: 45000.6
    // becomes 45000, and the range runs up to but not including 45001.
    const double day = std::floor(c.DateTime("day"));
    q.And("b.redatzeit >= ? AND b.redatzeit < ?", {day, day + 1});
    AnswerPage(c, kRechbuch, q);
}

// Throws on every call, so neither the result nor the params output of the methods bound to it is
// set.
void NotSupported(ServerCall &)
{
    throw Support::Refusal(QStringLiteral("Nicht unterstützt."));
}

} // namespace

void RegisterSearchRechbuchMethods(MethodRegistry &r)
{
    const char *cls = "TSearchRechbuchMethodsDM";
    const std::vector<ServerParam> filters{{"aSearchMine", In, Bool}, {"aFiliale", In, Json},
                                           {"aArt", In, Int},         {"aVK", In, Json},
                                           {"aErledigt", In, Json},   {"aBezahlt", In, Json}};
    // Each signature begins with a fresh copy of the six filters, followed by the method's own
    // parameters. A filter added to the list above therefore reaches all four methods registered
    // through it.
    auto with = [&](std::initializer_list<ServerParam> tail) {
        std::vector<ServerParam> params = filters;
        params.insert(params.end(), tail);
        return params;
    };
    // The handlers look parameters up by these names, so a renamed one must change in Filters or
    // the search function as well.
    r.Add({cls, "SearchRechbuch",
           with({{"kriteriumid", In, Text},
                 {"searchtext", In, Text},
                 {"von", In, DateTime},
                 {"bis", In, DateTime},
                 {"orderby", In, Json},
                 {"pagelength", In, Int},
                 {"page", In, Int},
                 {"moreresults", Out, Bool},
                 {"", Ret, Table}}),
           Access::User, SearchRechbuch});
    r.Add({cls, "SearchRechbuchOfDay",
           with({{"day", In, DateTime},
                 {"orderby", In, Json},
                 {"pagelength", In, Int},
                 {"page", In, Int},
                 {"moreresults", Out, Bool},
                 {"", Ret, Table}}),
           Access::User, SearchRechbuchOfDay});
    // The two query-text methods keep their full signatures, so a call to them is answered by the
    // refusal of NotSupported.
    r.Add({cls, "SearchRechbuchSQLQuery",
           with({{"kriteriumid", In, Text},
                 {"searchtext", In, Text},
                 {"params", Out, Json},
                 {"", Ret, Text}}),
           Access::User, NotSupported});
    r.Add({cls, "SearchRechbuchRangeSQLQuery",
           with({{"params", Out, Json},
                 {"von", In, DateTime},
                 {"bis", In, DateTime},
                 {"", Ret, Text}}),
           Access::User, NotSupported});
    // Takes the same kRechbuch as the searches, so the criteria are kept in one place.
    RegisterCriteriaAndHints(r, cls, kRechbuch);
}
