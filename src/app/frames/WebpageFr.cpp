#include "app/frames/WebpageFr.h"

#include "app/frames/WebView.h"
#include "framework/Exception.h"
#include "gui/framework/DeviceLinks.h"

#include <QVBoxLayout>

TWebpageFr::TWebpageFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    try {
        fView = WebView::Create(
                this, WebView::THandlers{.decide =
                                                 [this](const QUrl &url, WebNavigation::TKind kind,
                                                        bool isMainFrame) {
                                                     return WebNavigation::Decide(
                                                             url, kind, isMainFrame, fcontent);
                                                 },
                                         .openOutside =
                                                 [this](const QUrl &url) {
                                                     OpenOutside(url);
                                                 }});
        layout->addWidget(fView->Widget());
    } catch (const Exception &e) {
        fViewError = e.Message();
    }
}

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
    if (!fView)
        ShowError(QStringLiteral("Die Webseite kann nicht angezeigt werden: %1").arg(fViewError));
    return fView != nullptr;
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
    if (!ViewAvailable())
        return;
    fcontent = WebNavigation::TContent::WebPage;
    fAddress = url.toString();
    fView->Load(url);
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

void TWebpageFr::OpenOutside(const QUrl &url)
{
    try {
        DeviceLinks::OpenURL(url.toString(QUrl::FullyEncoded), true);
    } catch (const Exception &e) {
        ShowError(e.Message());
    }
}
