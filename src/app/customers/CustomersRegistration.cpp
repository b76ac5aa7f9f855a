#include "app/customers/CustomersRegistration.h"

#include "app/customers/KundenDetailFr.h"
#include "app/customers/KundenSucheFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/blocks/lists/RichGalleryFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterCustomersScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TKundenSucheFr>(kKundenSucheScreen);
    registry.Register<TKundenDetailFr>(kKundenDetailScreen);
    // The record's picture gallery and the signature its consent asks for; another area may
    // have registered them already.
    if (!registry.IsRegistered(QStringLiteral("TRichGalleryFr")))
        registry.Register<TRichGalleryFr>();
    if (!registry.IsRegistered(QStringLiteral("TSignatureFr")))
        registry.Register<TSignatureFr>();
}
