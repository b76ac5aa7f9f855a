#include "sales/ContractJson.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Sales {

namespace {

class Writer
{
public:
    Writer(QByteArray buffer, qsizetype sizeHint)
        : fout(std::move(buffer))
    {
        fout.resize(0); // keeps the memory, drops the old text
        fout.resize(std::max<qsizetype>(sizeHint, 256));
    }
    QByteArray Take()
    {
        fout.resize(fsize);
        return std::move(fout);
    }

    // Numbers the contract objects from *next on; with no counter the value is written as it is.
    void Value(const QJsonValue &v, int *next)
    {
        switch (v.type()) {
        case QJsonValue::Bool:
            if (v.toBool())
                Put("true");
            else
                Put("false");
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
            Put("null");
        }
    }

private:
    // Qt keeps a whole number that fits 64 bits as an integer and writes it with every digit;
    // any other number it writes in the shortest form that reads back the same.
    void Number(const QJsonValue &v)
    {
        const QCborValue stored = QCborValue::fromJsonValue(v);
        if (stored.isInteger()) {
            // Every digit, as QByteArray::number writes it.
            char *const room = Room(24);
            fsize += std::to_chars(room, room + 24, stored.toInteger()).ptr - room;
            return;
        }
        const double d = stored.toDouble();
        if (std::isfinite(d))
            Put(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        else
            Put("null");
    }

    void Array(const QJsonArray &a, int *next)
    {
        Put('[');
        bool first = true;
        for (const QJsonValue &item : a) {
            if (!first)
                Put(',');
            first = false;
            Value(item, next);
        }
        Put(']');
    }

    void Object(const QJsonObject &o, int *next)
    {
        const QLatin1String idKey("id");
        const bool contract = next && o.contains(QLatin1String("type")) && o.contains(idKey);
        const int id = contract ? (*next)++ : 0;
        Put('{');
        bool first = true;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (!first)
                Put(',');
            first = false;
            const QString key = it.key();
            String(key);
            Put(':');
            if (key == idKey) {
                // An id is a number of its own: it is replaced, never searched for objects.
                if (contract) {
                    char *const room = Room(12);
                    fsize += std::to_chars(room, room + 12, id).ptr - room;
                } else
                    Value(it.value(), nullptr);
                continue;
            }
            Value(it.value(), next);
        }
        Put('}');
    }

    static char Hex(unsigned digit) { return char(digit < 10 ? '0' + digit : 'a' + digit - 10); }

    // UTF-8 with the escapes Qt uses: quote, backslash and control characters, and \uXXXX for
    // a surrogate that has no partner.
    void String(QStringView s)
    {
        // At most six bytes per UTF-16 unit, plus the quotes.
        char *const begin = Room(6 * s.size() + 2);
        char *p = begin;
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
        fsize += p - begin;
    }

    // The text is written into fout's bytes directly, fsize of them so far: appending through
    // QByteArray's own calls, for every one of tens of thousands of pieces, cost more than
    // the writing. The room doubles when it runs out, so that a long answer is copied a few
    // times only.
    char *Room(qsizetype bytes)
    {
        if (fout.size() - fsize < bytes)
            fout.resize(std::max(fsize + bytes, 2 * fout.size()));
        return fout.data() + fsize;
    }

    void Put(char c)
    {
        *Room(1) = c;
        ++fsize;
    }

    void Put(QByteArrayView text)
    {
        std::memcpy(Room(text.size()), text.data(), size_t(text.size()));
        fsize += text.size();
    }

    QByteArray fout;
    qsizetype fsize = 0;
};

} // namespace

QByteArray WriteContractJson(const QJsonValue &value, qsizetype sizeHint)
{
    // A long text is written into the memory this thread kept from its last one: memory fresh
    // from the system costs a page fault for every page touched, and for a document of a few
    // hundred kB those faults took longer than the writing itself. The text handed out shares
    // that memory (Qt's implicit sharing) and is normally gone when the next call writes; if not,
    // the writer takes new memory and the text stays intact. Beyond 1 MB (some 700 positions) it
    // is given back, as the other buffers kept per connection thread are.
    constexpr qsizetype kKeptFrom = 64 * 1024;
    constexpr qsizetype kKeptUpTo = 1024 * 1024;
    thread_local QByteArray kept;
    const bool keep = sizeHint >= kKeptFrom;
    Writer w(keep && kept.isDetached() ? std::move(kept) : QByteArray(), sizeHint);
    int next = 1;
    w.Value(value, &next);
    QByteArray text = w.Take();
    if (keep && text.capacity() <= kKeptUpTo)
        kept = text;
    return text;
}

} // namespace Sales
