#pragma once

// The server's own writer of contract JSON (kept apart from the client's codec, like the wire
// format, so that tests cross-check both sides).

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace Support {

// The contract objects of an answer in their JSON form. Every object of one answer gets its own
// "id", so one writer serves one answer.
class ContractOut
{
public:
    using Member = std::pair<const char *, QByteArray>;

    // {"type":..., "id":..., "fields":{...}} with the members in the given order.
    QByteArray Object(const char *type, std::initializer_list<Member> fields);
    QByteArray Object(const char *type, const std::vector<Member> &fields);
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

} // namespace Support
