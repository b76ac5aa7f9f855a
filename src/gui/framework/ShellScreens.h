#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The screens that other areas open by class name through the screen registry, each with the
// interface through which an opener initialises it (TScreenName). The screens live in their
// own areas; everything else reaches them only through these names and interfaces.

// --- Interfaces --------------------------------------------------------------------------------

// A screen that sets itself up without anything from its opener.
class IInitScreen
{
public:
    virtual ~IInitScreen() = default;
    virtual void Init() = 0;
};

// A screen that shows one document or page given by a local path or a web address.
class IAddressScreen
{
public:
    virtual ~IAddressScreen() = default;
    virtual void Init(const QString &address) = 0;
};

// A screen that shows an HTML text (from the server) without running its scripts.
class IHtmlScreen
{
public:
    virtual ~IHtmlScreen() = default;
    virtual void InitHTML(const QString &html) = 0;
};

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
};

// The list of received push messages, filled from the main form's table.
class INotificationsScreen : public IInitScreen
{
};

// A search screen started with a search text ("" for an empty search); with
// openDetailAfterSearch a search that finds one row opens its detail at once.
class ISearchScreen
{
public:
    virtual ~ISearchScreen() = default;
    virtual void InitSearch(const QString &text, bool openDetailAfterSearch) = 0;
};

// A screen started with a list of article numbers (empty for none).
class IArtikelListScreen
{
public:
    virtual ~IArtikelListScreen() = default;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
};

// The sales document screen: an existing document, a new document of a kind with an article in
// it, or a new document with the articles of a selection.
class IBelegScreen
{
public:
    virtual ~IBelegScreen() = default;
    virtual void InitFrom(int belegnr) = 0;
    virtual void InitFrom(int artnr, const QString &kind) = 0;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
    // The document hub with articles to add: once the user has chosen a kind and saved the new
    // document, the hub hands its number to onBelegCreated instead of showing it.
    virtual void InitArtikelHub(const QList<int> &artnrs,
                                std::function<void(int belegnr)> onBelegCreated)
            = 0;
};

// The price check: started empty from the menu, or with the articles of a selection.
class IPreisCheckScreen
{
public:
    virtual ~IPreisCheckScreen() = default;
    virtual void Init() = 0;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
};

// The comparison of up to six articles, side by side.
class IProductCompareScreen
{
public:
    virtual ~IProductCompareScreen() = default;
    virtual void AddItems(const QList<int> &artnrs) = 0;
};

// The virtual shelf: from the menu, or for one article, reporting the shelf the user chose.
class IVirtualShelfScreen
{
public:
    virtual ~IVirtualShelfScreen() = default;
    virtual void Init() = 0;
    virtual void InitWithArtikel(int artnr, std::function<void(int virtualshelfnr)> onSelected) = 0;
};

// The article detail, loaded for one article number.
class IArtikelDetailScreen
{
public:
    virtual ~IArtikelDetailScreen() = default;
    virtual void LoadArtikel(int artnr) = 0;
};

// A picture (PNG) shown at a size in pixels.
class IImageScreen
{
public:
    virtual ~IImageScreen() = default;
    virtual void InitImage(const QByteArray &png, int size) = 0;
};

// --- Names -------------------------------------------------------------------------------------

// Frames area.
inline const TScreenName<IAddressScreen> kPDFViewerScreen("TPDFViewerFr");
inline const TScreenName<IWebpageScreen> kWebpageScreen("TWebpageFr");
inline const TScreenName<INotificationsScreen> kNotificationsScreen("TNotificationsFr");
inline const TScreenName<IImageScreen> kImagePreviewScreen("TImagePreviewFr");

// Search screens of the articles, customers, staff and workshop areas.
inline const TScreenName<ISearchScreen> kArtikelSucheScreen("TArtikelSucheFr");
inline const TScreenName<ISearchScreen> kKundenSucheScreen("TKundenSucheFr");
inline const TScreenName<ISearchScreen> kPersonalSucheScreen("TPersonalSucheFr");
inline const TScreenName<ISearchScreen> kWerkstattSucheScreen("TWerkstattSucheFr");

// Screens started by the main menu without anything from the opener.
inline const TScreenName<IInitScreen> kKaufberaterScreen("TKaufberaterFr");
inline const TScreenName<IPreisCheckScreen> kPreisCheckScreen("TPreisCheckFr");
inline const TScreenName<IInitScreen> kSuperkasseScreen("TSuperkasseFr");
inline const TScreenName<IInitScreen> kAuswertungScreen("TAuswertungMainMenuFr");
inline const TScreenName<IInitScreen> kKommunikationScreen("TKommunikationsZentrumMenuFr");
inline const TScreenName<IInitScreen> kLogistikScreen("TLogistikMenuFr");
inline const TScreenName<IInitScreen> kWarenEingangScreen("TWarenEingangFr");
inline const TScreenName<IInitScreen> kWarenAusgabeScreen("TWarenAusgabeFr");
inline const TScreenName<IVirtualShelfScreen> kVirtualShelfScreen("TVirtualShelfFr");

// Sales documents, purchasing and the article detail.
inline const TScreenName<IBelegScreen> kInvoiceScreen("TInvoiceFr");
inline const TScreenName<IArtikelListScreen> kBestellungScreen("TBestellungFr");
inline const TScreenName<IArtikelDetailScreen> kArtikelDetailScreen("TArtikelDetailNewFr");

// The article area's screens opened by class.
inline const TScreenName<IProductCompareScreen> kProductCompareScreen("TProductCompareFr");
// The stock and the price lists of one article (IFrameDetail::Init with the article number).
inline const TScreenName<IFrameDetail> kBestaendeScreen("TBestaendeFr");
inline const TScreenName<IFrameDetail> kPreiseListScreen("TPreiseListFr");

// The beacon browser: Start subscribes it to the beacon module, which must exist by then.
class IBeaconViewerScreen
{
public:
    virtual ~IBeaconViewerScreen() = default;
    virtual void Start() = 0;
};
inline const TScreenName<IBeaconViewerScreen> kBeaconViewerScreen("TBeaconViewerFr");
