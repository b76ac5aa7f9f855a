#include "app/logistics/LogisticsRegistration.h"

#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/GruppenSelFr.h"
#include "app/logistics/KommissWareFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/LadeListenFr.h"
#include "app/logistics/LagerBestandMassFr.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikInfoFr.h"
#include "app/logistics/LogistikInventurFr.h"
#include "app/logistics/LogistikLoginFr.h"
#include "app/logistics/LogistikMenuFr.h"
#include "app/logistics/MultiMepoBoxDetailFr.h"
#include "app/logistics/SerialNrWarenAusgabeFr.h"
#include "app/logistics/UmlagerungBlocklagerFr.h"
#include "app/logistics/WarenAusgabeAMPruefungFr.h"
#include "app/logistics/WarenAusgabeAbschlussFr.h"
#include "app/logistics/WarenAusgabeFr.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"

void RegisterLogisticsScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    // Secured ("Warenausgabe"): the main menu opens it empty, picking with a document.
    registry.Register<TWarenAusgabeFr>(kWarenAusgabeScreen);
    // Secured ("Logistik"): the main menu's entry. The vehicle log-in and the put-away screen
    // carry no right of their own; the menu's entries gate them (put-away checks its kind's entry
    // right itself as well, since the information screen opens it too).
    registry.Register<TLogistikMenuFr>(kLogistikScreen);
    registry.Register<TLogistikLoginFr>();
    registry.Register<TLogistikFr>(kUmlagerungScreen);
    // Checks "LogistikInformation" itself: the article card and block storage open it too.
    registry.Register<TLogistikInfoFr>(kLogistikInfoScreen);
    // The storage-measure picker of the put-away screen.
    registry.Register<TLagerBestandMassFr>(kLagerBestandMassScreen);
    // The menu's block storage and loading lists; each checks its entry right when opened.
    registry.Register<TUmlagerungBlocklagerFr>(kUmlagerungBlocklagerScreen);
    registry.Register<TLadeListenFr>(kLadeListenScreen);
    // Stock-taking; checks "LogistikInventur" itself when opened.
    registry.Register<TLogistikInventurFr>(kLogistikInventurScreen);
    // Picking; checks "Kommissionierung" itself when opened. Its list of other source places is
    // opened by picking only.
    registry.Register<TKommissionFr>(kKommissionScreen);
    registry.Register<TAvailableLagerplaetzeFr>();
    // Picking's group picker, goods list and box content, opened by picking only.
    registry.Register<TGrupSelKommisionFr>();
    registry.Register<TKommissWareFr>();
    registry.Register<TMultiMepoBoxDetailFr>();
    // The steps of an issue, opened by the goods-issue screen only.
    registry.Register<TSerialNrWarenAusgabeFr>();
    registry.Register<TWarenAusgabeAMPruefungFr>();
    registry.Register<TWarenAusgabeAbschlussFr>();
    // Building blocks other areas may have registered already.
    if (!registry.IsRegistered(kSerialNrScreen.ClassName()))
        registry.Register<TSerialNrFr>(kSerialNrScreen);
    if (!registry.IsRegistered(QStringLiteral("TBarcodeScanFr")))
        registry.Register<TBarcodeScanFr>();
    if (!registry.IsRegistered(QStringLiteral("TNumberPickerFr")))
        registry.Register<TNumberPickerFr>();
    if (!registry.IsRegistered(QStringLiteral("TSignatureFr")))
        registry.Register<TSignatureFr>();
}
