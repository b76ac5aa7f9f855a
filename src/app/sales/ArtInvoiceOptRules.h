#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The figures of the position options panel as plain computations, so that the panel's edits
// only move values in and out. An empty optional is an empty field.
namespace ArtInvoiceOptRules {

// The discount amount for a percentage of the price.
double RabattAbs(double vkpreis, double rabattperc);
// The percentage a discount amount makes of the price; empty for a price of 0, where there is
// no percentage to show (dividing would put infinity or NaN into the field).
std::optional<double> RabattPerc(double vkpreis, double rabattabs);
// "VK n. R.": the price after the discount amount.
double PreisNachRabatt(double vkpreis, double rabattabs);
// The contribution margin in percent of the net price (price after discount without VAT);
// empty when that net price is 0.
std::optional<double> DB(double preisnrab, double mwst, double ekpreis);

// The down payment: the base is the line totals of the document's other down-payment positions
// plus this position's line total.
double AnzahlungAbs(double anzahlperc, double basis);
// The percentage of a down-payment amount; 0 for a base of 0.
double AnzahlungPerc(double anzahl, double basis);

// The price after the discount percentage reaches the minimum (equality is accepted); no
// minimum accepts any price.
bool IsPreisOK(std::optional<double> amin, double arabatt, double apreis);
// The refusal for a price below the minimum, the minimum in the device's number format.
QString UnterMindestpreis(double amin, const QLocale &locale = QLocale());

// The area calculator: both entries read as decimal numbers in the device's format; empty when
// either is empty or not a number.
std::optional<double> Flaeche(const QString &laenge, const QString &breite,
                              const QLocale &locale = QLocale());
// The report of a quantity taken from the area calculator, with the entries as typed.
QString FlaechenText(const QString &laenge, const QString &breite);

} // namespace ArtInvoiceOptRules
