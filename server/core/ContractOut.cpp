/*
 * Builds contract JSON as text from the inside out: values become JSON pieces first, then Object
 * joins them under a type name and the writer's next id. A nested object is thus finished before
 * the one around it and has the lower id.
 */
#include "core/ContractOut.h"

#include "core/ServerCore.h"
#include "core/WireFormat.h"

#include <cmath>

namespace Support {

QByteArray ContractOut::Object(const char *type, std::initializer_list<Member> fields)
{
    return Object(type, std::vector<Member>(fields));
}

QByteArray ContractOut::Object(const char *type, const std::vector<Member> &fields)
{
    QByteArray out = "{\"type\":" + Str(QString::fromUtf8(type))
                     + ",\"id\":" + QByteArray::number(fnextId++) + ",\"fields\":{";
    bool first = true;
    for (const Member &m : fields) {
        if (!first)
            out += ',';
        first = false;
        // Only the name is quoted here; the value goes in verbatim and must already be JSON.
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
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value))
        throw ServerError(500, QStringLiteral("Ungültiger Zahlenwert"));
    // Fifteen significant digits turn 0.1 + 0.2 into 0.3, but round whole numbers that need
    // sixteen.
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

} // namespace Support
