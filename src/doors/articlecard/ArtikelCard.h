#pragma once

#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenName.h"
#include "shared/SearchArtikelTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class MemTable;
class QObject;

// The article card as the other areas see it. The card is opened by its typed name
// kArtikelDetailScreen (IArtikelDetailScreen: LoadArtikel alone, which leaves the search bar
// hidden and swiping off); an opener that needs more (a list to swipe through, the card's
// events) opens it with OpenArtikelCard and gets this interface. The card lives in
// src/app/articlecard and is never included by another area.

// The ranking a "Top" cell of the card stands for.
enum class TRangUmsatzTyp { rutUmsatz, rutMenge, rutRohertrag, rutDB };

// A gross price and a discount chosen in the price calculation; two null values mean that the
// user cancelled.
using TSelectBruttoEvent = std::function<void(const QVariant &brutto, const QVariant &rabatt)>;

// The article detail, loaded for one article number.
class IArtikelDetailScreen
{
public:
    virtual ~IArtikelDetailScreen() = default;
    virtual void LoadArtikel(int artnr) = 0;
};

inline const TScreenName<IArtikelDetailScreen> kArtikelDetailScreen("TArtikelDetailNewFr");

class IArtikelCard : public IArtikelDetailScreen
{
public:
    // Back pressed: the index of the article shown last, so that the opener selects it.
    using TOnChanged = std::function<void(int index)>;
    // The caption block was tapped (third is always empty).
    using TOnShowWG
            = std::function<void(int groupnr, const QString &groupname, const QString &third)>;
    // A "Top" cell was tapped: the group, the index of the chosen statistics group, the ranking.
    using TOnShowGB = std::function<void(int groupnr, const QString &groupname, int statsIndex,
                                         TRangUmsatzTyp typ)>;
    using TOnShowPreisGruppen = std::function<void(int groupnr, const QString &groupname)>;
    using TOnSearchArtikel
            = std::function<void(const QString &searchtext, const QString &kriterium)>;
    using TOnArtikelBaumClicked = std::function<void()>;
    // A code of the compact rank strip was tapped.
    using TOnShowSortedWGArtikel = std::function<void(int groupnr, const QString &groupname,
                                                      TArtikelOrderByField orderby)>;
    // The article's data changed on the server (a stock correction); sender is null.
    using TOnArtikelDataChanged = std::function<void(QObject *sender)>;

    // Keeps a copy of the numbers to swipe through and the index of the article about to be
    // shown; loads nothing (LoadArtikel follows).
    virtual void Init(const QList<int> &artnrarray, int artnrindex) = 0;
    // Set before LoadArtikel: true keeps the search bar hidden even with a list.
    virtual void SetHideSearchPanel(bool value) = 0;
    virtual bool HideSearchPanel() const = 0;
    // The "U-Ant%/rel. S" cell: the group statistics of the article's product group.
    virtual void Layout30Click() = 0;

    virtual void SetOnChanged(TOnChanged handler) = 0;
    virtual void SetOnShowWG(TOnShowWG handler) = 0;
    virtual void SetOnShowGB(TOnShowGB handler) = 0;
    virtual void SetOnShowPreisGruppen(TOnShowPreisGruppen handler) = 0;
    virtual void SetOnSearchArtikel(TOnSearchArtikel handler) = 0;
    virtual void SetOnArtikelBaumClicked(TOnArtikelBaumClicked handler) = 0;
    virtual void SetOnShowSortedWGArtikel(TOnShowSortedWGArtikel handler) = 0;
    virtual void SetOnArtikelDataChanged(TOnArtikelDataChanged handler) = 0;
};

// Opens the article card on the screen stack and hands it to init as the full card interface;
// null when the card is not registered. A registered stand-in that implements only
// IArtikelDetailScreen is opened without init.
inline TServicesFr *OpenArtikelCard(IScreenHost &host, std::function<void(IArtikelCard &)> init)
{
    return host.Open<IArtikelDetailScreen>(
            kArtikelDetailScreen, [init = std::move(init)](IArtikelDetailScreen &screen) {
                if (auto *card = dynamic_cast<IArtikelCard *>(&screen))
                    init(*card);
            });
}
