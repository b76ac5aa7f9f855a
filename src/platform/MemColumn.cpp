/*
 * Keeps one field's values in a vector chosen by StoreOf, with null flags in a parallel vector; a
 * text row is a start and a length in one shared byte buffer. Changes reach the data through Own,
 * which first separates it from other copies of the column. Replaced and erased texts stay in the
 * buffer as counted garbage until Compact rewrites it. Fill sizes the vectors ahead, writes in
 * place and cuts them to the rows written when it ends. Row numbers are not checked, so callers
 * must pass existing ones.
 */
#include "platform/MemColumn.h"

#include "platform/MemTableError.h"

#include <algorithm>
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

MemColumn::Store MemColumn::StoreOf(FieldType type)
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
    // Reached only for a value outside the enumeration.
    return Store::Strings;
}

namespace {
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
    , fd(std::make_shared<Data>())
{}

// The first change to shared values copies all of them; later changes cost nothing extra while the
// column remains the sole holder. Changes must go through the returned reference, because writing
// through fd directly would alter the other copies too.
MemColumn::Data &MemColumn::Own()
{
    if (fd.use_count() > 1)
        fd = std::make_shared<Data>(*fd);
    return *fd;
}

MemColumn::Fill::Fill(MemColumn &column, int rows, qsizetype textBytes)
    : fd(column.Own())
    , ftype(column.Type())
    , fstore(StoreOf(ftype))
    , frow(fd.null.size())
{
    // Filling continues behind the existing rows: with 100 rows and 50 announced, frow is 100 and
    // the stores are sized for 150. A negative count announces nothing. ReserveText calls Own
    // again, but the values are already unshared, so the reference in fd stays valid.
    Size(frow + size_t(std::max(rows, 0)));
    column.ReserveText(textBytes);
}

MemColumn::Fill::~Fill()
{
    // Cuts off announced rows that were never written: of 150 sized rows with frow at 120, 120
    // remain. Unwritten text rows have length 0, so no garbage arises.
    Size(frow);
}

void MemColumn::Fill::WrongStore() const
{
    ::WrongStore(ftype);
}

void MemColumn::Fill::Grow()
{
    // Doubling keeps moves rare when more rows come than announced: 0 becomes 16, 50 becomes 100.
    // Pointers handed out by NullFlags, Integers or Floats may be invalid afterwards.
    Size(std::max<size_t>(16, fend * 2));
}

void MemColumn::Fill::Size(size_t rows)
{
    fd.null.resize(rows, 0);
    // Resizing can move a vector's memory, so the cached pointers are fetched again each time.
    fnull = fd.null.data();
    switch (fstore) {
    case Store::Integers:
        fd.integers.resize(rows, 0);
        fints = fd.integers.data();
        break;
    case Store::Numbers:
        fd.numbers.resize(rows, 0);
        fnumbers = fd.numbers.data();
        break;
    case Store::Strings:
        fd.start.resize(rows, 0);
        fd.length.resize(rows, 0);
        break;
    case Store::Bytes:
        fd.bytes.resize(rows);
        break;
    }
    fend = rows;
}

// Here rows is the total to make room for, whereas ReserveText counts bytes on top of the present
// text.
void MemColumn::Reserve(int rows)
{
    Data &d = Own();
    d.null.reserve(size_t(rows));
    switch (StoreOf(ftype)) {
    case Store::Integers:
        d.integers.reserve(size_t(rows));
        break;
    case Store::Numbers:
        d.numbers.reserve(size_t(rows));
        break;
    case Store::Strings:
        d.start.reserve(size_t(rows));
        d.length.reserve(size_t(rows));
        break;
    case Store::Bytes:
        d.bytes.reserve(size_t(rows));
        break;
    }
}

void MemColumn::ReserveText(qsizetype bytes)
{
    Data &d = Own();
    if (StoreOf(ftype) == Store::Strings)
        d.text.reserve(d.text.size() + size_t(bytes));
}

void MemColumn::AppendNull()
{
    // Fits every type, so there is no store check. The null row gets an empty value as well, which
    // keeps the vectors equally long and row numbers valid in all of them.
    PushNull(Own(), StoreOf(ftype));
}

void MemColumn::AppendInteger(qint64 value)
{
    Data &d = Own();
    // Checked before the first push_back, so a wrong call adds no null flag without its value.
    if (StoreOf(ftype) != Store::Integers)
        WrongStore(ftype);
    d.null.push_back(0);
    d.integers.push_back(value);
}

void MemColumn::AppendFloat(double value)
{
    Data &d = Own();
    if (StoreOf(ftype) != Store::Numbers)
        WrongStore(ftype);
    d.null.push_back(0);
    d.numbers.push_back(value);
}

void MemColumn::AppendString(QStringView value)
{
    // The view passed on points into this array, which must live until the bytes are copied.
    const QByteArray utf8 = value.toUtf8();
    AppendUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void MemColumn::AppendUtf8(std::string_view utf8)
{
    Data &d = Own();
    if (StoreOf(ftype) != Store::Strings)
        WrongStore(ftype);
    d.null.push_back(0);
    // The start is taken before the bytes are added: with 10 bytes in the buffer, a text of 3 gets
    // start 10 and length 3. The view must not point into this column's own buffer, which the
    // insert may move.
    d.start.push_back(qsizetype(d.text.size()));
    d.length.push_back(int(utf8.size()));
    d.text.insert(d.text.end(), utf8.begin(), utf8.end());
}

void MemColumn::AppendBytes(QByteArray value)
{
    Data &d = Own();
    if (StoreOf(ftype) != Store::Bytes)
        WrongStore(ftype);
    d.null.push_back(0);
    d.bytes.push_back(std::move(value));
}

MemValue MemColumn::Get(int row) const
{
    MemValue v;
    const auto r = size_t(row);
    // A null row still delivers its stored value, so callers must look at the null flag first.
    v.null = fd->null[r] != 0;
    switch (StoreOf(ftype)) {
    case Store::Integers:
        v.integer = fd->integers[r];
        break;
    case Store::Numbers:
        v.number = fd->numbers[r];
        break;
    case Store::Strings:
        v.text = StringAt(row);
        break;
    case Store::Bytes:
        v.bytes = fd->bytes[r];
        break;
    }
    return v;
}

void MemColumn::Set(int row, const MemValue &value)
{
    Data &d = Own();
    const auto r = size_t(row);
    // A null also resets the stored value, so the old one does not linger behind the flag. Only
    // the member for the column's type is read; a value filled for another type is not detected.
    d.null[r] = value.null ? 1 : 0;
    switch (StoreOf(ftype)) {
    case Store::Integers:
        d.integers[r] = value.null ? 0 : value.integer;
        break;
    case Store::Numbers:
        d.numbers[r] = value.null ? 0 : value.number;
        break;
    case Store::Strings:
        PutText(row, value.null ? QByteArray() : value.text.toUtf8());
        break;
    case Store::Bytes:
        d.bytes[r] = value.null ? QByteArray() : value.bytes;
        break;
    }
}

void MemColumn::Insert(int row, const MemValue &value)
{
    Data &d = Own();
    const auto r = std::ptrdiff_t(row);
    // Opens an empty null row in each vector in use, which Set then overwrites; a row equal to
    // Count() appends. For texts only start and length shift, the bytes in the buffer stay where
    // they are.
    d.null.insert(d.null.begin() + r, 1);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        d.integers.insert(d.integers.begin() + r, 0);
        break;
    case Store::Numbers:
        d.numbers.insert(d.numbers.begin() + r, 0);
        break;
    case Store::Strings:
        d.start.insert(d.start.begin() + r, qsizetype(d.text.size()));
        d.length.insert(d.length.begin() + r, 0);
        break;
    case Store::Bytes:
        d.bytes.insert(d.bytes.begin() + r, QByteArray());
        break;
    }
    Set(row, value);
}

void MemColumn::Erase(int row)
{
    Data &d = Own();
    const auto r = std::ptrdiff_t(row);
    d.null.erase(d.null.begin() + r);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        d.integers.erase(d.integers.begin() + r);
        break;
    case Store::Numbers:
        d.numbers.erase(d.numbers.begin() + r);
        break;
    case Store::Strings:
        // The length must be counted as garbage before its entry is erased; the bytes themselves
        // stay in the buffer.
        d.garbage += d.length[size_t(row)];
        d.start.erase(d.start.begin() + r);
        d.length.erase(d.length.begin() + r);
        Compact();
        break;
    case Store::Bytes:
        d.bytes.erase(d.bytes.begin() + r);
        break;
    }
}

