/*
 * Presents a MemTable to Qt views, with each column definition naming the field it shows. Resolve
 * turns the names into field pointers, and data reads through them at the row asked for. The row
 * count is cached in frows so that it changes only between Qt's begin and end calls. Row callbacks
 * must come in pairs, the first before the table changes and the second after. Clear hides the
 * rows without touching the table, until a reload, a reset or a row callback shows them again.
 */
#include "gui/components/FieldGridModel.h"

TFieldGridModel::TFieldGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void TFieldGridModel::SetTable(MemTable *table)
{
    beginResetModel();
    fbinding.Bind(table);
    fcleared = false;
    ResolveInReset();
}

void TFieldGridModel::SetColumns(std::vector<TFieldColumnDef> columns)
{
    // Unlike SetTable, this leaves fcleared alone, so a cleared grid stays empty under its new
    // columns.
    beginResetModel();
    fcolumns = std::move(columns);
    ResolveInReset();
}

void TFieldGridModel::ResolveInReset()
{
    // A missing field ends the reset with no rows before the error reaches the caller.
    try {
        Resolve();
    } catch (...) {
        ffields.assign(fcolumns.size(), nullptr);
        frows = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void TFieldGridModel::Resolve()
{
    ffields.assign(fcolumns.size(), nullptr);
    frows = 0;
    if (!Table())
        return;
    // The pointers lead to the table's own fields, so they must be looked up again whenever its
    // fields or the columns change.
    for (size_t i = 0; i < fcolumns.size(); ++i)
        ffields[i] = &Table()->FieldByName(fcolumns[i].fieldName);
    frows = Table()->Active() && !fcleared ? Table()->RecordCount() : 0;
}

const MemField *TFieldGridModel::FieldAt(int column) const
{
    return column >= 0 && column < int(ffields.size()) ? ffields[size_t(column)] : nullptr;
}

void TFieldGridModel::Clear()
{
    beginResetModel();
    fcleared = true;
    frows = 0;
    endResetModel();
}

void TFieldGridModel::Reload()
{
    beginResetModel();
    fcleared = false;
    Resolve();
    endResetModel();
}

void TFieldGridModel::SetFieldEditable(const QString &fieldName, bool editable)
{
    // Kept by field name, not by column index, so the setting survives SetColumns and may be made
    // before it.
    if (editable)
        feditableFields.insert(fieldName);
    else
        feditableFields.remove(fieldName);
}

Qt::ItemFlags TFieldGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < int(fcolumns.size())
        && feditableFields.contains(fcolumns[size_t(index.column())].fieldName))
        result |= Qt::ItemIsEditable;
    return result;
}

int TFieldGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : frows;
}

int TFieldGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fcolumns.size());
}

QVariant TFieldGridModel::data(const QModelIndex &index, int role) const
{
    // While the table resets, its rows and fields may not match the cached pointers, so nothing is
    // read from it until TableReset.
    if (!index.isValid() || fresetting || index.row() >= frows)
        return QVariant();
    const MemField *field = FieldAt(index.column());
    if (!field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayTextAt(Table()->RowAt(index.row()));
    case Qt::EditRole:
        return field->VariantAt(Table()->RowAt(index.row()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
                Qt::AlignVCenter
                | (field->DataType() == FieldType::String ? Qt::AlignLeading : Qt::AlignTrailing)));
    default:
        return QVariant();
    }
}

QVariant TFieldGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < frows)
            return section + 1;
        return QVariant();
    }
    if (section < 0 || section >= int(fcolumns.size()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return fcolumns[size_t(section)].caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return QVariant();
    }
}

void TFieldGridModel::Uncover()
{
    // For a cleared table of five records, an insert first brings frows from 0 to 5, and
    // RowInserted then makes it 6. Without this step the insert position could lie beyond the rows
    // the view knows.
    if (!fcleared)
        return;
    // The view still believes in zero rows; a reset shows the refilled table at once.
    beginResetModel();
    fcleared = false;
    frows = Table() && Table()->Active() ? Table()->RecordCount() : 0;
    endResetModel();
}

void TFieldGridModel::TableAboutToReset()
{
    // A second announcement is ignored, since one endResetModel closes the reset.
    if (fresetting)
        return;
    fresetting = true;
    beginResetModel();
}

void TFieldGridModel::TableReset()
{
    // A reset that was not announced opens its own bracket here, so begin and end stay balanced.
    if (!fresetting)
        beginResetModel();
    fcleared = false;
    // A table whose fields were rebuilt may lack a column's field: show it empty rather than
    // throw out of a notification.
    try {
        Resolve();
    } catch (...) {
        ffields.assign(fcolumns.size(), nullptr);
        frows = 0;
    }
    fresetting = false;
    endResetModel();
}

void TFieldGridModel::RowAboutToBeInserted(int pos)
{
    Uncover(); // the new row is not counted by the table yet
    beginInsertRows(QModelIndex(), pos, pos);
}

void TFieldGridModel::RowInserted()
{
    ++frows;
    endInsertRows();
}

void TFieldGridModel::RowAboutToBeRemoved(int pos)
{
    // The table still counts the row at this point, so the uncovered count includes it and
    // RowRemoved takes it off.
    Uncover();
    beginRemoveRows(QModelIndex(), pos, pos);
}

void TFieldGridModel::RowRemoved()
{
    --frows;
    endRemoveRows();
}

void TFieldGridModel::RowChanged(int pos)
{
    Uncover();
    // Without columns the last index would be column -1, so no signal is sent.
    if (!fcolumns.empty() && pos < frows)
        Q_EMIT dataChanged(index(pos, 0), index(pos, int(fcolumns.size()) - 1));
}

void TFieldGridModel::AllRowsChanged()
{
    Uncover();
    if (frows > 0 && !fcolumns.empty())
        Q_EMIT dataChanged(index(0, 0), index(frows - 1, int(fcolumns.size()) - 1));
}

void TFieldGridModel::TableDestroyed()
{
    // The binding has forgotten the table already; the view shows nothing from now on.
    if (!fresetting)
        beginResetModel();
    // A table destroyed in the middle of a reset has its open bracket closed below. The column
    // definitions stay, so a later SetTable can resolve them again.
    fresetting = false;
    ffields.assign(fcolumns.size(), nullptr);
    frows = 0;
    endResetModel();
}
