#pragma once

#include "framework/TableUtils.h"
#include "gui/components/Grids.h"
#include "platform/VirtualTableFunctions.h"

#include <QStringList>

// Filling the program's grids from a screen's table, columns from the table's fields, and column
// widths. A fill appends the source to the table when the table already has fields (the further
// pages of a paged search), and otherwise gives the table the source's fields first. GUI thread.

using TGridNotifyEvent = std::function<void(QObject *Sender)>;

// Copies, then shows the table's records and widens the columns to their values.
void Fill(TMGrid *grid, MemTable &vt, MemTable &dsSource);
// Copies, then RefreshGrid.
void Fill(TZOQGrid *grid, MemTable &vt, MemTable &dsSource);
// Copies, runs DSFilledCB (when set, with no sender), then RefreshGrid.
void Fill(TZOQFGrid *grid, MemTable &vt, MemTable &dsSource,
          const TGridNotifyEvent &DSFilledCB = nullptr);
// As the previous Fill; a first fill leaves the ignored fields empty and runs OnFieldsCreated
// (which must be set) once the table has its fields. Later pages copy every field.
void FillEx(TZOQFGrid *grid, MemTable &vt, MemTable &dsSource, const TGridNotifyEvent &DSFilledCB,
            const QStringList &ignorefields, const TFieldsCreatedEvent &OnFieldsCreated);
// Only the copy; the grid is not touched.
void JustFill(TZOQFGrid *grid, MemTable &vt, MemTable &dsSource);

// Shows the bound table's records again and sizes the grid to its content.
void RefreshGrid(TZoqGridBase *grid);

// Replaces the grid's columns by one per visible field of vt, in field order: the field name as
// ID, the display label as caption (texts aligned leading, everything else trailing). Returns
// the number of columns.
int CreateCols(TZOQFGrid *grid, MemTable &vt);
// Shows the columns with the first list's IDs, then hides those with the second's. An ID that
// no column has is passed over.
void ShowHideCols(TZOQFGrid *grid, const QStringList &showIds, const QStringList &hideIds);

// Every column as wide as its caption + 10.
void SetColWidthByHeader(TMGrid *grid);
// SetColWidthByHeader, then every column widened to its widest value in vt + 10. Widths only
// grow. vt is left at its end.
void ResizeColumnsWidthByValues(TMGrid *grid, MemTable &vt);

// True when the caption, lower-cased, contains one of the parts (pass them in lower case).
bool ColumnContains(const TMColumn &column, const QStringList &headerparts);
bool ColumnContains(const TZoqColumn &column, const QStringList &headerparts);
