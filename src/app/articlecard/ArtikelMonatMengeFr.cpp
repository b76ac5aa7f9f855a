/*
 * Compares an article's monthly sales with the previous year, by quantity or by turnover, in four
 * grids and three bar charts that all read VirtualTable1. Init, the month and year boxes and the
 * current-month button set the start month and call LoadData, which empties the table, asks the
 * server and, once the answer has rows, refills the table, the grids and the charts. SetDataType,
 * ShowCharts and ShowCumulated merely change what is visible, without a new server call. Field
 * names are put together from a kind and a cumulation, so grids, charts and server fields have to
 * agree on them.
 */
#include "app/articlecard/ArtikelMonatMengeFr.h"

#include "api/ClientModule2.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/ArtikelViewSupport.h"
#include "framework/DayNumber.h"
#include "framework/PeriodRules.h"
#include "framework/TableUtils.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Carries the server's table from the work callable to the answer callable in LoadData and owns it
// until the answer has been copied into VirtualTable1.
struct TMonthsResult
{
    std::unique_ptr<MemTable> table;
};

// Paired by position with the fields in GridColumns, so both lists must keep the same length and
// order.
const QStringList kCaptions{QStringLiteral("Mon"),   QStringLiteral("Jahr"), QStringLiteral("VJ"),
                            QStringLiteral("Ver"),   QStringLiteral("Mon"),  QStringLiteral("k. J"),
                            QStringLiteral("k. VJ"), QStringLiteral("Ver")};

// The fields of a grid: month, this year, previous year, change, then the cumulation's index,
// sums and change. kind is "menge" or "numsatz", cum "kum" (forward) or "rkum" (backward).
std::vector<TZoqColumn> GridColumns(const QString &kind, const QString &cum)
{
    // The backward sums have an index field of their own. For "menge" and "rkum" the columns are
    // monatname, menge_j, menge_vj, menge_diff, monatrindex, menge_rkum_j, menge_rkum_vj and
    // menge_rkum_diff.
    const QString index = cum == QLatin1String("kum") ? QStringLiteral("monatindex")
                                                      : QStringLiteral("monatrindex");
    const QStringList fields{QStringLiteral("monatname"),
                             kind + QStringLiteral("_j"),
                             kind + QStringLiteral("_vj"),
                             kind + QStringLiteral("_diff"),
                             index,
                             kind + QLatin1Char('_') + cum + QStringLiteral("_j"),
                             kind + QLatin1Char('_') + cum + QStringLiteral("_vj"),
                             kind + QLatin1Char('_') + cum + QStringLiteral("_diff")};
    std::vector<TZoqColumn> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns.push_back({fields[i], kCaptions[i]});
    return columns;
}

// The button group is exclusive by default, so checking one button releases the others of its
// group. The caller connects the click.
QPushButton *Toggle(QWidget *parent, QHBoxLayout *row, QButtonGroup *group, const QString &caption,
                    const QString &name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    group->addButton(button);
    row->addWidget(button);
    return button;
}

// Returns the coloured bar and hands its layout back through row, so that the caller can add
// controls to it. Without the automatic fill the bar's background colour would not be painted.
QWidget *Bar(QWidget *parent, QHBoxLayout *&row)
{
    auto *bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ArtikelViewColors::kOptionBar);
    palette.setColor(QPalette::WindowText, QColor(Qt::black));
    bar->setPalette(palette);
    row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    return bar;
}

} // namespace

