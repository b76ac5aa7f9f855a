#include "app/sales/SalesRegistration.h"

#include "app/sales/InvoiceDetailFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterSalesScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    // Embedded by the hub and other areas through InvoiceDetail::Create (doors/sales).
    registry.Register<TInvoiceDetailFr>(kInvoiceDetailScreen);
}
