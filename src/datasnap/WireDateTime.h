#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

// Date-times on the wire are text, "YYYY-MM-DD hh:mm:ss.zzz" in local time without a zone, and
// day numbers in the program. Reading is tolerant: ' ' or 'T' between date and time, with or
// without seconds and milliseconds, a date alone ("YYYY-MM-DD") and a time alone
// ("hh:mm:ss.zzz", day 0). The arithmetic is DayParts (platform/DayParts.h), done on the parts
// directly so that a long list does not build a QDateTime per cell; it agrees with DayNumber.
namespace WireDateTime {

// The day number of a date-time text; false (and `dayNumber` unchanged) for a text that is none.
// What a long column calls: the optional below costs a stall per call where it is not inlined.
bool Parse(std::string_view text, double &dayNumber);
inline std::optional<double> Parse(std::string_view text)
{
    double dayNumber = 0;
    if (!Parse(text, dayNumber))
        return std::nullopt;
    return dayNumber;
}
QByteArray Format(double dayNumber);

} // namespace WireDateTime
