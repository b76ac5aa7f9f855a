/*
 * Builds the branch analysis screen and loads its five content tabs from the server, the visible
 * one only. A change of tree, combo box or tab ends in LoadData, which hands over to the tab's
 * load method. That method copies the screen's choices into TParams on the GUI thread, calls the
 * server in the background and fills the tab's table and grid, or the chart, in the completion.
 * Loads are numbered per tab, so a late answer to an earlier request is dropped. fInitializing
 * holds all loads back until Init's branch list has been answered.
 */
#include "app/analytics/FilialAnalyseFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/FilialAnalyseColumns.h"
#include "datasnap/DataPacket.h"
#include "framework/DayNumber.h"
#include "framework/TableUtils.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/base/GridColorizer.h"
#include "gui/blocks/periods/PeriodenEditorFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/components/FlowLayout.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSet>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace Cols = FilialAnalyseColumns;

// Everything a load sends, taken from the screen when the load is requested.
struct TFilialAnalyseFr::TParams
{
    // Day numbers of a half-open period: to is the midnight after the last day chosen, see ToDate.
    double from = 0, to = 0;
    std::vector<qint32> gbereiche, obergruppen, filialen, tage, potenzialFilialen;
    int vergleichstag = 0, level = 0, werttyp = 0, anteiltyp = 0;
    int werttypPotenzial = 0, anteiltypPotenzial = 0;
    // Means something only while hasFiliale is true; otherwise it is 0.
    int filiale = 0;
    bool hasFiliale = false;
};

namespace {

// What a load's work hands to its completion: the result tables and the colour definitions.
struct TFilialResult
{
    // Which members are set depends on the load: daily turnover, ranking and potential bring Res0
    // (daily turnover also Res1), while overview and customer frequency bring their table as text
    // in dsdata. A completion must test the member its own call fills.
    std::unique_ptr<MemTable> Res0, Res1;
    QString dsdata;
    std::unique_ptr<TColumnColorDefList> GridCol;
};

TAuswertungMethodsDMClient *Methods()
{
    // Called inside the background work, so the client module is looked up when the call runs
    // rather than when it is requested.
    return CurrentClientModule2().GetAuswertungMethodsDMClient();
}

std::unique_ptr<TIntegerArray> Ints(const std::vector<qint32> &values)
{
    // Callers pass the result with get() inside the server call. The temporary lives until that
    // full expression ends, so the array outlasts the call; a pointer stored for later would
    // dangle.
    return TIntegerArray::CreateFrom(values);
}

bool RohDBVisibility()
{
    try {
        return TServicesFr::Host()
                .GetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility))
                .toBool();
    } catch (const EGlobalPropertyNotFound &) {
        // A property the server does not define counts as visible. Other exceptions are not caught
        // here and reach the constructor.
        return true;
    }
}

TZOQFGrid *MakeGrid(QWidget *parent, const QString &name, bool rowSelect)
{
    auto *grid = new TZOQFGrid(parent);
    grid->setObjectName(name);
    grid->SetShowColumnHeader(true);
    grid->SetAutoSizeRaws(false);
    grid->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                         : QAbstractItemView::SelectItems);
    return grid;
}

// A gross/net choice for fingers: a touch target high, a tap anywhere on it chooses.
QRadioButton *Radio(const QString &text, QWidget *parent)
{
    auto *radio = new TTouchRadio(text, parent);
    radio->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    return radio;
}

QComboBox *MakeCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Each item carries its position as data, and Params sends that number to the server:
    // "Rohertrag" is sent as 2. Reordering or inserting items therefore changes the meaning of the
    // request.
    for (int i = 0; i < items.size(); ++i)
        box->addItem(items[i], i);
    box->setCurrentIndex(0);
    box->setMinimumHeight(Style::Metrics().touchTarget);
    return box;
}

// A tab page with a row of controls above its content.
QWidget *Page(QWidget *parent, const QList<QWidget *> &bar, QWidget *content)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    // The row has no parent yet. Once it joins the page's layout, Qt makes the controls in it
    // children of the page, even though they were created as children of the screen.
    auto *row = new TFlowLayout(nullptr, 4);
    for (QWidget *w : bar)
        row->addWidget(w);
    layout->addLayout(row);
    layout->addWidget(content, 1);
    return page;
}

// Binds a fixed-column grid to its table after a fill: only the columns the table has.
void Bind(TZOQFGrid *grid, MemTable &vt, const std::vector<TZoqColumn> &columns)
{
    // The table is detached while the columns change, so the grid never shows the new columns
    // against the old binding. Callers must apply switches and hidden columns after this, as the
    // columns are set anew.
    grid->SetDataSource(nullptr);
    grid->SetColumns(Cols::Present(columns, vt));
    grid->SetDataSource(&vt);
}

// Binds a grid to a table whose columns the server decides.
void BindFree(TZOQFGrid *grid, MemTable &vt)
{
    grid->SetDataSource(nullptr);
    // The columns come from the table itself, so the table must already be filled.
    CreateCols(grid, vt);
    grid->SetDataSource(&vt);
}

void Switch(TZOQFGrid *grid, const Cols::TSwitch &s, bool netto)
{
    // Shows the chosen side and hides the other; columns in neither list keep their state.
    ShowHideCols(grid, netto ? s.netto : s.brutto, netto ? s.brutto : s.netto);
}

} // namespace

