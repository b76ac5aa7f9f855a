#include "framework/HelperDate.h"

#include "framework/DayNumber.h"

#include <QDateTime>
#include <QLocale>

#include <cstdlib>

namespace {

constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const QDate kEpoch(1899, 12, 30);

// Qt has no call for the time separator; it is the character after the hours in the locale's
// short time format ("HH:mm" in German).
QString TimeSeparator(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    while (i < format.size() && format.at(i) != QLatin1Char('h')
           && format.at(i) != QLatin1Char('H'))
        ++i;
    while (i < format.size()
           && (format.at(i) == QLatin1Char('h') || format.at(i) == QLatin1Char('H')))
        ++i;
    if (i < format.size() && format.at(i).isPunct())
        return format.at(i);
    return QStringLiteral(":");
}

// The pattern's ":" stands for the locale's time separator. The day number is shown as it is,
// without time-zone adjustment (UTC has no daylight-saving gaps).
QString Format(double dateTime, QString pattern)
{
    const QLocale locale;
    pattern.replace(QLatin1Char(':'),
                    QLatin1Char('\'') + TimeSeparator(locale) + QLatin1Char('\''));
    return locale.toString(
            QDateTime(DayNumber::ToDate(dateTime), DayNumber::ToTime(dateTime), Qt::UTC), pattern);
}

// Milliseconds since the epoch on a clock without time zones, so that differences are plain.
qint64 Msecs(double dateTime)
{
    return kEpoch.daysTo(DayNumber::ToDate(dateTime)) * kMsecsPerDay
           + DayNumber::ToTime(dateTime).msecsSinceStartOfDay();
}

qint64 WholeMinutesBetween(double a, double b)
{
    return std::llabs(Msecs(a) - Msecs(b)) / 60000;
}

} // namespace

namespace THelperDate {

QString DateAndTime(double dateTime)
{
    return Format(dateTime, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString LongerDate(double dateTime)
{
    return Format(dateTime, QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString GetTime(double dateTime)
{
    return Format(dateTime, QStringLiteral("hh:mm:ss"));
}

QString GetStrYYYY_MM_DD(double dateTime)
{
    return Format(dateTime, QStringLiteral("yyyy-MM-dd"));
}

quint16 GetDay(double dateTime)
{
    return quint16(DayNumber::ToDate(dateTime).day());
}

quint16 GetMonth(double dateTime)
{
    return quint16(DayNumber::ToDate(dateTime).month());
}

quint16 GetYear(double dateTime)
{
    return quint16(DayNumber::ToDate(dateTime).year());
}

quint16 GetHour(double dateTime)
{
    return quint16(DayNumber::ToTime(dateTime).hour());
}

float ToMinutes(double dateTime)
{
    return float(double(DayNumber::ToTime(dateTime).msecsSinceStartOfDay()) / 60000.0);
}

double DateTimeFromMinutes(int minutes)
{
    const qint64 msecs = qint64(minutes) * 60 * 1000;
    qint64 days = msecs / kMsecsPerDay;
    qint64 rest = msecs % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    return DayNumber::FromDate(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

double FirstDayInMonth(double dateTime)
{
    const QDate date = DayNumber::ToDate(dateTime);
    return DayNumber::FromDate(QDate(date.year(), date.month(), 1));
}

double NoTimeDate(double dateTime)
{
    return DayNumber::FromDate(DayNumber::ToDate(dateTime));
}

bool ZeroTimeComparison(double a, double b)
{
    return DayNumber::ToDate(a) == DayNumber::ToDate(b);
}

bool IsOneDayRange(double a, double b)
{
    return WholeMinutesBetween(a, b) == 1440;
}

bool IsLessDayRange(double a, double b)
{
    return WholeMinutesBetween(a, b) < 1440;
}

QString MonthName(int month)
{
    return QLocale().monthName(month, QLocale::ShortFormat);
}

} // namespace THelperDate
