#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"
#include "shared/AuswertungDSShared.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MemTable;
class QWidget;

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
// card-index list with a period | | `kKarteiPositionList` "TKarteiPositionFr",
// `kKarteiSummenList` "TKarteiSummenFr", `kVerkauferSummenList` "TVerkauferSummenFr"
// (`IKarteiList`, frames) | the sales hub's three card-index tabs | | `kKundenMapScreen` "TMapFr"
// (`IKundenMap`) | the card-index lists (embedded); the ad-hoc analyses (as a screen) |
// | `kBestandChartScreen` "TBestandChartFr" (`IBestandChartScreen`) | the ad-hoc analyses'
// "Alterstruktur" | | `kBestandChartsScreen` "TBestandChartsFr" (`IBestandChartsScreen`) | the
// ad-hoc analyses' "Bestand Charts" | | `kPeriodenChartsScreen` "TPeriodenChartsFr"
// (`IPeriodenChartsScreen`) | the ad-hoc analyses' "Perioden Charts" | | `kPlanChartsScreen`
// "TPlanChartsFr" (`IPlanChartsScreen`) | the ad-hoc analyses' "Plan Charts" |
// The analytics also register the screen of a chart's figures that every chart's menu opens
// (`kChartDataViewerScreen`, gui/framework/ChartDataViewer.h).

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

// A sales-history card-index list (positions, sums per article, sums per salesperson). Openers
// set the group, period, fixed branches or selection handler first, then call Init (or
// InitWithoutOptions, which keeps the group and period it was given and disables the tool bar).
class IKarteiList
{
public:
    // The chosen row: the list's table positioned on it, valid only during the call.
    using TSelectEvent = std::function<void(MemTable &row)>;

    virtual ~IKarteiList() = default;
    virtual void Init() = 0;
    virtual void InitWithoutOptions() = 0;
    // The product group (level 0, id 0: all groups); it survives the next Init.
    virtual void SetCurrentGroup(int level, int id, const QString &caption) = 0;
    // The period as whole days; does not search.
    virtual void SetDateVonBis(const QDateTime &von, const QDateTime &bis) = 0;
    // Adds fixed branches; while there are any, the shared filter's branches are ignored.
    virtual void SetFilListSpec(const QList<int> &branches) = 0;
    // When set, a tapped row goes here instead of opening a detail screen.
    virtual void SetOnSelected(TSelectEvent handler) = 0;
    // Whether the list shows its content with the map button (false: neither grid nor map
    // button).
    virtual bool IsMapRequired() const = 0;
    virtual void SetIsMapRequired(bool value) = 0;
};

// The customer map: marker entries "[name, latitude, longitude, kundnr]" with the name as a
// JSON string; a marker's link opens that customer's record.
class IKundenMap
{
public:
    virtual ~IKundenMap() = default;
    virtual void Init(const QStringList &dests) = 0;
};

inline const TScreenName<IKarteiList> kKarteiPositionList("TKarteiPositionFr");
inline const TScreenName<IKarteiList> kKarteiSummenList("TKarteiSummenFr");
inline const TScreenName<IKarteiList> kVerkauferSummenList("TVerkauferSummenFr");
inline const TScreenName<IKundenMap> kKundenMapScreen("TMapFr");

// The stock of one product group by age class, with a bar per sub-group below; the caption is
// the text of every left-axis label ("" from the ad-hoc analyses). level 0 and id -1: all groups.
class IBestandChartScreen
{
public:
    virtual ~IBestandChartScreen() = default;
    virtual void Init(int level, int id, const QString &acaption) = 0;
};

// Stock against quantity sold of a product group over a period, by make and by price group.
// preislevel is the group level less one: below 0 (all groups) the price-group charts stay
// empty. tage is the ranking period of the price groups' stock deviation.
class IBestandChartsScreen
{
public:
    virtual ~IBestandChartsScreen() = default;
    virtual void Init(TPreisgruppenLevel preislevel, TGruppenLevelAllesGruppe gruppenlevel, int id,
                      TArtikelrankingTage tage, const QDateTime &von, const QDateTime &bis)
            = 0;
};

// This year's month figures of a product group against the previous year; nonalleslevel is the
// group level less one, below 0 for all groups (then the group's shares are not shown).
class IPeriodenChartsScreen
{
public:
    virtual ~IPeriodenChartsScreen() = default;
    virtual void Init(TGruppenLevelGbereichGruppe nonalleslevel,
                      TGruppenLevelAllesGruppe alleslevel, int id, int firma, int filiale)
            = 0;
};

// Actual figures of a product group against a sales plan the user picks.
class IPlanChartsScreen
{
public:
    virtual ~IPlanChartsScreen() = default;
    virtual void Init(TGruppenLevelAllesGruppe level, int id) = 0;
};

inline const TScreenName<IBestandChartScreen> kBestandChartScreen("TBestandChartFr");
inline const TScreenName<IBestandChartsScreen> kBestandChartsScreen("TBestandChartsFr");
inline const TScreenName<IPeriodenChartsScreen> kPeriodenChartsScreen("TPeriodenChartsFr");
inline const TScreenName<IPlanChartsScreen> kPlanChartsScreen("TPlanChartsFr");

inline const TScreenName<IAuswContainerScreen> kAuswContainerScreen("TAuswContainerFr");
inline const TScreenName<IInitScreen> kAnalysenScreen("TAnalysenFr");
inline const TScreenName<IInitScreen> kFilialAnalyseScreen("TFilialAnalyseFr");
inline const TScreenName<IUmsatzUebersichtScreen> kUmsatzUebersichtScreen("TUmsatzUebersichtFr");
inline const TScreenName<IUmsatzDetailScreen> kUmsatzDetailScreen("TUmsatzDetailFr");

// Moved here from the shell's list of screens:
// | kAuswertungScreen | the main menu |
inline const TScreenName<IInitScreen> kAuswertungScreen("TAuswertungMainMenuFr");
