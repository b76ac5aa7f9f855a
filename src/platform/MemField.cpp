/*
 * Converts between the typed values a column stores and the types callers read or write. A reading
 * without a row argument takes its value from the edit buffer or from a stored row, depending on
 * the table's state, and converts it by the column's type. A setter first builds a MemValue of the
 * field's type, so a failed conversion changes nothing, and then passes it to Assign(), which
 * checks the state and chooses the place to write. Edits stay in the table's buffer until
 * MemTable::Post() stores them. The functions that take a row read the column directly and ignore
 * cursor and buffer.
 */
#include "platform/MemField.h"

#include "platform/MemTable.h"
#include "platform/ValueText.h"

#include <cmath>
#include <limits>

namespace {
QString BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The text of a stored value without display format.
QString PlainText(FieldType type, const MemValue &v)
{
    // Null is tested before the type, so a null of any type reads as an empty text and never as
    // "0" or "False".
    if (v.null)
        return QString();
    switch (type) {
    case FieldType::String:
        return v.text;
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.integer);
    case FieldType::Float:
        return ValueText::FromFloat(v.number);
    case FieldType::Boolean:
        // A Boolean has no member of its own in MemValue; it lives in integer, where 0 is false.
        return BooleanText(v.integer != 0);
    case FieldType::DateTime:
        return ValueText::FromDateTime(v.number);
    case FieldType::Blob:
        return QString::fromUtf8(v.bytes);
    }
    return QString();
}

// Keeps the field's own type where PlainText() would give text. Date-times stay day numbers, so a
// caller cannot tell them from floats by the variant alone.
QVariant VariantOf(FieldType type, const MemValue &v)
{
    if (v.null)
        return QVariant();
    switch (type) {
    case FieldType::String:
        return v.text;
    case FieldType::Integer:
        // Narrowed so that the variant carries a 32-bit integer and not a LargeInt; FromInteger()
        // has already range-checked what came in through a setter.
        return QVariant(qint32(v.integer));
    case FieldType::LargeInt:
        return QVariant(v.integer);
    case FieldType::Float:
    case FieldType::DateTime:
        return QVariant(v.number);
    case FieldType::Boolean:
        return QVariant(v.integer != 0);
    case FieldType::Blob:
        return QVariant(v.bytes);
    }
    return QVariant();
}
} // namespace

// The field is not usable on its own yet: MemTable::AddField() still sets findex and sizes the
// column to the table's row count.
MemField::MemField(MemTable &table, QString name, FieldType type, int size, FieldKind kind)
    : ftable(&table)
    , fname(std::move(name))
    , fsize(size)
    , fkind(kind)
    , fcolumn(type)
{}

const QString &MemField::DisplayLabel() const
{
    return fdisplayLabel.isEmpty() ? fname : fdisplayLabel;
}

void MemField::SetDisplayLabel(const QString &label)
{
    fdisplayLabel = label;
    // A caption is not row data, so observers get a full reset here, where a new format only needs
    // AllRowsChanged().
    ftable->Notify([](MemTableObserver *o) {
        o->TableAboutToReset();
        o->TableReset();
    });
}

void MemField::SetDisplayFormat(const QString &format)
{
    fdisplayFormat = format;
    ftable->Notify([](MemTableObserver *o) { o->AllRowsChanged(); });
}

void MemField::SetCurrency(bool currency)
{
    fcurrency = currency;
    ftable->Notify([](MemTableObserver *o) { o->AllRowsChanged(); });
}

void MemField::SetVisible(bool visible)
{
    if (fvisible == visible)
        return;
    // The flag changes between the two notices, so observers still see the old set of visible
    // fields in the first and the new one in the second.
    ftable->Notify([](MemTableObserver *o) { o->TableAboutToReset(); });
    fvisible = visible;
    ftable->Notify([](MemTableObserver *o) { o->TableReset(); });
}

// The single place that decides which value a reading without a row means. In edit or insert state
// it is the buffer, in a calculating or filter handler the row being worked on, otherwise the
// cursor's row.
MemValue MemField::Current() const
{
    ftable->CheckActive();
    // findex is also the slot in fbuffer, because StartBuffer() fills the buffer in field order.
    if (ftable->ReadsBuffer())
        return ftable->fbuffer[size_t(findex)];
    const int row = ftable->ValueRow();
    // An open table without a current record reads as null instead of raising an error.
    if (row < 0)
        return MemValue();
    return fcolumn.Get(row);
}

