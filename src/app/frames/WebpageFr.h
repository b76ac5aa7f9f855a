#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

class QWebEngineProfile;
class QWebEngineView;
class TWebPolicyPage;

// Shows a web page (Init) or HTML text from the server (InitHTML) filling the screen. Scripts
// are switched off for both, nothing is cached, and a link leaves for the system browser only
// when the user taps it (WebNavigation). GUI thread only.
class TWebpageFr : public TVelkoraFr, public IWebpageScreen
{
    Q_OBJECT

public:
    explicit TWebpageFr(QWidget *owner = nullptr);
    ~TWebpageFr() override;

    // Navigates to a web address (http or https); any other address shows an error instead.
    void Init(const QString &address) override;
    void InitHTML(const QString &html) override;

    QWebEngineView *Browser() const { return fBrowser; }

private:
    // A link the user tapped: to the system browser; a refusal is shown, not thrown, since it
    // comes from a click inside the page.
    void OpenOutside(const QUrl &url);

    QWebEngineProfile *fProfile; // owned (child); outlives the page, which is freed first
    QWebEngineView *fBrowser;
    TWebPolicyPage *fPage;
};
