#pragma once

#include "platform/MemTable.h"

#include <QStringList>

#include <functional>
#include <vector>

// The table half of the grid utilities: display formats, sums and lists over a table, record
// loops, a debug dump and typed setters. None of it needs a widget, so work functions and proxies
// use it as well as screens. GUI thread or the one thread that owns the table.

// --- Display formats ------------------------------------------------------------------------
// Each does nothing when the table has no such field or the field is of another type, so a
// screen can set up formats before it knows which columns the server sent.

// A float field shows as money.
void TrySetCurrency(MemTable &vt, const QString &fieldname);
// A float field shows as "0.00 %" (the value is already a percentage).
void TrySetPercentage(MemTable &vt, const QString &fieldname);
// A date-time field shows as "dd.MM.yyyy hh:nn".
void TrySetDateTimeShort(MemTable &vt, const QString &fieldname);
// Each named float field shows as ",0.0%": 12.34 gives "12,3%".
void PercFormat(MemTable &vt, const QStringList &fieldnames);
// Each named float field shows rounded without decimals, grouped: 1234.4 gives "1.234".
void RoundOneDecFormat(MemTable &vt, const QStringList &fieldnames);

// --- Tables ---------------------------------------------------------------------------------
// Closes the table and removes its fields and rows.
void VTClear(MemTable &vt);
// Removes the records (those the filter shows, when one is active); the fields stay.
void EmptyVT(MemTable &vt);
// The field's integer value of every record from the first, in record order.
std::vector<qint32> FieldsIntToArray(MemTable &ds, const QString &fieldname);
// The sum of the field's float values over every record from the first; 0 for none.
double SumFields(MemTable &ds, const QString &fieldname);

using TDatasetForEachProc = std::function<void()>;
// Runs proc once per record from the first, with the table's views quiet (one reset at the end,
// also when proc throws).
void ForEachRecordInDataset(MemTable &d, const TDatasetForEachProc &proc);

// Sets a float value without running the field's change handler, which stays in place for the
// next change. For handlers that set a neighbouring field that would set this one back.
void ValueWithoutChange(MemField &af2, double aval);

// Only while a debugger is attached: writes the table to the debug log, a line per record.
void LogDS(MemTable &aDS, const QString &dsname);
// The lines LogDS writes.
QStringList DSLogLines(MemTable &aDS, const QString &dsname);

// Typed setters on a table's current record: each puts the table into edit state, sets the
// named field and posts.
namespace TVTHelper {
void AddFloatFieldDef(MemTable &vt, const QString &fieldname);
void EditDateVal(MemTable &vt, const QString &afield, double aval); // a day number
void EditFloatVal(MemTable &vt, const QString &afield, double aval);
void EditIntVal(MemTable &vt, const QString &afield, qint32 aval);
void EditStringVal(MemTable &vt, const QString &afield, const QString &aval);
void EditVarVal(MemTable &vt, const QString &afield, const QVariant &aval);
} // namespace TVTHelper