TFilialAnalyseFr::TFilialAnalyseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The bar above the content; it wraps on a phone.
    auto *bar = new TFlowLayout(nullptr, 4);
    bar->setContentsMargins(4, 4, 4, 0);
    imgToggleFilter = BlocksStyle::Cell(QStringLiteral("Filter"), this);
    imgToggleFilter->setObjectName(QStringLiteral("imgToggleFilter"));
    btnBerechnen = BlocksStyle::Cell(QStringLiteral("Berechnen"), this);
    btnBerechnen->setObjectName(QStringLiteral("btnBerechnen"));
    btnDate = BlocksStyle::Cell(QString(), this);
    btnDate->setObjectName(QStringLiteral("btnDate"));
    lblVergleichstag = new QLabel(QStringLiteral("Vergleichstag"), this);
    nbVergleichstag = new QSpinBox(this);
    nbVergleichstag->setObjectName(QStringLiteral("nbVergleichstag"));
    nbVergleichstag->setRange(1, 31);
    nbVergleichstag->setMinimumSize(2 * touch, touch);
    // Makes a switch that starts out on. No handler is connected yet at this point, so setting it
    // triggers nothing.
    auto check = [this](const char *name, const QString &text) {
        auto *box = new TTouchSwitch(text, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        return box;
    };
    chbDatenstrich = check("chbDatenstrich", QStringLiteral("Datenstrich"));
    chbFarbskalarang = check("chbFarbskalarang", QStringLiteral("Farbskala Rang"));
    chbFarbVeranderung = check("chbFarbVeranderung", QStringLiteral("Farbskala Veränderung"));
    for (QWidget *w : std::initializer_list<QWidget *>{
                 imgToggleFilter, btnBerechnen, btnDate, lblVergleichstag, nbVergleichstag,
                 chbDatenstrich, chbFarbskalarang, chbFarbVeranderung})
        bar->addWidget(w);
    layout->addLayout(bar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    layout->addLayout(body, 1);

    // The side panel with the three selection trees.
    tabSide = new QTabWidget(this);
    tabSide->setObjectName(QStringLiteral("tabSide"));
    tabSide->setMaximumWidth(220);
    tiGruppen = new QWidget(tabSide);
    tiGruppen->setObjectName(QStringLiteral("tiGruppen"));
    tiTagen = new QWidget(tabSide);
    tiTagen->setObjectName(QStringLiteral("tiTagen"));
    tiFiliale = new QWidget(tabSide);
    tiFiliale->setObjectName(QStringLiteral("tiFiliale"));
    for (QWidget *page : {tiGruppen, tiTagen, tiFiliale}) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
    }
    tabSide->addTab(tiGruppen, QStringLiteral("Gruppen"));
    tabSide->addTab(tiTagen, QStringLiteral("Tage"));
    tabSide->addTab(tiFiliale, QStringLiteral("Filiale"));
    body->addWidget(tabSide);
    // On a phone the trees would leave the grids no room: they wait for "Filter".
    tabSide->setVisible(!NewLoginF || NewLoginF->IsTablet());

    // The content tabs.
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    body->addWidget(TabControl1, 1);

    // Radio buttons with the same parent exclude each other. Each net/gross pair is created,
    // checked and moved into its page before the next pair is made; with all pairs created first,
    // checking one would clear the choice in another.
    rbtnNetto = Radio(QStringLiteral("Netto"), this);
    rbtnNetto->setObjectName(QStringLiteral("rbtnNetto"));
    rbtnBrutto = Radio(QStringLiteral("Brutto"), this);
    rbtnBrutto->setObjectName(QStringLiteral("rbtnBrutto"));
    rbtnNetto->setChecked(true);
    tabAnsicht = new QTabWidget(this);
    tabAnsicht->setObjectName(QStringLiteral("tabAnsicht"));
    gridTagesUms = MakeGrid(tabAnsicht, QStringLiteral("gridTagesUms"), true);
    gridTUSum = MakeGrid(tabAnsicht, QStringLiteral("gridTUSum"), false);
    tabAnsicht->addTab(gridTagesUms, QStringLiteral("Ansicht 1"));
    tabAnsicht->addTab(gridTUSum, QStringLiteral("Ansicht 2"));
    TabControl1->addTab(Page(TabControl1, {rbtnNetto, rbtnBrutto}, tabAnsicht),
                        QStringLiteral("Tagesumsatz"));

    rbtnRankNEtto = Radio(QStringLiteral("Netto"), this);
    rbtnRankNEtto->setObjectName(QStringLiteral("rbtnRankNEtto"));
    rbtnRankBrutto = Radio(QStringLiteral("Brutto"), this);
    rbtnRankBrutto->setObjectName(QStringLiteral("rbtnRankBrutto"));
    // Ranking and customer frequency start with gross, the daily turnover with net.
    rbtnRankBrutto->setChecked(true);
    chbVJanzeigen = check("chbVJanzeigen", QStringLiteral("VJ anzeigen"));
    gridRanking = MakeGrid(this, QStringLiteral("gridRanking"), true);
    // Number and name, the first two entries of the ranking's column list, stay in place when
    // scrolling sideways.
    gridRanking->SetFixedCols(2);
    TabControl1->addTab(
            Page(TabControl1, {rbtnRankNEtto, rbtnRankBrutto, chbVJanzeigen}, gridRanking),
            QStringLiteral("Ranking"));

    static const QStringList werte{QStringLiteral("Netto"),     QStringLiteral("Brutto"),
                                   QStringLiteral("Rohertrag"), QStringLiteral("Menge"),
                                   QStringLiteral("DB"),        QStringLiteral("DBV")};
    static const QStringList anteile{QStringLiteral("Absolut"), QStringLiteral("Flaeche"),
                                     QStringLiteral("MA")};
    // The overview and the potential analysis offer the same choices in separate boxes, so each
    // tab keeps its own selection.
    comboWertTyp = MakeCombo(this, QStringLiteral("comboWertTyp"), werte);
    comboAnteil = MakeCombo(this, QStringLiteral("comboAnteil"), anteile);
    gridUeber = MakeGrid(this, QStringLiteral("gridUeber"), false);
    TabControl1->addTab(Page(TabControl1, {comboWertTyp, comboAnteil}, gridUeber),
                        QStringLiteral("Filialübersicht"));

    comboWertTyp_Potenzial = MakeCombo(this, QStringLiteral("comboWertTyp_Potenzial"), werte);
    comboAnteil_Potenzial = MakeCombo(this, QStringLiteral("comboAnteil_Potenzial"), anteile);
    auto *chart = new QChart;
    chart->legend()->hide();
    seriesPotenzial = new QScatterSeries;
    seriesPotenzial->setMarkerSize(14);
    // The chart owns the series from here on, and the chart view owns the chart; seriesPotenzial
    // is only a reference for refilling it.
    chart->addSeries(seriesPotenzial);
    auto *axisX = new QCategoryAxis;
    // Qt turns labels clockwise: -47 leans them up to the right.
    axisX->setLabelsAngle(-47);
    // Puts each label at its category's end value. ShowPotenzial uses the point's x as that value,
    // so label and point line up.
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto *axisY = new QValueAxis;
    // The axes must belong to the chart before a series can be attached to them.
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    seriesPotenzial->attachAxis(axisX);
    seriesPotenzial->attachAxis(axisY);
    chartPotenzial = new QChartView(chart, this);
    chartPotenzial->setObjectName(QStringLiteral("chartPotenzial"));
    chartPotenzial->setRenderHint(QPainter::Antialiasing);
    TChartMenuFr::Attach(chartPotenzial);
    TabControl1->addTab(
            Page(TabControl1, {comboWertTyp_Potenzial, comboAnteil_Potenzial}, chartPotenzial),
            QStringLiteral("Potenzialanalyse"));

    rbNetto_Kunden = Radio(QStringLiteral("Netto"), this);
    rbNetto_Kunden->setObjectName(QStringLiteral("rbNetto_Kunden"));
    rbBrutto_Kunden = Radio(QStringLiteral("Brutto"), this);
    rbBrutto_Kunden->setObjectName(QStringLiteral("rbBrutto_Kunden"));
    rbBrutto_Kunden->setChecked(true);
    gridKundenFreq = MakeGrid(this, QStringLiteral("gridKundenFreq"), true);
    TabControl1->addTab(Page(TabControl1, {rbNetto_Kunden, rbBrutto_Kunden}, gridKundenFreq),
                        QStringLiteral("Kundenfrequenz Ranking"));

    // 1: the confidential figures as the session says.
    fSecretsVisible = RohDBVisibility();
    // 2: the comparison day is today's day of the month.
    nbVergleichstag->setValue(QDate::currentDate().day());
    // 3: the three colourings; each initialisation applies the colour boxes again.
    FTagColorizer = std::make_unique<TGridColorizer>();
    FRankColorizer = std::make_unique<TGridColorizer>();
    FKundenColorizer = std::make_unique<TGridColorizer>();
    // Set before any load can call Init on a colouring, so the first initialisation already
    // follows the colour boxes.
    for (TGridColorizer *c : {FTagColorizer.get(), FRankColorizer.get(), FKundenColorizer.get()})
        c->OnInitialized = [this](TGridColorizer &) {
            GridColorizerInitialized();
        };
    // 4: the day tree waits for the customer tab; the daily turnover and the groups show.
    tabSide->setTabVisible(tabSide->indexOf(tiTagen), false);
    TabControl1->setCurrentIndex(tabTagesumsatz);
    tabSide->setCurrentWidget(tiGruppen);
    // 5: the group tree, two levels with check boxes.
    FGruppen = new TGruppenCheckFr(tiGruppen);
    FGruppen->setObjectName(QStringLiteral("FGruppen"));
    FGruppen->SetInitLevels(2);
    FGruppen->SetMultiSelectionAllowed(true);
    tiGruppen->layout()->addWidget(FGruppen);
    FGruppen->CheckTreeSelFr1->SetOnChanged([this] { GruppenChange(); });
    // 6: a month from now.
    SetPeriod(QDateTime::currentDateTime(), QDateTime::currentDateTime().addMonths(1));
    // 8: the branch tree (filled by Init) and the day tree.
    treeFilialen = new TCheckTreeSelFr(tiFiliale);
    treeFilialen->setObjectName(QStringLiteral("treeFilialen"));
    treeFilialen->SetMultiSelectionAllowed(true);
    tiFiliale->layout()->addWidget(treeFilialen);
    treeFilialen->SetOnChanged([this] { FilialChange(); });
    treeTage = new TCheckTreeSelFr(tiTagen);
    treeTage->setObjectName(QStringLiteral("treeTage"));
    treeTage->SetMultiSelectionAllowed(true);
    tiTagen->layout()->addWidget(treeTage);
    // The days hang below a root with ID -1, which makes them the second level that Params reads
    // with Get2ndLevelIntData.
    QStandardItem *alle = treeTage->Col0AddNode(-1, QStringLiteral("Alle"), nullptr, true);
    for (int day = 1; day <= 31; ++day)
        treeTage->Col0AddNode(day, QString::number(day), alle, true);
    treeTage->fncTreeView->expandAll();

    // The combo boxes were filled above, before any handler: filling loads nothing.
    for (QComboBox *box :
         {comboWertTyp, comboAnteil, comboWertTyp_Potenzial, comboAnteil_Potenzial})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { LoadData(); });
    connect(btnBerechnen, &QPushButton::clicked, this, &TFilialAnalyseFr::btnBerechnenClick);
    connect(btnDate, &QPushButton::clicked, this, &TFilialAnalyseFr::btnDateClick);
    connect(imgToggleFilter, &QPushButton::clicked, this, &TFilialAnalyseFr::imgToggleFilterClick);
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] { TabControl1Change(); });
    connect(chbDatenstrich, &QCheckBox::toggled, this, [this] { chbDatenstrichChange(); });
    connect(chbFarbskalarang, &QCheckBox::toggled, this, [this] { chbFarbskalarangChange(); });
    connect(chbFarbVeranderung, &QCheckBox::toggled, this, [this] { chbFarbVeranderungChange(); });
    connect(chbVJanzeigen, &QCheckBox::toggled, this, [this] { chbVJanzeigenChange(); });
    // The two buttons of a pair exclude each other, so the net button toggles on each change,
    // whichever of the two is tapped. Connecting the gross button as well would apply the switch
    // twice.
    connect(rbtnNetto, &QRadioButton::toggled, this, [this] { ApplyTagesSwitch(); });
    connect(rbtnRankNEtto, &QRadioButton::toggled, this, [this] { ApplyRankSwitch(); });
    connect(rbNetto_Kunden, &QRadioButton::toggled, this, [this] { ApplyKundenSwitch(); });
}

