#include "app/frames/WebNavigation.h"

#include "gui/framework/DeviceLinks.h"

namespace WebNavigation {

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

TDecision Decide(const QUrl &url, TKind kind, bool isMainFrame, TContent content)
{
    switch (kind) {
    case TKind::ProgramLoad:
        // setHtml arrives as a data address; an address given to Init was checked there.
        return url.scheme() == QLatin1String("data") || IsWebAddress(url) ? TDecision::Allow
                                                                          : TDecision::Refuse;
    case TKind::LinkClicked:
        return DeviceLinks::CheckedUrl(url.toString(QUrl::FullyEncoded)).isEmpty()
                       ? TDecision::Refuse
                       : TDecision::OpenOutside;
    case TKind::Redirect:
    case TKind::FormSubmitted:
    case TKind::BackForward:
    case TKind::Reload:
        if (content == TContent::ServerHtml && isMainFrame)
            return TDecision::Refuse;
        return IsWebAddress(url) ? TDecision::Allow : TDecision::Refuse;
    case TKind::Other:
        // A frame inside the page may show web content; the page itself does not move.
        return !isMainFrame && IsWebAddress(url) ? TDecision::Allow : TDecision::Refuse;
    }
    return TDecision::Refuse;
}

namespace {

// Scheme, host and port alike (a port left out is the scheme's own), and no user in url.
bool SameOrigin(const QUrl &url, const QUrl &allowed)
{
    const QString scheme = allowed.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return url.scheme().toLower() == scheme
           && url.host().compare(allowed.host(), Qt::CaseInsensitive) == 0
           && url.port(defaultPort) == allowed.port(defaultPort) && url.userInfo().isEmpty();
}

} // namespace

bool TLenderScope::IsLenderHost(const QUrl &url) const
{
    return lender.scheme() == QLatin1String("https") && !lender.host().isEmpty()
           && SameOrigin(url, lender);
}

bool TLenderScope::IsFeedback(const QUrl &url) const
{
    for (const QUrl &address : feedback)
        if (IsWebAddress(address) && SameOrigin(url, address) && url.path() == address.path())
            return true;
    return false;
}

TDecision DecideLender(const QUrl &url, bool isMainFrame, const TLenderScope &scope)
{
    if (scope.IsLenderHost(url))
        return TDecision::Allow;
    return isMainFrame && scope.IsFeedback(url) ? TDecision::Allow : TDecision::Refuse;
}

bool ScriptsAllowed(const QUrl &url, const TLenderScope &scope)
{
    return scope.IsLenderHost(url);
}

TDecision DecideRouteMap(const QUrl &url, const QUrl &route)
{
    return RouteMapScriptsAllowed(url, route) ? TDecision::Allow : TDecision::Refuse;
}

bool RouteMapScriptsAllowed(const QUrl &url, const QUrl &route)
{
    return route.scheme() == QLatin1String("https") && !route.host().isEmpty()
           && SameOrigin(url, route);
}

TDecision DecideMarkerMap(const QUrl &url, TKind kind, bool isMainFrame)
{
    return kind == TKind::ProgramLoad && isMainFrame && MarkerMapScriptsAllowed(url)
                   ? TDecision::Allow
                   : TDecision::Refuse;
}

bool MarkerMapScriptsAllowed(const QUrl &url)
{
    return url.scheme() == QLatin1String("data");
}

bool IsMarkerLink(const QUrl &url, TKind kind, bool isMainFrame)
{
    return kind == TKind::LinkClicked && isMainFrame
           && url.scheme().compare(QLatin1String("zoqvelkora"), Qt::CaseInsensitive) == 0;
}

TDecision DecideMapPage(const QUrl &url, TKind kind, bool isMainFrame, const QUrl &mapHost)
{
    if (isMainFrame)
        return MapPageScriptsAllowed(url, mapHost) && kind == TKind::ProgramLoad
                       ? TDecision::Allow
                       : TDecision::Refuse;
    return RouteMapScriptsAllowed(url, mapHost) ? TDecision::Allow : TDecision::Refuse;
}

bool MapPageScriptsAllowed(const QUrl &url, const QUrl &mapHost)
{
    // The program's HTML arrives as a data address; with a base it may also show as the base.
    return (url.scheme() == QLatin1String("data") || SameOrigin(url, mapHost))
           && mapHost.scheme() == QLatin1String("https") && !mapHost.host().isEmpty();
}

bool IsAppHandover(const QUrl &url)
{
    // Decoded first: the map service may carry the app's address inside one of its own.
    return QUrl::fromPercentEncoding(url.toEncoded()).contains(QLatin1String("intent://"));
}

} // namespace WebNavigation
