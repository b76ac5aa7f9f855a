/*
 * Draws the line, bar and pie charts of the period screen from table rows. A month chart's
 * Init(MemTable) goes through FillMonths, which clears the series, lets the chart append its
 * values for each row, then labels the bottom axis and fits the value axis; the derived classes
 * supply the series, field names and colours. The share charts clear and fill their single series
 * themselves. A chart can load its own rows or, for the month charts, be handed a table loaded
 * elsewhere, and both ways end in the same Init(MemTable).
 */
#include "app/analytics/PeriodenChartsFrames.h"

#include "api/ClientModule2.h"
#include "app/analytics/ChartParts.h"
#include "platform/MemTable.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <cmath>

using namespace ChartParts;

namespace {

constexpr quint32 kJahr = 0xFF479CCD;
constexpr quint32 kVorjahr = 0xFFDB8156;
constexpr quint32 kVeraenderung = 0xFFE75422;
constexpr quint32 kAnteil = 0xFF98CC59;
constexpr quint32 kRest = 0xFFB8EE9B;
// The Lagerumschlag marks stand at every third point, so that they do not overlap.
constexpr int kMarkEvery = 3;

} // namespace

// A share of 12.5 becomes "12 %" and 13.5 becomes "14 %".
QString ShareLabel(double share)
{
    // nearbyint rounds in the default mode: halves to the even neighbour.
    return QString::asprintf("%d %%", int(std::nearbyint(share)));
}

// Month charts ------------------------------------------------------------------------------

void TMonthChartBaseFr::Init(TGruppenLevelAllesGruppe level, int id, int firma, int filiale)
{
    // The virtual call is made here, before the load, so the fetch captures a plain bool and does
    // not need the chart.
    const bool stock = ShowsStockTurnover();
    const int lvl = int(level);
    LoadChart<MemTable>(
            [stock, lvl, id, firma, filiale] {
                auto *api = CurrentClientModule2().GetAuswertungMethodsDMClient();
                return stock ? api->Lagerumschlag(lvl, id, firma, filiale)
                             : api->PeriodenCharts(lvl, id, firma, filiale);
            },
            [this](MemTable &ds) { Init(ds); },
            stock ? QStringLiteral("Lagerumschlag") : QStringLiteral("PeriodenCharts"));
}

// The order matters: the old points must go before new ones are appended, and FitAxis reads the
// values back out of the series, so it comes after the last row. The callback receives the row's
// position counted from 0, not its month number.
void TMonthChartBaseFr::FillMonths(MemTable &ds,
                                   const std::function<void(MemTable &row, int index)> &row)
{
    ClearSeries();
    int index = 0;
    ForEachRow(ds, [&] {
        row(ds, index);
        axislabels.append(LongMonthName(ds.FieldByName(QStringLiteral("monat")).AsInteger()));
        ++index;
    });
    // The list passed on holds the row positions as text, "0", "1", "2" for three rows; the month
    // names are collected separately in axislabels.
    QStringList own;
    for (int i = 0; i < index; ++i)
        own.append(QString::number(i));
    ApplyAxisLabels(fbottom, own);
    FitAxis();
}

// The field names are kept as bare pointers, not copied, so they must outlive the chart; string
// literals, as the derived classes pass, do.
TYearLinesChartFr::TYearLinesChartFr(QWidget *owner, const QString &title, const char *field,
                                     const char *previousField, bool pointers, bool marks)
    : TMonthChartBaseFr(owner)
    , ffield(field)
    , fpreviousField(previousField)
{
    QChart *c = Chart();
    Frame(c, title, true);
    SeriesJahr = Line(QStringLiteral("Jahr"), Argb(kJahr), pointers);
    SeriesVorjahr = Line(QStringLiteral("Vorjahr"), Argb(kVorjahr), pointers);
    for (QLineSeries *line : {SeriesJahr, SeriesVorjahr}) {
        line->setPointLabelsVisible(marks);
        // Qt Charts replaces @yPoint with the point's y value.
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        c->addSeries(line);
    }
    // The axes come after addSeries, because Qt Charts attaches an axis only to a series that is
    // already in the chart.
    fbottom = Categories(c, Qt::AlignBottom, {SeriesJahr, SeriesVorjahr});
    fleft = Values(c, Qt::AlignLeft, {SeriesJahr, SeriesVorjahr});
}

void TYearLinesChartFr::Init(MemTable &ds)
{
    // The row position is the x value: the third row lands at x = 2 on both lines, whatever month
    // it holds.
    FillMonths(ds, [this](MemTable &row, int index) {
        SeriesJahr->append(index, FloatOf(row, ffield));
        SeriesVorjahr->append(index, FloatOf(row, fpreviousField));
    });
}