TArtikelMonatMengeFr::TArtikelMonatMengeFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout *top = nullptr;
    layout->addWidget(Bar(this, top));
    const auto combo = [&](const QString &caption, const QString &name) {
        top->addWidget(new QLabel(caption, this));
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setMinimumHeight(Style::Metrics().touchTarget);
        top->addWidget(box);
        // Fires on changes made by code too, such as filling the box; MonthOrYearChanged holds
        // these off with FIsIniting and the check for an article.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { MonthOrYearChanged(); });
        return box;
    };
    comboMonat = combo(QStringLiteral("Startmonat"), QStringLiteral("comboMonat"));
    comboJahr = combo(QStringLiteral("Startjahr"), QStringLiteral("comboJahr"));
    top->addWidget(new QLabel(QStringLiteral("akt. Monat"), this));
    btnAktMonat = new QPushButton(QStringLiteral("JA"), this);
    btnAktMonat->setObjectName(QStringLiteral("btnAktMonat"));
    btnAktMonat->setMinimumHeight(Style::Metrics().touchTarget);
    // Stays off until Init knows the start month and can ask CurrentMonthTappable.
    btnAktMonat->setEnabled(false);
    connect(btnAktMonat, &QPushButton::clicked, this, [this] { ToggleCurrentMonth(); });
    top->addWidget(btnAktMonat);
    top->addStretch(1);

    QHBoxLayout *options = nullptr;
    layout->addWidget(Bar(this, options));
    auto *kind = new QButtonGroup(this);
    btnMenge = Toggle(this, options, kind, QStringLiteral("V-Menge"), QStringLiteral("btnMenge"));
    btnUmsatz
            = Toggle(this, options, kind, QStringLiteral("N-Umsatz"), QStringLiteral("btnUmsatz"));
    options->addSpacing(12);
    auto *how = new QButtonGroup(this);
    btnTabelle
            = Toggle(this, options, how, QStringLiteral("Tabelle"), QStringLiteral("btnTabelle"));
    btnChart = Toggle(this, options, how, QStringLiteral("Chart"), QStringLiteral("btnChart"));
    options->addSpacing(12);
    // A widget of its own, so that ShowCharts can hide both chart buttons in one step.
    fChartTypeBar = new QWidget(this);
    auto *chartTypes = new QHBoxLayout(fChartTypeBar);
    chartTypes->setContentsMargins(0, 0, 0, 0);
    auto *which = new QButtonGroup(this);
    btnProMonat = Toggle(fChartTypeBar, chartTypes, which, QStringLiteral("pro Mon."),
                         QStringLiteral("btnProMonat"));
    btnKumm = Toggle(fChartTypeBar, chartTypes, which, QStringLiteral("Kumm."),
                     QStringLiteral("btnKumm"));
    options->addWidget(fChartTypeBar);
    options->addStretch(1);
    // The signal is clicked, which setChecked does not send. Init therefore calls SetDataType and
    // ShowCharts itself after checking the buttons.
    connect(btnMenge, &QPushButton::clicked, this, [this] { SetDataType(TDataType::dtMenge); });
    connect(btnUmsatz, &QPushButton::clicked, this, [this] { SetDataType(TDataType::dtUmsatz); });
    connect(btnTabelle, &QPushButton::clicked, this, [this] { ShowCharts(false); });
    connect(btnChart, &QPushButton::clicked, this, [this] { ShowCharts(true); });
    connect(btnProMonat, &QPushButton::clicked, this, [this] { ShowCumulated(false); });
    connect(btnKumm, &QPushButton::clicked, this, [this] { ShowCumulated(true); });

    fPages = new QStackedWidget(this);
    layout->addWidget(fPages, 1);
    TabControl1 = new QTabWidget(fPages);
    TabControl1->setTabPosition(QTabWidget::South);
    fPages->addWidget(TabControl1);
    for (int tab = 0; tab < 2; ++tab) {
        auto *page = new QWidget(TabControl1);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        const QString cum = tab == 0 ? QStringLiteral("kum") : QStringLiteral("rkum");
        for (int k = 0; k < 2; ++k) {
            const QString field = k == 0 ? QStringLiteral("menge") : QStringLiteral("numsatz");
            // The object name is data as well: LoadData splits "menge rkum" at the blank to build
            // this grid's columns. Neither part may contain a blank.
            TZOQFGrid *grid = ArtikelViews::NewSortableGrid(page, field + QLatin1Char(' ') + cum);
            grid->SetDataSource(&VirtualTable1); // the columns come with the first answer
            grid->setObjectName(field + QLatin1Char(' ') + cum);
            pageLayout->addWidget(grid);
            // Two grids for each tab, quantity first: tab 1 with k 0 gives index 2. SetDataType
            // picks the grids by index, so its grid constants must follow this order.
            fGrids[size_t(tab * 2 + k)] = grid;
        }
        TabControl1->addTab(page,
                            tab == 0 ? QStringLiteral("Vorwärts") : QStringLiteral("Rückwärts"));
    }
    // The month cells filled; negative changes in red.
    for (TZOQFGrid *grid : fGrids) {
        // Displayed column and row; the records start at row 1 under the header.
        grid->OnGetCellLayout = [this, grid](int col, int row, TCellLayout &cell) {
            // Columns can be shown in another order than they were defined, so the displayed
            // column is translated before its ID is read.
            const int real = grid->RealColumn(col);
            if (real < 0)
                return;
            const QString id = grid->Column(real).ID;
            // Matches monatname, monatindex and monatrindex. There is no test of the row here, so
            // the header cells of these columns are filled too.
            if (id.startsWith(QLatin1String("monat")))
                cell.fill = ArtikelViewColors::kMonthCell;
            const int pos = row - 1;
            // The header gives position -1 and has no record; displayed row 1 is position 0. The
            // suffix covers the plain change as well as both cumulated ones.
            if (id.endsWith(QLatin1String("_diff")) && pos >= 0
                && pos < VirtualTable1.RecordCount()) {
                const MemField *f = VirtualTable1.FindField(id);
                if (f && f->VariantAt(VirtualTable1.RowAt(pos)).toDouble() < 0)
                    cell.textColor = ArticleCardStyle::NegativeText();
            }
        };
    }

    auto *charts = new QWidget(fPages);
    auto *chartLayout = new QVBoxLayout(charts);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < fCharts.size(); ++i) {
        fCharts[i] = ArtikelViews::NewChart(QString());
        fSeries[i] = new QBarSeries;
        // The chart takes ownership of the series and the view that of the chart, so fSeries and
        // fCharts are plain references that must not be deleted here.
        fCharts[i]->addSeries(fSeries[i]);
        fChartViews[i] = new QChartView(fCharts[i], charts);
        fChartViews[i]->setRenderHint(QPainter::Antialiasing);
        chartLayout->addWidget(fChartViews[i]);
    }
    fPages->addWidget(charts);
    VirtualTable1.Open();
}

