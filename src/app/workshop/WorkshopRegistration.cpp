#include "app/workshop/WorkshopRegistration.h"

#include "app/workshop/GeoLocFr.h"
#include "app/workshop/RauftragZeitenFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattStatusListFr.h"
#include "app/workshop/WerkstattSucheFr.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterWorkshopScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TWerkstattSucheFr>(kWerkstattSucheScreen);
    registry.Register<TWerkstattDetailFr>(kWerkstattDetailScreen);
    // Opened from the search and the card only.
    registry.Register<TWerkstattStatusListFr>();
    registry.Register<TRauftragZeitenFr>();
    registry.Register<TGeoLocFr>();
    // The camera scan of the search's tile; another area may have registered it already. The
    // make search of the service-platform tile comes with the service platform.
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
}
