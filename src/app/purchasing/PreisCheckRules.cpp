/*
 * Turns typed texts, prices and stored day numbers into the values and states the price check
 * works with. The functions keep no state, so their order of calls is free. Missing or unusable
 * input gives an empty optional, a null QVariant or a default instead of an exception. The mark
 * comes from the two dates first, and text colour and dot picture then follow from it.
 */
#include "app/purchasing/PreisCheckRules.h"

#include "shared/ArtikelDSShared.h"

#include <QLocale>

#include <cmath>

namespace PreisCheckRules {

std::optional<double> ParseDecimal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Group separators are refused: "61,5" must never become 615 in a locale that groups with
    // a comma.
    QLocale device;
    device.setNumberOptions(QLocale::RejectGroupSeparator);
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // The device's format goes first, then the C format: with a German locale "12,50" passes here,
    // while "12.50" fails on the dot as a group separator and is read as 12.5 below.
    double v = device.toDouble(t, &ok);
    if (!ok)
        v = plain.toDouble(t, &ok);
    // QLocale also accepts texts such as "inf" and "nan", which must not get into prices.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> ParseInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QVariant Margin(double brutto, double durchEK, double mwst)
{
    // At gross 119, VAT 19 and cost 60 the net is 100 and the margin 40.
    const double netto = brutto * 100 / (mwst + 100);
    if (netto == 0 || !std::isfinite(netto))
        return QVariant();
    return (netto - durchEK) * 100 / netto;
}

double DayNumber(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

QDate DateOf(double dayNumber)
{
    // The fraction is the time of day, and floor drops it: 2.75 becomes 1900-01-01.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(dayNumber)));
}

bool IsDiscontinued(const QVariant &auslaufDat, const QDate &today)
{
    if (auslaufDat.isNull() || !auslaufDat.isValid())
        return false;
    return DateOf(auslaufDat.toDouble()) <= today;
}

bool IsEditable(bool aenderbar, int zugrifftyp)
{
    return aenderbar && (zugrifftyp == 1 || zugrifftyp == 3);
}

int PrintQuantity(double etikettanzahl)
{
    // Halves round away from zero, so 2.5 prints 3; 0.4, negative counts and NaN end at 1.
    const double n = std::round(etikettanzahl);
    return n > 0 && std::isfinite(n) ? int(n) : 1;
}

TArtikelMark MarkOf(const QVariant &auslistDat, const QVariant &auslaufDat)
{
    if (auslistDat.isValid() && !auslistDat.isNull())
        return TArtikelMark::Delisted;
    // Only the presence of a date counts here, so a future one already marks the row, unlike in
    // IsDiscontinued.
    if (auslaufDat.isValid() && !auslaufDat.isNull())
        return TArtikelMark::Discontinued;
    return TArtikelMark::Listed;
}

QColor TextColor(TArtikelMark mark)
{
    switch (mark) {
    case TArtikelMark::Delisted:
        return QColor(0xFFFF0000u);
    case TArtikelMark::Discontinued:
        return QColor(0xFF0000FFu);
    case TArtikelMark::Listed:
        break;
    }
    return QColor(0xFF000000u);
}

QString DotImage(TArtikelMark mark)
{
    switch (mark) {
    case TArtikelMark::Delisted:
        return QStringLiteral("dot_red 64x64");
    case TArtikelMark::Discontinued:
        return QStringLiteral("dot_blue 64x64");
    case TArtikelMark::Listed:
        break;
    }
    return QStringLiteral("dot_green 64x64");
}

std::unique_ptr<TEtikettlistenArtikelList> BuildEtikettliste(const std::vector<TLabelRow> &rows)
{
    auto list = std::make_unique<TEtikettlistenArtikelList>();
    for (const TLabelRow &r : rows) {
        if (r.count == 0)
            continue;
        // Only null falls back to the old price; a new price of 0 is taken as it is.
        const double brutto = r.bruttoneu.isNull() || !r.bruttoneu.isValid()
                                      ? r.brutto
                                      : r.bruttoneu.toDouble();
        list->Add(std::make_unique<TEtikettlistenArtikelItem>(r.artnr, r.ean, r.count,
                                                              std::fabs(r.count), brutto));
    }
    return list;
}

} // namespace PreisCheckRules
