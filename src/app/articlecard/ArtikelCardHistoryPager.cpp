#include "app/articlecard/ArtikelCardHistoryPager.h"

#include <QChart>
#include <QChartView>
#include <QGestureEvent>
#include <QSwipeGesture>

namespace {

QChart *AddPage(QStackedWidget *pager, const QString &name)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto *view = new QChartView(chart, pager);
    view->setObjectName(name);
    pager->addWidget(view);
    return chart;
}

} // namespace

TArtikelCardHistoryPager::TArtikelCardHistoryPager(QWidget *parent)
    : QStackedWidget(parent)
    , fMonths(AddPage(this, QStringLiteral("Monate")))
    , fWeeks(AddPage(this, QStringLiteral("Wochen")))
{
    setObjectName(QStringLiteral("HistoryPager"));
    grabGesture(Qt::SwipeGesture);
}

bool TArtikelCardHistoryPager::Swipe(bool left)
{
    if (left && ShowsMonths())
        setCurrentIndex(1);
    else if (!left && !ShowsMonths())
        setCurrentIndex(0);
    return true;
}

bool TArtikelCardHistoryPager::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture));
            swipe && swipe->state() == Qt::GestureFinished
            && swipe->horizontalDirection() != QSwipeGesture::NoDirection) {
            gestures->setAccepted(swipe,
                                  Swipe(swipe->horizontalDirection() == QSwipeGesture::Left));
            return true;
        }
    }
    return QStackedWidget::event(event);
}
