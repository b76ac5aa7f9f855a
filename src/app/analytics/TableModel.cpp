/*
 * Works out column widths for tables standing side by side and paints one row across all of them
 * as a strip. For each table the widest cells are collected first, then ReCalculateSizes hands the
 * widths to the cells. GetWidth groups neighbouring tables into blocks of limited width and leaves
 * the result as marks in FBitmapMaxSize, which Blocks turns into positions. It therefore has to
 * run again after widths change and before anything is painted. FillWithBitmaps does this itself,
 * while PaintRow relies on an earlier call; both draw through PaintBlock.
 */
#include "app/analytics/TableModel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

int RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to the even neighbour.
    return int(std::nearbyint(value));
}

QRgb Int2AlphaColor(qint32 color)
{
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0. The top byte is
    // dropped and the result is fully opaque.
    const quint32 c = quint32(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TTableField &TTableRow::AddField()
{
    return fTableFields.emplace_back();
}

TTableRow &TTableModel::AddRow()
{
    return fTableRows.emplace_back();
}

void TTableModel::InitLastRowFieldsWidths(int count)
{
    // Starts the collection afresh with every column at 0; a negative count gives no columns.
    fMaxFieldsWidths.assign(size_t(std::max(count, 0)), 0);
}

void TTableModel::UpdateMaxField(int column, double width)
{
    if (column < 0 || size_t(column) >= fMaxFieldsWidths.size())
        return;
    int &current = fMaxFieldsWidths[size_t(column)];
    // Columns only grow: at 40, a width of 40.6 makes it 41, and a later 38 changes nothing.
    if (width > current)
        current = RoundHalfEven(width);
}

int TTableModel::GetFullWidth() const
{
    int sum = 0;
    for (int w : fMaxFieldsWidths)
        sum += w;
    return sum;
}

void TTableModel::FixWidthsByGroupCaptionSize()
{
    const int full = GetFullWidth();
    if (fTopGroupFieldWidth <= full || fMaxFieldsWidths.empty())
        return;
    // Every column gets the same rounded share, so the sum meets the caption only roughly: four
    // columns of 70 in all under a caption of 100 lack 7.5 each, get 8 and end at 102.
    const int share = RoundHalfEven((fTopGroupFieldWidth - full) / double(fMaxFieldsWidths.size()));
    for (int &w : fMaxFieldsWidths)
        w += share;
}

void TTableModel::ReCalculateSizes()
{
    // Has to come first, as the loop below copies the widened columns into the cells.
    FixWidthsByGroupCaptionSize();
    const size_t columns = fMaxFieldsWidths.size();
    for (TTableRow &row : fTableRows) {
        // As many cells as columns means one cell per column, and the spans are not looked at.
        if (row.fTableFields.size() == columns) {
            for (size_t j = 0; j < columns; ++j)
                row.fTableFields[j].fWidth = fMaxFieldsWidths[j];
            continue;
        }
        // Spans beyond the last column are cut off there rather than read past the widths.
        size_t p = 0;
        // p is the column where the cell begins. With columns of 10, 20 and 30, spans of 1 and 5
        // give widths of 10 and 50; a negative span counts as 0 and gets no width.
        for (TTableField &cell : row.fTableFields) {
            const size_t span = size_t(std::max(cell.fColSpan, 0));
            int width = 0;
            for (size_t k = p; k < std::min(p + span, columns); ++k)
                width += fMaxFieldsWidths[k];
            cell.fWidth = width;
            p += span;
        }
    }
}

TTableModel &TTableModels::AddModel()
{
    // Each model has its own allocation, so the reference returned here and the pointers kept in
    // blocks stay valid when the list grows.
    return *fModels.emplace_back(std::make_unique<TTableModel>());
}

int TTableModels::RowCount() const
{
    // The first table sets the number of rows for all of them.
    return fModels.empty() ? 0 : int(fModels.front()->fTableRows.size());
}

TModelItemData &TTableModels::GetItemData(int index)
{
    return fItemData[index];
}

int TTableModels::GetWidth()
{
    int total = 0, block = 0;
    TTableModel *starter = nullptr;
    for (size_t i = 0; i < fModels.size(); ++i) {
        TTableModel &model = *fModels[i];
        model.FBitmapMaxSize.reset();
        const int w = model.GetFullWidth();
        if (i == 0)
            starter = &model;
        // The block is closed when the next table would overflow it. With a limit of 1000, widths
        // of 600, 300 and 200 give blocks of 900 and 200. A table is never split, so one wider
        // than the limit makes a block wider than the limit.
        if (block + w > kMaxBlockWidth) {
            starter->FBitmapMaxSize = block;
            starter = &model;
            block = 0;
        }
        block += w;
        total += w;
    }
    // The loop closes a block only when another follows, so the last one is closed here.
    if (starter)
        starter->FBitmapMaxSize = block;
    return total;
}

std::vector<TTableModels::TBlock> TTableModels::Blocks() const
{
    std::vector<TBlock> blocks;
    int start = 0;
    for (const auto &model : fModels) {
        // A mark sits on the first table of a block and holds the block's width. Blocks of 900 and
        // 200 start at 0 and 900.
        if (model->FBitmapMaxSize) {
            if (!blocks.empty())
                start += blocks.back().width;
            blocks.push_back({start, *model->FBitmapMaxSize, {}});
        }
        // A model before the first block start has no block to go into; GetWidth never
        // leaves one so.
        if (!blocks.empty())
            blocks.back().models.push_back(model.get());
    }
    return blocks;
}

namespace {

// The cell's left border: t pixels wide, centred on x, so the fill that follows covers its
// right half and the left half stays as the separator to the cell before.
void DrawBorder(QPainter &painter, int x, int height, int thickness)
{
    // For 5 pixels this is x - 3, and 3 of them stay visible after the fill; for 1 pixel it is x -
    // 1. The line overlaps the cell before, so cells have to be drawn from left to right.
    const int left = x - (thickness + 1) / 2;
    painter.fillRect(QRect(left, 0, thickness, height), QColor::fromRgba(TTableModels::kLineColor));
}

Qt::Alignment TextAlignment(const TTableField &cell)
{
    // Tested first, so a number stays at the right even in a cell that spans columns.
    if (cell.fIsNumber)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (cell.fColSpan > 1)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

void TTableModels::PaintBlock(QPainter &painter, const TBlock &block, int index, int height,
                              bool lastRow) const
{
    // Cells outside the painter's clip (a list shows a part of a wide strip) are not drawn.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    int x = 0;
    for (const TTableModel *model : block.models) {
        if (index < 0 || size_t(index) >= model->fTableRows.size())
            continue;
        const TTableRow &row = model->fTableRows[size_t(index)];
        for (size_t i = 0; i < row.fTableFields.size(); ++i) {
            const TTableField &cell = row.fTableFields[i];
            const int w = RoundHalfEven(cell.fWidth);
            const int h = RoundHalfEven(cell.fHeight);
            // The 3 is how far the widest separator reaches to the left of its cell. A skipped
            // cell still moves x on, or the cells after it would shift.
            if (!clip.isNull() && (x + w < clip.left() || x - 3 > clip.right())) {
                x += w;
                continue;
            }
            // A separator of 5 pixels before each table, 1 pixel between its cells.
            DrawBorder(painter, x, h, i == 0 ? 5 : 1);
            const QRect rect(x, 0, w, h);
            painter.fillRect(rect, QColor::fromRgba(cell.fColor));
            if (!cell.fText.isEmpty()) {
                painter.setPen(QColor::fromRgba(cell.fFontColor));
                painter.drawText(rect.adjusted(4, 4, -4, -4),
                                 int(TextAlignment(cell)) | Qt::TextSingleLine, cell.fText);
            }
            x += w;
        }
    }
    // Every strip has a top line and its outer edges; the last strip also a bottom line.
    const QColor line = QColor::fromRgba(kLineColor);
    // Drawn after the cells, whose fills would otherwise cover these lines.
    painter.fillRect(QRect(1, 0, 1, height), line);
    painter.fillRect(QRect(block.width - 1, 0, 1, height), line);
    painter.fillRect(QRect(0, 0, block.width, 1), line);
    if (lastRow)
        painter.fillRect(QRect(0, height - 1, block.width, 1), line);
}

TSpecBitmapList TTableModels::FillWithBitmaps(int index)
{
    TSpecBitmapList list;
    // Also sets the marks that Blocks reads below, so it cannot be moved behind the loop.
    list.CompleteWidth = GetWidth();
    if (fModels.empty() || index < 0 || index >= RowCount())
        return list;
    list.CompleteHeight = RoundHalfEven(fModels.front()->fTableRows[size_t(index)].Height);
    const bool lastRow = index == RowCount() - 1;
    for (const TBlock &block : Blocks()) {
        // At least one pixel each way, because an image of size zero is null and cannot be painted
        // on.
        TSpecBitmap bitmap{QImage(std::max(block.width, 1), std::max(list.CompleteHeight, 1),
                                  QImage::Format_ARGB32_Premultiplied),
                           block.start};
        bitmap.image.fill(Qt::transparent);
        QPainter painter(&bitmap.image);
        PaintBlock(painter, block, index, list.CompleteHeight, lastRow);
        // The painter has to let go of the image before it is moved into the list.
        painter.end();
        list.Items.push_back(std::move(bitmap));
    }
    return list;
}

void TTableModels::PaintRow(QPainter &painter, int index) const
{
    if (fModels.empty() || index < 0 || index >= RowCount())
        return;
    const int height = RoundHalfEven(fModels.front()->fTableRows[size_t(index)].Height);
    const bool lastRow = index == RowCount() - 1;
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    // Uses the marks of the last GetWidth; with none set there are no blocks and nothing is
    // painted.
    for (const TBlock &block : Blocks()) {
        const QRect area(block.start, 0, block.width, height);
        if (!clip.isNull() && !clip.intersects(area))
            continue;
        painter.save();
        // Intersecting keeps the caller's clip in force. It is set before the shift because area
        // is measured from the start of the strip.
        painter.setClipRect(area, Qt::IntersectClip);
        // PaintBlock counts from 0 at the block's left edge, as it does on an image of its own.
        painter.translate(block.start, 0);
        PaintBlock(painter, block, index, height, lastRow);
        painter.restore();
    }
}
