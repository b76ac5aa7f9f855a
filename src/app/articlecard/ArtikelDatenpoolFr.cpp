/*
 * Loads the data pool of one article into VirtualTable1 and shows it twice, as a grid and as bar
 * charts built from the same table. Init starts the load; its answer fills the table, sets
 * captions and formats, fits the grid and then builds the charts, which take their titles from
 * those captions. Sorting reorders the table and builds the charts anew, while a change of layout
 * or size only places the existing charts again. The flag "chart" of a row decides whether its
 * company appears in the charts.
 */
#include "app/articlecard/ArtikelDatenpoolFr.h"

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelViewSupport.h"
#include "framework/TableUtils.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Hands the table from the work to the answer and frees it after the figures have been copied into
// VirtualTable1.
struct TPoolResult
{
    std::unique_ptr<MemTable> table;
};

// The captions of the fields, in the order the server delivers them.
const std::vector<std::pair<const char *, const char *>> kFields{{"unternehmen", "Unternehmen"},
                                                                 {"ort", "Ort"},
                                                                 {"bestand", "Bestand"},
                                                                 {"vkpreis", "VK-Preis"},
                                                                 {"vkpreis30", "VK-Preis 30"},
                                                                 {"vkpreis60", "VK-Preis 60"},
                                                                 {"vkpreis90", "VK-Preis 90"},
                                                                 {"vkpreis180", "VK-Preis 180"},
                                                                 {"vm30", "VM 30"},
                                                                 {"vm60", "VM 60"},
                                                                 {"vm90", "VM 90"},
                                                                 {"vm180", "VM 180"},
                                                                 {"datum", "letzte Akt."}};

// A company's name in a chart: on a phone only its first 10 characters fit beside the bars.
QString BarLabel(const QString &name, bool phone)
{
    // left(10) gives the whole name when it is shorter. Two companies with the same first 10
    // characters get the same label on a phone.
    return phone ? name.left(10) : name;
}

} // namespace

// Builds both tabs without data; the charts appear only when Load has its answer. The tabs sit at
// the bottom like those of the card.
TArtikelDatenpoolFr::TArtikelDatenpoolFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(TabControl1);

    gridData = ArtikelViews::NewSortableGrid(TabControl1, QStringLiteral("gridData"));
    gridData->SetDataSource(&VirtualTable1);
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TArtikelDatenpoolFr::SortBy);
    TabControl1->addTab(gridData, QStringLiteral("Daten"));

    auto *graphs = new QWidget(TabControl1);
    auto *graphsLayout = new QVBoxLayout(graphs);
    graphsLayout->setContentsMargins(0, 0, 0, 0);
    btnLayout = new QPushButton(QStringLiteral("Layout ändern"), graphs);
    btnLayout->setObjectName(QStringLiteral("btnLayout"));
    btnLayout->setMinimumHeight(Style::Metrics().touchTarget);
    connect(btnLayout, &QPushButton::clicked, this, &TArtikelDatenpoolFr::ToggleLayout);
    graphsLayout->addWidget(btnLayout);
    auto *scroll = new QScrollArea(graphs);
    scroll->setFrameShape(QFrame::NoFrame);
    // The box must keep the size that ArrangeCharts gives it. A resizable scroll area would fit it
    // to the viewport instead.
    scroll->setWidgetResizable(false);
    fChartsBox = new QWidget(scroll);
    fChartsBox->setObjectName(QStringLiteral("ChartsBox"));
    fChartsLayout = new QGridLayout(fChartsBox);
    fChartsLayout->setContentsMargins(0, 0, 0, 0);
    fChartsLayout->setSpacing(0);
    scroll->setWidget(fChartsBox);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    graphsLayout->addWidget(scroll, 1);
    TabControl1->addTab(graphs, QStringLiteral("Graphiken"));
    VirtualTable1.Open();
}

TArtikelDatenpoolFr::~TArtikelDatenpoolFr() = default;

// The charts are sized by the form's width and not by the frame's own; that one is used only
// without a main form.
int TArtikelDatenpoolFr::ScreenWidth() const
{
    return NewLoginF ? NewLoginF->RealWidth() : width();
}

