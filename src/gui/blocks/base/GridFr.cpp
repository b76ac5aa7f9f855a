#include "gui/blocks/base/GridFr.h"

#include "framework/Exception.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "services/GlobalProperties.h"

#include <QHeaderView>
#include <QListWidgetItem>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace {

const QString kGridColSetting = QStringLiteral("Spalteneinstellung");
const QString kResetGridColSetting = QStringLiteral("Spalteneinstellung zurücksetzen");

// The margin columns that "rohdbvisibility" hides.
bool IsMarginColumn(const QString &id)
{
    return id == QLatin1String("rohertrag") || id == QLatin1String("db");
}

// The column settings store, which the start-up makes before any screen.
TGridSettingsDM &Store()
{
    VASSERT(GridSettingsDM != nullptr);
    return *GridSettingsDM;
}

} // namespace

TGridFr::TGridFr(QWidget *owner)
    : TVelkoraFr(owner)
    , FlbiGridColSetting(std::make_unique<QListWidgetItem>(kGridColSetting))
    , FlbiResetGridColSetting(std::make_unique<QListWidgetItem>(kResetGridColSetting))
    , FMVColSel(new TFrameDrawer(this))
    , FColSelFr(new TCustomSelFr)
{
    FMVColSel->setObjectName(QStringLiteral("FMVColSel"));
    FColSelFr->setObjectName(QStringLiteral("GridColSelFr"));
    FMVColSel->SetContent(FColSelFr);
    FColSelFr->SetIsMultiSelectDisabled(false);
    FColSelFr->SetIsSelectConfirmNeeded(true);
    FColSelFr->SetIsSearchVisible(false);
    FColSelFr->OnSingleItemSelected = [this](int index, const QVariant &value, bool checked) {
        ColVisibilityChanged(index, value, checked);
    };
    FColSelFr->OnMultiItemsSelected = [this] {
        ColVisibilitySelected();
    };
}

TGridFr::~TGridFr()
{
    // The items are the frame's; the panel must not keep pointers to them.
    RemoveOptions();
}

void TGridFr::FinishCreate()
{
    InitGrid();
    SetColVisibility();
}

TZoqGridBase *TGridFr::ZoqGrid()
{
    return dynamic_cast<TZoqGridBase *>(Grid());
}

QString TGridFr::GridSettingsName()
{
    QWidget *grid = Grid() ? Grid()->LoadableWidget() : nullptr;
    return QString::fromLatin1(metaObject()->className()) + QLatin1Char('_')
           + (grid ? grid->objectName() : QString());
}

void TGridFr::InitGrid()
{
    TZoqGridBase *grid = ZoqGrid();
    if (!grid)
        return;
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!fmovingSections)
            GridColumnDragged(from, to);
    });
}

void TGridFr::UpdateColumns()
{
    ReorderColumns();
    SetColVisibility();
    ResizeColumns();
}

void TGridFr::ToggleSecrets(bool)
{
    UpdateColumns();
}

void TGridFr::ShowColumnAt(int position, bool shown)
{
    TZoqGridBase *grid = ZoqGrid();
    const int real = grid->RealColumn(position);
    if (real >= 0)
        grid->setColumnHidden(real, !shown);
}

void TGridFr::SetColVisibility()
{
    TZoqGridBase *grid = ZoqGrid();
    if (Store().TryInitGrid(GridSettingsName(), Grid()) && grid) {
        const bool margins = Host().GetGlobalProperty(GlobalProperty::kRohDBVisibility).toBool();
        const TColsDict &layout = *Store().Grids().value(GridSettingsName());
        for (const QString &id : layout.Keys()) {
            const TCols &cols = layout.Value(id);
            ShowColumnAt(cols.Index, cols.IsVisible && (margins || !IsMarginColumn(id)));
        }
    }
    if (grid)
        grid->AutoSize();
}

void TGridFr::ReorderColumns()
{
    TZoqGridBase *grid = ZoqGrid();
    if (!Store().TryInitGrid(GridSettingsName(), Grid()) || !grid)
        return;
    const TColsDict &layout = *Store().Grids().value(GridSettingsName());
    // The columns as they show now; each stored entry takes its stored place, and whatever the
    // layout does not place (a column it lacks, a place out of range or taken twice in old
    // defaults) fills the free places in its current order. So the grid always keeps each of
    // its columns exactly once.
    const int count = grid->ColumnCount();
    std::vector<TZoqColumn> shown;
    for (int d = 0; d < count; ++d)
        shown.push_back(grid->Column(grid->RealColumn(d)));
    std::vector<std::optional<TZoqColumn>> placed(static_cast<size_t>(count));
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (const QString &id : layout.Keys()) {
        const TCols &cols = layout.Value(id);
        const auto it = std::find_if(shown.begin(), shown.end(),
                                     [&](const TZoqColumn &c) { return c.ID == id; });
        const size_t from = size_t(it - shown.begin());
        if (it == shown.end() || taken[from] || cols.Index < 0 || cols.Index >= count
            || placed[size_t(cols.Index)])
            continue;
        placed[size_t(cols.Index)] = TZoqColumn{id, cols.Name};
        taken[from] = true;
    }
    size_t next = 0;
    std::vector<TZoqColumn> columns;
    for (auto &slot : placed) {
        if (!slot) {
            while (taken[next])
                ++next;
            taken[next] = true;
            slot = shown[next];
        }
        columns.push_back(*slot);
    }
    // The header's own moves are undone: from now on the real order is the display order.
    QHeaderView *header = grid->horizontalHeader();
    fmovingSections = true;
    auto done = qScopeGuard([this] { fmovingSections = false; });
    for (int d = 0; d < count; ++d)
        if (header->logicalIndex(d) != d)
            header->moveSection(header->visualIndex(d), d);
    grid->SetColumns(std::move(columns));
}

