#include "platform/MemColumn.h"

#include "platform/MemTableError.h"

QString FieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("Text");
    case FieldType::Integer:
        return QStringLiteral("Ganzzahl");
    case FieldType::LargeInt:
        return QStringLiteral("große Ganzzahl");
    case FieldType::Float:
        return QStringLiteral("Gleitkommazahl");
    case FieldType::Boolean:
        return QStringLiteral("Wahrheitswert");
    case FieldType::DateTime:
        return QStringLiteral("Datum/Zeit");
    case FieldType::Blob:
        return QStringLiteral("Binärdaten");
    }
    return QString();
}

namespace {
enum class Store { Integers, Numbers, Strings, Bytes };

Store StoreOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return Store::Integers;
    case FieldType::Float:
    case FieldType::DateTime:
        return Store::Numbers;
    case FieldType::String:
        return Store::Strings;
    case FieldType::Blob:
        return Store::Bytes;
    }
    return Store::Strings;
}

// A wrong Append call is a fault of the code that fills the column, never of the data.
[[noreturn]] void WrongStore(FieldType type)
{
    throw EMemTableError(
            QStringLiteral("Interner Fehler: falscher Werttyp für eine Spalte vom Typ %1")
                    .arg(FieldTypeName(type)));
}
} // namespace

MemColumn::MemColumn(FieldType type)
    : ftype(type)
{}

void MemColumn::Reserve(int rows)
{
    fnull.reserve(size_t(rows));
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers.reserve(size_t(rows));
        break;
    case Store::Numbers:
        fnumbers.reserve(size_t(rows));
        break;
    case Store::Strings:
        fstrings.reserve(size_t(rows));
        break;
    case Store::Bytes:
        fbytes.reserve(size_t(rows));
        break;
    }
}

void MemColumn::AppendNull()
{
    fnull.push_back(1);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers.push_back(0);
        break;
    case Store::Numbers:
        fnumbers.push_back(0);
        break;
    case Store::Strings:
        fstrings.emplace_back();
        break;
    case Store::Bytes:
        fbytes.emplace_back();
        break;
    }
}

void MemColumn::AppendInteger(qint64 value)
{
    if (StoreOf(ftype) != Store::Integers)
        WrongStore(ftype);
    fnull.push_back(0);
    fintegers.push_back(value);
}

void MemColumn::AppendFloat(double value)
{
    if (StoreOf(ftype) != Store::Numbers)
        WrongStore(ftype);
    fnull.push_back(0);
    fnumbers.push_back(value);
}

void MemColumn::AppendString(QString value)
{
    if (StoreOf(ftype) != Store::Strings)
        WrongStore(ftype);
    fnull.push_back(0);
    fstrings.push_back(std::move(value));
}

void MemColumn::AppendBytes(QByteArray value)
{
    if (StoreOf(ftype) != Store::Bytes)
        WrongStore(ftype);
    fnull.push_back(0);
    fbytes.push_back(std::move(value));
}

MemValue MemColumn::Get(int row) const
{
    MemValue v;
    const auto r = size_t(row);
    v.null = fnull[r] != 0;
    switch (StoreOf(ftype)) {
    case Store::Integers:
        v.integer = fintegers[r];
        break;
    case Store::Numbers:
        v.number = fnumbers[r];
        break;
    case Store::Strings:
        v.text = fstrings[r];
        break;
    case Store::Bytes:
        v.bytes = fbytes[r];
        break;
    }
    return v;
}

void MemColumn::Set(int row, const MemValue &value)
{
    const auto r = size_t(row);
    fnull[r] = value.null ? 1 : 0;
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers[r] = value.null ? 0 : value.integer;
        break;
    case Store::Numbers:
        fnumbers[r] = value.null ? 0 : value.number;
        break;
    case Store::Strings:
        fstrings[r] = value.null ? QString() : value.text;
        break;
    case Store::Bytes:
        fbytes[r] = value.null ? QByteArray() : value.bytes;
        break;
    }
}

void MemColumn::Insert(int row, const MemValue &value)
{
    const auto r = std::ptrdiff_t(row);
    fnull.insert(fnull.begin() + r, 1);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers.insert(fintegers.begin() + r, 0);
        break;
    case Store::Numbers:
        fnumbers.insert(fnumbers.begin() + r, 0);
        break;
    case Store::Strings:
        fstrings.insert(fstrings.begin() + r, QString());
        break;
    case Store::Bytes:
        fbytes.insert(fbytes.begin() + r, QByteArray());
        break;
    }
    Set(row, value);
}

void MemColumn::Erase(int row)
{
    const auto r = std::ptrdiff_t(row);
    fnull.erase(fnull.begin() + r);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers.erase(fintegers.begin() + r);
        break;
    case Store::Numbers:
        fnumbers.erase(fnumbers.begin() + r);
        break;
    case Store::Strings:
        fstrings.erase(fstrings.begin() + r);
        break;
    case Store::Bytes:
        fbytes.erase(fbytes.begin() + r);
        break;
    }
}

void MemColumn::Clear()
{
    Resize(0);
}

void MemColumn::Resize(int rows)
{
    const auto n = size_t(rows);
    fnull.resize(n, 1);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        fintegers.resize(n, 0);
        break;
    case Store::Numbers:
        fnumbers.resize(n, 0);
        break;
    case Store::Strings:
        fstrings.resize(n);
        break;
    case Store::Bytes:
        fbytes.resize(n);
        break;
    }
}
