#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <array>

class QScrollArea;
class TAnalyseChartFr;
class TArtStNumsatzChartFr;
class TArtStNumsStackChartFr;
class TArtStatBestBrutChartFr;
class TVerfugLagerChartFr;
class TVerfugbarChartFr;

// "Art.Statistiken": seven charts about the articles of one product group, seen from one article
// of it, one below the other on a scrolling page. Six loads start at once; each answer fills
// only its own chart (one shared answer fills both polar charts). A tapped point or slice opens
// its article's card while linking is on; the header button switches linking (picture 4 on,
// 5 off).
class TArtStatChartsFr : public TVelkoraFr, public IArtStatChartsScreen, public ISpecialButton
{
    Q_OBJECT

public:
    explicit TArtStatChartsFr(QWidget *owner = nullptr);
    ~TArtStatChartsFr() override;

    void Init(TGruppenLevelAllesGruppe level, int id, int filiale, TArtikelrankingTage tage,
              int artnr) override;
    QString FrameCaption() override;

    void InitSpecButt(QAbstractButton *Button) override;
    void SpecButtClicked(QAbstractButton *Button) override;
    // Taps on the charts open articles or not.
    void ToggleChartsClickability(bool AClickable);

    // The seven charts, top to bottom.
    std::array<TAnalyseChartFr *, 7> Charts() const;

    TArtStNumsatzChartFr *ArtStNumsatzChartFr1, *ArtStNumsatzChartFr2;
    TVerfugLagerChartFr *VerfugLagerChartFr1;
    TArtStatBestBrutChartFr *ArtStatBestBrutChartFr1;
    TArtStNumsStackChartFr *ArtStNumsStackChartFr1;
    TVerfugbarChartFr *VerfugbarChartFr1, *VerfugbarChartFr2;
    QScrollArea *ScrollBox;
    MemTable VT2Verfug; // the shared rows of the two polar charts
    int fLinkImage = 4; // the header button's picture: 4 linking on, 5 off

private:
    void LoadVerfugbar(int level, int id, int filiale, int tage);

    quint64 fVerfugLoad = 0;
};