bool MemField::IsNull() const
{
    return Current().null;
}

QString MemField::AsString() const
{
    return PlainText(DataType(), Current());
}

qint32 MemField::AsInteger() const
{
    const qint64 v = AsLargeInt();
    // The range is checked before narrowing: 3000000000 raises an error instead of wrapping to a
    // negative number.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        InvalidValue(QString::number(v));
    return qint32(v);
}

qint64 MemField::AsLargeInt() const
{
    const MemValue v = Current();
    if (v.null)
        return 0;
    switch (DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return v.integer;
    case FieldType::Float:
    case FieldType::DateTime:
        // Written as a negated "less than" so that NaN is refused too, since comparisons with NaN
        // are false. The limit lies just below 2^63, about 9.223e18, so the rounded result fits
        // into qint64.
        if (!(std::fabs(v.number) < 9.2e18))
            InvalidValue(ValueText::FromFloat(v.number));
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(v.number);
    case FieldType::String:
    case FieldType::Blob: {
        const QString text = PlainText(DataType(), v).trimmed();
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, while "4,5" or an empty text
        // raises an error. Only a null reads as 0 without complaint.
        const qint64 n = text.toLongLong(&ok);
        if (!ok)
            InvalidValue(text);
        return n;
    }
    }
    return 0;
}

double MemField::AsFloat() const
{
    const MemValue v = Current();
    if (v.null)
        return 0;
    switch (DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        // A double holds integers exactly only up to 2^53, so larger LargeInt values can lose
        // their last digits here.
        return double(v.integer);
    case FieldType::Float:
    case FieldType::DateTime:
        return v.number;
    case FieldType::String:
    case FieldType::Blob: {
        const QString text = PlainText(DataType(), v);
        const auto n = ValueText::ToFloat(text);
        if (!n)
            InvalidValue(text);
        return *n;
    }
    }
    return 0;
}

bool MemField::AsBoolean() const
{
    const MemValue v = Current();
    if (v.null)
        return false;
    switch (DataType()) {
    case FieldType::Boolean:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.integer != 0;
    case FieldType::Float:
    case FieldType::DateTime:
        // Anything but zero counts as true, so 0.5 is true; nothing is rounded first.
        return v.number != 0;
    case FieldType::String:
    case FieldType::Blob: {
        const MemValue b = FromString(PlainText(DataType(), v));
        return b.integer != 0;
    }
    }
    return false;
}

double MemField::AsDateTime() const
{
    const MemValue v = Current();
    if (v.null)
        return 0;
    if (DataType() == FieldType::String || DataType() == FieldType::Blob) {
        const QString text = PlainText(DataType(), v);
        const auto d = ValueText::ToDateTime(text);
        if (!d)
            InvalidValue(text);
        return *d;
    }
    // A Boolean has no meaning as a date, so it raises an error. A null Boolean has already
    // returned 0 above.
    if (DataType() == FieldType::Boolean)
        InvalidValue(PlainText(DataType(), v));
    // Numbers are taken as day numbers unchanged.
    return AsFloat();
}

QByteArray MemField::AsBytes() const
{
    const MemValue v = Current();
    // Blob bytes go out untouched; other types give the UTF-8 form of their plain text, without
    // display format.
    if (DataType() == FieldType::Blob)
        return v.bytes;
    return PlainText(DataType(), v).toUtf8();
}

QVariant MemField::AsVariant() const
{
    return VariantOf(DataType(), Current());
}

QString MemField::DisplayText() const
{
    // -1 stands for "no stored row to show": either the value is in the edit buffer or there is no
    // current record. Both go on to Current(), which also raises the error for a closed table.
    const int row = ftable->ReadsBuffer() ? -1 : ftable->ValueRow();
    if (row >= 0)
        return DisplayTextAt(row);
    const MemValue v = Current();
    if (v.null)
        return QString();
    // DisplayTextAt() makes the same choices for stored rows. The two must be changed together, or
    // a cell would look different while it is being edited.
    switch (DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return fdisplayFormat.isEmpty() ? PlainText(DataType(), v)
                                        : ValueText::FormatFloat(fdisplayFormat, double(v.integer));
    case FieldType::Float:
        if (!fdisplayFormat.isEmpty())
            return ValueText::FormatFloat(fdisplayFormat, v.number);
        // The currency flag counts only when no display format is set; a format wins.
        return fcurrency ? ValueText::FromCurrency(v.number) : PlainText(DataType(), v);
    case FieldType::DateTime:
        return ValueText::FormatDateTime(fdisplayFormat, v.number);
    default:
        return PlainText(DataType(), v);
    }
}

