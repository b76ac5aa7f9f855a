#pragma once

#include "app/frames/WebNavigation.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The part of the web page screen that needs Qt WebEngine. The engine is a large library with a
// graphics stack of its own, and only this one screen uses it, so it lives in a library of its
// own (webview/) that the program loads when the screen is first opened, not at start-up.
// The library links Qt alone; everything of the program it needs comes through this header.
namespace WebView {

// What the view asks the screen that holds it. Both run on the GUI thread.
struct THandlers
{
    // Where a navigation may go (WebNavigation::Decide with the screen's content).
    std::function<WebNavigation::TDecision(const QUrl &url, WebNavigation::TKind kind,
                                           bool isMainFrame)>
            decide;
    // A link the user tapped, for the system browser.
    std::function<void(const QUrl &url)> openOutside;
    // A page finished loading (successfully or not) and shows this address now.
    std::function<void(const QUrl &url)> loadFinished;
    // Whether the page that a main-frame navigation brings may run scripts; unset: never.
    std::function<bool(const QUrl &url)> scriptsAllowed;
};

// A web view with scripts off (except on pages the screen allows them for) and a profile that
// keeps nothing on disk.
class IView
{
public:
    virtual ~IView() = default;
    // The view's outer widget; its parent owns it.
    virtual QWidget *Widget() = 0;
    // The engine's own view widget (a QWebEngineView), for tests.
    virtual QWidget *Browser() = 0;
    virtual void Load(const QUrl &url) = 0;
    // base: the address relative references resolve against; empty for none.
    virtual void SetHtml(const QString &html, const QUrl &base = QUrl()) = 0;
    // The address the page shows.
    virtual QUrl Url() const = 0;
};

// A new view as a child of parent. Loads the library on first use; raises Exception with a
// German text when the library or its entry point cannot be found.
IView *Create(QWidget *parent, THandlers handlers);

// The library's entry point, resolved by name.
using TCreateFunction = IView *(*)(QWidget *parent, THandlers handlers);
inline constexpr const char *kLibraryName = "velkora_webview";
inline constexpr const char *kCreateSymbol = "VelkoraCreateWebView";

} // namespace WebView
