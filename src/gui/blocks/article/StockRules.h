#pragma once

#include <QRectF>

class MemTable;

// The rules of an article's stock list without widgets: the scale of the stock-age bars and the
// transfer rights of the user per branch.
namespace StockRules {

// The range of stock ages the bars are drawn against: the smallest age above 0 less 1 % and
// the largest plus 1 %, so that the youngest stock still shows a sliver and the oldest does
// not fill its cell to the last pixel. Without a positive age the range is empty (no bars).
struct TStockAgeScale
{
    double min = 2147483647.0;
    double max = 0.0;
};
// Over every record of data's "lbalter" field; the cursor is not moved.
TStockAgeScale StockAgeScale(const MemTable &data);

// The bar of one age in a cell: from the cell's left edge, as wide as the age's place in the
// scale, one pixel inside the top and bottom. Empty for an age of 0 or less.
QRectF StockAgeBar(double age, const TStockAgeScale &scale, const QRectF &cell);

// The transfer rights of the user as the server sends them: the "all branches" flags and one
// row per branch ("filnr", "umlagerungvonbuchen", "umlagerunganbuchen").
struct TTransferRights
{
    bool fromAll = false;
    bool toAll = false;
};
enum class TTransferDirection { From, To };
// Whether stock may be booked from or to the branch: the flag of the direction allows every
// branch; otherwise the branch's row must hold 1 for the direction. A branch without a row is
// refused. The cursor of rights is not moved.
bool TransferAllowed(const MemTable &rights, const TTransferRights &flags, int filiale,
                     TTransferDirection direction);

} // namespace StockRules
