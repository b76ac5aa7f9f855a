#pragma once

// The field editors of appointments and projects: a list of (field id, typed value) pairs that
// names only the fields the client sets. Each server class gives its own table of field ids;
// an id maps to one column and one kind of value, so nothing the client sends becomes part of
// a statement's text.

#include "core/ServerCore.h"

#include <QByteArray>
#include <QVariant>

#include <span>
#include <vector>

namespace Support {

enum class FieldKind { Text, Int, Float, DateTime, Bool };

struct EditorField
{
    const char *id;     // the id's name on the wire ("tfBeginn")
    const char *column; // nullptr: the id exists but may not be written
    FieldKind kind;
    bool nullable = true;
};

struct FieldAssignment
{
    const EditorField *field;
    QVariant value; // null for vtNull
};

// The pairs of the editor parameter `name` in the order sent; the last of an id sent twice
// wins. 400 for an unknown id, an id that may not be written, or a value of the wrong kind.
std::vector<FieldAssignment> ReadFieldsEditor(const ServerCall &c, const char *name,
                                              std::span<const EditorField> table);

// The value of one id among the assignments, or nothing.
const FieldAssignment *Find(const std::vector<FieldAssignment> &fields, const char *id);

// "UPDATE <table> SET a = ?, b = ? WHERE <key> = ?" for the assignments; nothing to do for none.
void UpdateFields(class Database &db, const char *table, const char *key, qint64 keyValue,
                  const std::vector<FieldAssignment> &fields);

// "INSERT INTO <table> (a, b) VALUES (?, ?)" for the assignments; the new row id.
qint64 InsertFields(class Database &db, const char *table,
                    const std::vector<FieldAssignment> &fields);

struct SentTable;
// The record a client creates or saves as a data set of exactly one row, read by the table's
// names (found whatever their case; other columns are ignored). 500 when the data set has any
// other number of rows, 400 for a value of the wrong kind.
std::vector<FieldAssignment> OneRowFields(const SentTable &t, std::span<const EditorField> table);

} // namespace Support
