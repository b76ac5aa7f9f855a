#pragma once

#include "framework/PeriodRules.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <functional>

class QPushButton;

// A month of day buttons under the weekday headings, weeks from Sunday; a tap reports the day.
// Buttons outside the month carry no day and cannot be tapped. GUI thread only.
class TMonthCalendarFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TDaySelectEvent = std::function<void(int ADay)>;

    explicit TMonthCalendarFr(QWidget *owner = nullptr);

    void Init(int AYear, int AMonth);

    TDaySelectEvent OnDaySelected() const { return FOnDaySelected; }
    void SetOnDaySelected(TDaySelectEvent handler) { FOnDaySelected = std::move(handler); }

    // The day a button carries, 0 for none; index 0 is btnDay1.
    int DayOf(int index) const { return fTags[size_t(index)]; }

    std::array<QPushButton *, PeriodRules::kCalendarButtons> FDays;

private:
    std::array<int, PeriodRules::kCalendarButtons> fTags{};
    TDaySelectEvent FOnDaySelected;
};
