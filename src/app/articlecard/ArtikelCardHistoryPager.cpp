/*
 * Holds the monthly and weekly history charts as two pages and turns between them on horizontal
 * swipes and arrow turns, passing other events to the base class.
 */
#include "app/articlecard/ArtikelCardHistoryPager.h"

#include "gui/framework/SwipeInput.h"

#include <QChart>
#include <QChartView>

namespace {

// Pages are numbered in the order they are added, and Swipe counts on months being 0 and weeks 1.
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
    SwipeInput::Grab(this);
}

// Returns true even at the end page, where nothing turns, so event marks that gesture as used too.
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
    // A vertical swipe fails this test and goes on to the checks below.
    if (const std::optional<SwipeInput::TDirection> swipe = SwipeInput::Finished(event);
        swipe == SwipeInput::TDirection::Left || swipe == SwipeInput::TDirection::Right) {
        SwipeInput::SetUsed(event, Swipe(*swipe == SwipeInput::TDirection::Left));
        return true;
    }
    if (const std::optional<bool> forward = SwipeInput::ArrowTurn(event)) {
        SwipeInput::SetUsed(event, Swipe(*forward));
        return true;
    }
    return QStackedWidget::event(event);
}
