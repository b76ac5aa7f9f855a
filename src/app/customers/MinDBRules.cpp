/*
 * Keeps the net price, gross price, margin and discount amount of one sale in step after either
 * the gross price or the margin was corrected, by plain arithmetic without state of its own.
 */
#include "app/customers/MinDBRules.h"

#include <cmath>

namespace MinDBRules {

double ComputeDB(double netto, double ek)
{
    if (netto == 0.0)
        return 0.0;
    // The absolute value lets the profit alone set the sign: a net price of -80 over a purchase
    // price of -100 gives 20 / 80 * 100 = 25 %.
    return (netto - ek) / std::abs(netto) * 100.0;
}

std::optional<double> ComputeNettoFromEKDB(double ek, double db)
{
    if (ek >= 0.0 && db < 100.0)
        return ek * 100.0 / (100.0 - db);
    if (ek <= 0.0 && db > 100.0)
        return ek * 100.0 / (100.0 - db);
    // The inverse for a negative net price: -100 at 25 % gives -10000 / 125 = -80.
    if (ek <= 0.0 && db > -100.0)
        return ek * 100.0 / (100.0 + db);
    return std::nullopt;
}

std::optional<double> RabattAbs(double rabatt, double price)
{
    if (rabatt == 100.0)
        return std::nullopt;
    return (rabatt / 100.0 * price) / (1.0 - rabatt / 100.0);
}

void BruttoChanged(TMinDB &row)
{
    row.vknetto = row.vkbrutto / (1.0 + row.mwst / 100.0);
    row.db = ComputeDB(row.vknetto, row.ekpreis);
    row.rabattabs = RabattAbs(row.rabatt, row.vknetto);
}

bool DBChanged(TMinDB &row)
{
    const std::optional<double> netto = ComputeNettoFromEKDB(row.ekpreis, row.db);
    if (!netto)
        return false;
    row.vknetto = *netto;
    row.vkbrutto = *netto * (1.0 + row.mwst / 100.0);
    row.rabattabs = RabattAbs(row.rabatt, row.vkbrutto);
    return true;
}

} // namespace MinDBRules
