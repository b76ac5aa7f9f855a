#pragma once

#include "framework/PeriodRules.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The analyses' period editor: quick choices around a current date (its day, week, month,
// quarter, half-year or year, or a number of days back to it), the from and to dates, and the
// comparison period of the year before, date for date ("D") or weekday for weekday ("W").
// "OK" reports all of them; the order of the dates is not checked. GUI thread only.
class TPeriodenEditorFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TPeriod = PeriodenEditor::TPeriod;
    using TPeriodSelectEvent
            = std::function<void(const QDate &AVon, const QDate &ABis, const QDate &ACurrent,
                                 const QDate &AVJVon, const QDate &AVJBis)>;

    explicit TPeriodenEditorFr(QWidget *owner = nullptr);

    void Init(const QDate &AVon, const QDate &ABis, const QDate &ACurrent);

    QDate DateFrom() const { return fState.Period().CurrentVon; }
    QDate DateTo() const { return fState.Period().CurrentBis; }
    const PeriodenEditor::EditorState &State() const { return fState; }

    TPeriodSelectEvent OnPeriodSelected() const { return FOnPeriodSelected; }
    void SetOnPeriodSelected(TPeriodSelectEvent handler) { FOnPeriodSelected = std::move(handler); }

    QPushButton *btnLastDay;
    QPushButton *lblDay;
    QPushButton *btnNextDay;
    QPushButton *rectToday;
    QPushButton *rectMonthCalendar;
    QPushButton *btnLastYear;
    QPushButton *lblYear;
    QPushButton *btnNextYear;
    QLabel *rectWeek;
    QComboBox *comboWeek;
    QPushButton *btnHalf1;
    QPushButton *btnHalf2;
    QLabel *rectTage;
    QComboBox *comboTage;
    std::array<QPushButton *, 4> btnQuat;
    std::array<QPushButton *, 12> btnMonth;
    QDateEdit *dateVon;
    QDateEdit *dateBis;
    QPushButton *rectCurrentDayOfMonth;
    QPushButton *rectTodayBis;
    QComboBox *comboDW;
    QPushButton *btnDW;
    QPushButton *btnOK;

private:
    // Runs a change of the state and shows the state again.
    template<class Fn>
    void Change(Fn fn);
    void ResetCombos();
    void RefreshLabels();
    void ShowPeriod();
    void OpenCalendar();

    PeriodenEditor::EditorState fState;
    TPeriodSelectEvent FOnPeriodSelected;
    bool fShowing = false;
};
