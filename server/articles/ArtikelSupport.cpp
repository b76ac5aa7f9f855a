#include "articles/ArtikelSupport.h"

#include "core/WireFormat.h"

#include <QJsonDocument>

#include <cmath>

namespace ArtikelSupport {

TableResult MakeTable(std::initializer_list<Col> cols, std::vector<Database::Row> rows)
{
    TableResult t;
    for (const Col &c : cols)
        t.columns.push_back({QString::fromLatin1(c.name), c.type, c.type == Text ? 4000 : 0, true});
    t.rows = std::move(rows);
    return t;
}

std::vector<TableColumn> Columns(std::initializer_list<Col> cols)
{
    return MakeTable(cols, {}).columns;
}

void SetRows(ServerCall &c, const char *out, std::initializer_list<Col> cols, const char *sql,
             std::initializer_list<QVariant> binds)
{
    c.SetTable(out, MakeTable(cols, c.Db().Query(sql, binds)));
}

QJsonObject Fields(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("fields")).toObject();
}

std::vector<int> IntList(const ServerCall &c, const char *name)
{
    std::vector<int> out;
    for (const QJsonValue v : Fields(c.Json(name)).value(QStringLiteral("Values")).toArray())
        out.push_back(v.toInt());
    return out;
}

QByteArray IntListJson(const ServerCall &c, const char *name)
{
    QJsonArray out;
    for (int v : IntList(c, name))
        out.append(v);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

void RequireArtikel(ServerCall &c, qint64 artnr)
{
    if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnr}))
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
}

QByteArray ContractOut::Object(const char *type, std::initializer_list<Member> fields)
{
    QByteArray out = "{\"type\":" + Str(QString::fromUtf8(type))
                     + ",\"id\":" + QByteArray::number(fnextId++) + ",\"fields\":{";
    bool first = true;
    for (const Member &m : fields) {
        if (!first)
            out += ',';
        first = false;
        out += Str(QString::fromLatin1(m.first)) + ':' + m.second;
    }
    return out + "}}";
}

QByteArray ContractOut::Values(const char *type, const std::vector<QByteArray> &items)
{
    return Object(type, {{"Values", Array(items)}});
}

QByteArray ContractOut::ListHelper(const char *type, const std::vector<QByteArray> &items)
{
    return Object(type, {{"FListHelper", Array(items)}});
}

QByteArray ContractOut::Str(const QString &text)
{
    QByteArray out;
    WireFormat::AppendString(out, text);
    return out;
}

QByteArray ContractOut::Num(double value)
{
    if (!std::isfinite(value))
        throw ServerError(500, QStringLiteral("Ungültiger Zahlenwert"));
    return QByteArray::number(value, 'g', 15);
}

QByteArray ContractOut::Array(const std::vector<QByteArray> &items)
{
    QByteArray out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += items[i];
    }
    return out + ']';
}

} // namespace ArtikelSupport
