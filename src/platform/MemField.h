#pragma once

#include "platform/MemColumn.h"

#include <QString>
#include <QVariant>

#include <functional>

class MemTable;

// Data fields hold what is loaded or posted; calculated fields are filled by the table's
// calculated-fields handler (see MemTable::SetOnCalcFields) and are never copied between tables.
enum class FieldKind { Data, Calculated };

// One field of a MemTable: its definition, its presentation (label, format, visibility) and typed
// access to the value of the table's current record. A field belongs to its table and lives as
// long as the table keeps the field; references stay valid until the fields are cleared.
//
// Reading converts as store staff expect from the platform's data sets: a null reads as "", 0,
// 0.0, false; a float as text uses the German decimal comma; a Boolean as text is "True"/"False".
// Writing requires the table in edit or insert state and converts the other way; a value that
// does not convert raises EMemTableError naming the field.
class MemField
{
public:
    MemField(MemTable &table, QString name, FieldType type, int size, FieldKind kind);

    const QString &FieldName() const { return fname; }
    FieldType DataType() const { return fcolumn.Type(); }
    FieldKind Kind() const { return fkind; }
    // Declared size of a text field (characters); informative only, values are never cut.
    int Size() const { return fsize; }
    int Index() const { return findex; }
    MemTable &Table() const { return *ftable; }

    // The column caption; the field name until set.
    const QString &DisplayLabel() const;
    void SetDisplayLabel(const QString &label);
    // A format of the platform's kind: "0.00", ",0.0%", "#,##0.00 €" for numbers (sections for
    // positive;negative;zero), "dd.MM.yyyy hh:nn" for date-times. Text fields ignore it.
    const QString &DisplayFormat() const { return fdisplayFormat; }
    void SetDisplayFormat(const QString &format);
    // A float field with the currency flag shows as money ("1.234,50 €") when it has no format.
    bool Currency() const { return fcurrency; }
    void SetCurrency(bool currency);
    bool Visible() const { return fvisible; }
    void SetVisible(bool visible);
    // Only carried (the wire's nullable flag); nothing checks it.
    bool Required() const { return frequired; }
    void SetRequired(bool required) { frequired = required; }

    // The value of the current record (the edit buffer while editing).
    bool IsNull() const;
    QString AsString() const;
    qint32 AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const;
    QByteArray AsBytes() const;
    // Null is an invalid QVariant; date-times are day numbers (double).
    QVariant AsVariant() const;
    // The text a grid shows: the value through the display format.
    QString DisplayText() const;

    void SetAsString(const QString &value);
    void SetAsInteger(qint32 value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(double dayNumber);
    void SetAsBytes(const QByteArray &value);
    void SetAsVariant(const QVariant &value);
    void Clear();

    // Runs after every change of this field's value through a setter.
    using ChangeHandler = std::function<void(MemField &)>;
    const ChangeHandler &OnChange() const { return fonChange; }
    void SetOnChange(ChangeHandler handler) { fonChange = std::move(handler); }

    // The same readings for a given physical row, used by views and sorting without moving the
    // cursor.
    QString StringAt(int row) const;
    QVariant VariantAt(int row) const;
    QString DisplayTextAt(int row) const;

    // The stored values, for bulk loading and fast readers.
    MemColumn &Column() { return fcolumn; }
    const MemColumn &Column() const { return fcolumn; }

private:
    friend class MemTable;

    MemValue Current() const;
    void Assign(MemValue value);
    [[noreturn]] void InvalidValue(const QString &text) const;
    MemValue FromString(const QString &text) const;
    MemValue FromInteger(qint64 value) const;
    MemValue FromFloat(double value) const;
    MemValue FromBoolean(bool value) const;
    MemValue FromVariant(const QVariant &value) const;

    MemTable *ftable; // not owned: the table owns its fields
    QString fname;
    int fsize;
    FieldKind fkind;
    int findex = 0;
    QString fdisplayLabel;
    QString fdisplayFormat;
    bool fcurrency = false;
    bool fvisible = true;
    bool frequired = false;
    ChangeHandler fonChange;
    MemColumn fcolumn;
};
