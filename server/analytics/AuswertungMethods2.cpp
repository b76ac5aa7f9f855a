// TAuswertungMethodsDM, continued: turnover comparison, branch-analysis grids, period and plan
// charts, stock, price-band and age-structure charts, article statistics and the choosers of the
// article search. Figures come from the sample sales (050_sales.sql) and the stock, price bands,
// age classes, channels and shelves of 052_analytics_more.sql. Values are bound; where a
// statement varies, it is picked from the code's own list of texts. Document kinds arrive as the
// client's document types (1 invoice, 2 order, 3 offer); the view sales counts them from 0.

#include "analytics/ArticleRanks.h"
#include "analytics/AuswertungSupport.h"
#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "search/ArtikelFilterConditions.h"

#include <QDate>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace ausw;

namespace {

using Sql = std::string;

// Whether article a lies in the group ?1/?2 (level 0: every article).
#define GROUP_MATCH                                                                                \
    " (?1 = 0 OR (?1 = 1 AND a.gbereich = ?2) OR (?1 = 2 AND a.obergruppe = ?2)"                   \
    " OR (?1 = 3 AND a.untergruppe = ?2) OR (?1 = 4 AND a.gruppe = ?2))"

// Whether column is in the JSON list of parameter ?param (an empty list: no restriction).
Sql InList(const char *column, int param)
{
    const Sql p = "?" + std::to_string(param);
    return " (json_array_length(" + p + ") = 0 OR " + column + " IN (SELECT value FROM json_each("
           + p + ")))";
}

double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

double Div(double a, double b)
{
    return b == 0 ? 0.0 : a / b;
}

// The day ranges of the article statistics (TArtikelrankingTage).
int RankingDays(qint64 ordinal)
{
    static const int days[] = {7, 30, 60, 90, 360};
    if (ordinal < 0 || ordinal > 4)
        throw ServerError(500, QStringLiteral("Unbekannter Zeitraum %1.").arg(ordinal));
    return days[ordinal];
}

// A price-band level (0 business area to 3 goods group) as a group level (1 to 4).
int PriceBandLevel(const ServerCall &c)
{
    const qint64 level = c.Int("level");
    if (level < 0 || level > 3)
        throw ServerError(500, QStringLiteral("Unbekannte Preisgruppenebene %1.").arg(level));
    return int(level) + 1;
}

// The end of a picked period: the whole last day counts.
double EndOfDay(double day)
{
    return std::floor(day) + 1;
}

double Plan(ServerCall &c, const char *name)
{
    const auto row
            = c.Db().QueryOne("SELECT faktor FROM sales_plans WHERE plannr = ?1", {c.Int(name)});
    if (!row)
        throw ServerError(500, QStringLiteral("Unbekannter Plan %1.").arg(c.Int(name)));
    return row->at(0).toDouble();
}

// Gross, net, gross profit, quantity and positions of a set of sales positions.
struct Sums
{
    double brutto = 0, netto = 0, roh = 0, menge = 0, anzahl = 0;

