#pragma once

#include <QList>
#include <QUrl>

// Where a navigation inside the web page screen may go. The screen shows pages the program was
// asked to show and HTML from the server; neither runs scripts, and nothing in them may move
// the screen on its own (a meta refresh, a frame pointing at a local file, a custom scheme).
// A link goes to the system browser, and only when the user clicked it.
namespace WebNavigation {

enum class TKind {
    ProgramLoad, // the screen's own Init/InitHTML
    LinkClicked, // the user tapped a link
    Redirect,    // the server redirected a load
    FormSubmitted,
    BackForward,
    Reload,
    Other // meta refresh, anything the page starts by itself
};

enum class TDecision {
    Allow,       // load it in the screen
    OpenOutside, // hand it to the system browser (or mail program) instead
    Refuse
};

// What the screen shows: HTML text from the server, or a page the program was given the address
// of. Server HTML has no business moving the screen at all (a refresh is reported as a
// redirect); a web page may follow its own redirects.
enum class TContent { ServerHtml, WebPage, LenderForm, RouteMap, MarkerMap, MapPage };

// isMainFrame: the navigation replaces the page, not a frame inside it.
TDecision Decide(const QUrl &url, TKind kind, bool isMainFrame, TContent content);

// The consumer-credit lender's form: the one page that runs scripts, and so the one that is
// held to a fixed set of addresses. It may go to its own https host (scheme, host and port of
// the address the screen was given) and to the two feedback addresses (the lender adds its own
// query to them), and nowhere else; a frame inside it only to the lender's host.
struct TLenderScope
{
    QUrl lender;
    QList<QUrl> feedback;

    bool IsLenderHost(const QUrl &url) const;
    bool IsFeedback(const QUrl &url) const;
};

TDecision DecideLender(const QUrl &url, bool isMainFrame, const TLenderScope &scope);

// Scripts run only on pages of the lender's host.
bool ScriptsAllowed(const QUrl &url, const TLenderScope &scope);

// The route page of the map service: it runs its scripts on the map host and stays there, main
// page and frames alike. Nothing else is loaded and nothing goes outside but the route address
// the program built (see IsAppHandover).
TDecision DecideRouteMap(const QUrl &url, const QUrl &route);
bool RouteMapScriptsAllowed(const QUrl &url, const QUrl &route);
// The map service hands a route over to a map app with an "intent://" address; the program then
// opens its own route address outside instead of whatever the page asked for.
bool IsAppHandover(const QUrl &url);

// The customer map: a page the program built (setHtml, a data address) that runs its own
// scripts and needs nothing from outside. Only the program's own load of it is allowed; its links
// are the program's to follow (see IsMarkerLink), everything else is refused.
TDecision DecideMarkerMap(const QUrl &url, TKind kind, bool isMainFrame);
bool MarkerMapScriptsAllowed(const QUrl &url);
// A link of the map page to the program ("zoqvelkora:", any letter case) that the user tapped.
bool IsMarkerLink(const QUrl &url, TKind kind, bool isMainFrame);
// A map page the program built, shown with the map host as its base: the program's own load of
// it runs scripts; the page does not move, and only frames of the map host load inside it.
TDecision DecideMapPage(const QUrl &url, TKind kind, bool isMainFrame, const QUrl &mapHost);
bool MapPageScriptsAllowed(const QUrl &url, const QUrl &mapHost);

// Whether the screen may show the address at all: http and https (and the program's own HTML).
bool IsWebAddress(const QUrl &url);

} // namespace WebNavigation
