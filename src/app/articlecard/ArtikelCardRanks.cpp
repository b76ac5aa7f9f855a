#include "app/articlecard/ArtikelCardRanks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ArtikelCardRanks {

int Quintile(qint64 rank, qint64 total)
{
    if (total <= 0)
        return 0;
    // rank * 100 is a whole-number product; only the division is in floating point.
    const double share = double(rank * 100) / double(total);
    // In a group of more than 1,000 articles the first ranks lie below 0.1 % and the sum stays
    // under 20; they are still in the top fifth.
    return std::max(rank > 0 ? 1 : 0, int((share + 19.9) / 20.0));
}

QString QuintileText(int quintile)
{
    return quintile > 0 ? QString::number(quintile) : QString();
}

QString RankText(qint64 rank, qint64 total)
{
    return QStringLiteral("%1/%2").arg(rank).arg(total);
}

QString ReachText(std::optional<double> reach)
{
    if (!reach || !std::isfinite(*reach))
        return QStringLiteral("0");
    // printf converts the stored binary value exactly and sends an exact half to the even
    // neighbour (0.125 gives 0.12); Qt's conversion would round it up.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", *reach);
    QString text = QString::fromLatin1(buffer);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

TQuotaSlices QuotaSlices(double quota)
{
    TQuotaSlices slices;
    // nearbyint rounds an exact half to the even neighbour: 12.5 percent gives 12.
    slices.percent = std::isfinite(quota) ? int(std::nearbyint(quota * 100.0)) : 0;
    slices.rest = 100 - slices.percent;
    slices.label = QString::number(slices.percent) + QLatin1Char('%');
    return slices;
}

} // namespace ArtikelCardRanks
