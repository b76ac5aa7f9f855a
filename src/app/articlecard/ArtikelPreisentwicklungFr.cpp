/*
 * Shows the price history of one article as two sortable tables and as a line chart drawn from
 * those tables. Init fetches the article's price lists into the combo; the chosen list, the
 * article and the period then go into Load, which runs again for another list or period. The
 * answer fills VirtualTable1 with list prices and VirtualTable2 with charged prices, and FillChart
 * reads both by field position. Init has to come first, because Load does nothing without an
 * article number.
 */
#include "app/articlecard/ArtikelPreisentwicklungFr.h"

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelViewSupport.h"
#include "framework/DayNumber.h"
#include "framework/PeriodRules.h"
#include "framework/TableUtils.h"
#include "gui/blocks/periods/PeriodEditorKarteiFr.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Both tables come from one server call. Either may be null, and its grid then stays empty, as
// Load has cleared it.
struct TPreisResult
{
    std::unique_ptr<MemTable> listenpreise;
    std::unique_ptr<MemTable> verkaufspreise;
};

struct TListenResult
{
    std::unique_ptr<MemTable> table;
};

// The captions of the grids' columns; the server delivers the fields in this order, and a
// column shows the field at its position whatever that field is called.
const QStringList kListCaptions{QStringLiteral("Datum"), QStringLiteral("Brutto (Normal)"),
                                QStringLiteral("Brutto (Aktion)"),
                                QStringLiteral("Brutto (Aktuell)")};
const QStringList kSalesCaptions{QStringLiteral("Datum"), QStringLiteral("Preis (Brutto)")};

// Pairs fields and captions up to the shorter of the two: three fields and four captions give
// three columns. The table must be filled first, since the column IDs are its field names, by
// which SortGridBy later finds the field.
void ColumnsByPosition(TZOQFGrid *grid, MemTable &table, const QStringList &captions)
{
    std::vector<TZoqColumn> columns;
    for (int i = 0; i < captions.size() && i < table.FieldCount(); ++i)
        columns.push_back({table.Field(i).FieldName(), captions[i]});
    grid->SetColumns(std::move(columns));
}

// The new grid goes out through the reference, while the returned panel is what ArrangeGrids moves
// between the layout's cells.
QWidget *GridPanel(QWidget *parent, const QString &caption, TZOQFGrid *&grid, const QString &name)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, panel);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    grid = ArtikelViews::NewSortableGrid(panel, name);
    layout->addWidget(grid, 1);
    return panel;
}

// Gives 0 for a field the answer does not have and for a value that is not a number.
double ValueAt(const MemTable &t, int field, int row)
{
    return field < t.FieldCount() ? t.Field(field).VariantAt(row).toDouble() : 0.0;
}

// Milliseconds since 1970, the unit a QDateTimeAxis plots. A cell that holds no QDateTime is read
// as a day number; a field that is not there gives 0.
qint64 MsAt(const MemTable &t, int field, int row)
{
    if (field >= t.FieldCount())
        return 0;
    const QVariant v = t.Field(field).VariantAt(row);
    const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                            : DayNumber::ToDateTime(v.toDouble());
    return dt.toMSecsSinceEpoch();
}

} // namespace

