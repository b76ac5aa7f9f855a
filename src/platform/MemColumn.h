#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The value types of the in-memory tables. Date-times are day numbers (days since 1899-12-30, the
// time of day as the fraction), as everywhere in the program; the wire's date and time columns
// read as date-times.
enum class FieldType { String, Integer, LargeInt, Float, Boolean, DateTime, Blob };

// Short German name of a type, for error texts.
QString FieldTypeName(FieldType type);

// One cell outside the columns: the edit buffer of a record and the unit of row copies. Only the
// member that belongs to the column's type is used.
struct MemValue
{
    bool null = true;
    qint64 integer = 0; // Integer, LargeInt, Boolean
    double number = 0;  // Float, DateTime
    QString text;       // String
    QByteArray bytes;   // Blob
};

// The values of one field for all rows, in physical row order: one contiguous vector of the
// type's native values and one null flag per row. The texts of a text column share one UTF-8
// buffer, the wire's own encoding: filling it from an answer is a copy, a long list is a handful
// of allocations instead of one per cell, and it takes half the memory of UTF-16; a text becomes
// a QString when it is read. Filling goes column by column through the Append functions, which is
// what makes a server answer cheap to load.
class MemColumn
{
public:
    explicit MemColumn(FieldType type);

    FieldType Type() const { return ftype; }
    int Count() const { return int(fd->null.size()); }

    void Reserve(int rows);
    // Room for this many more bytes of UTF-8 text, so that filling a text column does not move
    // its buffer again and again.
    void ReserveText(qsizetype bytes);
    void AppendNull();
    void AppendInteger(qint64 value);     // Integer, LargeInt, Boolean
    void AppendFloat(double value);       // Float, DateTime
    void AppendString(QStringView value); // String
    // Text straight from the wire; `utf8` must be valid UTF-8 (the JSON parser checks it).
    void AppendUtf8(std::string_view utf8);
    void AppendBytes(QByteArray value); // Blob

    bool IsNull(int row) const { return fd->null[size_t(row)] != 0; }
    qint64 IntegerAt(int row) const { return fd->integers[size_t(row)]; }
    double FloatAt(int row) const { return fd->numbers[size_t(row)]; }
    QString StringAt(int row) const { return QString::fromUtf8(Utf8At(row)); }
    QByteArrayView Utf8At(int row) const
    {
        return QByteArrayView(fd->text.data() + fd->start[size_t(row)], fd->length[size_t(row)]);
    }
    const QByteArray &BytesAt(int row) const { return fd->bytes[size_t(row)]; }

    class Fill;

    MemValue Get(int row) const;
    void Set(int row, const MemValue &value);
    void Insert(int row, const MemValue &value);
    void Erase(int row);
    void Clear();
    // Makes the column hold exactly `rows` rows; new rows are null.
    void Resize(int rows);

private:
    // The values. Copies of a column share them until one of the copies changes: handing a
    // loaded table to a list or a copy of a page costs a reference, not a copy of every value.
    struct Data
    {
        std::vector<std::uint8_t> null;
        std::vector<qint64> integers;
        std::vector<double> numbers;
        std::vector<char> text;       // UTF-8 texts of all rows; a changed text goes to the end
        std::vector<qsizetype> start; // per row: where its text starts in text
        std::vector<int> length;      // per row: its length in bytes
        qsizetype garbage = 0;        // bytes no row refers to any more
        std::vector<QByteArray> bytes;
    };

    // Which of Data's vectors holds a type's values.
    enum class Store { Integers, Numbers, Strings, Bytes };
    static Store StoreOf(FieldType type);
    // Appends an empty row: its null flag and an empty value in the store of its type.
    static void PushNull(Data &d, Store store)
    {
        d.null.push_back(1);
        switch (store) {
        case Store::Integers:
            d.integers.push_back(0);
            break;
        case Store::Numbers:
            d.numbers.push_back(0);
            break;
        case Store::Strings:
            d.start.push_back(qsizetype(d.text.size()));
            d.length.push_back(0);
            break;
        case Store::Bytes:
            d.bytes.emplace_back();
            break;
        }
    }

    // The values for a change: a copy of its own first while they are shared.
    Data &Own();
    void PutText(int row, QByteArrayView utf8);
    void Compact();

    FieldType ftype;
    std::shared_ptr<Data> fd;
};

// Appends a long run of values to one column, as a reader of a server answer does: the column's
// stores are made its own and sized for all rows once, and each value is written in place. The
// single Append functions check sharing and type and grow their vectors per value, which costs as
// much as reading the value on a list of ten thousand rows. The column must not be changed or
// read any other way while the fill runs; once the fill ends (also by an exception), the column
// holds exactly the rows appended, and no more than announced are needed (more cost a move).
class MemColumn::Fill
{
public:
    // Room for `rows` more rows, and in a text column for `textBytes` more bytes of text.
    Fill(MemColumn &column, int rows, qsizetype textBytes = 0);
    ~Fill();
    Fill(const Fill &) = delete;
    Fill &operator=(const Fill &) = delete;

    void Null()
    {
        const size_t row = Next();
        fnull[row] = 1;
        // The stores' empty values are already in place, except where a text would start.
        if (fstore == Store::Strings)
            fd.start[row] = qsizetype(fd.text.size());
    }
    // The announced rows not yet filled, to be written in place by a reader that counts its rows
    // itself (a long numeric column is read fastest that way): their null flags, all clear, and
    // their values in the type's store, all empty. Filled(n) then keeps the first n of them.
    std::uint8_t *NullFlags() { return fnull + frow; }
    qint64 *Integers() // Integer, LargeInt, Boolean
    {
        Expect(Store::Integers);
        return fints + frow;
    }
    double *Floats() // Float, DateTime
    {
        Expect(Store::Numbers);
        return fnumbers + frow;
    }
    // How many of them there are; a reader writes no more than that.
    size_t Left() const { return fend - frow; }
    // `rows` at most Left().
    void Filled(size_t rows) { frow += rows; }
    // `utf8` must be valid UTF-8, as for AppendUtf8.
    void Utf8(std::string_view utf8)
    {
        Expect(Store::Strings);
        const size_t row = Next();
        fd.start[row] = qsizetype(fd.text.size());
        fd.length[row] = int(utf8.size());
        fd.text.insert(fd.text.end(), utf8.begin(), utf8.end());
    }
    void Bytes(QByteArray value) // Blob
    {
        Expect(Store::Bytes);
        fd.bytes[Next()] = std::move(value);
    }

private:
    void Expect(Store store) const
    {
        if (store != fstore)
            WrongStore();
    }
    [[noreturn]] void WrongStore() const;
    // The row to write next, its null flag cleared and its value empty.
    size_t Next()
    {
        if (frow == fend)
            Grow();
        return frow++;
    }
    void Grow();
    // Sizes the null flags and the type's store to `rows` rows; new rows are empty and not null.
    void Size(size_t rows);

    Data &fd;
    FieldType ftype;
    Store fstore;
    size_t frow = 0; // the next row to write
    size_t fend = 0; // rows the stores are sized for
    // Where the values go, kept here so that a write does not go through the vector each time.
    std::uint8_t *fnull = nullptr;
    qint64 *fints = nullptr;
    double *fnumbers = nullptr;
};
