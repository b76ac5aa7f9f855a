#include "app/sales/SalesRegistration.h"

#include "app/sales/BelegartSelFr.h"
#include "app/sales/InvoiceDetailFr.h"
#include "app/sales/InvoiceFr.h"
#include "app/sales/RechSucheFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterSalesScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    // Embedded by the hub and other areas through InvoiceDetail::Create (doors/sales).
    registry.Register<TInvoiceDetailFr>(kInvoiceDetailScreen);
    // The hub behind "Vertrieb", secured "Belege" in the registry's list of secured screens.
    registry.Register<TInvoiceFr>(kInvoiceScreen);
    // Embedded by the hub and opened or embedded by other areas through RechSuche::Create.
    registry.Register<TRechSucheFr>(kRechSucheScreen);
    registry.Register<TBelegartSelFr>(kBelegartSelScreen);
}
