/*
 * Shows sales figures for a period, either by article group through a four-level drill-down or,
 * for the chosen group, by salesperson or make in a grid of its own. Opening or choosing a group
 * runs LoadLevel, which fetches the age classes and then the sums; the other views go straight to
 * LoadSums, and both paths end in ShowResultsInGrid. That method fills the grid's table and two
 * side arrays of colours and bars, which PaintCell reads back by row number. Answers arrive late
 * and out of order, so each grid has a counter in fLoads and an answer with an old number is
 * dropped. Init has to run before the buttons are used, as it creates the levels the loads work
 * on.
 */
#include "app/analytics/AnalysenFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/AnalysenRows.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articles/ArtikelSucheEntry.h"
#include "framework/DayNumber.h"
#include "framework/HelperColor.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/kartei/KarteiRules.h"
#include "gui/blocks/periods/PeriodenEditorFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/AuswertungDSShared.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The grid columns, as the drill-down base has them.
enum TColumn { kName, kAlterstruktur, kAnteil, kType, kProz, kProzColor, kId, kColumnCount };
// The order has to match TColumn: ShowResultsInGrid fills a record by these positions and
// PaintCell compares column numbers with them.
constexpr const char *kColumnIds[]
        = {"name", "alterstruktur", "anteil", "type", "proz", "prozcolor", "id"};

// A box or bar behind a cell's text: 20 high, 11 below the cell's top.
QRectF Band(const QRectF &cell)
{
    return QRectF(cell.left(), cell.top() + 11, cell.width(), 20);
}

// The data bar's light blue.
const QColor kBarColour = QColor::fromRgba(0xFFADD8E6);
// The figure columns: wide enough for a turnover in millions at the grid's font.
constexpr int kTabletFigureWidth = 110;
constexpr int kPhoneFigureWidth = 80;
constexpr int kTabletAgeWidth = 400;
constexpr int kTabletFont = 11;
constexpr int kPhoneFont = 9;

// Decides whether the Rohertrag and DB tiles are shown. Only a property that does not exist is
// answered here; another exception goes on to Init.
bool RohDBVisibility()
{
    try {
        return TServicesFr::Host()
                .GetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility))
                .toBool();
    } catch (const EGlobalPropertyNotFound &) {
        // A property that was never set counts as visible.
        return true;
    }
}

// Makes a button owned by parent. The tag matters for the four figure tiles alone: LType0Click
// reads it back as the sort order sent with the salesperson and make queries.
QPushButton *Tile(QWidget *parent, const char *name, const QString &caption, int tag = 0)
{
    auto *tile = new QPushButton(caption, parent);
    tile->setObjectName(QLatin1String(name));
    tile->setProperty("Tag", tag);
    tile->setMinimumHeight(Style::Metrics().touchTarget);
    tile->setStyleSheet(Style::ButtonStyleSheet());
    return tile;
}

} // namespace

// Carries both tables of one answer from the worker to the GUI thread as a single result. The
// server call returns rows and sets gesamt through a reference; without rows the answer is
// ignored, while a null gesamt is passed on as null totals.
struct TAnalysenFr::TSums
{
    std::unique_ptr<MemTable> rows;
    std::unique_ptr<MemTable> gesamt;
};

