/*
 * Works out discount, contribution margin, down payment, minimum price check and area from the
 * arguments alone, keeping no state between calls.
 */
#include "app/sales/ArtInvoiceOptRules.h"

namespace ArtInvoiceOptRules {

double RabattAbs(double vkpreis, double rabattperc)
{
    return rabattperc / 100.0 * vkpreis;
}

// A discount of 5 on a price of 20 gives 25 percent.
std::optional<double> RabattPerc(double vkpreis, double rabattabs)
{
    if (vkpreis == 0.0)
        return std::nullopt;
    return rabattabs / vkpreis * 100.0;
}

double PreisNachRabatt(double vkpreis, double rabattabs)
{
    return vkpreis - rabattabs;
}

// VAT is taken out of the price first: 119 at 19 percent is 100 net, and with a purchase price of
// 60 the margin is 40 percent of that net price, not of the cost.
std::optional<double> DB(double preisnrab, double mwst, double ekpreis)
{
    const double netto = preisnrab * 100.0 / (mwst + 100.0);
    if (netto == 0.0)
        return std::nullopt;
    return (netto - ekpreis) * 100.0 / netto;
}

double AnzahlungAbs(double anzahlperc, double basis)
{
    return anzahlperc * basis / 100.0;
}

double AnzahlungPerc(double anzahl, double basis)
{
    if (basis == 0.0)
        return 0.0;
    return anzahl / basis * 100.0;
}

// A price of 100 with a 10 percent discount counts as 90, so a minimum of 90 passes and one of
// 90.01 is refused.
bool IsPreisOK(std::optional<double> amin, double arabatt, double apreis)
{
    if (!amin)
        return true;
    // A hair of tolerance: a discount worked out in binary can land a rounding step below a
    // minimum it equals on paper, and equality must pass.
    const double preis = apreis - apreis * arabatt / 100.0;
    return preis >= *amin - 1e-9;
}

QString UnterMindestpreis(double amin, const QLocale &locale)
{
    return QStringLiteral("Artikel liegt unter dem mindestpreis (") + locale.toString(amin, 'f', 2)
           + QStringLiteral(")");
}

std::optional<double> Flaeche(const QString &laenge, const QString &breite, const QLocale &locale)
{
    bool okL = false;
    bool okB = false;
    // Surrounding blanks are trimmed before parsing; with a German locale "2,5" and "4" give 10.
    const double l = locale.toDouble(laenge.trimmed(), &okL);
    const double b = locale.toDouble(breite.trimmed(), &okB);
    if (!okL || !okB)
        return std::nullopt;
    return l * b;
}

QString FlaechenText(const QString &laenge, const QString &breite)
{
    return QStringLiteral("Flächenmaß (Länge x Breite): ") + laenge + QStringLiteral("m x ")
           + breite + QStringLiteral("m");
}

} // namespace ArtInvoiceOptRules
