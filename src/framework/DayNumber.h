#pragma once

#include <QDateTime>

// Date-times travel and are stored as day numbers: days since 1899-12-30 00:00 local time, the
// time of day as the fraction. These are the one pair of conversions to and from QDateTime.
namespace DayNumber {

double FromDateTime(const QDateTime &dt);
QDateTime ToDateTime(double days);
double Now();

} // namespace DayNumber
