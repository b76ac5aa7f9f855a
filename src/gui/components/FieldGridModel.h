#pragma once

#include "platform/MemTable.h"
#include "platform/MemTableBinding.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QString>

#include <vector>

// One column of a grid bound to a MemTable: the field it shows and its caption.
struct TFieldColumnDef
{
    QString fieldName;
    QString caption;
};

// Shows chosen fields of a MemTable, one row per record in the table's current order and filter.
// The grids choose the columns; a column whose field the table lacks raises EFieldNotFound when
// the columns or the table are set, never later while painting. The view never moves the
// table's cursor. Follows the table's changes; a bulk load is one reset.
//
// After Clear() the model shows no rows until the table changes or Reload() is called: a
// cleared grid stays empty while its screen refills the table.
//
// The table is not owned; when it is destroyed first, the model shows no rows from then on.
class TFieldGridModel : public QAbstractTableModel, private MemTableObserver
{
    Q_OBJECT

public:
    explicit TFieldGridModel(QObject *parent = nullptr);

    MemTable *Table() const { return fbinding.Table(); }
    void SetTable(MemTable *table);
    const std::vector<TFieldColumnDef> &Columns() const { return fcolumns; }
    void SetColumns(std::vector<TFieldColumnDef> columns);
    // The field of a column; null for an unbound model or a column out of range.
    const MemField *FieldAt(int column) const;
    // Physical row of the table behind a model row.
    int TableRow(int row) const { return Table()->RowAt(row); }

    void Clear();
    void Reload();

    // The cells of a field the view may open an editor on. The model itself never writes a
    // cell: what an edited text means is the screen's business.
    void SetFieldEditable(const QString &fieldName, bool editable);
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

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
    void Resolve();
    // Resolve, then end the reset that the caller began.
    void ResolveInReset();
    // Lifts Clear() before a change of the table reaches the view.
    void Uncover();

    MemTableBinding fbinding{*this};
    std::vector<TFieldColumnDef> fcolumns;
    QSet<QString> feditableFields;
    std::vector<const MemField *> ffields; // resolved fields of the columns
    int frows = 0;
    bool fcleared = false;
    bool fresetting = false;
};
