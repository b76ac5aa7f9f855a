#include "platform/DayParts.h"

#include <cmath>

namespace {
constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
// 0001-01-01 and 10000-01-01 as day numbers; half a millisecond inside, so that the rounding in
// Split never carries a value over either end.
constexpr double kHalfMsec = 0.5 / double(kMsecsPerDay);
constexpr double kFirst = -693594.0 + kHalfMsec;
constexpr double kEnd = 2958466.0 - kHalfMsec;
} // namespace

namespace DayParts {

bool IsRepresentable(double dayNumber)
{
    // Written so that NaN fails both comparisons.
    return dayNumber > kFirst && dayNumber < kEnd;
}

void Split(double dayNumber, QDate &date, int &msecsOfDay)
{
    if (!IsRepresentable(dayNumber)) {
        date = QDate();
        msecsOfDay = 0;
        return;
    }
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
    return JoinJulianDay(date.toJulianDay(), msecsOfDay);
}

} // namespace DayParts
