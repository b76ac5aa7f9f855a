#include "app/analytics/BestandChartFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/ChartParts.h"
#include "framework/HelperColor.h"
#include "gui/components/ChartMenuFr.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalPercentBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>
#include <QValueAxis>

#include <memory>

namespace {

constexpr int kChartHeight = 233;
constexpr int kBarHeight = 30;

} // namespace

TAgeBarImage::TAgeBarImage(int groupId, const TAlterstrItems *items, QWidget *parent)
    : QWidget(parent)
    , fgroupId(groupId)
    , fitems(items)
{
    setFixedHeight(kBarHeight);
}

void TAgeBarImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TVelkoraFr::AlterstrukturGruppeBar(&painter, fgroupId, *fitems, QRectF(rect()), true, true,
                                       Qt::black);
}

TBestandChartFr::TBestandChartFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *chart = new QChart;
    ChartParts::Frame(chart, QStringLiteral("Bestand (Menge)"), true);
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setFixedHeight(kChartHeight);
    Chart1->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(Chart1);
    connect(chart, &QChart::plotAreaChanged, this, &TBestandChartFr::PlaceMarks);
    TChartMenuFr::Attach(Chart1);

    fbarScroll = new QScrollArea(this);
    fbarScroll->setFrameShape(QFrame::NoFrame);
    fbarScroll->setWidgetResizable(true);
    fbarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(fbarScroll->viewport(), QScroller::LeftMouseButtonGesture);
    Rectangle1 = new QWidget;
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    fbarLayout = new QVBoxLayout(Rectangle1);
    // Each bar keeps one pixel free above it.
    fbarLayout->setContentsMargins(0, 1, 0, 0);
    fbarLayout->setSpacing(1);
    fbarLayout->addStretch();
    fbarScroll->setWidget(Rectangle1);
    layout->addWidget(fbarScroll, 1);
}

TBestandChartFr::~TBestandChartFr() = default;

QList<TAgeBarImage *> TBestandChartFr::Bars() const
{
    return Rectangle1->findChildren<TAgeBarImage *>(Qt::FindDirectChildrenOnly);
}

void TBestandChartFr::Init(int level, int id, const QString &acaption)
{
    fcaption = acaption;
    ls.clear();
    qDeleteAll(Bars());
    QChart *chart = Chart1->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    fseries = nullptr;
    qDeleteAll(fmarks);
    fmarks.clear();

    const int filiale = DAAL->GetCurrentFiliale();
    LoadLatest<MemTable>(
            this, fclassLoads, QStringLiteral("AlterstrukturGruppeMenge"),
            [level, id, filiale](int) {
                return CurrentClientModule2()
                        .GetAuswertungMethodsDMClient()
                        ->AlterstrukturGruppeMenge(level, id, filiale, nullptr);
            },
            [this](MemTable &ds) { FillAgeClasses(ds); });

    // The items arrive in a list of their own: an earlier load's late answer must not mix
    // into the list that the bars show.
    const int load = ++fsubGroupLoad;
    auto items = std::make_shared<TAlterstrItems>();
    Fill(id, level, items.get(), [this, load, items] {
        if (load != fsubGroupLoad)
            return;
        ls = std::move(*items);
        ShowSubGroupBars();
    });
}

void TBestandChartFr::FillAgeClasses(MemTable &ds)
{
    QChart *chart = Chart1->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    qDeleteAll(fmarks);
    fmarks.clear();
    fseries = new QHorizontalPercentBarSeries;
    ChartParts::ForEachRow(ds, [&] {
        QBarSet *set
                = ChartParts::BarSet(ds.FieldByName(QStringLiteral("caption")).AsString(),
                                     ChartParts::Argb(THelperColor::ConvertColor(
                                             ds.FieldByName(QStringLiteral("color")).AsInteger())));
        set->append(ds.FieldByName(QStringLiteral("proz")).AsFloat());
        fseries->append(set);
        // The bar's mark is the point's label, the class's text, not its share.
        auto *mark = new QGraphicsSimpleTextItem(ds.FieldByName(QStringLiteral("wert")).AsString(),
                                                 chart);
        mark->setZValue(10);
        fmarks.append(mark);
    });
    chart->addSeries(fseries);
    // Every left-axis label reads the caption the screen was opened with.
    QBarCategoryAxis *left = ChartParts::Categories(chart, Qt::AlignLeft, {fseries});
    // A category axis drops an empty text and numbers the bar instead; an invisible mark keeps
    // the label empty.
    left->setCategories({fcaption.isEmpty() ? QString(QChar(0x200B)) : fcaption});
    QValueAxis *bottom = ChartParts::Values(chart, Qt::AlignBottom, {fseries});
    bottom->setRange(0, 100);
    bottom->setTickCount(6);
    bottom->setLabelFormat(QStringLiteral("%.0f%%"));
    const QList<QLegendMarker *> markers = chart->legend()->markers(fseries);
    for (int i = kLegendClasses; i < markers.size(); ++i)
        markers[i]->setVisible(false);
    PlaceMarks();
}

QStringList TBestandChartFr::MarkTexts() const
{
    QStringList out;
    for (const QGraphicsSimpleTextItem *mark : fmarks)
        out.append(mark->text());
    return out;
}

void TBestandChartFr::PlaceMarks()
{
    if (!fseries || fmarks.size() != fseries->count())
        return;
    double total = 0;
    for (const QBarSet *set : fseries->barSets())
        total += set->at(0);
    double used = 0;
    for (int i = 0; i < fmarks.size(); ++i) {
        const double share = fseries->barSets()[i]->at(0);
        const double middle = total > 0 ? 100.0 * (used + share / 2) / total : 0;
        const QPointF at = Chart1->chart()->mapToPosition(QPointF(middle, 0), fseries);
        const QRectF box = fmarks[i]->boundingRect();
        fmarks[i]->setPos(at - QPointF(box.width() / 2, box.height() / 2));
        // A class without stock has no part of the bar to stand on.
        fmarks[i]->setVisible(share > 0);
        used += share;
    }
}

void TBestandChartFr::ShowSubGroupBars()
{
    qDeleteAll(Bars());
    // The server sends its colours with red in the low byte; the bar paints alpha colours.
    for (TAlterstrItem &item : ls)
        item.Color = qint32(THelperColor::ConvertColor(item.Color));
    int previous = 0;
    bool first = true;
    int at = 0;
    for (const TAlterstrItem &item : ls) {
        if (!first && item.ID == previous)
            continue;
        first = false;
        previous = item.ID;
        auto *bar = new TAgeBarImage(item.ID, &ls, Rectangle1);
        fbarLayout->insertWidget(at++, bar);
    }
}