// The colourings leave the grids before the grids go.
TFilialAnalyseFr::~TFilialAnalyseFr() = default;

// --- Opening ------------------------------------------------------------------------------------

void TFilialAnalyseFr::Init()
{
    FGruppen->Init();
    Call<MemTable>(
            [](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GetFirmenFilialen();
            },
            [this](MemTable *res) {
                // A failed call leaves the branch tree empty, but the screen still leaves its
                // initialising state and loads; otherwise it would stay blocked for good.
                if (res)
                    FillFilialen(*res);
                // Must come before LoadData, which returns at once while the flag is set.
                fInitializing = false;
                LoadData();
            },
            QStringLiteral("GetFirmenFilialen in FilialAnalyse"));
}

void TFilialAnalyseFr::FillFilialen(MemTable &ds)
{
    treeFilialen->Clear();
    QStandardItem *root = treeFilialen->Col0AddNode(-1, QStringLiteral("Alle"), nullptr, true);
    QSet<int> seen;
    // Reads from the current record on, without going back to the first, so the table must come
    // fresh from the call.
    for (; !ds.Eof(); ds.Next()) {
        const int filnr = ds.FieldByName(QStringLiteral("filnr")).AsInteger();
        // A branch may appear in several records; the first one gives the name, later ones are
        // skipped.
        if (seen.contains(filnr))
            continue;
        seen.insert(filnr);
        treeFilialen->Col0AddNode(filnr, ds.FieldByName(QStringLiteral("filbez")).AsString(), root,
                                  true);
    }
    treeFilialen->fncTreeView->expandAll();
}

