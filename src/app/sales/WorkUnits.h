#pragma once

#include <QList>
#include <QVariant>

class MemTable;

// The technicians' booked times of a repair order turned into work-unit positions: the times of
// one technician in one mode are summed first and then rounded up to whole units, so 50 and 40
// minutes at 30 minutes a unit give 3, not 2 + 2.
namespace WorkUnits {

struct TEntry
{
    int artnr = 0;
    int unitMinutes = 0;
    qint64 minutes = 0;
    QVariant technikernr;
    QVariant modus;
};

// The entries of the rows ("arbartnr", "arbeinheit", "dauer" as a day fraction, "technikernr",
// "modus") in the order technician, mode. A row without article, without duration or with a unit
// length of 0 is skipped. A duration counts in whole minutes however long it is (a booking over
// a day is not cut at 24 hours).
QList<TEntry> Collect(MemTable &times);

// Article numbers and quantities (minutes per unit, rounded up) of the entries.
void Quantities(const QList<TEntry> &entries, QList<int> &artnrs, QList<int> &mengen);

} // namespace WorkUnits
