#pragma once

// The one protocol of the record searches (staff, places, suppliers, projects, messages, text
// snippets, sales and purchase documents): each service names its criteria, each criterion id
// maps to one column and one kind of match, and the answer comes in pages counted from 1. The
// server reads one row more than the page to tell `moreresults`, and every order ends on the
// service's key, so pages neither overlap nor skip. Texts are bound as LIKE patterns with "%"
// and "_" escaped; ids, order fields and page lengths go through the service's own lists.

#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class MethodRegistry;

namespace PagedSearch {

// An answer column of a search; a text column is 80 characters wide unless told otherwise.
inline TableColumn Column(const char *name, int type, int size = 0)
{
    return {QString::fromLatin1(name), type, type == WireType::Text ? (size ? size : 80) : 0, true};
}

enum class Match {
    Prefix,   // the column starts with the text
    Contains, // the column contains the text
    Number    // the column equals the text read as an integer (no rows for another text)
};

struct Criterion
{
    const char *id;
    const char *name; // shown to the user
    const char *column;
    Match match;
};

struct Service
{
    // "SELECT ... FROM ... WHERE <fixed condition>"; the search appends " AND ..." conditions.
    const char *select;
    std::vector<TableColumn> columns;
    std::vector<Criterion> criteria;
    const char *key;                    // ends every order
    const char *defaultOrder = nullptr; // columns before the key when the client sends none
    // "SELECT <key> FROM ... WHERE <fixed condition>" with only the joins that the criteria and
    // order columns need, or nothing; the select then holds no "?". With it a page finds its keys
    // first and reads the answer's columns only for them: a deep page then skips rows without
    // computing their joins.
    const char *keysSelect = nullptr;
};

// The conditions and order of one search, put together from the service's own fragments.
struct Query
{
    QByteArray where;
    std::vector<QVariant> binds;
    QByteArray order; // columns before the key

    void And(const QByteArray &condition, std::vector<QVariant> values = {});
    // "<column> IN (SELECT value FROM json_each(?))" for a non-empty list.
    void InList(const char *column, const std::vector<int> &values);
};

constexpr int kMaxPageLength = 1000;

// Adds the criterion's condition for the text; nothing for an empty text. An empty id takes the
// first criterion. 400 for an id the service does not name.
void AddCriterion(const Service &service, const QString &kriteriumid, const QString &text,
                  Query &query);

// Adds one order column per sort item ([field ordinal, desc]) from the service's column list;
// 400 for an ordinal outside it.
void AddOrder(const QJsonValue &orderbyitems, const std::vector<const char *> &columns,
              Query &query);

// Answers one page of the query as the return value with "moreresults". 400 for a page below 1
// or a page length outside 1 to kMaxPageLength.
void AnswerPage(ServerCall &c, const Service &service, const Query &query);

// GetKriteriumList and GetHints of a service (the hint completes the first criterion's column).
// selectBinds are the values of the "?" in the service's select, if it has any.
void AnswerCriteria(ServerCall &c, const Service &service);
void AnswerHints(ServerCall &c, const Service &service, std::vector<QVariant> selectBinds = {});

// GetKriteriumList and GetHints of a search class; selectBinds gives the values of the "?" in
// the service's select for the calling user, if it has any.
using SelectBinds = std::function<std::vector<QVariant>(ServerCall &)>;
void RegisterCriteriaAndHints(MethodRegistry &registry, const char *serverClass,
                              const Service &service, SelectBinds selectBinds = {});

// The whole plain search class: GetKriteriumList, GetHints and the search method with the
// protocol's parameters (kriteriumid, searchtext, pagelength, page, out moreresults).
void RegisterPlain(MethodRegistry &registry, const char *serverClass, const char *searchMethod,
                   const Service &service);

} // namespace PagedSearch
