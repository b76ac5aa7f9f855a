#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QList>

#include <functional>

class QObject;

// The door of purchasing, goods receipt, stock-taking and the price check: the screens other areas
// open or embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kWarenEingangScreen | the main menu ("Wareneingang", with Init) |
// | kBestellungScreen | the main menu ("Beschaffung", no articles); the article selection panel |
// | | and the card's action panel ("Beschaffung", their articles) |
// | | a purchase document of the card index of purchases (IBestellungBelegScreen) |
// | kPreisCheckScreen | the main menu ("Artikelcheck", Init); the article selection panel and |
// | | the card's action panel ("Check", InitArtikel) |
// | kInventurScreen | the main menu ("Inventur", as a root screen without an init action: its |
// | | creation loads the open scan lists) |
// | kInventurDetailScreen | the stock-taking screen, for one scan list (with the class's access |
// | | check on every path) |

// The price check: started empty from the menu, or with the articles of a selection.
class IPreisCheckScreen
{
public:
    virtual ~IPreisCheckScreen() = default;
    virtual void Init() = 0;
    virtual void InitArtikel(const QList<int> &artnrs) = 0;
};

// What the purchasing screen takes besides its articles: one purchase document to show (the card
// index of purchases opens it so). The screen registered as kBestellungScreen implements it.
class IBestellungBelegScreen
{
public:
    virtual ~IBestellungBelegScreen() = default;
    virtual void InitBestellung(int rechnr) = 0;
};

// The scan list of the store stock-taking: counts one list. It never closes itself; whoever
// opened it decides what leaving means through the close action, which gets the pressed button
// ("RCloseAndScanlist" for "Fertig", "RCloseAndRegal" for "Nächstes Regal") or null for the back
// button.
class IInventurDetailScreen
{
public:
    using TCloseAction = std::function<void(QObject *sender)>;
    virtual ~IInventurDetailScreen() = default;
    virtual void Init(int scanlistnr) = 0;
    virtual void SetInvCloseAction(TCloseAction action) = 0;
};

inline const TScreenName<IInitScreen> kWarenEingangScreen("TWarenEingangFr");
inline const TScreenName<IInitScreen> kInventurScreen("TInventurFr");
inline const TScreenName<IInventurDetailScreen> kInventurDetailScreen("TInventurDetailFr");
inline const TScreenName<IArtikelListScreen> kBestellungScreen("TBestellungFr");
inline const TScreenName<IPreisCheckScreen> kPreisCheckScreen("TPreisCheckFr");
