#pragma once

#include <QDate>

// Day numbers (days since 1899-12-30 00:00, the time of day as the fraction; before the epoch
// the fraction still counts forwards from midnight: -1.25 is 1899-12-29 06:00) split into a
// date and the milliseconds of the day, and joined again. The arithmetic behind the framework's
// DayNumber pair, here so that this layer and the wire readers need no QDateTime per value.
namespace DayParts {

void Split(double dayNumber, QDate &date, int &msecsOfDay);
double Join(const QDate &date, int msecsOfDay);

} // namespace DayParts