// Each article starts with one column of charts at the standard height, whatever the user had
// chosen for the last one. The fields are reset before Load, whose answer arranges the charts by
// them.
void TArtikelDatenpoolFr::Init(int artnr)
{
    fArtNr = artnr;
    f2ColumnsLay = false;
    fIsFirstColumnTooBig = false;
    fChartHeight = kChartHeight;
    Load();
}

void TArtikelDatenpoolFr::Load()
{
    const int artnr = fArtNr;
    Call<TPoolResult>(
            [artnr](int) {
                auto result = std::make_unique<TPoolResult>();
                result->table = ClientModule2->GetArtikelMethodsDMClient()->Datenpool(artnr);
                return result;
            },
            [this](TPoolResult *result) {
                MemTable *t = result->table.get();
                if (!t || t->RecordCount() == 0)
                    return;
                // The old rows go first, so the table holds the figures of one article.
                EmptyVT(VirtualTable1);
                JustFill(gridData, VirtualTable1, *t);
                // Only fields that the server delivered get a column, in the order of kFields. The
                // flag "chart" has no caption there and so stays out of the grid, though SortBy
                // and BuildCharts use it.
                std::vector<TZoqColumn> columns;
                for (const auto &[field, caption] : kFields)
                    if (MemField *f = VirtualTable1.FindField(QString::fromLatin1(field))) {
                        f->SetDisplayLabel(QString::fromUtf8(caption));
                        columns.push_back({f->FieldName(), QString::fromUtf8(caption)});
                    }
                for (const char *money :
                     {"vkpreis", "vkpreis30", "vkpreis60", "vkpreis90", "vkpreis180"})
                    TrySetCurrency(VirtualTable1, QLatin1String(money));
                for (const char *plain : {"bestand", "vm30", "vm60", "vm90", "vm180"})
                    if (MemField *f = VirtualTable1.FindField(QLatin1String(plain)))
                        f->SetDisplayFormat(QStringLiteral("0.00"));
                gridData->SetColumns(std::move(columns));
                RefreshGrid(gridData);
                // The width is measured after the refresh, when the column has its contents. The
                // result is kept in a field because AdjustGridLayout narrows the column, after
                // which its width would no longer tell.
                fIsFirstColumnTooBig = gridData->columnWidth(0) > ScreenWidth() / 2;
                AdjustGridLayout();
                BuildCharts();
            },
            QStringLiteral("Datenpool"));
}

// Cuts a wide first column to half the screen on an upright phone and gives it its full width when
// the phone lies on its side. With a screen of 400 and a column of 230 the column becomes 200. A
// square screen counts as upright.
void TArtikelDatenpoolFr::AdjustGridLayout()
{
    if (!NewLoginF || NewLoginF->IsTablet() || !fIsFirstColumnTooBig)
        return;
    const bool portrait = NewLoginF->RealHeight() >= NewLoginF->RealWidth();
    if (portrait)
        gridData->setColumnWidth(0, ScreenWidth() / 2);
    else
        gridData->resizeColumnToContents(0);
}

// Throws the old charts away and makes one per figure from the table's present order. The display
// labels must be set before, since they become the titles.
void TArtikelDatenpoolFr::BuildCharts()
{
    for (const TChart &c : fCharts)
        delete c.view; // the view owns its chart
    fCharts.clear();
    const int fields = VirtualTable1.FieldCount();
    // Four fields or fewer leave no figure between the place and the date. ArrangeCharts still
    // runs, so the box shrinks to its smallest size.
    if (fields <= 4) {
        ArrangeCharts();
        return;
    }
    const bool phone = NewLoginF && !NewLoginF->IsTablet();
    const MemField *name = VirtualTable1.FindField(QStringLiteral("unternehmen"));
    const MemField *inChart = VirtualTable1.FindField(QStringLiteral("chart"));
    // Every figure between the place and the date: "bestand" to "vm180".
    for (int f = 2; f <= fields - 3; ++f) {
        const MemField &field = VirtualTable1.Field(f);
        TChart c;
        c.chart = ArtikelViews::NewChart(field.DisplayLabel());
        c.series = new QHorizontalStackedBarSeries;
        c.chart->addSeries(c.series);
        std::vector<ArtikelViews::TBar> bars;
        for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos) {
            // RowAt turns a position in the sort order into a row, so the bars follow the order of
            // the grid.
            const int row = VirtualTable1.RowAt(pos);
            // A table without the flag "chart" puts all its companies in the charts.
            if (inChart && !inChart->VariantAt(row).toBool())
                continue;
            bars.push_back({BarLabel(name ? name->VariantAt(row).toString() : QString(), phone),
                            field.VariantAt(row).toDouble()});
        }
        ArtikelViews::FillHorizontalBars(c.chart, c.series, bars);
        c.view = new QChartView(c.chart, fChartsBox);
        c.view->setObjectName(field.FieldName());
        c.view->setRenderHint(QPainter::Antialiasing);
        c.view->setContentsMargins(0, 2, 0, 0);
        fCharts.push_back(c);
    }
    ArrangeCharts();
    InjectChartMenuRefresh();
}

