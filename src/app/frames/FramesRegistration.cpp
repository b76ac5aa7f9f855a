#include "app/frames/FramesRegistration.h"

#include "app/frames/NotificationsFr.h"
#include "app/frames/PDFViewerFr.h"
#include "app/frames/WebpageFr.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/lists/ImagePreviewFr.h"
#include "gui/framework/ScreenRegistry.h"

void RegisterFramesScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TPDFViewerFr>(kPDFViewerScreen);
    registry.Register<TWebpageFr>(kWebpageScreen);
    registry.Register<TNotificationsFr>(kNotificationsScreen);
    // The picture viewer: the main frame's login QR code, the pictures of a document list.
    registry.Register<TImagePreviewFr>(kImagePreviewScreen);
}
