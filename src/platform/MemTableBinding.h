#pragma once

#include "platform/MemTable.h"

// Ties an observer (a table model) to the MemTable it shows, which it does not own: registers
// with the table, passes every notification on, unregisters when bound elsewhere or destroyed,
// and forgets the table when the table dies first, before the observer hears of it. Every model
// over a MemTable holds one, so none of them can reach a freed table or unregister from one.
class MemTableBinding final : private MemTableObserver
{
public:
    explicit MemTableBinding(MemTableObserver &target)
        : ftarget(target)
    {}
    ~MemTableBinding() override;
    MemTableBinding(const MemTableBinding &) = delete;
    MemTableBinding &operator=(const MemTableBinding &) = delete;

    // The table, or null when unbound or after the table was destroyed.
    MemTable *Table() const { return ftable; }
    void Bind(MemTable *table);

private:
    void TableAboutToReset() override { ftarget.TableAboutToReset(); }
    void TableReset() override { ftarget.TableReset(); }
    void RowAboutToBeInserted(int pos) override { ftarget.RowAboutToBeInserted(pos); }
    void RowInserted() override { ftarget.RowInserted(); }
    void RowAboutToBeRemoved(int pos) override { ftarget.RowAboutToBeRemoved(pos); }
    void RowRemoved() override { ftarget.RowRemoved(); }
    void RowChanged(int pos) override { ftarget.RowChanged(pos); }
    void AllRowsChanged() override { ftarget.AllRowsChanged(); }
    void TableDestroyed() override;

    MemTableObserver &ftarget;
    MemTable *ftable = nullptr; // not owned
};
