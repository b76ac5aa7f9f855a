/*
 * Stacks seven charts about one group of articles on a scrolling page and feeds them from one
 * Init. Five of them are handed the group, branch and days directly, while the two polar charts at
 * the bottom share a single load, whose answer is copied into VT2Verfug and given to both.
 * Charts() lists the seven in page order, and the naming, the heights and the switch for opening
 * an article all run over it. That switch hangs on a button whose picture number, fLinkImage, is
 * also its state.
 */
#include "app/analytics/ArtStatChartsFr.h"

#include "app/analytics/ArtStNumsStackChartFr.h"
#include "app/analytics/ArtStNumsatzChartFr.h"
#include "app/analytics/ArtStatBestBrutChartFr.h"
#include "app/analytics/ArtStatLoads.h"
#include "app/analytics/VerfugLagerChartFr.h"
#include "app/analytics/VerfugbarChartFr.h"
#include "gui/framework/SourcesDM.h"
#include "services/DataSnapAccessDM.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

constexpr int kChartHeight = 450;
constexpr int kPolarChartHeight = 500;
constexpr int kChartGap = 3;
// The page behind the charts, seen in the gaps between them.
const QColor kPageBackground(Qt::black);

} // namespace

TArtStatChartsFr::TArtStatChartsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VT2Verfug(QStringLiteral("VT2Verfug"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The page follows the width of the viewport. With the horizontal bar off and fixed chart
    // heights, it scrolls up and down only.
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    layout->addWidget(ScrollBox);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ChartPage"));
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, kPageBackground);
    page->setPalette(background);
    auto *charts = new QVBoxLayout(page);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(kChartGap);
    ArtStNumsatzChartFr1 = new TArtStNumsatzChartFr(page);
    ArtStNumsatzChartFr2 = new TArtStNumsatzChartFr(page);
    VerfugLagerChartFr1 = new TVerfugLagerChartFr(page);
    ArtStatBestBrutChartFr1 = new TArtStatBestBrutChartFr(page);
    ArtStNumsStackChartFr1 = new TArtStNumsStackChartFr(page);
    VerfugbarChartFr1 = new TVerfugbarChartFr(page);
    VerfugbarChartFr2 = new TVerfugbarChartFr(page);
    // The names are matched to Charts() by position, so both lists need the same order and length;
    // a chart without a name here would make the loop read past the end.
    const char *const names[]
            = {"ArtStNumsatzChartFr1",    "ArtStNumsatzChartFr2",   "VerfugLagerChartFr1",
               "ArtStatBestBrutChartFr1", "ArtStNumsStackChartFr1", "VerfugbarChartFr1",
               "VerfugbarChartFr2"};
    int i = 0;
    for (TAnalyseChartFr *chart : Charts()) {
        chart->setObjectName(QLatin1String(names[i++]));
        const bool polar = chart == VerfugbarChartFr1 || chart == VerfugbarChartFr2;
        chart->setFixedHeight(polar ? kPolarChartHeight : kChartHeight);
        charts->addWidget(chart);
    }
    // Spare height on a tall window collects below the last chart.
    charts->addStretch(1);
    // Handed over once its layout is filled; from here the scroll area owns the page and, through
    // it, the charts.
    ScrollBox->setWidget(page);
    // Lets a drag with the left mouse button scroll the page as a finger would.
    QScroller::grabGesture(ScrollBox->viewport(), QScroller::LeftMouseButtonGesture);
}

TArtStatChartsFr::~TArtStatChartsFr() = default;

std::array<TAnalyseChartFr *, 7> TArtStatChartsFr::Charts() const
{
    return {ArtStNumsatzChartFr1,    ArtStNumsatzChartFr2,   VerfugLagerChartFr1,
            ArtStatBestBrutChartFr1, ArtStNumsStackChartFr1, VerfugbarChartFr1,
            VerfugbarChartFr2};
}

QString TArtStatChartsFr::FrameCaption()
{
    return QStringLiteral("Art.Statistiken");
}

void TArtStatChartsFr::Init(TGruppenLevelAllesGruppe level, int id, int filiale,
                            TArtikelrankingTage tage, int artnr)
{
    const int lvl = int(level), days = int(tage);
    // The stock charts show the session's branch, whatever branch the card was set to.
    const int current = DAAL ? DAAL->GetCurrentFiliale() : filiale;
    VerfugLagerChartFr1->Init(lvl, id, current, days);
    ArtStatBestBrutChartFr1->Init(lvl, id, current, days);
    ArtStNumsStackChartFr1->Init(lvl, id, filiale, days, artnr);
    // The two pies differ only in the order asked for, which also words their titles.
    ArtStNumsatzChartFr1->Init(lvl, id, filiale, days, int(TArtikelstatistikenOrderBy::aobNUmsatz));
    ArtStNumsatzChartFr2->Init(lvl, id, filiale, days, int(TArtikelstatistikenOrderBy::aobBrutto));
    // Both polar charts receive the same rows, so this value is what the screen sets differently
    // on the second one. It is in place before the load that fills them starts.
    VerfugbarChartFr2->ftyp = 1;
    LoadVerfugbar(lvl, id, filiale, days);
}

// One load for both polar charts.
void TArtStatChartsFr::LoadVerfugbar(int level, int id, int filiale, int tage)
{
    const TArtStatRequest request{.level = level,
                                  .id = id,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = int(TArtikelstatistikenOrderBy::aobBrutto),
                                  .verfbestandfilter = true,
                                  .mengefilter = true};
    // Numbers the request so that only the latest one counts. If a second Init raises the counter
    // from 1 to 2 while the first load is under way, the answer numbered 1 no longer matches and
    // is dropped.
    const quint64 load = ++fVerfugLoad;
    Call<MemTable>([request](int) { return FetchArtikelstatistiken(request); },
                   [this, load](MemTable *ds) {
                       // An outdated or null answer leaves both charts as they are.
                       if (load != fVerfugLoad || !ds)
                           return;
                       VT2Verfug.CopyFrom(*ds);
                       VerfugbarChartFr1->Init(VT2Verfug);
                       VerfugbarChartFr2->Init(VT2Verfug);
                   },
                   request.MethodName());
}

void TArtStatChartsFr::InitSpecButt(QAbstractButton *Button)
{
    Button->setText(QString());
    Button->setToolTip(QStringLiteral("Artikel verlinken"));
    if (SourcesDM)
        Button->setIcon(QIcon(SourcesDM->GetSourceBitmap(fLinkImage)));
}

void TArtStatChartsFr::SpecButtClicked(QAbstractButton *Button)
{
    // Flips between pictures 4 and 5; any value other than 4 becomes 4. Articles can be opened
    // from the charts while it is 4.
    fLinkImage = fLinkImage == 4 ? 5 : 4;
    if (Button && SourcesDM)
        Button->setIcon(QIcon(SourcesDM->GetSourceBitmap(fLinkImage)));
    ToggleChartsClickability(fLinkImage == 4);
}

void TArtStatChartsFr::ToggleChartsClickability(bool AClickable)
{
    // The charts hold the opposite flag, hence the negation.
    for (TAnalyseChartFr *chart : Charts())
        chart->fDisableGotoArtDetail = !AClickable;
}
