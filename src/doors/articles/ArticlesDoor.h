#pragma once

#include "doors/articles/ArtikelBaumOptions.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/articles/ArtikelSucheEntry.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "doors/articles/ZusatzFelderChooser.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QList>

class TSearchArtikelSpecialFields;

// The door of the article search: the screens other areas open or embed, each with the interface
// through which they initialise it. The picker, the search's entries on something ready, its
// options panel and drawer and the additional-fields chooser have headers of their own here.
//
// | entry | opened or embedded by |
// |---|---|
// | kArtikelSucheScreen | the main menu's "Artikel" row, the main frame's search box and scan; |
// | | every article picker (ArtikelPicker) |
// | kKaufberaterScreen | the main menu |
// | kProductCompareScreen | the article selection panel's "Vergleich" |
// | kBeaconViewerScreen | the main menu |
// | kBestaendeScreen | the card's stock tab and the action panel's "Filialinfo." |
// | kPreiseListScreen | the card's price signpost ("Preislisten") |
// | IArtikelPicker | every screen that picks articles (documents, orders, price check, |
// | | stock-taking) |
// | ArtikelSucheEntry | the purchase advisor and the beacon browser (a rated list, a group path) |
// | ArtikelBaumOptions | the group browser's "Weiter" page (a building block) |
// | ArtikelSucheOptions | the article search's drawer |
// | kArtikelSucheZusatzFelderScreen | the article search's additional-fields button |
// | kRegalAuswertungScreen | the search options panel's day tiles (and the tour) |

// The comparison of up to six articles, side by side.
class IProductCompareScreen
{
public:
    virtual ~IProductCompareScreen() = default;
    virtual void AddItems(const QList<int> &artnrs) = 0;
};

// The beacon browser: Start subscribes it to the beacon module, which must exist by then.
class IBeaconViewerScreen
{
public:
    virtual ~IBeaconViewerScreen() = default;
    virtual void Start() = 0;
};

inline const TScreenName<IInitScreen> kKaufberaterScreen("TKaufberaterFr");
inline const TScreenName<IProductCompareScreen> kProductCompareScreen("TProductCompareFr");
inline const TScreenName<IBeaconViewerScreen> kBeaconViewerScreen("TBeaconViewerFr");
// The stock and the price lists of one article (IFrameDetail::Init with the article number).
inline const TScreenName<IFrameDetail> kBestaendeScreen("TBestaendeFr");
inline const TScreenName<IFrameDetail> kPreiseListScreen("TPreiseListFr");

// The shelf analysis as the search options panel opens it: the day range (7 to 360), the
// grouping (0 shelves, 1 makes, 2 suppliers, 3 assortments, 4 groups, 5 age classes) and the
// panel's filters.
class IRegalAuswertungScreen
{
public:
    virtual ~IRegalAuswertungScreen() = default;
    virtual void Init(int ATage, int AType, const TSearchArtikelSpecialFields &APars) = 0;
};

inline const TScreenName<IRegalAuswertungScreen> kRegalAuswertungScreen("TRegalAuswertungFr");
