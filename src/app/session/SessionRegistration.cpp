/*
 * Enters the session area's screen classes in the shared screen registry, one call per class.
 */
#include "app/session/SessionRegistration.h"

#include "app/session/ConnectionScreens.h"
#include "app/session/LoginScreens.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterSessionScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TConnectionNewFr>();
    registry.Register<TConnNewDBSelectFr>();
    registry.Register<TConnectionsListFr>();
    registry.Register<TConnectionEditFr>();
    registry.Register<TUserLoginWithSelectFr>();
    registry.Register<TFilialeLagerFr>();
    // This call passes an explicit name, where the calls above leave the name to the registry.
    registry.Register<TFilialeLagerListFr>(kFilialeLagerListFrame);
}
