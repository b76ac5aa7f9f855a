// TSearchKundeMethodsDM: the paged customer search, its criteria and hints.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "search/SearchSupport.h"

#include <QJsonArray>

using namespace SearchSupport;

namespace {

using namespace Decl;

// One row ties together what the client sees and what the database runs: GetKriteriumList sends
// out id and name, and SearchKunde finds the row again by id and uses its condition and pattern.
struct Kriterium
{
    const char *id;
    const char *name;
    const char *condition; // takes the pattern as ?1
    // Turns the typed text into the value bound to ?1. It has to suit the operator in condition: a
    // LIKE needs a wildcard pattern, an equality the bare text.
    QString (*pattern)(const QString &);
};

QString Exact(const QString &v)
{
    return v;
}

// The order here is the order of the list sent to the client. Ids must stay unique, since the
// lookup in SearchKunde runs through the whole table and the last match would win.
const Kriterium kKriterien[] = {
        {"name", "Name", "(name LIKE ?1 ESCAPE '\\' OR firma LIKE ?1 ESCAPE '\\')", StartsWith},
        // The customer-number criterion has the id the client picks for a numeric text.
        {"{12BED87B-3C4E-44C0-A854-9DF5632BB0C5}14", "Kundennummer", "CAST(kundnr AS TEXT) = ?1",
         Exact},
        {"ort", "Ort", "ort LIKE ?1 ESCAPE '\\'", StartsWith},
        {"plz", "PLZ", "plz LIKE ?1 ESCAPE '\\'", StartsWith},
        {"telefon", "Telefon", "(telefon1 LIKE ?1 ESCAPE '\\' OR mobiltel LIKE ?1 ESCAPE '\\')",
         Contains},
        {"email", "E-Mail", "email LIKE ?1 ESCAPE '\\'", Contains},
};

// Without a criterion: name, first name or company starting with the text, or the number.
constexpr const char *kDefaultCondition
        = "(name LIKE ?1 ESCAPE '\\' OR vorname LIKE ?1 ESCAPE '\\' OR firma LIKE ?1 ESCAPE '\\' "
          "OR CAST(kundnr AS TEXT) = ?2)";

// TKundeOrderByField ordinals.
const char *const kOrderColumns[] = {"kundnr", "name", "strasse", "land", "vorname", "plz", "ort"};

// Builds the statement from constant SQL pieces only. The search text is bound, and the sort
// fields arrive as indexes into kOrderColumns, so no client text becomes part of the SQL.
void SearchKunde(ServerCall &c)
{
    // A condition that is true for every row, so that later ones can be appended with AND.
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    const QString text = c.Text("searchtext");
    const QString kriteriumid = c.Text("kriteriumid");
    // With an empty text the criterion id isn't looked at, not even to reject an unknown one, and
    // the search covers all of suchkunden.
    if (!text.isEmpty()) {
        if (kriteriumid.isEmpty()) {
            where += QByteArray(" AND ") + kDefaultCondition;
            // The order matters: ?1 is the prefix pattern, ?2 the raw text. Typing "12" finds
            // customer number 12 but not 123, plus names that start with 12.
            binds = {StartsWith(text), text};
        } else {
            const Kriterium *k = nullptr;
            for (const Kriterium &candidate : kKriterien)
                if (kriteriumid == QLatin1String(candidate.id))
                    k = &candidate;
            if (!k)
                throw ServerError(
                        500, QStringLiteral("Unbekanntes Suchkriterium \"%1\"").arg(kriteriumid));
            where += QByteArray(" AND ") + k->condition;
            binds = {k->pattern(text)};
        }
    }
    QByteArray order;
    const QJsonObject orderby = Fields(c, "orderby");
    // A missing or empty list leaves order empty, and the rows are then sorted by kundnr alone.
    for (const QJsonValue &v : orderby.value(QStringLiteral("orderbyitems")).toArray()) {
        const QJsonArray item = v.toArray();
        // Each item is a pair of field ordinal and descending flag. A missing or non-numeric
        // ordinal becomes -1 and is refused by the range check, which also guards the array
        // access.
        const int field = item.at(0).toInt(-1);
        if (field < 0 || field >= int(std::size(kOrderColumns)))
            throw ServerError(500,
                              QStringLiteral("Sortierung %1 wird nicht unterstützt").arg(field));
        // Every entry ends in a comma because kundnr always follows: [[1,true],[6,false]] gives
        // "name DESC, ort, kundnr".
        order += QByteArray(kOrderColumns[field]) + (item.at(1).toBool() ? " DESC, " : ", ");
    }
    // The closing kundnr puts rows with equal sort values in a fixed order, so they don't shift
    // between pages. The select list and the column list below name the same columns in the same
    // order; change them together.
    const QByteArray sql = "SELECT kundnr, rechnungsversand, ortnr, name, vorname, strasse, plz, "
                           "ort, land, telefon1, liefersperre2, email, firma, mobiltel, titel, "
                           "firma2, telefon2 "
                           "FROM suchkunden WHERE "
                           + where + " ORDER BY " + order + "kundnr";
    bool more = false;
    TableResult page = Page(c.Db(), sql, binds,
                            {{QStringLiteral("kundnr"), Int, 0, false},
                             // The dispatch way 0-3 (TRechnungsVersandTyp), not a flag.
                             {QStringLiteral("rechnungsversand"), Int},
                             {QStringLiteral("ortnr"), Int},
                             {QStringLiteral("name"), Text, 40},
                             {QStringLiteral("vorname"), Text, 40},
                             {QStringLiteral("strasse"), Text, 60},
                             {QStringLiteral("plz"), Text, 10},
                             {QStringLiteral("ort"), Text, 40},
                             {QStringLiteral("land"), Text, 3},
                             {QStringLiteral("telefon1"), Text, 30},
                             {QStringLiteral("liefersperre2"), Bool},
                             {QStringLiteral("email"), Text, 80},
                             {QStringLiteral("firma"), Text, 60},
                             {QStringLiteral("mobiltel"), Text, 30},
                             {QStringLiteral("titel"), Text, 40},
                             {QStringLiteral("firma2"), Text, 60},
                             {QStringLiteral("telefon2"), Text, 30}},
                            c.Int("pagelength"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}

void GetKriteriumList(ServerCall &c)
{
    std::vector<std::pair<QString, QString>> items;
    for (const Kriterium &k : kKriterien)
        items.emplace_back(QString::fromUtf8(k.name), QLatin1String(k.id));
    c.SetJson("", KriteriumList(items));
}

void GetHints(ServerCall &c)
{
    // The clamp is needed because left() returns the whole string for a negative count. "Meyer"
    // with the cursor at 2 searches for "Me".
    const QString typed = c.Text("searchtext").left(qMax<qint64>(0, c.Int("cursorpos")));
    // Nothing before the cursor means no query. Otherwise the alphabetically first matching name
    // is taken.
    const auto row
            = typed.isEmpty()
                      ? std::nullopt
                      : c.Db().QueryOne("SELECT name FROM suchkunden WHERE name LIKE ? ESCAPE '\\' "
                                        "ORDER BY name LIMIT 1",
                                        {StartsWith(typed)});
    Hint(c, row ? row->at(0).toString() : QString());
}

} // namespace

// The parameter names must equal those the handlers pass to c.Text, c.Int and c.Set; the empty
// name is the return value.
void RegisterSearchKundeMethods(MethodRegistry &r)
{
    const char *cls = "TSearchKundeMethodsDM";
    r.Add({cls,
           "SearchKunde",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"orderby", In, Json},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchKunde});
    r.Add({cls, "GetKriteriumList", {{"", Ret, Json}}, Access::User, GetKriteriumList});
    r.Add({cls,
           "GetHints",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"cursorpos", In, Int},
            {"hintpred", Out, Text},
            {"hint", Out, Text},
            {"hintsucc", Out, Text}},
           Access::User,
           GetHints});
}
