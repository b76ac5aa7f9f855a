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

} // namespace WebNavigation
