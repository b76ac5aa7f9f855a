#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class MemTable;

// The door of the shell (main form, main frame, main menu, frames): the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kPDFViewerScreen | any screen's document link (the base frame); the card's "Datenblatt" and |
// | | "MediaAssets" buttons |
// | kWebpageScreen | the card's product information, data sheet, market prices and web-shop |
// | | views; the consumer-credit lender's form (InitLenderForm); the customer's route page |
// | | (InitRouteMap); the customer map of the card-index lists (InitMarkerMap); the |
// | | technicians' map (InitMapPage) |
// | kNotificationsScreen | the main form's notification bell |
// | kImagePreviewScreen | the main frame's picture tiles |
// | kFilialeLagerListFrame | embedded by the warehouse, workshop and calendar screens (branch |
// | | and store choice); the login's branch choice |

// The web page screen: an address or an HTML text.
class IWebpageScreen : public IAddressScreen, public IHtmlScreen
{
public:
    // Called with every page that finished loading and the address it shows then.
    using TLoadFinished = std::function<void(const QString &address)>;
    // A link to the program ("zoqapp:") the page tried to open, with the address of the page it
    // came from. The page never goes there: the opener decides what the link means.
    using TAppLink = std::function<void(const QString &link, const QString &pageAddress)>;

    // The web address last given to Init; empty while it shows HTML or nothing.
    virtual QString ShownAddress() const = 0;
    // The address the browser shows now (after the page's own redirects).
    virtual QString CurrentAddress() const { return ShownAddress(); }
    virtual void SetOnLoadFinished(TLoadFinished) {}
    // HTML text whose relative links and pictures resolve against a web address (http or
    // https); without one it is InitHTML.
    virtual void InitHTMLWithBase(const QString &html, const QString &baseAddress)
    {
        Q_UNUSED(baseAddress);
        InitHTML(html);
    }
    virtual void SetOnAppLink(TAppLink) {}
    // The consumer-credit lender's form at address (https only): its scripts run on the
    // lender's host, and the page may go only there and to the feedback addresses the lender
    // sends the browser to when the form is done; everything else is refused.
    virtual void InitLenderForm(const QString &address, const QStringList &feedbackAddresses)
    {
        Q_UNUSED(feedbackAddresses);
        Init(address);
    }
    // The route page of the map service at the https address the program built: its scripts run
    // on the map host, and the page stays there. When the page hands the route over to a map
    // app ("intent://"), nothing of the page's leaves the program: handover is called, and the
    // opener opens its own route address outside.
    using THandover = std::function<void()>;
    virtual void InitRouteMap(const QString &address, THandover handover)
    {
        Q_UNUSED(handover);
        Init(address);
    }
    // A map page the program built itself, its markers put in as JSON: the page's own scripts
    // run, it loads nothing from anywhere, and a program link ("zoqvelkora://") the user taps in
    // it goes to onLink, never to the engine or the system.
    using TProgramLink = std::function<void(const QString &link)>;
    virtual void InitMarkerMap(const QString &html, TProgramLink onLink)
    {
        Q_UNUSED(onLink);
        InitHTML(html);
    }
    // A map page the program built (html) that loads its map library from mapHost (https
    // only): the page shows with mapHost as its base address, its scripts run, and it stays
    // where it is; it reaches no local file, and nothing of it goes outside.
    virtual void InitMapPage(const QString &html, const QString &mapHost)
    {
        InitHTMLWithBase(html, mapHost);
    }
};

// The list of received push messages, filled from the main form's table.
class INotificationsScreen : public IInitScreen
{
};

// A picture (PNG) shown at a size in pixels.
class IImageScreen
{
public:
    virtual ~IImageScreen() = default;
    virtual void InitImage(const QByteArray &png, int size) = 0;
};

// The list of branch-and-store pairs that warehouse, workshop and calendar screens embed: filled
// from a data set (from its current record on) with the names of its branch, branch-name, store
// and store-name columns, each pair shown as the branch name, "/" and the store name.
class IFilialeLagerListFrame
{
public:
    virtual ~IFilialeLagerListFrame() = default;
    virtual void InitFrom(MemTable &ads, const QString &filFieldName,
                          const QString &filbezFieldName, const QString &lagFieldName,
                          const QString &lagBezFieldName)
            = 0;
    // The chosen pair; false while none is chosen.
    virtual bool TryGetSelectedFilialeLager(int &fil, int &lag) const = 0;
};

inline const TScreenName<IAddressScreen> kPDFViewerScreen("TPDFViewerFr");
inline const TScreenName<IWebpageScreen> kWebpageScreen("TWebpageFr");
inline const TScreenName<INotificationsScreen> kNotificationsScreen("TNotificationsFr");
inline const TScreenName<IImageScreen> kImagePreviewScreen("TImagePreviewFr");
inline const TScreenName<IFilialeLagerListFrame> kFilialeLagerListFrame("TFilialeLagerListFr");
