#pragma once

#include <optional>

// The figures of a sale below the minimum contribution margin and how they follow each other
// when the user corrects the gross price or the margin. No widgets: the view keeps one TMinDB
// and shows it.
namespace MinDBRules {

struct TMinDB
{
    double ekpreis = 0.0;
    int mwst = 0;
    double vkbrutto = 0.0;
    double vknetto = 0.0;
    double db = 0.0;     // contribution margin in percent
    double rabatt = 0.0; // discount in percent
    // The discount as an amount; empty where it has no value (a discount of 100 %).
    std::optional<double> rabattabs;
};

// The margin in percent of a net price over a purchase price; 0 for a net price of 0.
double ComputeDB(double netto, double ek);
// The net price that gives the margin over the purchase price; empty where none exists
// (a positive purchase price with a margin of 100 % or more, a negative one with -100 % or less).
std::optional<double> ComputeNettoFromEKDB(double ek, double db);
// The discount amount on a price; empty for a discount of 100 %, which has no finite amount.
std::optional<double> RabattAbs(double rabatt, double price);

// The gross price changed: net price, margin and discount amount (on the net price) follow.
void BruttoChanged(TMinDB &row);
// The margin changed: net and gross price and the discount amount (on the gross price) follow.
// False when no net price gives that margin: the prices stay as they were.
bool DBChanged(TMinDB &row);

} // namespace MinDBRules
