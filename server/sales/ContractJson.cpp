#include "sales/ContractJson.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Sales {

namespace {

class Writer
{
public:
    QByteArray Take() { return std::move(fout); }

    // Numbers the contract objects from *next on; with no counter the value is written as it is.
    void Value(const QJsonValue &v, int *next)
    {
        switch (v.type()) {
        case QJsonValue::Bool:
            fout += v.toBool() ? "true" : "false";
            break;
        case QJsonValue::Double:
            Number(v);
            break;
        case QJsonValue::String:
            String(v.toString());
            break;
        case QJsonValue::Array:
            Array(v.toArray(), next);
            break;
        case QJsonValue::Object:
            Object(v.toObject(), next);
            break;
        default:
            fout += "null";
        }
    }

private:
    // Qt keeps a whole number that fits 64 bits as an integer and writes it with every digit;
    // any other number it writes in the shortest form that reads back the same.
    void Number(const QJsonValue &v)
    {
        const QCborValue stored = QCborValue::fromJsonValue(v);
        if (stored.isInteger()) {
            fout += QByteArray::number(stored.toInteger());
            return;
        }
        const double d = stored.toDouble();
        if (std::isfinite(d))
            fout += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        else
            fout += "null";
    }

    void Array(const QJsonArray &a, int *next)
    {
        fout += '[';
        bool first = true;
        for (const QJsonValue &item : a) {
            if (!first)
                fout += ',';
            first = false;
            Value(item, next);
        }
        fout += ']';
    }

    void Object(const QJsonObject &o, int *next)
    {
        const QLatin1String idKey("id");
        const bool contract = next && o.contains(QLatin1String("type")) && o.contains(idKey);
        const int id = contract ? (*next)++ : 0;
        fout += '{';
        bool first = true;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (!first)
                fout += ',';
            first = false;
            const QString key = it.key();
            String(key);
            fout += ':';
            if (key == idKey) {
                // An id is a number of its own: it is replaced, never searched for objects.
                if (contract)
                    fout += QByteArray::number(id);
                else
                    Value(it.value(), nullptr);
                continue;
            }
            Value(it.value(), next);
        }
        fout += '}';
    }

    static char Hex(unsigned digit) { return char(digit < 10 ? '0' + digit : 'a' + digit - 10); }

    // UTF-8 with the escapes Qt uses: quote, backslash and control characters, and \uXXXX for
    // a surrogate that has no partner.
    void String(QStringView s)
    {
        const qsizetype start = fout.size();
        // At most six bytes per UTF-16 unit, plus the quotes.
        Reserve(start + 6 * s.size() + 2);
        fout.resize(fout.capacity());
        char *const begin = fout.data();
        char *p = begin + start;
        *p++ = '"';
        const char16_t *src = s.utf16();
        const char16_t *const end = src + s.size();
        while (src != end) {
            const char16_t u = *src++;
            if (u < 0x80) {
                if (u >= 0x20 && u != '"' && u != '\\') {
                    *p++ = char(u);
                    continue;
                }
                *p++ = '\\';
                switch (u) {
                case '"':
                    *p++ = '"';
                    break;
                case '\\':
                    *p++ = '\\';
                    break;
                case '\b':
                    *p++ = 'b';
                    break;
                case '\f':
                    *p++ = 'f';
                    break;
                case '\n':
                    *p++ = 'n';
                    break;
                case '\r':
                    *p++ = 'r';
                    break;
                case '\t':
                    *p++ = 't';
                    break;
                default:
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = Hex(u >> 4);
                    *p++ = Hex(u & 0xf);
                }
            } else if (u < 0x800) {
                *p++ = char(0xc0 | (u >> 6));
                *p++ = char(0x80 | (u & 0x3f));
            } else if (u < 0xd800 || u > 0xdfff) {
                *p++ = char(0xe0 | (u >> 12));
                *p++ = char(0x80 | ((u >> 6) & 0x3f));
                *p++ = char(0x80 | (u & 0x3f));
            } else if (u < 0xdc00 && src != end && *src >= 0xdc00 && *src <= 0xdfff) {
                const char32_t c = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (*src++ - 0xdc00);
                *p++ = char(0xf0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3f));
                *p++ = char(0x80 | ((c >> 6) & 0x3f));
                *p++ = char(0x80 | (c & 0x3f));
            } else {
                *p++ = '\\';
                *p++ = 'u';
                *p++ = Hex(u >> 12);
                *p++ = Hex((u >> 8) & 0xf);
                *p++ = Hex((u >> 4) & 0xf);
                *p++ = Hex(u & 0xf);
            }
        }
        *p++ = '"';
        fout.resize(p - begin);
    }

    // Doubles the room when it runs out, so that a long answer is copied a few times only.
    void Reserve(qsizetype size)
    {
        if (fout.capacity() < size)
            fout.reserve(std::max(size, 2 * fout.capacity()));
    }

    QByteArray fout;
};

} // namespace

QByteArray WriteContractJson(const QJsonValue &value)
{
    Writer w;
    int next = 1;
    w.Value(value, &next);
    return w.Take();
}

} // namespace Sales