TArtikelPreisentwicklungFr::TArtikelPreisentwicklungFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);

    auto *tables = new QWidget(TabControl1);
    fGridLayout = new QGridLayout(tables);
    fGridLayout->setContentsMargins(0, 0, 0, 0);
    fListPanel = GridPanel(tables, QStringLiteral("Listenpreise"), gridListenpreise,
                           QStringLiteral("gridListenpreise"));
    fSalesPanel = GridPanel(tables, QStringLiteral("Tatsächliche Verkaufspreise"),
                            gridVerkaufspreise, QStringLiteral("gridVerkaufspreise"));
    gridListenpreise->SetDataSource(&VirtualTable1);
    gridVerkaufspreise->SetDataSource(&VirtualTable2);
    connect(gridListenpreise->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortGrid(gridListenpreise, section); });
    connect(gridVerkaufspreise->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortGrid(gridVerkaufspreise, section); });
    TabControl1->addWidget(tables);

    Chart1 = ArtikelViews::NewChart(QStringLiteral("Artikelpreise"));
    Chart1->legend()->show();
    Chart1->legend()->setAlignment(Qt::AlignBottom);
    auto *dates = new QDateTimeAxis;
    dates->setFormat(QStringLiteral("dd.MM.yy"));
    Chart1->addAxis(dates, Qt::AlignBottom);
    auto *prices = new QValueAxis;
    prices->setLabelFormat(QStringLiteral("%.0f"));
    Chart1->addAxis(prices, Qt::AlignLeft);
    // The order fixes the indexes in fLines: 0 to 2 take the list prices of fields 1 to 3, and 3
    // takes the charged prices. FillChart and LinePoints rely on it.
    for (const char *name : {"Brutto (Normal)", "Brutto (Aktion)", "Brutto (Aktuell)",
                             "tatsächliche Verkaufspreise"}) {
        auto *line = new QLineSeries;
        line->setName(QString::fromUtf8(name));
        line->setPointsVisible(true);
        // A series can be attached to an axis only when both belong to the chart, so the axes are
        // added before the loop.
        Chart1->addSeries(line);
        line->attachAxis(dates);
        line->attachAxis(prices);
        fLines.push_back(line);
    }
    ChartView1 = new QChartView(Chart1, TabControl1);
    ChartView1->setObjectName(QStringLiteral("Chart1"));
    ChartView1->setRenderHint(QPainter::Antialiasing);
    TabControl1->addWidget(ChartView1);

    auto *bottom = new QHBoxLayout;
    comboPreis = new QComboBox(this);
    comboPreis->setObjectName(QStringLiteral("comboPreis"));
    comboPreis->setMinimumHeight(Style::Metrics().touchTarget);
    connect(comboPreis, &QComboBox::currentIndexChanged, this, [this] { ComboChange(); });
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(Style::Metrics().touchTarget);
        return b;
    };
    btnTabellen = button(QStringLiteral("Tabellen"), QStringLiteral("btnTabellen"));
    btnGraph = button(QStringLiteral("Graph"), QStringLiteral("btnGraph"));
    btnZeitraum = button(QString(), QStringLiteral("btnZeitraum"));
    // The page numbers follow the order of the addWidget calls: 0 is the tables, 1 the chart.
    connect(btnTabellen, &QPushButton::clicked, this, [this] { TabControl1->setCurrentIndex(0); });
    connect(btnGraph, &QPushButton::clicked, this, [this] { TabControl1->setCurrentIndex(1); });
    connect(btnZeitraum, &QPushButton::clicked, this, [this] { OpenPeriodEditor(); });
    bottom->addWidget(comboPreis, 1);
    bottom->addWidget(btnTabellen);
    bottom->addWidget(btnGraph);
    bottom->addWidget(btnZeitraum);
    layout->addLayout(bottom);
    ArrangeGrids();
}

TArtikelPreisentwicklungFr::~TArtikelPreisentwicklungFr() = default;

