#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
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
// type's native values and one null flag per row. Filling goes column by column through the
// Append functions, which is what makes a server answer cheap to load.
class MemColumn
{
public:
    explicit MemColumn(FieldType type);

    FieldType Type() const { return ftype; }
    int Count() const { return int(fnull.size()); }

    void Reserve(int rows);
    void AppendNull();
    void AppendInteger(qint64 value);   // Integer, LargeInt, Boolean
    void AppendFloat(double value);     // Float, DateTime
    void AppendString(QString value);   // String
    void AppendBytes(QByteArray value); // Blob

    bool IsNull(int row) const { return fnull[size_t(row)] != 0; }
    qint64 IntegerAt(int row) const { return fintegers[size_t(row)]; }
    double FloatAt(int row) const { return fnumbers[size_t(row)]; }
    const QString &StringAt(int row) const { return fstrings[size_t(row)]; }
    const QByteArray &BytesAt(int row) const { return fbytes[size_t(row)]; }

    MemValue Get(int row) const;
    void Set(int row, const MemValue &value);
    void Insert(int row, const MemValue &value);
    void Erase(int row);
    void Clear();
    // Makes the column hold exactly `rows` rows; new rows are null.
    void Resize(int rows);

private:
    FieldType ftype;
    std::vector<std::uint8_t> fnull;
    std::vector<qint64> fintegers;
    std::vector<double> fnumbers;
    std::vector<QString> fstrings;
    std::vector<QByteArray> fbytes;
};
