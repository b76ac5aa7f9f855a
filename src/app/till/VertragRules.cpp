/*
 * Computes the tile flow, filters and orders tariff rows, shortens tab captions and finds the
 * first missing mandatory field, with no state kept between calls. FilterAndSort runs Passes over
 * the rows and orders the surviving indexes with Compare, so the caller's vector is not reordered.
 * The indexes fit only the vector they were made from. Screen measurements, the date and the
 * settings lookup come in as arguments.
 */
#include "app/till/VertragRules.h"

#include <algorithm>
#include <cmath>

namespace VertragRules {

namespace {

constexpr int kStandardTileHeight = 300;
// Room left beside each tile and below the last row.
constexpr int kTileSpacing = 25;
constexpr int kLayoutBottom = 50;

// -1, 0 or 1 for a before, equal or after b by the key; a missing one-off price sorts first.
int Compare(const TTarifRow &a, const TTarifRow &b, const QString &key)
{
    const auto cmp = [](auto x, auto y) {
        return x < y ? -1 : (y < x ? 1 : 0);
    };
    if (key == QLatin1String("grundgebuehr"))
        return cmp(a.grundgebuehr, b.grundgebuehr);
    if (key == QLatin1String("provision"))
        return cmp(a.provision, b.provision);
    if (key == QLatin1String("einmalig")) {
        if (a.einmalig.has_value() != b.einmalig.has_value())
            return a.einmalig ? 1 : -1;
        return a.einmalig ? cmp(*a.einmalig, *b.einmalig) : 0;
    }
    // "name" and a key not handled above both end here; the result is cut down to -1, 0 or 1.
    const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

bool Passes(const TTarifRow &row, const TTarifFilter &filter, const QDateTime &datum)
{
    if (!filter.suchbegriff.isEmpty()
        && !row.name.contains(filter.suchbegriff, Qt::CaseInsensitive))
        return false;
    // A tariff without a one-off price has nothing to compare and falls out, as a comparison
    // with nothing does.
    if (filter.einmalig && (!row.einmalig || *row.einmalig > *filter.einmalig))
        return false;
    // Both price limits are inclusive: with a limit of 20, a fee of 20 passes and 20.01 does not.
    if (filter.monatlich && row.grundgebuehr > *filter.monatlich)
        return false;
    if (filter.aktionstarife
        && (row.aktion.isEmpty() || !row.aktionbis.isValid() || row.aktionbis < datum))
        return false;
    return true;
}

} // namespace

TFlow RecalcFlow(int formWidth, bool tablet, bool portrait, int imgheight, int tiles)
{
    TFlow flow;
    if (tablet) {
        flow.perRow = portrait ? 2 : 3;
        flow.tileWidth = int(std::lround(double(formWidth) / flow.perRow));
    } else {
        flow.perRow = 1;
        flow.tileWidth = formWidth;
    }
    flow.tileWidth -= kTileSpacing;
    flow.tileHeight = imgheight == 0 ? kStandardTileHeight : imgheight;
    // Rounds up so that a partly filled row counts: 7 tiles at 3 per row give (7 + 2) / 3 = 3
    // rows, hence 300 * 3 + 50 = 950 at the standard height.
    const int rows = (tiles + flow.perRow - 1) / flow.perRow;
    flow.layoutHeight = flow.tileHeight * rows + kLayoutBottom;
    return flow;
}

std::vector<int> FilterAndSort(const std::vector<TTarifRow> &rows, const TTarifFilter &filter,
                               const QDateTime &datum)
{
    std::vector<int> out;
    for (int i = 0; i < int(rows.size()); ++i)
        if (Passes(rows[size_t(i)], filter, datum))
            out.push_back(i);
    const QString key = filter.sortfield.isEmpty() ? QStringLiteral("name") : filter.sortfield;
    const bool descending = filter.sorttype == 2;
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const int c = Compare(rows[size_t(a)], rows[size_t(b)], key);
        // Equal rows must give false in both directions, or the sort's ordering contract breaks.
        // Fees 20, 10, 20 descending give the indexes 0, 2, 1.
        return descending ? c > 0 : c < 0;
    });
    return out;
}

QString PhoneTabText(const QString &full, bool active)
{
    return active ? full : full.left(2);
}

QString FirstMissing(const std::vector<TPflicht> &checks,
                     const std::function<bool(const char *)> &setting)
{
    for (const TPflicht &check : checks)
        if (setting(check.setting) && check.value.isEmpty())
            return QString::fromUtf8(check.message);
    return QString();
}

} // namespace VertragRules
