#pragma once

#include <QString>

#include <optional>

// The card's rank and statistics figures worked out without widgets: quintile badges, rank
// texts, the stock reach and the two slices of the sell-through quota.
namespace ArtikelCardRanks {

// The fifth of the ranking that a rank falls in: 1 for the top fifth, 5 for the bottom one.
// A total of 0 or less has no fifths; it gives 0, which the card shows as no badge at all.
int Quintile(qint64 rank, qint64 total);
// The badge text of a quintile: empty for 0.
QString QuintileText(int quintile);
// "rank/total".
QString RankText(qint64 rank, qint64 total);
// The stock reach in days with at most two decimals and a decimal comma; "0" without a reach.
// The stored value is rounded, so 12.345 (stored a little above the half) shows "12,35".
QString ReachText(std::optional<double> reach);

// The two slices of the sell-through pie: the quota in whole percent and the rest to 100.
struct TQuotaSlices
{
    int percent = 0;
    int rest = 100;
    QString label; // "12%"
};
TQuotaSlices QuotaSlices(double quota);

} // namespace ArtikelCardRanks