void TFilialAnalyseFr::GruppenChange()
{
    if (!fInitializing)
        LoadData();
}

void TFilialAnalyseFr::FilialChange()
{
    LoadData();
}

// --- Period -------------------------------------------------------------------------------------

QDateTime TFilialAnalyseFr::ToDate(const QDateTime &to)
{
    // Drops the time and goes one day on: 31 January 14:30 becomes 1 February 00:00. The whole
    // last day is then inside a period that ends before this moment.
    return QDateTime(to.date(), QTime(0, 0)).addDays(1);
}

void TFilialAnalyseFr::SetPeriod(const QDateTime &von, const QDateTime &bis)
{
    fVon = von;
    fTo = bis;
    // Only the caption follows at once; no load is started. The caption shows the last day itself,
    // not the exclusive end that is sent.
    RefreshPeriodCaption();
}

void TFilialAnalyseFr::RefreshPeriodCaption()
{
    const QLocale locale;
    btnDate->setText(locale.toString(fVon.date(), QLocale::ShortFormat) + QStringLiteral(" - ")
                     + locale.toString(fTo.date(), QLocale::ShortFormat));
}

void TFilialAnalyseFr::btnDateClick()
{
    // The popup's callbacks may run after this screen has gone; the guarded pointer turns them
    // into no-ops then.
    QPointer<TFilialAnalyseFr> self(this);
    auto apply = [self](const QDate &von, const QDate &bis) {
        // The new period applies from the next load.
        if (self)
            self->SetPeriod(QDateTime(von, QTime(0, 0)), QDateTime(bis, QTime(0, 0)));
    };
    TShowPopupArgs args;
    args.size = TZOQPopupSize::Small;
    // Two ways lead to apply: saving the popup, which reads the editor's dates, and choosing a
    // period in the editor, which reports them directly.
    args.onSave = [apply](TZOQPopupF *popup) {
        if (auto *editor = popup->InnerFrame<TPeriodenEditorFr>())
            apply(editor->DateFrom(), editor->DateTo());
    };
    TZOQPopupF *popup = TZOQPopupF::ShowPopup<TPeriodenEditorFr>(args);
    if (auto *editor = popup ? popup->InnerFrame<TPeriodenEditorFr>() : nullptr) {
        // The editor exists only once the popup has been created, so it gets its dates and
        // callback afterwards; without a popup or editor nothing is set.
        editor->Init(fVon.date(), fTo.date(), fTo.date());
        editor->SetOnPeriodSelected([apply](const QDate &von, const QDate &bis, const QDate &,
                                            const QDate &, const QDate &) { apply(von, bis); });
    }
}

