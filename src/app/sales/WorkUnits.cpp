/*
 * Turns a table of booked times into article numbers and quantities for work positions. Collect
 * filters, sorts and sums the rows per technician and mode; Quantities then rounds each sum up to
 * units. Rounding only after summing is the point of the split, so the two steps have to stay
 * apart.
 */
#include "app/sales/WorkUnits.h"

#include "platform/MemTable.h"

#include <algorithm>
#include <cmath>

namespace WorkUnits {

QList<TEntry> Collect(MemTable &times)
{
    struct TRowValues
    {
        TEntry entry;
        int recNo = 0;
    };
    std::vector<TRowValues> rows;
    if (!times.Active() || times.RecordCount() == 0)
        return {};
    // Walking the table moves its cursor, which stands at the end afterwards.
    for (times.First(); !times.Eof(); times.Next()) {
        const MemField &artnr = times.FieldByName(QStringLiteral("arbartnr"));
        const double dauer = times.FieldByName(QStringLiteral("dauer")).AsDateTime();
        const int unit = times.FieldByName(QStringLiteral("arbeinheit")).AsInteger();
        // The whole minutes of the duration (a day number's fraction); a booking of more than a
        // day keeps its days.
        const qint64 minutes = qint64(std::llround(dauer * 24.0 * 60.0));
        // A booking of 20 seconds rounds to 0 minutes and is dropped here. Dropping units of 0
        // also keeps the division in Quantities valid.
        if (artnr.IsNull() || minutes <= 0 || unit <= 0)
            continue;
        TRowValues row;
        row.entry.artnr = artnr.AsInteger();
        row.entry.unitMinutes = unit;
        row.entry.minutes = minutes;
        row.entry.technikernr = times.FieldByName(QStringLiteral("technikernr")).AsVariant();
        row.entry.modus = times.FieldByName(QStringLiteral("modus")).AsVariant();
        row.recNo = int(rows.size());
        rows.push_back(std::move(row));
    }
    // Technician, then mode, the server's order within them.
    std::stable_sort(rows.begin(), rows.end(), [](const TRowValues &a, const TRowValues &b) {
        if (a.entry.technikernr != b.entry.technikernr)
            return a.entry.technikernr.toLongLong() < b.entry.technikernr.toLongLong();
        return a.entry.modus.toLongLong() < b.entry.modus.toLongLong();
    });
    QList<TEntry> result;
    for (const TRowValues &row : rows) {
        if (!result.isEmpty() && result.last().technikernr == row.entry.technikernr
            && result.last().modus == row.entry.modus) {
            // Only the minutes are added; article and unit length stay those of the group's first
            // row.
            result.last().minutes += row.entry.minutes;
            continue;
        }
        result << row.entry;
    }
    return result;
}

void Quantities(const QList<TEntry> &entries, QList<int> &artnrs, QList<int> &mengen)
{
    for (const TEntry &e : entries) {
        artnrs << e.artnr;
        // Integer rounding up: 90 minutes at 30 give 119 / 30 = 3, and 91 give 120 / 30 = 4. Needs
        // a unit above 0. Both lists are appended to, so equal positions belong together only if
        // they came in equally long.
        mengen << int((e.minutes + e.unitMinutes - 1) / e.unitMinutes);
    }
}

} // namespace WorkUnits
