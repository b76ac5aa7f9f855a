#pragma once

// Helpers the analytics handlers share (AuswertungMethods.cpp and AuswertungMethods2.cpp) beyond
// the support layer: the sales filter, the card-index filter, sums, the data packet and the
// analysis-result writer.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <vector>

// The filter every sales query shares: ?1 group level, ?2 group id, ?3 from (inclusive),
// ?4 to (exclusive), ?5 branches as a JSON array (empty: all), ?6 company (0 or less: all).
#define SALES_FROM " FROM sales s JOIN artikel a ON a.artnr = s.artnr "
#define SALES_WHERE                                                                                \
    " WHERE s.datum >= ?3 AND s.datum < ?4"                                                        \
    " AND (json_array_length(?5) = 0 OR s.filiale IN (SELECT value FROM json_each(?5)))"           \
    " AND (?6 <= 0 OR s.firma = ?6)"                                                               \
    " AND (?1 = 0 OR (?1 = 1 AND a.gbereich = ?2) OR (?1 = 2 AND a.obergruppe = ?2)"               \
    " OR (?1 = 3 AND a.untergruppe = ?2) OR (?1 = 4 AND a.gruppe = ?2))"
// The sums of a group of positions: gross, net, gross profit, margin in percent, quantity.
#define SALES_SUMS                                                                                 \
    " round(sum(s.brutto), 2) AS brutto, round(sum(s.netto), 2) AS netto,"                         \
    " round(sum(s.netto - s.ek), 2) AS rohertrag,"                                                 \
    " round(100.0 * sum(s.netto - s.ek) / nullif(sum(s.netto), 0), 2) AS db,"                      \
    " sum(s.menge) AS menge "

// ?5 product areas, ?6 main groups: an article counts when either list holds its group, or
// both lists are empty.
#define AREA_MATCH                                                                                 \
    " ((json_array_length(?5) = 0 AND json_array_length(?6) = 0)"                                  \
    " OR a.gbereich IN (SELECT value FROM json_each(?5))"                                          \
    " OR a.obergruppe IN (SELECT value FROM json_each(?6)))"

namespace ausw {

using namespace Decl;
using namespace Support;

// Where the analyses may come from the previous year: the same days 364 days (52 weeks)
// earlier, so weekdays line up.
constexpr double kVjShift = 364;

// Whether the call's gross-profit and margin figures go out: the client's showDBRoh is only the
// user's display choice, so they go out only to a user who holds the margin right as well.
bool ShowRoh(ServerCall &c);
inline constexpr auto kMarginRight = "RohDBSehen";

// The group level of a call (0 all groups to 4 goods group); anything else is an error.
int Level(const ServerCall &c, const char *name = "level");
// The level of a group analysis, which the client counts one lower (-1 all groups to 3 goods
// group), in the numbering of Level.
int AnalysisLevel(const ServerCall &c);
// The document kinds of a card-index filter (empty: all kinds).
QByteArray FilterTypes(const ServerCall &c, const char *name);
// One integer list of the card-index filter "filter" ("verkaufkanal", "lieferart").
QByteArray FilterList(const ServerCall &c, const char *member);
// A JSON list of a sales filter, or the empty list (no restriction) when it holds -1.
QByteArray Unrestricted(const QByteArray &list);
std::vector<TableColumn> SumColumns();
std::vector<TableColumn> With(std::vector<TableColumn> head, const std::vector<TableColumn> &tail);
// The change from before to now in percent, two decimals; 0 without a base.
double Proz(double now, double before);
// The newest sales day of the sample data plus one: "today" for the rolling periods.
double LastDay(Database &db);
// One branch as a JSON list; 0 or less: all branches.
QByteArray OneBranch(qint64 filiale);
using Support::DataPacket;

// Writes the contract tree by hand, with ids in the order the objects appear.
class AuswWriter
{
public:
    QJsonObject Obj(const char *type, QJsonObject fields)
    {
        return QJsonObject{{"type", QLatin1String(type)}, {"id", ++fid}, {"fields", fields}};
    }
    // A cell: white with black text unless a colour is given (red in the low byte), spanning
    // span columns in a row with fewer cells than the table has columns.
    static QJsonArray Field(const QString &caption, bool number, bool percent = false, int span = 0,
                            int color = 0xFFFFFF)
    {
        return QJsonArray{
                color,     0,
                span,      caption,
                QString(), number,
                true,      percent ? "ffPercent" : (number ? "ff2Decimal" : "ffWithoutFormat")};
    }
    // A heading cell, light grey.
    static QJsonArray Heading(const QString &caption, bool number = false, int span = 0)
    {
        return Field(caption, number, false, span, 0xE8E8E8);
    }

private:
    int fid = 0;
};

// How one grid column is coloured: a change in percent runs from red through white at 0 to
// green, a plain figure from white to green, a bar grows with the value.
struct ColumnColor
{
    enum Kind { Change, Scale, Bar };
    const char *field;
    Kind kind;
    const char *master = ""; // a Boolean column: only rows where it is true are coloured
};

// The grid colouring of the branch-analysis grids as a TColumnColorDefList.
QByteArray GridColors(const std::vector<ColumnColor> &columns);

} // namespace ausw

// The analyses of stock, price bands, age structure, plans, article statistics, turnover
// comparison and the branch analysis's grids; RegisterAuswertungMethods adds them.
void RegisterAuswertungMethods2(MethodRegistry &registry);
