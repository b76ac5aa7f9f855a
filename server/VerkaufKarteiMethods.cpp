// TVerkaufKarteiMethodsDM: the sales card index, figures per product group and month.

#include "Database.h"
#include "SearchSupport.h"
#include "ServerCore.h"
#include "WireFormat.h"

namespace {

constexpr ParamDir In = ParamDir::In;
constexpr ParamDir Out = ParamDir::Out;
constexpr ParamDir Ret = ParamDir::Return;
constexpr int Bool = WireType::Boolean;
constexpr int Int = WireType::Int32;
constexpr int Float = WireType::Double;
constexpr int Text = WireType::Text;
constexpr int DateTime = WireType::DateTime;
constexpr int Table = WireType::Table;

// Turns a day number into the text form that vkkartei.monat is compared with. Year first and fixed
// width make text order equal calendar order, so BETWEEN works: "2023-09" sorts before "2023-10".
QString Month(double day)
{
    return WireFormat::DayNumberToText(day).left(7); // "yyyy-MM"
}

void Berechnen(ServerCall &c)
{
    if (c.DateTime("bis") < c.DateTime("von"))
        throw ServerError(500, QStringLiteral("Der Zeitraum endet vor seinem Beginn"));
    // Both ends are cut to their month, so a range from 15 March to 2 April takes in the whole of
    // March and April. The aggregate gives one row even when nothing matches, with count 0 and sum
    // 0.
    const auto row = c.Db().QueryOne(
            "SELECT count(*), coalesce(sum(umsatz), 0) FROM vkkartei WHERE monat BETWEEN ? AND ?",
            {Month(c.DateTime("von")), Month(c.DateTime("bis"))});
    c.Set("", QStringLiteral("Verkaufskartei berechnet: %1 Monatswerte, Umsatz %2")
                      .arg(row->at(0).toInt())
                      .arg(row->at(1).toDouble(), 0, 'f', 2));
}

void Tabelle(ServerCall &c)
{
    // One row per group of level below parentkey, with the summed figures of its articles'
    // groups (level 0: every area).
    const qint64 level = c.Int("level");
    // Levels run from 0 to 3, the depth the nested parent lookups in the query below can resolve.
    if (level < 0 || level > 3)
        throw ServerError(500, QStringLiteral("Ungültige Gruppenebene %1").arg(level));
    bool more = false;
    // Figures hang on level 3 groups, so the join collects those under g: w.id matches a level 3
    // group itself, w.parent a level 2 group, and the two nested lookups levels 1 and 0. The LEFT
    // JOIN keeps groups without figures, with sums of 0. At level 0 parentkey is ignored.
    TableResult page = SearchSupport::Page(
            c.Db(),
            "SELECT g.id, g.name, coalesce(sum(k.menge), 0), coalesce(sum(k.umsatz), 0) "
            "FROM gruppenstamm g LEFT JOIN vkkartei k ON k.gruppe IN ("
            "SELECT id FROM gruppenstamm w WHERE w.level = 3 AND (w.id = g.id "
            "OR w.parent = g.id OR w.parent IN (SELECT id FROM gruppenstamm u WHERE u.parent = "
            "g.id "
            "OR u.parent IN (SELECT id FROM gruppenstamm o WHERE o.parent = g.id)))) "
            "WHERE g.level = ?1 AND (?1 = 0 OR g.parent = ?2) GROUP BY g.id, g.name ORDER BY g.id",
            {level, c.Int("parentkey")},
            {{QStringLiteral("key"), Int, 0, false},
             {QStringLiteral("name"), Text, 60},
             {QStringLiteral("menge"), Float},
             {QStringLiteral("umsatz"), Float}},
            c.Int("pagelength"), c.Int("page"), more);
    // Page fills more while it reads, so this must come after the call.
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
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
}
