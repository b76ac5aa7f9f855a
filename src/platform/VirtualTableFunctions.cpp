/*
 * Copies structure and records between in-memory tables and sets their sort order. The copying
 * functions share AppendFromCurrent, which reads from the source's current record and not from its
 * first, so where the source's cursor stands decides what is copied. Bulk changes run under a
 * ControlsDisabled guard on the target; a caller and the function it calls may both hold one, so
 * the guards nest.
 */
#include "platform/VirtualTableFunctions.h"

namespace {

// Keeps a table's views quiet during a bulk change and gives them one reset at the end, also
// when the change fails half way.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(MemTable &table)
        : ftable(table)
    {
        ftable.DisableControls();
    }
    ~ControlsDisabled() { ftable.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    MemTable &ftable;
};

// Leaves the source's cursor behind the copied records, so repeated calls copy in batches: of 10
// records, starting at 4 with maxrows 3 moves it to 7. The target is opened even when nothing is
// copied.
int AppendFromCurrent(MemTable &sourced, MemTable &targetd, int maxrows,
                      const QStringList &ignorecols)
{
    ControlsDisabled quiet(targetd);
    if (!targetd.Active())
        targetd.Open();
    if (!sourced.Active() || sourced.IsEmpty() || sourced.Eof() || maxrows <= 0)
        return 0;
    const int from = sourced.RecNo();
    const int copied = targetd.AppendRecords(sourced, from, maxrows, ignorecols);
    if (from + copied > sourced.RecordCount())
        sourced.Last(); // at its end
    else
        sourced.SetRecNo(from + copied);
    return copied;
}

// A given order wins. A missing one flips: a field now sorted "asc" gets desc, otherwise asc is
// chosen.
TSort CompletedOrder(const MemTable &vt, const QString &field, std::optional<TSort> order)
{
    if (order)
        return *order;
    return vt.IndexFieldNames().contains(field + u' ' + SortName(TSort::asc)) ? TSort::desc
                                                                              : TSort::asc;
}

} // namespace

QString SortName(TSort order)
{
    return order == TSort::asc ? QStringLiteral("asc") : QStringLiteral("desc");
}

void CopyStructureAndRecordsToVirtualTable(MemTable &sourced, MemTable &targetd, int maxrows)
{
    ControlsDisabled quiet(targetd);
    // The target is closed while its fields are replaced; AppendFromCurrent opens it again.
    targetd.Close();
    targetd.CopyStructure(sourced);
    CopyRecords(sourced, targetd, maxrows);
}

int CopyRecords(MemTable &sourced, MemTable &targetd, int maxrows)
{
    return AppendFromCurrent(sourced, targetd, maxrows, {});
}

int CopyRecordsWithIgnore(MemTable &sourced, MemTable &targetd, int maxrows,
                          const QStringList &ignorecols)
{
    ControlsDisabled quiet(targetd);
    const int copied = AppendFromCurrent(sourced, targetd, maxrows, ignorecols);
    targetd.First();
    return copied;
}

int CopyAllRecords(MemTable &sourced, MemTable &targetd)
{
    if (sourced.Active())
        sourced.First();
    return CopyRecords(sourced, targetd);
}

void CopyStructureAndRecordsToVirtualTableWithCallback(MemTable &sourced, MemTable &targetd,
                                                       const QStringList &ignorecols,
                                                       const TFieldsCreatedEvent &OnFieldsCreated)
{
    ControlsDisabled quiet(targetd);
    targetd.CopyStructure(sourced);
    // The target's fields exist at this point, but the records are copied only after the callback
    // returns.
    OnFieldsCreated(nullptr);
    CopyRecordsWithIgnore(sourced, targetd, kAllRows, ignorecols);
}

void ReplaceRecords(MemTable &sourced, MemTable &targetd)
{
    sourced.First();
    ControlsDisabled quiet(targetd);
    if (!targetd.Active())
        targetd.Open();
    while (!sourced.Eof()) {
        targetd.Edit();
        try {
            for (int i = 0; i < targetd.FieldCount(); ++i) {
                MemField &target = targetd.Field(i);
                // Fields of another kind and fields the source lacks are left as they are.
                if (target.Kind() == FieldKind::Data && HasFieldname(target.FieldName(), sourced))
                    target.SetAsVariant(sourced.FieldByName(target.FieldName()).AsVariant());
            }
            targetd.Post();
        } catch (...) {
            // Ends the edit so that a failed assignment leaves no record half changed; the error
            // still reaches the caller.
            targetd.Cancel();
            throw;
        }
        sourced.Next();
    }
}

bool HasFieldname(const QString &fieldname, const MemTable &ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Field(i).FieldName() == fieldname)
            return true;
    return false;
}

void SortRecords(MemTable &vt, const QString &firstField, std::optional<TSort> firstOrder,
                 const QString &secondField, std::optional<TSort> secondOrder)
{
    // Both orders are worked out before SetIndexFieldNames, because CompletedOrder reads the order
    // still in force: with "A asc" set, A and B without given orders yield "A desc;B asc".
    QString names = firstField + u' ' + SortName(CompletedOrder(vt, firstField, firstOrder));
    if (!secondField.isEmpty())
        names += u';' + secondField + u' ' + SortName(CompletedOrder(vt, secondField, secondOrder));
    vt.SetIndexFieldNames(names);
}
