#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class MemTable;

// The arithmetic of the goods-receipt positions: the spreading of an article's ordered and
// announced totals over its positions, the two status pictures of a position and the quantity
// summary of the difference step. Pure functions over plain rows; the table functions only read
// and write the position table around them.
namespace WarenEingangFunc {

// What the spreading reads of one position. The server sends the article totals on every
// position of the article; a missing value reads as 0.
struct TPositionIn
{
    int wenr = 0;
    int artnr = 0;
    int nr = 0;
    double menge = 0;
    double bestellt = 0;
    double bestellungenmenge = 0;
    double lieferscheinenmenge = 0;
    double einkaufposmenge = 0;
    // BE per received unit; 0 or missing counts as 1, so that no share divides by zero.
    double verpackung = 1;
};

// The six stored fields the spreading writes per position.
struct TAllocation
{
    double CalcMengeInBe = 0;
    double CalcBestellt = 0;
    double CalcBestellungenMenge = 0;
    double CalcLieferscheinenMenge = 0;
    double CalcBestelltInBe = 0;
    double CalcBestellungenMengeInBe = 0;
    bool operator==(const TAllocation &) const = default;
};

// The shares of every position, in the order of the rows. Each article of a receipt hands out
// its own totals: an article's positions take what is left of that article's totals, never of
// another article's, so the shares of one article add up to its total and the last position of
// the article takes the rest (never below 0). All comparisons are exact.
std::vector<TAllocation> Allocate(const std::vector<TPositionIn> &rows);

// The packing content as the spreading uses it (0 or missing: 1).
double PackingContent(const QVariant &value);

// Recomputes the six fields of every row of the position table: all rows take part whatever
// the filter; the filter, the current record and the after-post handler are the same afterwards
// and the pass's own posts start no further pass. Returns after one pass.
void RecalculateCalcFields(MemTable &Q);
// How many passes RecalculateCalcFields has made in this process (for measurements).
long long AllocationPasses();

// Image index of the delivery-note status of a position (list ILStatus).
int EdiIcon(double lieferscheinenmenge, double menge, double calcLieferscheinenMenge,
            bool serialsRequired, int validSerials, bool allSerialsValid);
// Image index of the order status; no value where the rules give none (the slot shows 0).
std::optional<int> BestellungIcon(double calcBestellt, double calcBestellungenMenge, double menge);

// The summary of the difference step: "S / T" rounded halves to even, and its image.
struct TSumLabel
{
    QString text;
    int image = 0;
};
TSumLabel SumLabel(double announced, double scanned);

// Rounds to the nearest whole number, halves to the even neighbour.
long long RoundHalfEven(double value);

} // namespace WarenEingangFunc
