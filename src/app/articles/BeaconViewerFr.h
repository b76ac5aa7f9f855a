#pragma once

#include "doors/articles/ArticlesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/beacons/BeaconSource.h"

#include <vector>

class QScrollArea;
class TMListView;

// Articles by standing near a shelf: for every beacon in range, a list of the product groups
// of the sales areas the server links to it. The lists are rebuilt only when another beacon
// becomes the nearest; tapping a group opens the article search on it as the new root screen.
class TBeaconViewerFr : public TVelkoraFr, public IBeaconViewerScreen
{
    Q_OBJECT

public:
    // Each list is this high per row, plus one row.
    static constexpr int kRowHeight = 44;

    explicit TBeaconViewerFr(QWidget *AOwner = nullptr);
    ~TBeaconViewerFr() override;

    // Subscribes to the beacon module, which switches the scanner on.
    void Start() override;
    void BeaconListUpdated(const IBeacon &ABeacon, const TBeaconList &CurrentBeaconList);
    void Init(const TBeaconList &aBeacons);
    void ListViewItemClicked(TMListView *Sender, int AItem);

    const std::vector<TMListView *> &ListViews() const { return fLVArray; }
    IBeacon CurrentBeacon() const { return fCurrentBeacon; }

    QScrollArea *ScrollBox;
    QWidget *PanelListView;

private:
    void CreateListViews(const TBeaconList &aBeacons);
    void GetBeaconFlaeche(int index, const IBeacon &beacon);
    void GetFlaechenGruppen(int index, int flaechenr, quint16 minor);
    void UpdatePanelHeight();

    std::vector<TMListView *> fLVArray;
    IBeacon fCurrentBeacon;
    IBeacon fLastBeacon;
    IBeacon fBeacon;
    QString fFlaechenName;
    // The lists of one rebuild; answers for the lists of an earlier one are dropped.
    int fBuild = 0;
    bool fSubscribed = false;
};