void TYearLinesChartFr::ClearSeries()
{
    Clear({}, {SeriesJahr, SeriesVorjahr});
}

void TYearLinesChartFr::FitAxis()
{
    // Both lines go into one fit, so this year and the previous year share a scale; the previous
    // year is passed in even while it is hidden.
    FitValues(fleft, ValuesOfLines({SeriesJahr, SeriesVorjahr}));
}

TPreisentChartFr::TPreisentChartFr(QWidget *owner)
    : TYearLinesChartFr(owner, QStringLiteral("Preisentwicklung"), "preisentwicklung",
                        "vjpreisentwicklung", true, true)
{}

TDBChartFr::TDBChartFr(QWidget *owner)
    : TYearLinesChartFr(owner, QStringLiteral("DB"), "db", "vjdb", false, false)
{}

// The base is built without marks; the body then switches them on and thins them out.
TLagumschChartFr::TLagumschChartFr(QWidget *owner)
    : TYearLinesChartFr(owner, QStringLiteral("Lagerumschlag"), "lujahr", "luvj", false, false)
{
    // Marks only at every third point: the point's own label switch, set as points arrive.
    for (QLineSeries *line : {SeriesJahr, SeriesVorjahr}) {
        line->setPointLabelsVisible(true);
        // Each append in Init emits pointAdded with the new index, so the points 0, 3, 6 and 9 of
        // a twelve-month year keep their mark. The handler must be connected before the first rows
        // arrive, which is why this happens in the constructor.
        connect(line, &QXYSeries::pointAdded, line, [line](int index) {
            line->setPointConfiguration(index, QXYSeries::PointConfiguration::LabelVisibility,
                                        index % kMarkEvery == 0);
        });
    }
}

bool TLagumschChartFr::ShowVorjahr() const
{
    // The line's own visibility is the only state; there is no separate flag to keep in step.
    return SeriesVorjahr->isVisible();
}

void TLagumschChartFr::SetShowVorjahr(bool value)
{
    SeriesVorjahr->setVisible(value);
}

void TLagumschChartFr::SetMarksColor(const QColor &color)
{
    SeriesJahr->setPointLabelsColor(color);
    SeriesVorjahr->setPointLabelsColor(color);
}

// Sets and fbars run in parallel: Sets[i] is the bar set made for fbars[i], and Init relies on
// that pairing to find the field for each set.
TMonthBarsChartFr::TMonthBarsChartFr(QWidget *owner, const QString &title, bool legend,
                                     const QList<TBar> &bars)
    : TMonthChartBaseFr(owner)
    , fbars(bars)
{
    QChart *c = Chart();
    Frame(c, title, legend);
    auto *series = new QBarSeries;
    for (const TBar &bar : bars) {
        Sets.append(BarSet(bar.name, Argb(bar.argb)));
        series->append(Sets.last());
    }
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});
}

void TMonthBarsChartFr::Init(MemTable &ds)
{
    FillMonths(ds, [this](MemTable &row, int) {
        // Every set gets one value per row, so all sets stay equally long and the bars of a month
        // stand together.
        for (int i = 0; i < fbars.size(); ++i)
            Sets[i]->append(FloatOf(row, fbars[i].field));
    });
}

void TMonthBarsChartFr::ClearSeries()
{
    Clear(Sets);
}

void TMonthBarsChartFr::FitAxis()
{
    // One fit over all sets, so bars of different sets can be compared by height.
    FitValues(fleft, ValuesOf(Sets));
}

TUmsatzChartFr::TUmsatzChartFr(QWidget *owner)
    : TMonthBarsChartFr(owner, QStringLiteral("Umsatz"), true,
                        {{QStringLiteral("Jahr"), kJahr, "numsatz"},
                         {QStringLiteral("Vorjahr"), kVorjahr, "vjnumsatz"}})
{}

TUmsatzVerChartFr::TUmsatzVerChartFr(QWidget *owner)
    : TMonthBarsChartFr(owner, QStringLiteral("Umsatzveränderung in %"), false,
                        {{QStringLiteral("Jahr"), kVeraenderung, "numsatzveraenderung"}})
{}

// Share bars --------------------------------------------------------------------------------

