#pragma once

#include <QStackedWidget>

class QChart;

// The card's pager of the two sales-history charts, by month and by week. The card fills the
// charts but keeps the pager hidden; a horizontal swipe on it turns between the two pages and is
// always taken, so that the card underneath does not turn to another tab.
class TArtikelCardHistoryPager : public QStackedWidget
{
public:
    explicit TArtikelCardHistoryPager(QWidget *parent);

    QChart *MonthChart() const { return fMonths; }
    QChart *WeekChart() const { return fWeeks; }
    bool ShowsMonths() const { return currentIndex() == 0; }
    // A left swipe shows the weeks while the months are shown, a right swipe the months while
    // the weeks are; true: the swipe is handled.
    bool Swipe(bool left);

protected:
    bool event(QEvent *event) override;

private:
    QChart *fMonths;
    QChart *fWeeks;
};
