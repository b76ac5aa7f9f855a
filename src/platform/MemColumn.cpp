#include "platform/MemColumn.h"

#include "platform/MemTableError.h"

#include <cstring>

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
        fstart.reserve(size_t(rows));
        flength.reserve(size_t(rows));
        break;
    case Store::Bytes:
        fbytes.reserve(size_t(rows));
        break;
    }
}

void MemColumn::ReserveText(qsizetype bytes)
{
    if (StoreOf(ftype) == Store::Strings)
        ftext.reserve(ftext.size() + size_t(bytes));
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
        fstart.push_back(qsizetype(ftext.size()));
        flength.push_back(0);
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

void MemColumn::AppendString(QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    AppendUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void MemColumn::AppendUtf8(std::string_view utf8)
{
    if (StoreOf(ftype) != Store::Strings)
        WrongStore(ftype);
    fnull.push_back(0);
    fstart.push_back(qsizetype(ftext.size()));
    flength.push_back(int(utf8.size()));
    ftext.insert(ftext.end(), utf8.begin(), utf8.end());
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
        v.text = StringAt(row);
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
        PutText(row, value.null ? QByteArray() : value.text.toUtf8());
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
        fstart.insert(fstart.begin() + r, qsizetype(ftext.size()));
        flength.insert(flength.begin() + r, 0);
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
        fgarbage += flength[size_t(row)];
        fstart.erase(fstart.begin() + r);
        flength.erase(flength.begin() + r);
        Compact();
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
        if (n < fstart.size()) {
            for (size_t r = n; r < fstart.size(); ++r)
                fgarbage += flength[r];
            fstart.resize(n);
            flength.resize(n);
            if (n == 0) {
                ftext.clear();
                fgarbage = 0;
            }
            Compact();
        } else {
            fstart.resize(n, qsizetype(ftext.size()));
            flength.resize(n, 0);
        }
        break;
    case Store::Bytes:
        fbytes.resize(n);
        break;
    }
}

void MemColumn::PutText(int row, QByteArrayView utf8)
{
    const auto r = size_t(row);
    if (utf8.size() <= flength[r]) { // fits where the old text was
        std::copy(utf8.begin(), utf8.end(), ftext.begin() + fstart[r]);
        fgarbage += flength[r] - int(utf8.size());
        flength[r] = int(utf8.size());
    } else {
        fgarbage += flength[r];
        fstart[r] = qsizetype(ftext.size());
        flength[r] = int(utf8.size());
        ftext.insert(ftext.end(), utf8.begin(), utf8.end());
    }
    Compact();
}

// Rewrites the text buffer once more than half of it is no longer referred to, so that a table
// edited for a long time does not grow without bound.
void MemColumn::Compact()
{
    if (fgarbage < 4096 || fgarbage * 2 < qsizetype(ftext.size()))
        return;
    std::vector<char> text;
    text.reserve(ftext.size() - size_t(fgarbage));
    for (size_t r = 0; r < fstart.size(); ++r) {
        const qsizetype start = qsizetype(text.size());
        text.insert(text.end(), ftext.begin() + fstart[r], ftext.begin() + fstart[r] + flength[r]);
        fstart[r] = start;
    }
    ftext = std::move(text);
    fgarbage = 0;
}
