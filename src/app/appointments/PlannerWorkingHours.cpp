/*
 * Finds a staff member's column in a planner and marks the calendar's working hours on its
 * timeline, counting in planner rows.
 */
#include "app/appointments/PlannerWorkingHours.h"

#include "framework/DayNumber.h"
#include "gui/components/Planner.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

int StaffColumn(const TPlanner &planner, int vnr)
{
    const auto &resources = planner.Resources();
    for (size_t i = 0; i < resources.size(); ++i)
        if (resources[i].DataInteger == vnr)
            return int(i);
    return -1;
}

void ApplyArbeitZeit(TPlanner &planner)
{
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    if (!common)
        return;
    // Only the full hour counts, so 8:30 acts as 8. With 30-minute units perHour is 2, and 8 to 18
    // o'clock becomes rows 16 to 36. Units longer than an hour give 0 and change nothing.
    const int von = DayNumber::ToTime(common->kalenderarbzeitvon).hour();
    const int bis = DayNumber::ToTime(common->kalenderarbzeitbis).hour();
    const double unitMinutes = planner.UnitDays() * 1440.0;
    const int perHour = unitMinutes >= 1 ? int(60 / unitMinutes) : 0;
    if (bis <= von || perHour == 0)
        return;
    TPlannerTimeline &timeline = planner.Timeline();
    timeline.ActiveStart = perHour * von;
    timeline.ActiveEnd = perHour * bis;
    timeline.ViewStart = perHour * von;
    planner.TimelineChanged();
}
