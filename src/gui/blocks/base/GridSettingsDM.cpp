/*
 * Keeps grid column layouts in memory and mirrors them in two tables of a local database.
 * TryInitGrid is the entry: a grid name not yet in FGrids goes through LoadGridSettings, which
 * takes the stored user rows and mends them against the grid, or builds a fresh layout from the
 * grid's columns. SaveGridSettings writes what FGrids holds, so a layout has to be in the map
 * before it is saved. The layouts are shared pointers, so edits made through Grids() reach the
 * next save.
 */
#include "gui/blocks/base/GridSettingsDM.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "services/SettingsDM.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

TGridSettingsDM *GridSettingsDM = nullptr;

namespace {

Exception DbError(const QSqlError &error)
{
    return Exception(QStringLiteral("Die Spalteneinstellungen konnten nicht gelesen oder "
                                    "gespeichert werden: %1")
                             .arg(error.text()));
}

// The columns of a grid as they stand now, in display order: id and caption.
QList<QPair<QString, QString>> GridColumns(ILoadable *AGrid)
{
    QList<QPair<QString, QString>> columns;
    auto *grid = dynamic_cast<TZoqGridBase *>(AGrid);
    if (!grid)
        return columns;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TZoqColumn &c = grid->Column(grid->RealColumn(i) < 0 ? i : grid->RealColumn(i));
        columns.append({c.ID, c.Name});
    }
    return columns;
}

} // namespace

const TCols &TColsDict::Value(const QString &id) const
{
    const auto it = fcols.constFind(id);
    if (it == fcols.constEnd())
        throw Exception(
                QStringLiteral("Die Spalte \"%1\" fehlt in den Spalteneinstellungen.").arg(id));
    return it.value();
}

void TColsDict::AddOrSetValue(const QString &id, const TCols &cols)
{
    // The id list carries the order and the hash the entries; appending just new ids keeps both in
    // step, and a replaced id keeps its place.
    if (!fcols.contains(id))
        fids.append(id);
    fcols.insert(id, cols);
}

void TColsDict::Remove(const QString &id)
{
    fids.removeAll(id);
    fcols.remove(id);
}

TGridSettingsDM::TGridSettingsDM()
    : fconnectionName(QStringLiteral("gridsettings-") + QUuid::createUuid().toString())
{
    fdb = TSettingsDM::InitFDConnection(fconnectionName);
    GridSettingsDM = this;
}

TGridSettingsDM::~TGridSettingsDM()
{
    if (GridSettingsDM == this)
        GridSettingsDM = nullptr;
    FGrids.clear();
    fdb.close();
    // Qt wants no QSqlDatabase copy left when a connection is removed, so the member is emptied
    // before removeDatabase.
    fdb = QSqlDatabase();
    QSqlDatabase::removeDatabase(fconnectionName);
}

QString TGridSettingsDM::CreateStatement(const char *table)
{
    return QStringLiteral("create table if not exists %1 (gridname string not null, id string not "
                          "null, name string, nr Integer, visible Boolean, constraint grid primary "
                          "key (gridname, id));")
            .arg(QLatin1String(table));
}

void TGridSettingsDM::Exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(fdb);
    if (!q.prepare(sql))
        throw DbError(q.lastError());
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError());
}

std::shared_ptr<TColsDict> TGridSettingsDM::ReadLayout(const char *table, const QString &AGridName)
{
    QSqlQuery q(fdb);
    if (!q.prepare(QStringLiteral("select id, name, nr, visible from %1 where gridname = ? "
                                  "order by rowid")
                           .arg(QLatin1String(table))))
        throw DbError(q.lastError());
    q.addBindValue(AGridName);
    if (!q.exec())
        throw DbError(q.lastError());
    // A grid without rows gives an empty layout, which the callers test with Count().
    auto layout = std::make_shared<TColsDict>();
    while (q.next())
        layout->AddOrSetValue(
                q.value(0).toString(),
                TCols::Create(q.value(2).toInt(), q.value(1).toString(), q.value(3).toInt() != 0));
    return layout;
}

bool TGridSettingsDM::TryInitGrid(const QString &AGridName, ILoadable *AGrid)
{
    if (FGrids.contains(AGridName))
        return true;
    LoadGridSettings(AGridName, AGrid);
    return false;
}

