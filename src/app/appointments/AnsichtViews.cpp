/*
 * Sets up the base class's planner for five kinds of period. The constructors choose the mode, the
 * columns and the timeline, and each view works out the end of its period from its start, as the
 * moment the next period begins. The two month views also move a given start to the first of its
 * month.
 */
#include "app/appointments/AnsichtViews.h"

#include "app/appointments/JahresAnsOptFr.h"
#include "framework/DayNumber.h"
#include "framework/HelperDate.h"

#include <QDate>

namespace {

// Counts from the first of the month, so 31 January plus one month gives 1 February rather than
// the end of February; the time of day is dropped.
double AddMonths(double t, int months)
{
    const QDate d = DayNumber::ToDate(t);
    return DayNumber::FromDate(QDate(d.year(), d.month(), 1).addMonths(months));
}

// A timeline of whole days, one row per day of a month.
void DayRows(TPlanner *planner)
{
    TPlannerTimeline &t = planner->Timeline();
    t.DisplayUnit = 1;
    t.DisplayUnitType = TPlannerUnitType::Days;
    t.DisplayStart = 0;
    t.DisplayEnd = 30;
    planner->TimelineChanged();
}

} // namespace

TTagesansichtFr::TTagesansichtFr(QWidget *owner)
    : TAnsichtBaseFr(owner)
{
    fplanner->SetMode(TPlannerMode::MultiDay);
    fplanner->SetPositionCount(1);
    fplanner->SetPositionFormat(QStringLiteral("dddd d.M.yyyy"));
}

double TTagesansichtFr::GetEndTimeOfView() const
{
    return StartTimeOfView() + 1;
}

TTagMitarbFr::TTagMitarbFr(QWidget *owner)
    : TAnsichtBaseFr(owner)
{
    fplanner->SetMode(TPlannerMode::Day);
    // The columns are staff members, not days, so the view starts with none.
    fplanner->SetPositionCount(0);
}

double TTagMitarbFr::GetEndTimeOfView() const
{
    return StartTimeOfView() + 1;
}

TWochenFr::TWochenFr(QWidget *owner)
    : TAnsichtBaseFr(owner)
{
    fplanner->SetMode(TPlannerMode::MultiDay);
    fplanner->SetPositionCount(5);
    fplanner->SetPositionFormat(QStringLiteral("dddd d.M.yyyy"));
    // The week starts the day at 04:00.
    fplanner->Timeline().ViewStart = 8;
    fplanner->TimelineChanged();
}

double TWochenFr::GetEndTimeOfView() const
{
    return StartTimeOfView() + fplanner->PositionCount();
}

TJahresAnsichtFr::TJahresAnsichtFr(QWidget *owner)
    : TAnsichtBaseFr(owner)
{
    fplanner->SetMode(TPlannerMode::MultiMonth);
    fplanner->SetPositionFormat(QStringLiteral("MM yyyy"));
    fplanner->Timeline().CurrentTimeMarker = false;
    fplanner->Timeline().LeftBand = 40;
    DayRows(fplanner);
    // Made before the columns are set, because its month count decides how many there are.
    foptions = new TJahresAnsOptFr(this);
    foptions->hide();
    fICalOptions = foptions;
    fplanner->SetPositionCount(foptions->Months());
}

TJahresAnsichtFr::~TJahresAnsichtFr()
{
    // A frame with a parent is deleted by that parent; only one without a parent has to be freed
    // here. The pointer is null if the frame is already gone.
    if (foptions && !foptions->parent())
        delete foptions.data();
}

void TJahresAnsichtFr::OptionsSaving()
{
    fplanner->SetPositionCount(foptions->Months());
}

double TJahresAnsichtFr::GetEndTimeOfView() const
{
    // The column count is the month count: three columns from 1 November end at 1 February.
    return AddMonths(StartTimeOfView(), fplanner->PositionCount());
}

void TJahresAnsichtFr::DoSetStartTimeOfView(double value)
{
    fplanner->SetModeStartTime(THelperDate::FirstDayInMonth(value));
}

TMitarbFr::TMitarbFr(QWidget *owner)
    : TAnsichtBaseFr(owner)
{
    fplanner->SetMode(TPlannerMode::DayPeriod);
    fplanner->SetPositionCount(0);
    fplanner->Timeline().UnitFormat = QStringLiteral("dd.MM.yyyy ddd");
    fplanner->Timeline().LeftBand = 120;
    DayRows(fplanner);
}

double TMitarbFr::GetEndTimeOfView() const
{
    return AddMonths(StartTimeOfView(), 1);
}

void TMitarbFr::DoSetStartTimeOfView(double value)
{
    fplanner->SetModeStartTime(THelperDate::FirstDayInMonth(value));
    // Must follow the start, from which the end is computed.
    fplanner->SetModeEndTime(GetEndTimeOfView());
}