// The row is a physical row of the column, not a record position in the filtered and sorted view.
// The table's state is not checked.
QString MemField::StringAt(int row) const
{
    return PlainText(DataType(), fcolumn.Get(row));
}

QVariant MemField::VariantAt(int row) const
{
    return VariantOf(DataType(), fcolumn.Get(row));
}

QString MemField::DisplayTextAt(int row) const
{
    if (fcolumn.IsNull(row))
        return QString();
    switch (DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Without a format the integer is printed directly and keeps all its digits; with one it
        // passes through double.
        return fdisplayFormat.isEmpty()
                       ? QString::number(fcolumn.IntegerAt(row))
                       : ValueText::FormatFloat(fdisplayFormat, double(fcolumn.IntegerAt(row)));
    case FieldType::Float:
        if (!fdisplayFormat.isEmpty())
            return ValueText::FormatFloat(fdisplayFormat, fcolumn.FloatAt(row));
        return fcurrency ? ValueText::FromCurrency(fcolumn.FloatAt(row))
                         : ValueText::FromFloat(fcolumn.FloatAt(row));
    case FieldType::DateTime:
        return ValueText::FormatDateTime(fdisplayFormat, fcolumn.FloatAt(row));
    default:
        return StringAt(row);
    }
}

// Does not return, so callers need no return after it and may go on to use a conversion result, as
// in the *n that follows a failed check.
void MemField::InvalidValue(const QString &text) const
{
    // All three texts go into one arg() call, which replaces them in a single pass. With chained
    // calls a "%2" inside the offending text would be filled in as well.
    throw EMemTableError(QStringLiteral("\"%1\" ist kein gültiger Wert für das Feld \"%2\" (%3)")
                                 .arg(text, fname, FieldTypeName(DataType())));
}

MemValue MemField::FromString(const QString &text) const
{
    MemValue v;
    // Text never becomes null here: an empty text is stored as an empty String value, and for an
    // Integer field it raises an error. Clear() is the way to null.
    v.null = false;
    switch (DataType()) {
    case FieldType::String:
        v.text = text;
        return v;
    case FieldType::Blob:
        v.bytes = text.toUtf8();
        return v;
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        v.integer = text.trimmed().toLongLong(&ok);
        if (!ok)
            InvalidValue(text);
        // Parsed with 64 bits first, so that FromInteger() can apply the narrower range:
        // "3000000000" suits a LargeInt field but raises an error for an Integer field.
        return FromInteger(v.integer);
    }
    case FieldType::Float: {
        const auto n = ValueText::ToFloat(text);
        if (!n)
            InvalidValue(text);
        v.number = *n;
        return v;
    }
    case FieldType::DateTime: {
        const auto d = ValueText::ToDateTime(text);
        if (!d)
            InvalidValue(text);
        v.number = *d;
        return v;
    }
    case FieldType::Boolean: {
        // Case and surrounding blanks do not matter, so " JA " is true. Any word outside the two
        // lists raises an error instead of counting as false.
        const QString t = text.trimmed().toLower();
        if (t == u"true" || t == u"t" || t == u"1" || t == u"ja")
            v.integer = 1;
        else if (t == u"false" || t == u"f" || t == u"0" || t == u"nein")
            v.integer = 0;
        else
            InvalidValue(text);
        return v;
    }
    }
    return v;
}

MemValue MemField::FromInteger(qint64 value) const
{
    MemValue v;
    v.null = false;
    switch (DataType()) {
    case FieldType::Integer:
        if (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max())
            InvalidValue(QString::number(value));
        v.integer = value;
        return v;
    case FieldType::LargeInt:
        v.integer = value;
        return v;
    case FieldType::Boolean:
        // Reduced to 0 or 1, because Locate() compares the stored integers and a true stored as 5
        // would not match a true stored as 1.
        v.integer = value != 0;
        return v;
    case FieldType::Float:
    case FieldType::DateTime:
        v.number = double(value);
        return v;
    case FieldType::String:
        v.text = QString::number(value);
        return v;
    case FieldType::Blob:
        v.bytes = QByteArray::number(value);
        return v;
    }
    return v;
}

