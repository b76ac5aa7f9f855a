#include "app/tools/ToolsRegistration.h"

#include "app/tools/RestLogFr.h"
#include "gui/framework/ScreenRegistry.h"

#ifdef VELKORA_DEVELOPER_BUILD
#include "app/tools/DeveloperToolsRegistration.h"
#endif

void RegisterToolsScreens()
{
    TScreenRegistry::Instance().Register<TRestLogFr>(kCallLogScreen);
#ifdef VELKORA_DEVELOPER_BUILD
    // The test screens write real documents on the server: a release build has none of them.
    RegisterDeveloperToolsScreens();
#endif
}
