// The web view library: Qt WebEngine behind the small interface of app/frames/WebView.h. It is
// loaded at run time by the web page screen and links nothing of the program, so no global of
// the program exists twice.

#include "app/frames/WebView.h"

#include <QSslCertificate>
#include <QSslError>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

using WebNavigation::TDecision;
using WebNavigation::TKind;

namespace {

TKind KindOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        return TKind::ProgramLoad;
    case QWebEnginePage::NavigationTypeLinkClicked:
        return TKind::LinkClicked;
    case QWebEnginePage::NavigationTypeRedirect:
        return TKind::Redirect;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return TKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return TKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return TKind::Reload;
    default:
        return TKind::Other;
    }
}

void SwitchOffScripts(QWebEngineSettings *settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

// The engine checks certificates against the system's authorities only. The program trusts, for
// every TLS connection, also the certificates its settings name ("Settings.ini" [Security]
// TrustedCertificates: a store's own authority, the demo's certificate), which are in Qt's
// default configuration. A chain the engine does not know is accepted when it verifies against
// those for the page's host; every other error stands.
void Judge(QWebEngineCertificateError error)
{
    const bool unknownAuthority
            = error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid;
    if (unknownAuthority && !error.certificateChain().isEmpty()
        && QSslCertificate::verify(error.certificateChain(), error.url().host()).isEmpty())
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

// A page opened by a link with a target ("_blank"): it never shows; its first address is the
// link the user tapped, which goes to the system browser.
class TOutsidePage : public QWebEnginePage
{
public:
    TOutsidePage(QWebEngineProfile *profile, std::function<void(const QUrl &)> open,
                 QObject *parent)
        : QWebEnginePage(profile, parent)
        , fopen(std::move(open))
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !fdone) {
            fdone = true;
            fopen(url);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(const QUrl &)> fopen;
    bool fdone = false;
};

// The view's page: every navigation is decided by the screen.
class TPolicyPage : public QWebEnginePage
{
public:
    TPolicyPage(QWebEngineProfile *profile, const WebView::THandlers &handlers, QObject *parent)
        : QWebEnginePage(profile, parent)
        , fhandlers(handlers)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        switch (fhandlers.decide(url, KindOf(type), isMainFrame)) {
        case TDecision::Allow:
            // Set before the page arrives, so its scripts run, or do not, from the start.
            if (isMainFrame)
                settings()->setAttribute(QWebEngineSettings::JavascriptEnabled,
                                         fhandlers.scriptsAllowed && fhandlers.scriptsAllowed(url));
            return true;
        case TDecision::OpenOutside:
            fhandlers.openOutside(url);
            return false;
        case TDecision::Refuse:
            return false;
        }
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return new TOutsidePage(profile(), fhandlers.openOutside, this);
    }

private:
    const WebView::THandlers &fhandlers; // the view's, which outlives its page
};

class TEngineView : public QWidget, public WebView::IView
{
public:
    TEngineView(QWidget *parent, WebView::THandlers handlers)
        : QWidget(parent)
        , fhandlers(std::move(handlers))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // An own profile without a name keeps nothing on disk: no cache, no cookies across runs.
        fProfile = new QWebEngineProfile(this);
        fProfile->setHttpCacheType(QWebEngineProfile::NoCache);
        fProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        SwitchOffScripts(fProfile->settings());
        fBrowser = new QWebEngineView(this);
        fBrowser->setObjectName(QStringLiteral("WebBrowser1"));
        fPage = new TPolicyPage(fProfile, fhandlers, fBrowser);
        SwitchOffScripts(fPage->settings());
        fBrowser->setPage(fPage);
        layout->addWidget(fBrowser);
        QObject::connect(fPage, &QWebEnginePage::certificateError, this,
                         [](const QWebEngineCertificateError &error) { Judge(error); });
        QObject::connect(fPage, &QWebEnginePage::loadFinished, this, [this](bool) {
            if (fhandlers.loadFinished)
                fhandlers.loadFinished(fPage->url());
        });
    }
    ~TEngineView() override
    {
        // The page (a child of the browser) must go before its profile.
        delete fBrowser;
    }

    QWidget *Widget() override { return this; }
    QWidget *Browser() override { return fBrowser; }
    void Load(const QUrl &url) override { fPage->load(url); }
    void SetHtml(const QString &html, const QUrl &base) override { fPage->setHtml(html, base); }
    QUrl Url() const override { return fPage->url(); }

private:
    WebView::THandlers fhandlers;
    QWebEngineProfile *fProfile; // owned (child)
    QWebEngineView *fBrowser;    // owned (child)
    TPolicyPage *fPage;          // owned by fBrowser
};

} // namespace

extern "C" Q_DECL_EXPORT WebView::IView *VelkoraCreateWebView(QWidget *parent,
                                                              WebView::THandlers handlers)
{
    return new TEngineView(parent, std::move(handlers));
}

static_assert(std::is_same_v<decltype(&VelkoraCreateWebView), WebView::TCreateFunction>,
              "the entry point must match what the screen resolves");
