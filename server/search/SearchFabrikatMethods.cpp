// TSearchFabrikatMethodsDM: the paged make search and its criteria.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "search/SearchSupport.h"

using namespace SearchSupport;

namespace {

using namespace Decl;

struct Kriterium
{
    const char *id;
    const char *name;
    const char *condition; // takes the search value as ?1
    QString (*value)(const QString &);
};

QString Number(const QString &text)
{
    return text.trimmed();
}

const Kriterium kKriterien[] = {
        {"fabrikat", "Fabrikat", "fabrikat LIKE ?1 ESCAPE '\\'", StartsWith},
        {"enthaelt", "Fabrikat enthält", "fabrikat LIKE ?1 ESCAPE '\\'", Contains},
        {"fabrikatnr", "Fabrikatnummer", "CAST(fabrikatnr AS TEXT) = ?1", Number},
};

void SearchFabrikat(ServerCall &c)
{
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    const QString text = c.Text("searchtext");
    const QString kriteriumid = c.Text("kriteriumid");
    const Kriterium *k = nullptr;
    for (const Kriterium &candidate : kKriterien)
        if (kriteriumid == QLatin1String(candidate.id))
            k = &candidate;
    if (!kriteriumid.isEmpty() && !k)
        throw ServerError(500, QStringLiteral("Unbekanntes Suchkriterium \"%1\"").arg(kriteriumid));
    if (!text.isEmpty()) {
        k = k ? k : &kKriterien[0];
        where += QByteArray(" AND ") + k->condition;
        binds = {k->value(text)};
    }
    bool more = false;
    TableResult page = Page(
            c.Db(),
            "SELECT fabrikatnr, fabrikat FROM fabrikat WHERE " + where
                    + " ORDER BY fabrikat COLLATE NOCASE, fabrikatnr",
            binds,
            {{QStringLiteral("fabrikatnr"), Int, 0, false}, {QStringLiteral("fabrikat"), Text, 40}},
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

} // namespace

void RegisterSearchFabrikatMethods(MethodRegistry &r)
{
    const char *cls = "TSearchFabrikatMethodsDM";
    r.Add({cls,
           "SearchFabrikat",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchFabrikat});
    r.Add({cls, "GetKriteriumList", {{"", Ret, Json}}, Access::User, GetKriteriumList});
}
