/*
 * Turns the lines of a sales document into rounded amounts, the VAT per rate and the margins.
 * Lines arrive with their value, rate and cost; ApplyDocumentDiscount writes docDiscount into them
 * and Compute subtracts it, so the discount has to be spread before the totals are made. Both
 * change the lines in place. Amounts pass through RoundCents at set steps, so moving a rounding
 * changes the figures.
 */
#include "sales/Pricing.h"

#include "core/ServerCore.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Sales {

double RoundCents(double value)
{
    // Work in cents; the small tolerance lets 0.125 (stored as 0.12499999...) count as a tie.
    const double cents = value * 100.0;
    const double floor = std::floor(cents);
    const double frac = cents - floor;
    double result;
    // The parity test holds below zero too: -0.025 gives cents -2.5 and floor -3, fmod yields -1,
    // so the result goes up to the even -2.
    if (std::fabs(frac - 0.5) < 1e-7)
        result = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    else
        result = std::round(cents);
    return result / 100.0 + 0.0; // + 0.0 turns -0 into 0
}

double LineValue(double menge, double preis, std::optional<double> rabattPercent,
                 double preiseinheit)
{
    if (preis == 0)
        return 0;
    // The discounted unit price is rounded before it is multiplied: 3 at 9.99 less 10 % is 8.991,
    // so 8.99, and the line is 26.97.
    const double unit = rabattPercent ? RoundCents(preis - preis * *rabattPercent / 100.0) : preis;
    return RoundCents(menge * unit / (preiseinheit > 0 ? preiseinheit : 1.0));
}

void ApplyDocumentDiscount(std::vector<Line> &lines, bool percent, double discount)
{
    // Shares of an earlier call are cleared first, so a zero discount leaves none behind.
    for (Line &l : lines)
        l.docDiscount = 0;
    if (discount == 0)
        return;
    double base = 0;
    for (const Line &l : lines)
        if (l.rabattfaehig)
            base += l.value;
    if (percent) {
        if (discount < 0 || discount > 100)
            throw ServerError(500, QStringLiteral("Der Belegrabatt muss zwischen 0 und 100 % "
                                                  "liegen."));
        for (Line &l : lines)
            if (l.rabattfaehig)
                l.docDiscount = RoundCents(l.value * discount / 100.0);
        return;
    }
    if (discount < 0 || discount > RoundCents(base) + 1e-9)
        throw ServerError(500, QStringLiteral("Der Belegrabatt von %1 ist größer als die "
                                              "rabattfähige Summe von %2.")
                                       .arg(discount, 0, 'f', 2)
                                       .arg(base, 0, 'f', 2));
    // Each line's share rounded down to the cent; what is left goes on the largest line, so the
    // shares add up to the amount exactly.
    double given = 0;
    Line *largest = nullptr;
    for (Line &l : lines) {
        if (!l.rabattfaehig || l.value == 0)
            continue;
        l.docDiscount = std::floor(discount * l.value / base * 100.0 + 1e-7) / 100.0;
        given += l.docDiscount;
        if (!largest || std::fabs(l.value) > std::fabs(largest->value))
            largest = &l;
    }
    // An amount of 10 over three lines of 10 gives 3.33 each, 9.99 in all; the first line, kept on
    // equal values, becomes 3.34.
    if (largest)
        largest->docDiscount = RoundCents(largest->docDiscount + (discount - given));
}

Totals Compute(std::vector<Line> &lines, bool net)
{
    Totals t;
    std::map<double, double> sums; // rate -> the rate's gross (net document: net) sum
    for (Line &l : lines) {
        const double value = RoundCents(l.value - l.docDiscount);
        const double r = l.mwst;
        if (net) {
            l.netto = value;
            l.brutto = RoundCents(value + RoundCents(value * r / 100.0));
        } else {
            l.brutto = value;
            l.netto = RoundCents(value - RoundCents(value * r / (100.0 + r)));
        }
        sums[r] += value;
        t.ek += l.ek;
    }
    for (const auto &[rate, sum] : sums) {
        // VAT comes from the rate's sum, not from the lines: three gross lines of 0.10 at 19 %
        // hold 0.02 each, but their sum of 0.30 holds 0.05. The lines' netto may therefore differ
        // from the total by cents.
        const double s = RoundCents(sum);
        const double vat
                = net ? RoundCents(s * rate / 100.0) : RoundCents(s * rate / (100.0 + rate));
        t.vat.push_back({rate, vat});
        if (net) {
            t.netto += s;
            t.brutto += s + vat;
        } else {
            t.brutto += s;
            t.netto += s - vat;
        }
    }
    t.netto = RoundCents(t.netto);
    t.brutto = RoundCents(t.brutto);
    t.ek = RoundCents(t.ek);
    t.rohertrag = RoundCents(t.netto - t.ek);
    t.db = Percent(t.rohertrag, t.netto);
    t.aufschlag = Percent(t.rohertrag, t.ek);
    return t;
}

double Percent(double part, double base)
{
    return base == 0 ? 0 : RoundCents(part / base * 100.0);
}

} // namespace Sales
