/*
 * Fills the screen with a web view and decides, for each kind of content, where its pages may go.
 * An Init method checks its address, if it takes one, stores the content kind with the data its
 * rules need, and then starts the load. The engine view calls back through the handlers given at
 * construction: Decide for navigations, the script question once a main-frame navigation is
 * allowed, OpenOutside for links that leave. These answers depend on fcontent, so it must be set
 * before Load or SetHtml. Calls to the opener that arise inside a navigation question are put off
 * to the event loop.
 */
#include "app/frames/WebpageFr.h"

#include "app/frames/WebView.h"
#include "framework/Exception.h"
#include "gui/framework/DeviceLinks.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// When Create throws, fView stays null and a label takes the view's place in the layout; the later
// methods test for that null.
TWebpageFr::TWebpageFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    try {
        // The handlers hold a plain this, which stays valid because the destructor deletes the
        // view before the members go.
        fView = WebView::Create(
                this,
                WebView::THandlers{
                        .decide
                        = [this](const QUrl &url, WebNavigation::TKind kind,
                                 bool isMainFrame) { return Decide(url, kind, isMainFrame); },
                        .openOutside = [this](const QUrl &url) { OpenOutside(url); },
                        .loadFinished =
                                [this](const QUrl &url) {
                                    if (fOnLoadFinished)
                                        fOnLoadFinished(url.toString());
                                },
                        .scriptsAllowed =
                                [this](const QUrl &url) {
                                    // Asked by the engine's page after Decide has allowed a
                                    // main-frame navigation. A plain web page and server HTML
                                    // match none of the cases and end in the last line with false.
                                    if (fcontent == WebNavigation::TContent::RouteMap)
                                        return WebNavigation::RouteMapScriptsAllowed(url, froute);
                                    if (fcontent == WebNavigation::TContent::MarkerMap)
                                        return WebNavigation::MarkerMapScriptsAllowed(url);
                                    if (fcontent == WebNavigation::TContent::MapPage)
                                        return WebNavigation::MapPageScriptsAllowed(url, fmapHost);
                                    return fcontent == WebNavigation::TContent::LenderForm
                                           && WebNavigation::ScriptsAllowed(url, flender);
                                }});
        layout->addWidget(fView->Widget());
    } catch (const Exception &e) {
        fViewError = e.Message();
        // The page's place says why there is none; the rest of the program goes on.
        auto *reason = new QLabel(NotShownText(), this);
        reason->setObjectName(QStringLiteral("LViewError"));
        reason->setWordWrap(true);
        reason->setAlignment(Qt::AlignCenter);
        layout->addWidget(reason);
    }
}

QString TWebpageFr::NotShownText() const
{
    return QStringLiteral("Die Webseite kann nicht angezeigt werden: %1").arg(fViewError);
}

// Widget() is the view object itself, so this delete ends the IView too. Left to QWidget's
// destructor, the view would go after fcontent, froute and the handlers, which its callbacks read.
TWebpageFr::~TWebpageFr()
{
    // The view asks this screen about every navigation; it goes while the screen is whole.
    if (fView)
        delete fView->Widget();
}

QWidget *TWebpageFr::Browser() const
{
    return fView ? fView->Browser() : nullptr;
}

bool TWebpageFr::ViewAvailable()
{
    // Without a view the screen already shows why in the page's place.
    return fView != nullptr;
}

// The address is judged before the view, so a bad one is reported even without an engine. A
// refused address returns before fcontent and fAddress change, so a page already shown keeps its
// own rules.
void TWebpageFr::Init(const QString &address)
{
    // Blanks around the address are dropped; StrictMode refuses malformed text that the default
    // mode would try to repair.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !WebNavigation::IsWebAddress(url)) {
        ShowError(QStringLiteral("Die Seite \"%1\" kann nicht angezeigt werden: nur Web-Adressen "
                                 "(http, https) sind erlaubt.")
                          .arg(address));
        return;
    }
    if (!ViewAvailable())
        return;
    // Must come before Load: the engine's question about this navigation reaches Decide, which
    // picks its rules by fcontent.
    fcontent = WebNavigation::TContent::WebPage;
    fAddress = url.toString();
    fView->Load(url);
}

void TWebpageFr::InitLenderForm(const QString &address, const QStringList &feedbackAddresses)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        ShowError(QStringLiteral("Das Formular des Kreditgebers \"%1\" kann nicht angezeigt "
                                 "werden: nur https-Adressen sind erlaubt.")
                          .arg(address));
        return;
    }
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::LenderForm;
    // The scope is replaced as a whole, so feedback addresses of an earlier form do not carry
    // over.
    flender = WebNavigation::TLenderScope{url, {}};
    for (const QString &feedback : feedbackAddresses)
        flender.feedback.append(QUrl(feedback, QUrl::StrictMode));
    fAddress = url.toString();
    fView->Load(url);
}

void TWebpageFr::InitRouteMap(const QString &address, THandover handover)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        ShowError(QStringLiteral("Die Route \"%1\" kann nicht angezeigt werden: nur "
                                 "https-Adressen sind erlaubt.")
                          .arg(address));
        return;
    }
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::RouteMap;
    // The navigation and script rules are given this address to judge by, so it must be in place
    // before the load.
    froute = url;
    fhandover = std::move(handover);
    fAddress = url.toString();
    fView->Load(url);
}

void TWebpageFr::InitMarkerMap(const QString &html, TProgramLink onLink)
{
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::MarkerMap;
    fmarkerLink = std::move(onLink);
    // The page has no address of its own; clearing this keeps ShownAddress from naming an earlier
    // page.
    fAddress.clear();
    fView->SetHtml(html);
}

