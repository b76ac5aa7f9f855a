#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QList>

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
// | TInventurFr | the main menu ("Inventur"), by its class name: it takes nothing from its |
// | | opener |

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

inline const TScreenName<IInitScreen> kWarenEingangScreen("TWarenEingangFr");
inline const TScreenName<IArtikelListScreen> kBestellungScreen("TBestellungFr");
inline const TScreenName<IPreisCheckScreen> kPreisCheckScreen("TPreisCheckFr");
