/*
 * Makes the theme screen known to the shared screen registry.
 */
#include "app/options/OptionsRegistration.h"

#include "app/options/ThemeFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterOptionsScreens()
{
    TScreenRegistry::Instance().Register<TThemeFr>();
}
