#include "app/appointments/AppointmentsRegistration.h"

#include "app/appointments/CalendarFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterAppointmentsScreens()
{
    TScreenRegistry::Instance().Register<TCalendarFr>(kCalendarScreen);
}