void MemColumn::Clear()
{
    Resize(0);
}

void MemColumn::Resize(int rows)
{
    // Emptying shared values leaves them to the other copies: nothing to copy first.
    if (rows == 0 && fd.use_count() > 1) {
        fd = std::make_shared<Data>();
        return;
    }
    Data &d = Own();
    const auto n = size_t(rows);
    // Only added rows get the null flag 1; existing rows keep theirs.
    d.null.resize(n, 1);
    switch (StoreOf(ftype)) {
    case Store::Integers:
        d.integers.resize(n, 0);
        break;
    case Store::Numbers:
        d.numbers.resize(n, 0);
        break;
    case Store::Strings:
        if (n < d.start.size()) {
            for (size_t r = n; r < d.start.size(); ++r)
                d.garbage += d.length[r];
            d.start.resize(n);
            d.length.resize(n);
            // With no rows left the whole buffer is unused, so it is emptied here even when the
            // garbage is below Compact's threshold.
            if (n == 0) {
                d.text.clear();
                d.garbage = 0;
            }
            Compact();
        } else {
            d.start.resize(n, qsizetype(d.text.size()));
            d.length.resize(n, 0);
        }
        break;
    case Store::Bytes:
        d.bytes.resize(n);
        break;
    }
}

void MemColumn::PutText(int row, QByteArrayView utf8)
{
    Data &d = Own();
    const auto r = size_t(row);
    // If the old text has 5 bytes, a new one of 3 overwrites it in place and leaves 2 as garbage;
    // one of 8 goes to the end and leaves all 5.
    if (utf8.size() <= d.length[r]) { // fits where the old text was
        std::copy(utf8.begin(), utf8.end(), d.text.begin() + d.start[r]);
        d.garbage += d.length[r] - int(utf8.size());
        d.length[r] = int(utf8.size());
    } else {
        d.garbage += d.length[r];
        d.start[r] = qsizetype(d.text.size());
        d.length[r] = int(utf8.size());
        d.text.insert(d.text.end(), utf8.begin(), utf8.end());
    }
    Compact();
}

// Rewrites the text buffer once more than half of it is no longer referred to, so that a table
// edited for a long time does not grow without bound.
void MemColumn::Compact()
{
    Data &d = Own();
    // Small amounts are left alone, as a rewrite copies all live text. With 5000 bytes of garbage,
    // a buffer of 9000 is rewritten and one of 12000 is not.
    if (d.garbage < 4096 || d.garbage * 2 < qsizetype(d.text.size()))
        return;
    std::vector<char> text;
    // What is not garbage is exactly what the rows refer to, so the new buffer needs no growth as
    // long as the count is right.
    text.reserve(d.text.size() - size_t(d.garbage));
    for (size_t r = 0; r < d.start.size(); ++r) {
        const qsizetype start = qsizetype(text.size());
        text.insert(text.end(), d.text.begin() + d.start[r],
                    d.text.begin() + d.start[r] + d.length[r]);
        // Replaced only after the copy, which still needs the old start.
        d.start[r] = start;
    }
    d.text = std::move(text);
    d.garbage = 0;
}
