#include "app/purchasing/PurchasingRegistration.h"

#include "app/purchasing/BestellungFr.h"
#include "app/purchasing/InventurDetailFr.h"
#include "app/purchasing/InventurFr.h"
#include "app/purchasing/PreisCheckEditValueFr.h"
#include "app/purchasing/PreisCheckFr.h"
#include "app/purchasing/PreisCheckMassenValueFr.h"
#include "app/purchasing/WarenEingangFr.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterPurchasingScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    // Secured ("Wareneingang"): the main menu opens it as a root screen with Init.
    registry.Register<TWarenEingangFr>(kWarenEingangScreen);
    // Secured ("Beschaffung"): the menu opens it as a root screen, the article panels with their
    // articles, the card index of purchases on a document.
    registry.Register<TBestellungFr>(kBestellungScreen);
    // Secured ("Inventur"): the main menu opens it as a root screen; its creation loads.
    registry.Register<TInventurFr>(kInventurScreen);
    // Secured too: the stock-taking opens a scan list only with this class's right.
    registry.Register<TInventurDetailFr>(kInventurDetailScreen);
    // Secured ("Preischeck"): the menu's "Artikelcheck" opens it as a root screen with Init, the
    // article panels with their articles. Its value editor and bulk editor are opened by it alone.
    registry.Register<TPreisCheckFr>(kPreisCheckScreen);
    registry.Register<TPreisCheckEditValueFr>();
    registry.Register<TPreisCheckMassenValueFr>();
    // The camera scan of the delivery note and the capture; other areas may have registered it.
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
    // The serial frame the goods receipt embeds; the logistics area may have registered it.
    if (!registry.IsRegistered(kSerialNrScreen.ClassName()))
        registry.Register<TSerialNrFr>(kSerialNrScreen);
}
