#include "datasnap/WireDateTime.h"

#include "platform/DayParts.h"

#include <QDate>

#include <cmath>
#include <cstdio>

namespace {

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view s, size_t &pos, size_t count, int &value)
{
    if (pos + count > s.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view s, size_t &pos, char c)
{
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

// "hh:mm[:ss[.z{1,3}]]" from pos to the end.
bool ParseTime(std::string_view s, size_t pos, int &msecs)
{
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!Digits(s, pos, 2, h) || !Expect(s, pos, ':') || !Digits(s, pos, 2, m))
        return false;
    if (pos < s.size()) {
        if (!Expect(s, pos, ':') || !Digits(s, pos, 2, sec))
            return false;
        if (pos < s.size()) {
            if (s[pos] != '.' && s[pos] != ',')
                return false;
            ++pos;
            const size_t digits = s.size() - pos;
            if (digits < 1 || digits > 3 || !Digits(s, pos, digits, ms))
                return false;
            for (size_t i = digits; i < 3; ++i)
                ms *= 10;
        }
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    msecs = ((h * 60 + m) * 60 + sec) * 1000 + ms;
    return true;
}

} // namespace

namespace WireDateTime {

std::optional<double> Parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int msecs = 0;
    if (text.size() >= 3 && text[2] == ':') { // a time alone
        if (!ParseTime(text, 0, msecs))
            return std::nullopt;
        return DayParts::Join(QDate(1899, 12, 30), msecs);
    }
    size_t pos = 0;
    int y = 0, mo = 0, d = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo)
        || !Expect(text, pos, '-') || !Digits(text, pos, 2, d))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T')
            return std::nullopt;
        if (!ParseTime(text, pos + 1, msecs))
            return std::nullopt;
    }
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    return DayParts::Join(date, msecs);
}

QByteArray Format(double dayNumber)
{
    QDate date;
    int ms = 0;
    DayParts::Split(dayNumber, date, ms);
    char buf[40];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year(),
                                date.month(), date.day(), ms / 3600000, ms / 60000 % 60,
                                ms / 1000 % 60, ms % 1000);
    return QByteArray(buf, n);
}

} // namespace WireDateTime