// --- Side panel and tabs -----------------------------------------------------------------------

void TFilialAnalyseFr::imgToggleFilterClick()
{
    // isHidden tells the panel's own state. isVisible would also be false while a parent is not
    // shown, and the first tap could then go the wrong way.
    tabSide->setVisible(tabSide->isHidden());
}

void TFilialAnalyseFr::TabControl1Change()
{
    // Customer frequency is asked for by days, the other tabs by groups, so only the matching tree
    // is offered. The branch tree serves all of them and stays.
    const bool groups = TabControl1->currentIndex() != tabKundenfrequenz;
    tabSide->setTabVisible(tabSide->indexOf(tiGruppen), groups);
    tabSide->setTabVisible(tabSide->indexOf(tiTagen), !groups);
    tabSide->setCurrentWidget(groups ? tiGruppen : tiTagen);
    // Data is loaded anew on each change of tab, since choices made meanwhile refreshed only the
    // tab that was visible then.
    LoadData();
}

void TFilialAnalyseFr::btnBerechnenClick()
{
    // Taken on the GUI thread; the work gets plain numbers and touches no widget.
    const double from = DayNumber::FromDateTime(fVon), to = DayNumber::FromDateTime(ToDate(fTo));
    Call<int>(
            [from, to](int) {
                Methods()->FilialanalyseBerechnen(from, to);
                // The calculation returns nothing of use, but the call needs a result object, so a
                // dummy is handed back.
                return std::make_unique<int>(0);
            },
            [this](int *) { LoadData(); }, QStringLiteral("FilialanalyseBerechnen"));
}

// --- Loading ------------------------------------------------------------------------------------

TFilialAnalyseFr::TParams TFilialAnalyseFr::Params() const
{
    // Reads widgets, so it belongs on the GUI thread. The loads capture the returned copy by
    // value, and later changes on the screen do not reach a call under way.
    TParams p;
    p.from = DayNumber::FromDateTime(fVon);
    p.to = DayNumber::FromDateTime(ToDate(fTo));
    p.gbereiche = FGruppen->CheckTreeSelFr1->Get2ndLevelIntData();
    p.obergruppen = FGruppen->CheckTreeSelFr1->Get3RDLevelIntData();
    p.filialen = treeFilialen->Get2ndLevelIntData();
    // A separate query of the branch tree, which counts the selected node besides the checked
    // ones; only the potential analysis sends it.
    p.potenzialFilialen = treeFilialen->Get2ndLevelCheckedAndSelectedIntData();
    p.tage = treeTage->Get2ndLevelIntData();
    p.vergleichstag = qRound(double(nbVergleichstag->value()));
    p.level = FGruppen->CurrentLevel();
    p.werttyp = comboWertTyp->currentData().toInt();
    p.anteiltyp = comboAnteil->currentData().toInt();
    p.werttypPotenzial = comboWertTyp_Potenzial->currentData().toInt();
    p.anteiltypPotenzial = comboAnteil_Potenzial->currentData().toInt();
    QStandardItem *node = nullptr;
    // Both tests are needed before NodeID: the call must succeed and must deliver a node.
    p.hasFiliale = treeFilialen->TryGetSelected(node) && node;
    p.filiale = p.hasFiliale ? TCheckTreeSelFr::NodeID(node) : 0;
    return p;
}

void TFilialAnalyseFr::LoadData()
{
    // Building the trees reports changes too; this test keeps them from starting loads with half
    // the choices.
    if (fInitializing)
        return;
    switch (TabControl1->currentIndex()) {
    case tabTagesumsatz:
        LoadTagesumsatz();
        break;
    case tabRanking:
        LoadRanking();
        break;
    case tabUebersicht:
        LoadUebersicht();
        break;
    case tabPotenzial:
        LoadPotenzial();
        break;
    case tabKundenfrequenz:
        LoadKundenfrequenz();
        break;
    default:
        break;
    }
}

