#pragma once

#include "framework/PeriodRules.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;

// A full-screen from/to editor of month cells, a year with paging, "Heute" and a free date
// edit; used by the article card's price history. The owner opens it as a screen, sets
// OnSelected and calls Init; "Zurück" reports the period and closes the screen, unless the to
// date lies before the from date. GUI thread only.
class TPeriodEditorKarteiFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TDateType = PeriodEditorKartei::TDateType;
    using TOnSelectedEvent = std::function<void(const QDateTime &from, const QDateTime &to)>;

    explicit TPeriodEditorKarteiFr(QWidget *owner = nullptr);

    void Init(const QDateTime &datefrom, const QDateTime &dateto);

    TOnSelectedEvent OnSelected() const { return fOnSelected; }
    void SetOnSelected(TOnSelectedEvent handler) { fOnSelected = std::move(handler); }

    const PeriodEditorKartei::PeriodState &State() const { return fState; }

    QPushButton *RCVon;
    QPushButton *RCBis;
    QPushButton *RCHeute;
    QPushButton *RCPrevYear;
    QPushButton *RCYear;
    QPushButton *RCNextYear;
    std::array<QPushButton *, 12> RCMonth;
    QPushButton *RCManuell;
    QDateEdit *DateEdit1;
    QPushButton *RCBack;

private:
    void Activate(TDateType type);
    void Refresh();
    void BackClick();

    PeriodEditorKartei::PeriodState fState;
    TOnSelectedEvent fOnSelected;
};
