/*
 * Builds eight charts and fills each from the rows of a table. A constructor sets up the series
 * and axes once; Init(MemTable &) then empties the series, appends the new values row by row and,
 * where the value axis is not a percent scale, fits it to them. The other Init in the base class
 * asks the server for the kind of figures that Figures() names and passes the result to the same
 * table-based Init, so both ways of loading end in one drawing path.
 */
#include "app/analytics/BestandChartsFrames.h"

#include "api/ClientModule2.h"
#include "app/analytics/ChartParts.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QValueAxis>

using namespace ChartParts;

namespace {

// The charts' colours as the system gives them.
constexpr quint32 kGelb = 0xFFF8C921;
constexpr quint32 kHellblau = 0xFF75BFFF;
constexpr quint32 kOrange = 0xFFFDC738;
// Quantity sold in both C charts and in PreisD, where kKupfer stands for the stock.
constexpr quint32 kBlau = 0xFF479CCD;
constexpr quint32 kKupfer = 0xFFDB8156;

// Stock ÷ sold is drawn narrower than the stock behind it.
constexpr double kNarrowBar = 0.45;

// Reads the record the table stands on, so it is meant for use inside ForEachRow.
QString RowName(MemTable &ds)
{
    return ds.FieldByName(QStringLiteral("name")).AsString();
}

// FabD, PreisA and PreisD use this to skip the totals row; the other charts draw it like any other
// row.
bool IsTotal(MemTable &ds)
{
    return ds.FieldByName(QStringLiteral("gesamt")).AsBoolean();
}

} // namespace

// Base --------------------------------------------------------------------------------------

void TBestandChartBaseFr::Init(int level, int id, TArtikelrankingTage tage)
{
    // Branch and kind of figures are read here and captured by value, so the request lambda needs
    // nothing from the widget.
    const int filiale = DAAL->GetCurrentFiliale();
    const TBestandFigures figures = Figures();
    LoadChart<MemTable>(
            [figures, level, id, filiale, tage] {
                auto *api = CurrentClientModule2().GetAuswertungMethodsDMClient();
                switch (figures) {
                case TBestandFigures::Fabrikat:
                    return api->FabrikatVMengeBestand(level, id, filiale, int(tage));
                case TBestandFigures::Preisgruppen:
                    // The price-group level is one below the group level: level 3 asks for
                    // price-group level 2.
                    return api->PreisgruppenVMengeBestand(level - 1, id, filiale, int(tage));
                case TBestandFigures::Abweichung:
                    // Leaves the switch for the return below it, which also gives the lambda a
                    // result on every path.
                    break;
                }
                return api->PreisgruppenBestandsabweichung(level - 1, id, filiale, int(tage), 60);
            },
            [this](MemTable &ds) { Init(ds); }, QStringLiteral("BestandChart"));
}

// The categories are row numbers because QBarCategoryAxis does not accept the same category twice;
// two rows with equal names would otherwise share one. A count of 3 gives "0", "1", "2", over
// which the names in axislabels are shown, so count must equal the number of rows appended.
void TBestandChartBaseFr::LabelRows(QBarCategoryAxis *axis, int count)
{
    QStringList own;
    for (int i = 0; i < count; ++i)
        own.append(QString::number(i));
    ApplyAxisLabels(axis, own);
}

// FabA --------------------------------------------------------------------------------------

TFabBestChartAFr::TFabBestChartAFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    QChart *c = Chart();
    Frame(c, QStringLiteral("Verkauft/Bestand"), false);
    auto *series = new QHorizontalBarSeries;
    Series1 = BarSet(QString(), Argb(kGelb));
    series->append(Series1);
    // The chart takes ownership of the series and the series of its set, so Series1 is a plain
    // pointer that must not be deleted here. The series has to be in the chart before axes can be
    // attached to it.
    c->addSeries(series);
    fleft = Categories(c, Qt::AlignLeft, {series});
    fbottom = Values(c, Qt::AlignBottom, {series});
}