MemValue MemField::FromFloat(double value) const
{
    switch (DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Refuses NaN and values too large for qint64 before llround(), whose result would be
        // unspecified for them. FromInteger() then checks the range of an Integer field.
        if (!(std::fabs(value) < 9.2e18))
            InvalidValue(ValueText::FromFloat(value));
        return FromInteger(std::llround(value));
    case FieldType::Boolean:
        // InvalidValue() throws, so control does not fall into the text case below.
        InvalidValue(ValueText::FromFloat(value));
    case FieldType::String:
    case FieldType::Blob:
        return FromString(ValueText::FromFloat(value));
    case FieldType::Float:
    case FieldType::DateTime:
        break;
    }
    MemValue v;
    v.null = false;
    v.number = value;
    return v;
}

MemValue MemField::FromBoolean(bool value) const
{
    switch (DataType()) {
    case FieldType::String:
    case FieldType::Blob:
        return FromString(BooleanText(value));
    // A date-time field refuses a Boolean; the numeric types left to the default branch store it
    // as 1 or 0.
    case FieldType::DateTime:
        InvalidValue(BooleanText(value));
    default:
        return FromInteger(value ? 1 : 0);
    }
}

// All setters and Clear() end here. The value must already have the field's type, because nothing
// is converted from this point on.
void MemField::Assign(MemValue value)
{
    ftable->CheckActive();
    // Tested before CheckWritable(), so calculated fields can be filled in a read-only table too.
    // The value goes straight into the column at the row being calculated, without buffer or
    // change handler.
    if (ftable->State() == TableState::CalcFields) {
        if (fkind != FieldKind::Calculated)
            throw EMemTableError(
                    QStringLiteral("Das Feld \"%1\" kann beim Berechnen nicht geändert werden")
                            .arg(fname));
        fcolumn.Set(ftable->fspecialRow, value);
        return;
    }
    // Browse state and filter handlers are refused here, since only edit and insert state have a
    // buffer to write to.
    if (!ftable->ReadsBuffer())
        throw EMemTableError(
                QStringLiteral("Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus "
                               "(Feld \"%1\")")
                        .arg(fname));
    ftable->CheckWritable();
    ftable->fbuffer[size_t(findex)] = std::move(value);
    // Runs after the buffer has been written, so the change handler reads the new value. Column,
    // sort order and filter do not react until Post().
    ftable->FieldChanged(*this);
}

void MemField::SetAsString(const QString &value)
{
    Assign(FromString(value));
}

void MemField::SetAsInteger(qint32 value)
{
    Assign(FromInteger(value));
}

void MemField::SetAsLargeInt(qint64 value)
{
    Assign(FromInteger(value));
}

void MemField::SetAsFloat(double value)
{
    Assign(FromFloat(value));
}

void MemField::SetAsBoolean(bool value)
{
    Assign(FromBoolean(value));
}

void MemField::SetAsDateTime(double dayNumber)
{
    // Text fields must receive a date text; FromFloat() would write the bare day number into them.
    // An Integer field gets the rounded day, so 45000.75 becomes 45001.
    if (DataType() == FieldType::String || DataType() == FieldType::Blob)
        Assign(FromString(ValueText::FromDateTime(dayNumber)));
    else
        Assign(FromFloat(dayNumber));
}

void MemField::SetAsBytes(const QByteArray &value)
{
    Assign(FromVariant(QVariant(value)));
}

MemValue MemField::FromVariant(const QVariant &value) const
{
    if (value.isNull())
        return MemValue();
    // The variant's own type picks the route, and the chosen function then converts to the field's
    // type.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FromBoolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return FromInteger(value.toLongLong());
    case QMetaType::ULongLong:
        // A value above the signed maximum, such as 9223372036854775808, would turn negative in
        // toLongLong(), so it raises an error first.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            InvalidValue(value.toString());
        return FromInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FromFloat(value.toDouble());
    case QMetaType::QByteArray:
        // Blob bytes are stored as they are. Going through text would decode and re-encode them as
        // UTF-8 and damage bytes that are not valid UTF-8.
        if (DataType() == FieldType::Blob) {
            MemValue v;
            v.null = false;
            v.bytes = value.toByteArray();
            return v;
        }
        return FromString(QString::fromUtf8(value.toByteArray()));
    default:
        return FromString(value.toString());
    }
}

void MemField::SetAsVariant(const QVariant &value)
{
    Assign(FromVariant(value));
}

// Null is written under the same state rules as any other value.
void MemField::Clear()
{
    Assign(MemValue());
}