void TFilialAnalyseFr::LoadTagesumsatz()
{
    const TParams p = Params();
    // Taken at the request, not at the answer. If loads 4 and 5 of this tab overlap, only the
    // answer to 5 passes IsLatest, in whatever order they arrive; other tabs count for themselves.
    const quint64 load = NextLoad(tabTagesumsatz);
    Call<TFilialResult>(
            [p](int) {
                auto r = std::make_unique<TFilialResult>();
                // The server hands back two tables and the colour definitions: the first as return
                // value, the others through the reference arguments.
                r->Res0 = Methods()->FilialanalyseTagesumsatz(
                        p.from, p.to, Ints(p.gbereiche).get(), Ints(p.obergruppen).get(),
                        Ints(p.filialen).get(), p.vergleichstag, r->Res1, r->GridCol);
                return r;
            },
            [this, load](TFilialResult *r) {
                // Leaves the tables and grids as they are when the call failed or a newer load is
                // under way.
                if (!r || !r->Res0 || !IsLatest(tabTagesumsatz, load))
                    return;
                EmptyVT(vtTagesUmsatz);
                // Emptied even though the second table may be missing in the answer, so that no
                // totals of an earlier request remain.
                EmptyVT(vtTUSum);
                // No repaint until the grid is filled, switched and coloured; each path after this
                // must turn updates on again.
                gridTagesUms->setUpdatesEnabled(false);
                gridTagesUms->SetDataSource(nullptr);
                JustFill(gridTagesUms, vtTagesUmsatz, *r->Res0);
                ::PercFormat(vtTagesUmsatz, Cols::TagesPercent());
                RoundOneDecFormat(vtTagesUmsatz, Cols::TagesRounded());
                Bind(gridTagesUms, vtTagesUmsatz, Cols::TagesUmsatz());
                RefreshGrid(gridTagesUms);
                // Bind has set the columns anew, so net or gross and the confidential columns must
                // be applied again.
                ApplyTagesSwitch();
                // Comes after binding, since the colouring is given the grid together with the
                // filled table.
                if (r->GridCol)
                    FTagColorizer->Init(gridTagesUms, *r->GridCol, &vtTagesUmsatz);
                gridTagesUms->setUpdatesEnabled(true);

                gridTUSum->setUpdatesEnabled(false);
                gridTUSum->SetDataSource(nullptr);
                if (r->Res1)
                    JustFill(gridTUSum, vtTUSum, *r->Res1);
                // Without a second table, vtTUSum may never have been opened, and there would be
                // no fields to format.
                if (vtTUSum.Active()) {
                    ::PercFormat(vtTUSum, Cols::TUSumPercent());
                    RoundOneDecFormat(vtTUSum, Cols::TUSumRounded());
                    Bind(gridTUSum, vtTUSum, Cols::TUSum());
                    RefreshGrid(gridTUSum);
                }
                // The call above came before this grid had its new columns, so the switch is
                // applied once more for them.
                ApplyTagesSwitch();
                gridTUSum->setUpdatesEnabled(true);
            },
            QStringLiteral("FilialanalyseTagesumsatz"));
}

void TFilialAnalyseFr::LoadRanking()
{
    const TParams p = Params();
    const quint64 load = NextLoad(tabRanking);
    Call<TFilialResult>(
            [p](int) {
                auto r = std::make_unique<TFilialResult>();
                r->Res0 = Methods()->FilialanalyseRanking(
                        p.from, p.to, Ints(p.gbereiche).get(), Ints(p.obergruppen).get(),
                        Ints(p.filialen).get(), p.vergleichstag, r->GridCol);
                return r;
            },
            [this, load](TFilialResult *r) {
                if (!r || !r->Res0 || !IsLatest(tabRanking, load))
                    return;
                EmptyVT(vtRanking);
                gridRanking->setUpdatesEnabled(false);
                gridRanking->SetDataSource(nullptr);
                JustFill(gridRanking, vtRanking, *r->Res0);
                ::PercFormat(vtRanking, Cols::RankingPercent());
                RoundOneDecFormat(vtRanking, Cols::RankingRounded());
                Bind(gridRanking, vtRanking, Cols::Ranking());
                // Needed after Bind for the same reason as in the daily turnover; it covers net or
                // gross, previous year and confidential figures.
                ApplyRankColumns();
                RefreshGrid(gridRanking);
                // An answer without colour definitions leaves the colouring as it was.
                if (r->GridCol)
                    FRankColorizer->Init(gridRanking, *r->GridCol, &vtRanking);
                gridRanking->setUpdatesEnabled(true);
            },
            QStringLiteral("FilialanalyseRanking"));
}

void TFilialAnalyseFr::LoadUebersicht()
{
    Q_ASSERT(comboWertTyp->currentIndex() >= 0);
    const TParams p = Params();
    const quint64 load = NextLoad(tabUebersicht);
    Call<TFilialResult>(
            [p](int) {
                auto r = std::make_unique<TFilialResult>();
                // The overview arrives as text, not as a table, because its columns depend on the
                // choices sent; p.level is the level the group tree currently stands on.
                r->dsdata = Methods()->FilialanalyseFilialuebersicht(
                        p.from, p.to, p.level, Ints(p.gbereiche).get(), Ints(p.obergruppen).get(),
                        Ints(p.filialen).get(), p.vergleichstag, p.werttyp, p.anteiltyp,
                        r->GridCol);
                return r;
            },
            [this, load](TFilialResult *r) {
                // No test for Res0 here: this call fills only dsdata.
                if (!r || !IsLatest(tabUebersicht, load))
                    return;
                gridUeber->setUpdatesEnabled(false);
                gridUeber->SetDataSource(nullptr);
                EmptyVT(vtFilUebersicht);
                // Unpacks the text into the table. BindFree has to follow, because it derives the
                // columns from what has been loaded.
                LoadVTFrom(vtFilUebersicht, r->dsdata);
                LogDS(vtFilUebersicht, QStringLiteral("vtFilUebersicht"));
                BindFree(gridUeber, vtFilUebersicht);
                RefreshGrid(gridUeber);
                gridUeber->setUpdatesEnabled(true);
            },
            QStringLiteral("FilialanalyseFilialuebersicht"));
}

void TFilialAnalyseFr::LoadPotenzial()
{
    Q_ASSERT(comboWertTyp_Potenzial->currentIndex() >= 0);
    const TParams p = Params();
    // Without a selected branch there is nothing to compare.
    if (!p.hasFiliale)
        return;
    // Numbered only after the test for a branch: a request that is not sent must not make the
    // answer still under way look outdated.
    const quint64 load = NextLoad(tabPotenzial);
    Call<TFilialResult>(
            [p](int) {
                auto r = std::make_unique<TFilialResult>();
                // Sends potenzialFilialen where the other loads send filialen, plus the one branch
                // to compare with.
                r->Res0 = Methods()->FilialanalysePotenzialanalyse(
                        p.from, p.to, p.level, Ints(p.gbereiche).get(), Ints(p.obergruppen).get(),
                        Ints(p.potenzialFilialen).get(), p.vergleichstag, p.werttypPotenzial,
                        p.anteiltypPotenzial, p.filiale, r->GridCol);
                return r;
            },
            [this, load](TFilialResult *r) {
                if (r && r->Res0 && IsLatest(tabPotenzial, load))
                    ShowPotenzial(*r->Res0);
            },
            QStringLiteral("FilialanalysePotenzialanalyse"));
}