void TGridSettingsDM::LoadGridSettings(const QString &AGridName, ILoadable *AGrid)
{
    Exec(CreateStatement(kUserTable));
    std::shared_ptr<TColsDict> layout = ReadLayout(kUserTable, AGridName);
    const QList<QPair<QString, QString>> columns = GridColumns(AGrid);
    if (layout->Count() > 0) {
        // Goes into the map before the mending because SaveGridSettings looks it up there; the
        // pointer is shared, so the changes that follow show in it.
        FGrids.insert(AGridName, layout);
        // Only a grid of the two kinds tells its columns; others keep what was stored.
        if (!dynamic_cast<TZoqGridBase *>(AGrid))
            return;
        bool changed = false;
        QStringList ids;
        for (const auto &c : columns)
            ids << c.first;
        // Loops over a copy of the keys, since Remove changes the layout's own list.
        for (const QString &id : QStringList(layout->Keys()))
            if (!ids.contains(id)) {
                layout->Remove(id);
                changed = true;
            }
        // The remaining entries keep their stored order; positions run 0, 1, 2, ... again.
        QStringList order = layout->Keys();
        // Entries with equal positions keep their key order. Stored positions 0, 2, 5 become 0, 1,
        // 2 in the loop below.
        std::stable_sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
            return layout->Value(a).Index < layout->Value(b).Index;
        });
        for (int i = 0; i < order.size(); ++i) {
            TCols cols = layout->Value(order[i]);
            if (cols.Index != i) {
                cols.Index = i;
                layout->AddOrSetValue(order[i], cols);
                changed = true;
            }
        }
        for (const auto &c : columns)
            if (!layout->Contains(c.first)) {
                // Count() is read before the entry is added, so with three entries (0 to 2) the
                // new column gets 3.
                layout->AddOrSetValue(c.first, TCols::Create(layout->Count(), c.second, true));
                changed = true;
            }
        if (changed)
            SaveGridSettings(AGridName, false);
        return;
    }
    // Without user rows the grid's current order becomes the layout, all shown, and is written as
    // the defaults; the user table gets rows at a later save. A grid of another kind yields no
    // columns and so an empty layout.
    for (int i = 0; i < columns.size(); ++i)
        layout->AddOrSetValue(columns[i].first, TCols::Create(i, columns[i].second, true));
    FGrids.insert(AGridName, layout);
    SaveGridSettings(AGridName, true);
}

void TGridSettingsDM::SaveGridSettings(const QString &AGridName, bool AIsDetault)
{
    VASSERT(FGrids.contains(AGridName));
    const char *table = AIsDetault ? kDefaultTable : kUserTable;
    const std::shared_ptr<TColsDict> layout = FGrids.value(AGridName);
    // One transaction covers the create statement and the rows, so a failure midway leaves the
    // stored layout as it was.
    if (!fdb.transaction())
        throw DbError(fdb.lastError());
    try {
        Exec(CreateStatement(table));
        // The five placeholders follow the column order in CreateStatement; the key is (gridname,
        // id), so saving a column again overwrites its row.
        const QString insert
                = QStringLiteral("insert or replace into %1 values (?, ?, ?, ?, ?)").arg(table);
        for (const QString &id : layout->Keys()) {
            const TCols &c = layout->Value(id);
            // Shown is stored as -1 and hidden as 0; ReadLayout takes any non-zero number as
            // shown.
            Exec(insert, {AGridName, id, c.Name, c.Index, c.IsVisible ? -1 : 0});
        }
    } catch (...) {
        fdb.rollback();
        throw;
    }
    if (!fdb.commit())
        throw DbError(fdb.lastError());
}

void TGridSettingsDM::ResetGridSettings(const QString &AGridName)
{
    if (!FGrids.contains(AGridName))
        return;
    // Read first: when the defaults cannot be read the layout in use stays. Defaults without a
    // row for this grid would leave it without columns, so they are not taken either.
    std::shared_ptr<TColsDict> defaults = ReadLayout(kDefaultTable, AGridName);
    if (defaults->Count() == 0)
        return;
    // Swapped in first, as SaveGridSettings writes the layout it finds in the map.
    FGrids.insert(AGridName, defaults);
    SaveGridSettings(AGridName, false);
}
