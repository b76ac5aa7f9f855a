#pragma once

// Purchase prices under a price agreement: the invoice price is the list price less the
// discount, the net price the invoice price less the cash discount, each rounded to cents with
// halves to the even cent, as every amount of the system is.

#include <cmath>

namespace PurchasePrices {

struct Prices
{
    double rpreis; // invoice price
    double npreis; // net price
};

// Rounds to cents, halves to the even cent. The product with 100 is first cleared of the
// binary noise below a millionth of a cent, so that 2.675 (stored as 2.67499999...) counts as
// the half it is written as.
inline double RoundCents(double value)
{
    const double cents = std::round(value * 100 * 1e6) / 1e6;
    const double down = std::floor(cents);
    const double diff = cents - down;
    double r = diff > 0.5   ? down + 1
               : diff < 0.5 ? down
                            : (std::fmod(down, 2) == 0 ? down : down + 1);
    return r / 100;
}

inline Prices Compute(double liste, double rabatt, double skonto)
{
    const double r = RoundCents(liste * (100 - rabatt) / 100);
    return {r, RoundCents(r * (100 - skonto) / 100)};
}

} // namespace PurchasePrices
