#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class TEtikettlistenArtikelList;

// The price check's rules without widgets: reading typed numbers, the margin at a new gross
// price, the discontinuation state, the label quantity and the label list of a save.
namespace PreisCheckRules {

// A typed decimal in the device's number format ("12,50"), or in the plain form ("12.50");
// nothing for an empty or malformed text or a value that is not finite.
std::optional<double> ParseDecimal(const QString &text);
// A whole number as a shelf or quantity text holds it ("12"); nothing for "12a" or "1,5".
std::optional<int> ParseInteger(const QString &text);

// The margin in percent at the gross price: (net - cost) * 100 / net with net = gross * 100 /
// (VAT + 100). Null when the net price is 0: a gross price of 0 has no margin.
QVariant Margin(double brutto, double durchEK, double mwst);

// Discontinued: a discontinuation date that is not later than today (a date still to come is an
// announced discontinuation, not one that holds yet). Dates are the wire's day numbers.
bool IsDiscontinued(const QVariant &auslaufDat, const QDate &today);
// The wire's day number of a date (days since 1899-12-30).
double DayNumber(const QDate &date);
QDate DateOf(double dayNumber);

// Whether the user may type prices for a price list: the list is changeable and of an access
// type the price check offers (1 open, 3 granted).
bool IsEditable(bool aenderbar, int zugrifftyp);

// How many labels a print of a row makes: its count rounded, at least 1.
int PrintQuantity(double etikettanzahl);

// The row's state as the lists colour it: delisted wins over discontinued.
enum class TArtikelMark { Listed, Discontinued, Delisted };
TArtikelMark MarkOf(const QVariant &auslistDat, const QVariant &auslaufDat);
QColor TextColor(TArtikelMark mark);
QString DotImage(TArtikelMark mark);

// One row of the list as a save reads it.
struct TLabelRow
{
    int artnr = 0;
    QString ean;
    double count = 0;
    double brutto = 0;
    QVariant bruttoneu; // null: the price was not changed here
};
// The label list of a save: one item per row with a count other than 0, in list order, the
// count as quantity and its absolute value as the number of labels, the new price where there
// is one. Empty when no row is counted.
std::unique_ptr<TEtikettlistenArtikelList> BuildEtikettliste(const std::vector<TLabelRow> &rows);

} // namespace PreisCheckRules