namespace {

// The month colour stands after the switch, so it also serves a value outside the enum; KindName
// is built the same way.
quint32 KindColor(TPeriodenUmsatzanteilTyp typ)
{
    switch (typ) {
    case TPeriodenUmsatzanteilTyp::putJahr:
        return 0xFF571CCD;
    case TPeriodenUmsatzanteilTyp::putQuartal:
        return 0xFF8DDFA3;
    case TPeriodenUmsatzanteilTyp::putMonat:
        break;
    }
    return 0xFF479CCD;
}

QString KindName(TPeriodenUmsatzanteilTyp typ)
{
    switch (typ) {
    case TPeriodenUmsatzanteilTyp::putJahr:
        return QStringLiteral("Jahr");
    case TPeriodenUmsatzanteilTyp::putQuartal:
        return QStringLiteral("Quartale");
    case TPeriodenUmsatzanteilTyp::putMonat:
        break;
    }
    return QStringLiteral("Monate");
}

} // namespace

TUmsaantChartFr::TUmsaantChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fbaseTitle(QStringLiteral("Umsatzanteil"))
{
    QChart *c = Chart();
    Frame(c, fbaseTitle, false);
    auto *series = new QBarSeries;
    // No kind has been chosen yet, so the bars start in the quarter colour from fCurrentTyp's
    // initial value; Init recolours them.
    Series1 = BarSet(QString(), Argb(KindColor(fCurrentTyp)));
    series->append(Series1);
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});
}

void TUmsaantChartFr::Init(TPeriodenUmsatzanteilTyp typ, int level, int id, int firma, int filiale)
{
    // The kind is stored before the load because Init(MemTable) takes the colour, title and label
    // form from fCurrentTyp when the rows arrive. A caller that passes a table directly gets the
    // kind set last.
    fCurrentTyp = typ;
    LoadChart<MemTable>(
            [typ, level, id, firma, filiale] {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->PeriodenUmsatzanteil(
                        int(typ), level, id, firma, filiale);
            },
            [this](MemTable &ds) { Init(ds); }, QStringLiteral("PeriodenUmsatzanteil"));
}

void TUmsaantChartFr::Init(MemTable &ds)
{
    Series1->setColor(Argb(KindColor(fCurrentTyp)));
    // The kind goes behind the chart's own title once, however often the chart loads.
    Chart()->setTitle(QStringLiteral("%1 (%2)").arg(fbaseTitle, KindName(fCurrentTyp)));
    Clear({Series1});
    QStringList labels;
    ForEachRow(ds, [&] {
        const int id = ds.FieldByName(QStringLiteral("id")).AsInteger();
        // An id of 3 gives "Q-3" for quarters; otherwise it is read as a month number and gives
        // the name of the third month.
        labels.append(fCurrentTyp == TPeriodenUmsatzanteilTyp::putQuartal
                              ? QStringLiteral("Q-%1").arg(id)
                              : LongMonthName(id));
        Series1->append(FloatOf(ds, "umsatzanteil"));
    });
    // Labels and values were appended in pairs, so label i belongs to bar i.
    ApplyAxisLabels(fbottom, labels);
    FitValues(fleft, ValuesOf({Series1}));
}

// Year pie ----------------------------------------------------------------------------------

TUmsaantPieChartFr::TUmsaantPieChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
{
    QChart *c = Chart();
    Frame(c, QStringLiteral("Umsatzanteil"), false);
    Series1 = new QPieSeries;
    c->addSeries(Series1);
}

void TUmsaantPieChartFr::Init(int level, int id, int firma, int filiale)
{
    LoadChart<MemTable>(
            [level, id, firma, filiale] {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->PeriodenUmsatzanteil(
                        int(TPeriodenUmsatzanteilTyp::putJahr), level, id, firma, filiale);
            },
            [this](MemTable &ds) { Init(ds); }, QStringLiteral("PeriodenUmsatzanteil"));
}

void TUmsaantPieChartFr::Init(MemTable &ds)
{
    // Slices of an earlier load are removed first; otherwise the shares of two loads would add up
    // in one pie.
    Series1->clear();
    ForEachRow(ds, [&] {
        const double share = FloatOf(ds, "umsatzanteil");
        // This leaves only the callback for the current row, and the walk goes on with the next
        // one.
        if (share == 0)
            return;
        QPieSlice *part = Series1->append(ShareLabel(share), share);
        part->setColor(Argb(kAnteil));
        part->setLabelVisible(true);
        part->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        // The second slice fills the pie up to 100, so the first one's angle shows its true share:
        // 37.5 gives a slice labelled "38 %" and a rest of 62.5. The slice sizes use the unrounded
        // share. Each row with a share adds such a pair.
        QPieSlice *rest = Series1->append(QString(), 100 - share);
        rest->setColor(Argb(kRest));
    });
}
