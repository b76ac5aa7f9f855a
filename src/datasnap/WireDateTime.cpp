#include "datasnap/WireDateTime.h"

#include "platform/DayParts.h"

#include <QDate>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <initializer_list>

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

// Eight bytes of text as one number, the first byte lowest.
quint64 Eight(const char *p)
{
    return qFromLittleEndian<quint64>(p);
}

// One byte mask per text position, for the eight bytes Eight reads.
constexpr quint64 Bytes(std::initializer_list<int> positions)
{
    quint64 mask = 0;
    for (const int i : positions)
        mask |= quint64(0xFF) << (8 * i);
    return mask;
}

// The digit values of the bytes that `mask` picks (0 elsewhere), and whether all of them were
// digits: a byte holds a digit exactly when it is below 10 after the XOR, and adding 0x76 sets
// the top bit of any byte that is not. A carry into the next byte only ever comes from a byte
// that was already found bad.
quint64 DigitValues(quint64 eight, quint64 mask, bool &bad)
{
    constexpr quint64 kZeros = 0x3030303030303030;
    constexpr quint64 kToTopBit = 0x7676767676767676;
    constexpr quint64 kTopBits = 0x8080808080808080;
    const quint64 values = (eight ^ kZeros) & mask;
    bad |= (((values + (kToTopBit & mask)) | values) & kTopBits & mask) != 0;
    return values;
}

// Two-digit numbers from digit values: byte i of the result is 10 times byte i plus byte i + 1.
// Digits are below 10, so no byte carries into the next.
quint64 Pairs(quint64 values)
{
    return values * 10 + (values >> 8);
}

int ByteAt(quint64 eight, int i)
{
    return int((eight >> (8 * i)) & 0xFF);
}

// The shapes the server and its neighbours write, read at fixed places in one step: a long list
// carries tens of thousands of them. "YYYY-MM-DD", then optionally ' ' or 'T' and "hh:mm", ":ss",
// and '.' or ',' with one to three digits of the second. Nothing for any other text (spaces around
// it, a time alone, anything wrong), which the general path then reads or refuses as before.
// Digits are checked eight bytes at a time and every check is collected into one flag instead of
// a branch per character: the values of a column are all alike, but their digits are not, and
// mispredicted branches would cost more than the reading itself. (A flag and an out value rather
// than an optional: the compiler builds an optional in memory in two parts and reads it back
// whole, which stalls every call.)
bool ParseFixedForm(std::string_view text, double &dayNumber)
{
    const size_t n = text.size();
    // Lengths 10, 16, 19, 21, 22 and 23.
    if (n != 10 && n != 16 && n != 19 && (n < 21 || n > 23))
        return false;
    const char *p = text.data();
    bool bad = false;
    const auto digit = [&](size_t i) {
        const unsigned value = unsigned(p[i] - '0');
        bad |= value > 9;
        return int(value);
    };
    // "YYYY-MM-"
    const quint64 head = Eight(p);
    bad |= (head & Bytes({4, 7})) != (quint64('-') << 32 | quint64('-') << 56);
    const quint64 headPairs = Pairs(DigitValues(head, Bytes({0, 1, 2, 3, 5, 6}), bad));
    const int y = ByteAt(headPairs, 0) * 100 + ByteAt(headPairs, 2);
    const int month = ByteAt(headPairs, 5);
    int day = 0, msecs = 0;
    if (n == 10) {
        day = digit(8) * 10 + digit(9);
    } else {
        // "DD hh:mm"
        const quint64 middle = Eight(p + 8);
        bad |= p[10] != ' ' && p[10] != 'T';
        bad |= (middle & Bytes({5})) != quint64(':') << 40;
        const quint64 middlePairs = Pairs(DigitValues(middle, Bytes({0, 1, 3, 4, 6, 7}), bad));
        day = ByteAt(middlePairs, 0);
        const int h = ByteAt(middlePairs, 3), m = ByteAt(middlePairs, 6);
        int sec = 0, ms = 0;
        if (n > 16) {
            bad |= p[16] != ':';
            sec = digit(17) * 10 + digit(18);
            if (n > 19) {
                bad |= p[19] != '.' && p[19] != ',';
                // One to three digits, as tenths, hundredths or thousandths of the second.
                ms = digit(20) * 100;
                if (n > 21)
                    ms += digit(21) * 10;
                if (n > 22)
                    ms += digit(22);
            }
        }
        bad |= h > 23;
        bad |= m > 59;
        bad |= sec > 59;
        msecs = ((h * 60 + m) * 60 + sec) * 1000 + ms;
    }
    // The day, as JulianDay counts it, without its branches; unsigned, as the year is 0 to 9999.
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const unsigned uy = unsigned(y);
    const bool leap = (uy % 4 == 0) & ((uy % 100 != 0) | (uy % 400 == 0));
    bad |= y < 1;
    bad |= unsigned(month - 1) > 11;
    const int monthIndex = bad ? 0 : month - 1;
    bad |= day < 1;
    bad |= day > kMonthDays[monthIndex] + int(monthIndex == 1 && leap);
    if (bad)
        return false;
    const unsigned before = uy - 1;
    constexpr qint64 kJulianDayOfYear1 = 1721426;
    const qint64 julianDay = kJulianDayOfYear1 + qint64(before) * 365 + before / 4 - before / 100
                             + before / 400 + kDaysBefore[monthIndex] + int(monthIndex > 1 && leap)
                             + day - 1;
    dayNumber = DayParts::JoinJulianDay(julianDay, msecs);
    return true;
}

// Everything that ParseFixedForm leaves: spaces around the text, a time alone, and the refusals.
std::optional<double> ParseGeneral(std::string_view text)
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
    const auto julianDay = JulianDay(y, mo, d);
    if (!julianDay)
        return std::nullopt;
    return DayParts::JoinJulianDay(*julianDay, msecs);
}

} // namespace

namespace WireDateTime {

bool Parse(std::string_view text, double &dayNumber)
{
    if (ParseFixedForm(text, dayNumber))
        return true;
    const auto general = ParseGeneral(text);
    if (!general)
        return false;
    dayNumber = *general;
    return true;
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
