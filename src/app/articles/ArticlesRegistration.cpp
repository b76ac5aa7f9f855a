/*
 * Connects the article screens to the keys and factories through which other parts of the program
 * open them. Full screens go into the screen registry, while the options panel and the drawer are
 * handed out by maker functions as interface objects that forward to a widget. The search also
 * gets an opener that chooses between a root screen and one on top. Registration must run before
 * one of these is asked for.
 */
#include "app/articles/ArticlesRegistration.h"

#include "app/articles/ArtikelBaumOptionsFr.h"
#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/ArtikelSucheOptionsFr.h"
#include "app/articles/ArtikelSucheZusatzFelderFr.h"
#include "app/articles/BeaconViewerFr.h"
#include "app/articles/KaufberaterFr.h"
#include "app/articles/ProductCompareFr.h"
#include "app/articles/RegalAuswertungFr.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/articles/ArtikelBaumOptions.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/blocks/article/PreiseListFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"

#include <QPointer>

namespace {

// The panel and the drawer are widgets owned by the page they sit on; the object the opener
// holds only speaks for them and frees the widget with itself when it still lives.
template<class Frame>
class TFrameHolder
{
public:
    // The parent page owns the new widget in the usual Qt way, so either the page or this holder
    // may end its life first.
    explicit TFrameHolder(QWidget *parent)
        : fFrame(new Frame(parent))
    {}
    // If the page has already destroyed the widget, the QPointer is null and the delete does
    // nothing. Otherwise the widget goes now and Qt removes it from its parent.
    ~TFrameHolder() { delete fFrame.data(); }

protected:
    // A plain pointer would dangle once the page is gone. The forwarding methods below use it
    // without a check, so they may be called only while the page lives.
    QPointer<Frame> fFrame;
};

// The holder is a private base, so the opener sees just the interface, while destroying this
// object still runs the holder's clean-up.
class TBaumOptionsPanel : public IArtikelBaumOptions, TFrameHolder<TArtikelBaumOptionsFr>
{
public:
    using TFrameHolder::TFrameHolder;
    void InitBaum(int level, int id, bool toPreisGruppen, const QString &fabrikat) override
    {
        // The frame expects fabrikat before toPreisGruppen, the other way round from the
        // interface.
        fFrame->Init(level, id, fabrikat, toPreisGruppen);
    }
    // Null once the page has destroyed the widget. The caller gets no ownership.
    QWidget *Widget() override { return fFrame; }
    void SetOnSelected(TSucheOptionsEvent handler) override
    {
        fFrame->SetOnSelected(std::move(handler));
    }
    void SetOnSort(TSucheOptionsEvent handler) override { fFrame->SetOnSort(std::move(handler)); }
    void SetOnFeatureSucheSelected(std::function<void()> handler) override
    {
        fFrame->SetOnFeatureSucheSelected(std::move(handler));
    }
};

class TSucheOptionsDrawer : public IArtikelSucheOptions, TFrameHolder<TArtikelSucheOptionsFr>
{
public:
    using TFrameHolder::TFrameHolder;
    void Init() override { fFrame->Init(); }
    const TSearchArtikelSpecialFields &GetPars() override { return fFrame->GetPars(); }
    void SetSort(TArtikelOrderByField field) override { fFrame->SetSort(field); }
    void SetOnOptionsSet(TOptionsSetEvent handler) override
    {
        fFrame->SetOnOptionsSet(std::move(handler));
    }
    QWidget *Widget() override { return fFrame; }
};

} // namespace

void RegisterArticlesScreens()
{
    auto &registry = TScreenRegistry::Instance();
    registry.Register<TArtikelSucheFr>(kArtikelSucheScreen);
    registry.Register<TProductCompareFr>(kProductCompareScreen);
    registry.Register<TKaufberaterFr>(kKaufberaterScreen);
    registry.Register<TBeaconViewerFr>(kBeaconViewerScreen);
    // The advisor and the beacon browser open the search on articles or a group path.
    ArtikelSucheEntry::SetOpener(
            [](ArtikelSucheEntry::TPlace place, ArtikelSucheEntry::TInit init) {
                // The host opens screens by interface, but init wants the concrete frame, so this
                // wrapper converts between them. The cast to a reference throws if the screen is
                // of another class; it holds because TArtikelSucheFr is registered under the same
                // key above.
                const std::function<void(ISearchScreen &)> start = [init](ISearchScreen &screen) {
                    init(dynamic_cast<TArtikelSucheFr &>(screen));
                };
                IScreenHost &host = TServicesFr::Host();
                // The result tells the caller whether the host delivered a screen. A place other
                // than AsRoot opens with Open.
                return (place == ArtikelSucheEntry::TPlace::AsRoot
                                ? host.OpenRoot<ISearchScreen>(kArtikelSucheScreen, start)
                                : host.Open<ISearchScreen>(kArtikelSucheScreen, start))
                       != nullptr;
            });
    registry.Register<TBestaendeFr>(kBestaendeScreen);
    registry.Register<TPreiseListFr>(kPreiseListScreen);
    registry.Register<TArtikelSucheZusatzFelderFr>(kArtikelSucheZusatzFelderScreen);
    registry.Register<TRegalAuswertungFr>(kRegalAuswertungScreen);
    // The maker's caller owns the returned object and must keep it as long as the panel is needed,
    // since its destructor takes the widget along. The drawer below follows the same rule.
    ArtikelBaumOptions::SetMaker([](QWidget *parent) -> std::unique_ptr<IArtikelBaumOptions> {
        return std::make_unique<TBaumOptionsPanel>(parent);
    });
    ArtikelSucheOptions::SetMaker([](QWidget *parent) -> std::unique_ptr<IArtikelSucheOptions> {
        return std::make_unique<TSucheOptionsDrawer>(parent);
    });
}
