#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The door of sales analytics: the screens other areas open or embed, each with the interface
// through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | `kAuswertungScreen` "TAuswertungMainMenuFr" (`IInitScreen`, gui/framework/ShellScreens.h) | the
// main menu's "Auswertung" (shell) | | `kAuswContainerScreen` "TAuswContainerFr"
// (`IAuswContainerScreen`) | the analytics menu's "Gruppenauswertungen"; the sales hub (by class) |
// | `kAnalysenScreen` "TAnalysenFr" (`IInitScreen`) | the analytics menu's "Ad-hoc-Analysen" |
// | `kFilialAnalyseScreen` "TFilialAnalyseFr" (`IInitScreen`) | the analytics menu's
// "Filialanalyse" | | `kUmsatzUebersichtScreen` "TUmsatzUebersichtFr" (`IUmsatzUebersichtScreen`) |
// the analytics menu's "Tagesübersicht" (`Init()`); the sales hub with its day (`Init(date)`) | |
// `kUmsatzDetailScreen` "TUmsatzDetailFr" (`IUmsatzDetailScreen`) | a figure tapped in the daily
// turnover overview | | gui/blocks `TFilFirmCheckFr`, `TVertriebskanaeleFr` (embedded) | the sales
// hub's document search, the purchase-book search, the analyses, the sales filter | | gui/blocks
// `TKarteiFilterOptionFr`, `TKarteiGruppenFr` (shared, `KarteiOptions`) | the card-index lists, the
// analytics menu, the turnover screens, the analysis container | | gui/blocks `TKundSettingsDM`
// (`KundSettingsDM`, `TPeriod`) | start-up; the customer record (`InitTabIndex`); whoever opens a
// card-index list with a period |

// One group of a product-group path: its level (1 business area to 4 goods group), id and name.
struct TUmsatzGruppe
{
    int level = 0;
    int id = 0;
    QString caption;
};
using TUmsatzGruppen = QList<TUmsatzGruppe>;

// The analysis container of the group analyses, opened on a product group.
class IAuswContainerScreen
{
public:
    virtual ~IAuswContainerScreen() = default;
    virtual void SetCurrentGroup(int level, int id, const QString &caption) = 0;
};

// The daily turnover overview: today from the menu, a given day from the sales hub.
class IUmsatzUebersichtScreen
{
public:
    virtual ~IUmsatzUebersichtScreen() = default;
    // Today, 00:00 to 00:00 of the next day.
    virtual void Init() = 0;
    // That day as a whole day (00:00 to 23:59).
    virtual void Init(const QDate &ADate) = 0;
};

// The turnover detail of one figure of a group, opened from the overview. It hands its group
// path back through the back handler; the overview then closes it.
class IUmsatzDetailScreen
{
public:
    using TBackClicked = std::function<void(const TUmsatzGruppen &AGruppenList)>;

    virtual ~IUmsatzDetailScreen() = default;
    virtual void InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                            const QDateTime &AVJVon, const QDateTime &AVJBis,
                            const QString &AUmsatzStr, const QString &AFieldName,
                            const QList<int> &AGroupList, const TUmsatzGruppen &AGruppenList)
            = 0;
    virtual void SetOnBackClicked(TBackClicked handler) = 0;
};

inline const TScreenName<IAuswContainerScreen> kAuswContainerScreen("TAuswContainerFr");
inline const TScreenName<IInitScreen> kAnalysenScreen("TAnalysenFr");
inline const TScreenName<IInitScreen> kFilialAnalyseScreen("TFilialAnalyseFr");
inline const TScreenName<IUmsatzUebersichtScreen> kUmsatzUebersichtScreen("TUmsatzUebersichtFr");
inline const TScreenName<IUmsatzDetailScreen> kUmsatzDetailScreen("TUmsatzDetailFr");

// Moved here from the shell's list of screens:
// | kAuswertungScreen | the main menu |
inline const TScreenName<IInitScreen> kAuswertungScreen("TAuswertungMainMenuFr");
