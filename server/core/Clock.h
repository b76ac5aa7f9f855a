#pragma once

// The server's local time as day numbers (days since 1899-12-30), the form its tables store.

#include <QDateTime>

namespace Support {

inline double NowDay()
{
    const QDateTime now = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(now.date()))
           + now.time().msecsSinceStartOfDay() / 86400000.0;
}

inline double TodayDay()
{
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

} // namespace Support