TArtikelMonatMengeFr::~TArtikelMonatMengeFr() = default;

void TArtikelMonatMengeFr::Init(int artnr)
{
    FArtNr = artnr;
    // Filling the boxes and selecting in them sends change signals. The flag keeps
    // MonthOrYearChanged from loading, and from overwriting the start month with a half-filled
    // selection.
    FIsIniting = true;
    const QDate today = PeriodRules::Today();
    QDate start = ArtikelSettingsDM ? ArtikelSettingsDM->MonatVKMengeDate : QDate();
    // Without a remembered month the twelve months end with the current one.
    if (!start.isValid())
        start = QDate(today.year(), today.month(), 1).addMonths(-11);
    FCurrentMonth = start.month();
    FCurrentJahr = start.year();
    comboMonat->clear();
    // The entries are 1 to 12 in order, so index plus 1 is the month; the other methods rely on
    // this.
    for (int m = 1; m <= 12; ++m)
        comboMonat->addItem(QString::number(m), m);
    comboMonat->setCurrentIndex(FCurrentMonth - 1);
    comboJahr->clear();
    for (int y = today.year() - 10; y <= today.year(); ++y)
        comboJahr->addItem(QString::number(y), y);
    comboJahr->setCurrentIndex(comboJahr->findData(FCurrentJahr));
    FIsIniting = false;
    FIsCurrentMonthIncluded = true;
    btnAktMonat->setText(QStringLiteral("JA"));
    btnAktMonat->setEnabled(CurrentMonthTappable());
    LoadData();
    btnMenge->setChecked(true);
    btnTabelle->setChecked(true);
    btnProMonat->setChecked(true);
    // Runs while the load may still be open. That does no harm, as the visibility of the grids
    // doesn't depend on their contents and the answer refreshes them again.
    SetDataType(TDataType::dtMenge);
    ShowCharts(false);
}

// True when the chosen start month is the one after today's month, for example June in May. Twelve
// months from such a start end in a month like the current one, so including or leaving it out
// makes sense. It reads the box and not FCurrentMonth, which ToggleCurrentMonth shifts.
bool TArtikelMonatMengeFr::CurrentMonthTappable() const
{
    // Months only: in December the month after is January, whatever year is chosen.
    const int chosen = comboMonat->currentIndex() + 1;
    return chosen == PeriodRules::Today().month() % 12 + 1;
}

void TArtikelMonatMengeFr::MonthOrYearChanged()
{
    // FArtNr is 0 until Init has been given an article, and there is nothing to load before that.
    if (FIsIniting || FArtNr == 0)
        return;
    // Taking both values from the boxes also drops a shift left by ToggleCurrentMonth, which is
    // why the button goes back to JA.
    FCurrentMonth = comboMonat->currentIndex() + 1;
    FCurrentJahr = comboJahr->currentData().toInt();
    FIsCurrentMonthIncluded = true;
    btnAktMonat->setText(QStringLiteral("JA"));
    btnAktMonat->setEnabled(CurrentMonthTappable());
    LoadData();
}

