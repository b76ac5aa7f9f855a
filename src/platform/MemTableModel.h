#pragma once

#include "platform/MemTable.h"
#include "platform/MemTableBinding.h"

#include <QAbstractTableModel>

// Shows a MemTable in Qt views: one row per record in the table's current order and filter, one
// column per visible field in field order, the display label as the header. Display text goes
// through the field's display format; the edit role gives the value (QVariant, null invalid).
// Text columns align leading, all others trailing. The view never moves the table's cursor.
// Sorting from a header click sets the table's index field names.
//
// The table is not owned; when it is destroyed first, the model shows nothing from then on.
class MemTableModel : public QAbstractTableModel, private MemTableObserver
{
    Q_OBJECT

public:
    explicit MemTableModel(MemTable *table = nullptr, QObject *parent = nullptr);

    MemTable *Table() const { return fbinding.Table(); }
    void SetTable(MemTable *table);
    // The field behind a model column, null when out of range.
    MemField *FieldAt(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void TableAboutToReset() override;
    void TableReset() override;
    void RowAboutToBeInserted(int pos) override;
    void RowInserted() override;
    void RowAboutToBeRemoved(int pos) override;
    void RowRemoved() override;
    void RowChanged(int pos) override;
    void AllRowsChanged() override;
    void TableDestroyed() override;
    void Recount();

    MemTableBinding fbinding{*this};
    // The shape the view knows; updated only at the notifications, so that a view never sees
    // the table's new shape before it was told.
    int frows = 0;
    std::vector<int> fcolumns; // field indices of the visible fields
    bool fresetting = false;
};
