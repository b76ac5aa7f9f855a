#pragma once

#include <QDateTime>

// Date-times travel and are stored as day numbers: days since 1899-12-30 00:00 local time, the
// time of day as the fraction. These are the one pair of conversions to and from QDateTime.
// Before the epoch the fraction still counts forwards from midnight: -1.25 is 1899-12-29 06:00.
// A day number outside the years 1 to 9999 (DayParts::IsRepresentable) has no date: it converts
// to an invalid date, time and date-time, and to 0 milliseconds.
namespace DayNumber {

double FromDateTime(const QDateTime &dt);
QDateTime ToDateTime(double days);
double Now();

// The same conversions on the calendar day and the time of day alone, free of time zones and
// daylight-saving gaps; calendar arithmetic uses these. The time is rounded to milliseconds.
double FromDate(const QDate &date, const QTime &time = QTime(0, 0));
QDate ToDate(double days);
QTime ToTime(double days);
// Milliseconds since 1899-12-30 00:00 on that calendar, and back; differences between two
// date-times are taken on these (-1.5 and 0.5 are one day apart).
qint64 ToMsecs(double days);
double FromMsecs(qint64 msecs);

} // namespace DayNumber
