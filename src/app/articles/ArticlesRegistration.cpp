#include "app/articles/ArticlesRegistration.h"

#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/BeaconViewerFr.h"
#include "app/articles/KaufberaterFr.h"
#include "app/articles/ProductCompareFr.h"
#include "gui/blocks/BestaendeFr.h"
#include "gui/blocks/PreiseListFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"

void RegisterArticlesScreens()
{
    auto &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelSucheFr>(kArtikelSucheScreen);
    registry.Register<TProductCompareFr>(kProductCompareScreen);
    registry.Register<TKaufberaterFr>(kKaufberaterScreen);
    registry.Register<TBeaconViewerFr>(kBeaconViewerScreen);
    // The advisor and the beacon browser open the search on articles or a group path.
    ArtikelSucheEntry::SetOpener(
            [](ArtikelSucheEntry::TPlace place, ArtikelSucheEntry::TInit init) {
                const std::function<void(ISearchScreen &)> start = [init](ISearchScreen &screen) {
                    init(dynamic_cast<TArtikelSucheFr &>(screen));
                };
                IScreenHost &host = TServicesFr::Host();
                return (place == ArtikelSucheEntry::TPlace::AsRoot
                                ? host.OpenRoot<ISearchScreen>(kArtikelSucheScreen, start)
                                : host.Open<ISearchScreen>(kArtikelSucheScreen, start))
                       != nullptr;
            });
    registry.Register<TBestaendeFr>(kBestaendeScreen);
    registry.Register<TPreiseListFr>(kPreiseListScreen);
}