// Sets the article and the period before the request, as Load reads both. Load itself needs a list
// number, which is known only with the answer, so the handler reaches it through ComboChange.
void TArtikelPreisentwicklungFr::Init(int artnr)
{
    fArtNr = artnr;
    const QDate today = PeriodRules::Today();
    fCurrentDateVon = QDate(today.year(), 1, 1);
    fCurrentDateBis = today;
    RefreshPeriodCaption();
    Call<TListenResult>(
            [artnr](int) {
                auto result = std::make_unique<TListenResult>();
                result->table
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelPreislisten(artnr);
                return result;
            },
            [this](TListenResult *result) {
                fPreisListen.clear();
                if (MemTable *t = result->table.get())
                    for (t->First(); !t->Eof(); t->Next())
                        fPreisListen.push_back(
                                {t->FieldByName(QStringLiteral("listennr")).AsInteger(),
                                 t->FieldByName(QStringLiteral("name")).AsString()});
                // Refilling the combo would emit currentIndexChanged and start loads halfway
                // through. With signals blocked, the direct call of ComboChange starts one load at
                // most; without price lists the index is -1 and it starts none.
                const QSignalBlocker block(comboPreis);
                comboPreis->clear();
                for (const TPreisListe &liste : fPreisListen)
                    comboPreis->addItem(liste.name, liste.listennr);
                comboPreis->setCurrentIndex(fPreisListen.empty() ? -1 : 0);
                ComboChange();
            },
            QString());
    ArrangeGrids();
}

void TArtikelPreisentwicklungFr::RefreshPeriodCaption()
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    btnZeitraum->setText(
            QStringLiteral("Zeitraum: %1 - %2")
                    .arg(fCurrentDateVon.toString(format), fCurrentDateBis.toString(format)));
}

// Before Init this changes only the dates and the caption, because Load returns at once.
void TArtikelPreisentwicklungFr::SetPeriod(const QDate &von, const QDate &bis)
{
    fCurrentDateVon = von;
    fCurrentDateBis = bis;
    RefreshPeriodCaption();
    Load();
}

void TArtikelPreisentwicklungFr::OpenPeriodEditor()
{
    auto *editor = new TPeriodEditorKarteiFr;
    // The editor may report a choice after this panel is gone; the pointer is then null and the
    // choice is dropped.
    QPointer<TArtikelPreisentwicklungFr> self(this);
    editor->SetOnSelected([self](const QDateTime &from, const QDateTime &to) {
        if (self)
            self->SetPeriod(from.date(), to.date());
    });
    editor->Init(QDateTime(fCurrentDateVon, QTime(0, 0)), QDateTime(fCurrentDateBis, QTime(0, 0)));
    Host().ShowFrame(editor);
}

// The combo index is also the index into fPreisListen, as Init fills both in the same order. At -1
// the former list number stays and nothing is requested.
void TArtikelPreisentwicklungFr::ComboChange()
{
    const int index = comboPreis->currentIndex();
    if (index < 0 || index >= int(fPreisListen.size()))
        return;
    fPreislisteNr = fPreisListen[size_t(index)].listennr;
    Load();
}

// Empties both tables before asking, so that no rows of the former list or period stand beside the
// new choice while the answer is on its way.
void TArtikelPreisentwicklungFr::Load()
{
    if (fArtNr == 0 || comboPreis->currentIndex() < 0)
        return;
    EmptyVT(VirtualTable1);
    EmptyVT(VirtualTable2);
    // The request captures these copies by value, so a later change of list or period does not
    // alter it.
    const int artnr = fArtNr, listennr = fPreislisteNr;
    const double von = DayNumber::FromDate(fCurrentDateVon);
    const double bis = DayNumber::FromDate(fCurrentDateBis);
    Call<TPreisResult>(
            [=](int) {
                auto result = std::make_unique<TPreisResult>();
                const TNullableDateTime from(QVariant(DayNumber::ToDateTime(von)));
                const TNullableDateTime to(QVariant(DayNumber::ToDateTime(bis)));
                ClientModule2->GetArtikelMethodsDMClient()->Verkaufspreisentwicklung(
                        artnr, listennr, &from, &to, result->listenpreise, result->verkaufspreise);
                return result;
            },
            [this](TPreisResult *result) {
                if (result->listenpreise) {
                    // Emptied again just before filling, so that the table holds this answer
                    // alone. The columns follow the fill because they are built from the table's
                    // fields.
                    EmptyVT(VirtualTable1);
                    ::Fill(gridListenpreise, VirtualTable1, *result->listenpreise);
                    ColumnsByPosition(gridListenpreise, VirtualTable1, kListCaptions);
                    RefreshGrid(gridListenpreise);
                }
                if (result->verkaufspreise) {
                    EmptyVT(VirtualTable2);
                    ::Fill(gridVerkaufspreise, VirtualTable2, *result->verkaufspreise);
                    ColumnsByPosition(gridVerkaufspreise, VirtualTable2, kSalesCaptions);
                    RefreshGrid(gridVerkaufspreise);
                }
                FillChart();
            },
            QString());
}

