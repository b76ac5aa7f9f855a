#pragma once

#include "doors/articlecard/ArtikelActionTargets.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <functional>

// The door of the article card and its action screens: the screens other areas open or embed,
// each with the interface through which they initialise it. The card itself (ArtikelCard.h), the
// frames it makes by class (ArtikelCardFrames.h) and the screens its panels open
// (ArtikelActionTargets.h) have headers of their own here.
//
// | entry | opened or embedded by |
// |---|---|
// | kArtikelDetailScreen | the main frame's article tiles; the virtual shelf; with |
// | | OpenArtikelCard the article search |
// | kVirtualShelfScreen | the main menu; the action panel's "an VShelf" |
// | kArtikelOptionsPanel | the card's "Optionen" tab |
// | kArtikelKalkulationScreen | the card's margin icon; the action panel |
// | kArtikelBestandKorrekturScreen | the action panel |
// | kBeschaffungKarteiScreen | the card's tabs, the action panel and the procurement panel |
// | kArtikelKarteiScreen | the card's tabs, the action panel and the procurement panel |
// | kArtStatChartsScreen | the card's "Top" cells |
// | kVerbundeneArtikelScreen | the action panel's "Verb. Art." |
// | kDocumentViewScreen | the action panel's "Dokumente" |
// | kUploadFotosFrame (customers door) | the action panel's "Foto hochladen" |

// The virtual shelf: from the menu, or for one article, reporting the shelf the user chose.
class IVirtualShelfScreen
{
public:
    virtual ~IVirtualShelfScreen() = default;
    virtual void Init() = 0;
    virtual void InitWithArtikel(int artnr, std::function<void(int virtualshelfnr)> onSelected) = 0;
};

inline const TScreenName<IVirtualShelfScreen> kVirtualShelfScreen("TVirtualShelfFr");
