#include "RealWebpage.h"

#include "app/frames/WebpageFr.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/ScreenRegistry.h"

namespace {

// The real screen that also counts its finished loads, so that a test taps a page only once it
// is there. Without Q_OBJECT it keeps the class name the registry checks.
class TCountingWebpageFr : public TWebpageFr
{
public:
    using TWebpageFr::TWebpageFr;
    void SetOnLoadFinished(TLoadFinished handler) override
    {
        TWebpageFr::SetOnLoadFinished([this, handler](const QString &address) {
            ++loads;
            if (handler)
                handler(address);
        });
    }
    int loads = 0;
};

} // namespace

void RealWebpage::Register()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Unregister(kWebpageScreen.ClassName());
    registry.Register<TCountingWebpageFr>(kWebpageScreen);
}

int RealWebpage::FinishedLoads(QWidget *screen)
{
    auto *page = dynamic_cast<TCountingWebpageFr *>(screen);
    return page ? page->loads : -1;
}

QWidget *RealWebpage::TapTarget(QWidget *screen)
{
    auto *page = dynamic_cast<TCountingWebpageFr *>(screen);
    return page && page->Browser() ? page->Browser()->focusProxy() : nullptr;
}
