// TVerkaufKarteiMethodsDM: the sales card index, figures per product group and month.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "core/WireFormat.h"
#include "search/SearchSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

using namespace Decl;

// Seven characters of the day's text give a key that compares with vkkartei.monat as plain text.
// Year and month have fixed widths, so "2025-12" sorts before "2026-01" and BETWEEN works on the
// strings.
QString Month(double day)
{
    return WireFormat::DayNumberToText(day).left(7); // "yyyy-MM"
}

void Berechnen(ServerCall &c)
{
    // Equal dates pass and mean the one month they lie in.
    if (c.DateTime("bis") < c.DateTime("von"))
        throw ServerError(500, QStringLiteral("Der Zeitraum endet vor seinem Beginn"));
    // Month drops the day at both ends, so whole months are counted: 15 January to 3 February
    // takes in all of January and February. An aggregate without GROUP BY gives one row even when
    // nothing matches, and coalesce turns the missing sum into 0, so row can be read below without
    // a test.
    const auto row = c.Db().QueryOne(
            "SELECT count(*), coalesce(sum(umsatz), 0) FROM vkkartei WHERE monat BETWEEN ? AND ?",
            {Month(c.DateTime("von")), Month(c.DateTime("bis"))});
    c.Set("", QStringLiteral("Verkaufskartei berechnet: %1 Monatswerte, Umsatz %2")
                      .arg(row->at(0).toInt())
                      .arg(row->at(1).toDouble(), 0, 'f', 2));
}

// The card index's tree is the product-group tree: areas (level 0) down to groups (level 3).
qint64 Level(ServerCall &c)
{
    const qint64 level = c.Int("level");
    // Tabelle, Baum and Summen pass through here before their SQL runs. The CASE in Tabelle would
    // treat a level above 3 like a group, because its ELSE branch catches whatever is not 0, 1 or
    // 2.
    if (level < 0 || level > 3)
        throw ServerError(500, QStringLiteral("Ungültige Gruppenebene %1").arg(level));
    return level;
}

QJsonDocument Contract(const char *type, const QJsonObject &fields)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QLatin1String(type)},
                                     {QStringLiteral("id"), 1},
                                     {QStringLiteral("fields"), fields}});
}

