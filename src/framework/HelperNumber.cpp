#include "framework/HelperNumber.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-12;

// -1 when a is clearly less than b, 0 when they count as equal, 1 when a is clearly greater.
int FuzzyCompare(double a, double b)
{
    const double tolerance
            = std::max(std::min(std::fabs(a), std::fabs(b)) * kTolerance, kTolerance);
    if (std::fabs(a - b) <= tolerance)
        return 0;
    return a < b ? -1 : 1;
}

// Round half to even without depending on the floating-point environment's rounding mode.
double RoundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

namespace THelperNumber {

bool FloatsEqual(double a, double b)
{
    return FuzzyCompare(a, b) == 0;
}

bool FloatsEqualOrGreater(double a, double b)
{
    return FuzzyCompare(a, b) >= 0;
}

bool FloatsEqualOrLess(double a, double b)
{
    return FuzzyCompare(a, b) <= 0;
}

double RoundTo2Dec(double value)
{
    if (value == 0.0)
        return 0.0;
    const double rounded = RoundHalfEven(value * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

bool IsNotInteger(const QString &text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    return !ok;
}

} // namespace THelperNumber
