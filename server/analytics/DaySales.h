#pragma once

#include <QDate>
#include <QString>

// Makes a new database file at path: the sample store with sales on the given day, so that a
// store started on it shows a day's turnover from its first minute. The day sells what the same
// weekday 52 weeks earlier sold, in the same documents, kinds and quantities; only the prices
// differ, by 0, -0.5 and -1.5 % for the three sofas, 5 % for the armchairs and 2 or -3 %
// elsewhere. That weekday, and the same date a year earlier (the overview's two comparisons),
// get documents of their own where the sample sold nothing on them. Refuses an existing file
// and a day the sample sold on.
namespace DaySales {

void Generate(const QString &path, const QDate &today);

} // namespace DaySales
