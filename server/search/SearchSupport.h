#pragma once

// What the search-like server classes share: paging, reading the filter and sort objects the
// client sends, and safe pieces of SQL. Identifiers in SQL only ever come from the server's own
// lists; every value the client sends is bound.

#include "core/ServerCore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class Database;

namespace SearchSupport {

// One page of the statement's rows (pages count from 1) and whether rows beyond it exist.
// The statement must order its rows completely, so that pages neither skip nor repeat rows.
// A page length or page below 1 is refused with 500.
TableResult Page(Database &db, QByteArray sql, std::vector<QVariant> binds,
                 std::vector<TableColumn> columns, qint64 pagelength, qint64 page, bool &more);

// The same, but gives up and returns nothing once the statement has run about `steps` steps of
// the database engine (see Database::QueryWithin).
std::optional<TableResult> PageWithin(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                      std::vector<TableColumn> columns, qint64 pagelength,
                                      qint64 page, bool &more, qint64 steps);

// All rows of a statement as a table with the given columns.
TableResult All(Database &db, const char *sql, std::initializer_list<QVariant> binds,
                std::vector<TableColumn> columns);

// The "fields" of a contract object as sent; an empty object for JSON null. 500 when the text
// is no contract object.
QJsonObject Fields(const QByteArray &json, const char *parameter);

// A LIKE pattern that matches value literally: "contains" or "starts with".
QString Contains(const QString &value);
QString StartsWith(const QString &value);

// "<column> <op> ?" for a compare type of the filters (ctStartingWith, ctEqual, ...), with the
// value appended to binds. column is one of the caller's own names. 500 for a compare type the
// server does not offer.
QByteArray Compare(const char *column, int compareType, const QVariant &value,
                   std::vector<QVariant> &binds);

// The rows of a TKriteriumList as its JSON form.
QByteArray KriteriumList(const std::vector<std::pair<QString, QString>> &nameAndId);

// The three parts of a hint around the cursor: the typed text before the cursor, the rest of
// completion beyond it, and the typed text after the cursor.
void Hint(ServerCall &c, const QString &completion);

} // namespace SearchSupport
