#include "platform/DayParts.h"

#include <cmath>

namespace {
constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
} // namespace

namespace DayParts {

void Split(double dayNumber, QDate &date, int &msecsOfDay)
{
    const double whole = std::trunc(dayNumber);
    qint64 msecs = std::llround(std::fabs(dayNumber - whole) * double(kMsecsPerDay));
    qint64 dayOffset = qint64(whole);
    if (msecs >= kMsecsPerDay) { // rounding up to the next midnight
        msecs -= kMsecsPerDay;
        dayOffset += dayNumber >= 0 ? 1 : -1;
    }
    date = QDate::fromJulianDay(kEpochJulianDay + dayOffset);
    msecsOfDay = int(msecs);
}

double Join(const QDate &date, int msecsOfDay)
{
    const qint64 days = date.toJulianDay() - kEpochJulianDay;
    const double fraction = double(msecsOfDay) / double(kMsecsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace DayParts
