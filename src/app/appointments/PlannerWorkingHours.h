#pragma once

class TPlanner;

// Greys the planner's rows outside the session's calendar working time and scrolls to its
// start, so a day planner opens on the hours people work.
void ApplyArbeitZeit(TPlanner &planner);
