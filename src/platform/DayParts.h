#pragma once

#include <QDate>

// Day numbers (days since 1899-12-30 00:00, the time of day as the fraction; before the epoch
// the fraction still counts forwards from midnight: -1.25 is 1899-12-29 06:00) split into a
// date and the milliseconds of the day, and joined again. The arithmetic behind the framework's
// DayNumber pair, here so that this layer and the wire readers need no QDateTime per value.
namespace DayParts {

// Whether the day number stands for a moment of the years 1 to 9999 once rounded to the
// millisecond: the dates that four-digit years carry on the wire and in stored files. Anything
// else (NaN, infinities, 1e300) has no date; readers refuse it and writers leave it out.
bool IsRepresentable(double dayNumber);
// A day number that is not representable gives an invalid date and 0.
void Split(double dayNumber, QDate &date, int &msecsOfDay);
double Join(const QDate &date, int msecsOfDay);
// Join for a date given as its Julian day, for readers that count days themselves: a long list
// of dates would otherwise build a QDate per value only to take its Julian day again.
inline double JoinJulianDay(qint64 julianDay, int msecsOfDay)
{
    constexpr qint64 kEpochJulianDay = 2415019; // 1899-12-30
    constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
    const qint64 days = julianDay - kEpochJulianDay;
    const double fraction = double(msecsOfDay) / double(kMsecsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace DayParts
