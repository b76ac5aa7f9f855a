#pragma once

#include "framework/Exception.h"
#include "platform/MemTable.h"

#include <QByteArray>

#include <memory>
#include <string_view>

namespace simdjson::dom {
class element;
}

// A data set on the wire is the "table" form: {"table":[[name, type code, ...], ...],
// "<name>":[row0, row1, ...], ...}. These read it straight into the columns of a MemTable and
// write a MemTable back.

// A data set that cannot be read. The text names the column (and the row) at fault.
class ETableFormError : public Exception
{
public:
    using Exception::Exception;
};

// Reads a table object. The new table is read-only, open and on its first record; a table without
// rows is open and empty. `{"table":[]}` and null read as a table without columns.
//
// Tolerated: numbers as numeric text with '.' or ',', Booleans as "true"/"false", date-times as
// text (date, time, date and time with ' ' or 'T', with or without seconds and milliseconds) or as
// day numbers, metadata arrays with only name and type. A conversion error (ETableFormError):
// a missing or non-array column, columns of unequal length, a column without a name or named
// twice, a value of the wrong type, an integer out of range, a date-time outside the years 1 to
// 9999, an unsupported type code.
std::unique_ptr<MemTable> ReadTableForm(std::string_view json);
// The same for an element of an already parsed answer (the transport parses the response once).
std::unique_ptr<MemTable> ReadTableForm(const simdjson::dom::element &table);

// Writes the table's data fields, all rows in the table's current order and filter. Metadata as
// the reference server writes it (13 elements per column); text fields without a size declare
// their longest value. Non-finite floats, which JSON cannot carry, and date-times outside the
// years 1 to 9999, which the reader refuses, are written as null.
QByteArray WriteTableForm(const MemTable &table);
// Appends to `out`, for embedding in a larger answer.
void WriteTableForm(const MemTable &table, QByteArray &out);

// DBX type codes (PROTOCOL.md §6) of the field types and back.
int DbxTypeCode(FieldType type);
