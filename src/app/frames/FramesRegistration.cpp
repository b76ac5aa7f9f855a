#include "app/frames/FramesRegistration.h"

#include "app/frames/NotificationsFr.h"
#include "app/frames/PDFViewerFr.h"
#include "app/frames/WebpageFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterFramesScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TPDFViewerFr>();
    registry.Register<TWebpageFr>();
    registry.Register<TNotificationsFr>();
}
