#include "platform/MemTableModel.h"

MemTableModel::MemTableModel(MemTable *table, QObject *parent)
    : QAbstractTableModel(parent)
{
    SetTable(table);
}

MemTableModel::~MemTableModel()
{
    if (ftable)
        ftable->RemoveObserver(this);
}

void MemTableModel::SetTable(MemTable *table)
{
    beginResetModel();
    if (ftable)
        ftable->RemoveObserver(this);
    ftable = table;
    if (ftable)
        ftable->AddObserver(this);
    Recount();
    endResetModel();
}

void MemTableModel::Recount()
{
    fcolumns.clear();
    frows = 0;
    if (!ftable)
        return;
    for (int i = 0; i < ftable->FieldCount(); ++i)
        if (ftable->Field(i).Visible())
            fcolumns.push_back(i);
    frows = ftable->Active() ? ftable->RecordCount() : 0;
}

MemField *MemTableModel::FieldAt(int column) const
{
    if (!ftable || column < 0 || column >= int(fcolumns.size()))
        return nullptr;
    const int field = fcolumns[size_t(column)];
    return field < ftable->FieldCount() ? &ftable->Field(field) : nullptr;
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
    if (!index.isValid() || fresetting || index.row() >= frows
        || index.row() >= ftable->RecordCount())
        return QVariant();
    const MemField *field = FieldAt(index.column());
    if (!field)
        return QVariant();
    const int row = ftable->RowAt(index.row());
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
    ftable->SetIndexFieldNames(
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
    ftable = nullptr;
    fresetting = false;
    Recount();
    endResetModel();
}
