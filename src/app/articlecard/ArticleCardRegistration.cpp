#include "app/articlecard/ArticleCardRegistration.h"

#include "app/articlecard/ArtikelBeschaffungFr.h"
#include "app/articlecard/ArtikelBestandKorrekturFr.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "app/articlecard/ArtikelKalkulationFr.h"
#include "app/articlecard/ArtikelOptionsFr.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"

void RegisterArticleCardScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
    registry.Register<TArtikelKalkulationFr>(kArtikelKalkulationScreen);
    registry.Register<TArtikelBestandKorrekturFr>(kArtikelBestandKorrekturScreen);
    registry.Register<TArtikelOptionsFr>(kArtikelOptionsPanel);
    // The card makes it by class name and loads it through IFrameDetail.
    registry.Register<TArtikelBeschaffungFr>();
}
