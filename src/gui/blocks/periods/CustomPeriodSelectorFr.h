#pragma once

#include "framework/PeriodRules.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Edits a from/to date range on a touch screen without typing: the user picks the end to edit
// ("Von" or "Bis") and a way of choosing (days, months or years back; day-month-year;
// month-year; year), then taps numbers, months and years in grids of large cells. "OK" reports
// the range unless it is reversed; the frame never closes itself. Embedded by the document
// search and the sales-history lists. GUI thread only.
class TCustomPeriodSelectorFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TDateMode = CustomPeriodSelector::TDateMode;
    using TDateType = CustomPeriodSelector::TDateType;
    using TSelectPeriodEvent = std::function<void(const QDate &AVon, const QDate &ABis)>;
    using TPeriodChangedEvent = std::function<void()>;

    explicit TCustomPeriodSelectorFr(QWidget *owner = nullptr);

    void Init(const QDate &AVon, const QDate &ABis);
    QDate GetVon() const;
    // The to date plus one day, for an exclusive end.
    QDateTime GetBis() const;

    TSelectPeriodEvent OnPeriodSelected() const { return FOnPeriodSelected; }
    void SetOnPeriodSelected(TSelectPeriodEvent handler) { FOnPeriodSelected = std::move(handler); }
    TPeriodChangedEvent OnPeriodChanged() const { return FOnPeriodChanged; }
    void SetOnPeriodChanged(TPeriodChangedEvent handler) { FOnPeriodChanged = std::move(handler); }

    void ChangeDateType(TDateType ANewDateType);
    void ChangeDateMode(TDateMode mode);
    // -1 pages to older years, 1 to newer ones, on the grid that shows.
    void ChangeYear(int ADirection);
    QDateEdit *GetCurrentDateEdit() const;

    QPushButton *rctVon;
    QDateEdit *dateVon;
    QDateEdit *dateBis;
    QPushButton *rctBis;
    // The six mode cells, in TDateMode order.
    std::array<QPushButton *, 6> FModeCells;
    QStackedWidget *TabControl1;
    QWidget *tabDay;
    QWidget *tabMonthYear;
    QWidget *tabYear;
    std::array<QPushButton *, 30> FDayCells;
    std::array<QPushButton *, 12> FMonthCells;
    std::array<QPushButton *, CustomPeriodSelector::kMonthYearCells> FRectMonthYear;
    std::array<QPushButton *, CustomPeriodSelector::kYearCells> FRectYear;
    QPushButton *rctDay31;
    QPushButton *rctLast;
    QPushButton *rctFirstLast;
    QPushButton *rctNext;
    QPushButton *rctManuel;
    QLineEdit *editManuel;
    QPushButton *rctHeute;
    QPushButton *rctOK;

private:
    // Shows the state: the dates, the active end, the mode, the grid and the years.
    void RefreshFromState();
    void InitYearValueContainer();
    void RefreshYearValueContainer();
    void DateEditChanged();
    void OKClick();

    CustomPeriodSelector::SelectorState fState;
    TSelectPeriodEvent FOnPeriodSelected;
    TPeriodChangedEvent FOnPeriodChanged;
    bool fShowing = false;
};