// Moves the whole twelve-month window by one month. In May with a June start, the first tap moves
// the start to 1 May, so the window ends in April; the next tap moves it back to June. The boxes
// keep showing June, so CurrentMonthTappable stays true and the way back remains open.
void TArtikelMonatMengeFr::ToggleCurrentMonth()
{
    if (!CurrentMonthTappable())
        return;
    FIsCurrentMonthIncluded = !FIsCurrentMonthIncluded;
    // The flag has already been flipped here, so true means the month is being taken in again and
    // the start moves forward. Starting from day 1 lets addMonths cross the turn of the year
    // without clipping the day.
    const QDate start
            = QDate(FCurrentJahr, FCurrentMonth, 1).addMonths(FIsCurrentMonthIncluded ? 1 : -1);
    FCurrentMonth = start.month();
    FCurrentJahr = start.year();
    btnAktMonat->setText(FIsCurrentMonthIncluded ? QStringLiteral("JA") : QStringLiteral("NEIN"));
    LoadData();
}

void TArtikelMonatMengeFr::LoadData()
{
    const QDate start(FCurrentJahr, FCurrentMonth, 1);
    // Remembers the start month, so that the next Init begins with it.
    if (ArtikelSettingsDM && ArtikelSettingsDM->MonatVKMengeDate != start)
        ArtikelSettingsDM->MonatVKMengeDate = start;
    // Clears the previous figures first, so the grids don't show them under a new article or start
    // month while the answer is awaited.
    EmptyVT(VirtualTable1);
    RefreshGrids();
    // The inputs are copied into locals so that the work callable captures plain values and
    // doesn't reach into the frame.
    const int artnr = FArtNr;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const double datum = DayNumber::FromDate(start);
    Call<TMonthsResult>(
            [=](int) {
                auto result = std::make_unique<TMonthsResult>();
                result->table = ClientModule2->GetArtikelMethodsDMClient()->ArtikelMonatsVKMengen(
                        artnr, filiale, datum);
                return result;
            },
            [this](TMonthsResult *result) {
                MemTable *t = result->table.get();
                if (!t || t->RecordCount() == 0)
                    return;
                // Emptied once more, so the fill starts without rows even if another answer has
                // filled the table since this call began.
                EmptyVT(VirtualTable1);
                JustFill(fGrids[0], VirtualTable1, *t);
                for (const QString &f : VirtualTable1.FieldNames()) {
                    // The change must be tested first: numsatz_kum_diff also starts with "numsatz"
                    // but is a percentage, while numsatz_kum_j is an amount of money. Quantities
                    // match neither test and get no format here.
                    if (f.endsWith(QLatin1String("_diff")))
                        VirtualTable1.FieldByName(f).SetDisplayFormat(QStringLiteral("#0 %"));
                    else if (f.startsWith(QLatin1String("numsatz")))
                        TrySetCurrency(VirtualTable1, f);
                }
                // The columns are set once, with the first answer that has rows. All four grids
                // get theirs together, so looking at the first one is enough.
                if (fGrids[0]->ColumnCount() == 0)
                    for (TZOQFGrid *grid : fGrids) {
                        const QStringList name = grid->objectName().split(QLatin1Char(' '));
                        grid->SetColumns(GridColumns(name[0], name[1]));
                    }
                RefreshGrids();
                // Does nothing while the tables are shown; ShowCharts fills the charts when the
                // user switches over.
                FillCharts();
            },
            QStringLiteral("ArtikelMonatsVKMengen"));
}

void TArtikelMonatMengeFr::RefreshGrids()
{
    for (TZOQFGrid *grid : fGrids)
        RefreshGrid(grid);
}

void TArtikelMonatMengeFr::SetDataType(TDataType type)
{
    FDataType = type;
    const bool menge = type == TDataType::dtMenge;
    // Each tab holds one grid of either kind, so switching the pairs leaves one visible grid on
    // each tab.
    fGrids[gridMengeVor]->setVisible(menge);
    fGrids[gridMengeRueck]->setVisible(menge);
    fGrids[gridUmsatzVor]->setVisible(!menge);
    fGrids[gridUmsatzRueck]->setVisible(!menge);
    FillCharts();
}

