#include "app/articles/ArticlesRegistration.h"

#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/BeaconViewerFr.h"
#include "app/articles/KaufberaterFr.h"
#include "app/articles/ProductCompareFr.h"
#include "gui/blocks/BestaendeFr.h"
#include "gui/blocks/PreiseListFr.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"

void RegisterArticlesScreens()
{
    auto &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelSucheFr>(kArtikelSucheScreen);
    registry.Register<TProductCompareFr>(kProductCompareScreen);
    registry.Register<TKaufberaterFr>(kKaufberaterScreen);
    registry.Register<TBeaconViewerFr>(kBeaconViewerScreen);
    registry.Register<TBestaendeFr>(kBestaendeScreen);
    registry.Register<TPreiseListFr>(kPreiseListScreen);
}
