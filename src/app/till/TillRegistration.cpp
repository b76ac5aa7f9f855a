#include "app/till/TillRegistration.h"

#include "app/till/CustomKBKasseFr.h"
#include "app/till/PositionKontrolleFr.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SumupPay.h"
#include "app/till/SuperkasseFr.h"
#include "app/till/SuperkassePopupFr.h"
#include "app/till/VersicherungPickerFr.h"
#include "app/till/VertragArtVerkaufFr.h"
#include "doors/till/TillDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterTillScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    // Secured ("Superkasse"): the main menu opens it as the root screen.
    registry.Register<TSuperkasseFr>(kSuperkasseScreen);
    // Opened by the till and the sales editor for an insurable article.
    registry.Register<TVersicherungPickerFr>(kVersicherungPickerScreen);
    // The sales editor's add-on sales open it for a phone, or without an article.
    registry.Register<TVertragArtVerkaufFr>(kVertragArtVerkaufScreen);
    // Secured ("Positionskontrolle"): the sales hub's button opens it.
    registry.Register<TPositionKontrolleFr>(kPositionKontrolleScreen);
    // The developer tools make a card payment over the shell they run in.
    CardPayment::SetMaker([] { return std::make_unique<TSumupPay>(TServicesFr::Host()); });
    // The till's building blocks: the key layout, the value popup and its keypad.
    registry.Register<TSchemeRendererFr>();
    registry.Register<TSuperkassePopupFr>();
    registry.Register<TCustomKBKasseFr>();
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
}
