/*
 * Joins column descriptions with query rows into the tables a server call returns, and cuts single
 * pages out of a statement. Rows and columns are matched by position alone, so a statement's
 * select list must follow the order of its column list. Page and PageWithin both run PageOf and
 * differ only in the step budget. DataPacket is a separate way out that turns such columns and
 * rows into XML text.
 */
#include "core/Tables.h"

#include <QXmlStreamWriter>

namespace Support {

namespace {

// A budget of 0 or less means no limit. Nothing is returned only when QueryWithin gives up, and
// more then keeps the value the caller gave it.
std::optional<TableResult> PageOf(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                  std::vector<TableColumn> columns, qint64 pagelength, qint64 page,
                                  bool &more, qint64 steps)
{
    // Checked before the arithmetic below: SQLite takes a negative LIMIT as no limit, so a page
    // length of -2 would fetch every row.
    if (pagelength < 1 || page < 1)
        throw ServerError(
                500,
                QStringLiteral("Ungültige Seite %1 mit Seitenlänge %2").arg(page).arg(pagelength));
    // One row more than the page tells whether a further page exists.
    sql += " LIMIT ? OFFSET ?";
    // With a page length of 20, page 3 binds 21 and 40: rows 41 to 61 are fetched, and row 61 is
    // the extra one. The caller's binds must already fill the statement's own placeholders, since
    // these two go last.
    binds.emplace_back(pagelength + 1);
    binds.emplace_back((page - 1) * pagelength);
    auto rows = steps > 0 ? db.QueryWithin(sql, binds, steps) : db.Query(sql, binds);
    if (!rows)
        return std::nullopt;
    TableResult t = MakeTable(std::move(columns), std::move(*rows));
    more = qint64(t.rows.size()) > pagelength;
    if (more)
        t.rows.pop_back();
    return t;
}

} // namespace

std::vector<TableColumn> Columns(std::initializer_list<Col> cols)
{
    std::vector<TableColumn> out;
    out.reserve(cols.size());
    for (const Col &c : cols)
        out.push_back(
                {QString::fromLatin1(c.name), c.type, c.type == WireType::Text ? 4000 : 0, true});
    return out;
}

TableResult MakeTable(std::initializer_list<Col> cols, std::vector<Database::Row> rows)
{
    return MakeTable(Columns(cols), std::move(rows));
}

// Each row needs a value for every column, because DataPacket and WireFormat's AppendTable index
// the row by column number.
TableResult MakeTable(std::vector<TableColumn> columns, std::vector<Database::Row> rows)
{
    TableResult t;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    return t;
}

TableResult All(Database &db, const char *sql, std::initializer_list<QVariant> binds,
                std::vector<TableColumn> columns)
{
    return MakeTable(std::move(columns), db.Query(sql, binds));
}

void SetRows(ServerCall &c, const char *out, std::initializer_list<Col> cols, const char *sql,
             std::initializer_list<QVariant> binds)
{
    c.SetTable(out, MakeTable(cols, c.Db().Query(sql, binds)));
}

TableResult Page(Database &db, QByteArray sql, std::vector<QVariant> binds,
                 std::vector<TableColumn> columns, qint64 pagelength, qint64 page, bool &more)
{
    // With 0 steps PageOf uses Query, which returns plain rows, so the optional is filled unless
    // an exception leaves first.
    return *PageOf(db, std::move(sql), std::move(binds), std::move(columns), pagelength, page, more,
                   0);
}

std::optional<TableResult> PageWithin(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                      std::vector<TableColumn> columns, qint64 pagelength,
                                      qint64 page, bool &more, qint64 steps)
{
    return PageOf(db, std::move(sql), std::move(binds), std::move(columns), pagelength, page, more,
                  steps);
}

// A table as a client data-set packet in XML: field definitions, then one ROW per record with
// the values as attributes.
QString DataPacket(const std::vector<TableColumn> &columns, const std::vector<Database::Row> &rows)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const TableColumn &col : columns) {
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), col.name);
        // Types without a branch of their own go out as r8; for a date that is its day number.
        w.writeAttribute(QStringLiteral("fieldtype"),
                         col.type == WireType::Text      ? QStringLiteral("string.uni")
                         : col.type == WireType::Int32   ? QStringLiteral("i4")
                         : col.type == WireType::Boolean ? QStringLiteral("boolean")
                                                         : QStringLiteral("r8"));
        if (col.type == WireType::Text)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(col.size * 2));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const auto &row : rows) {
        w.writeStartElement(QStringLiteral("ROW"));
        // A null value gets no attribute, which keeps it apart from an empty text. Column names
        // become attribute names here, so they must be valid XML names.
        for (size_t i = 0; i < columns.size(); ++i)
            if (!row[i].isNull())
                w.writeAttribute(columns[i].name, columns[i].type == WireType::Boolean
                                                          ? (row[i].toBool() ? "TRUE" : "FALSE")
                                                          : row[i].toString());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace Support
