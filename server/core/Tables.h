#pragma once

// Tables for the answers of every server class: columns by short declaration, rows from a
// statement, and one page of a statement's rows.

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QByteArray>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

namespace Support {

// A column as the method tables write it: name and wire type (texts get a size of 4000).
struct Col
{
    const char *name;
    int type;
};

std::vector<TableColumn> Columns(std::initializer_list<Col> cols);
TableResult MakeTable(std::initializer_list<Col> cols, std::vector<Database::Row> rows);
TableResult MakeTable(std::vector<TableColumn> columns, std::vector<Database::Row> rows);

// All rows of a statement as a table with the given columns.
TableResult All(Database &db, const char *sql, std::initializer_list<QVariant> binds,
                std::vector<TableColumn> columns);
// The same as the output `out` of the call.
void SetRows(ServerCall &c, const char *out, std::initializer_list<Col> cols, const char *sql,
             std::initializer_list<QVariant> binds = {});

// One page of the statement's rows (pages count from 1) and whether rows beyond it exist.
// The statement must order its rows completely, so that pages neither skip nor repeat rows;
// LIMIT and OFFSET are appended as the next two parameters. A page length or page below 1 is
// refused with 500.
TableResult Page(Database &db, QByteArray sql, std::vector<QVariant> binds,
                 std::vector<TableColumn> columns, qint64 pagelength, qint64 page, bool &more);

// The same, but gives up and returns nothing once the statement has run about `steps` steps of
// the database engine (see Database::QueryWithin).
std::optional<TableResult> PageWithin(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                      std::vector<TableColumn> columns, qint64 pagelength,
                                      qint64 page, bool &more, qint64 steps);

// A table as a client data-set packet in XML (uncompressed): field definitions, then one ROW per
// record with the values as attributes.
QString DataPacket(const std::vector<TableColumn> &columns, const std::vector<Database::Row> &rows);

} // namespace Support
