/*
 * Each call hands one screen type to the registry's single shared instance.
 */
#include "app/tools/DeveloperToolsRegistration.h"

#include "app/tools/TestFr.h"
#include "app/tools/TestThreadsFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterDeveloperToolsScreens()
{
    TScreenRegistry::Instance().Register<TTestFr>();
    TScreenRegistry::Instance().Register<TTestThreadsFr>();
}
