/*
 * Turns text and numbers into their wire forms and reads numbers back, without regard to the
 * locale. The QStringView overloads convert to UTF-8 and pass on to the byte versions, which do
 * the escaping. Appending functions extend the caller's buffer and leave its earlier content
 * alone.
 */
#include "datasnap/RestEncoding.h"

#include <cstdio>

#include "datasnap/RestErrors.h"

#include <charconv>
#include <cmath>

namespace {

bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

} // namespace

namespace RestEncoding {

void AppendSegment(QByteArray &out, const QByteArray &utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : utf8) {
        if (Unreserved(c)) {
            out.append(c);
        } else {
            // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15: "ü" is C3 BC and
            // becomes "%C3%BC".
            const auto b = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 15]);
        }
    }
}

void AppendSegment(QByteArray &out, QStringView text)
{
    AppendSegment(out, text.toUtf8());
}

QByteArray FormatDouble(double value)
{
    if (!std::isfinite(value))
        throw EDSConversionError(QStringLiteral("Ungültige Zahl: %1").arg(value));
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    QByteArray text(buf, res.ptr - buf);
    // to_chars writes "1e+20"; the wire form is "1E20".
    const qsizetype e = text.indexOf('e');
    if (e >= 0) {
        QByteArray exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith('-');
        if (exponent.startsWith('+') || negative)
            exponent.remove(0, 1);
        // to_chars pads exponents to two digits: "1e-07" becomes "1E-7".
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        text = text.left(e) + 'E' + (negative ? "-" : "") + exponent;
    }
    return text;
}

std::optional<double> ParseDouble(QByteArrayView text)
{
    text = text.trimmed();
    // The limit keeps the copy within buf.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char buf[65];
    // Commas are not treated as thousands separators: "1,234" reads as 1.234, and "1,234.5" fails
    // at its second point.
    for (qsizetype i = 0; i < text.size(); ++i)
        buf[i] = text[i] == ',' ? '.' : text[i];
    // from_chars does not accept a leading plus sign.
    const char *begin = buf + (buf[0] == '+' ? 1 : 0);
    double value = 0;
    const auto res = std::from_chars(begin, buf + text.size(), value);
    // Trailing characters and values out of range, such as "1e999", give no result.
    if (res.ec != std::errc() || res.ptr != buf + text.size())
        return std::nullopt;
    return value;
}

void AppendJsonStringUtf8(QByteArray &out, QByteArrayView utf8)
{
    out.reserve(out.size() + utf8.size() + 2);
    out.append('"');
    qsizetype run = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the plain stretch before the escape. For a"b the quote at index 1 flushes "a" and
        // sets run to 2; the "b" follows after the loop.
        out.append(utf8.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
            out.append(buf, 6);
        }
        }
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out.append('"');
}

void AppendJsonString(QByteArray &out, QStringView text)
{
    AppendJsonStringUtf8(out, text.toUtf8());
}

} // namespace RestEncoding
