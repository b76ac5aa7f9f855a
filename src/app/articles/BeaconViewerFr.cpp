/*
 * Shows one list of article groups for each beacon in range and opens the article search for a
 * tapped group. Beacon events, and the beacons already known at Start, lead to Init, which
 * rebuilds the lists when the nearest beacon changes. Two chained background calls then fill each
 * list: first the areas of the beacon, then the groups of each area. Because answers can arrive
 * after a rebuild, each carries the value of fBuild from its request and is dropped if that has
 * moved on. List positions in fLVArray match the beacon positions of the same build.
 */
#include "app/articles/BeaconViewerFr.h"

#include "api/ClientModule2.h"
#include "doors/articles/ArtikelSucheEntry.h"
#include "framework/Exception.h"
#include "gui/blocks/article/ArticleRows.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/ListView.h"
#include "services/BeaconDM.h"

#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// The object names link to the item data: "Detail" is the key under which GetFlaechenGruppen
// stores the beacon's minor number. The detail text sits at the right edge, inset by 8 like the
// text on the left.
std::unique_ptr<TListItemAppearance> GroupRowAppearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(TBeaconViewerFr::kRowHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.offset = QPointF(8, 0);
    a->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.isDetailText = true;
    detail.width = 80;
    detail.align = TItemAlign::Trailing;
    detail.textAlign = TItemAlign::Trailing;
    detail.offset = QPointF(-8, 0);
    a->Add(detail);
    return a;
}

// A background call returns a single object, so the group rows and the area name that come from
// the same request travel together.
struct TGroupsObj
{
    std::unique_ptr<MemTable> rows;
    QString name;
};

} // namespace

TBeaconViewerFr::TBeaconViewerFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(ScrollBox->viewport(), QScroller::LeftMouseButtonGesture);
    // Created without a parent; setWidget below makes the scroll area its owner.
    PanelListView = new QWidget;
    PanelListView->setObjectName(QStringLiteral("PanelListView"));
    auto *panelLayout = new QVBoxLayout(PanelListView);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The stretch takes the spare height, keeping the lists together at the top. CreateListViews
    // inserts them ahead of it.
    panelLayout->addStretch(1);
    ScrollBox->setWidget(PanelListView);
    layout->addWidget(ScrollBox);
}

TBeaconViewerFr::~TBeaconViewerFr()
{
    // The registered handler captures this object, so it must be removed before the object goes.
    // BeaconDM may already be gone by then, hence the second check.
    if (fSubscribed && BeaconDM)
        BeaconDM->RemoveBeaconFoundEventHandler(this);
}

void TBeaconViewerFr::Start()
{
    VASSERT(BeaconDM != nullptr);
    BeaconDM->AddBeaconFoundEventHandler(this,
                                         [this](const IBeacon &beacon, const TBeaconList &beacons) {
                                             BeaconListUpdated(beacon, beacons);
                                         });
    fSubscribed = true;
    // Beacons already in range when the browser opens count as found.
    const TBeaconList inRange = BeaconDM->Beacon1().InRange();
    if (!inRange.empty())
        Init(inRange);
}

void TBeaconViewerFr::BeaconListUpdated(const IBeacon &, const TBeaconList &CurrentBeaconList)
{
    Init(CurrentBeaconList);
}

void TBeaconViewerFr::Init(const TBeaconList &aBeacons)
{
    IBeacon nearest;
    // Without a nearest beacon the lists on screen stay as they are, and so does fLastBeacon: if
    // the same beacon becomes nearest again, nothing is rebuilt.
    if (!TBeaconDM::TryGetNearestBeacon(aBeacons, nearest))
        return;
    fCurrentBeacon = nearest;
    // The same nearest beacon keeps its lists, even when others came or went.
    if (fLastBeacon && fLastBeacon == fCurrentBeacon)
        return;
    fLastBeacon = fCurrentBeacon;
    // The lists must exist before the requests start, since the answers find their list by index.
    CreateListViews(aBeacons);
    for (size_t i = 0; i < aBeacons.size(); ++i)
        GetBeaconFlaeche(int(i), aBeacons[i]);
    UpdatePanelHeight();
}

void TBeaconViewerFr::CreateListViews(const TBeaconList &aBeacons)
{
    // Invalidates all requests still under way. Their index refers to the old lists and could now
    // hit another beacon's list or lie past the end.
    ++fBuild;
    // Deleting a widget also takes it out of its layout, so only the pointers remain to be
    // cleared.
    for (TMListView *lv : fLVArray)
        delete lv;
    fLVArray.clear();
    auto *panelLayout = static_cast<QVBoxLayout *>(PanelListView->layout());
    for (size_t i = 0; i < aBeacons.size(); ++i) {
        auto *lv = new TMListView(PanelListView);
        lv->setObjectName(QStringLiteral("lvBeacon%1").arg(i));
        lv->SetItemAppearance(GroupRowAppearance());
        lv->SetTopAligned(true);
        lv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lv->setFixedHeight(kRowHeight);
        // The list is one row taller than its groups; that row shows the screen's background,
        // a gap that sets one beacon's groups apart from the next beacon's.
        lv->viewport()->setBackgroundRole(QPalette::Window);
        ArticleRows::WatchRowGestures(
                lv, [this, lv](int row, int) { ListViewItemClicked(lv, row); }, {});
        // Position i keeps the order of the beacons and stays ahead of the closing stretch.
        panelLayout->insertWidget(int(i), lv);
        fLVArray.push_back(lv);
    }
}