TAnalysenFr::TAnalysenFr(QWidget *owner)
    : TGruppenBaumFr(owner)
    , fDataTable(QStringLiteral("vtData"))
{
    fCurrentGrid = gridGB;
    // The further tile of the drill-down is the period.
    if (auto *title = RCOther->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        title->setText(QStringLiteral("Zeitraum"));
    connect(RCOther, &QPushButton::clicked, this, &TAnalysenFr::RCPeriodClick);
    connect(RCOption, &QPushButton::clicked, this, &TAnalysenFr::RCOptionTabClick);

    // The period editor, centred on its tab.
    FPeriodenEditorFr = new TPeriodenEditorFr(TabOther);
    FPeriodenEditorFr->setObjectName(QStringLiteral("FPeriodenEditorFr"));
    TabOther->layout()->addWidget(FPeriodenEditorFr);
    TabOther->layout()->setAlignment(FPeriodenEditorFr, Qt::AlignCenter);

    // The option tiles.
    auto *options = new QGridLayout;
    // The tags follow the sort order numbers, not the position: DB has 3 but stands before Menge
    // with 2.
    LType0 = Tile(TabOption, "LType0", QStringLiteral("Umsatz"), 0);
    LType1 = Tile(TabOption, "LType1", QStringLiteral("Rohertrag"), 1);
    LType3 = Tile(TabOption, "LType3", QStringLiteral("DB"), 3);
    LType2 = Tile(TabOption, "LType2", QStringLiteral("Menge"), 2);
    LBack = Tile(TabOption, "LBack", QStringLiteral("Zeigen"));
    RCGruppenausw = Tile(TabOption, "RCGruppenausw", QStringLiteral("Gruppenausw."));
    RCPlanCharts = Tile(TabOption, "RCPlanCharts", QStringLiteral("Plan Charts"));
    RCPeriodenCharts = Tile(TabOption, "RCPeriodenCharts", QStringLiteral("Perioden Charts"));
    RCBestandCharts = Tile(TabOption, "RCBestandCharts", QStringLiteral("Bestand Charts"));
    Rectangle13 = Tile(TabOption, "Rectangle13", QStringLiteral("Karte"));
    RCArtStamm = Tile(TabOption, "RCArtStamm", QStringLiteral("ArtikelBaum"));
    int i = 0;
    for (QPushButton *tile : {LType0, LType1, LType3, LType2, LBack, RCGruppenausw, RCPlanCharts,
                              RCPeriodenCharts, RCBestandCharts, Rectangle13, RCArtStamm}) {
        // Two tiles to a row: index 3 (LType2) goes to row 1, column 1, and the eleventh tile,
        // index 10, stands alone in row 5.
        options->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    // Each lambda keeps its own copy of the tile pointer, because the slot reads the figure from
    // the caption and the sort order from the tag of the tile that was tapped.
    for (QPushButton *tile : {LType0, LType1, LType3, LType2})
        connect(tile, &QPushButton::clicked, this, [this, tile] { LType0Click(tile); });
    connect(LBack, &QPushButton::clicked, this, &TAnalysenFr::LBackClick);
    connect(RCGruppenausw, &QPushButton::clicked, this, &TAnalysenFr::RCGruppenauswClick);
    connect(RCPlanCharts, &QPushButton::clicked, this, &TAnalysenFr::PlanChartsClick);
    connect(RCPeriodenCharts, &QPushButton::clicked, this, &TAnalysenFr::PeriodenChartsClick);
    connect(RCBestandCharts, &QPushButton::clicked, this, &TAnalysenFr::BestandChartsClick);
    connect(Rectangle13, &QPushButton::clicked, this, &TAnalysenFr::Rectangle13Click);
    connect(RCArtStamm, &QPushButton::clicked, this, &TAnalysenFr::RCArtStammClick);
    // The cast is unchecked and relies on the base class giving this tab a QVBoxLayout; the same
    // holds for the frame's own layout further down.
    auto *optionPage = static_cast<QVBoxLayout *>(TabOption->layout());
    optionPage->setContentsMargins(8, 8, 8, 8);
    optionPage->addLayout(options);
    optionPage->addStretch(1);

    // The sums by salesperson or make.
    TabData = new QWidget(TabControl1);
    TabData->setObjectName(QStringLiteral("TabData"));
    auto *dataLayout = new QVBoxLayout(TabData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    TabControl1->addTab(TabData, QStringLiteral("Data"));
    // TabData has to exist by now, as it becomes the grid's parent, and the grid has to exist
    // before the loop below that sets the paint hooks.
    gridData = MakeDataGrid();
    dataLayout->addWidget(gridData);

    // The three buttons below the tabs.
    auto *buttons = new QHBoxLayout;
    BData1 = Tile(this, "BData1", QStringLiteral("Verkäufer"));
    BData2 = Tile(this, "BData2", QStringLiteral("Fabrikat"));
    BAlterstruktur = Tile(this, "BAlterstruktur", QStringLiteral("Alterstruktur"));
    for (QPushButton *b : {BData1, BData2, BAlterstruktur})
        buttons->addWidget(b, 1);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(BData1, &QPushButton::clicked, this, &TAnalysenFr::BData1Click);
    connect(BData2, &QPushButton::clicked, this, &TAnalysenFr::BData2Click);
    connect(BAlterstruktur, &QPushButton::clicked, this, &TAnalysenFr::AlterstrukturClick);

    // Screens of other areas and the chart screens: their entries only while they exist.
    ScreenEntries::Bind(BAlterstruktur, kBestandChartScreen);
    ScreenEntries::Bind(RCPlanCharts, kPlanChartsScreen);
    ScreenEntries::Bind(RCPeriodenCharts, kPeriodenChartsScreen);
    ScreenEntries::Bind(RCBestandCharts, kBestandChartsScreen);
    ScreenEntries::Bind(Rectangle13, kKundenMapScreen);
    ScreenEntries::Bind(RCGruppenausw, kAuswContainerScreen);
    // Asked once, while the frame is built; the tile does not follow a later change.
    RCArtStamm->setVisible(ArtikelSucheEntry::IsAvailable());

    // The period needs two lines and a wider tile on a phone.
    LOther->setWordWrap(true);
    // Expects the tile bar to be the first item of the frame's layout. If that item is not a box
    // layout, the tile simply keeps its normal share of the width.
    if (auto *bar = qobject_cast<QBoxLayout *>(layout()->itemAt(0)->layout()))
        bar->setStretchFactor(RCOther, 2);
    for (TZOQGrid *grid : {gridGB, gridOG, gridUG, gridWG, gridData}) {
        // The name takes the room the figures leave.
        grid->horizontalHeader()->setStretchLastSection(false);
        // The hook runs before the cell's text is drawn, which puts the box or bar behind it. The
        // grid is captured because colours, bars and age lists are kept per grid.
        grid->OnCellBeforeDraw
                = [this, grid](QPainter *painter, const QRectF &rect, int col, int row) {
                      PaintCell(grid, painter, rect, col, row);
                  };
        grid->OnGetCellLayout = [this](int, int, TCellLayout &cell) {
            // The boxes and bars are the only fills.
            cell.fill = Qt::transparent;
            // Read at each call, so the size DoInit picks later for a tablet or phone takes effect
            // without setting the hook again.
            cell.font.setPointSize(fFontSize);
        };
    }
}

TAnalysenFr::~TAnalysenFr() = default;

// Builds the table and grid for the sums by salesperson or make. Fields and columns both come from
// kColumnIds, so they have the same positions as in the tree grids and ShowResultsInGrid can fill
// either kind.
TZOQGrid *TAnalysenFr::MakeDataGrid()
{
    for (const char *id : kColumnIds)
        fDataTable.AddField(QLatin1String(id), FieldType::String, 200);
    fDataTable.Open();
    auto *grid = new TZOQGrid(TabData);
    grid->setObjectName(QStringLiteral("gridData"));
    grid->SetShowColumnHeader(false);
    grid->SetAutoSizeCols(false);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setShowGrid(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetDataSource(&fDataTable);
    std::vector<TZoqColumn> columns;
    for (const char *id : kColumnIds)
        columns.push_back({QLatin1String(id), QLatin1String(id)});
    grid->SetColumns(std::move(columns));
    EnableKineticScrolling(grid);
    return grid;
}

QString TAnalysenFr::FrameCaption()
{
    return QStringLiteral("Ad-hoc-Analysen");
}

int TAnalysenFr::TabOf(const TZOQGrid *grid) const
{
    if (grid == gridData)
        return kTabData;
    // A tree grid's tag counts from 1, so tag 1 gives 0. The result serves both as the page index
    // in TabControl1 and as the slot in the colour and bar arrays, so pages, tags and arrays must
    // keep the same order.
    return grid->property("Tag").toInt() - 1;
}

TGroupComponents *TAnalysenFr::LevelOfGrid(const TZOQGrid *grid) const
{
    // The salesperson and make grid is no level of the tree, so it has no loaded flag to keep;
    // callers must expect null.
    return grid == gridData ? nullptr : FindGroupComponents(grid);
}

MemTable &TAnalysenFr::TableOf(const TZOQGrid *grid)
{
    return grid == gridData ? fDataTable : GridTable(grid);
}

// --- Opening -----------------------------------------------------------------------------------

void TAnalysenFr::Init()
{
    // 1: the levels without a choice, the tab headers hidden.
    fGroupSelections.Reset();
    // Must come before DoInit, which loads the first grid and so needs its level and table.
    CreateLevels(gridGB, gridOG, gridUG, gridWG);
    TabControl1->tabBar()->hide();
    // 2: the confidential figures as the session says.
    ToggleSecrets(RohDBVisibility());
    // 3: the first tab, all groups.
    TabControl1->setCurrentWidget(TabGB);
    // Level 0 with id -1 stands for all groups, as in the group DoInit creates. The map and chart
    // buttons read these two members, not fCurrentGroup.
    fLevel = 0;
    fID = -1;
    // 0 is the tag of the Umsatz tile and so fits the figure DoInit starts with.
    fZeitRaumSummenOrderBy = 0;
    DoInit();
}

// Puts the frame in its starting state and loads the first level; deeper levels load when a group
// is chosen. Company, branch and period are read here and kept in members, and later queries use
// those.
void TAnalysenFr::DoInit()
{
    fFirma = DAAL ? DAAL->GetCurrentFirma() : 0;
    fFiliale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    // Without the shared settings the dates stay as they were.
    if (ArtikelSettingsDM) {
        const TDateInterval period = ArtikelSettingsDM->GetCurrentDateInterval();
        fDateFrom = period.FromDate;
        fDateTo = period.ToDate;
    }
    // Field name, tile title and sort order have to agree: this goes with the title Umsatz below
    // and the order 0 set in Init.
    fType = QStringLiteral("numsatz");
    fIsDateChanged = fIsOptionChanged = false;
    fCurrentGroup = TVelkoraGroup::Create(0, -1, QStringLiteral("Alles"));
    fCurrentGrid = gridGB;
    fCurrentTabIndex = kTabGB;
    RefreshDateLabel();
    if (auto *title = RCOption->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        title->setText(QStringLiteral("Umsatz"));
    fLoadTag = kGroups;
    // Age classes of an earlier opening would otherwise be painted behind the new rows until their
    // own arrive.
    for (TAlterstrItems &list : fAlterListArray)
        list.clear();
    // A phone has no room for the age structure.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    // No login object counts as a phone.
    fFontSize = tablet ? kTabletFont : kPhoneFont;
    fColumnWidth = tablet ? kTabletFigureWidth : kPhoneFigureWidth;
    for (TZOQGrid *grid : {gridGB, gridOG, gridUG, gridWG, gridData}) {
        grid->setColumnWidth(kAlterstruktur, tablet ? kTabletAgeWidth : 0);
        grid->setColumnHidden(kAlterstruktur, !tablet);
        SetGridLayout(grid);
    }
    LoadLevel(gridGB, fCurrentGroup);
}

void TAnalysenFr::ToggleSecrets(bool Value)
{
    // Hides only the tiles. DoInit, which Init calls afterwards, sets the figure back to Umsatz,
    // so a frame opened again does not stay on a figure whose tile is now hidden.
    LType1->setVisible(Value);
    LType3->setVisible(Value);
}

void TAnalysenFr::SetColumnWidth(int ACol, int ANewWidth)
{
    TGruppenBaumFr::SetColumnWidth(ACol, ANewWidth);
    // This grid is created here and not by the base class, so it has to be widened separately.
    gridData->setColumnWidth(ACol, ANewWidth);
}

QString TAnalysenFr::DateLabel() const
{
    return fDateFrom.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
           + fDateTo.toString(QStringLiteral("dd.MM.yyyy"));
}

void TAnalysenFr::RefreshDateLabel()
{
    LOther->setText(DateLabel());
}

double TAnalysenFr::VonDay() const
{
    return DayNumber::FromDate(fDateFrom);
}

// Periods are whole days: the server gets the start of the day after the last.
double TAnalysenFr::BisDay() const
{
    // A period of one day, with both dates on day n, is asked as n to n + 1; without the added day
    // it would have no length.
    return DayNumber::FromDate(fDateTo) + 1;
}

// --- Loading -----------------------------------------------------------------------------------

void TAnalysenFr::LoadLevel(TZOQGrid *grid, const TVelkoraGroup &group)
{
    // Loads in two steps, age classes first and sums from their callback, so that the bars' data
    // is there when the rows appear.
    const int tab = TabOf(grid);
    // Numbers this request for the grid. If group A is asked as 4 and B as 5 before A answers, A's
    // answer finds 5 in fLoads and is dropped.
    const quint64 ticket = ++fLoads[grid];
    // Fill writes into this list after the function has returned; the callback's shared pointer
    // keeps it alive until then.
    auto ages = std::make_shared<TAlterstrItems>();
    // Age lists sit one slot above the tab index, so the first grid uses slot 1. PaintCell has to
    // apply the same shift.
    fAlterListArray[size_t(tab + 1)].clear();
    Fill(group.GetIDNumber(), group.flevel, ages.get(), [this, grid, tab, ticket, ages, group] {
        // A level left meanwhile keeps what it shows now.
        if (ticket != fLoads.value(grid))
            return;
        // The server's age-class colours carry no alpha; drawn as they come they would not
        // show.
        for (TAlterstrItem &item : *ages)
            if ((quint32(item.Color) >> 24) == 0)
                item.Color = qint32(quint32(item.Color) | 0xFF000000u);
        fAlterListArray[size_t(tab + 1)] = std::move(*ages);
        // The old rows go before the sums are asked for, as they belong to another group than the
        // new age list. If no sums come, the level stays empty.
        TableOf(grid).EmptyTable();
        LoadVerkauf(grid, group);
    });
}

// The common way for all sums: runs work on a worker thread and shows its tables in grid. It takes
// a new number, which also makes any earlier request for the same grid obsolete.
void TAnalysenFr::LoadSums(TZOQGrid *grid, const QString &workname, TSumsWork work)
{
    const quint64 ticket = ++fLoads[grid];
    Call<TSums>(
            [work = std::move(work)](int) {
                auto sums = std::make_unique<TSums>();
                // work returns the rows and fills gesamt through the reference, so both tables
                // travel in one object.
                sums->rows = work(sums->gesamt);
                return sums;
            },
            [this, grid, ticket](TSums *sums) {
                if (!sums || !sums->rows || ticket != fLoads.value(grid))
                    return;
                // Set only once an answer is here. A level whose load failed stays marked as not
                // loaded, and LoadCurrentGroup can ask for it again.
                if (TGroupComponents *level = LevelOfGrid(grid))
                    level->fisloaded = true;
                ShowResultsInGrid(*sums->rows, sums->gesamt.get(), grid);
            },
            workname);
}

void TAnalysenFr::LoadVerkauf(TZOQGrid *grid)
{
    // Reloads the sums alone. The age classes are asked for without a period or figure, so they
    // stay valid when either changes.
    LoadVerkauf(grid, fCurrentGroup);
}

// The group is the one the level was asked for, whatever the user chose meanwhile.
void TAnalysenFr::LoadVerkauf(TZOQGrid *grid, const TVelkoraGroup &group)
{
    // A negative level is sent as 0, the level of all groups.
    const int level = group.flevel < 0 ? 0 : group.flevel;
    const int id = group.GetIDNumber();
    // Members are copied to locals on the GUI thread and the lambda captures the copies. Naming a
    // member inside it would make the worker read the frame while the user changes it.
    const int firma = fFirma, filiale = fFiliale;
    const double von = VonDay(), bis = BisDay();
    LoadSums(grid, QStringLiteral("VerkaufZeitraumSummen"), [=](std::unique_ptr<MemTable> &gesamt) {
        return ClientModule2->GetAuswertungMethodsDMClient()->VerkaufZeitraumSummen(
                level, id, firma, filiale, von, bis, gesamt);
    });
}

// Asks for the current group's sums by salesperson. Unlike the group sums, this query takes the
// chosen figure's sort order, so a new figure needs a new query and not just another column.
void TAnalysenFr::LoadVerkaeufer(TZOQGrid *grid)
{
    const int level = fCurrentGroup.flevel < 0 ? 0 : fCurrentGroup.flevel;
    const int id = fCurrentGroup.GetIDNumber();
    const int firma = fFirma, filiale = fFiliale, orderby = fZeitRaumSummenOrderBy;
    const double von = VonDay(), bis = BisDay();
    LoadSums(grid, QStringLiteral("VerkaeuferZeitraumSummen"),
             [=](std::unique_ptr<MemTable> &gesamt) {
                 return ClientModule2->GetAuswertungMethodsDMClient()->VerkaeuferZeitraumSummen(
                         level, id, firma, filiale, 50, von, bis, orderby, gesamt, QString());
             });
}

// The counterpart of LoadVerkaeufer by make, with the same parameters and the same target grid;
// whichever was asked last fills it.
void TAnalysenFr::LoadFabrikat(TZOQGrid *grid)
{
    const int level = fCurrentGroup.flevel < 0 ? 0 : fCurrentGroup.flevel;
    const int id = fCurrentGroup.GetIDNumber();
    const int firma = fFirma, filiale = fFiliale, orderby = fZeitRaumSummenOrderBy;
    const double von = VonDay(), bis = BisDay();
    LoadSums(grid, QStringLiteral("FabrikatZeitraumSummen"),
             [=](std::unique_ptr<MemTable> &gesamt) {
                 return ClientModule2->GetAuswertungMethodsDMClient()->FabrikatZeitraumSummen(
                         level, id, firma, filiale, 50, von, bis, orderby, gesamt, QString());
             });
}

void TAnalysenFr::ShowResultsInGrid(MemTable &rows, MemTable *totals, TZOQGrid *grid)
{
    // The figure is read when the answer arrives, so one chosen while the load was under way is
    // already used here.
    const std::vector<TAnalysenRow> shown = SumRows(rows, totals, fType);
    // The colour and bar tables grow with the rows: a long level keeps its boxes and bars.
    const int tab = TabOf(grid);
    // Both arrays run parallel to the table, entry p for row p, and are replaced together with it.
    // A row added to the table alone would shift all boxes and bars after it.
    std::vector<qint32> &colors = fColorArray[size_t(tab)];
    std::vector<double> &bars = fDatenstrichArray[size_t(tab)];
    colors.assign(shown.size(), 0);
    bars.assign(shown.size(), 0);
    MemTable &table = TableOf(grid);
    table.BeginLoad();
    table.EmptyTable();
    for (size_t p = 0; p < shown.size(); ++p) {
        const TAnalysenRow &r = shown[p];
        // The cells for age structure and colour stay empty: PaintCell draws the former from the
        // age lists and takes the latter from the colour array.
        QVariantList values(kColumnCount);
        values[kName] = r.name;
        values[kAnteil] = r.anteil;
        values[kType] = r.type;
        values[kProz] = r.proz;
        values[kId] = r.id;
        table.AppendRecord(values);
        colors[p] = r.color;
        bars[p] = r.bar;
    }
    table.EndLoad();
    grid->SetRealRowCount();
    SetGridLayout(grid);
    // DoInit shows the age column in all five grids on a tablet, but rows by salesperson or make
    // have no article group to draw it for, so it is hidden here after the layout is set.
    if (grid == gridData) {
        grid->setColumnWidth(kAlterstruktur, 0);
        grid->setColumnHidden(kAlterstruktur, true);
    }
    // Boxes and bars come from the arrays and not from cell values, so the view has to be told to
    // paint again.
    grid->viewport()->update();
}

// The colour behind a row's percentage, 0 for no box. Rows beyond the array also give 0, since the
// grid may paint a row the last fill did not cover.
qint32 TAnalysenFr::ColorAt(const TZOQGrid *grid, int row) const
{
    const auto &colors = fColorArray[size_t(TabOf(grid))];
    return row >= 0 && row < int(colors.size()) ? colors[size_t(row)] : 0;
}

// The bar's length as a share of the cell width, with 0 for no bar and for rows outside the array.
double TAnalysenFr::BarAt(const TZOQGrid *grid, int row) const
{
    const auto &bars = fDatenstrichArray[size_t(TabOf(grid))];
    return row >= 0 && row < int(bars.size()) ? bars[size_t(row)] : 0;
}

void TAnalysenFr::PaintCell(const TZOQGrid *grid, QPainter *painter, const QRectF &rect, int col,
                            int row)
{
    if (col == kProz) {
        if (const qint32 colour = ColorAt(grid, row))
            painter->fillRect(Band(rect), QColor::fromRgba(THelperColor::ConvertColor(colour)));
    } else if (col == kType && fType != QLatin1String("db")) {
        // A share of 0.5 in a cell 80 wide gives a bar of 40, rounded to whole units.
        if (const double bar = BarAt(grid, row); bar != 0) {
            QRectF band = Band(rect);
            band.setWidth(std::nearbyint(rect.width() * bar));
            painter->fillRect(band, kBarColour);
        }
    } else if (col == kAlterstruktur && grid != gridData) {
        // The id cell names the article group whose ages are drawn. A row whose id is not a number
        // gets no age bar.
        bool ok = false;
        const int id = grid->CellText(kId, row).toInt(&ok);
        if (ok)
            AlterstrukturGruppeBar(painter, id, fAlterListArray[size_t(TabOf(grid) + 1)],
                                   Band(rect), false, true, Qt::white);
    }
}

// --- Drill-down --------------------------------------------------------------------------------

bool TAnalysenFr::HasNextGroup(TZOQGrid *AGrid, int ARow)
{
    // The total row is recognised by its text alone, so this word has to match the name the total
    // row is given.
    return AGrid->CellText(kName, ARow) != QLatin1String("Gesamt");
}

void TAnalysenFr::LoadNextGroup(TGroupComponents *AGroup)
{
    // The top level has no level above it to take a group from.
    if (AGroup->flevel == TGroupLevel::Alles)
        return;
    // AGroup is the level being opened; what it shows is the group chosen one level above. The
    // current group, grid and tab are set together, because reloads and the way back from the
    // option tab rely on all three.
    fCurrentGroup = FindPrevGroup(AGroup)->fvelkoragroup;
    fCurrentGrid = static_cast<TZOQGrid *>(AGroup->fgrid);
    fCurrentTabIndex = TabOf(fCurrentGrid);
    LoadLevel(fCurrentGrid, fCurrentGroup);
    TabControl1->setCurrentWidget(AGroup->ftab);
    ClearSelections(AGroup);
}

// Makes an already visited level the current one without loading it. Setting kGroups also ends the
// salesperson or make view, so the next reload is for the tree again.
void TAnalysenFr::SetCurrentParameters(TGroupComponents *AGroup)
{
    fCurrentGrid = static_cast<TZOQGrid *>(AGroup->fgrid);
    fCurrentTabIndex = TabOf(fCurrentGrid);
    fLoadTag = kGroups;
    fCurrentGroup = AGroup->flevel == TGroupLevel::GB
                            ? TVelkoraGroup::Create(0, -1, QStringLiteral("Alles"))
                            : FindPrevGroup(AGroup)->fvelkoragroup;
}

// Catches up on a level that missed a change. After a new period on the third level only that one
// is reloaded; going back to the second finds its flag cleared and loads it now. The sums are for
// fCurrentGroup, so SetCurrentParameters has to come first.
void TAnalysenFr::LoadCurrentGroup(TGroupComponents *AGroup)
{
    if ((fIsDateChanged || fIsOptionChanged) && !AGroup->fisloaded)
        LoadVerkauf(static_cast<TZOQGrid *>(AGroup->fgrid));
}

// Raising the grid's number makes the checks in LoadLevel and LoadSums fail for answers still
// under way, so they cannot refill the emptied level.
void TAnalysenFr::EmptyLevel(TGroupComponents *group)
{
    TGruppenBaumFr::EmptyLevel(group);
    // Whatever that level still waits for belongs to a choice taken back.
    if (group->fgrid)
        ++fLoads[static_cast<TZOQGrid *>(group->fgrid)];
}

// --- Figure, period and views ------------------------------------------------------------------

void TAnalysenFr::LType0Click(QPushButton *tile)
{
    // The caption is the key to the field name, so a tile's text cannot be changed without
    // FigureField. Nothing is loaded here; the new figure shows after the Zeigen tile or another
    // reload.
    fType = FigureField(tile->text());
    if (auto *title = RCOption->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        title->setText(tile->text());
    fIsOptionChanged = true;
    fZeitRaumSummenOrderBy = tile->property("Tag").toInt();
}

// Marks the four levels as out of date without emptying them. The levels must have been created by
// Init.
void TAnalysenFr::ClearLoadedFlags()
{
    for (TGroupComponents *level : {fGB.get(), fOG.get(), fUG.get(), fWG.get()})
        level->fisloaded = false;
}

void TAnalysenFr::ReloadView()
{
    // All levels are marked although only the visible view is loaded below; the others follow when
    // the user gets to them.
    ClearLoadedFlags();
    switch (fLoadTag) {
    case kVerkaeufer:
        LoadVerkaeufer(gridData);
        break;
    case kFabrikat:
        LoadFabrikat(gridData);
        break;
    default:
        LoadVerkauf(fCurrentGrid);
        break;
    }
}

void TAnalysenFr::LBackClick()
{
    ReloadView();
    if (fLoadTag == kGroups)
        TabControl1->setCurrentIndex(fCurrentTabIndex);
    else
        TabControl1->setCurrentWidget(TabData);
}

// Remembers the view before loading, so that a change of figure or period asks for salespeople
// again. The sums are limited to the group last opened in the tree.
void TAnalysenFr::BData1Click()
{
    fLoadTag = kVerkaeufer;
    TabControl1->setCurrentWidget(TabData);
    LoadVerkaeufer(gridData);
}

void TAnalysenFr::BData2Click()
{
    fLoadTag = kFabrikat;
    TabControl1->setCurrentWidget(TabData);
    LoadFabrikat(gridData);
}

void TAnalysenFr::RCPeriodClick()
{
    fIsDateChanged = false;
    // With the editor already open, setting it up again would discard what the user has entered.
    if (TabControl1->currentWidget() == TabOther)
        return;
    FPeriodenEditorFr->SetOnPeriodSelected([this](const QDate &von, const QDate &bis, const QDate &,
                                                  const QDate &,
                                                  const QDate &) { PeriodSelected(von, bis); });
    FPeriodenEditorFr->Init(fDateFrom, fDateTo, fDateTo);
    TabControl1->setCurrentWidget(TabOther);
}

void TAnalysenFr::PeriodSelected(const QDate &von, const QDate &bis)
{
    // Also stored in the shared settings, where DoInit picks the period up at the next opening.
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentDateInterval(TDateInterval::CreateFrom(von, bis));
    fDateFrom = von;
    fDateTo = bis;
    fIsDateChanged = true;
    RefreshDateLabel();
    // Comes after the new dates are set, as the loads read them through VonDay and BisDay.
    ReloadView();
    TabControl1->setCurrentIndex(fCurrentTabIndex);
}

void TAnalysenFr::RCOptionTabClick()
{
    // Cleared on opening the options, so it tells whether a figure was chosen since then.
    fIsOptionChanged = false;
}

// --- Other screens -----------------------------------------------------------------------------

void TAnalysenFr::Rectangle13Click()
{
    const int level = fLevel, id = fID, firma = fFirma, filiale = fFiliale;
    const double von = VonDay(), bis = BisDay();
    // The map opens from the callback, once the addresses are here; without an answer no screen
    // appears.
    Call<MemTable>(
            [=](int) {
                return ClientModule2->GetAuswertungMethodsDMClient()->VerkaufAdresse(
                        level, id, firma, filiale, von, bis);
            },
            [](MemTable *rows) {
                if (!rows)
                    return;
                // The names go into the map page as JSON strings, never as page text.
                const QStringList markers = KarteiRules::MarkerEntries(*rows);
                Host().Open<IKundenMap>(kKundenMapScreen,
                                        [markers](IKundenMap &map) { map.Init(markers); });
            },
            QStringLiteral("VerkaufAdresse"));
}

void TAnalysenFr::RCArtStammClick()
{
    // A saved tree search would bring back its make, rank and options, so they are cleared and the
    // search starts from the chosen groups alone.
    if (ArtikelSettingsDM && ArtikelSettingsDM->BaumSaved) {
        ArtikelSettingsDM->BaumFabrikat.clear();
        ArtikelSettingsDM->BaumRang.clear();
        ArtikelSettingsDM->BaumOptions.clear();
    }
    const TGroupID groups = fGroupSelections;
    ArtikelSucheEntry::Open(ArtikelSucheEntry::TPlace::OnStack,
                            [groups](IArtikelSucheEntry &search) { search.InitBaumSuche(groups); });
}

// The container counts levels one below the tree and lowers the level it is given itself, so it
// gets the group as the tree numbers it.
void TAnalysenFr::RCGruppenauswClick()
{
    // The container is handed only the group, so the period is passed through the shared settings
    // and has to be set before the screen opens.
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentDateInterval(TDateInterval::CreateFrom(fDateFrom, fDateTo));
    const TVelkoraGroup group = fCurrentGroup;
    Host().Open<IAuswContainerScreen>(kAuswContainerScreen, [group](IAuswContainerScreen &c) {
        c.SetCurrentGroup(group.flevel, group.GetIDNumber(), group.fcaption);
    });
}

void TAnalysenFr::AlterstrukturClick()
{
    const int level = fLevel, id = fID;
    Host().Open<IBestandChartScreen>(kBestandChartScreen, [level, id](IBestandChartScreen &s) {
        s.Init(level, id, QString());
    });
}

void TAnalysenFr::PlanChartsClick()
{
    const int level = fLevel, id = fID;
    Host().Open<IPlanChartsScreen>(kPlanChartsScreen, [level, id](IPlanChartsScreen &s) {
        s.Init(TGruppenLevelAllesGruppe(level), id);
    });
}

void TAnalysenFr::PeriodenChartsClick()
{
    const int level = fLevel, id = fID, firma = fFirma, filiale = fFiliale;
    Host().Open<IPeriodenChartsScreen>(kPeriodenChartsScreen, [=](IPeriodenChartsScreen &s) {
        // The first enumeration counts one below the tree, the second like it: level 2 goes over
        // as 1 and as 2.
        s.Init(TGruppenLevelGbereichGruppe(level - 1), TGruppenLevelAllesGruppe(level), id, firma,
               filiale);
    });
}

void TAnalysenFr::BestandChartsClick()
{
    const int level = fLevel, id = fID;
    // Both dates are passed as the midnight that begins their day; the extra day of BisDay is not
    // added here.
    const QDateTime von(fDateFrom, QTime(0, 0)), bis(fDateTo, QTime(0, 0));
    Host().Open<IBestandChartsScreen>(kBestandChartsScreen, [=](IBestandChartsScreen &s) {
        // The price group level also counts one below the tree, so level 1 becomes 0.
        s.Init(TPreisgruppenLevel(level - 1), TGruppenLevelAllesGruppe(level), id,
               TArtikelrankingTage::art90, von, bis);
    });
}
