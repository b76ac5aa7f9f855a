#pragma once

#include "app/frames/WebNavigation.h"
#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"

namespace WebView {
class IView;
}

// Shows a web page (Init) or HTML text from the server (InitHTML) filling the screen. Scripts
// are switched off for both (only the credit lender's form, InitLenderForm, the route page of
// the map service, InitRouteMap, and the program's map pages run them: InitMapPage on its map
// host only, InitMarkerMap, which loads nothing, on its own page only), nothing is
// cached, and a link leaves for the system browser only when the user taps it (WebNavigation). The
// browser engine is loaded with the first of these screens (WebView.h); when it cannot be, the
// screen says so instead of showing a page. GUI thread only.
class TWebpageFr : public TVelkoraFr, public IWebpageScreen
{
    Q_OBJECT

public:
    explicit TWebpageFr(QWidget *owner = nullptr);
    ~TWebpageFr() override;

    // Navigates to a web address (http or https); any other address shows an error instead.
    void Init(const QString &address) override;
    void InitHTML(const QString &html) override;
    void InitHTMLWithBase(const QString &html, const QString &baseAddress) override;
    QString ShownAddress() const override { return fAddress; }
    QString CurrentAddress() const override;
    void SetOnLoadFinished(TLoadFinished handler) override { fOnLoadFinished = std::move(handler); }
    void SetOnAppLink(TAppLink handler) override { fOnAppLink = std::move(handler); }
    void InitLenderForm(const QString &address, const QStringList &feedbackAddresses) override;
    void InitRouteMap(const QString &address, THandover handover) override;
    void InitMarkerMap(const QString &html, TProgramLink onLink) override;
    void InitMapPage(const QString &html, const QString &mapHost) override;

    // The engine's view widget (a QWebEngineView), or null when the engine is missing.
    QWidget *Browser() const;

private:
    // A link the user tapped: to the system browser; a refusal is shown, not thrown, since it
    // comes from a click inside the page.
    void OpenOutside(const QUrl &url);
    // The route page asked to hand over to a map app: the opener acts on it, once the engine's
    // question has returned.
    void HandOver();
    // False when the engine could not be started; the screen then shows NotShownText().
    bool ViewAvailable();
    QString NotShownText() const;
    // Where a navigation may go; an app link is offered to the opener first, then refused.
    WebNavigation::TDecision Decide(const QUrl &url, WebNavigation::TKind kind, bool isMainFrame);

    WebView::IView *fView = nullptr; // owned (child widget)
    QString fViewError;
    QString fAddress;
    WebNavigation::TContent fcontent = WebNavigation::TContent::WebPage;
    WebNavigation::TLenderScope flender; // while fcontent is LenderForm
    QUrl froute;                         // while fcontent is RouteMap
    THandover fhandover;                 // while fcontent is RouteMap
    TProgramLink fmarkerLink;            // while fcontent is MarkerMap
    QUrl fmapHost;                       // while fcontent is MapPage
    TLoadFinished fOnLoadFinished;
    TAppLink fOnAppLink;
};
