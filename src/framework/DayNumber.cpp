#include "framework/DayNumber.h"

#include "platform/DayParts.h"

#include <cmath>

namespace {
constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const QDate kEpoch(1899, 12, 30);

struct DayAndTime
{
    QDate date;
    QTime time;
};

// A day number without a date (see DayParts::IsRepresentable) gives an invalid date and time.
DayAndTime Split(double days)
{
    QDate date;
    int msecs = 0;
    DayParts::Split(days, date, msecs);
    if (!date.isValid())
        return {};
    return {date, QTime::fromMSecsSinceStartOfDay(msecs)};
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

qint64 ToMsecs(double days)
{
    const DayAndTime split = Split(days);
    if (!split.date.isValid())
        return 0;
    return kEpoch.daysTo(split.date) * kMsecsPerDay + split.time.msecsSinceStartOfDay();
}

double FromMsecs(qint64 msecs)
{
    qint64 days = msecs / kMsecsPerDay;
    qint64 rest = msecs % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    return FromDate(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

double Now()
{
    // Timings take several stamps per server call on every worker. Asking for the local time
    // re-reads the time-zone data each time (a file check under a process-wide lock), so each
    // thread keeps the UTC offset for a second and adds it to the plain UTC clock.
    thread_local qint64 offsetMsecs = 0;
    thread_local qint64 offsetValidUntil = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (utc >= offsetValidUntil) {
        offsetMsecs = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
        offsetValidUntil = utc + 1000;
    }
    constexpr qint64 kEpochToUnixDays = 25569; // 1899-12-30 to 1970-01-01
    const qint64 local = utc + offsetMsecs;
    const qint64 days = local / kMsecsPerDay;
    return double(days + kEpochToUnixDays) + double(local % kMsecsPerDay) / double(kMsecsPerDay);
}

} // namespace DayNumber
