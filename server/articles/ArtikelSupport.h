#pragma once

// What the article server class's files share: short names for the parameter tables, tables
// built from query rows, reading the contract objects the client sends, and writing the
// contract objects the server answers with.

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace ArtikelSupport {

using namespace Decl;

struct Col
{
    const char *name;
    int type;
};

TableResult MakeTable(std::initializer_list<Col> cols, std::vector<Database::Row> rows);
std::vector<TableColumn> Columns(std::initializer_list<Col> cols);
void SetRows(ServerCall &c, const char *out, std::initializer_list<Col> cols, const char *sql,
             std::initializer_list<QVariant> binds = {});

// The "fields" of a contract object in its JSON form; empty for null or for text that is no
// contract object.
QJsonObject Fields(const QByteArray &json);
// The "Values" of a TIntegerArray parameter; empty for null.
std::vector<int> IntList(const ServerCall &c, const char *name);
// The same as JSON array text, for json_each in a statement.
QByteArray IntListJson(const ServerCall &c, const char *name);

// 500 "Artikel n existiert nicht" for an unknown article.
void RequireArtikel(ServerCall &c, qint64 artnr);

// The contract objects of an answer in their JSON form. Every object of one answer gets its own
// "id", so one writer serves one answer.
class ContractOut
{
public:
    using Member = std::pair<const char *, QByteArray>;

    // {"type":..., "id":..., "fields":{...}} with the members in the given order.
    QByteArray Object(const char *type, std::initializer_list<Member> fields);
    // The platform's array-wrapping contracts: {"Values":[...]} and {"FListHelper":[...]}.
    QByteArray Values(const char *type, const std::vector<QByteArray> &items);
    QByteArray ListHelper(const char *type, const std::vector<QByteArray> &items);

    static QByteArray Str(const QString &text);
    static QByteArray Num(double value);
    static QByteArray Boolean(bool value) { return value ? "true" : "false"; }
    // [a,b,...] of values already in JSON form (records travel as arrays).
    static QByteArray Array(const std::vector<QByteArray> &items);

private:
    qint64 fnextId = 1;
};

} // namespace ArtikelSupport

// The second half of the article server class (relations, histories, texts and documents,
// properties, the purchase advisor), registered by RegisterArtikelMethods.
void RegisterArtikelMethods2(MethodRegistry &registry);
