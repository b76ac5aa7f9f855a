#include "app/workshop/WorkshopRegistration.h"

#include "app/workshop/GeoLocFr.h"
#include "app/workshop/KundWerkstattFr.h"
#include "app/workshop/RauftragZeitenFr.h"
#include "app/workshop/ServicePlatormFr.h"
#include "app/workshop/WerkstattAnnahmeFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattStatusListFr.h"
#include "app/workshop/WerkstattSucheFr.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/pickers/FilialePickerFr.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterWorkshopScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TWerkstattSucheFr>(kWerkstattSucheScreen);
    registry.Register<TWerkstattDetailFr>(kWerkstattDetailScreen);
    registry.Register<TServicePlatormFr>(kServicePlatformScreen);
    registry.Register<TKundWerkstattFr>(kKundWerkstattFrame);
    registry.Register<TWerkstattAnnahmeFr>(kWerkstattAnnahmeScreen);
    // Opened from the search and the card only.
    registry.Register<TWerkstattStatusListFr>();
    registry.Register<TRauftragZeitenFr>();
    registry.Register<TGeoLocFr>();
    // Building blocks the search and the card open: the camera scan of the search's tile, the
    // make search of the service-platform tile, the card's branch picker and signature pad.
    // Another area may have registered them already.
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
    if (!registry.IsRegistered(QStringLiteral("TFabrikatSucheFr")))
        registry.Register<TFabrikatSucheFr>();
    if (!registry.IsRegistered(QStringLiteral("TFilialePickerFr")))
        registry.Register<TFilialePickerFr>();
    if (!registry.IsRegistered(QStringLiteral("TSignatureFr")))
        registry.Register<TSignatureFr>();
}
