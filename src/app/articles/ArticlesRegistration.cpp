#include "app/articles/ArticlesRegistration.h"

#include "app/articles/ProductCompareFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterArticlesScreens()
{
    TScreenRegistry::Instance().Register<TProductCompareFr>(kProductCompareScreen);
}
