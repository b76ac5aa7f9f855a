#include "app/sales/SalesRegistration.h"

#include "app/sales/BelegartSelFr.h"
#include "app/sales/CommerzFinanzFr.h"
#include "app/sales/InvoiceDetailFr.h"
#include "app/sales/InvoiceFr.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/RechSucheFr.h"
#include "app/sales/VerbundeneArtikelFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/SignatureFr.h"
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
    // The consumer-credit application: the editor's hidden "Finanz" button would open it.
    registry.Register<TCommerzFinanzFr>(kCommerzFinanzScreen);
    // The related articles belong to the editor's article options; the card's "Verb. Art."
    // opens them for viewing through its door's name.
    registry.Register<TVerbundeneArtikelFr>(kVerbundeneArtikelScreen);
    // The editor's "Signatur" draws on the signature pad of the building blocks; other areas
    // use it too, so whoever registers first does.
    if (!registry.IsRegistered(QStringLiteral("TSignatureFr")))
        registry.Register<TSignatureFr>();
    // The document loader scans numbers with the scan screen of the building blocks.
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
    // The appointment detail lists its linked documents with the document search's rows.
    BelegListEntry::SetCreateItem(&TRechSucheFr::CreateItem);
    // The shell's margin switch reads and writes the sales settings store.
    SalesSettings::SetMarginSwitch({[] { return InvoiceSettingsDM().RohDBVisible(); },
                                    [](bool value) {
                                        InvoiceSettingsDM().SetRohDBVisible(value);
                                    }});
}
