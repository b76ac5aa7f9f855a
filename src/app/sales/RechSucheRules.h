#pragma once

#include "shared/SearchGBuecherTypes.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MemTable;
struct TBelegeItem;

// The rules of the document search list that need no widget: what one page's request holds,
// how the filter choices become its values, and how a document row reads in the list.
namespace RechSucheRules {

inline constexpr int kPageLength = 100;
// The criteria search looks back this many days from today.
inline constexpr int kPeriodDays = 360;

// Everything one page of a search sends, taken on the GUI thread when the page is asked for;
// the worker gets its own copy, so later changes of the filters do not reach a page in flight.
struct TRequest
{
    bool oneDay = false; // SearchRechbuchOfDay instead of SearchRechbuch
    bool searchMine = false;
    std::vector<qint32> filialen;
    int art = 0; // TSearchBelegArt ordinal
    std::vector<qint32> vk;
    std::vector<qint32> erledigt;
    std::vector<qint32> bezahlt;
    QString kriteriumid;
    QString searchtext;
    QDateTime von, bis;                                          // criteria search; bis exclusive
    QDate day;                                                   // one-day search
    std::vector<std::pair<TRechbuchOrderByField, bool>> orderby; // (field, descending)
};

// The "Erledigt" values sent: none when every state is chosen (no restriction), else the
// chosen ones.
std::vector<qint32> ErledigtValues(const QList<int> &chosen, int allCount);

// The sort field of a sort item's text ("RechNr", "Name", "Summe", "Datum"), compared in
// lower case; none for any other text.
std::optional<TRechbuchOrderByField> SortFieldOf(const QString &itemText);

// Fetches page `page` (from 1) of the request through the sales-book proxy; worker thread.
std::unique_ptr<MemTable> FetchPage(const TRequest &request, int page, bool &more);

// A ready list of documents as a page of the search: the columns the list reads from a page
// ("nachname" holds the whole name, "vorname" stays empty), one row per document in order.
std::unique_ptr<MemTable> BelegePage(const QList<TBelegeItem> &belege);

// How one document reads in the list.
struct TRowLook
{
    QString detail;      // kind - number - dd.MM.yyyy, CR LF, salesperson
    QString image;       // the done-state flag, empty for none
    QString imageMiddle; // the paid dot, only for invoices ("R")
};
TRowLook RowLookOf(const QString &art, int rechnr, const QDateTime &datum,
                   const QString &verkaeufer, int erledigt, bool bezahlt);

} // namespace RechSucheRules
