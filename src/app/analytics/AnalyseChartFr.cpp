#include "app/analytics/AnalyseChartFr.h"

#include "doors/articlecard/ArtikelCard.h"
#include "gui/components/ChartMenuFr.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QPinchGesture>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QXYSeries>

#include <cmath>
#include <limits>

// A zero-width space keeps equal texts apart and is invisible (the chart menu's table strips it
// again).
QStringList TAnalyseChartFr::DistinctLabels(const QStringList &labels)
{
    QStringList out;
    QSet<QString> seen;
    for (QString label : labels) {
        while (seen.contains(label))
            label.append(QChar(0x200B));
        seen.insert(label);
        out.append(label);
    }
    return out;
}

TAnalyseChartFr::TAnalyseChartFr(QWidget *owner)
    : TAnalyseChartFr(owner, new QChart)
{}

TAnalyseChartFr::TAnalyseChartFr(QWidget *owner, QChart *ownChart)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QChart *c = ownChart;
    c->setBackgroundRoundness(0);
    chart = new QChartView(c, this);
    chart->setObjectName(QStringLiteral("chart"));
    layout->addWidget(chart);
    InjectChartMenuRefresh();
    SetupChart(chart);
}

TAnalyseChartFr::~TAnalyseChartFr() = default;

QChart *TAnalyseChartFr::Chart() const
{
    return chart->chart();
}

bool TAnalyseChartFr::IsFilled() const
{
    return !Chart()->series().isEmpty();
}

// Buffered drawing; zoom by two fingers, since a drag on a touch screen scrolls the host's page
// and a tap belongs to the points and the chart menu. The view has no scroll bars, so the wheel
// goes on to the host's page and never pans the chart.
void TAnalyseChartFr::SetupChart(QChartView *view)
{
    if (!view)
        return;
    view->setRenderHint(QPainter::Antialiasing);
    // Drawing is buffered by the window's backing store, as for every widget. A background cache
    // of the view would only keep the scene's empty background, in a pixmap the size of the
    // view: seven of them took 13 MB of fresh memory on the statistics screen's first opening.
    view->setCacheMode(QGraphicsView::CacheNone);
    // A chart's items are all drawn on each paint and move with every layout, so a spatial index
    // of them does not pay: it took about 12 MB and time on each fill for the thousands of
    // points and bars of a large group.
    if (view->scene())
        view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    view->setRubberBand(QChartView::NoRubberBand);
    view->viewport()->grabGesture(Qt::PinchGesture);
    view->viewport()->installEventFilter(this);
}

bool TAnalyseChartFr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Gesture && watched == chart->viewport()) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                Chart()->zoom(pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TAnalyseChartFr::LoadArtikelDetail(int AArtNr)
{
    if (fDisableGotoArtDetail)
        return;
    // A maximised chart sits on the main form above every screen: back into the frame first,
    // so that the card is not hidden behind it.
    TChartMenuFr::Reset(chart);
    Host().Open<IArtikelDetailScreen>(kArtikelDetailScreen, [AArtNr](IArtikelDetailScreen &card) {
        card.LoadArtikel(AArtNr);
    });
}

QString TAnalyseChartFr::chartGetAxisLabel(int ValueIndex, const QString &LabelText) const
{
    if (ValueIndex >= 0 && ValueIndex < axislabels.size())
        return axislabels.at(ValueIndex);
    return LabelText;
}

void TAnalyseChartFr::ApplyAxisLabels(QAbstractAxis *axis, const QStringList &ownLabels) const
{
    QStringList labels;
    for (int i = 0; i < ownLabels.size(); ++i)
        labels.append(chartGetAxisLabel(i, ownLabels.at(i)));
    labels = DistinctLabels(labels);
    if (auto *bars = qobject_cast<QBarCategoryAxis *>(axis)) {
        bars->clear();
        bars->append(labels);
    } else if (auto *bands = qobject_cast<QCategoryAxis *>(axis)) {
        ReplaceBands(bands, -0.5, labels, 0.5, 1);
        bands->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        if (!labels.isEmpty())
            bands->setRange(-0.5, labels.size() - 0.5);
    }
}

void TAnalyseChartFr::ReplaceBands(QCategoryAxis *axis, double start, const QStringList &labels,
                                   double firstEnd, double step)
{
    {
        const QSignalBlocker quiet(axis);
        for (const QString &old : axis->categoriesLabels())
            axis->remove(old);
        if (!labels.isEmpty())
            axis->setStartValue(start);
        for (int i = 0; i < labels.size(); ++i)
            axis->append(labels.at(i), firstEnd + i * step);
    }
    Q_EMIT axis->categoriesChanged();
}

int TAnalyseChartFr::PointIndexAt(const QXYSeries *series, const QPointF &value)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; series && i < series->count(); ++i) {
        const QPointF p = series->at(i);
        const double d = std::hypot(p.x() - value.x(), p.y() - value.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
