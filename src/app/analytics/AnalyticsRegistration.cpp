#include "app/analytics/AnalyticsRegistration.h"

#include "app/analytics/AuswertungMainMenuFr.h"
#include "app/analytics/UmsatzUebersichtFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterAnalyticsScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TAuswertungMainMenuFr>(kAuswertungScreen);
    registry.Register<TUmsatzUebersichtFr>(kUmsatzUebersichtScreen);
}