void TGridFr::ResizeColumns()
{
    TZoqGridBase *grid = ZoqGrid();
    if (!grid)
        return;
    grid->setUpdatesEnabled(false);
    auto done = qScopeGuard([grid] { grid->setUpdatesEnabled(true); });
    grid->AutoSize();
    ResizeImageColumns();
}

void TGridFr::GridColumnDragged(int FromCol, int ToCol)
{
    TZoqGridBase *grid = ZoqGrid();
    if (!grid)
        return;
    const QString name = GridSettingsName();
    Store().TryInitGrid(name, Grid());
    const int fixed = grid->FixedCols();
    if (ToCol >= fixed && FromCol >= fixed) {
        TColsDict &layout = *Store().Grids().value(name);
        for (int i = fixed; i < grid->ColumnCount(); ++i) {
            const TZoqColumn &column = grid->Column(grid->RealColumn(i));
            // A column the layout lacks (made after it was loaded) joins it, shown.
            const bool visible = !layout.Contains(column.ID) || layout.Value(column.ID).IsVisible;
            layout.AddOrSetValue(column.ID, TCols::Create(i, column.Name, visible));
        }
    } else {
        // The fixed columns stay where they are: the move is put back.
        fmovingSections = true;
        auto done = qScopeGuard([this] { fmovingSections = false; });
        grid->horizontalHeader()->moveSection(ToCol, FromCol);
    }
    Store().SaveGridSettings(name, false);
}

// --- Side options -------------------------------------------------------------------------------

void TGridFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    options->AddItemExplicitely(FlbiGridColSetting.get());
    options->AddItemExplicitely(FlbiResetGridColSetting.get());
    if (!foptionsConnection)
        foptionsConnection
                = connect(options, &TMainOptionsFr::ItemClicked, this, &TGridFr::OptionClicked);
}

void TGridFr::OnHideFrame()
{
    TVelkoraFr::OnHideFrame();
    RemoveOptions();
}

void TGridFr::RemoveOptions()
{
    if (!foptionsConnection || !NewLoginF)
        return; // not shown, or the shell has gone and its panel with it
    TMainOptionsFr *options = Host().GetMainOptions();
    options->RemoveItemExplicitely(FlbiGridColSetting.get());
    options->RemoveItemExplicitely(FlbiResetGridColSetting.get());
    disconnect(foptionsConnection);
    foptionsConnection = {};
}

void TGridFr::OptionClicked(QListWidgetItem *item)
{
    if (item == FlbiGridColSetting.get())
        OpenGridColSettings();
    else if (item == FlbiResetGridColSetting.get())
        ResetGridColSettings();
}

// --- The chooser
// ----------------------------------------------------------------------------------

void TGridFr::OpenGridColSettings()
{
    Host().HideMainOptions();
    FColSelFr->Clear();
    // The hidden columns are hidden again and the drawer opens even when listing failed.
    try {
        ListColumnsInChooser();
    } catch (...) {
        SetColVisibility();
        FMVColSel->Open();
        throw;
    }
    SetColVisibility();
    FMVColSel->Open();
}

void TGridFr::ListColumnsInChooser()
{
    TZoqGridBase *grid = ZoqGrid();
    if (!grid)
        return;
    const QString name = GridSettingsName();
    Store().TryInitGrid(name, Grid());
    const TColsDict &layout = *Store().Grids().value(name);
    // Every column is listed, the hidden ones too: the list reads the grid's columns, not what
    // it shows, so nothing needs to be un-hidden for it.
    QList<int> visible;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TZoqColumn &column = grid->Column(grid->RealColumn(i));
        FColSelFr->AddItem(column.Name, column.ID);
        if (!layout.Contains(column.ID) || layout.Value(column.ID).IsVisible)
            visible << i;
    }
    FColSelFr->SetSelectedIndexes(visible);
}

void TGridFr::ColVisibilityChanged(int AIndex, const QVariant &AValue, bool AChecked)
{
    const QString id = AValue.toString();
    TColsDict &layout = *Store().Grids().value(GridSettingsName());
    if (layout.Contains(id)) {
        const TCols old = layout.Value(id);
        layout.AddOrSetValue(id, TCols::Create(old.Index, old.Name, AChecked));
    } else {
        // A column the layout lacks: it joins at the place the chooser lists it.
        TZoqGridBase *grid = ZoqGrid();
        const int real = grid ? grid->RealColumn(AIndex) : -1;
        layout.AddOrSetValue(
                id, TCols::Create(AIndex, real >= 0 ? grid->Column(real).Name : id, AChecked));
    }
}

void TGridFr::ColVisibilitySelected()
{
    FMVColSel->Close();
    ResizeColumns();
    SetColVisibility();
    Store().SaveGridSettings(GridSettingsName(), false);
}

void TGridFr::ResetGridColSettings()
{
    Host().HideMainOptions();
    Store().ResetGridSettings(GridSettingsName());
    ResizeColumns();
    SetColVisibility();
}
