#pragma once

#include "platform/MemTable.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// Moving a server result into a screen's own table. The source is any table (a page the server
// sent, another screen table); the target belongs to the screen. Copies never take ownership and
// write only the target's data fields: calculated fields are left to the target's own handler.
//
// A target is "structured" once it has fields; only then are records appended to it. An
// unstructured target takes its field definitions (name, type, size) from the source first.

// Sort orders; their names are the words of index field names.
enum class TSort { asc, desc };
QString SortName(TSort order);

// Called once, with no sender, when a first fill has created the target's fields.
using TFieldsCreatedEvent = std::function<void(QObject *Sender)>;

// The row limit meaning "no limit".
inline constexpr int kAllRows = 2147483647;

// Closes the target, replaces its fields by the source's (name, type, size) and copies up to
// maxrows records from the source's current record on. Views of the target see one reset.
void CopyStructureAndRecordsToVirtualTable(MemTable &sourced, MemTable &targetd,
                                           int maxrows = kAllRows);

// Appends at most maxrows records of the source, starting at its current record (the source is
// not rewound), and leaves the source behind the last record copied. Every data field of the
// target takes the value of the source field of the same name; a target field that the source
// lacks raises EFieldNotFound before a record of this copy is appended, so the target keeps what
// it had. The target is opened, also when nothing is copied (then no field is looked up). Views see
// one reset per copy. Returns the number of records appended.
int CopyRecords(MemTable &sourced, MemTable &targetd, int maxrows = kAllRows);

// As CopyRecords, but the target fields named in ignorecols (letter case ignored) stay empty and
// need no source field; the target ends on its first record.
int CopyRecordsWithIgnore(MemTable &sourced, MemTable &targetd, int maxrows,
                          const QStringList &ignorecols);

// Rewinds the source and copies all of its records.
int CopyAllRecords(MemTable &sourced, MemTable &targetd);

// The first fill of a paged list: the target takes the source's fields, OnFieldsCreated runs
// (it must be set: the screen sets up its columns there), then every record is copied with the
// ignored fields left empty. Later pages go through CopyRecords and copy every field.
void CopyStructureAndRecordsToVirtualTableWithCallback(MemTable &sourced, MemTable &targetd,
                                                       const QStringList &ignorecols,
                                                       const TFieldsCreatedEvent &OnFieldsCreated);

// Writes the values of each source record (from the first) over the target's current record:
// every target data field whose exact name the source has takes the source's value. The target's
// cursor does not move; callers pass a one-record source to replace the current record.
void ReplaceRecords(MemTable &sourced, MemTable &targetd);

// True when the table has a field of exactly this name (letter case counts).
bool HasFieldname(const QString &fieldname, const MemTable &ds);

// Orders the table by one or two fields. An order left out is chosen by the current order: a
// field the table is already sorted on ascending turns descending, anything else ascending, so
// sorting twice on the same field reverses it. The index field names read "f asc;g desc".
void SortRecords(MemTable &vt, const QString &firstField, std::optional<TSort> firstOrder = {},
                 const QString &secondField = QString(), std::optional<TSort> secondOrder = {});
