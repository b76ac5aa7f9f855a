#include "app/tools/ToolsRegistration.h"

#include "app/tools/RestLogFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterToolsScreens()
{
    TScreenRegistry::Instance().Register<TRestLogFr>(kCallLogScreen);
}
