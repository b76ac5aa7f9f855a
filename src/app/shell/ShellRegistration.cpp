/*
 * Hands the shell's two frame classes to the screen registry as template arguments, not objects.
 */
#include "app/shell/ShellRegistration.h"

#include "app/shell/MainFrameFr.h"
#include "app/shell/MainMenuFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterShellScreens()
{
    TScreenRegistry::Instance().Register<TMainFrameFr>();
    TScreenRegistry::Instance().Register<TMainMenuFr>();
}