void TBeaconViewerFr::UpdatePanelHeight()
{
    int height = 0;
    for (TMListView *lv : fLVArray)
        height += lv->height();
    // The scroll area resizes the panel to its viewport but not below this minimum, so scrolling
    // begins once the lists together are taller than the viewport.
    PanelListView->setMinimumHeight(height);
}

void TBeaconViewerFr::GetBeaconFlaeche(int index, const IBeacon &beacon)
{
    fBeacon = beacon;
    fLVArray[size_t(index)]->ClearItems();
    // Read out here so that the background function works on plain copies and does not touch the
    // beacon object.
    const QString uuid = beacon->ProximityUUIDText();
    const int major = beacon->major;
    const int minor = beacon->minor;
    const int build = fBuild;
    Call<MemTable>(
            [uuid, major, minor](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->BeaconFlaechen(
                        uuid, major, minor);
            },
            [this, index, build, minor](MemTable *areas) {
                if (!areas || build != fBuild)
                    return;
                // One further request per area. They all append to the same list, so a beacon with
                // two areas shows the groups of both.
                for (areas->First(); !areas->Eof(); areas->Next())
                    GetFlaechenGruppen(index,
                                       areas->FieldByName(QStringLiteral("flaechenr")).AsInteger(),
                                       quint16(minor));
            },
            QStringLiteral("beaconflaechen"));
}

void TBeaconViewerFr::GetFlaechenGruppen(int index, int flaechenr, quint16 minor)
{
    const int build = fBuild;
    Call<TGroupsObj>(
            [flaechenr](int) {
                auto res = std::make_unique<TGroupsObj>();
                res->rows = CurrentClientModule2().GetCommonMethodsDMClient()->FlaechenGruppen(
                        flaechenr, res->name);
                return res;
            },
            [this, index, build, minor](TGroupsObj *res) {
                // Checked again, because the lists may have been rebuilt between the area answer
                // and this one.
                if (!res || !res->rows || build != fBuild)
                    return;
                fFlaechenName = res->name;
                TMListView *lv = fLVArray[size_t(index)];
                MemTable &rows = *res->rows;
                lv->BeginUpdate();
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    const int item
                            = lv->AddItem(TItemPurpose::None,
                                          rows.FieldByName(QStringLiteral("name")).AsString());
                    lv->SetItemData(item, QStringLiteral("level"),
                                    rows.FieldByName(QStringLiteral("level")).AsInteger());
                    lv->SetItemData(item, QStringLiteral("id"),
                                    rows.FieldByName(QStringLiteral("id")).AsString());
                    lv->SetItemData(item, QStringLiteral("Detail"), QString::number(minor));
                }
                lv->EndUpdate();
                // From every row the list holds: with several areas, the last answer's rows
                // alone would hide the earlier areas' groups below the list's edge.
                lv->setFixedHeight(kRowHeight * (1 + lv->ItemCount()));
                // The list has just changed its height, for example to four rows for three groups,
                // and the panel's minimum is the sum of these heights.
                UpdatePanelHeight();
            },
            QStringLiteral("flaechengruppen"));
}

// Looks up the groups above the tapped one and opens the search with the whole path. Everything
// needed from the row is read before the request, and the answer uses neither the list nor this
// object, so a rebuild in between does no harm.
void TBeaconViewerFr::ListViewItemClicked(TMListView *Sender, int AItem)
{
    if (!Sender || AItem < 0 || AItem >= Sender->ItemCount())
        return;
    const QVariant idData = Sender->ItemData(AItem, QStringLiteral("id"));
    if (!idData.isValid())
        return;
    // The id is stored as text; text that is not a number becomes 0.
    const int id = idData.toString().toInt();
    const int level = Sender->ItemData(AItem, QStringLiteral("level")).toInt();
    const QString name = Sender->Item(AItem).text;
    Call<MemTable>(
            [level, id](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GruppenInfo(level, id);
            },
            [id, name](MemTable *path) {
                if (!path)
                    return;
                TGroupID groups;
                groups.Reset();
                // Counts the path rows and ends on the first free position, which the tapped group
                // takes. With two rows above it they fill 0 and 1 and the group goes to 2; with an
                // empty path it goes to 0.
                int k = 0;
                for (path->First(); !path->Eof(); path->Next(), ++k)
                    groups.SetGroupValue(
                            k, path->FieldByName(QStringLiteral("ID")).AsInteger(),
                            path->FieldByName(QStringLiteral("Bezeichnung")).AsString());
                groups.SetGroupValue(k, id, name);
                ArtikelSucheEntry::Open(
                        ArtikelSucheEntry::TPlace::AsRoot,
                        [groups](IArtikelSucheEntry &search) { search.InitBaumSuche(groups); });
            },
            QStringLiteral("gruppeninfo"));
}
