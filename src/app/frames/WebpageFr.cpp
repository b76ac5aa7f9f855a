#include "app/frames/WebpageFr.h"

#include "app/frames/WebNavigation.h"
#include "framework/Exception.h"
#include "gui/framework/DeviceLinks.h"

#include <QVBoxLayout>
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

} // namespace

// The screen's page: every navigation passes WebNavigation::Decide.
class TWebPolicyPage : public QWebEnginePage
{
public:
    TWebPolicyPage(QWebEngineProfile *profile, std::function<void(const QUrl &)> open,
                   QObject *parent)
        : QWebEnginePage(profile, parent)
        , fopen(std::move(open))
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        switch (WebNavigation::Decide(url, KindOf(type), isMainFrame, fcontent)) {
        case TDecision::Allow:
            return true;
        case TDecision::OpenOutside:
            fopen(url);
            return false;
        case TDecision::Refuse:
            return false;
        }
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return new TOutsidePage(profile(), fopen, this);
    }

public:
    WebNavigation::TContent fcontent = WebNavigation::TContent::WebPage;

private:
    std::function<void(const QUrl &)> fopen;
};

TWebpageFr::TWebpageFr(QWidget *owner)
    : TVelkoraFr(owner)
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
    fPage = new TWebPolicyPage(
            fProfile, [this](const QUrl &url) { OpenOutside(url); }, fBrowser);
    SwitchOffScripts(fPage->settings());
    fBrowser->setPage(fPage);
    layout->addWidget(fBrowser);
}

TWebpageFr::~TWebpageFr()
{
    // The page must go before its profile.
    delete fBrowser;
}

void TWebpageFr::Init(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !WebNavigation::IsWebAddress(url)) {
        ShowError(QStringLiteral("Die Seite \"%1\" kann nicht angezeigt werden: nur Web-Adressen "
                                 "(http, https) sind erlaubt.")
                          .arg(address));
        return;
    }
    fPage->fcontent = WebNavigation::TContent::WebPage;
    fPage->load(url);
}

void TWebpageFr::InitHTML(const QString &html)
{
    // No base address: relative references in the text lead nowhere.
    fPage->fcontent = WebNavigation::TContent::ServerHtml;
    fPage->setHtml(html);
}

void TWebpageFr::OpenOutside(const QUrl &url)
{
    try {
        DeviceLinks::OpenURL(url.toString(QUrl::FullyEncoded), true);
    } catch (const Exception &e) {
        ShowError(e.Message());
    }
}
