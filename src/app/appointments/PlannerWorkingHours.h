#pragma once

class TPlanner;

// Greys the planner's rows outside the session's calendar working time and scrolls to its
// start, so a day planner opens on the hours people work.
void ApplyArbeitZeit(TPlanner &planner);

// The column of a staff member in a planner whose resources carry staff numbers; -1 without one.
int StaffColumn(const TPlanner &planner, int vnr);