// Places the charts row by row and sizes the box to hold them. On a screen 400 wide, ten charts in
// two columns are 192 wide each, fill five rows and make the box 384 by 1760; in one column the
// box is 400 by 3520.
void TArtikelDatenpoolFr::ArrangeCharts()
{
    const int columns = f2ColumnsLay ? 2 : 1;
    const int width = f2ColumnsLay ? int(std::nearbyint(ScreenWidth() / 2.0)) - 8 : ScreenWidth();
    for (int i = 0; i < int(fCharts.size()); ++i) {
        QChartView *view = fCharts[size_t(i)].view;
        fChartsLayout->removeWidget(view);
        fChartsLayout->addWidget(view, i / columns, i % columns);
        view->setFixedSize(qMax(1, width), fChartHeight);
    }
    const int count = int(fCharts.size());
    // An odd last chart needs a row of its own: five charts in two columns take 2 + 1 = 3 rows.
    const int rows = f2ColumnsLay ? count / 2 + count % 2 : count;
    // A fixed size of at least 1 also covers the time before the first answer, when there are no
    // charts.
    fChartsBox->setFixedSize(qMax(1, width * columns), qMax(1, rows * (fChartHeight + 2)));
}

void TArtikelDatenpoolFr::ToggleLayout()
{
    f2ColumnsLay = !f2ColumnsLay;
    ArrangeCharts();
}

// Sorts by the clicked column below the flag "chart", which stays descending in both directions,
// so the companies in the charts remain on top. Without that flag in the table a click does
// nothing.
void TArtikelDatenpoolFr::SortBy(int section)
{
    // The header reports the logical section. It is first turned into the position on screen and
    // then into the grid's own column, which is negative when there is none.
    const int real = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(section));
    if (real < 0 || !VirtualTable1.FindField(QStringLiteral("chart")))
        return;
    const QString field = gridData->Column(real).ID;
    // A second click on the same column turns the order round.
    const bool desc
            = VirtualTable1.IndexFieldNames() == QStringLiteral("chart desc;%1 asc").arg(field);
    // The grid is cut off from the table while the order changes and follows once, after
    // EnableControls.
    VirtualTable1.DisableControls();
    SortRecords(VirtualTable1, QStringLiteral("chart"), TSort::desc, field,
                desc ? TSort::desc : TSort::asc);
    VirtualTable1.EnableControls();
    BuildCharts();
}

// This and the three methods below take an index from 0 to ChartCount() - 1 and do not check it.
QString TArtikelDatenpoolFr::ChartTitle(int chart) const
{
    return fCharts[size_t(chart)].chart->title();
}

QStringList TArtikelDatenpoolFr::ChartLabels(int chart) const
{
    return ArtikelViews::HorizontalBarLabels(fCharts[size_t(chart)].series);
}

QList<double> TArtikelDatenpoolFr::ChartValues(int chart) const
{
    return ArtikelViews::HorizontalBarValues(fCharts[size_t(chart)].series);
}

QSize TArtikelDatenpoolFr::ChartSize(int chart) const
{
    return fCharts[size_t(chart)].view->size();
}

// A turned phone changes both the width of the first column and the width of the charts. The
// charts are only resized, not built again.
void TArtikelDatenpoolFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    AdjustGridLayout();
    ArrangeCharts();
}
