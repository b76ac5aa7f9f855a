#pragma once

#include "framework/PeriodRules.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// A from/to pair of date edits with buttons for a year, a half-year, a quarter, a month or an
// ISO calendar week, used by the turnover chart of the analyses. The back button reports the
// period when it is not reversed; with ClickIsSelection every button reports at once.
// GUI thread only.
class TPeriodSelectorFr : public QWidget, public IHandleBackButton
{
    Q_OBJECT

public:
    using TOnSelectedEvent = std::function<void(const QDate &from, const QDate &to)>;

    explicit TPeriodSelectorFr(QWidget *owner = nullptr);

    // A null date on either side gives the default: 1 January of this year to tomorrow.
    void Init(const QDate &fromDate, const QDate &toDate);

    TOnSelectedEvent OnSelected() const { return fOnSelected; }
    void SetOnSelected(TOnSelectedEvent handler) { fOnSelected = std::move(handler); }
    // Every button reports the period at once, unchecked.
    bool ClickIsSelection = false;

    // IHandleBackButton: always handled; closes only with the to date after the from date.
    void BackButtonClicked(bool &handled, bool &closeMe) override;

    QPushButton *BPrevYear;
    QPushButton *BYear;
    QPushButton *BNextYear;
    QPushButton *BHalf1;
    QPushButton *BHalf2;
    std::array<QPushButton *, 4> BQuarter;
    std::array<QPushButton *, 12> BMonth;
    QLabel *LVon;
    QDateEdit *CalFrom;
    QLabel *LBis;
    QDateEdit *CalTo;
    QLabel *LKW;
    QComboBox *CWeek;
    QComboBox *CDW;

private:
    int CalFromYear() const;
    void ShowPeriod(const PeriodRules::DateRange &range);
    void MoveYear(int direction);
    void CWeekChange(int index);

    QDate fDateFrom;
    QDate fDateTo;
    TOnSelectedEvent fOnSelected;
    // The next change of CWeek is the program's own reset, not a week choice.
    bool fCWeekClearSelection = false;
};
