/*
 * Holds the calculations behind the stock list: StockAgeScale finds the range of the ages,
 * StockAgeBar places one age in that range, and TransferAllowed looks up a right. The scale must
 * come from the same records as the ages drawn with it, because an age below its minimum would
 * give a negative width.
 */
#include "gui/blocks/article/StockRules.h"

#include "platform/MemTable.h"

namespace StockRules {

TStockAgeScale StockAgeScale(const MemTable &data)
{
    TStockAgeScale scale;
    if (const MemField *age = data.FindField(QStringLiteral("lbalter")))
        for (int pos = 0; pos < data.RecordCount(); ++pos) {
            const double v = age->VariantAt(data.RowAt(pos)).toDouble();
            if (v > 0 && v < scale.min)
                scale.min = v;
            if (v > scale.max)
                scale.max = v;
        }
    // Ages 0, 10 and 200 give a range of 9.9 to 202; the 0 does not count for the minimum.
    scale.min = scale.min * 99 / 100;
    scale.max = scale.max * 101 / 100;
    return scale;
}

QRectF StockAgeBar(double age, const TStockAgeScale &scale, const QRectF &cell)
{
    // An age above 0 lies above the scale's minimum, which is below the smallest positive age,
    // and the maximum is above the largest, so the divisor is never 0 here.
    if (age <= 0 || scale.max <= scale.min)
        return {};
    // A single age of 50 gives the range 49.5 to 50.5 and so half the cell: 0.5 * 100 / 1 = 50 in
    // a cell 100 wide.
    const double width = (age - scale.min) * cell.width() / (scale.max - scale.min);
    return QRectF(cell.left(), cell.top() + 1, width, cell.height() - 2);
}

bool TransferAllowed(const MemTable &rights, const TTransferRights &flags, int filiale,
                     TTransferDirection direction)
{
    const bool to = direction == TTransferDirection::To;
    if (to ? flags.toAll : flags.fromAll)
        return true;
    const MemField *branch = rights.FindField(QStringLiteral("filnr"));
    const MemField *allowed = rights.FindField(to ? QStringLiteral("umlagerunganbuchen")
                                                  : QStringLiteral("umlagerungvonbuchen"));
    if (!branch || !allowed)
        return false;
    for (int pos = 0; pos < rights.RecordCount(); ++pos) {
        const int row = rights.RowAt(pos);
        // The first row of the branch decides; a later row for the same branch is not looked at.
        if (branch->VariantAt(row).toInt() == filiale)
            return allowed->VariantAt(row).toInt() == 1;
    }
    return false;
}

} // namespace StockRules
