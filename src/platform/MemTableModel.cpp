/*
 * Presents an unowned MemTable to Qt views by turning the table's notifications into the model's
 * begin and end calls. Views are answered from a cached shape, the row count and the indices of
 * visible fields, which Recount rebuilds inside a reset and the row notifications adjust by one.
 * Cell values are not cached but read from the table on demand, so data() checks both the cached
 * shape and the table itself.
 */
#include "platform/MemTableModel.h"

MemTableModel::MemTableModel(MemTable *table, QObject *parent)
    : QAbstractTableModel(parent)
{
    SetTable(table);
}

void MemTableModel::SetTable(MemTable *table)
{
    beginResetModel();
    fbinding.Bind(table);
    Recount();
    endResetModel();
}

// Fields count even while the table is inactive, which then shows its headers and no rows. With
// fields 0 and 2 visible, fcolumns is {0, 2} and model column 1 is field 2.
void MemTableModel::Recount()
{
    fcolumns.clear();
    frows = 0;
    if (!Table())
        return;
    for (int i = 0; i < Table()->FieldCount(); ++i)
        if (Table()->Field(i).Visible())
            fcolumns.push_back(i);
    frows = Table()->Active() ? Table()->RecordCount() : 0;
}

MemField *MemTableModel::FieldAt(int column) const
{
    if (!Table() || column < 0 || column >= int(fcolumns.size()))
        return nullptr;
    const int field = fcolumns[size_t(column)];
    // A cached index may exceed the table's fields until the next Recount, so it is checked again.
    return field < Table()->FieldCount() ? &Table()->Field(field) : nullptr;
}

int MemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : frows;
}

int MemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fcolumns.size());
}

QVariant MemTableModel::data(const QModelIndex &index, int role) const
{
    // Recount leaves frows at 0 without a table, so the frows test must come before Table() is
    // dereferenced.
    if (!index.isValid() || fresetting || index.row() >= frows
        || index.row() >= Table()->RecordCount())
        return QVariant();
    const MemField *field = FieldAt(index.column());
    if (!field)
        return QVariant();
    const int row = Table()->RowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayTextAt(row);
    case Qt::EditRole:
        return field->VariantAt(row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
                Qt::AlignVCenter
                | (field->DataType() == FieldType::String ? Qt::AlignLeading : Qt::AlignTrailing)));
    default:
        return QVariant();
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section >= 0 && section < frows ? QVariant(section + 1) : QVariant();
    const MemField *field = fresetting ? nullptr : FieldAt(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

void MemTableModel::sort(int column, Qt::SortOrder order)
{
    const MemField *field = FieldAt(column);
    if (!field)
        return;
    Table()->SetIndexFieldNames(
            field->FieldName()
            + (order == Qt::DescendingOrder ? QStringLiteral(" desc") : QStringLiteral(" asc")));
}

void MemTableModel::TableAboutToReset()
{
    if (fresetting)
        return;
    fresetting = true;
    beginResetModel();
}

void MemTableModel::TableReset()
{
    // A reset that was not announced still needs its begin call before Recount changes the shape.
    if (!fresetting)
        beginResetModel();
    Recount();
    fresetting = false;
    endResetModel();
}

void MemTableModel::RowAboutToBeInserted(int pos)
{
    beginInsertRows(QModelIndex(), pos, pos);
}

void MemTableModel::RowInserted()
{
    // Counted before the end call, because views may ask rowCount() as soon as that signals them.
    ++frows;
    endInsertRows();
}

void MemTableModel::RowAboutToBeRemoved(int pos)
{
    beginRemoveRows(QModelIndex(), pos, pos);
}

void MemTableModel::RowRemoved()
{
    --frows;
    endRemoveRows();
}

void MemTableModel::RowChanged(int pos)
{
    if (!fcolumns.empty())
        Q_EMIT dataChanged(index(pos, 0), index(pos, int(fcolumns.size()) - 1));
}

void MemTableModel::AllRowsChanged()
{
    if (frows > 0 && !fcolumns.empty())
        Q_EMIT dataChanged(index(0, 0), index(frows - 1, int(fcolumns.size()) - 1));
}

void MemTableModel::TableDestroyed()
{
    beginResetModel();
    fresetting = false;
    Recount();
    endResetModel();
}