void TWebpageFr::InitMapPage(const QString &html, const QString &mapHost)
{
    const QUrl host(mapHost.trimmed(), QUrl::StrictMode);
    // The address becomes the page's origin, so it needs a host as well as the scheme; one with a
    // user name or password in front of the host is refused.
    if (!host.isValid() || host.scheme() != QLatin1String("https") || host.host().isEmpty()
        || !host.userInfo().isEmpty()) {
        ShowError(QStringLiteral("Die Karte kann nicht angezeigt werden: der Kartendienst \"%1\" "
                                 "ist keine https-Adresse.")
                          .arg(mapHost));
        return;
    }
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::MapPage;
    fmapHost = host;
    fAddress.clear();
    // The map host as the page's origin, not a local file: the page reaches no file of the
    // device, and the map library's host treats it as one of its own pages.
    fView->SetHtml(html, host);
}

void TWebpageFr::HandOver()
{
    if (!fhandover)
        return;
    QPointer<TWebpageFr> self(this);
    // By the time this runs another Init may have changed the content, so the kind is tested
    // again; the QPointer is null if the screen is gone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->fcontent == WebNavigation::TContent::RouteMap && self->fhandover)
            self->fhandover();
    });
}

void TWebpageFr::InitHTML(const QString &html)
{
    if (!ViewAvailable())
        return;
    // No base address: relative references in the text lead nowhere.
    fcontent = WebNavigation::TContent::ServerHtml;
    fAddress.clear();
    fView->SetHtml(html);
}

// App links are handled first, whatever the content; after that each content kind has its own
// rules. Marker links and map handovers are answered with Refuse because the program acts on them
// itself and the page stays where it is.
WebNavigation::TDecision TWebpageFr::Decide(const QUrl &url, WebNavigation::TKind kind,
                                            bool isMainFrame)
{
    if (url.scheme() == QLatin1String("zoqapp")) {
        // The opener may act on it (and close this screen): not from inside the engine's
        // question, which must return first.
        if (fOnAppLink && isMainFrame) {
            QPointer<TWebpageFr> self(this);
            const QString link = url.toString();
            // Link and page are both copied now: when the timer fires, the view may show another
            // address.
            const QString page = CurrentAddress();
            QTimer::singleShot(0, this, [self, link, page] {
                if (self && self->fOnAppLink)
                    self->fOnAppLink(link, page);
            });
        }
        return WebNavigation::TDecision::Refuse;
    }
    if (fcontent == WebNavigation::TContent::MarkerMap) {
        // Without a handler a marker link is not taken here and goes through the general
        // marker-map rules below.
        if (WebNavigation::IsMarkerLink(url, kind, isMainFrame) && fmarkerLink) {
            // The opener may open a record (and cover this screen): after the engine's question
            // has returned.
            QPointer<TWebpageFr> self(this);
            const QString link = url.toString();
            // The content is tested again when the timer fires, so a tap on a map that has since
            // been replaced is dropped.
            QTimer::singleShot(0, this, [self, link] {
                if (self && self->fcontent == WebNavigation::TContent::MarkerMap
                    && self->fmarkerLink)
                    self->fmarkerLink(link);
            });
            return WebNavigation::TDecision::Refuse;
        }
        return WebNavigation::DecideMarkerMap(url, kind, isMainFrame);
    }
    if (fcontent == WebNavigation::TContent::LenderForm)
        return WebNavigation::DecideLender(url, isMainFrame, flender);
    if (fcontent == WebNavigation::TContent::RouteMap) {
        if (WebNavigation::IsAppHandover(url)) {
            HandOver();
            return WebNavigation::TDecision::Refuse;
        }
        return WebNavigation::DecideRouteMap(url, froute);
    }
    if (fcontent == WebNavigation::TContent::MapPage)
        return WebNavigation::DecideMapPage(url, kind, isMainFrame, fmapHost);
    // Web pages and server HTML come here; fcontent tells the shared rule which of the two it is.
    return WebNavigation::Decide(url, kind, isMainFrame, fcontent);
}

// Follows the page as it navigates, while fAddress keeps the address given to Init; empty without
// a view.
QString TWebpageFr::CurrentAddress() const
{
    return fView ? fView->Url().toString() : QString();
}

void TWebpageFr::InitHTMLWithBase(const QString &html, const QString &baseAddress)
{
    const QUrl base(baseAddress.trimmed(), QUrl::StrictMode);
    // An empty or non-web base is no error: the text is then shown without one.
    if (!base.isValid() || !WebNavigation::IsWebAddress(base)) {
        InitHTML(html);
        return;
    }
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::ServerHtml;
    fAddress.clear();
    fView->SetHtml(html, base);
}

// Reached in two ways: Decide answered OpenOutside, or the page opened a new window. The second
// does not pass through this screen's Decide, so the content kinds that keep links inside are
// tested here as well.
void TWebpageFr::OpenOutside(const QUrl &url)
{
    // The route page sends nothing of its own outside: a window it opens for a map app is the
    // handover, anything else is refused.
    if (fcontent == WebNavigation::TContent::RouteMap) {
        if (WebNavigation::IsAppHandover(url))
            HandOver();
        return;
    }
    // The program's map pages send nothing outside: their positions are the program's own.
    if (fcontent == WebNavigation::TContent::MarkerMap
        || fcontent == WebNavigation::TContent::MapPage)
        return;
    try {
        // FullyEncoded hands the address over percent-encoded: an ü in the path goes out as
        // %C3%BC.
        DeviceLinks::OpenURL(url.toString(QUrl::FullyEncoded), true);
    } catch (const Exception &e) {
        ShowError(e.Message());
    }
}
