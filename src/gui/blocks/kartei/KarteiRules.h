#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class MemTable;
class TKarteiFilterList;

// The rules of the sales-history card index that need no widgets: the grid columns with their
// order codes, the filter contract a list sends, the request a page work gets, and the marker
// entries of the customer map.
namespace KarteiRules {

// One grid column: the field it shows, its header and the order code a sort by it sends
// (-1: the column cannot be sorted by the server).
struct TColumn
{
    const char *id;
    const char *header;
    int code;
};

// The 23 columns of the position grid and the 16 of the sums grid, in display order.
const std::vector<TColumn> &PositionColumns();
const std::vector<TColumn> &SummenColumns();
// Whether the group options have a sort tile for the order code (the position grid's "N-Abw.",
// "N-Umsatz", "Nr", "Kundenvorname", "Verfügbar" and "W.Aus." have none).
bool HasSortTile(int code);
// The column showing that order code, -1 for none.
int ColumnOfCode(const std::vector<TColumn> &columns, int code);

// The document types of a sales list's type buttons, in button order, with their captions.
struct TTyp
{
    int value;
    const char *caption;
};
const std::vector<TTyp> &VerkaufTypen();

// Done states: index = TErledigt value.
const QStringList &ErledigtNames();

// Everything a page or map work of one search sends, copied on the GUI thread when the search
// starts, so the worker never reads the frame.
struct TKarteiRequest
{
    int level = 0;
    int id = 0;
    std::optional<int> kundnr;
    std::optional<int> vnr;
    double von = 0; // day numbers; bis is already one day after the last day
    double bis = 0;
    std::shared_ptr<const TKarteiFilterList> filter;
    std::vector<qint32> filialen;
    int orderby = 5;
    bool orderbydesc = true;
    bool groupbyfiliale = true;
    std::vector<qint32> typen;  // the pressed type buttons (salesperson sums, purchase kinds)
    int artnr = 0;              // the article of an article's card index
    std::vector<qint32> firmen; // the firms of the shared filter, where a list sends them
};

// What the filter contract is made of.
struct TFilterInput
{
    bool erledigtAvailable = true;
    QList<int> pressedTypes;             // in button order
    QMap<int, QList<int>> erledigt;      // done states per type
    std::vector<qint32> filListSpec;     // fixed branches; when set they win
    std::vector<qint32> checkedFilialen; // the shared filter's branches
    std::vector<qint32> vk;
    std::vector<qint32> la;
    bool extraFilterNeeded = false;
    QStringList valueClauses;
};
// The filter contract and the branch list it goes with.
std::shared_ptr<TKarteiFilterList> BuildFilter(const TFilterInput &in,
                                               std::vector<qint32> &filialen);

// A marker entry of the map page: the name as a JSON string (so no quote or "</script>" can
// end it), latitude, longitude (point as decimal separator) and the customer number, as a
// four-element array literal.
QString MarkerEntry(const QString &vorname, const QString &name, const QString &latitude,
                    const QString &longitude, const QString &kundnr);
// The marker entries of the map call's rows (vorname, name, latitude, longitude, kundnr).
QStringList MarkerEntries(MemTable &rows);
// The page text with every placeholder replaced by the non-empty entries joined by ",".
QString FillMapPage(const QString &page, const QStringList &entries);
inline constexpr const char *kMarkersPlaceholder = "<!-- MARKERSPLACEHOLDER -->";
// The customer a map link leads to: the program's scheme (any letter case), "kundnr" in lower
// case, and an integer after the first "="; nothing for any other link.
std::optional<int> CustomerOfLink(const QString &url);
bool IsProgramLink(const QString &url);

} // namespace KarteiRules
