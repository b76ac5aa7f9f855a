/*
 * Ties the screen classes of the appointments to their names in the one shared screen registry, so
 * it has to run before such a screen is opened by name. TOrtSucheFr is the only class registered
 * here without a name argument.
 */
#include "app/appointments/AppointmentsRegistration.h"

#include "app/appointments/ArbeitszeitFr.h"
#include "app/appointments/CalendarFr.h"
#include "app/appointments/InvoiceArbeitszeitFr.h"
#include "app/appointments/OrtSucheFr.h"
#include "app/appointments/PaketManagerFr.h"
#include "app/appointments/ServiceTerminFr.h"
#include "app/appointments/TerminDetailFr.h"
#include "app/appointments/TerminListFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterAppointmentsScreens()
{
    TScreenRegistry &r = TScreenRegistry::Instance();
    r.Register<TCalendarFr>(kCalendarScreen);
    r.Register<TTerminDetailFr>(kTerminDetailScreen);
    r.Register<TLieferSucheFr>(kLieferSucheScreen);
    r.Register<TOrtSucheFr>();
    r.Register<TPaketManagerFr>(kPaketManagerFrame);
    r.Register<TServiceTerminFr>(kServiceTerminScreen);
    r.Register<TTerminListFr>(kTerminListScreen);
    r.Register<TArbeitszeitFr>(kArbeitszeitFrame);
    r.Register<TInvoiceArbeitszeitFr>(kInvoiceArbeitszeitFrame);
}
