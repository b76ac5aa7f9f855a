#include "app/tools/ToolsRegistration.h"

#include "app/tools/RestLogFr.h"
#include "gui/framework/ScreenRegistry.h"

#ifdef VELKORA_DEVELOPER_BUILD
#include "app/tools/TestFr.h"
#include "app/tools/TestThreadsFr.h"
#endif

void RegisterToolsScreens()
{
    TScreenRegistry::Instance().Register<TRestLogFr>(kCallLogScreen);
#ifdef VELKORA_DEVELOPER_BUILD
    // The test screens write real documents on the server: a release build has none of them.
    TScreenRegistry::Instance().Register<TTestFr>();
    TScreenRegistry::Instance().Register<TTestThreadsFr>();
#endif
}
