#pragma once

#include <QString>

// Number helpers: the one fuzzy float comparison of the program and money rounding.
namespace THelperNumber {

// a and b count as equal when they differ by at most max(min(|a|, |b|) * 1e-12, 1e-12): a
// relative tolerance with an absolute floor, so sums of money that went through different
// orders of addition compare equal.
bool FloatsEqual(double a, double b);
bool FloatsEqualOrGreater(double a, double b);
bool FloatsEqualOrLess(double a, double b);

// Rounds to two decimals with an exact half going to the even hundredth (0.125 -> 0.12,
// 0.375 -> 0.38). Zero, and anything that rounds to zero, gives plain 0 (never -0).
double RoundTo2Dec(double value);

// True when the text is no 32-bit decimal integer. Never raises.
bool IsNotInteger(const QString &text);

} // namespace THelperNumber
