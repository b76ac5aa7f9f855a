#include "gui/blocks/pickers/GruppenBaumFr.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"

#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The seven columns of a level grid: field, caption, design width, alignment.
struct TLevelColumn
{
    const char *id;
    const char *name;
    int width;
};
constexpr TLevelColumn kColumns[] = {{"name", "GruppenName", 100},
                                     {"alterstruktur", "Alterstruktur", 1},
                                     {"anteil", "Anteil", 60},
                                     {"type", "Type", 60},
                                     {"proz", "Prozent", 60},
                                     {"prozcolor", "ProzentColor", 90},
                                     {"id", "ID", 68}};
constexpr int kIdColumn = 6;

} // namespace

TGruppenBaumFr::TGruppenBaumFr(QWidget *owner)
    : TGroupTreeFr(owner, QString())
{
    for (size_t i = 0; i < fTables.size(); ++i) {
        fTables[i].SetName(QStringLiteral("vtLevel%1").arg(i + 1));
        for (const TLevelColumn &c : kColumns)
            fTables[i].AddField(QLatin1String(c.id), FieldType::String, 200);
        fTables[i].Open();
    }
    gridGB = NewGrid(TabGB, 1);
    gridOG = NewGrid(TabOG, 2);
    gridUG = NewGrid(TabUG, 3);
    gridWG = NewGrid(TabWG, 4);
    for (QPushButton *tile : {RCGB, RCOG, RCUG, RCWG})
        connect(tile, &QPushButton::clicked, this, [this, tile] { RCGBClick(tile); });
    connect(RCOption, &QPushButton::clicked, this, &TGruppenBaumFr::RCOptionClick);
    CreateLevels(gridGB, gridOG, gridUG, gridWG);
    TabControl1->setCurrentWidget(TabGB);
}

TGruppenBaumFr::~TGruppenBaumFr() = default;

TZOQGrid *TGruppenBaumFr::NewGrid(QWidget *page, int tag)
{
    auto *grid = new TZOQGrid(page);
    grid->setObjectName(QStringLiteral("grid") + page->objectName().mid(3));
    grid->setProperty("Tag", tag);
    grid->SetShowColumnHeader(false);
    grid->SetAutoSizeCols(false);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setShowGrid(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetDataSource(&fTables[size_t(tag - 1)]);
    std::vector<TZoqColumn> columns;
    for (const TLevelColumn &c : kColumns)
        columns.push_back({QLatin1String(c.id), QLatin1String(c.name)});
    grid->SetColumns(std::move(columns));
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        grid->setColumnWidth(c, kColumns[c].width);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    EnableKineticScrolling(grid);
    page->layout()->addWidget(grid);
    connect(grid, &QAbstractItemView::clicked, this,
            [this, grid](const QModelIndex &index) { gridGBCellClick(grid, index.row()); });
    return grid;
}

MemTable &TGruppenBaumFr::GridTable(const TZOQGrid *grid)
{
    return fTables[size_t(grid->property("Tag").toInt() - 1)];
}

int TGruppenBaumFr::LevelRowCount(TGroupComponents *group) const
{
    return group->fgrid ? static_cast<TZOQGrid *>(group->fgrid)->Model()->rowCount() : 0;
}

void TGruppenBaumFr::EmptyLevel(TGroupComponents *group)
{
    if (!group->fgrid)
        return;
    auto *grid = static_cast<TZOQGrid *>(group->fgrid);
    ++fRequests[grid];
    GridTable(grid).EmptyTable();
}

void TGruppenBaumFr::SetColumnWidth(int ACol, int ANewWidth)
{
    for (TZOQGrid *grid : {gridGB, gridOG, gridUG, gridWG})
        grid->setColumnWidth(ACol, ANewWidth);
}

void TGruppenBaumFr::LoadTabOther(int, int)
{
    TabControl1->setCurrentWidget(TabOther);
}

std::unique_ptr<MemTable> TGruppenBaumFr::GetDataFromServer(int, int)
{
    return nullptr;
}

void TGruppenBaumFr::ProcessData(MemTable *, TZOQGrid *) {}

void TGruppenBaumFr::SetCurrentParameters(TGroupComponents *) {}

void TGruppenBaumFr::LoadCurrentGroup(TGroupComponents *) {}

void TGruppenBaumFr::LoadNextGroup(TGroupComponents *AGroup)
{
    if (AGroup->flevel == TGroupLevel::Alles) {
        LoadTabOther(fCurrentGroup.flevel, fCurrentGroup.GetIDNumber());
        TabControl1->setCurrentWidget(TabOther);
        return;
    }
    auto *grid = static_cast<TZOQGrid *>(AGroup->fgrid);
    ClearSelections(AGroup);
    LoadGBereich(fCurrentGroup.flevel, fCurrentGroup.GetIDNumber(), grid);
    TabControl1->setCurrentWidget(AGroup->ftab);
}

bool TGruppenBaumFr::HasNextGroup(TZOQGrid *, int)
{
    return true;
}

void TGruppenBaumFr::Init()
{
    fColumnWidth = 0;
    fGroupSelections.Reset();
    CreateLevels(gridGB, gridOG, gridUG, gridWG);
    TabControl1->tabBar()->hide();
    fCurrentGroup = TVelkoraGroup::AllesGroup();
    LoadGBereich(-1, -1, gridGB);
}

void TGruppenBaumFr::SetGridLayout(TZOQGrid *grid)
{
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c : {2, 3, 4})
        grid->setColumnWidth(c, fColumnWidth);
    for (int c : {5, 6}) {
        grid->setColumnWidth(c, 0);
        grid->setColumnHidden(c, true);
    }
}

void TGruppenBaumFr::LoadGBereich(int level, int id, TZOQGrid *grid)
{
    const quint64 ticket = ++fRequests[grid];
    Call<MemTable>([this, level, id](int) { return GetDataFromServer(level, id); },
                   [this, grid, ticket](MemTable *res) {
                       if (ticket != fRequests.value(grid))
                           return;
                       ProcessData(res, grid);
                       if (fOnGridLoaded)
                           fOnGridLoaded();
                   },
                   QString());
}

void TGruppenBaumFr::RCOptionClick()
{
    TabControl1->setCurrentWidget(TabOption);
}

void TGruppenBaumFr::RCOtherClick()
{
    TabControl1->setCurrentWidget(TabOther);
}

void TGruppenBaumFr::gridGBCellClick(TZOQGrid *grid, int row)
{
    if (!HasNextGroup(grid, row))
        return;
    const QString idText = grid->CellText(kIdColumn, row);
    bool ok = false;
    const int id = idText.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(idText));
    TGroupComponents *level = FindGroupComponents(grid);
    ChooseGroup(level, id, grid->CellText(0, row), false);
    if (level->flevel != TGroupLevel::WG)
        LoadNextGroup(FindNextGroup(level));
}

void TGruppenBaumFr::RCGBClick(QPushButton *tile)
{
    TGroupComponents *group = FindGroupComponents(tile);
    SetCurrentParameters(group);
    if (LevelRowCount(group) == 0)
        return;
    if (TabControl1->currentWidget() != group->ftab) {
        LoadCurrentGroup(group);
        TabControl1->setCurrentWidget(group->ftab);
        return;
    }
    TakeBack(group);
}
