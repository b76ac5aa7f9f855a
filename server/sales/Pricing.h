#pragma once

// The arithmetic of a sales document, without the database: line values, the document
// discount, VAT lines and margins. Amounts are rounded to cents half to even at fixed points,
// the same points as the client's editor, so both show the same figures.

#include <optional>
#include <vector>

namespace Sales {

// Cents, half to even (0.125 -> 0.12, 0.135 -> 0.14).
double RoundCents(double value);

// One line's value: quantity times the unit price less its discount (rounded to cents), per
// price unit, rounded to cents. No discount when rabattPercent is empty.
double LineValue(double menge, double preis, std::optional<double> rabattPercent,
                 double preiseinheit);

// A priced article line as the totals see it.
struct Line
{
    double value = 0; // after the position's discount
    double mwst = 0;  // VAT rate in percent
    double ek = 0;    // cost of the line
    bool rabattfaehig = true;
    double docDiscount = 0; // this line's share of the document discount
    // Filled by Compute: the line after every discount, gross and net.
    double brutto = 0;
    double netto = 0;
};

struct VatLine
{
    double percent = 0;
    double value = 0;
};

struct Totals
{
    double netto = 0;
    double brutto = 0;
    double ek = 0;
    double rohertrag = 0;
    double db = 0;            // gross profit in percent of net, 0 on a zero base
    double aufschlag = 0;     // gross profit in percent of cost, 0 on a zero base
    std::vector<VatLine> vat; // one line per rate, ascending
};

// The document discount: a percentage of every discountable line, or an amount spread over the
// discountable lines by their share, the remaining cent on the largest. Throws ServerError when
// the discount is negative or larger than the discountable lines.
void ApplyDocumentDiscount(std::vector<Line> &lines, bool percent, double discount);

// VAT lines and totals. Gross documents (net false) take VAT out of each rate's gross sum, net
// documents add it to each rate's net sum; either way net plus VAT equals gross to the cent.
Totals Compute(std::vector<Line> &lines, bool net);

// Percentage of part in base, rounded to cents; 0 when base is 0.
double Percent(double part, double base);

} // namespace Sales