void Tabelle(ServerCall &c)
{
    // One row per group of level below parentkey, with the summed figures of its articles'
    // groups (level 0: every area).
    const qint64 level = Level(c);
    bool more = false;
    // A group path row holds the ancestors of one article group, and the CASE picks the ancestor
    // that belongs to the node's own level: for a node of level 1 it collects the groups whose
    // obergruppe is that node. The LEFT JOIN keeps nodes without sales, which coalesce then shows
    // with 0. At level 0 the parentkey is ignored.
    TableResult page = Support::Page(
            c.Db(),
            "SELECT g.id, g.name, coalesce(sum(k.menge), 0), coalesce(sum(k.umsatz), 0) "
            "FROM gruppenstamm g LEFT JOIN vkkartei k ON k.gruppe IN ("
            "SELECT gruppe FROM gruppenpfad WHERE g.id = CASE g.level WHEN 0 THEN gbereich "
            "WHEN 1 THEN obergruppe WHEN 2 THEN untergruppe ELSE gruppe END) "
            "WHERE g.level = ?1 AND (?1 = 0 OR g.parent = ?2) GROUP BY g.id, g.name ORDER BY g.id",
            {level, c.Int("parentkey")},
            {{QStringLiteral("key"), Int, 0, false},
             {QStringLiteral("name"), Text, 60},
             {QStringLiteral("menge"), Float},
             {QStringLiteral("umsatz"), Float}},
            c.Int("pagelength"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}

// The nodes of one level of the tree below parentkey (level 0: every area). The settings
// text is the screen's own and changes nothing in the sample.
void Baum(ServerCall &c)
{
    const qint64 level = Level(c);
    QJsonArray items;
    // Uses the same condition and order as Tabelle, so tree and table agree for the same level and
    // parentkey.
    for (const auto &row : c.Db().Query("SELECT id, name FROM gruppenstamm "
                                        "WHERE level = ?1 AND (?1 = 0 OR parent = ?2) ORDER BY id",
                                        {level, c.Int("parentkey")}))
        items.append(QJsonArray{row.at(0).toInt(), row.at(1).toString()});
    c.SetJson("", Contract("VerkaufKarteiBaumTypenU.TVerkaufKarteiBaumEbene",
                           {{QStringLiteral("items"), items}})
                          .toJson(QJsonDocument::Compact));
}

// The totals of the nodes that Baum and Tabelle list for the same level and parentkey: one
// row per month, and the grand totals as category and value texts.
void Summen(ServerCall &c)
{
    const qint64 level = Level(c);
    // Starts with the listed nodes and steps down one level at a time, since only groups of level
    // 3 have figures. From level 1 it adds the nodes of level 2, then those of level 3, and the
    // outer query keeps just the last. Started at level 3, the nodes count themselves.
    const auto rows = c.Db().Query(
            "WITH RECURSIVE knoten(level, id) AS ("
            "SELECT level, id FROM gruppenstamm WHERE level = ?1 AND (?1 = 0 OR parent = ?2) "
            "UNION ALL SELECT g.level, g.id FROM gruppenstamm g "
            "JOIN knoten k ON g.level = k.level + 1 AND g.parent = k.id) "
            "SELECT monat, sum(menge), sum(umsatz) FROM vkkartei "
            "WHERE gruppe IN (SELECT id FROM knoten WHERE level = 3) GROUP BY monat ORDER BY monat",
            {level, c.Int("parentkey")});
    const QLocale german(QLocale::German, QLocale::Germany);
    // The shortest form shows only the decimals a quantity has: 3 stays "3" and 2.5 becomes "2,5".
    const auto quantity = [&](double v) {
        return german.toString(v, 'f', QLocale::FloatingPointShortest);
    };
    // Amounts keep two decimals, so 1234.5 becomes "1.234,50".
    const auto amount = [&](double v) {
        return german.toString(v, 'f', 2);
    };
    QJsonArray items;
    // The totals add the unrounded numbers, not the month texts, so rounding for display does not
    // pile up. Without any month they read "0" and "0,00".
    double menge = 0, umsatz = 0;
    for (const auto &row : rows) {
        items.append(QJsonArray{row.at(0).toString(), quantity(row.at(1).toDouble()),
                                amount(row.at(2).toDouble())});
        menge += row.at(1).toDouble();
        umsatz += row.at(2).toDouble();
    }
    // Kategorie and Werte belong together by position, so a new total needs an entry in both, at
    // the same place.
    c.SetJson("", Contract("VerkaufDSSharedU.TVerkaufKarteiSummenData",
                           {{QStringLiteral("items"), items},
                            {QStringLiteral("Kategorie"),
                             QJsonArray{QStringLiteral("Menge"), QStringLiteral("Umsatz")}},
                            {QStringLiteral("Werte"), QJsonArray{quantity(menge), amount(umsatz)}}})
                          .toJson(QJsonDocument::Compact));
}

} // namespace

void RegisterVerkaufKarteiMethods(MethodRegistry &r)
{
    const char *cls = "TVerkaufKarteiMethodsDM";
    r.Add({cls,
           "Berechnen",
           {{"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Text}},
           Access::User,
           Berechnen});
    r.Add({cls,
           "Tabelle",
           {{"settings", In, Text},
            {"level", In, Int},
            {"parentkey", In, Int},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           Tabelle});
    // Both take the same parameters and answer with JSON, so one declaration serves the two.
    for (const auto &[name, handler] :
         {std::pair<const char *, ServerHandler>{"Baum", Baum}, {"Summen", Summen}})
        r.Add({cls,
               name,
               {{"settings", In, Text},
                {"level", In, Int},
                {"parentkey", In, Int},
                {"", Ret, Json}},
               Access::User,
               handler});
}
