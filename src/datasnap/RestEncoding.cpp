#include "datasnap/RestEncoding.h"

#include "datasnap/RestErrors.h"

#include <QDate>

#include <charconv>
#include <cmath>

namespace {

constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const QDate kEpoch(1899, 12, 30);

bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

void AppendDigits(QByteArray &out, int value, int width)
{
    char buf[12];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(buf, width);
}

// Reads exactly `width` digits at pos.
bool ReadDigits(QByteArrayView text, qsizetype &pos, int width, int &value)
{
    if (pos + width > text.size())
        return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return true;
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

QByteArray FormatDateTime(double dayNumber)
{
    // The same split as DayNumber::ToDateTime, done on the date and the time of day alone: a
    // wall-clock value must not move because it falls into a daylight-saving gap here.
    const double whole = std::trunc(dayNumber);
    qint64 msecs = std::llround(std::fabs(dayNumber - whole) * double(kMsecsPerDay));
    qint64 days = qint64(whole);
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        days += dayNumber >= 0 ? 1 : -1;
    }
    const QDate date = kEpoch.addDays(days);
    QByteArray out;
    out.reserve(23);
    AppendDigits(out, date.year(), 4);
    out.append('-');
    AppendDigits(out, date.month(), 2);
    out.append('-');
    AppendDigits(out, date.day(), 2);
    out.append(' ');
    AppendDigits(out, int(msecs / 3600000), 2);
    out.append(':');
    AppendDigits(out, int(msecs / 60000 % 60), 2);
    out.append(':');
    AppendDigits(out, int(msecs / 1000 % 60), 2);
    out.append('.');
    AppendDigits(out, int(msecs % 1000), 3);
    return out;
}

std::optional<double> ParseDateTime(QByteArrayView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!ReadDigits(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-'
        || !ReadDigits(text, pos, 2, mo) || pos >= text.size() || text[pos++] != '-'
        || !ReadDigits(text, pos, 2, d))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T')
            return std::nullopt;
        ++pos;
        if (!ReadDigits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':'
            || !ReadDigits(text, pos, 2, mi))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, s))
                return std::nullopt;
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                // One to three digits of fractions; further digits are ignored.
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (digits < 3) {
                        ms = ms * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0)
                    return std::nullopt;
                while (digits++ < 3)
                    ms *= 10;
            }
        }
        if (pos != text.size() || h > 23 || mi > 59 || s > 59)
            return std::nullopt;
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    const qint64 days = kEpoch.daysTo(date);
    const double fraction = double(((h * 60 + mi) * 60 + s) * 1000LL + ms) / double(kMsecsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QByteArray FormatDouble(double value)
{
    if (!std::isfinite(value))
        throw EDSConversionError(QStringLiteral("Ungültige Zahl: %1").arg(value));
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
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        text = text.left(e) + 'E' + (negative ? "-" : "") + exponent;
    }
    return text;
}

std::optional<double> ParseDouble(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char buf[65];
    for (qsizetype i = 0; i < text.size(); ++i)
        buf[i] = text[i] == ',' ? '.' : text[i];
    const char *begin = buf + (buf[0] == '+' ? 1 : 0);
    double value = 0;
    const auto res = std::from_chars(begin, buf + text.size(), value);
    if (res.ec != std::errc() || res.ptr != buf + text.size())
        return std::nullopt;
    return value;
}

void AppendJsonString(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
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
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out.append("\\u00");
                out.append(hex[(c >> 4) & 15]);
                out.append(hex[c & 15]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

} // namespace RestEncoding
