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

// The Julian day of a date of the Gregorian calendar in the years 1 to 9999, as QDate counts it;
// nothing for a date that does not exist (year 0 included, as QDate has none). A long list of
// date-times spends more time building a QDate from its parts than reading the rest of the value.
std::optional<qint64> JulianDay(int y, int m, int d)
{
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return std::nullopt;
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Days since 1 March of year 0 in 400-year eras, with March as the first month so that
    // the leap day comes last; all terms stay non-negative for years from 1.
    const int yy = y - (m <= 2 ? 1 : 0);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr qint64 kJulianDayOfMarch1Year0 = 1721120;
    return qint64(era) * 146097 + doe + kJulianDayOfMarch1Year0;
}

// Two digits at p, or -1.
int TwoDigits(const char *p)
{
    const unsigned tens = unsigned(p[0] - '0');
    const unsigned ones = unsigned(p[1] - '0');
    return tens < 10 && ones < 10 ? int(tens * 10 + ones) : -1;
}

// Exactly the form the server writes, "YYYY-MM-DD hh:mm:ss.zzz" (or with 'T' and ','), in one
// step: a long list carries tens of thousands of them. Nothing for any other text, which the
// general path then reads or refuses.
std::optional<double> ParseFullForm(std::string_view text)
{
    const char *p = text.data();
    if (text.size() != 23 || p[4] != '-' || p[7] != '-' || (p[10] != ' ' && p[10] != 'T')
        || p[13] != ':' || p[16] != ':' || (p[19] != '.' && p[19] != ','))
        return std::nullopt;
    const int century = TwoDigits(p), year = TwoDigits(p + 2), month = TwoDigits(p + 5),
              day = TwoDigits(p + 8), h = TwoDigits(p + 11), m = TwoDigits(p + 14),
              sec = TwoDigits(p + 17), ms = TwoDigits(p + 20);
    const unsigned lastMsDigit = unsigned(p[22] - '0');
    if (century < 0 || year < 0 || month < 0 || day < 0 || h < 0 || m < 0 || sec < 0 || ms < 0
        || lastMsDigit > 9 || h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    const auto julianDay = JulianDay(century * 100 + year, month, day);
    if (!julianDay)
        return std::nullopt;
    return DayParts::Join(QDate::fromJulianDay(*julianDay),
                          ((h * 60 + m) * 60 + sec) * 1000 + ms * 10 + int(lastMsDigit));
}

} // namespace

namespace WireDateTime {

std::optional<double> Parse(std::string_view text)
{
    if (const auto full = ParseFullForm(text))
        return full;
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
    const auto julianDay = JulianDay(y, mo, d);
    if (!julianDay)
        return std::nullopt;
    return DayParts::Join(QDate::fromJulianDay(*julianDay), msecs);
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