    Sums &operator+=(const Sums &o)
    {
        brutto += o.brutto;
        netto += o.netto;
        roh += o.roh;
        menge += o.menge;
        anzahl += o.anzahl;
        return *this;
    }
    double Db() const { return Round2(100.0 * Div(roh, netto)); }
    static Sums From(const Database::Row &r, size_t at)
    {
        return {r[at].toDouble(), r[at + 1].toDouble(), r[at + 2].toDouble(), r[at + 3].toDouble(),
                r[at + 4].toDouble()};
    }
};

// The five figures of Sums, summed over the positions where cond holds.
Sql SumsOf(const char *cond)
{
    Sql out;
    for (const char *value : {"s.brutto", "s.netto", "s.netto - s.ek", "s.menge", "1"})
        out += Sql(out.empty() ? " " : ", ") + "coalesce(sum(CASE WHEN " + cond + " THEN " + value
               + " END), 0)";
    return out;
}

// ---- turnover comparison and turnover by branch, delivery kind and channel ----------------

// The key one level below a group level, from the code's own list: areas, main groups,
// sub-groups, goods groups, articles.
const char *const kChildKey[]
        = {"a.gbereich", "a.obergruppe", "a.untergruppe", "a.gruppe", "a.artnr"};

// Names of the groups of a level (1 to 4) or, for level 5, of the articles.
std::map<qint64, QString> ChildNames(Database &db, int childLevel)
{
    std::map<qint64, QString> names;
    const auto rows
            = childLevel >= 5 ? db.Query(
                      "SELECT artnr, artbez FROM artikel WHERE artnr IN (SELECT artnr FROM sales)")
                              : db.Query("SELECT id, name FROM gruppenstamm WHERE level = ?1 - 1",
                                         {childLevel});
    for (const auto &r : rows)
        names[r[0].toLongLong()] = r[1].toString();
    return names;
}

// One row per group below level/id, after a row for that group itself (no keyvalue): each figure
// of the period, of the comparison period and the change. Percent figures (margin, discount
// share) change in points.
void Umsatzvergleich(ServerCall &c)
{
    const int level = Level(c);
    QByteArray kinds = FilterTypes(c, "filter");
    if (kinds == "[]" && c.Int("art") >= 0)
        kinds = "[" + QByteArray::number(c.Int("art")) + "]";
    const Sql sql = Sql("SELECT ") + kChildKey[level] + " AS k,"
                    + SumsOf("(s.datum >= ?3 AND s.datum < ?4)") + ","
                    + SumsOf("(s.datum >= ?7 AND s.datum < ?8)")
                    + SALES_FROM
                    " WHERE ((s.datum >= ?3 AND s.datum < ?4) OR (s.datum >= ?7 AND s.datum < ?8))"
                    " AND"
                    + InList("s.filiale", 5) + " AND" + InList("s.firma", 6) + " AND" GROUP_MATCH
                    + " AND" + InList("(s.belegart + 1)", 9) + " AND" + InList("s.vkanal", 10)
                    + " AND" + InList("s.lieferart", 11) + " GROUP BY k ORDER BY k";
    const double von = c.DateTime("von"), bis = c.DateTime("bis"), vjvon = c.DateTime("vjvon"),
                 vjbis = c.DateTime("vjbis");
    if (vjbis > von && vjvon < bis)
        throw ServerError(500,
                          QStringLiteral("Der Vergleichszeitraum überschneidet den Zeitraum."));
    const auto rows = c.Db().Query(sql.c_str(),
                                   {level, c.Int("id"), von, bis, IntListJson(c, "filiale"),
                                    IntListJson(c, "firma"), vjvon, vjbis, kinds,
                                    FilterList(c, "verkaufkanal"), FilterList(c, "lieferart")});
    const auto names = ChildNames(c.Db(), level + 1);
    struct Figure
    {
        const char *name;
        double (*value)(const Sums &);
        bool points;
    };
    static const Figure figures[] = {
            {"umsatz", [](const Sums &s) { return Round2(s.brutto); }, false},
            {"umsatznetto", [](const Sums &s) { return Round2(s.netto); }, false},
            {"rohertrag", [](const Sums &s) { return Round2(s.roh); }, false},
            {"db", [](const Sums &s) { return s.Db(); }, true},
            {"anzahl", [](const Sums &s) { return s.anzahl; }, false},
            {"durch", [](const Sums &s) { return Round2(Div(s.menge, s.anzahl)); }, false},
            {"durchumsatz", [](const Sums &s) { return Round2(Div(s.brutto, s.anzahl)); }, false},
            {"durchumsatznetto", [](const Sums &s) { return Round2(Div(s.netto, s.anzahl)); },
             false},
            {"durchbrutto", [](const Sums &s) { return Round2(Div(s.brutto, s.menge)); }, false},
            {"durchnetto", [](const Sums &s) { return Round2(Div(s.netto, s.menge)); }, false},
            // The sample sells at list price: no discount.
            {"nabw", [](const Sums &) { return 0.0; }, false},
            {"nabwproz", [](const Sums &) { return 0.0; }, true},
            {"menge", [](const Sums &s) { return s.menge; }, false}};
    std::vector<TableColumn> columns{{"keyvalue", Text, 20}, {"name", Text, 60}};
    for (const Figure &f : figures) {
        const QString n = QLatin1String(f.name);
        columns.push_back({n + "jahr", Float});
        columns.push_back({n + "vj", Float});
        columns.push_back({n + "proz", Float});
    }
    const auto figureRow = [&](Database::Row row, const Sums &now, const Sums &before) {
        for (const Figure &f : figures) {
            const double a = f.value(now), b = f.value(before);
            row.insert(row.end(), {a, b, f.points ? Round2(a - b) : Proz(a, b)});
        }
        return row;
    };
    std::vector<Database::Row> out;
    Sums totalNow, totalBefore;
    for (const auto &r : rows) {
        const Sums now = Sums::From(r, 1), before = Sums::From(r, 6);
        totalNow += now;
        totalBefore += before;
        const auto it = names.find(r[0].toLongLong());
        out.push_back(figureRow({r[0].toString(), it == names.end() ? r[0].toString() : it->second},
                                now, before));
    }
    // The enclosing group first, without a key: the row a client taps to go up a level.
    if (!out.empty()) {
        QString name = QStringLiteral("Gesamt");
        if (level > 0)
            if (const auto g
                = c.Db().QueryOne("SELECT name FROM gruppenstamm WHERE level = ?1 - 1 AND id = ?2",
                                  {level, c.Int("id")}))
                name = g->at(0).toString();
        out.insert(out.begin(), figureRow({QVariant(), name}, totalNow, totalBefore));
    }
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

// The figures of the turnover screens, each written as one column per level or side.
struct TurnoverFigure
{
    const char *name;
    double (*value)(const Sums &);
};
const TurnoverFigure kTurnoverFigures[] = {{"umsatz",
                                            [](const Sums &s) {
                                                return Round2(s.brutto);
                                            }},
                                           {"umsatznetto",
                                            [](const Sums &s) {
                                                return Round2(s.netto);
                                            }},
                                           {"rohertrag",
                                            [](const Sums &s) {
                                                return Round2(s.roh);
                                            }},
                                           {"menge",
                                            [](const Sums &s) {
                                                return s.menge;
                                            }},
                                           {"db", [](const Sums &s) {
                                                return s.Db();
                                            }}};

// The sums of the turnover screens per key (0 branch, 1 delivery kind, 2 channel) with the
// company of each key. ?7 document kinds. By branch every branch of the chosen companies is
// summed, so that a company's total holds all its branches; the other keys keep to the chosen
// branches.
std::map<qint64, std::pair<qint64, Sums>> TurnoverBy(ServerCall &c, int key)
{
    static const char *const kKey[] = {"s.filiale, s.firma", "s.lieferart, 0", "s.vkanal, 0"};
    static const char *const kGroup[] = {"s.filiale, s.firma", "s.lieferart", "s.vkanal"};
    const Sql sql = Sql("SELECT ") + kKey[key] + "," + SumsOf("1")
                    + SALES_FROM " WHERE s.datum >= ?3 AND s.datum < ?4"
                    + (key == 0 ? Sql() : " AND" + InList("s.filiale", 5)) + " AND"
                    + InList("s.firma", 6) + " AND" GROUP_MATCH + " AND"
                    + InList("(s.belegart + 1)", 7) + " AND" + InList("s.vkanal", 8) + " AND"
                    + InList("s.lieferart", 9) + " GROUP BY " + kGroup[key];
    const qint64 art = c.Int("art");
    const QByteArray kinds = art >= 0 ? "[" + QByteArray::number(art) + "]" : QByteArray("[]");
    std::map<qint64, std::pair<qint64, Sums>> out;
    for (const auto &r : c.Db().Query(
                 sql.c_str(), {Level(c), c.Int("id"), c.DateTime("von"), c.DateTime("bis"),
                               IntListJson(c, "filiale"), IntListJson(c, "firma"), kinds,
                               Unrestricted(IntListJson(c, "vk")), IntListJson(c, "lieferart")}))
        out[r[0].toLongLong()] = {r[1].toLongLong(), Sums::From(r, 2)};
    return out;
}

// One row per branch of the chosen companies and branches: each figure of the branch ("_fil")
// and of its whole company ("_fir"), so the branch can be set against its company.
void UmsatzNachFiliale(ServerCall &c)
{
    const auto sums = TurnoverBy(c, 0);
    std::map<qint64, Sums> company;
    for (const auto &[filiale, v] : sums)
        company[v.first] += v.second;
    static const Sql sql = "SELECT f.firma, m.bez, f.filiale, f.bez FROM filialen f"
                           " JOIN firmen m ON m.firma = f.firma WHERE"
                           + InList("f.firma", 1) + " AND" + InList("f.filiale", 2)
                           + " ORDER BY f.firma, f.filiale";
    const auto branches
            = c.Db().Query(sql.c_str(), {IntListJson(c, "firma"), IntListJson(c, "filiale")});
    std::vector<TableColumn> columns{
            {"firmennr", Int}, {"firmabez", Text, 60}, {"filnr", Int}, {"filbez", Text, 60}};
    for (const TurnoverFigure &f : kTurnoverFigures) {
        columns.push_back({QLatin1String(f.name) + "_fil", Float});
        columns.push_back({QLatin1String(f.name) + "_fir", Float});
    }
    std::vector<Database::Row> out;
    for (const auto &b : branches) {
        const auto it = sums.find(b[2].toLongLong());
        const Sums fil = it == sums.end() ? Sums{} : it->second.second;
        const Sums fir = company[b[0].toLongLong()];
        Database::Row row{b[0], b[1], b[2], b[3]};
        for (const TurnoverFigure &f : kTurnoverFigures)
            row.insert(row.end(), {f.value(fil), f.value(fir)});
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

void UmsatzNachLieferArt(ServerCall &c)
{
    const auto sums = TurnoverBy(c, 1);
    std::vector<TableColumn> columns{{"lieferartnr", Int}, {"lieferart", Text, 40}};
    for (const TurnoverFigure &f : kTurnoverFigures)
        columns.push_back({QLatin1String(f.name), Float});
    static const Sql sql = "SELECT lieferart, bez FROM sales_delivery_kinds WHERE"
                           + InList("lieferart", 1) + " ORDER BY lieferart";
    std::vector<Database::Row> out;
    for (const auto &k : c.Db().Query(sql.c_str(), {IntListJson(c, "lieferart")})) {
        const auto it = sums.find(k[0].toLongLong());
        const Sums s = it == sums.end() ? Sums{} : it->second.second;
        Database::Row row{k[0], k[1]};
        for (const TurnoverFigure &f : kTurnoverFigures)
            row.push_back(f.value(s));
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

// One row per channel of the finest level, with each figure summed on all three levels of the
// channel tree (columns ending in 1, 2 and 3).
void UmsatzNachVertriebsKanal(ServerCall &c)
{
    const auto sums = TurnoverBy(c, 2);
    static const Sql sql
            = "SELECT vkanal, kategnr1, kategname1, kategnr2, kategname2, kategnr3, kategname3"
              " FROM sales_channels WHERE"
              + InList("vkanal", 1) + " ORDER BY kategnr1, kategnr2, kategnr3";
    const auto channels = c.Db().Query(sql.c_str(), {Unrestricted(IntListJson(c, "vk"))});
    std::array<std::map<qint64, Sums>, 3> perLevel;
    for (const auto &ch : channels) {
        const auto it = sums.find(ch[0].toLongLong());
        const Sums s = it == sums.end() ? Sums{} : it->second.second;
        for (int l = 0; l < 3; ++l)
            perLevel[l][ch[1 + 2 * l].toLongLong()] += s;
    }
    std::vector<TableColumn> columns{{"kategnr1", Int}, {"kategname1", Text, 40},
                                     {"kategnr2", Int}, {"kategname2", Text, 40},
                                     {"kategnr3", Int}, {"kategname3", Text, 40}};
    for (const TurnoverFigure &f : kTurnoverFigures)
        for (int l = 1; l <= 3; ++l)
            columns.push_back({QLatin1String(f.name) + QString::number(l), Float});
    std::vector<Database::Row> out;
    for (const auto &ch : channels) {
        Database::Row row(ch.begin() + 1, ch.end());
        for (const TurnoverFigure &f : kTurnoverFigures)
            for (int l = 0; l < 3; ++l)
                row.push_back(f.value(perLevel[l][ch[1 + 2 * l].toLongLong()]));
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

// ---- branch analysis ------------------------------------------------------------------------

// ?1 to ?2 and the same days ?3 days earlier.
#define PERIOD_AND_COMPARISON                                                                      \
    " ((s.datum >= ?1 AND s.datum < ?2) OR (s.datum >= ?1 - ?3 AND s.datum < ?2 - ?3))"

// The branch analysis compares a period with the same days 52 weeks earlier (its "vj" columns);
// the number of comparison days it is sent does not change that here.

const QDate kDayZero(1899, 12, 30);

// Gross profit and margin go out only to a user with the margin right: without it the row's
// fields from first on (those figures) go out empty.
Database::Row WithoutMargins(Database::Row row, size_t first, bool margins)
{
    if (!margins)
        for (size_t i = first; i < row.size(); ++i)
            row[i] = QVariant();
    return row;
}

// Daily turnover of the period against the comparison days: value, comparison value,
// cumulated values, difference and change, for gross, net and gross profit; the margin; and the
// totals in QSum.
void FilialanalyseTagesumsatz(ServerCall &c)
{
    const double from = std::floor(c.DateTime("fromDate")), to = EndOfDay(c.DateTime("toDate"));
    if (to <= from)
        throw ServerError(500, QStringLiteral("Das Enddatum liegt vor dem Anfangsdatum."));
    static const Sql sql
            = "SELECT CAST(s.datum AS INTEGER) + CASE WHEN s.datum < ?1 THEN ?3 ELSE 0 END AS tag,"
              + SumsOf("s.datum >= ?1") + "," + SumsOf("s.datum < ?1")
              + SALES_FROM " WHERE" PERIOD_AND_COMPARISON " AND" AREA_MATCH + " AND"
              + InList("s.filiale", 4) + " GROUP BY tag";
    const auto rows = c.Db().Query(sql.c_str(),
                                   {from, to, kVjShift, IntListJson(c, "filialen"),
                                    IntListJson(c, "gbereiche"), IntListJson(c, "obergruppen")});
    std::map<qint64, std::pair<Sums, Sums>> days;
    for (const auto &r : rows)
        days[r[0].toLongLong()] = {Sums::From(r, 1), Sums::From(r, 6)};
    // The day of the month and the month, the day itself and its comparison day as dates.
    std::vector<TableColumn> columns{{"datum", DateTime},
                                     {"day", Int},
                                     {"month", Int},
                                     {"tag", Text, 10},
                                     {"tagvj", Text, 10}};
    static const char *const kinds[] = {"brutto", "netto", "rohertrag"};
    for (const char *k : kinds)
        for (const char *suffix : {"", "vj", "kum", "vjkum", "diff", "proz", "kumproz"})
            columns.push_back({QString(QLatin1String(k)) + QLatin1String(suffix), Float});
    for (const char *suffix : {"", "vj", "kum", "vjkum"})
        columns.push_back({QStringLiteral("db") + QLatin1String(suffix), Float});
    auto values = [](const Sums &s) {
        return std::array<double, 3>{s.brutto, s.netto, s.roh};
    };
    Sums cum, cumVj;
    std::vector<Database::Row> out;
    for (qint64 day = qint64(from); day < qint64(to); ++day) {
        const auto it = days.find(day);
        const Sums now = it == days.end() ? Sums{} : it->second.first;
        const Sums vj = it == days.end() ? Sums{} : it->second.second;
        cum += now;
        cumVj += vj;
        const QDate date = kDayZero.addDays(day);
        Database::Row row{double(day), date.day(), date.month(),
                          date.toString(QStringLiteral("dd.MM.yyyy")),
                          date.addDays(-qint64(kVjShift)).toString(QStringLiteral("dd.MM.yyyy"))};
        const auto a = values(now), b = values(vj), ka = values(cum), kb = values(cumVj);
        for (int k = 0; k < 3; ++k)
            row.insert(row.end(), {Round2(a[k]), Round2(b[k]), Round2(ka[k]), Round2(kb[k]),
                                   Round2(a[k] - b[k]), Proz(a[k], b[k]), Proz(ka[k], kb[k])});
        row.insert(row.end(), {now.Db(), vj.Db(), cum.Db(), cumVj.Db()});
        out.push_back(std::move(row));
    }
    const bool margins = Support::HasRight(c, QLatin1String(kMarginRight));
    c.SetTable("QSum", MakeTable({{"info", Text, 20},
                                  {"typ", Int},
                                  {"brutto", Float},
                                  {"bruttovj", Float},
                                  {"bruttoproz", Float},
                                  {"netto", Float},
                                  {"nettovj", Float},
                                  {"nettoproz", Float},
                                  {"rohertrag", Float},
                                  {"rohertragvj", Float},
                                  {"rohertragproz", Float},
                                  {"db", Float},
                                  {"dbvj", Float}},
                                 {WithoutMargins({QStringLiteral("Summe"), 0, Round2(cum.brutto),
                                                  Round2(cumVj.brutto),
                                                  Proz(cum.brutto, cumVj.brutto), Round2(cum.netto),
                                                  Round2(cumVj.netto), Proz(cum.netto, cumVj.netto),
                                                  Round2(cum.roh), Round2(cumVj.roh),
                                                  Proz(cum.roh, cumVj.roh), cum.Db(), cumVj.Db()},
                                                 8, margins)}));
    if (!margins)
        for (auto &row : out)
            row = WithoutMargins(std::move(row), 5 + 14, false);
    c.SetJson("GridColor", GridColors({{"brutto", ColumnColor::Bar},
                                       {"bruttoproz", ColumnColor::Change},
                                       {"nettoproz", ColumnColor::Change},
                                       {"rohertragproz", ColumnColor::Change},
                                       {"bruttokumproz", ColumnColor::Change}}));
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

// One row per branch with every figure of the period, the comparison days and the change, and
// the rank of the branch by gross, net and gross profit.
void FilialanalyseRanking(ServerCall &c)
{
    const double from = std::floor(c.DateTime("fromDate")), to = EndOfDay(c.DateTime("toDate"));
    static const Sql sql
            = "SELECT f.filiale, f.bez, b.flaeche, b.flaechevj, b.mitarbeiter, b.mitarbeitervj,"
              + SumsOf("s.datum >= ?1") + "," + SumsOf("s.datum < ?1")
              + " FROM filialen f JOIN sales_branch_facts b ON b.filiale = f.filiale"
                " LEFT JOIN (SELECT s.*" SALES_FROM " WHERE" PERIOD_AND_COMPARISON " AND" AREA_MATCH
              + ") s ON s.filiale = f.filiale WHERE" + InList("f.filiale", 4)
              + " GROUP BY f.filiale ORDER BY f.filiale";
    const auto rows = c.Db().Query(sql.c_str(),
                                   {from, to, kVjShift, IntListJson(c, "filialen"),
                                    IntListJson(c, "gbereiche"), IntListJson(c, "obergruppen")});
    struct Figure
    {
        const char *name;
        double (*value)(const Sums &, double flaeche, double ma);
        bool ranked;
    };
    // Every turnover figure is ranked; quantity, area and staff are not.
    static const Figure figures[] = {
            {"brutto", [](const Sums &s, double, double) { return s.brutto; }, true},
            {"netto", [](const Sums &s, double, double) { return s.netto; }, true},
            {"rohertrag", [](const Sums &s, double, double) { return s.roh; }, true},
            {"db", [](const Sums &s, double, double) { return s.Db(); }, true},
            {"flaechenetto", [](const Sums &s, double f, double) { return Div(s.netto, f); }, true},
            {"flaechebrutto", [](const Sums &s, double f, double) { return Div(s.brutto, f); },
             true},
            {"manetto", [](const Sums &s, double, double m) { return Div(s.netto, m); }, true},
            {"mabrutto", [](const Sums &s, double, double m) { return Div(s.brutto, m); }, true},
            {"dnetto", [](const Sums &s, double, double) { return Div(s.netto, s.anzahl); }, true},
            {"dbrutto", [](const Sums &s, double, double) { return Div(s.brutto, s.anzahl); },
             true},
            {"menge", [](const Sums &s, double, double) { return s.menge; }, false},
            {"flaeche", [](const Sums &, double f, double) { return f; }, false},
            {"ma", [](const Sums &, double, double m) { return m; }, false}};
    // The branch's number and name; "bezeichnung" repeats the name for older readers.
    std::vector<TableColumn> columns{
            {"filialenr", Int}, {"filiale", Text, 40}, {"bezeichnung", Text, 40}};
    // Where each ranked figure's value and rank stand in a row.
    std::vector<std::pair<size_t, size_t>> ranked;
    for (const Figure &f : figures) {
        const QString n = QLatin1String(f.name);
        const size_t at = columns.size();
        columns.push_back({n, Float});
        columns.push_back({n + "vj", Float});
        columns.push_back({n + "proz", Float});
        if (f.ranked) {
            ranked.push_back({at, columns.size()});
            columns.push_back({n + "rg", Int});
        }
    }
    const bool margins = Support::HasRight(c, QLatin1String(kMarginRight));
    std::vector<Database::Row> out;
    for (const auto &r : rows) {
        const Sums now = Sums::From(r, 6), vj = Sums::From(r, 11);
        Database::Row row{r[0], r[1], r[1]};
        for (const Figure &f : figures) {
            const double a = Round2(f.value(now, r[2].toDouble(), r[4].toDouble()));
            const double b = Round2(f.value(vj, r[3].toDouble(), r[5].toDouble()));
            const bool secret
                    = !margins && (qstrcmp(f.name, "rohertrag") == 0 || qstrcmp(f.name, "db") == 0);
            if (secret)
                row.insert(row.end(), {QVariant(), QVariant(), QVariant()});
            else
                row.insert(row.end(), {a, b, Proz(a, b)});
            if (f.ranked)
                row.push_back(QVariant()); // filled below
        }
        out.push_back(std::move(row));
    }
    // Rank 1 is the highest value; equal values share a rank; a figure withheld has none.
    for (const auto &[value, rank] : ranked)
        for (auto &row : out) {
            if (row[value].isNull())
                continue;
            int place = 1;
            for (const auto &other : out)
                place += other[value].toDouble() > row[value].toDouble();
            row[rank] = place;
        }
    c.SetJson("GridColor", GridColors({{"brutto", ColumnColor::Bar},
                                       {"netto", ColumnColor::Bar},
                                       {"bruttoproz", ColumnColor::Change},
                                       {"nettoproz", ColumnColor::Change},
                                       {"rohertragproz", ColumnColor::Change},
                                       {"flaechenetto", ColumnColor::Scale},
                                       {"manetto", ColumnColor::Scale}}));
    c.SetTable("", MakeTable(std::move(columns), std::move(out)));
}

// The potential of one branch per group: where its share of a group (in its own turnover) lies
// below the average share of the compared branches, the turnover it would gain at that average.
// level: the group level of the rows (1 business areas to 4 goods groups; 0 counts as 1);
// werttyp: 0 gross, 1 net, 2 gross profit, 3 quantity; anteiltyp: 0 the share shown is of the
// branch's total, 1 of the group's total over the compared branches.
void FilialanalysePotenzialanalyse(ServerCall &c)
{
    const qint64 level = std::clamp<qint64>(c.Int("level"), 1, 4);
    const qint64 werttyp = c.Int("werttyp"), filiale = c.Int("filiale");
    if (werttyp < 0 || werttyp > 3)
        throw ServerError(500, QStringLiteral("Unbekannte Wertart %1.").arg(werttyp));
    // The branch itself always counts, whatever branches it is compared with.
    static const char *const kKey[] = {"a.gbereich", "a.obergruppe", "a.untergruppe", "a.gruppe"};
    const Sql sql = Sql("SELECT ") + kKey[level - 1] + " AS k, s.filiale," + SumsOf("1")
                    + SALES_FROM " WHERE s.datum >= ?1 AND s.datum < ?2 AND" AREA_MATCH + " AND ("
                    + InList("s.filiale", 4) + " OR s.filiale = ?3)" + " GROUP BY k, s.filiale";
    const auto rows = c.Db().Query(
            sql.c_str(), {std::floor(c.DateTime("fromDate")), EndOfDay(c.DateTime("toDate")),
                          filiale, IntListJson(c, "filialen"), IntListJson(c, "gbereiche"),
                          IntListJson(c, "obergruppen")});
    auto value = [werttyp](const Sums &s) {
        return werttyp == 0 ? s.brutto : werttyp == 1 ? s.netto : werttyp == 2 ? s.roh : s.menge;
    };
    std::map<qint64, std::map<qint64, double>> byGroup; // group -> branch -> value
    std::map<qint64, double> branchTotal;
    for (const auto &r : rows) {
        const double v = value(Sums::From(r, 2));
        byGroup[r[0].toLongLong()][r[1].toLongLong()] = v;
        branchTotal[r[1].toLongLong()] += v;
    }
    const auto names = ChildNames(c.Db(), int(level));
    std::vector<Database::Row> out;
    for (const auto &[group, branches] : byGroup) {
        const double own = branches.count(filiale) ? branches.at(filiale) : 0.0;
        const double ownShare = 100.0 * Div(own, branchTotal[filiale]);
        double shareSum = 0, groupTotal = 0;
        int compared = 0;
        for (const auto &[b, v] : branches) {
            groupTotal += v;
            if (b != filiale) {
                shareSum += 100.0 * Div(v, branchTotal[b]);
                ++compared;
            }
        }
        // Branches without any sale of the group count with a share of 0.
        for (const auto &[b, total] : branchTotal)
            if (b != filiale && !branches.count(b))
                ++compared;
        const double avgShare = Div(shareSum, compared);
        const double shown = c.Int("anteiltyp") == 1 ? 100.0 * Div(own, groupTotal) : ownShare;
        const auto it = names.find(group);
        out.push_back({it == names.end() ? QString::number(group) : it->second,
                       Round2(std::max(0.0, (avgShare - ownShare) / 100.0 * branchTotal[filiale])),
                       group, Round2(own), Round2(shown), Round2(avgShare)});
    }
    c.SetJson("GridColor",
              GridColors({{"anteil", ColumnColor::Scale}, {"potenzial", ColumnColor::Bar}}));
    // The chart takes the first field as a point's label and the second as its value.
    c.SetTable("", MakeTable({{"bezeichnung", Text, 60},
                              {"potenzial", Float},
                              {"gruppe", Int},
                              {"wert", Float},
                              {"anteil", Float},
                              {"anteilvergleich", Float}},
                             std::move(out)));
}

// ---- period and plan charts ---------------------------------------------------------------

// Stock turnover per month of the last sales year and of the year before: the month's cost of
// goods sold, annualised, over the current stock value at purchase price.
void Lagerumschlag(ServerCall &c)
{
    const int level = Level(c);
    const double end = LastDay(c.Db());
    const double stock
            = c.Db().QueryOne("SELECT coalesce(sum(st.bestand * a.epreis), 0) FROM filialbestand st"
                              " JOIN artikel a ON a.artnr = st.artnr"
                              " WHERE (?3 <= 0 OR st.filiale = ?3) AND" GROUP_MATCH,
                              {level, c.Int("id"), c.Int("filiale")})
                      ->at(0)
                      .toDouble();
    const auto rows = c.Db().Query(
            "SELECT CAST(strftime('%m', s.datum + 2415018.5) AS INTEGER) AS monat,"
            " coalesce(sum(CASE WHEN s.datum >= ?4 - 365 THEN s.ek END), 0),"
            " coalesce(sum(CASE WHEN s.datum < ?4 - 365 THEN s.ek END), 0)" SALES_FROM
            " WHERE s.datum >= ?4 - 730 AND s.datum < ?4 AND (?3 <= 0 OR s.filiale = ?3)"
            " AND (?5 <= 0 OR s.firma = ?5) AND" GROUP_MATCH " GROUP BY monat ORDER BY monat",
            {level, c.Int("id"), c.Int("filiale"), end, c.Int("firma")});
    std::vector<Database::Row> out;
    for (const auto &r : rows)
        out.push_back({r[0], Round2(Div(12.0 * r[1].toDouble(), stock)),
                       Round2(Div(12.0 * r[2].toDouble(), stock))});
    c.SetTable("", MakeTable({{"monat", Int}, {"lujahr", Float}, {"luvj", Float}}, std::move(out)));
}

// The group's share of the net turnover in the newest sales year: typ 0 the year, 1 per
// quarter, 2 per month. level counts without the all-groups level (0 business area).
void PeriodenUmsatzanteil(ServerCall &c)
{
    const qint64 level = c.Int("level"), typ = c.Int("typ");
    if (level < 0 || level > 3)
        throw ServerError(500, QStringLiteral("Unbekannte Gruppenebene %1.").arg(level));
    if (typ < 0 || typ > 2)
        throw ServerError(500, QStringLiteral("Unbekannte Periodenart %1.").arg(typ));
    const QDate last = QDate(1899, 12, 30).addDays(qint64(LastDay(c.Db())) - 1);
    const QDate first(last.year(), 1, 1);
    const double von = double(QDate(1899, 12, 30).daysTo(first));
    const double bis = double(QDate(1899, 12, 30).daysTo(first.addYears(1)));
    static const char *const sql[]
            = {"SELECT CAST(strftime('%Y', s.datum + 2415018.5) AS INTEGER) AS p,",
               "SELECT (CAST(strftime('%m', s.datum + 2415018.5) AS INTEGER) + 2) / 3 AS p,",
               "SELECT CAST(strftime('%m', s.datum + 2415018.5) AS INTEGER) AS p,"};
    const Sql text = Sql(sql[typ])
                     + " round(100.0 * sum(CASE WHEN" GROUP_MATCH " THEN s.netto ELSE 0 END)"
                       " / sum(s.netto), 2)" SALES_FROM
                       " WHERE s.datum >= ?3 AND s.datum < ?4 AND (?5 <= 0 OR s.filiale = ?5)"
                       " AND (?6 <= 0 OR s.firma = ?6) GROUP BY p ORDER BY p";
    c.SetTable("", MakeTable({{"id", Int}, {"umsatzanteil", Float}},
                             c.Db().Query(text.c_str(), {level + 1, c.Int("id"), von, bis,
                                                         c.Int("filiale"), c.Int("firma")})));
}

// Net turnover and gross profit of a period (all branches) within the group.
Sums GroupSums(ServerCall &c, int level, double von, double bis)
{
    static const Sql sql = "SELECT" + SumsOf("1")
                           + SALES_FROM " WHERE s.datum >= ?3 AND s.datum < ?4 AND" GROUP_MATCH;
    const auto r = c.Db().QueryOne(sql.c_str(), {level, c.Int("id"), von, bis});
    return Sums::From(*r, 0);
}

// The plan is the previous year's net turnover of the same days times the plan's factor (the
// plan's gross profit likewise). The chart compares in percent: actual of the plan and actual of
// the previous year, for turnover and gross profit (0 where there is nothing to compare with).
// The amounts come along for those who read the chart's figures.
void PlanvergleichChart(ServerCall &c)
{
    const int level = Level(c);
    const double faktor = Plan(c, "plannr");
    const double von = std::floor(c.DateTime("von")), bis = EndOfDay(c.DateTime("bis"));
    const Sums ist = GroupSums(c, level, von, bis);
    const Sums vj = GroupSums(c, level, von - kVjShift, bis - kVjShift);
    auto percentOf = [](double a, double b) {
        return Round2(100.0 * Div(a, b));
    };
    c.SetTable("", MakeTable({{"planum", Float},
                              {"istplanumsatz", Float},
                              {"istplanrohertrag", Float},
                              {"istvjnumsatz", Float},
                              {"istvjrohertrag", Float},
                              {"umsatz", Float},
                              {"rohertrag", Float},
                              {"vjumsatz", Float},
                              {"vjrohertrag", Float}},
                             {{Round2(vj.netto * faktor), percentOf(ist.netto, vj.netto * faktor),
                               percentOf(ist.roh, vj.roh * faktor), percentOf(ist.netto, vj.netto),
                               percentOf(ist.roh, vj.roh), Round2(ist.netto), Round2(ist.roh),
                               Round2(vj.netto), Round2(vj.roh)}}));
}

// Six months from the month of datum on: purchase cost of the goods sold, the plan (the
// previous year's month times the factor) and the gross profit.
void PlanvergleichMonate(ServerCall &c)
{
    const int level = Level(c);
    const double faktor = Plan(c, "plannr");
    const QDate base(1899, 12, 30);
    const QDate d = base.addDays(qint64(std::floor(c.DateTime("datum"))));
    const QDate month(d.year(), d.month(), 1);
    std::vector<Database::Row> out;
    for (int k = 0; k < 6; ++k) {
        const QDate a = month.addMonths(k), b = month.addMonths(k + 1);
        const Sums ist = GroupSums(c, level, double(base.daysTo(a)), double(base.daysTo(b)));
        const Sums vj = GroupSums(c, level, double(base.daysTo(a.addYears(-1))),
                                  double(base.daysTo(b.addYears(-1))));
        const double ek = ist.netto - ist.roh, ekVj = vj.netto - vj.roh;
        out.push_back({k, Round2(ek), Round2(ekVj * faktor), Round2(ist.roh)});
    }
    c.SetTable("", MakeTable({{"id", Int}, {"ek", Float}, {"planek", Float}, {"rohertrag", Float}},
                             std::move(out)));
}

// The deviation in percent of the last RWTage days' net turnover from the plan.
void PlanAbweichung(ServerCall &c)
{
    const int level = Level(c);
    const double faktor = Plan(c, "plannr");
    const qint64 days = c.Int("RWTage");
    if (days <= 0)
        throw ServerError(500, QStringLiteral("Ungültige Anzahl Tage %1.").arg(days));
    const double end = LastDay(c.Db());
    const Sums ist = GroupSums(c, level, end - days, end);
    const Sums vj = GroupSums(c, level, end - days - kVjShift, end - kVjShift);
    c.Set("", Proz(ist.netto, vj.netto * faktor));
}

// ---- stock, price bands and age structure -----------------------------------------------------

// Quantity sold in [?4, ?5) and stock, per make (0) or price band (1), for the articles of group
// ?1/?2 in branch ?3 (0 or less: all).
std::vector<Database::Row> SoldAndStock(ServerCall &c, int by, int level, double von, double bis)
{
    static const char *const kKey[] = {"a.fabrikat", "b.name"};
    static const char *const kJoin[]
            = {"", " JOIN sales_price_bands b ON a.brutto >= b.von AND a.brutto < b.bis"};
    static const char *const kGroup[] = {"a.fabrikat", "b.nr"};
    const Sql sql = Sql("WITH sold AS (SELECT s.artnr, sum(s.menge) AS menge FROM sales s"
                        " WHERE s.datum >= ?4 AND s.datum < ?5 AND (?3 <= 0 OR s.filiale = ?3)"
                        " GROUP BY s.artnr),"
                        " stock AS (SELECT artnr, sum(bestand) AS bestand FROM filialbestand"
                        " WHERE ?3 <= 0 OR filiale = ?3 GROUP BY artnr)"
                        " SELECT ")
                    + kKey[by]
                    + ", coalesce(sum(sold.menge), 0), coalesce(sum(stock.bestand), 0)"
                      " FROM artikel a"
                    + kJoin[by]
                    + " LEFT JOIN sold ON sold.artnr = a.artnr"
                      " LEFT JOIN stock ON stock.artnr = a.artnr WHERE" GROUP_MATCH " GROUP BY "
                    + kGroup[by] + " ORDER BY " + kGroup[by];
    return c.Db().Query(sql.c_str(), {level, c.Int("id"), c.Int("filiale"), von, bis});
}

// Rows with name, sold quantity, stock and their ratios, then a totals row "Gesamt" (the only
// one whose "gesamt" is true) over all of them.
void VMengeBestand(ServerCall &c, int by, int level, double von, double bis)
{
    std::vector<Database::Row> out;
    auto add = [&out](const QVariant &name, double menge, double bestand, bool total) {
        out.push_back({name, menge, bestand, Round2(Div(menge, bestand)),
                       Round2(Div(bestand, menge)), total});
    };
    double mengeSum = 0, bestandSum = 0;
    for (const auto &r : SoldAndStock(c, by, level, von, bis)) {
        add(r[0], r[1].toDouble(), r[2].toDouble(), false);
        mengeSum += r[1].toDouble();
        bestandSum += r[2].toDouble();
    }
    add(QStringLiteral("Gesamt"), mengeSum, bestandSum, true);
    c.SetTable("", MakeTable({{"name", Text, 40},
                              {"menge", Int},
                              {"bestand", Int},
                              {"mengedivbestand", Float},
                              {"bestanddivmenge", Float},
                              {"gesamt", Bool}},
                             std::move(out)));
}

void VMengeBestandDays(ServerCall &c, int by, int level)
{
    const double end = LastDay(c.Db());
    VMengeBestand(c, by, level, end - RankingDays(c.Int("ArtikelrankingTage")), end);
}

void VMengeBestandVonBis(ServerCall &c, int by, int level)
{
    VMengeBestand(c, by, level, std::floor(c.DateTime("von")), EndOfDay(c.DateTime("bis")));
}

// Per price band: the stock and how far it lies above (positive) or below the stock that the
// sales of the day range would need for RWTage days; then a totals row "Gesamt" (the only one
// whose "gesamt" is true).
void PreisgruppenBestandsabweichung(ServerCall &c)
{
    const double end = LastDay(c.Db());
    const int days = RankingDays(c.Int("ArtikelrankingTage"));
    const qint64 rw = c.Int("RWTage");
    if (rw <= 0)
        throw ServerError(500, QStringLiteral("Ungültige Anzahl Tage %1.").arg(rw));
    std::vector<Database::Row> out;
    double bestandSum = 0, differenzSum = 0;
    for (const auto &r : SoldAndStock(c, 1, PriceBandLevel(c), end - days, end)) {
        const double needed = r[1].toDouble() / days * double(rw);
        const double differenz = Round2(r[2].toDouble() - needed);
        out.push_back({r[0], r[2], differenz, false});
        bestandSum += r[2].toDouble();
        differenzSum += differenz;
    }
    out.push_back({QStringLiteral("Gesamt"), bestandSum, Round2(differenzSum), true});
    c.SetTable(
            "",
            MakeTable(
                    {{"name", Text, 40}, {"bestand", Int}, {"differenz", Float}, {"gesamt", Bool}},
                    std::move(out)));
}

struct AgeClass
{
    int von, bis;
    QString caption;
    qint64 color;
};

std::vector<AgeClass> AgeClasses(Database &db)
{
    std::vector<AgeClass> out;
    for (const auto &r : db.Query("SELECT von, bis, caption, color FROM sales_age_classes"
                                  " ORDER BY nr"))
        out.push_back({r[0].toInt(), r[1].toInt(), r[2].toString(), r[3].toLongLong()});
    return out;
}

// The stock in store of the group level/id (level 5: the article id) per age class, quantity and
// purchase value per class, one entry per key: key 0 to 3 the groups of level key + 1, 4 the
// articles, 5 the branches. ?3 branches, ?4 makes (JSON lists; empty: all).
struct AgeRow
{
    qint64 key;
    std::vector<double> menge, wert;
    double umsatzwert = 0; // at the current gross price, for the expected margin
};

std::vector<AgeRow> AgeStructure(ServerCall &c, int key, int level, qint64 id,
                                 const QByteArray &filialen,
                                 const std::vector<AgeClass> &ageClasses)
{
    static const char *const kKey[]
            = {"SELECT a.gbereich,", "SELECT a.obergruppe,", "SELECT a.untergruppe,",
               "SELECT a.gruppe,",   "SELECT a.artnr,",      "SELECT s.filiale,"};
    // The group's own column, so that only its articles are read (level 0: all of them).
    static const char *const kMatch[] = {" 1",
                                         " a.gbereich = ?2",
                                         " a.obergruppe = ?2",
                                         " a.untergruppe = ?2",
                                         " a.gruppe = ?2",
                                         " a.artnr = ?2"};
    if (key < 0 || key > 5 || level < 0 || level > 5)
        throw ServerError(500, QStringLiteral("Unbekannte Gruppenebene %1.").arg(level));
    // The branch stock of the view filialbestand, added up here for the group's articles alone:
    // joined to the view, SQLite added up the stock of the whole catalogue first (seconds for a
    // sub-group of a large catalogue). The sort after the key keeps the view's order, so the
    // sums come out the same to the last digit.
    const Sql text = Sql(kKey[key])
                     + " a.lbalter + 10 * (s.filiale - 1), sum(s.menge), a.epreis, a.brutto"
                       " FROM artikel a JOIN bestand s ON s.artnr = a.artnr WHERE"
                     + kMatch[level] + " AND" + InList("s.filiale", 3) + " AND"
                     + InList("a.fabrikat", 4)
                     + " GROUP BY s.filiale, s.artnr HAVING sum(s.menge) > 0"
                       " ORDER BY 1, s.filiale, s.artnr";
    const size_t classes = ageClasses.size();
    std::vector<AgeRow> out;
    for (const auto &r :
         c.Db().Query(text.c_str(), {level, id, filialen, StrListJson(c, "fabrikat")})) {
        if (out.empty() || out.back().key != r[0].toLongLong())
            out.push_back({r[0].toLongLong(), std::vector<double>(classes),
                           std::vector<double>(classes)});
        const int age = r[1].toInt();
        for (size_t k = 0; k < classes; ++k)
            if (age >= ageClasses[k].von && age < ageClasses[k].bis) {
                out.back().menge[k] += r[2].toDouble();
                out.back().wert[k] += r[2].toDouble() * r[3].toDouble();
            }
        out.back().umsatzwert += r[2].toDouble() * r[4].toDouble() / 1.19;
    }
    return out;
}

// The age structure of the stock: one row per age class with quantity, share and colour.
void AlterstrukturGruppeMenge(ServerCall &c)
{
    const auto classes = AgeClasses(c.Db());
    std::vector<double> menge(classes.size());
    for (const AgeRow &row :
         AgeStructure(c, Level(c), Level(c), c.Int("id"), OneBranch(c.Int("filiale")), classes))
        for (size_t k = 0; k < classes.size(); ++k)
            menge[k] += row.menge[k];
    double total = 0;
    for (double m : menge)
        total += m;
    std::vector<Database::Row> out;
    for (size_t k = 0; k < classes.size(); ++k)
        out.push_back({classes[k].caption, QStringLiteral("%1 Stk.").arg(menge[k]), menge[k],
                       Round2(100.0 * Div(menge[k], total)), classes[k].color});
    c.SetTable("", MakeTable({{"caption", Text, 40},
                              {"wert", Text, 20},
                              {"menge", Int},
                              {"proz", Float},
                              {"color", Int}},
                             std::move(out)));
}

// The same per group one level below: one row per group and age class.
void AlterstrukturUnterGruppeMenge(ServerCall &c)
{
    const int level = Level(c);
    const auto classes = AgeClasses(c.Db());
    const auto names = ChildNames(c.Db(), level + 1);
    std::vector<Database::Row> out;
    for (const AgeRow &row :
         AgeStructure(c, level, level, c.Int("id"), OneBranch(c.Int("filiale")), classes)) {
        double total = 0;
        for (double m : row.menge)
            total += m;
        const auto it = names.find(row.key);
        for (size_t k = 0; k < classes.size(); ++k)
            out.push_back({row.key, it == names.end() ? QString::number(row.key) : it->second,
                           QStringLiteral("%1 Stk.").arg(row.menge[k]), row.menge[k],
                           Round2(100.0 * Div(row.menge[k], total)), classes[k].color});
    }
    c.SetTable("", MakeTable({{"gruppe", Int},
                              {"name", Text, 60},
                              {"wert", Text, 20},
                              {"menge", Int},
                              {"proz", Float},
                              {"color", Int}},
                             std::move(out)));
}

// An array of one element (braces around a single array would copy it instead).
QJsonArray One(const QJsonValue &v)
{
    QJsonArray a;
    a.append(v);
    return a;
}

// The age-structure analysis as a result. Its first data set lists the items one level below
// level/id, its second the same stock by branch (not for an article, whose first data set is
// already by branch). In each data set, table 0 names the rows (in the first, with the type and
// key of the row as properties, so a tap can open the level below), table 1 holds the quantity
// per age class, the total and the purchase value (and, with gross-profit figures, the expected
// margin of the stock at the current price). The first data set has a pie of the quantity per
// age class.
void AgeStructureResult(ServerCall &c, int level, qint64 id, bool showRoh)
{
    const auto classes = AgeClasses(c.Db());
    std::map<qint64, QString> branchNames;
    for (const auto &r : c.Db().Query("SELECT filiale, bez FROM filialen"))
        branchNames[r[0].toLongLong()] = r[1].toString();
    static const char *const kCaption[]
            = {"Bereich", "Hauptgruppe", "Untergruppe", "Warengruppe", "Artikel", "Filiale"};
    AuswWriter w;
    QJsonObject result = w.Obj("AuswertungDSSharedU.TAuswResult", {});
    auto row = [&](QJsonArray fields, QJsonArray properties = {}) {
        return w.Obj("AuswertungDSSharedU.TAuswRow",
                     {{"Fields", fields}, {"Properties", properties}});
    };
    auto property = [&](const char *key, const QString &value) {
        return w.Obj("BaseDSSharedU.TKeyValue", {{"Key", QLatin1String(key)}, {"Value", value}});
    };
    auto dataSet = [&](const QString &name, int key, const std::map<qint64, QString> &names,
                       bool drillable, bool withChart) {
        QJsonObject d = w.Obj("AuswertungDSSharedU.TAuswDataSet", {});
        QJsonObject nameTable = w.Obj("AuswertungDSSharedU.TAuswTable", {});
        QJsonObject figureTable = w.Obj("AuswertungDSSharedU.TAuswTable", {});
        QJsonArray head;
        for (const AgeClass &k : classes)
            head.append(AuswWriter::Field(k.caption, true));
        head.append(AuswWriter::Field(QStringLiteral("Gesamt"), true));
        head.append(AuswWriter::Field(QStringLiteral("Wert EK"), true));
        if (showRoh)
            head.append(AuswWriter::Field(QStringLiteral("DB %"), true, true));
        QJsonArray nameRows{row(One(AuswWriter::Field(QLatin1String(kCaption[key]), false)))};
        QJsonArray figureRows{row(head)};
        std::vector<double> perClass(classes.size());
        for (const AgeRow &r :
             AgeStructure(c, key, level, id, IntListJson(c, "filialen"), classes)) {
            const auto it = names.find(r.key);
            QJsonArray props;
            if (drillable)
                props = {property("typ", QString::number(key + 1)),
                         property("id", QString::number(r.key))};
            nameRows.append(
                    row(One(AuswWriter::Field(
                                it == names.end() ? QString::number(r.key) : it->second, false)),
                        props));
            QJsonArray fields;
            double menge = 0, wert = 0;
            for (size_t k = 0; k < classes.size(); ++k) {
                fields.append(AuswWriter::Field(QString::number(r.menge[k]), true));
                menge += r.menge[k];
                wert += r.wert[k];
                perClass[k] += r.menge[k];
            }
            fields.append(AuswWriter::Field(QString::number(menge), true));
            fields.append(AuswWriter::Field(QString::number(wert, 'f', 2), true));
            if (showRoh)
                fields.append(AuswWriter::Field(
                        QString::number(100.0 * Div(r.umsatzwert - wert, r.umsatzwert), 'f', 2),
                        true, true));
            figureRows.append(row(fields));
        }
        QJsonArray charts;
        if (withChart) {
            QJsonArray labels, values;
            for (size_t k = 0; k < classes.size(); ++k) {
                labels.append(classes[k].caption);
                values.append(perClass[k]);
            }
            const QJsonObject series
                    = w.Obj("ChartDSSharedU.TSeries", {{"Caption", QStringLiteral("Bestand")},
                                                       {"Color", 0x1565C0},
                                                       {"Values", values}});
            charts.append(w.Obj("ChartDSSharedU.TChartData",
                                {{"Caption", QStringLiteral("Altersstruktur")},
                                 {"Pie", true},
                                 {"XLabels", labels},
                                 {"SeriesList", QJsonArray{series}},
                                 {"Properties", QJsonArray()}}));
        }
        nameTable["fields"] = QJsonObject{{"Rows", nameRows}};
        figureTable["fields"] = QJsonObject{{"Rows", figureRows}};
        d["fields"] = QJsonObject{
                {"Name", name}, {"Tables", QJsonArray{nameTable, figureTable}}, {"Charts", charts}};
        return d;
    };
    // An article's branches have nothing below them.
    QJsonArray dataSets{dataSet(QStringLiteral("Altersstruktur"), level,
                                level == 5 ? branchNames : ChildNames(c.Db(), level + 1), level < 5,
                                true)};
    if (level < 5)
        dataSets.append(dataSet(QStringLiteral("Filialen"), 5, branchNames, false, false));
    result["fields"] = QJsonObject{{"DataSets", dataSets}};
    c.SetJson("", QJsonDocument(result).toJson(QJsonDocument::Compact));
}

void Gewaehlte(ServerCall &c)
{
    AgeStructureResult(c, AnalysisLevel(c), c.Int("id"), ShowRoh(c));
}

// ltyp and lid name the tapped row: the level (as text, 1 to 5) and its key. The first load
// names no row: it answers the items below the analysed group, each with its type and key, so
// that a tap can drill down.
void Untergeordnete(ServerCall &c)
{
    if (c.Text("ltyp").trimmed().isEmpty() && c.Text("lid").trimmed().isEmpty()) {
        AgeStructureResult(c, AnalysisLevel(c), c.Int("id"), false);
        return;
    }
    bool okTyp = false, okId = false;
    const int ltyp = c.Text("ltyp").trimmed().toInt(&okTyp);
    const qint64 lid = c.Text("lid").trimmed().toLongLong(&okId);
    if (!okTyp || !okId || ltyp < 1 || ltyp > 5)
        throw ServerError(500, QStringLiteral("Unbekannte Zeile \"%1\"/\"%2\".")
                                       .arg(c.Text("ltyp"), c.Text("lid")));
    AgeStructureResult(c, ltyp, lid, false);
}

// ---- article statistics -----------------------------------------------------------------------

// The articles of the group ?1/?2 (level 0: all articles), read through the product-group
// index, so that a group of a large catalogue costs only its own rows.
const char *const kGroupMembers[] = {
        "1 = 1",
        "a.gruppe IN (SELECT p.gruppe FROM gruppenpfad p WHERE p.gbereich = ?2)",
        "a.gruppe IN (SELECT p.gruppe FROM gruppenpfad p WHERE p.obergruppe = ?2)",
        "a.gruppe IN (SELECT p.gruppe FROM gruppenpfad p WHERE p.untergruppe = ?2)",
        "a.gruppe = ?2",
};

void Artikelstatistiken(ServerCall &c, bool filtered)
{
    const double end = LastDay(c.Db());
    const qint64 top = c.Int("top");
    auto flag = [&](const char *name) {
        return filtered && c.Bool(name) ? 1 : 0;
    };
    // A group's stock and orders are read by its articles (the stock's key), not summed over
    // the whole store first. The stock age is the oldest of the branches that keep the article.
    const Sql sql
            = Sql("WITH members AS (SELECT a.artnr, a.artbez, a.lbalter FROM artikel a WHERE ")
              + kGroupMembers[Level(c)]
              + " AND" GROUP_MATCH "),"
                " sold AS (SELECT s.artnr, sum(s.netto) AS numsatz, sum(s.brutto) AS brutto,"
                " sum(s.netto - s.ek) AS roh, sum(s.menge) AS menge FROM sales s"
                " WHERE s.datum >= ?4 AND s.datum < ?5 AND (?3 <= 0 OR s.filiale = ?3)"
                " GROUP BY s.artnr),"
                " stock AS (SELECT b.artnr, sum(b.menge) AS bestand,"
                " sum(b.menge - b.reserviert) AS verf, sum(b.bestellt) AS bestellt,"
                " m.lbalter + 10 * (max(b.filiale) - 1) AS lbalter"
                " FROM members m JOIN bestand b ON b.artnr = m.artnr"
                " WHERE ?3 <= 0 OR b.filiale = ?3 GROUP BY b.artnr)"
                " SELECT a.artnr, a.artbez, round(coalesce(sold.numsatz, 0), 2),"
                " round(coalesce(sold.brutto, 0), 2), round(coalesce(sold.roh, 0), 2),"
                " coalesce(round(100.0 * sold.roh / nullif(sold.numsatz, 0), 2), 0),"
                " coalesce(stock.verf, 0), coalesce(stock.bestellt, 0), coalesce(sold.menge, 0),"
                " CASE WHEN coalesce(stock.bestand, 0) > 0 THEN stock.lbalter ELSE 0 END,"
                " coalesce(stock.bestand, 0)"
                " FROM members a LEFT JOIN sold ON sold.artnr = a.artnr"
                " LEFT JOIN stock ON stock.artnr = a.artnr WHERE"
                " (?6 = 0 OR coalesce(sold.numsatz, 0) > 0)"
                " AND (?7 = 0 OR coalesce(stock.bestand, 0) > 0)"
                " AND (?8 = 0 OR coalesce(stock.verf, 0) > 0)"
                " AND (?9 = 0 OR coalesce(sold.menge, 0) > 0)"
                " AND (?10 = 0 OR coalesce(stock.bestand, 0) > 0)"
                " ORDER BY CASE ?11 WHEN 0 THEN coalesce(sold.brutto, 0)"
                " WHEN 1 THEN coalesce(sold.numsatz, 0) WHEN 2 THEN coalesce(sold.menge, 0)"
                " ELSE CASE WHEN coalesce(stock.bestand, 0) > 0 THEN stock.lbalter ELSE 0 END"
                " END DESC, a.artnr LIMIT ?12";
    // Every article of the group asks the same statistics (the card swiping through it).
    auto rows = c.Db().QueryKept(QByteArray::fromStdString(sql),
                                 std::vector<QVariant>{Level(c), c.Int("id"), c.Int("filiale"),
                                                       end - RankingDays(c.Int("tage")), end,
                                                       flag("numsatzfilter"), flag("bestandfilter"),
                                                       flag("verfbestandfilter"),
                                                       flag("mengefilter"), flag("lbalterfilter"),
                                                       c.Int("orderby"), top > 0 ? top : -1});
    c.SetTable("", MakeTable({{"artnr", Int},
                              {"artbez", Text, 60},
                              {"numsatz", Float},
                              {"brutto", Float},
                              {"rohertraginklverbesserung", Float},
                              {"dbinklverbesserung", Float},
                              {"verfbestand", Int},
                              {"bestellt", Int},
                              {"menge", Int},
                              {"lbalter", Int},
                              {"bestand", Int}},
                             std::move(rows)));
}

// The article's place in its ranking group by gross turnover: share, strength against the
// group's average article, rank and group size.
void ArtikelRStaerkeUmsatzanteilGesamtanzahl(ServerCall &c)
{
    const ArticleRanks::Sales sales(c.Db(), RankingDays(c.Int("ArtikelrankingTage")),
                                    c.Int("filiale"), c.Int("firma"));
    const ArticleRanks::Ranker ranker(c.Db(), c.Int("artnr"), sales);
    const ArticleRanks::Ranking r = ranker.In(int(c.Int("rankingtyp")));
    const double own = r.own.brutto;
    const double average = Div(r.groupBrutto, double(r.umsatz.anzahl));
    c.SetTable("", MakeTable({{"artnr", Int},
                              {"umsatz", Float},
                              {"umsatzanteil", Float},
                              {"relative_staerke", Float},
                              {"rang", Int},
                              {"gesamtanzahl", Int}},
                             {{c.Int("artnr"), Round2(own), Round2(100.0 * Div(own, r.groupBrutto)),
                               Round2(Div(own, average)), r.umsatz.rang, r.umsatz.anzahl}}));
}

// The article's ranks by turnover, quantity, gross profit and margin, one row per ranking
// group from the chosen one up to all articles; paged by count and page (from 1).
void RangListen(ServerCall &c)
{
    const qint64 count = c.Int("count"), page = c.Int("page");
    if (count < 1 || page < 1)
        throw ServerError(500,
                          QStringLiteral("Ungültige Seite %1 mit %2 Zeilen.").arg(page).arg(count));
    const ArticleRanks::Sales sales(c.Db(), RankingDays(c.Int("ArtikelrankingTage")),
                                    c.Int("filiale"), 0);
    const ArticleRanks::Ranker ranker(c.Db(), c.Int("artnr"), sales);
    const qint64 first = std::clamp<qint64>(c.Int("rankingtyp"), -1, 3);
    static const char *const kLevel[] = {"Bereich", "Hauptgruppe", "Untergruppe", "Warengruppe"};
    std::vector<Database::Row> out;
    // Only the rows of the page asked for are ranked.
    const qint64 skip = (page - 1) * count;
    for (qint64 t = first - std::min<qint64>(skip, first + 2);
         t >= -1 && qint64(out.size()) < count; --t) {
        QString name = QStringLiteral("Alle Artikel");
        if (t >= 0) {
            const auto row
                    = c.Db().QueryOne("SELECT name FROM gruppenstamm WHERE level = ? AND id = ?",
                                      {t, ranker.Group(int(t))});
            name = row ? row->at(0).toString() : QString::number(ranker.Group(int(t)));
        }
        const ArticleRanks::Ranking r = ranker.In(int(t));
        Database::Row row{t < 0 ? QStringLiteral("Alle") : QString(QLatin1String(kLevel[t])), name};
        for (const ArticleRanks::Place &p : {r.umsatz, r.menge, r.roh, r.db})
            row.insert(row.end(), {p.rang, p.anzahl});
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable({{"ebene", Text, 20},
                              {"bezeichnung", Text, 60},
                              {"rang_u", Int},
                              {"qrang_u", Int},
                              {"rang_m", Int},
                              {"qrang_m", Int},
                              {"rang_r", Int},
                              {"qrang_r", Int},
                              {"rang_db", Int},
                              {"qrang_db", Int}},
                             std::move(out)));
}

// Sold quantity of the day range and the current stock of one article.
std::pair<double, double> SoldAndInStock(ServerCall &c, int days)
{
    const double end = LastDay(c.Db());
    const auto r = c.Db().QueryOne(
            "SELECT (SELECT coalesce(sum(menge), 0) FROM sales WHERE artnr = ?1 AND datum >= ?2"
            " AND datum < ?3 AND (?4 <= 0 OR filiale = ?4) AND (?5 <= 0 OR firma = ?5)),"
            " (SELECT coalesce(sum(bestand), 0) FROM filialbestand WHERE artnr = ?1"
            " AND (?4 <= 0 OR filiale = ?4)), (SELECT count(*) FROM artikel WHERE artnr = "
            "?1)",
            {c.Int("artnr"), end - days, end, c.Int("filiale"), c.Int("firma")});
    if (r->at(2).toInt() == 0)
        throw ServerError(500, QStringLiteral("Artikel %1 nicht gefunden.").arg(c.Int("artnr")));
    return {r->at(0).toDouble(), r->at(1).toDouble()};
}

// The sell-through rate: the share of the goods on offer (sold plus in stock) that was sold.
void Abverkaufsquote(ServerCall &c)
{
    const auto [sold, stock] = SoldAndInStock(c, RankingDays(c.Int("ArtikelrankingTage")));
    c.Set("", std::round(10000.0 * Div(sold, sold + stock)) / 10000.0);
}

// Stock turnover per year at the rate of the day range, and the stock range in months (null
// when nothing was sold: the stock would last for ever).
void LagerumschlagReichweite(ServerCall &c)
{
    const int days = RankingDays(c.Int("ArtikelrankingTage"));
    const auto [sold, stock] = SoldAndInStock(c, days);
    c.Set("lagerumschlag", Round2(Div(sold * 365.0 / days, stock)));
    const bool none = sold == 0;
    const QJsonObject range{
            {"type", "BaseDSSharedU.TNullableDouble"},
            {"id", 1},
            {"fields", QJsonObject{{"fvalue", none ? 0.0 : Round2(stock / (sold / days * 30.0))},
                                   {"fisnull", none}}}};
    c.SetJson("reichweite", QJsonDocument(range).toJson(QJsonDocument::Compact));
}

// ---- choosers of the article search -------------------------------------------------------------

// A colour from white to full green by the value's share of the largest value, with red in the
// low byte as the choosers read it.
qint64 ShadeOfGreen(double value, double max)
{
    const double t = std::clamp(Div(value, max), 0.0, 1.0);
    const int r = int(std::lround(255 - t * (255 - 0x2E))),
              g = int(std::lround(255 - t * (255 - 0x7D))),
              b = int(std::lround(255 - t * (255 - 0x32)));
    return (qint64(b) << 16) | (g << 8) | r;
}

// The search's filters, read by the one filter mapping, for the articles aliased "a". Its
// plain "?" follow the statement's numbered ones, so its values go after them.
QByteArray SearchFilter(ServerCall &c, const char *member, std::vector<QVariant> &binds)
{
    QByteArray where;
    ArtikelFilter::AddConditions(c.Db(), Fields(c, member), "a", where, binds);
    return where;
}

// At most nine bands, the first open below; each counts the catalogue articles in its price
// range that the search finds with the same filters. A band's range is exclusive at both ends,
// as the search's price filter is, so that choosing a band finds exactly the articles it
// counted ("anzahlmitbestand": with stock, which the choice adds). Sales are the branch's.
void Preisgruppen2(ServerCall &c)
{
    const double end = LastDay(c.Db());
    std::vector<QVariant> binds{c.Int("filiale"), end - RankingDays(c.Int("ArtikelrankingTage")),
                                end};
    const QByteArray filter = SearchFilter(c, "pars", binds);
    const auto rows = c.Db().Query(
            "WITH sold AS (SELECT s.artnr, sum(s.netto) AS numsatz, sum(s.menge) AS menge"
            " FROM sales s WHERE s.datum >= ?2 AND s.datum < ?3 AND (?1 <= 0 OR s.filiale = ?1)"
            " GROUP BY s.artnr),"
            " bands AS (SELECT nr, von, bis FROM artikel_preisgruppen ORDER BY nr LIMIT 9)"
            " SELECT b.von, b.bis, round(coalesce(sum(sold.numsatz), 0), 2),"
            " coalesce(sum(sold.menge), 0), coalesce(sum(a.bestand), 0),"
            " coalesce(sum(a.bestand > 0), 0)"
            " FROM bands b LEFT JOIN artikel a ON (b.von = 0 OR a.brutto > b.von)"
            " AND (b.bis = 0 OR a.brutto < b.bis)"
                    + filter
                    + " LEFT JOIN sold ON sold.artnr = a.artnr GROUP BY b.nr ORDER BY b.nr",
            binds);
    double maxMenge = 0, maxUmsatz = 0;
    for (const auto &r : rows) {
        maxUmsatz = std::max(maxUmsatz, r[2].toDouble());
        maxMenge = std::max(maxMenge, r[3].toDouble());
    }
    std::vector<Database::Row> out;
    for (const auto &r : rows) {
        Database::Row row = r;
        row.push_back(ShadeOfGreen(r[3].toDouble(), maxMenge));
        row.push_back(ShadeOfGreen(r[2].toDouble(), maxUmsatz));
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable({{"von", Float},
                              {"bis", Float},
                              {"numsatz", Float},
                              {"menge", Float},
                              {"bestand", Float},
                              {"anzahlmitbestand", Int},
                              {"colormenge", Int},
                              {"colornumsatz", Int}},
                             std::move(out)));
}

// The shelf analysis's groupings (atyp 0 to 5): the field the client shows, the group's value
// and the join that gives it. An article without a group (no shelf, no supplier) is left out.
struct RegalGrouping
{
    const char *field;
    const char *value;
    const char *join;
};

const RegalGrouping kRegalGroupings[] = {
        {"regalnr", "CAST(r.regalnr AS TEXT)", " JOIN sales_shelf_articles r ON r.artnr = a.artnr"},
        {"fabrikat", "a.fabrikat", ""},
        {"name", "l.name", " JOIN lieferanten l ON l.kontonr = a.kontonr"},
        {"sortiment", "a.sortiment", ""},
        {"gruppenbez", "g.name", " JOIN gruppenstamm g ON g.level = 3 AND g.id = a.gruppe"},
        {"altersklasse", "k.caption",
         " JOIN sales_age_classes k ON a.lbalter >= k.von AND a.lbalter < k.bis"},
};

// How the articles the search's filters find spread over shelves, makes, suppliers,
// assortments, goods groups or age classes: the total first, then one row per group in the
// order of its name. Stock and orders are the branch's (all branches for 0 or less), sales
// those of the last atage days.
void Regalauswertung(ServerCall &c)
{
    const qint64 atyp = c.Int("atyp");
    if (atyp < 0 || atyp >= qint64(std::size(kRegalGroupings)))
        throw ServerError(500, QStringLiteral("Unbekannte Auswertung %1").arg(atyp));
    const qint64 days = c.Int("atage");
    if (days != 7 && days != 30 && days != 60 && days != 90 && days != 360)
        throw ServerError(500, QStringLiteral("Unbekannter Zeitraum %1.").arg(days));
    const RegalGrouping &grouping = kRegalGroupings[atyp];
    const double end = LastDay(c.Db());
    std::vector<QVariant> binds{c.Int("afiliale"), end - double(days), end};
    const QByteArray filter = SearchFilter(c, "apars", binds);
    const QByteArray sums
            = "sum(bestand), sum(menge),"
              " coalesce(round(100.0 * sum(menge) / nullif(sum(menge) + sum(bestand), 0), 2), 0),"
              " count(*), sum(bestand > 0), sum(menge > 0),"
              " coalesce(round(100.0 * sum(menge > 0) / nullif(sum(bestand > 0), 0), 2), 0),"
              " sum(bestellt), round(sum(bestand * epreis), 2), round(sum(nums), 2),"
              " round(sum(roh), 2),"
              " coalesce(round(100.0 * sum(roh) / nullif(sum(nums), 0), 2), 0)";
    auto rows = c.Db().Query(
            "WITH sold AS (SELECT s.artnr, sum(s.netto) AS numsatz, sum(s.netto - s.ek) AS roh,"
            " sum(s.menge) AS menge FROM sales s WHERE s.datum >= ?2 AND s.datum < ?3"
            " AND (?1 <= 0 OR s.filiale = ?1) GROUP BY s.artnr),"
            " stock AS (SELECT artnr, sum(bestand) AS bestand FROM filialbestand"
            " WHERE ?1 <= 0 OR filiale = ?1 GROUP BY artnr),"
            " ordered AS (SELECT artnr, sum(bestellt) AS bestellt FROM bestand"
            " WHERE ?1 <= 0 OR filiale = ?1 GROUP BY artnr),"
            " art AS (SELECT "
                    + QByteArray(grouping.value)
                    + " AS gruppe, coalesce(stock.bestand, 0) AS bestand,"
                      " coalesce(sold.menge, 0) AS menge, coalesce(sold.numsatz, 0) AS nums,"
                      " coalesce(sold.roh, 0) AS roh, coalesce(ordered.bestellt, 0) AS bestellt,"
                      " a.epreis AS epreis FROM artikel a"
                    + grouping.join
                    + " LEFT JOIN sold ON sold.artnr = a.artnr"
                      " LEFT JOIN stock ON stock.artnr = a.artnr"
                      " LEFT JOIN ordered ON ordered.artnr = a.artnr WHERE 1 = 1"
                    + filter
                    + ")"
                      " SELECT 0 AS teil, '' AS gruppe, "
                    + sums + " FROM art UNION ALL SELECT 1, gruppe, " + sums
                    + " FROM art GROUP BY gruppe ORDER BY 1, 2",
            binds);
    // The turnover's share of the total, and the row numbers in this order.
    const double total = rows.empty() ? 0 : rows.front()[11].toDouble();
    std::vector<Database::Row> out;
    qint64 rownr = 0;
    for (auto &r : rows) {
        r.erase(r.begin()); // the ordering part
        Database::Row row(r.begin(), r.begin() + 11);
        row.push_back(std::round(10000.0 * Div(r[10].toDouble(), total)) / 100.0);
        row.push_back(r[11]);
        row.push_back(r[12]);
        row.push_back(++rownr);
        out.push_back(std::move(row));
    }
    c.SetTable("", MakeTable({{QString::fromLatin1(grouping.field), Text, 60},
                              {"bestand", Float},
                              {"vmmenge", Float},
                              {"vmquote", Float},
                              {"ganz", Int},
                              {"banz", Int},
                              {"vanz", Int},
                              {"vaquote", Float},
                              {"bestellt", Float},
                              {"lagerwert", Float},
                              {"nums", Float},
                              {"nuquote", Float},
                              {"rohertrag", Float},
                              {"db", Float},
                              {"rownr", Int}},
                             std::move(out)));
}

} // namespace

void RegisterAuswertungMethods2(MethodRegistry &r)
{
    const char *cls = "TAuswertungMethodsDM";
    auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    const ServerParam lvl{"level", In, Int}, id{"id", In, Int}, firma{"firma", In, Int},
            filiale{"filiale", In, Int}, von{"von", In, DateTime}, bis{"bis", In, DateTime},
            tage{"ArtikelrankingTage", In, Int}, artnr{"artnr", In, Int}, table{"", Ret, Table},
            auswResult{"", Ret, Json}, fabrikat{"fabrikat", In, Json};

    // Age-structure analyses of the analysis container.
    const std::vector<ServerParam> head{lvl, id, firma, {"filialen", In, Json}, {"vk", In, Json}};
    auto grp = [&](std::vector<ServerParam> tail) {
        std::vector<ServerParam> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        all.push_back(auswResult);
        return all;
    };
    add("Gewaehlte", grp({fabrikat, {"showDBRoh", In, Bool}}), Gewaehlte);
    add("Untergeordnete",
        grp({{"typ", In, Int}, {"sort", In, Int}, {"ltyp", In, Text}, {"lid", In, Text}, fabrikat}),
        Untergeordnete);

    // Turnover comparison and the turnover by branch, delivery kind and channel.
    const ServerParam art{"art", In, Int}, firmen{"firma", In, Json},
            filialenList{"filiale", In, Json}, vk{"vk", In, Json}, lieferart{"lieferart", In, Json};
    add("Umsatzvergleich",
        {art,
         lvl,
         id,
         firmen,
         filialenList,
         {"filter", In, Json},
         von,
         bis,
         {"vjvon", In, DateTime},
         {"vjbis", In, DateTime},
         table},
        Umsatzvergleich);
    const std::vector<ServerParam> turnover{art, lvl,       id,  firmen, filialenList,
                                            vk,  lieferart, von, bis,    table};
    add("UmsatzNachFiliale", turnover, UmsatzNachFiliale);
    add("UmsatzNachLieferArt", turnover, UmsatzNachLieferArt);
    add("UmsatzNachVertriebsKanal", turnover, UmsatzNachVertriebsKanal);

    // Branch analysis.
    const ServerParam fromDate{"fromDate", In, DateTime}, toDate{"toDate", In, DateTime},
            gbereiche{"gbereiche", In, Json}, obergruppen{"obergruppen", In, Json},
            filialen{"filialen", In, Json}, vergleichstag{"vergleichstag", In, Int},
            gridColor{"GridColor", Out, Json};
    add("FilialanalyseTagesumsatz",
        {fromDate,
         toDate,
         gbereiche,
         obergruppen,
         filialen,
         vergleichstag,
         {"QSum", Out, Table},
         gridColor,
         table},
        FilialanalyseTagesumsatz);
    add("FilialanalyseRanking",
        {fromDate, toDate, gbereiche, obergruppen, filialen, vergleichstag, gridColor, table},
        FilialanalyseRanking);
    add("FilialanalysePotenzialanalyse",
        {fromDate,
         toDate,
         lvl,
         gbereiche,
         obergruppen,
         filialen,
         vergleichstag,
         {"werttyp", In, Int},
         {"anteiltyp", In, Int},
         filiale,
         gridColor,
         table},
        FilialanalysePotenzialanalyse);

    // Period and plan charts.
    const ServerParam plannr{"plannr", In, Int};
    add("Lagerumschlag", {lvl, id, firma, filiale, table}, Lagerumschlag);
    add("PeriodenUmsatzanteil", {{"typ", In, Int}, lvl, id, firma, filiale, table},
        PeriodenUmsatzanteil);
    add("PlanvergleichChart", {lvl, id, plannr, von, bis, table}, PlanvergleichChart);
    add("PlanvergleichMonate", {lvl, id, plannr, {"datum", In, DateTime}, table},
        PlanvergleichMonate);
    add("PlanAbweichung", {lvl, id, plannr, {"RWTage", In, Int}, {"", Ret, Float}}, PlanAbweichung);

    // Stock, price-band and age-structure charts. The price-band methods count their level
    // from the business area (0) on.
    add("FabrikatVMengeBestand", {lvl, id, filiale, tage, table},
        [](ServerCall &c) { VMengeBestandDays(c, 0, Level(c)); });
    add("FabrikatVMengeBestandVonBis", {lvl, id, filiale, von, bis, table},
        [](ServerCall &c) { VMengeBestandVonBis(c, 0, Level(c)); });
    add("PreisgruppenVMengeBestand", {lvl, id, filiale, tage, table},
        [](ServerCall &c) { VMengeBestandDays(c, 1, PriceBandLevel(c)); });
    add("PreisgruppenVMengeBestandVonBis", {lvl, id, filiale, von, bis, table},
        [](ServerCall &c) { VMengeBestandVonBis(c, 1, PriceBandLevel(c)); });
    add("PreisgruppenBestandsabweichung", {lvl, id, filiale, tage, {"RWTage", In, Int}, table},
        PreisgruppenBestandsabweichung);
    add("AlterstrukturGruppeMenge", {lvl, id, filiale, fabrikat, table}, AlterstrukturGruppeMenge);
    add("AlterstrukturUnterGruppeMenge", {lvl, id, filiale, fabrikat, table},
        AlterstrukturUnterGruppeMenge);

    // Article statistics.
    const std::vector<ServerParam> stats{
            lvl, id, {"top", In, Int}, filiale, {"tage", In, Int}, {"orderby", In, Int}};
    std::vector<ServerParam> statsAll = stats;
    statsAll.push_back(table);
    add("Artikelstatistiken", statsAll, [](ServerCall &c) { Artikelstatistiken(c, false); });
    std::vector<ServerParam> statsFilter = stats;
    for (const char *flag :
         {"numsatzfilter", "bestandfilter", "verfbestandfilter", "mengefilter", "lbalterfilter"})
        statsFilter.push_back({flag, In, Bool});
    statsFilter.push_back(table);
    add("ArtikelstatistikenFilter", statsFilter,
        [](ServerCall &c) { Artikelstatistiken(c, true); });
    add("ArtikelRStaerkeUmsatzanteilGesamtanzahl",
        {artnr, firma, filiale, tage, {"rankingtyp", In, Int}, table},
        ArtikelRStaerkeUmsatzanteilGesamtanzahl);
    add("RangListen",
        {artnr,
         filiale,
         tage,
         {"rankingtyp", In, Int},
         {"count", In, Int},
         {"page", In, Int},
         table},
        RangListen);
    add("Abverkaufsquote", {artnr, firma, filiale, tage, {"", Ret, Float}}, Abverkaufsquote);
    add("LagerumschlagReichweite",
        {artnr, firma, filiale, tage, {"lagerumschlag", Out, Float}, {"reichweite", Out, Json}},
        LagerumschlagReichweite);

    // Choosers of the article search.
    add("Preisgruppen2", {filiale, tage, {"pars", In, Json}, table}, Preisgruppen2);
    add("Regalauswertung",
        {{"afiliale", In, Int}, {"atage", In, Int}, {"atyp", In, Int}, {"apars", In, Json}, table},
        Regalauswertung);
}
