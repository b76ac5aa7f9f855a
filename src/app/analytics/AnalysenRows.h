#pragma once

#include <QString>

#include <vector>

class MemTable;

// What the ad-hoc analyses show of one row of period sums, for the chosen figure ("numsatz",
// "rohertrag", "db" or "menge"): the texts of the grid's columns, the colour of the percentage's
// box (as the server sends it, red in the low byte, 0 for none) and the data bar (a fraction of
// the cell width). The margin figure "db" has neither share nor bar.
struct TAnalysenRow
{
    QString id;
    QString name;
    QString anteil;
    QString type;
    QString proz;
    qint32 color = 0;
    double bar = 0;
};

// The field of a figure tile: its caption in lower case, "Umsatz" being "numsatz".
QString FigureField(const QString &caption);
// The display formats of a sums answer (rows or totals).
void SetSumFormats(MemTable &sums);
// The rows, then the totals (when given), for the figure; sets the display formats first.
std::vector<TAnalysenRow> SumRows(MemTable &rows, MemTable *totals, const QString &figure);