void TFabBestChartAFr::Init(MemTable &ds)
{
    Clear({Series1});
    int rows = 0;
    ForEachRow(ds, [&] {
        // The quotient comes ready from the table; nothing is divided here. Value, label and
        // counter advance together, which keeps each name at its own bar.
        Series1->append(FloatOf(ds, "mengedivbestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fleft, rows);
    FitValues(fbottom, ValuesOf({Series1}));
}

// FabB and PreisB ---------------------------------------------------------------------------

namespace {

// Stock ÷ sold as narrow bars on the bottom axis over the stock on the top axis.
void BuildRatioOverStock(QChart *c, QBarSet *ratio, QBarSet *stock, QBarCategoryAxis *&left,
                         QValueAxis *&bottom, QValueAxis *&top)
{
    // Two series, not two sets in one, because sets of one series stand side by side and share a
    // width and a value axis. With a stock of 400 and a ratio of 1.5, a common scale would leave
    // the ratio bar invisible.
    auto *stockSeries = new QHorizontalBarSeries;
    stockSeries->append(stock);
    auto *ratioSeries = new QHorizontalBarSeries;
    ratioSeries->setBarWidth(kNarrowBar);
    ratioSeries->append(ratio);
    // The narrow bars are added last, so they are drawn over the stock.
    c->addSeries(stockSeries);
    c->addSeries(ratioSeries);
    // Both series share the category axis, so the two bars of a row lie at the same height.
    left = Categories(c, Qt::AlignLeft, {stockSeries, ratioSeries});
    bottom = Values(c, Qt::AlignBottom, {ratioSeries});
    top = Values(c, Qt::AlignTop, {stockSeries});
}

} // namespace

TFabBestChartBFr::TFabBestChartBFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    Frame(Chart(), QStringLiteral("Bestand/Verkauft+Bestand"), false);
    Series2 = BarSet(QString(), Argb(kHellblau));
    Series3 = BarSet(QString(), Argb(kOrange));
    BuildRatioOverStock(Chart(), Series2, Series3, fleft, fbottom, ftop);
}

void TFabBestChartBFr::Init(MemTable &ds)
{
    Clear({Series2, Series3});
    int rows = 0;
    ForEachRow(ds, [&] {
        Series2->append(FloatOf(ds, "bestanddivmenge"));
        Series3->append(FloatOf(ds, "bestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fleft, rows);
    // Each value axis is fitted to its own set, which keeps the ratio scale independent of the
    // stock.
    FitValues(fbottom, ValuesOf({Series2}));
    FitValues(ftop, ValuesOf({Series3}));
}

TPreisBestChartBFr::TPreisBestChartBFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    Frame(Chart(), QStringLiteral("Bestand/Verkauft+Bestand "), true);
    Series2 = BarSet(QStringLiteral("Bestand/Verkauft"), Argb(kHellblau));
    Series3 = BarSet(QStringLiteral("Lagerbestand"), Argb(kKupfer));
    BuildRatioOverStock(Chart(), Series2, Series3, fleft, fbottom, ftop);
}

void TPreisBestChartBFr::Init(MemTable &ds)
{
    Clear({Series2, Series3});
    int rows = 0;
    ForEachRow(ds, [&] {
        Series2->append(FloatOf(ds, "bestanddivmenge"));
        Series3->append(FloatOf(ds, "bestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fleft, rows);
    FitValues(fbottom, ValuesOf({Series2}));
    FitValues(ftop, ValuesOf({Series3}));
}

// FabC and PreisC ---------------------------------------------------------------------------

namespace {

// Each row fills the whole width: 30 sold and 90 in stock give parts of 25 % and 75 %. The value
// axis is not returned, since a percent scale needs no fitting when the figures change.
QBarCategoryAxis *BuildSoldAndStock(QChart *c, QBarSet *sold, QBarSet *stock,
                                    QAbstractBarSeries::LabelsPosition marks)
{
    auto *series = new QHorizontalPercentBarSeries;
    series->append(sold);
    series->append(stock);
    series->setLabelsVisible(true);
    series->setLabelsPosition(marks);
    c->addSeries(series);
    QValueAxis *bottom = Values(c, Qt::AlignBottom, {series});
    bottom->setLabelFormat(QStringLiteral("%.0f%%"));
    return Categories(c, Qt::AlignLeft, {series});
}

} // namespace

TFabBestChartCFr::TFabBestChartCFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    Frame(Chart(), QString(), true);
    Series4 = BarSet(QStringLiteral("V-Menge"), Argb(kBlau));
    Series5 = BarSet(QStringLiteral("Bestandsmenge"), Argb(kKupfer));
    fleft = BuildSoldAndStock(Chart(), Series4, Series5, QAbstractBarSeries::LabelsCenter);
}

void TFabBestChartCFr::Init(MemTable &ds)
{
    Clear({Series4, Series5});
    int rows = 0;
    ForEachRow(ds, [&] {
        Series4->append(FloatOf(ds, "menge"));
        Series5->append(FloatOf(ds, "bestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fleft, rows);
}

TPreisBestChartCFr::TPreisBestChartCFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    Frame(Chart(), QString(), true);
    Series4 = BarSet(QStringLiteral("Verkaufte menge"), Argb(kBlau));
    Series5 = BarSet(QStringLiteral("Lagerbestand"), Argb(kKupfer));
    fleft = BuildSoldAndStock(Chart(), Series4, Series5, QAbstractBarSeries::LabelsInsideEnd);
}

void TPreisBestChartCFr::Init(MemTable &ds)
{
    Clear({Series4, Series5});
    int rows = 0;
    ForEachRow(ds, [&] {
        Series4->append(FloatOf(ds, "menge"));
        Series5->append(FloatOf(ds, "bestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fleft, rows);
}

// FabD --------------------------------------------------------------------------------------

TFabBestChartDFr::TFabBestChartDFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    QChart *c = Chart();
    Frame(c, QString(), true);
    fseries = new QHorizontalStackedBarSeries;
    fseries->setLabelsVisible(true);
    fseries->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
    c->addSeries(fseries);
    fleft = Categories(c, Qt::AlignLeft, {fseries});
    // These positions are fixed: 0 is the stock, 1 the quantity sold. Init must append each set's
    // values in the same order.
    fleft->append({QStringLiteral("Bestandmenge"), QStringLiteral("V-Menge")});
    fbottom = Values(c, Qt::AlignBottom, {fseries});
}

void TFabBestChartDFr::Init(MemTable &ds)
{
    // Deletes the sets of the previous figures along with removing them, so no pointer to a set
    // may be kept across calls.
    fseries->clear();
    double stock = 0, sold = 0;
    ForEachRow(ds, [&] {
        // Returns from the lambda only, so the walk goes on with the next row. Stacking the totals
        // row on the makes would double the bar's length.
        if (IsTotal(ds))
            return;
        auto *set = new QBarSet(RowName(ds));
        set->setPen(Qt::NoPen);
        set->append({FloatOf(ds, "bestand"), FloatOf(ds, "menge")});
        stock += FloatOf(ds, "bestand");
        sold += FloatOf(ds, "menge");
        fseries->append(set);
    });
    // The axis must reach the stacked sums, not the largest single make: stocks of 20 and 30 with
    // 5 and 10 sold give 50 and 15.
    FitValues(fbottom, {stock, sold});
}

// PreisA ------------------------------------------------------------------------------------

TPreisBestChartAFr::TPreisBestChartAFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    QChart *c = Chart();
    Frame(c, QStringLiteral("Bestandabweichung PG"), false);
    auto *series = new QBarSeries;
    Series1 = BarSet(QString(), Argb(kOrange));
    series->append(Series1);
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});
}

void TPreisBestChartAFr::Init(MemTable &ds)
{
    Clear({Series1});
    int rows = 0;
    ForEachRow(ds, [&] {
        if (IsTotal(ds))
            return;
        Series1->append(FloatOf(ds, "differenz"));
        axislabels.append(RowName(ds));
        // Counts only the rows kept, so the number matches the bars and labels when the totals row
        // is skipped.
        ++rows;
    });
    LabelRows(fbottom, rows);
    FitValues(fleft, ValuesOf({Series1}));
}

// PreisD ------------------------------------------------------------------------------------

TPreisBestChartDFr::TPreisBestChartDFr(QWidget *owner)
    : TBestandChartBaseFr(owner)
{
    QChart *c = Chart();
    Frame(c, QString(), true);
    auto *bars = new QBarSeries;
    Series2 = BarSet(QStringLiteral("Verkaufte Menge"), Argb(kBlau));
    bars->append(Series2);
    Series1 = Line(QStringLiteral("Lagerbestand"), Argb(kKupfer), true);
    c->addSeries(bars);
    c->addSeries(Series1);
    // Bars and line share both axes, so sold and stock can be compared on one scale.
    fbottom = Categories(c, Qt::AlignBottom, {bars, Series1});
    fleft = Values(c, Qt::AlignLeft, {bars, Series1});
}

void TPreisBestChartDFr::Init(MemTable &ds)
{
    Clear({Series2}, {Series1});
    int rows = 0;
    ForEachRow(ds, [&] {
        if (IsTotal(ds))
            return;
        Series2->append(FloatOf(ds, "menge"));
        // The x value is the index among the kept rows, which is where the category axis centres
        // that row's bar. It must be used before rows is incremented: the first kept row gets 0,
        // the next 1.
        Series1->append(rows, FloatOf(ds, "bestand"));
        axislabels.append(RowName(ds));
        ++rows;
    });
    LabelRows(fbottom, rows);
    // The scale takes in both series; with at most 40 sold and 120 in stock, fitting the bars
    // alone would cut off the line.
    QList<double> values = ValuesOf({Series2});
    values.append(ValuesOfLines({Series1}));
    FitValues(fleft, values);
}
