#include "framework/DayNumber.h"

#include <cmath>

namespace {
constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const QDate kEpoch(1899, 12, 30);

struct DayAndTime
{
    QDate date;
    QTime time;
};

DayAndTime Split(double days)
{
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    qint64 msecs = std::llround(fraction * double(kMsecsPerDay));
    qint64 dayOffset = qint64(whole);
    if (msecs >= kMsecsPerDay) { // rounding up to the next midnight
        msecs -= kMsecsPerDay;
        dayOffset += days >= 0 ? 1 : -1;
    }
    return {kEpoch.addDays(dayOffset), QTime::fromMSecsSinceStartOfDay(int(msecs))};
}
} // namespace

namespace DayNumber {

double FromDate(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return 0.0;
    const qint64 days = kEpoch.daysTo(date);
    const double fraction
            = time.isValid() ? double(time.msecsSinceStartOfDay()) / double(kMsecsPerDay) : 0.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double FromDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    return FromDate(dt.date(), dt.time());
}

QDateTime ToDateTime(double days)
{
    const DayAndTime split = Split(days);
    return QDateTime(split.date, split.time);
}

QDate ToDate(double days)
{
    return Split(days).date;
}

QTime ToTime(double days)
{
    return Split(days).time;
}

double Now()
{
    return FromDateTime(QDateTime::currentDateTime());
}

} // namespace DayNumber
