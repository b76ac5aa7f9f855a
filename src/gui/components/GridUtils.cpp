/*
 * Copies a source table into a screen's table and brings the bound grid up to date, and also
 * builds, hides and sizes columns. The fills for the TZOQ grids note the row count before copying,
 * so that a further page measures just its new rows. The TMGrid fill measures the whole table
 * instead, moving the table's cursor through it.
 */
#include "gui/components/GridUtils.h"

#include <QHeaderView>

namespace {

// Rows of vt before a fill, when the fill appends them behind the rows already shown in the
// same order; -1 when the grid must measure everything again (a first fill, or an order or a
// filter that may place new rows between old ones).
int AppendedFrom(const MemTable &vt)
{
    // Must run before the copy, because afterwards the old row count is gone. A table with 50 rows
    // that receives 30 more yields 50, so rows 50 to 79 are measured.
    if (vt.FieldCount() == 0 || !vt.Active() || !vt.IndexFieldNames().isEmpty() || vt.Filtered())
        return -1;
    return vt.RecordCount();
}

// The copy step of every fill.
void CopyInto(MemTable &vt, MemTable &dsSource)
{
    if (vt.FieldCount() > 0)
        CopyRecords(dsSource, vt);
    else
        CopyStructureAndRecordsToVirtualTable(dsSource, vt);
}

void Refresh(TZoqGridBase *grid, int appendedFrom)
{
    grid->SetRealRowCount();
    // Zero takes the full path as well: an active but empty table has no widths worth building on.
    if (appendedFrom > 0)
        grid->AutoSizeRows(appendedFrom);
    else
        grid->AutoSize();
    grid->viewport()->update();
}

int TextWidth(const TMGrid *grid, const QString &text)
{
    return grid->fontMetrics().horizontalAdvance(text) + 10;
}

void SetWidth(TMGrid *grid, int column, int width)
{
    // The width is kept in the column as well as in the view, because TMGrid::SyncColumns sets the
    // view's widths from the columns again.
    grid->Column(column).Width = width;
    grid->setColumnWidth(column, width);
}

bool CaptionContains(const QString &caption, const QStringList &headerparts)
{
    const QString lower = caption.toLower();
    for (const QString &part : headerparts)
        if (lower.contains(part))
            return true;
    return false;
}

} // namespace

void Fill(TMGrid *grid, MemTable &vt, MemTable &dsSource)
{
    CopyInto(vt, dsSource);
    grid->Model()->Reload();
    ResizeColumnsWidthByValues(grid, vt);
    grid->viewport()->update();
}

void Fill(TZOQGrid *grid, MemTable &vt, MemTable &dsSource)
{
    const int from = AppendedFrom(vt);
    CopyInto(vt, dsSource);
    Refresh(grid, from);
}

void Fill(TZOQFGrid *grid, MemTable &vt, MemTable &dsSource, const TGridNotifyEvent &DSFilledCB)
{
    const int from = AppendedFrom(vt);
    CopyInto(vt, dsSource);
    // Runs between the copy and the refresh, so whatever the callback changes in the table is
    // included in the rows shown and measured.
    if (DSFilledCB)
        DSFilledCB(nullptr);
    Refresh(grid, from);
}

void FillEx(TZOQFGrid *grid, MemTable &vt, MemTable &dsSource, const TGridNotifyEvent &DSFilledCB,
            const QStringList &ignorefields, const TFieldsCreatedEvent &OnFieldsCreated)
{
    const int from = AppendedFrom(vt);
    if (vt.FieldCount() > 0)
        CopyRecords(dsSource, vt);
    else
        CopyStructureAndRecordsToVirtualTableWithCallback(dsSource, vt, ignorefields,
                                                          OnFieldsCreated);
    if (DSFilledCB)
        DSFilledCB(nullptr);
    Refresh(grid, from);
}

void JustFill(TZOQFGrid *, MemTable &vt, MemTable &dsSource)
{
    CopyInto(vt, dsSource);
}

void RefreshGrid(TZoqGridBase *grid)
{
    Refresh(grid, -1);
}

int CreateCols(TZOQFGrid *grid, MemTable &vt)
{
    std::vector<TZoqColumn> columns;
    for (int i = 0; i < vt.FieldCount(); ++i) {
        const MemField &f = vt.Field(i);
        if (f.Visible())
            columns.push_back({f.FieldName(), f.DisplayLabel()});
    }
    grid->SetColumns(std::move(columns));
    return grid->ColumnCount();
}

void ShowHideCols(TZOQFGrid *grid, const QStringList &showIds, const QStringList &hideIds)
{
    for (const QString &id : showIds)
        if (const int c = grid->RealColumnByID(id); c >= 0)
            grid->setColumnHidden(c, false);
    for (const QString &id : hideIds)
        if (const int c = grid->RealColumnByID(id); c >= 0)
            grid->setColumnHidden(c, true);
}

void SetColWidthByHeader(TMGrid *grid)
{
    for (int c = 0; c < grid->ColumnCount(); ++c)
        SetWidth(grid, c, TextWidth(grid, grid->Column(c).Header));
}

void ResizeColumnsWidthByValues(TMGrid *grid, MemTable &vt)
{
    grid->setUpdatesEnabled(false);
    SetColWidthByHeader(grid);
    std::vector<const MemField *> fields;
    // Looked up once instead of per record. A column whose field is not in vt gets a null entry
    // and keeps its caption width.
    for (int c = 0; c < grid->ColumnCount(); ++c)
        fields.push_back(vt.FindField(grid->Column(c).GetFieldName()));
    std::vector<int> widths;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        widths.push_back(grid->Column(c).Width);
    if (vt.Active()) {
        // The field objects give the text of the table's current record, so the cursor has to
        // visit each one.
        for (vt.First(); !vt.Eof(); vt.Next())
            for (size_t c = 0; c < fields.size(); ++c)
                if (fields[c])
                    widths[c] = qMax(widths[c], TextWidth(grid, fields[c]->DisplayText()));
    }
    for (int c = 0; c < grid->ColumnCount(); ++c)
        SetWidth(grid, c, widths[size_t(c)]);
    grid->setUpdatesEnabled(true);
}

bool ColumnContains(const TMColumn &column, const QStringList &headerparts)
{
    return CaptionContains(column.Header, headerparts);
}

bool ColumnContains(const TZoqColumn &column, const QStringList &headerparts)
{
    return CaptionContains(column.Name, headerparts);
}
