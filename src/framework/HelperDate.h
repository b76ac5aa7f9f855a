#pragma once

#include <QString>

// Date helpers on day numbers (framework/DayNumber.h). Texts use fixed German-style patterns
// with the locale's time separator; calendar arithmetic ignores time zones.
namespace THelperDate {

// "dd.MM.yyyy hh:mm:ss"
QString DateAndTime(double dateTime);
// "dd.MM.yyyy hh:mm"
QString LongerDate(double dateTime);
// "hh:mm:ss"
QString GetTime(double dateTime);
// "yyyy-MM-dd"
QString GetStrYYYY_MM_DD(double dateTime);

quint16 GetDay(double dateTime);
quint16 GetMonth(double dateTime);
quint16 GetYear(double dateTime);
quint16 GetHour(double dateTime);

// The time of day in minutes (06:30 gives 390).
float ToMinutes(double dateTime);
// 1899-12-30 00:00 plus the minutes; 1440 minutes and more run into the following days,
// negative minutes into the days before.
double DateTimeFromMinutes(int minutes);

// The first day of the month at midnight.
double FirstDayInMonth(double dateTime);
// The same calendar day at midnight.
double NoTimeDate(double dateTime);
// True when both fall on the same calendar day.
bool ZeroTimeComparison(double a, double b);
// The whole minutes between the two (in either order) are exactly 1440.
bool IsOneDayRange(double a, double b);
// The whole minutes between the two are fewer than 1440.
bool IsLessDayRange(double a, double b);

// The locale's abbreviated name of the month 1 to 12.
QString MonthName(int month);

} // namespace THelperDate