QString TFilialAnalyseFr::PotenzialLabel(const QString &name)
{
    // One word per line keeps the slanted labels short. Runs of blanks shrink to one first, so
    // they give a single break; escaping must come before the break tags go in, or the tags would
    // show as text.
    return name.simplified().toHtmlEscaped().replace(QLatin1Char(' '), QLatin1String("<br>"));
}

void TFilialAnalyseFr::ShowPotenzial(MemTable &ds)
{
    seriesPotenzial->clear();
    // Finds the axes the constructor added, one horizontal and one vertical; their types must
    // match these casts, as the pointers are used untested.
    auto *axisX
            = qobject_cast<QCategoryAxis *>(chartPotenzial->chart()->axes(Qt::Horizontal).value(0));
    auto *axisY = qobject_cast<QValueAxis *>(chartPotenzial->chart()->axes(Qt::Vertical).value(0));
    // Walks a copy of the label list, so removing from the axis inside the loop is fine.
    for (const QString &label : axisX->categoriesLabels())
        axisX->remove(label);
    // Both start at 0, so the value axis includes the zero line whatever the values are.
    double low = 0, high = 0;
    int i = 0;
    // One point per record, the value of its second field, labelled with its first.
    for (; !ds.Eof() && ds.FieldCount() >= 2; ds.Next(), ++i) {
        const double value = ds.Field(1).AsFloat();
        // The series was cleared, so the new point's index equals i, and the point configuration
        // below meets the right point.
        seriesPotenzial->append(i, value);
        // Each point its own colour, as the series' palette goes round.
        const QColor colour = QColor::fromHsv((i * 47) % 360, 180, 220);
        seriesPotenzial->setPointConfiguration(i, {{QXYSeries::PointConfiguration::Color, colour}});
        // Category labels must be unique: a repeated text gets an invisible suffix.
        QString label = PotenzialLabel(ds.Field(0).AsString());
        // Grows until the text is new: a third "Nord" ends in two of these characters. Without it
        // the axis would refuse the repeated label and the point would have none.
        while (axisX->categoriesLabels().contains(label))
            label += QChar(0x200B);
        // A category's end value must exceed the one before; i grows by one per record and meets
        // that.
        axisX->append(label, i);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Half a step of margin on each side: five points give -0.5 to 4.5. Without points the maximum
    // keeps the range valid at -0.5 to 0.5.
    axisX->setRange(-0.5, std::max(0.5, i - 0.5));
    // Five percent of room above: 200 gives 210. With all values zero, or none, high equals low
    // and the axis runs from 0 to 1.
    axisY->setRange(low, high > low ? high * 1.05 : low + 1);
}

void TFilialAnalyseFr::LoadKundenfrequenz()
{
    const TParams p = Params();
    const quint64 load = NextLoad(tabKundenfrequenz);
    Call<TFilialResult>(
            [p](int) {
                auto r = std::make_unique<TFilialResult>();
                // Sends the chosen days and branches; groups and comparison day play no part in
                // this tab.
                r->dsdata = Methods()->FilialanalyseKundenfrequenz(
                        p.from, p.to, Ints(p.tage).get(), Ints(p.filialen).get(), r->GridCol);
                return r;
            },
            [this, load](TFilialResult *r) {
                if (!r || !IsLatest(tabKundenfrequenz, load))
                    return;
                gridKundenFreq->setUpdatesEnabled(false);
                gridKundenFreq->SetDataSource(nullptr);
                EmptyVT(vtKundenFreq);
                LoadVTFrom(vtKundenFreq, r->dsdata);
                BindFree(gridKundenFreq, vtKundenFreq);
                // The server decides this grid's columns, so the ones never meant to be seen are
                // hidden after each binding.
                ShowHideCols(gridKundenFreq, {}, Cols::KundenHidden());
                ApplyKundenSwitch();
                RefreshGrid(gridKundenFreq);
                if (r->GridCol)
                    FKundenColorizer->Init(gridKundenFreq, *r->GridCol, &vtKundenFreq);
                gridKundenFreq->setUpdatesEnabled(true);
            },
            QStringLiteral("FilialanalyseKundenfrequenz"));
}

// --- Columns ------------------------------------------------------------------------------------

void TFilialAnalyseFr::ApplyTagesSwitch()
{
    // One pair of buttons serves both daily grids, though their lists differ: only the first grid
    // has cumulated columns.
    Switch(gridTagesUms, Cols::TagesSwitch(), rbtnNetto->isChecked());
    Switch(gridTUSum, Cols::TUSumSwitch(), rbtnNetto->isChecked());
    ApplySecretColumns();
}

void TFilialAnalyseFr::ApplyRankSwitch()
{
    ApplyRankColumns();
}

void TFilialAnalyseFr::ApplyKundenSwitch()
{
    Switch(gridKundenFreq, Cols::KundenSwitch(), rbNetto_Kunden->isChecked());
}

void TFilialAnalyseFr::chbVJanzeigenChange()
{
    ApplyRankColumns();
}

// The gross/net switch, then the previous year, then the confidential figures: the previous
// year's gross profit stays hidden while confidential figures are off, whatever "VJ anzeigen"
// says.
void TFilialAnalyseFr::ApplyRankColumns()
{
    // First, because it shows the chosen side's previous-year column regardless of the box; the
    // steps below correct that.
    Switch(gridRanking, Cols::RankSwitch(), rbtnRankNEtto->isChecked());
    if (chbVJanzeigen->isChecked()) {
        // Only the previous-year columns of the side the switch shows.
        QStringList shown = Cols::RankingVJ();
        const QStringList &other
                = rbtnRankNEtto->isChecked() ? Cols::RankSwitch().brutto : Cols::RankSwitch().netto;
        // With net chosen, the gross list is taken out. Of its IDs only bruttovj is in RankingVJ,
        // so nettovj and the other groups' columns remain to be shown.
        for (const QString &id : other)
            shown.removeAll(id);
        ShowHideCols(gridRanking, shown, {});
    } else {
        // Also hides nettovj or bruttovj, which the switch has just shown.
        ShowHideCols(gridRanking, {}, Cols::RankingVJ());
    }
    // Last, since rohertragvj may have been shown just above.
    ApplySecretColumns();
}

void TFilialAnalyseFr::ApplySecretColumns()
{
    // This only hides: with confidential figures on, both lists are empty and nothing changes.
    // Showing them again is left to ToggleSecrets.
    ShowHideCols(gridTagesUms, {}, fSecretsVisible ? QStringList() : Cols::SecretTages());
    ShowHideCols(gridTUSum, {}, fSecretsVisible ? QStringList() : Cols::SecretTUSum());
    ShowHideCols(gridRanking, {}, fSecretsVisible ? QStringList() : Cols::SecretRanking());
}

void TFilialAnalyseFr::ToggleSecrets(bool aIsVisible)
{
    // Set before anything else, as ApplyRankColumns below ends in ApplySecretColumns, which reads
    // it.
    fSecretsVisible = aIsVisible;
    const std::initializer_list<TZOQFGrid *> grids{gridRanking, gridTUSum, gridTagesUms};
    for (TZOQFGrid *grid : grids)
        grid->setUpdatesEnabled(false);
    const QStringList none;
    // The same list goes either to the show side or to the hide side.
    ShowHideCols(gridRanking, aIsVisible ? Cols::SecretRanking() : none,
                 aIsVisible ? none : Cols::SecretRanking());
    ShowHideCols(gridTUSum, aIsVisible ? Cols::SecretTUSum() : none,
                 aIsVisible ? none : Cols::SecretTUSum());
    ShowHideCols(gridTagesUms, aIsVisible ? Cols::SecretTages() : none,
                 aIsVisible ? none : Cols::SecretTages());
    // Shown again, the switches and "VJ anzeigen" still decide their own columns.
    if (aIsVisible) {
        Switch(gridTagesUms, Cols::TagesSwitch(), rbtnNetto->isChecked());
        Switch(gridTUSum, Cols::TUSumSwitch(), rbtnNetto->isChecked());
        // rohertragvj was just shown as a confidential column; with "VJ anzeigen" off it has to
        // disappear again, which happens here.
        ApplyRankColumns();
    }
    for (TZOQFGrid *grid : grids) {
        // Widths are worked out only after the final set of columns is known, and before painting
        // resumes.
        grid->AutoSize();
        grid->setUpdatesEnabled(true);
    }
}

// --- Colouring ----------------------------------------------------------------------------------

void TFilialAnalyseFr::GridColorizerInitialized()
{
    // The handlers read the boxes and pass on their state as it is, not a change of it, so running
    // all three after each initialisation leaves the other colourings as they were.
    chbDatenstrichChange();
    chbFarbskalarangChange();
    chbFarbVeranderungChange();
}

void TFilialAnalyseFr::chbDatenstrichChange()
{
    const bool on = chbDatenstrich->isChecked();
    // One box acts on three colourings, each with its own list of fields.
    FTagColorizer->TogglePaintersVisibility(on, Cols::Datenstrich().tages);
    FRankColorizer->TogglePaintersVisibility(on, Cols::Datenstrich().rank);
    FKundenColorizer->TogglePaintersVisibility(on, Cols::Datenstrich().kunden);
    RepaintColoured();
}

void TFilialAnalyseFr::chbFarbskalarangChange()
{
    const bool on = chbFarbskalarang->isChecked();
    // The daily grid has no rank colours, so its colouring is not called.
    FRankColorizer->TogglePaintersVisibility(on, Cols::FarbskalaRang().rank);
    FKundenColorizer->TogglePaintersVisibility(on, Cols::FarbskalaRang().kunden);
    RepaintColoured();
}

void TFilialAnalyseFr::chbFarbVeranderungChange()
{
    const bool on = chbFarbVeranderung->isChecked();
    // The customer grid has no change colours, so only two colourings are called.
    FTagColorizer->TogglePaintersVisibility(on, Cols::FarbskalaVeraenderung().tages);
    FRankColorizer->TogglePaintersVisibility(on, Cols::FarbskalaVeraenderung().rank);
    RepaintColoured();
}

void TFilialAnalyseFr::RepaintColoured()
{
    // gridTUSum is missing because no colouring belongs to it. The update goes to the viewport,
    // since an item view draws its cells there and not on the view itself.
    for (TZOQFGrid *grid : {gridTagesUms, gridRanking, gridKundenFreq})
        grid->viewport()->update();
}
