#include "framework/HelperDate.h"

#include "framework/DayNumber.h"

#include <QDateTime>
#include <QLocale>

#include <cstdlib>

namespace {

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

qint64 WholeMinutesBetween(double a, double b)
{
    return std::llabs(DayNumber::ToMsecs(a) - DayNumber::ToMsecs(b)) / 60000;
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
    return DayNumber::FromMsecs(qint64(minutes) * 60 * 1000);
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
