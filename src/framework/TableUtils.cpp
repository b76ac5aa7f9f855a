/*
 * Helpers that work on a MemTable through its field, cursor and edit calls. The format setters go
 * through FieldOfType, so a missing or differently typed field is skipped, while the value readers
 * and typed setters look their field up with FieldByName. The reading loops move the table's own
 * cursor to the end, so a caller that needs its current record has to find it again. The TVTHelper
 * value setters share EditField, which pairs Edit with Post or Cancel.
 */
#include "framework/TableUtils.h"

#include "framework/HelperDebug.h"

namespace {

MemField *FieldOfType(MemTable &vt, const QString &fieldname, FieldType type)
{
    MemField *f = vt.FindField(fieldname);
    return f && f->DataType() == type ? f : nullptr;
}

void SetFormat(MemTable &vt, const QStringList &fieldnames, FieldType type, const QString &format)
{
    for (const QString &name : fieldnames)
        if (MemField *f = FieldOfType(vt, name, type))
            f->SetDisplayFormat(format);
}

// Pairs DisableControls with EnableControls for a scope, so the views come back also when a row
// operation or callback throws. A copy would call EnableControls a second time, hence no copying.
class QuietTable
{
public:
    explicit QuietTable(MemTable &table)
        : ftable(table)
    {
        ftable.DisableControls();
    }
    ~QuietTable() { ftable.EnableControls(); }
    QuietTable(const QuietTable &) = delete;
    QuietTable &operator=(const QuietTable &) = delete;

private:
    MemTable &ftable;
};

// An exception from the lookup, the setter or Post cancels the edit and travels on to the caller.
// Edit stands outside the try because a failed Edit leaves nothing to cancel.
template<typename Set>
void EditField(MemTable &vt, const QString &afield, Set &&set)
{
    vt.Edit();
    try {
        set(vt.FieldByName(afield));
        vt.Post();
    } catch (...) {
        vt.Cancel();
        throw;
    }
}

} // namespace

void TrySetCurrency(MemTable &vt, const QString &fieldname)
{
    if (MemField *f = FieldOfType(vt, fieldname, FieldType::Float))
        f->SetCurrency(true);
}

void TrySetPercentage(MemTable &vt, const QString &fieldname)
{
    SetFormat(vt, {fieldname}, FieldType::Float, QStringLiteral("0.00 %"));
}

void TrySetDateTimeShort(MemTable &vt, const QString &fieldname)
{
    SetFormat(vt, {fieldname}, FieldType::DateTime, QStringLiteral("dd.MM.yyyy hh:nn"));
}

void PercFormat(MemTable &vt, const QStringList &fieldnames)
{
    SetFormat(vt, fieldnames, FieldType::Float, QStringLiteral(",0.0%"));
}

void RoundOneDecFormat(MemTable &vt, const QStringList &fieldnames)
{
    SetFormat(vt, fieldnames, FieldType::Float, QStringLiteral(",0"));
}

void VTClear(MemTable &vt)
{
    vt.Close();
    vt.ClearFields();
}

void EmptyVT(MemTable &vt)
{
    if (!vt.Active())
        return;
    // The shortcut is only for unfiltered tables; under a filter, rows go one by one so that
    // hidden ones survive.
    if (!vt.Filtered()) {
        vt.EmptyTable();
        return;
    }
    QuietTable quiet(vt);
    // From the end, so that no row behind a deleted one has to move up.
    while (!vt.IsEmpty()) {
        vt.Last();
        vt.Delete();
    }
}

std::vector<qint32> FieldsIntToArray(MemTable &ds, const QString &fieldname)
{
    std::vector<qint32> values;
    if (!ds.Active())
        return values;
    const MemField &f = ds.FieldByName(fieldname);
    // Only a size hint; Eof decides how many values are read.
    values.reserve(size_t(ds.RecordCount()));
    for (ds.First(); !ds.Eof(); ds.Next())
        values.push_back(f.AsInteger());
    return values;
}

double SumFields(MemTable &ds, const QString &fieldname)
{
    double sum = 0;
    if (!ds.Active())
        return sum;
    const MemField &f = ds.FieldByName(fieldname);
    for (ds.First(); !ds.Eof(); ds.Next())
        sum += f.AsFloat();
    return sum;
}

void ForEachRecordInDataset(MemTable &d, const TDatasetForEachProc &proc)
{
    QuietTable quiet(d);
    // Next follows proc, so a proc that moves the cursor itself changes which records are visited.
    for (d.First(); !d.Eof(); d.Next())
        proc();
}

void ValueWithoutChange(MemField &af2, double aval)
{
    // The handler waits in this local while the field has none; both ways out put it back, so a
    // failed set does not lose it.
    MemField::ChangeHandler handler = af2.OnChange();
    af2.SetOnChange(nullptr);
    try {
        af2.SetAsFloat(aval);
    } catch (...) {
        af2.SetOnChange(std::move(handler));
        throw;
    }
    af2.SetOnChange(std::move(handler));
}

// For table "X" whose single record has RecNo 1 and id 7, the lines are "", "******X******", "1.
// id:7  " and "". A closed table gives the same frame without record lines.
QStringList DSLogLines(MemTable &aDS, const QString &dsname)
{
    QStringList lines{QString(), QStringLiteral("******%1******").arg(dsname)};
    if (aDS.Active()) {
        for (aDS.First(); !aDS.Eof(); aDS.Next()) {
            QString line = QString::number(aDS.RecNo()) + QStringLiteral(".  ");
            for (int i = 0; i < aDS.FieldCount(); ++i)
                line += aDS.Field(i).FieldName() + u':' + aDS.Field(i).AsString()
                        + QStringLiteral("  ");
            lines << line;
        }
    }
    lines << QString();
    return lines;
}

void LogDS(MemTable &aDS, const QString &dsname)
{
    // Checked before DSLogLines runs, since building the lines would move the cursor.
    if (!THelperDebug::IsDebug())
        return;
    for (const QString &line : DSLogLines(aDS, dsname))
        ConsoleLog(line);
}

namespace TVTHelper {

void AddFloatFieldDef(MemTable &vt, const QString &fieldname)
{
    vt.AddField(fieldname, FieldType::Float);
}

void EditDateVal(MemTable &vt, const QString &afield, double aval)
{
    EditField(vt, afield, [&](MemField &f) { f.SetAsDateTime(aval); });
}

void EditFloatVal(MemTable &vt, const QString &afield, double aval)
{
    EditField(vt, afield, [&](MemField &f) { f.SetAsFloat(aval); });
}

void EditIntVal(MemTable &vt, const QString &afield, qint32 aval)
{
    EditField(vt, afield, [&](MemField &f) { f.SetAsInteger(aval); });
}

void EditStringVal(MemTable &vt, const QString &afield, const QString &aval)
{
    EditField(vt, afield, [&](MemField &f) { f.SetAsString(aval); });
}

void EditVarVal(MemTable &vt, const QString &afield, const QVariant &aval)
{
    EditField(vt, afield, [&](MemField &f) { f.SetAsVariant(aval); });
}

} // namespace TVTHelper