// Rebuilds the four lines and finds the axis ranges on the way. Prices start at 0 to 1 and times
// at the chosen period, and points can only widen them: with prices of 12 and 20 the axis runs
// from 0 to 21, that is 20 * 1.05; without rows it ends at 1.05.
void TArtikelPreisentwicklungFr::FillChart()
{
    for (QLineSeries *line : fLines)
        line->clear();
    double low = 0, high = 1;
    qint64 first = QDateTime(fCurrentDateVon, QTime(0, 0)).toMSecsSinceEpoch();
    qint64 last = QDateTime(fCurrentDateBis, QTime(0, 0)).toMSecsSinceEpoch();
    const auto add = [&](QLineSeries *line, qint64 ms, double value) {
        line->append(double(ms), value);
        high = qMax(high, value);
        low = qMin(low, value);
        first = qMin(first, ms);
        last = qMax(last, ms);
    };
    const MemTable &sales = VirtualTable2;
    if (sales.Active())
        for (int pos = 0; pos < sales.RecordCount(); ++pos) {
            // RowAt turns a position in the current order into the stored row, so the points are
            // joined as the grid lists them.
            const int row = sales.RowAt(pos);
            add(fLines[3], MsAt(sales, 0, row), ValueAt(sales, 1, row));
        }
    // The list prices from the last row to the first, as the server lists the newest first.
    const MemTable &lists = VirtualTable1;
    if (lists.Active())
        for (int pos = lists.RecordCount() - 1; pos >= 0; --pos) {
            const int row = lists.RowAt(pos);
            const qint64 ms = MsAt(lists, 0, row);
            for (int f = 1; f <= 3; ++f)
                add(fLines[size_t(f - 1)], ms, ValueAt(lists, f, row));
        }
    Chart1->axes(Qt::Horizontal)
            .first()
            ->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    Chart1->axes(Qt::Vertical).first()->setRange(low, high * 1.05);
    InjectChartMenuRefresh();
}

// The line must be 0 to 3, as it indexes fLines directly.
QList<QPointF> TArtikelPreisentwicklungFr::LinePoints(int line) const
{
    return fLines[size_t(line)]->points();
}

// Serves both grids by sorting whatever table the grid is bound to. The lines join their points in
// row order, so the chart has to be redrawn: sorted by price, a line may run back and forth in
// time.
void TArtikelPreisentwicklungFr::SortGrid(TZOQFGrid *grid, int section)
{
    ArtikelViews::SortGridBy(grid, *grid->DataSource(), section);
    grid->viewport()->update();
    FillChart();
}

// Stacks the panels when the frame is upright or square and sets them side by side when it is
// wide: at 600 by 800 the sales panel gets row 1, column 0, at 800 by 600 row 0, column 1.
void TArtikelPreisentwicklungFr::ArrangeGrids()
{
    const bool portrait = height() >= width();
    fGridLayout->removeWidget(fListPanel);
    fGridLayout->removeWidget(fSalesPanel);
    fGridLayout->addWidget(fListPanel, 0, 0);
    fGridLayout->addWidget(fSalesPanel, portrait ? 1 : 0, portrait ? 0 : 1);
    fSalesPanel->setContentsMargins(portrait ? 0 : 2, 0, 0, 0);
}

void TArtikelPreisentwicklungFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    ArrangeGrids();
}