void TArtikelMonatMengeFr::ShowCharts(bool charts)
{
    // The page has to change before FillCharts, which returns at once unless page 1 is current.
    fPages->setCurrentIndex(charts ? 1 : 0);
    fChartTypeBar->setVisible(charts);
    FillCharts();
}

// Chart 0 holds the single months, charts 1 and 2 the forward and backward sums. No refill is
// needed, because FillCharts fills all three whichever are visible.
void TArtikelMonatMengeFr::ShowCumulated(bool cumulated)
{
    fChartViews[0]->setVisible(!cumulated);
    fChartViews[1]->setVisible(cumulated);
    fChartViews[2]->setVisible(cumulated);
}

void TArtikelMonatMengeFr::FillCharts()
{
    if (fPages->currentIndex() != 1)
        return;
    ShowCumulated(btnKumm->isChecked());
    const QString kind
            = FDataType == TDataType::dtMenge ? QStringLiteral("menge") : QStringLiteral("numsatz");
    // In the order of fCharts. With kind "menge", chart 1 reads menge_kum_j and menge_kum_vj.
    const QStringList parts{QStringLiteral("_"), QStringLiteral("_kum_"), QStringLiteral("_rkum_")};
    const MemField *name = VirtualTable1.FindField(QStringLiteral("monatname"));
    for (size_t c = 0; c < fCharts.size(); ++c) {
        QChart *chart = fCharts[c];
        // Clearing the series also deletes its bar sets, so they need no delete of their own.
        fSeries[c]->clear();
        for (QAbstractAxis *axis : chart->axes()) {
            // removeAxis gives the axis back to the caller, who has to delete it; otherwise each
            // refill would leave two axes behind.
            chart->removeAxis(axis);
            delete axis;
        }
        const MemField *j = VirtualTable1.FindField(kind + parts[int(c)] + QStringLiteral("j"));
        const MemField *vj = VirtualTable1.FindField(kind + parts[int(c)] + QStringLiteral("vj"));
        // Before the first answer the table lacks these fields, and the chart stays blank.
        if (!name || !j || !vj)
            continue;
        auto *setJ = new QBarSet(QStringLiteral("Jahr"));
        auto *setVJ = new QBarSet(QStringLiteral("VJ"));
        setJ->setColor(ArtikelViewColors::kThisYear);
        setVJ->setColor(ArtikelViewColors::kPreviousYear);
        QStringList months;
        // Starting at 0 and 1 keeps the zero line in view and gives the axis a height even when
        // there are no rows or all values are 0.
        double low = 0, high = 1;
        for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos) {
            const int row = VirtualTable1.RowAt(pos);
            QString month = name->VariantAt(row).toString();
            // A category axis needs unique names. A month that occurs twice gets a trailing blank,
            // so that the labels stay in step with the bars.
            while (months.contains(month))
                month += QLatin1Char(' ');
            months << month;
            const double a = j->VariantAt(row).toDouble(), b = vj->VariantAt(row).toDouble();
            *setJ << a;
            *setVJ << b;
            high = qMax(high, qMax(a, b));
            low = qMin(low, qMin(a, b));
        }
        // This year goes in first; ChartValues returns the sets in this order.
        fSeries[c]->append(setJ);
        fSeries[c]->append(setVJ);
        auto *axisX = new QBarCategoryAxis;
        axisX->append(months);
        chart->addAxis(axisX, Qt::AlignBottom);
        // A series can be attached only to an axis that its chart already has, so addAxis comes
        // first.
        fSeries[c]->attachAxis(axisX);
        auto *axisY = new QValueAxis;
        // Leaves five percent of room above the highest bar: values from -5 to 40 give an axis
        // from -5 to 42.
        axisY->setRange(low, high * 1.05);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(axisY, Qt::AlignLeft);
        fSeries[c]->attachAxis(axisY);
    }
}

// Reads the bars back from the series: element 0 is this year, element 1 the previous year. A
// chart that has not been filled gives two empty lists. The argument must be a valid index into
// fSeries, as it is not checked.
std::array<QList<double>, 2> TArtikelMonatMengeFr::ChartValues(int chart) const
{
    std::array<QList<double>, 2> values;
    const auto sets = fSeries[size_t(chart)]->barSets();
    for (int s = 0; s < 2 && s < sets.size(); ++s)
        for (int i = 0; i < sets[s]->count(); ++i)
            values[size_t(s)] << sets[s]->at(i);
    return values;
}
