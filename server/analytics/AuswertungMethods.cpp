// TAuswertungMethodsDM: the analyses, computed from the sample sales (sampledata/050_sales.sql).
// Every figure comes from one query over sales joined with its article; filters are bound
// values only (lists travel as JSON text into json_each), never pieces of SQL text.

#include "analytics/AuswertungSupport.h"
#include "analytics/KarteiMethods.h"
#include "core/Database.h"
#include "core/RefServer.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>
#include <map>
#include <optional>

using namespace ausw;

namespace {

// ---- analysis results (TAuswResult) ----------------------------------------------------------

// The hour of a position and its weekday (0 Sunday to 6 Saturday).
#define HOUR "CAST(round((s.datum - CAST(s.datum AS INTEGER)) * 24) AS INTEGER)"
// Adding 2415018.5 turns a day number counted from 30 December 1899 into the Julian day that
// strftime expects. Day 2 becomes 2415020.5, which is Monday 1 January 1900, and gives 1.
#define WEEKDAY "CAST(strftime('%w', s.datum + 2415018.5) AS INTEGER)"

// The sums by one dimension, this period against the comparison period, as a result with one
// table (a caption row, then one row per key) and a bar chart of gross turnover.
struct Dimension
{
    // Serves as the heading of the name column, the name of the data set and the caption of the
    // chart.
    const char *caption;
    // The text is pasted into the SELECT of AuswResult, so it may use the aliases joined there: s,
    // a, p for the salesperson and k for the customer. It must stay a constant and never carry
    // input from the call.
    const char *key; // an SQL expression over s and a, fixed per method
};

// How the rows of an analysis are chosen and ordered.
struct AuswOptions
{
    // AuswResult turns 0 or less into LIMIT -1, which SQLite reads as no limit.
    int top = 0; // at most this many rows; 0 or less: all
    // The values index kOrder in AuswResult, so both lists must keep the same order.
    enum Order { ByGross, ByQuantity, ByGrossProfit, ByKey } order = ByGross; // largest first
    // Weekday and hour numbers as text in JSON lists (the frequency analysis); empty: all.
    QByteArray days = "[]", hours = "[]";
    // An empty list must be the text "[]", not an empty byte array, because the query measures it
    // with json_array_length.
    QByteArray makes = "[]"; // make names as a JSON list; empty: all
};

// The end of a picked period: the analyses get whole days, so the last day counts.
double Through(double day)
{
    // The result is an exclusive bound, used with "datum <". A picked day of 45000 or 45000.75
    // gives 45001, so positions at any hour of day 45000 are included.
    return std::floor(day) + 1;
}

// A day number as the heading shows it.
QString DayText(double day)
{
    // Day numbers count from 30 December 1899 and the time of day is dropped: 45000.6 shows as
    // 15.3.2023.
    return QDate(1899, 12, 30)
            .addDays(qint64(std::floor(day)))
            .toString(QStringLiteral("d.M.yyyy"));
}

// The sales channels of the call ("vk") narrow the positions.
void AuswResult(ServerCall &c, const Dimension &dim, double von, double bis, double vjvon,
                double vjbis, bool showRoh, const AuswOptions &opt = {})
{
    // The numbers are column positions in the SELECT below: 2 gross turnover, 3 gross profit, 4
    // quantity. The key as second criterion settles ties, so a row limit picks the same rows each
    // time.
    static const char *const kOrder[]
            = {" ORDER BY 2 DESC, k", " ORDER BY 4 DESC, k", " ORDER BY 3 DESC, k", " ORDER BY k"};
    // The level selects which article column must equal the call's id: 1 gbereich, 2 obergruppe, 3
    // untergruppe, 4 gruppe. Level 0 leaves the articles unfiltered.
    const int level = AnalysisLevel(c);
    const QByteArray filialen = IntListJson(c, "filialen");
    // One pass over sales yields both periods. WHERE admits the two ranges, and each CASE then
    // tests a single bound: from ?3 on is this period, before ?8 is the comparison. That works as
    // long as the comparison period neither starts nor ends later than this one. The LEFT JOINs
    // keep positions without a matching salesperson or customer, gathered under an empty key.
    // Empty JSON lists and a firm of 0 or less switch their filter off.
    const std::string sql
            = std::string("SELECT ") + dim.key + " AS k,"
              + " round(sum(CASE WHEN s.datum >= ?3 THEN s.brutto ELSE 0 END), 2),"
                " round(sum(CASE WHEN s.datum >= ?3 THEN s.netto - s.ek ELSE 0 END), 2),"
                " sum(CASE WHEN s.datum >= ?3 THEN s.menge ELSE 0 END),"
                " round(sum(CASE WHEN s.datum < ?8 THEN s.brutto ELSE 0 END), 2)"
                " FROM sales s JOIN artikel a ON a.artnr = s.artnr"
                " LEFT JOIN sales_persons p ON p.vnr = s.vnr"
                " LEFT JOIN sales_customers k ON k.kundnr = s.kundnr"
                " WHERE ((s.datum >= ?3 AND s.datum < ?4) OR (s.datum >= ?7 AND s.datum < ?8))"
                " AND (json_array_length(?5) = 0 OR s.filiale IN (SELECT value FROM json_each(?5)))"
                " AND (?6 <= 0 OR s.firma = ?6)"
                " AND (?1 = 0 OR (?1 = 1 AND a.gbereich = ?2) OR (?1 = 2 AND a.obergruppe = ?2)"
                " OR (?1 = 3 AND a.untergruppe = ?2) OR (?1 = 4 AND a.gruppe = ?2))"
                " AND (json_array_length(?10) = 0"
                " OR s.vkanal IN (SELECT value FROM json_each(?10)))"
                " AND (json_array_length(?11) = 0 OR " WEEKDAY
                " IN (SELECT CAST(value AS INTEGER) FROM json_each(?11)))"
                " AND (json_array_length(?12) = 0 OR " HOUR
                " IN (SELECT CAST(value AS INTEGER) FROM json_each(?12)))"
                " AND (json_array_length(?13) = 0"
                " OR a.fabrikat IN (SELECT value FROM json_each(?13)))"
                " GROUP BY k"
              + kOrder[opt.order] + " LIMIT ?9";
    // The order of the values is the numbering in the SQL text: vjvon and vjbis are ?7 and ?8, the
    // limit is ?9, and the four JSON lists for channels, days, hours and makes are ?10 to ?13.
    const auto rows = c.Db().Query(
            sql.c_str(), {level, c.Int("id"), von, bis, filialen, c.Int("firma"), vjvon, vjbis,
                          opt.top > 0 ? opt.top : -1, Unrestricted(IntListJson(c, "vk")), opt.days,
                          opt.hours, opt.makes});
    // Two tables side by side: the names (the view's fixed first column) and the figures under
    // a heading that spans all figure columns; both begin with the heading row and the row of
    // column captions, so their rows line up.
    AuswWriter w;
    // The two outer objects are created first with empty fields. Copies of them are filled at the
    // end, once the tables and the chart exist.
    const QJsonObject result = w.Obj("AuswertungDSSharedU.TAuswResult", {});
    const QJsonObject dataSet = w.Obj("AuswertungDSSharedU.TAuswDataSet", {});
    // Wraps a list of cells as one table row. Names and figures both go through it, so the two
    // tables have the same row structure.
    auto row = [&w](const QJsonArray &fields) {
        return w.Obj("AuswertungDSSharedU.TAuswRow",
                     {{"Fields", fields}, {"Properties", QJsonArray()}});
    };
    // A cell is itself a JSON array, so it is appended to nest it. Writing it as the single
    // element of a braced list could be read as a copy of that array, which would lose one level
    // of nesting.
    auto one = [](const QJsonArray &field) {
        QJsonArray a;
        a.append(field);
        return a;
    };
    // The captions stand in the same order as the cells built in the row loop below. A new column
    // has to be added in both places.
    QJsonArray head{AuswWriter::Heading(QStringLiteral("Umsatz"), true),
                    AuswWriter::Heading(QStringLiteral("Umsatz VJ"), true),
                    AuswWriter::Heading(QStringLiteral("Veränderung"), true),
                    AuswWriter::Heading(QStringLiteral("Menge"), true)};
    // The gross profit column appears in the heading and in the rows under the same flag, which
    // keeps both the same width.
    if (showRoh)
        head.append(AuswWriter::Heading(QStringLiteral("Rohertrag"), true));
    // The ends are exclusive, so one day is taken off for display: a period from 45000 to 45008 is
    // headed as 45000 to 45007.
    const QString period
            = QStringLiteral("%1 - %2 gegenüber %3 - %4")
                      .arg(DayText(von), DayText(bis - 1), DayText(vjvon), DayText(vjbis - 1));
    QJsonArray nameRows{row(one(AuswWriter::Heading(QString()))),
                        row(one(AuswWriter::Heading(QString::fromUtf8(dim.caption))))};
    // The period heading spans as many columns as there are captions, four or five with gross
    // profit, so head must be complete before this line.
    QJsonArray figureRows{row(one(AuswWriter::Heading(period, false, int(head.size())))),
                          row(head)};
    // Both lists grow by one entry per row and are matched by position in the chart.
    QJsonArray labels, values;
    // Column 0 is the key, 1 gross turnover, 2 gross profit, 3 quantity and 4 the comparison
    // turnover. A row enters both tables and the chart in the same pass, so the three stay in
    // step. Without a match in either period there are just the two heading rows and an empty
    // chart.
    for (const auto &r : rows) {
        const double brutto = r[1].toDouble(), vj = r[4].toDouble();
        QJsonArray fields{AuswWriter::Field(QString::number(brutto, 'f', 2), true),
                          AuswWriter::Field(QString::number(vj, 'f', 2), true),
                          AuswWriter::Field(QString::number(Proz(brutto, vj), 'f', 2), true, true),
                          AuswWriter::Field(r[3].toString(), true)};
        if (showRoh)
            fields.append(AuswWriter::Field(QString::number(r[2].toDouble(), 'f', 2), true));
        nameRows.append(row(one(AuswWriter::Field(r[0].toString(), false))));
        figureRows.append(row(fields));
        labels.append(r[0].toString());
        // The chart gets the number itself, while the table cells carry it as text with two
        // decimals.
        values.append(brutto);
    }
    const QJsonObject series
            = w.Obj("ChartDSSharedU.TSeries",
                    {{"Caption", "Umsatz"}, {"Color", 0x2E7D32}, {"Values", values}});
    const QJsonObject chart
            = w.Obj("ChartDSSharedU.TChartData", {{"Caption", QString::fromUtf8(dim.caption)},
                                                  {"Pie", false},
                                                  {"XLabels", labels},
                                                  {"SeriesList", QJsonArray{series}},
                                                  {"Properties", QJsonArray()}});
    // The tables are made empty and given their rows afterwards. The names table must come first
    // in "Tables", as the figures are read beside it.
    QJsonObject names = w.Obj("AuswertungDSSharedU.TAuswTable", {});
    names["fields"] = QJsonObject{{"Rows", nameRows}};
    QJsonObject figures = w.Obj("AuswertungDSSharedU.TAuswTable", {});
    figures["fields"] = QJsonObject{{"Rows", figureRows}};
    QJsonObject d = dataSet;
    d["fields"] = QJsonObject{{"Name", QString::fromUtf8(dim.caption)},
                              {"Tables", QJsonArray{names, figures}},
                              {"Charts", QJsonArray{chart}}};
    QJsonObject res = result;
    res["fields"] = QJsonObject{{"DataSets", QJsonArray{d}}};
    c.SetJson("", QJsonDocument(res).toJson(QJsonDocument::Compact));
}

// The dimensions the analyses can sum by. Branch and goods group show their numbers, because the
// keys come straight from the sales and article rows; make, article and salesperson show names.
const Dimension kByMake{"Fabrikat", "a.fabrikat"};
const Dimension kBySalesperson{"Verkäufer", "p.komplettname"};
const Dimension kByBranch{"Filiale", "s.filiale"};
const Dimension kByPostcode{"PLZ", "k.plz"};
const Dimension kByArticle{"Artikel", "a.artbez"};
const Dimension kByGroup{"Warengruppe", "a.gruppe"};
// HOUR and WEEKDAY also serve as filters in AuswResult, so a position is grouped under the same
// hour or weekday it was selected by.
const Dimension kByHour{"Stunde", HOUR};
const Dimension kByWeekday{"Wochentag", WEEKDAY};

// The period of a month picker and the same month a year earlier (day numbers).
void MonthPeriod(ServerCall &c, double &von, double &bis, double &vjvon, double &vjbis)
{
    // A month outside 1 to 12 is pulled to the nearest valid one, since month 0 would make an
    // invalid date and meaningless day differences.
    const QDate first(int(c.Int("year")), std::clamp(int(c.Int("month")), 1, 12), 1);
    const QDate base(1899, 12, 30);
    von = double(base.daysTo(first));
    // The end is the first day of the next month, exclusive like the result of Through. February
    // 2024 gives 45323 to 45352, 29 days, against 44958 to 44986 a year before, 28 days.
    bis = double(base.daysTo(first.addMonths(1)));
    vjvon = double(base.daysTo(first.addYears(-1)));
    vjbis = double(base.daysTo(first.addMonths(1).addYears(-1)));
}

void Periods(ServerCall &c, const Dimension &dim, bool showRoh, const AuswOptions &opt = {})
{
    // The call supplies inclusive last days. Both ends pass through Through, while the starts are
    // taken as they are.
    AuswResult(c, dim, c.DateTime("von"), Through(c.DateTime("bis")), c.DateTime("vjvon"),
               Through(c.DateTime("vjbis")), showRoh, opt);
}

void MonthAnalysis(ServerCall &c, const Dimension &dim, bool showRoh)
{
    double von, bis, vjvon, vjbis;
    // MonthPeriod already delivers exclusive ends. Applying Through here as well would add a day
    // of the following month.
    MonthPeriod(c, von, bis, vjvon, vjbis);
    AuswResult(c, dim, von, bis, vjvon, vjbis, showRoh);
}

// ---- option lists and plans --------------------------------------------------------------------

using OptionList = std::vector<std::pair<const char *, const char *>>; // caption, code

// The option lists of the analysis panels by name.
const std::map<QString, OptionList> &OptionLists()
{
    // Built on the first call and shared afterwards. The codes are what the panels send back, so
    // they must agree with the handlers: GAFAB 0 to 2 is the sort of the make analysis, GAARTAG 0
    // to 4 picks the day span of the article ranking, GAVPM is looked up by ModelMakes. The order
    // here is the order ComboItems delivers.
    static const std::map<QString, OptionList> lists{
            {"GAFAB", {{"Umsatz", "0"}, {"Menge", "1"}, {"Rohertrag", "2"}}},
            {"GAVPM",
             {{"Nordform", "1"},
              {"Casa Viva", "2"},
              {"Holzwerk", "3"},
              {"Lumina", "4"},
              {"Vistar", "5"}}},
            {"GAFID",
             {{"Montag", "1"},
              {"Dienstag", "2"},
              {"Mittwoch", "3"},
              {"Donnerstag", "4"},
              {"Freitag", "5"},
              {"Samstag", "6"}}},
            {"GAFIH",
             {{"9 Uhr", "9"},
              {"10 Uhr", "10"},
              {"11 Uhr", "11"},
              {"12 Uhr", "12"},
              {"13 Uhr", "13"},
              {"14 Uhr", "14"},
              {"15 Uhr", "15"},
              {"16 Uhr", "16"},
              {"17 Uhr", "17"},
              {"18 Uhr", "18"}}},
            {"GAFIL", {{"Umsatz", "0"}, {"Rohertrag", "1"}}},
            {"GAVPT", {{"Umsatz", "0"}, {"Rohertrag", "1"}}},
            {"GAPLZ", {{"Umsatz", "0"}, {"PLZ", "1"}}},
            {"GAARTYP", {{"Umsatz", "0"}, {"Menge", "1"}}},
            {"GAARTAG",
             {{"7 Tage", "0"},
              {"30 Tage", "1"},
              {"60 Tage", "2"},
              {"90 Tage", "3"},
              {"360 Tage", "4"}}},
            {"FAB",
             {{"Nordform", "Nordform"},
              {"Casa Viva", "Casa Viva"},
              {"Holzwerk", "Holzwerk"},
              {"Lumina", "Lumina"},
              {"Vistar", "Vistar"}}}};
    return lists;
}

// The makes of the ticked models ("modelle": codes of the model list) as a JSON list of names;
// none ticked: "[]" (every make).
QByteArray ModelMakes(const ServerCall &c)
{
    // The codes are matched against the GAVPM list and its captions are returned, because the
    // query compares them with a.fabrikat. The captions must therefore equal the make names in the
    // article rows letter for letter. Codes 2 and 5 give the second and the fifth caption.
    const QByteArray codes = IntListJson(c, "modelle");
    QJsonArray makes;
    for (const QJsonValue code : QJsonDocument::fromJson(codes).array())
        for (const auto &[caption, value] : OptionLists().at("GAVPM"))
            if (QByteArray(value).toInt() == code.toInt())
                makes.append(QString::fromUtf8(caption));
    // A code that names no model leaves nothing to show rather than everything.
    if (makes.isEmpty() && codes != "[]")
        makes.append(QString());
    return QJsonDocument(makes).toJson(QJsonDocument::Compact);
}

void ComboItems(ServerCall &c)
{
    const auto &lists = OptionLists();
    const auto it = lists.find(c.Text("typ"));
    // An unknown list name is reported as an error rather than answered with an empty list.
    if (it == lists.end())
        throw ServerError(500,
                          QStringLiteral("Unbekannte Auswahlliste \"%1\".").arg(c.Text("typ")));
    // Id 1 belongs to the list object itself. The counter is raised before use, so three entries
    // get 2, 3 and 4.
    int id = 1;
    QJsonArray values;
    for (const auto &[key, value] : it->second)
        values.append(QJsonObject{{"type", "BaseDSSharedU.TKeyValue"},
                                  {"id", ++id},
                                  {"fields", QJsonObject{{"Key", QString::fromUtf8(key)},
                                                         {"Value", QString::fromUtf8(value)}}}});
    // The default key goes out as JSON null, so no entry is preselected by the server.
    const QJsonObject list{
            {"type", "BaseDSSharedU.TKeyValueList"},
            {"id", 1},
            {"fields", QJsonObject{{"DefaultKey", QJsonValue()}, {"Values", values}}}};
    c.SetJson("", QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void Plans(ServerCall &c)
{
    // MakeTable takes the cells by position, so name and plannr must stay in the order of the
    // column list.
    c.SetTable("", MakeTable({{"name", Text, 60}, {"value", Int}},
                             c.Db().Query("SELECT name, plannr FROM sales_plans ORDER BY plannr")));
}

// ---- ad-hoc period sums ------------------------------------------------------------------------

// The article column of the groups one level below ?1 (all groups: the business areas), and the
// level of their names in gruppenstamm. A goods group lists itself.
struct ChildLevel
{
    // An SQL fragment that goes into the SELECT, the join, GROUP BY and ORDER BY of
    // VerkaufZeitraumSummen.
    const char *column;
    // Counts from 0 for the business areas, one less than the call's level for the same kind of
    // group, where 0 means all groups.
    int nameLevel;
};
// The level indexes the table directly and must be 0 to 4. Level 2, a group matched by
// a.obergruppe, lists by a.untergruppe with the names of level 2 in gruppenstamm.
ChildLevel ChildOf(int level)
{
    static const ChildLevel children[] = {{"a.gbereich", 0},
                                          {"a.obergruppe", 1},
                                          {"a.untergruppe", 2},
                                          {"a.gruppe", 3},
                                          {"a.gruppe", 3}};
    return children[level];
}

// The four figures the ad-hoc analyses choose from, with what each row adds to the plain sums:
// the change against the same days 52 weeks earlier ("proz", on a colour box, red in the low
// byte), the share of the total ("anteil", in percent) and the bar ("datenstrich", the fraction
// of the largest row). "db" is a margin in percent: no share and no bar. Gross profit and margin
// go out empty to a user without the margin right.
struct Figure
{
    // Becomes the ending of the column names, as in "proznumsatz" or "anteilmenge".
    const char *name;
    // Added to the number of key columns to find the sum in a row.
    int column; // in the sums row: 0 brutto, 1 netto, 2 rohertrag, 3 db, 4 menge
    // Marks figures that reveal the purchase price; their cells stay empty without the margin
    // right.
    bool margin;
    // Decides whether the figure has a bar and a share column at all. PeriodSumColumns and
    // WithFigures must both test it, or later cells would slide under the wrong heading.
    bool shared;
};
// The order here is the column order within each block of proz, color, datenstrich and anteil.
// Gross turnover, column 0, appears among the plain sums but has no derived figures.
constexpr Figure kFigures[] = {{"numsatz", 1, false, true},
                               {"rohertrag", 2, true, true},
                               {"db", 3, true, false},
                               {"menge", 4, false, true}};
constexpr int kUpColour = 0x66CC66;   // green (red in the low byte)
constexpr int kDownColour = 0x6666E0; // red

// The column list for the rows WithFigures builds: keys, plain sums, id, bez, net turnover, then
// four changes, four colours, three bars and three shares. Cells are matched to columns by
// position, so a change here needs the same change there.
std::vector<TableColumn> PeriodSumColumns(std::vector<TableColumn> keys)
{
    std::vector<TableColumn> columns = With(std::move(keys), SumColumns());
    columns.push_back({"id", Int});
    columns.push_back({"bez", Text, 60});
    columns.push_back({"numsatz", Float});
    for (const Figure &f : kFigures)
        columns.push_back({QStringLiteral("proz") + QLatin1String(f.name), Float});
    for (const Figure &f : kFigures)
        columns.push_back({QStringLiteral("color") + QLatin1String(f.name), Int});
    for (const Figure &f : kFigures)
        if (f.shared)
            columns.push_back({QStringLiteral("datenstrich") + QLatin1String(f.name), Float});
    for (const Figure &f : kFigures)
        if (f.shared)
            columns.push_back({QStringLiteral("anteil") + QLatin1String(f.name), Float});
    return columns;
}

// rows: the key columns (keyCount of them, the first a number or a text, the last the name),
// then the five sums. previous: the first key and the sums 52 weeks earlier. The totals row
// gets the name "Gesamt".
std::vector<Database::Row> WithFigures(std::vector<Database::Row> rows,
                                       const std::vector<Database::Row> &previous, int keyCount,
                                       bool margins, bool totals)
{
    // Keys are compared as text, so numbers and names share one map. It holds pointers into
    // previous, which must stay unchanged while the rows are worked through.
    std::map<QString, const Database::Row *> before;
    for (const Database::Row &r : previous)
        before[r[0].toString()] = &r;
    // The maxima start at 0, so a figure that is negative in all rows leaves 0 here, and the bar
    // then falls back to 0.
    std::array<double, 5> largest{}, sum{};
    for (const Database::Row &r : rows)
        for (int k = 0; k < 5; ++k) {
            // A first pass over the rows is needed because bars and shares refer to the largest
            // row and to the sum of the rows passed in. With a row limit, that sum covers the
            // listed rows.
            largest[size_t(k)] = std::max(largest[size_t(k)], r[size_t(keyCount + k)].toDouble());
            sum[size_t(k)] += r[size_t(keyCount + k)].toDouble();
        }
    int n = 0;
    for (Database::Row &r : rows) {
        ++n;
        // A key that sold nothing 52 weeks earlier is not found. Its change is then 0 rather than
        // an unbounded growth.
        const auto it = before.find(r[0].toString());
        const Database::Row *vj = it == before.end() ? nullptr : it->second;
        // The offset differs by source: this year's rows carry keyCount key columns before the
        // sums, the previous year's rows just one.
        auto value = [&](const Database::Row &row, int column, int offset) {
            return row[size_t(offset + column)].toDouble();
        };
        // The copy is what goes out. r keeps its original values until the end of the loop, since
        // the figures below are still computed from it.
        Database::Row out = r;
        // Gross profit and margin are the third and fourth sums. They are blanked, not removed, so
        // the columns behind them keep their places.
        if (!margins)
            out[size_t(keyCount + 2)] = out[size_t(keyCount + 3)] = QVariant();
        // The id has to be a number. Group and salesperson numbers are used directly, while makes
        // have a text key and get their running number in the list, starting at 1.
        const bool numericKey = r[0].typeId() != QMetaType::QString;
        out.push_back(totals ? QVariant(0) : numericKey ? r[0] : QVariant(n));
        // The last key column holds the display name, and the totals row has none to show.
        out.push_back(totals ? QStringLiteral("Gesamt") : r[size_t(keyCount - 1)]);
        out.push_back(r[size_t(keyCount + 1)]);
        // Four lists are filled in one pass over the figures and appended one after another, which
        // produces the block order of PeriodSumColumns.
        std::vector<QVariant> proz, color, bar, share;
        for (const Figure &f : kFigures) {
            // Without the right, empty cells are added for exactly the columns the figure would
            // fill. Skipping them would shift the following figures to the left.
            if (f.margin && !margins) {
                proz.emplace_back();
                color.emplace_back();
                if (f.shared) {
                    bar.emplace_back();
                    share.emplace_back();
                }
                continue;
            }
            const double now = value(r, f.column, keyCount);
            // The previous row starts its sums at position 1, after its single key.
            const double change = vj ? Proz(now, value(*vj, f.column, 1)) : 0.0;
            proz.emplace_back(change);
            // An unchanged figure, and one without a previous year, takes the colour for growth.
            color.emplace_back(change < 0 ? kDownColour : kUpColour);
            if (f.shared) {
                const double top = largest[size_t(f.column)];
                // With a largest value of 800, a row of 200 gets 0.25. Negative values, such as a
                // group with more returns than sales, are held at 0, and the totals row has no
                // bar.
                bar.emplace_back(totals || top <= 0 ? 0.0 : std::max(0.0, now / top));
                // The totals row is measured against itself and so shows 100, or 0 when there is
                // nothing to share.
                const double all = totals ? now : sum[size_t(f.column)];
                // Rounds to two decimals of a percent: 200 of 1500 is 1333.33 before rounding and
                // gives 13.33.
                share.emplace_back(all == 0 ? 0.0 : std::round(10000.0 * now / all) / 100.0);
            }
        }
        // This order must match the four column loops in PeriodSumColumns.
        for (auto *part : {&proz, &color, &bar, &share})
            out.insert(out.end(), part->begin(), part->end());
        // Replaces the row in place. The lookups in before are not affected, as they point into
        // the previous year's rows.
        r = std::move(out);
    }
    return rows;
}

// The sums of the call's group in a period, its previous-year sums and the result with the
// figures: the rows (keys and sums) come from sql with the binds (level, id, von, bis, branches,
// firm, and what follows).
std::vector<Database::Row> PeriodRows(ServerCall &c, const QByteArray &sql,
                                      std::vector<QVariant> binds, int keyCount, bool totals)
{
    // Read once per call and handed on, so the rows and their derived figures are hidden or shown
    // together.
    const bool margins = Support::HasRight(c, QLatin1String(kMarginRight));
    auto rows = c.Db().Query(sql, binds);
    // The same statement runs a second time with just the period moved. Positions 2 and 3 must
    // therefore be the start and the end in whatever binds a caller passes. A shift of whole weeks
    // compares like weekdays with each other.
    binds[2] = binds[2].toDouble() - kVjShift;
    binds[3] = binds[3].toDouble() - kVjShift;
    // The previous year is matched by key; its rows need no limit.
    if (binds.size() > 6)
        binds[6] = -1;
    // Keyed by the first key column (the totals by a key of their own), then the sums.
    const int keys = totals ? 0 : keyCount;
    std::vector<Database::Row> previous;
    for (Database::Row &r : c.Db().Query(sql, binds)) {
        // Keeps the first key and drops the others: with two key columns, number, name and five
        // sums become number and five sums. That is the shape WithFigures expects of the previous
        // year.
        Database::Row keyed{totals ? QVariant(0) : r[0]};
        keyed.insert(keyed.end(), r.begin() + keys, r.end());
        previous.push_back(std::move(keyed));
    }
    // This year's totals row gets the same artificial key 0 in front, so the two totals rows find
    // each other in the lookup.
    if (totals)
        for (Database::Row &r : rows)
            r.insert(r.begin(), QVariant(0));
    // The totals count as having one key column, the 0 just inserted.
    return WithFigures(std::move(rows), previous, totals ? 1 : keyCount, margins, totals);
}

void SetGesamt(ServerCall &c, double von, double bis, const QByteArray &filialen)
{
    // The total is summed over the positions themselves by a statement without GROUP BY, not added
    // up from the listed rows. It therefore covers the whole selection even when a row limit
    // shortens the list.
    auto total = PeriodRows(c, "SELECT" SALES_SUMS SALES_FROM SALES_WHERE,
                            {Level(c), c.Int("id"), von, bis, filialen, c.Int("firma")}, 1, true);
    // The totals carry no key column of their own.
    for (Database::Row &r : total)
        r.erase(r.begin());
    c.SetTable("gesamt", MakeTable(PeriodSumColumns({}), std::move(total)));
}

// The groups one level below the call's group with their sums (all groups: the business
// areas).
void VerkaufZeitraumSummen(ServerCall &c)
{
    // The bounds go into the statement as they arrive, without Through; the end is exclusive
    // already.
    const double von = c.DateTime("von"), bis = c.DateTime("bis");
    const QByteArray fil = OneBranch(c.Int("filiale"));
    const ChildLevel child = ChildOf(Level(c));
    const QByteArray key = child.column;
    // The text is assembled from the constants of ChildOf alone, and the values of the call stay
    // bound. For level 1 it selects a.obergruppe and joins the names by g.level = 1 and g.id =
    // a.obergruppe. Ordering by the number keeps the list in group order.
    const QByteArray sql = "SELECT " + key
                           + ", g.name," SALES_SUMS SALES_FROM " JOIN gruppenstamm g ON g.level = "
                           + QByteArray::number(child.nameLevel) + " AND g.id = " + key
                           + SALES_WHERE " GROUP BY " + key + " ORDER BY " + key;
    // Two key columns, number and name: the first matches the previous year, the second becomes
    // bez.
    auto rows
            = PeriodRows(c, sql, {Level(c), c.Int("id"), von, bis, fil, c.Int("firma")}, 2, false);
    c.SetTable("",
               MakeTable(PeriodSumColumns({{"gruppe", Int}, {"name", Text, 60}}), std::move(rows)));
    // Runs after the list with the same bounds and branches, so both tables describe the same
    // selection.
    SetGesamt(c, von, bis, fil);
}

// orderby: 0 gross, 1 net, 2 quantity, otherwise by name.
void RankedSums(ServerCall &c, const char *sqlByGross, const char *sqlByNet, const char *sqlByQty,
                const char *sqlByName, std::vector<TableColumn> keyColumns)
{
    // Shared by the salesperson and make lists. The callers supply one complete statement per sort
    // order, because a sort column cannot be bound as a value. Each statement must select the key
    // columns in the order of keyColumns and take its limit as ?7.
    const double von = c.DateTime("von"), bis = c.DateTime("bis");
    const QByteArray fil = OneBranch(c.Int("filiale"));
    const qint64 order = c.Int("orderby");
    // A value outside 0 to 2 falls through to the list by name.
    const char *sql = order == 0   ? sqlByGross
                      : order == 1 ? sqlByNet
                      : order == 2 ? sqlByQty
                                   : sqlByName;
    // Must be read before keyColumns is moved away further down.
    const int keyCount = int(keyColumns.size());
    // The limit is the seventh value, the one PeriodRows lifts for the previous year. A maxcount
    // of 0 becomes -1, no limit.
    auto rows = PeriodRows(c, sql,
                           {Level(c), c.Int("id"), von, bis, fil, c.Int("firma"),
                            c.Int("maxcount") > 0 ? c.Int("maxcount") : -1},
                           keyCount, false);
    c.SetTable("", MakeTable(PeriodSumColumns(std::move(keyColumns)), std::move(rows)));
    SetGesamt(c, von, bis, fil);
}

// The inner join lists just salespeople present in sales_persons. ORDER is pasted in as text, so
// it has to be a literal such as "brutto DESC", naming a column of the result.
#define VERKAEUFER_SUMS(ORDER)                                                                     \
    "SELECT s.vnr, p.komplettname," SALES_SUMS SALES_FROM                                          \
    " JOIN sales_persons p ON p.vnr = s.vnr" SALES_WHERE " GROUP BY s.vnr ORDER BY " ORDER         \
    " LIMIT ?7"
// The make is selected twice, as key and as name. That gives the rows the same two key columns as
// the salesperson list, and RankedSums needs no special case.
#define FABRIKAT_SUMS(ORDER)                                                                       \
    "SELECT a.fabrikat, a.fabrikat," SALES_SUMS SALES_FROM SALES_WHERE                             \
    " GROUP BY a.fabrikat ORDER BY " ORDER " LIMIT ?7"

void VerkaeuferZeitraumSummen(ServerCall &c)
{
    // The four statements follow the parameter order of RankedSums: gross, net, quantity, name.
    // Swapping two would silently sort by the wrong figure.
    RankedSums(c, VERKAEUFER_SUMS("brutto DESC"), VERKAEUFER_SUMS("netto DESC"),
               VERKAEUFER_SUMS("menge DESC"), VERKAEUFER_SUMS("p.komplettname"),
               {{"vnr", Int}, {"komplettname", Text, 60}});
}

void FabrikatZeitraumSummen(ServerCall &c)
{
    // The key is text here, so WithFigures numbers the rows for the id column. The same make can
    // thus have another id under another sort order.
    RankedSums(c, FABRIKAT_SUMS("brutto DESC"), FABRIKAT_SUMS("netto DESC"),
               FABRIKAT_SUMS("menge DESC"), FABRIKAT_SUMS("a.fabrikat"),
               {{"fabrikat", Text, 40}, {"fabrikatname", Text, 40}});
}

// Matches the SELECT of VerkaufAdresse column by column.
const std::vector<TableColumn> kAddressColumns{{"vorname", Text, 40},
                                               {"name", Text, 40},
                                               {"latitude", Float},
                                               {"longitude", Float},
                                               {"kundnr", Int}};

void VerkaufAdresse(ServerCall &c)
{
    // Periods are whole days: bis is the start of the day after the last, as for the sums.
    const auto rows
            = c.Db().Query("SELECT k.vorname, k.name, k.latitude, k.longitude, k.kundnr" SALES_FROM
                           " JOIN sales_customers k ON k.kundnr = s.kundnr" SALES_WHERE
                           " GROUP BY k.kundnr ORDER BY k.kundnr",
                           {Level(c), c.Int("id"), c.DateTime("von"), c.DateTime("bis"),
                            OneBranch(c.Int("filiale")), c.Int("firma")});
    // A customer appears once, however many positions fall into the period. Positions without a
    // customer record drop out through the inner join.
    c.SetTable("", MakeTable(kAddressColumns, rows));
}

// ---- charts --------------------------------------------------------------------------------

// Monthly figures of the last sales year against the year before.
void PeriodenCharts(ServerCall &c)
{
    // The two years are 365-day windows ending at the newest sales day, not calendar years: end -
    // 365 up to end, and end - 730 up to end - 365.
    const double end = LastDay(c.Db());
    // Parameter ?3 separates the years, and the rows are grouped by month number so that both
    // years land in one row. The CASE expressions have no ELSE, so a month without sales in one
    // year gives NULL for its margin and average price instead of a false 0.
    const auto rows = c.Db().Query(
            "SELECT CAST(strftime('%m', s.datum + 2415018.5) AS INTEGER) AS monat,"
            " round(sum(CASE WHEN s.datum >= ?3 THEN s.netto END), 2) AS numsatz,"
            " round(sum(CASE WHEN s.datum < ?3 THEN s.netto END), 2) AS vjnumsatz,"
            " round(100.0 * sum(CASE WHEN s.datum >= ?3 THEN s.netto - s.ek END)"
            " / sum(CASE WHEN s.datum >= ?3 THEN s.netto END), 2) AS db,"
            " round(100.0 * sum(CASE WHEN s.datum < ?3 THEN s.netto - s.ek END)"
            " / sum(CASE WHEN s.datum < ?3 THEN s.netto END), 2) AS vjdb,"
            " round(sum(CASE WHEN s.datum >= ?3 THEN s.netto END)"
            " / sum(CASE WHEN s.datum >= ?3 THEN s.menge END), 2) AS preisentwicklung,"
            " round(sum(CASE WHEN s.datum < ?3 THEN s.netto END)"
            " / sum(CASE WHEN s.datum < ?3 THEN s.menge END), 2) AS vjpreisentwicklung"
            " FROM sales s JOIN artikel a ON a.artnr = s.artnr"
            " WHERE s.datum >= ?3 - 365 AND s.datum < ?4"
            " AND (json_array_length(?5) = 0 OR s.filiale IN (SELECT value FROM json_each(?5)))"
            " AND (?6 <= 0 OR s.firma = ?6)"
            " AND (?1 = 0 OR (?1 = 1 AND a.gbereich = ?2) OR (?1 = 2 AND a.obergruppe = ?2)"
            " OR (?1 = 3 AND a.untergruppe = ?2) OR (?1 = 4 AND a.gruppe = ?2))"
            " GROUP BY monat ORDER BY monat",
            {Level(c), c.Int("id"), end - 365, end, OneBranch(c.Int("filiale")), c.Int("firma")});
    std::vector<Database::Row> out;
    for (const auto &r : rows) {
        // NULL turnover becomes 0 here, so both bars have a value. Margins and prices are passed
        // on as read and may stay NULL.
        const double n = r[1].toDouble(), vj = r[2].toDouble();
        // The change is inserted as fourth column, which moves the remaining query columns one
        // place to the right.
        out.push_back({r[0], n, vj, Proz(n, vj), r[3], r[4], r[5], r[6]});
    }
    c.SetTable("", MakeTable({{"monat", Int},
                              {"numsatz", Float},
                              {"vjnumsatz", Float},
                              {"numsatzveraenderung", Float},
                              {"db", Float},
                              {"vjdb", Float},
                              {"preisentwicklung", Float},
                              {"vjpreisentwicklung", Float}},
                             std::move(out)));
}

// typ 0: the last twelve months, 1: the last twelve weeks; one bar per month or week with the
// article's gross turnover, the current period last.
void UmsatzHistorieChart(ServerCall &c)
{
    const bool weekly = c.Int("typ") == 1;
    // The chosen day counts in full: 45000.6 gives an exclusive end of 45001.
    const double end = std::floor(c.DateTime("datum")) + 1;
    // A month is a fixed block of 30 days, so the twelve bars cover 360 days and do not follow
    // calendar months.
    const int span = weekly ? 7 : 30;
    QJsonArray labels, values;
    // Counts down so that the oldest block comes first. By weeks with an end of 45001, step 11
    // covers 44917 to 44924 and step 0 covers 44994 to 45001. The blocks meet without gap or
    // overlap because the lower bound is inclusive and the upper one exclusive.
    for (int k = 11; k >= 0; --k) {
        const double to = end - k * span, from = to - span;
        // The aggregate gives one row even without sales, and coalesce makes it 0. A quiet week
        // therefore keeps its place as an empty bar.
        const auto sum = c.Db().QueryOne(
                "SELECT round(coalesce(sum(brutto), 0), 2) FROM sales WHERE artnr = ?1"
                " AND datum >= ?2 AND datum < ?3 AND (?4 <= 0 OR filiale = ?4)"
                " AND (?5 <= 0 OR firma = ?5)",
                {c.Int("artnr"), from, to, c.Int("filiale"), c.Int("firma")});
        // The number says how many blocks back the bar lies, so the current one is labelled 0.
        labels.append(weekly ? QStringLiteral("Woche-%1").arg(k)
                             : QStringLiteral("Monat-%1").arg(k));
        values.append(sum->at(0).toDouble());
    }
    // The ids are set by hand: the chart is 1 and the series nested in it 2.
    const QJsonObject series{
            {"type", "ChartDSSharedU.TSeries"},
            {"id", 2},
            {"fields",
             QJsonObject{{"Caption", "Umsatz"}, {"Color", 0x1565C0}, {"Values", values}}}};
    const QJsonObject chart{
            {"type", "ChartDSSharedU.TChartData"},
            {"id", 1},
            {"fields", QJsonObject{{"Caption", weekly ? "Wochenumsatz" : "Monatsumsatz"},
                                   {"Pie", false},
                                   {"XLabels", labels},
                                   {"SeriesList", QJsonArray{series}},
                                   {"Properties", QJsonArray()}}}};
    c.SetJson("", QJsonDocument(chart).toJson(QJsonDocument::Compact));
}

// ---- branch analysis -----------------------------------------------------------------------

void FilialanalyseBerechnen(ServerCall &c)
{
    // The reference server computes every analysis on request; recomputing is only a check
    // that the period is sound.
    if (c.DateTime("toDate") < c.DateTime("fromDate"))
        throw ServerError(500, QStringLiteral("Das Enddatum liegt vor dem Anfangsdatum."));
}

// One row per branch (isfiliale true) and a company row: turnover, the previous year's and the
// share of the company.
void FilialanalyseFilialuebersicht(ServerCall &c)
{
    // One day is added because the query excludes its upper bound, so toDate itself still counts.
    const double from = c.DateTime("fromDate"), to = c.DateTime("toDate") + 1;
    // The period and area conditions sit inside the joined subquery. In the outer WHERE they would
    // remove branches without sales, which are meant to show up with 0. Within the two admitted
    // ranges, ?1 alone separates this period from the one shifted back by ?4.
    const auto rows = c.Db().Query(
            "SELECT f.filiale, f.bez,"
            " round(coalesce(sum(CASE WHEN s.datum >= ?1 THEN s.netto END), 0), 2),"
            " round(coalesce(sum(CASE WHEN s.datum < ?1 THEN s.netto END), 0), 2)"
            " FROM filialen f LEFT JOIN (SELECT s.*" SALES_FROM
            " WHERE ((s.datum >= ?1 AND s.datum < ?2) OR (s.datum >= ?1 - ?4 AND s.datum < ?2 - "
            "?4))"
            " AND" AREA_MATCH ") s ON s.filiale = f.filiale"
            " WHERE json_array_length(?3) = 0 OR f.filiale IN (SELECT value FROM json_each(?3))"
            " GROUP BY f.filiale ORDER BY f.filiale",
            {from, to, IntListJson(c, "filialen"), kVjShift, IntListJson(c, "gbereiche"),
             IntListJson(c, "obergruppen")});
    // The total has to be known before the first row can be written, since each share is measured
    // against it.
    double total = 0, totalVj = 0;
    for (const auto &r : rows) {
        total += r[2].toDouble();
        totalVj += r[3].toDouble();
    }
    std::vector<Database::Row> out;
    // A branch with 1000 of a total of 4000 gets 25. When nothing was sold at all, the shares are
    // 0 instead of a division by zero.
    for (const auto &r : rows)
        out.push_back({0, r[0], true, r[1], r[2], r[3], Proz(r[2].toDouble(), r[3].toDouble()),
                       total == 0 ? 0.0 : std::round(10000.0 * r[2].toDouble() / total) / 100.0});
    // The company row is told apart by typ 1 and isfiliale false. Its sums are rounded again
    // because adding rounded doubles can leave stray digits.
    out.push_back({1, 0, false, QStringLiteral("Gesamt"), std::round(total * 100) / 100,
                   std::round(totalVj * 100) / 100, Proz(total, totalVj), 100.0});
    // Only the branch rows are coloured, not the company's total row.
    c.SetJson("GridColor", GridColors({{"nettoproz", ColumnColor::Change, "isfiliale"},
                                       {"anteil", ColumnColor::Bar, "isfiliale"}}));
    // The values in out follow this column order, with the change and the share computed here and
    // the rest taken from the query.
    c.Set("", DataPacket({{"typ", Int},
                          {"filialenr", Int},
                          {"isfiliale", Bool},
                          {"bezeichnung", Text, 40},
                          {"netto", Float},
                          {"nettovj", Float},
                          {"nettoproz", Float},
                          {"anteil", Float}},
                         out));
}

// Receipts (positions) per branch and weekday of the period.
void FilialanalyseKundenfrequenz(ServerCall &c)
{
    // The constants 0 and 1 fill typ and isfiliale, so the rows already have the layout of the
    // packet below and are passed on unchanged. The WHERE clause uses the alias tag, which SQLite
    // permits. A weekday without positions has no row.
    const auto rows = c.Db().Query(
            "SELECT 0, s.filiale, 1, f.bez,"
            " CAST(strftime('%w', s.datum + 2415018.5) AS INTEGER) AS tag, count(*)"
            " FROM sales s JOIN filialen f ON f.filiale = s.filiale"
            " WHERE s.datum >= ?1 AND s.datum < ?2"
            " AND (json_array_length(?3) = 0 OR s.filiale IN (SELECT value FROM json_each(?3)))"
            " AND (json_array_length(?4) = 0 OR tag IN (SELECT value FROM json_each(?4)))"
            " GROUP BY s.filiale, tag ORDER BY s.filiale, tag",
            {c.DateTime("fromDate"), c.DateTime("toDate") + 1, IntListJson(c, "filialen"),
             IntListJson(c, "tage")});
    // The colour scale is tied to isfiliale, which is 1 in every row this query returns.
    c.SetJson("GridColor", GridColors({{"frequenz", ColumnColor::Scale, "isfiliale"}}));
    c.Set("", DataPacket({{"typ", Int},
                          {"filialenr", Int},
                          {"isfiliale", Bool},
                          {"filiale", Text, 40},
                          {"wochentag", Int},
                          {"frequenz", Int}},
                         rows));
}

} // namespace

void RegisterAuswertungMethods(MethodRegistry &r)
{
    const char *cls = "TAuswertungMethodsDM";
    // Fixes the class name and the access level in one place, so the methods added here all
    // require a logged-on user. The parameter names must equal those the handlers read from the
    // call.
    auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // The head that most group analyses share.
    auto grp = [](std::vector<ServerParam> tail) {
        // Puts the shared head in front of a method's own parameters and the JSON return value
        // behind them. AuswResult relies on these names for its filters, so a method built on it
        // needs level, id, firma, filialen and vk in its list.
        std::vector<ServerParam> all{{"level", In, Int},
                                     {"id", In, Int},
                                     {"firma", In, Int},
                                     {"filialen", In, Json},
                                     {"vk", In, Json}};
        all.insert(all.end(), tail.begin(), tail.end());
        // The empty name is the one AuswResult passes to SetJson.
        all.push_back({"", Ret, Json});
        return all;
    };
    const ServerParam von{"von", In, DateTime}, bis{"bis", In, DateTime},
            vjvon{"vjvon", In, DateTime}, vjbis{"vjbis", In, DateTime},
            showRoh{"showDBRoh", In, Bool};

    // Written out in full because plan, rw and dispo stand between id and firma, where grp cannot
    // insert anything.
    add("PlanVergleich",
        {{"level", In, Int},
         {"id", In, Int},
         {"plan", In, Int},
         {"rw", In, Int},
         {"dispo", In, Int},
         {"firma", In, Int},
         {"filialen", In, Json},
         {"vk", In, Json},
         von,
         bis,
         vjvon,
         vjbis,
         showRoh,
         {"", Ret, Json}},
        [](ServerCall &c) { Periods(c, kByGroup, ShowRoh(c)); });
    add("ComboItems", {{"typ", In, Text}, {"", Ret, Json}}, ComboItems);
    add("Fabrikat", grp({{"maxrow", In, Int}, {"sort", In, Int}, von, bis, vjvon, vjbis, showRoh}),
        [](ServerCall &c) {
            // sort: the codes of the make analysis's sort list; none chosen (-1): by turnover.
            static const AuswOptions::Order order[]
                    = {AuswOptions::ByGross, AuswOptions::ByQuantity, AuswOptions::ByGrossProfit};
            // A sort of 1 orders by quantity and 2 by gross profit. The range check keeps -1 or 3
            // from reading outside the array.
            const qint64 sort = c.Int("sort");
            AuswResult(c, kByMake, c.DateTime("von"), Through(c.DateTime("bis")),
                       c.DateTime("vjvon"), Through(c.DateTime("vjbis")), ShowRoh(c),
                       {.top = int(c.Int("maxrow")),
                        .order = sort >= 0 && sort <= 2 ? order[sort] : AuswOptions::ByGross});
        });
    add("Verkaufer",
        grp({{"maxrow", In, Int},
             {"sort", In, Int},
             von,
             bis,
             vjvon,
             vjbis,
             {"modelle", In, Json},
             showRoh}),
        [](ServerCall &c) {
            // A maxrow of 0 lists all salespeople. ModelMakes turns the ticked codes into make
            // names, which narrow the positions but not the grouping.
            AuswResult(c, kBySalesperson, c.DateTime("von"), Through(c.DateTime("bis")),
                       c.DateTime("vjvon"), Through(c.DateTime("vjbis")), ShowRoh(c),
                       {.top = int(c.Int("maxrow")), .makes = ModelMakes(c)});
        });
    // The call brings no comparison period, so one is derived by going back 364 days. Those are
    // exactly 52 weeks, so a Monday is compared with a Monday.
    add("Umsatzuebersicht", grp({von, bis}), [](ServerCall &c) {
        AuswResult(c, kByGroup, c.DateTime("von"), Through(c.DateTime("bis")),
                   c.DateTime("von") - 364, Through(c.DateTime("bis")) - 364, false);
    });
    add("Frequenz",
        grp({{"dayhourtyp", In, Int}, von, bis, {"days", In, Json}, {"hours", In, Json}}),
        [](ServerCall &c) {
            // dayhourtyp 1: by weekday, otherwise by hour.
            AuswResult(c, c.Int("dayhourtyp") == 1 ? kByWeekday : kByHour, c.DateTime("von"),
                       Through(c.DateTime("bis")), c.DateTime("von") - 364,
                       Through(c.DateTime("bis")) - 364, false,
                       {.days = StrListJson(c, "days"), .hours = StrListJson(c, "hours")});
        });
    add("Filial", grp({{"typ", In, Int}, {"month", In, Int}, {"year", In, Int}}),
        [](ServerCall &c) { MonthAnalysis(c, kByBranch, c.Int("typ") == 1); });
    // The seven days up to the newest sales day, not up to today. LastDay is used as the exclusive
    // end, so Through is not needed. The comparison runs from end - 371 to end - 364.
    add("Kurzfristige", grp({showRoh}), [](ServerCall &c) {
        const double end = LastDay(c.Db());
        AuswResult(c, kByGroup, end - 7, end, end - 7 - 364, end - 364, ShowRoh(c));
    });
    add("Periodenvergleich", grp({{"month", In, Int}, {"year", In, Int}, showRoh}),
        [](ServerCall &c) { MonthAnalysis(c, kByGroup, ShowRoh(c)); });
    add("VerkauferProv",
        grp({{"typ", In, Int}, von, bis, vjvon, vjbis, {"modelle", In, Json}, showRoh}),
        [](ServerCall &c) {
            // typ 1: by gross profit, otherwise by turnover.
            Periods(c, kBySalesperson, ShowRoh(c),
                    {.order = c.Int("typ") == 1 ? AuswOptions::ByGrossProfit : AuswOptions::ByGross,
                     .makes = ModelMakes(c)});
        });
    add("PLZ", grp({{"sort", In, Int}, von, bis, vjvon, vjbis, showRoh}), [](ServerCall &c) {
        // sort 1: by postcode, otherwise by turnover.
        Periods(c, kByPostcode, ShowRoh(c),
                {.order = c.Int("sort") == 1 ? AuswOptions::ByKey : AuswOptions::ByGross});
    });
    add("ArtRanking", grp({{"ranktyp", In, Int}, {"tage", In, Int}, {"top", In, Int}, showRoh}),
        [](ServerCall &c) {
            // The positions match the codes of the GAARTAG list: 1 stands for 30 days.
            static const int days[] = {7, 30, 60, 90, 360};
            const double end = LastDay(c.Db());
            // The code is held between 0 and 4, so 9 counts as 360 days. The longest span is
            // shorter than the 364-day shift, so the two periods do not overlap.
            const int span = days[std::clamp(int(c.Int("tage")), 0, 4)];
            // ranktyp 1: by quantity, otherwise by turnover.
            AuswResult(c, kByArticle, end - span, end, end - span - 364, end - 364, ShowRoh(c),
                       {.top = int(c.Int("top")),
                        .order
                        = c.Int("ranktyp") == 1 ? AuswOptions::ByQuantity : AuswOptions::ByGross});
        });
    // Sums by branch, with the comparison period again derived by 52 weeks because the call passes
    // just von and bis.
    add("Filialvergleich", grp({von, bis}), [](ServerCall &c) {
        AuswResult(c, kByBranch, c.DateTime("von"), Through(c.DateTime("bis")),
                   c.DateTime("von") - 364, Through(c.DateTime("bis")) - 364, false);
    });
    add("Plans", {{"", Ret, Table}}, Plans);

    // Ad-hoc period sums.
    const ServerParam lvl{"level", In, Int}, id{"id", In, Int}, firma{"firma", In, Int},
            filiale{"filiale", In, Int}, maxcount{"maxcount", In, Int}, orderby{"orderby", In, Int},
            gesamt{"gesamt", Out, Table}, table{"", Ret, Table};
    // Two tables come back: the list as return value and the totals row in gesamt, which SetGesamt
    // fills.
    add("VerkaufZeitraumSummen", {lvl, id, firma, filiale, von, bis, gesamt, table},
        VerkaufZeitraumSummen);
    // Unlike the group list, this one takes maxcount and orderby, which RankedSums reads by these
    // names.
    add("VerkaeuferZeitraumSummen",
        {lvl, id, firma, filiale, maxcount, von, bis, orderby, gesamt, table},
        VerkaeuferZeitraumSummen);
    add("FabrikatZeitraumSummen",
        {lvl, id, firma, filiale, maxcount, von, bis, orderby, gesamt, table},
        FabrikatZeitraumSummen);
    add("VerkaufAdresse", {lvl, id, firma, filiale, von, bis, table}, VerkaufAdresse);

    // Card index.
    const ServerParam filter{"filter", In, Json}, filialen{"filialen", In, Json},
            vnr{"vnr", In, Json};
    // The card index handlers live in the kartei namespace; this file contributes just their
    // parameter lists. Here vnr and filialen are JSON lists, whereas the ad-hoc sums take a single
    // branch number.
    add("KarteiPosition",
        {lvl,
         id,
         {"kundnr", In, Json},
         {"page", In, Int},
         {"pagelength", In, Int},
         von,
         bis,
         filter,
         filialen,
         orderby,
         {"orderbydesc", In, Bool},
         {"moreresults", Out, Bool},
         vnr,
         table},
        kartei::KarteiPosition);
    add("VerkauferSummen", {lvl, id, von, bis, {"typen", In, Json}, filialen, table},
        kartei::VerkauferSummen);
    add("KarteiSummen",
        {lvl,
         id,
         von,
         bis,
         filter,
         filialen,
         vnr,
         {"groupbyfiliale", In, Bool},
         orderby,
         {"orderbydesc", In, Bool},
         table},
        kartei::KarteiSummen);
    add("KundenGeoPosition", {lvl, id, von, bis, filter, filialen, vnr, table},
        kartei::KundenGeoPosition);

    // Charts.
    add("PeriodenCharts", {lvl, id, firma, filiale, table}, PeriodenCharts);
    add("UmsatzHistorieChart",
        {{"artnr", In, Int},
         firma,
         filiale,
         {"typ", In, Int},
         {"datum", In, DateTime},
         {"", Ret, Json}},
        UmsatzHistorieChart);

    // Branch analysis.
    const ServerParam fromDate{"fromDate", In, DateTime}, toDate{"toDate", In, DateTime},
            gridColor{"GridColor", Out, Json};
    // There is no return value: the caller learns the outcome from the absence or presence of an
    // error.
    add("FilialanalyseBerechnen", {fromDate, toDate}, FilialanalyseBerechnen);
    // The coloured grid travels in two parts, the data packet as returned text and the colour
    // rules in GridColor. The handler has to set both.
    add("FilialanalyseFilialuebersicht",
        {fromDate,
         toDate,
         lvl,
         {"gbereiche", In, Json},
         {"obergruppen", In, Json},
         filialen,
         {"vergleichstag", In, Int},
         {"werttyp", In, Int},
         {"anteiltyp", In, Int},
         gridColor,
         {"", Ret, Text}},
        FilialanalyseFilialuebersicht);
    add("FilialanalyseKundenfrequenz",
        {fromDate, toDate, {"tage", In, Json}, filialen, gridColor, {"", Ret, Text}},
        FilialanalyseKundenfrequenz);
    // Hands the same registry on, so that further methods are registered together with these.
    RegisterAuswertungMethods2(r);
}
