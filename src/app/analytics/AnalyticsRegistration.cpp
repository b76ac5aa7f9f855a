/*
 * Enters the screens of sales analytics into the shared screen registry, each as a pair of a
 * screen class and a key constant. The class is passed as a template argument and the key as the
 * only value, so the pairing on each line is all that links the two here.
 */
#include "app/analytics/AnalyticsRegistration.h"

#include "app/analytics/AnalysenFr.h"
#include "app/analytics/ArtStatChartsFr.h"
#include "app/analytics/AuswContainerFr.h"
#include "app/analytics/AuswertungMainMenuFr.h"
#include "app/analytics/BestandChartFr.h"
#include "app/analytics/BestandChartsFr.h"
#include "app/analytics/ChartDataViewerFr.h"
#include "app/analytics/FilialAnalyseFr.h"
#include "app/analytics/MapFr.h"
#include "app/analytics/PeriodenChartsFr.h"
#include "app/analytics/PlanChartsFr.h"
#include "app/analytics/UmsatzDetailFr.h"
#include "app/analytics/UmsatzUebersichtFr.h"
#include "app/analytics/VerkauferSummenFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/kartei/KarteiPositionFr.h"
#include "gui/blocks/kartei/KarteiSummenFr.h"
#include "gui/framework/ChartDataViewer.h"
#include "gui/framework/ScreenRegistry.h"

// A new analytics screen needs a line here with a key of its own; in this list no key and no class
// occurs twice.
void RegisterAnalyticsScreens()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TAuswertungMainMenuFr>(kAuswertungScreen);
    registry.Register<TAuswContainerFr>(kAuswContainerScreen);
    registry.Register<TFilialAnalyseFr>(kFilialAnalyseScreen);
    registry.Register<TUmsatzUebersichtFr>(kUmsatzUebersichtScreen);
    registry.Register<TUmsatzDetailFr>(kUmsatzDetailScreen);
    registry.Register<TKarteiPositionFr>(kKarteiPositionList);
    registry.Register<TKarteiSummenFr>(kKarteiSummenList);
    registry.Register<TVerkauferSummenFr>(kVerkauferSummenList);
    registry.Register<TMapFr>(kKundenMapScreen);
    registry.Register<TChartDataViewerFr>(kChartDataViewerScreen);
    // This class and its key differ from the next pair by a single "s", so a mix-up of the two
    // lines is easy to miss.
    registry.Register<TBestandChartFr>(kBestandChartScreen);
    registry.Register<TBestandChartsFr>(kBestandChartsScreen);
    registry.Register<TPeriodenChartsFr>(kPeriodenChartsScreen);
    registry.Register<TPlanChartsFr>(kPlanChartsScreen);
    registry.Register<TArtStatChartsFr>(kArtStatChartsScreen);
    registry.Register<TAnalysenFr>(kAnalysenScreen);
}
