// The result views beside the table: the overview (a card-like row per article with coloured
// badges), the list (taller rows with the article picture and marketing texts, loaded for the
// rows the user reaches) and the gallery (pictures in a grid). They show the result table's rows;
// only the active view is rebuilt after a page, the others when their tab shows next.
#include "app/articles/ArtikelSucheFr.h"

#include "api/ClientModule2.h"
#include "app/articles/ArtikelSucheViewRules.h"
#include "doors/articlecard/ArtikelCard.h"
#include "framework/DayNumber.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/article/ImageGalleryArtikelFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/ScaledPicture.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kUebersichtItemHeight = 90;
constexpr int kImageListItemHeight = 160;
// Leaves 5 above and below in a list row: 160 - 2 * 5 = 150.
constexpr int kPictureSize = 150;
constexpr int kGalleryImageSize = 160;
// The list's picture and text loads at once: fewer than the caller's workers, so that a page of
// the search or another work of the user finds a worker free while pictures load.
constexpr int kLazyLoadsAtOnce = 3;
// Entry k is the text on badge k of kLeadingBadges, and kTrailingTexts pairs with kTrailingBadges
// in the same way. The loops below use fixed counts of 6 and 3, so a new badge means changing both
// arrays and the loops.
const char *const kBadgeTexts[]
        = {"rrohertrag", "rdb", "db", "kennzeichen", "verkaufprov", "altersklasse"};
const char *const kTrailingTexts[] = {"verfbestand", "reserviert", "bestellt"};

// The offset counts from the edge the badge is aligned to, so negative values move it up from the
// bottom and, for a trailing badge, in from the right.
TListItemObject Badge(const QString &name, float width, float height, float x, float y,
                      bool trailing)
{
    TListItemObject o;
    o.name = name;
    o.kind = TItemObjectKind::Image;
    o.width = width;
    o.height = height;
    o.align = trailing ? TItemAlign::Trailing : TItemAlign::Leading;
    o.verticalAlign = TItemAlign::Trailing;
    o.offset = QPointF(x, y);
    return o;
}

// Starts as a copy of the badge, so that the text has the same box; whoever moves or resizes one
// later has to do the same to the other, as InitListViewLayout does.
TListItemObject BadgeText(const TListItemObject &badge, const QString &name, bool white)
{
    TListItemObject o = badge;
    o.name = name;
    o.kind = TItemObjectKind::Text;
    o.fontSize = 13;
    o.textAlign = TItemAlign::Center;
    if (white)
        o.color = Qt::white;
    return o;
}

// The design of both list views; InitListViewLayout places the badges for the width.
std::unique_ptr<TListItemAppearance> ViewAppearance(bool imageList)
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(imageList ? kImageListItemHeight : kUebersichtItemHeight);
    const float bw = imageList ? 40 : 60, bh = 20;
    if (imageList) {
        TListItemObject big;
        big.name = QStringLiteral("img_big");
        big.kind = TItemObjectKind::Image;
        big.width = kPictureSize;
        big.height = kPictureSize;
        big.offset = QPointF(5, 5);
        a->Add(big);
    }
    for (int k = 0; k < 6; ++k) {
        // Starting places only; InitListViewLayout sets x and width again. In the overview badge 2
        // starts at 5 + 2 * 65 = 135.
        const TListItemObject badge
                = Badge(QLatin1String(ArtikelSucheViewRules::kLeadingBadges[k]), bw, bh,
                        (imageList ? 160 : 5) + k * (bw + 5), -5, false);
        a->Add(badge);
        // The first five badges get white text. The sixth, altersklasse, takes its fill from the
        // row or has none, so white could be unreadable there.
        a->Add(BadgeText(badge, QLatin1String(kBadgeTexts[k]), k < 5));
    }
    const float tw = imageList ? 40 : 50, th = imageList ? 20 : 25;
    // Right-hand offsets. The overview keeps these: boxes 50 wide at -115, -60 and -5 stand 5
    // apart. Those of the list are set again by InitListViewLayout.
    const float tx[]
            = {imageList ? -90.f : -115.f, imageList ? -45.f : -60.f, imageList ? 0.f : -5.f};
    for (int k = 0; k < 3; ++k) {
        const TListItemObject badge
                = Badge(QLatin1String(ArtikelSucheViewRules::kTrailingBadges[k]), tw, th, tx[k],
                        imageList ? -5 : -30, true);
        a->Add(badge);
        a->Add(BadgeText(badge, QLatin1String(kTrailingTexts[k]), false));
    }
    TListItemObject bez;
    bez.name = QStringLiteral("bez");
    bez.height = 35;
    bez.fontSize = 15;
    bez.wordWrap = true;
    bez.textVerticalAlign = TItemAlign::Leading;
    bez.offset = QPointF(imageList ? 160 : 5, 3);
    a->Add(bez);
    TListItemObject brutto;
    brutto.name = QStringLiteral("brutto");
    brutto.width = 120;
    brutto.height = 35;
    brutto.fontSize = imageList ? 20 : 18;
    brutto.align = TItemAlign::Trailing;
    brutto.textAlign = TItemAlign::Trailing;
    brutto.textVerticalAlign = TItemAlign::Leading;
    brutto.offset = QPointF(-5, 3);
    a->Add(brutto);
    TListItemObject info;
    info.name = QStringLiteral("info");
    info.isDetailText = true;
    info.fontSize = 11;
    info.height = imageList ? 95 : 25;
    info.offset = QPointF(imageList ? 160 : 5, 35);
    info.wordWrap = imageList;
    info.textVerticalAlign = TItemAlign::Leading;
    a->Add(info);
    return a;
}

// Without NewLoginF the device counts as no tablet.
bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

// The result a picture load hands from the worker to the list. It holds a QImage because a QPixmap
// belongs on the GUI thread.
struct TListPicture
{
    QImage image;
};

} // namespace

// Builds the three tabs once. The views stay empty here; RebuildActiveView and TabControl1Change
// fill them.
void TArtikelSucheFr::CreateResultViews()
{
    const auto makeTab = [this](const QString &caption, int icon) {
        auto *page = new QWidget(TabControl1);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        const QPixmap picture = SourcesDM ? SourcesDM->GetSourceBitmap(icon) : QPixmap();
        TabControl1->addTab(page, QIcon(picture), caption);
        return page;
    };
    if (SourcesDM)
        TabControl1->setTabIcon(TabControl1->indexOf(Tabelle),
                                QIcon(SourcesDM->GetSourceBitmap(112)));
    tabUebersicht = makeTab(QStringLiteral("Übersicht"), 175);
    tabGalerieView = makeTab(QStringLiteral("Galerie"), 108);
    tabImageList = makeTab(QStringLiteral("Liste"), 107);

    const auto makeList = [this](QWidget *page, const char *name, bool imageList) {
        auto *list = new TMListView(page);
        list->setObjectName(QLatin1String(name));
        list->SetItemAppearance(ViewAppearance(imageList));
        // Rows fill the width and never scroll sideways; the badges follow the width.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A scroll area is painted through its viewport, so eventFilter has to watch that and not
        // the list itself.
        list->viewport()->installEventFilter(this);
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
        page->layout()->addWidget(list);
        // The end of a view asks for the search's next page, as the table's last row does.
        list->SetOnLastRawDraw([this] {
            // The table's callback is fetched at each call instead of being kept, so the view
            // follows whatever paging the table has at that moment. The two checks prevent a
            // second request while a page is loading and a request after the last page.
            const TOnLastRawDraw next = gridData->GetOnLastRawDraw();
            if (next && !gridData->GetIsWorking() && !gridData->GetAllLoaded())
                next();
        });
        connect(list, &QAbstractItemView::clicked, this, [this, list](const QModelIndex &index) {
            // The special last item stands for no article, so a click on it selects nothing.
            if (!list->IsSpecialLastItem(index.row()))
                SelectArtikel(index.row());
        });
        return list;
    };
    lvUebersicht = makeList(tabUebersicht, "lvUebersicht", false);
    lvImageList = makeList(tabImageList, "lvImageList", true);

    ImageGalleryArtikelFr1 = new TImageGalleryArtikelFr(tabGalerieView);
    ImageGalleryArtikelFr1->setObjectName(QStringLiteral("ImageGalleryArtikelFr1"));
    tabGalerieView->layout()->addWidget(ImageGalleryArtikelFr1);

    // Connected last, when the pages and views that TabControl1Change works with exist.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] { TabControl1Change(); });
}

bool TArtikelSucheFr::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer is tested first because makeList installs this filter before its result is
    // assigned to the member. The loads are queued before the paint goes on to the base class.
    if (lvImageList && watched == lvImageList->viewport() && event->type() == QEvent::Paint)
        lvImageListPainting();
    // The viewport narrows when the vertical scroll bar appears after the rows came in: the
    // rows and their badges are laid out again for the width left.
    if (event->type() == QEvent::Resize && lvUebersicht && lvImageList
        && (watched == lvUebersicht->viewport() || watched == lvImageList->viewport()))
        InitListViewLayout();
    return TSucheFr::eventFilter(watched, event);
}

// Fits badges, name, price and info text to the present viewport widths. It starts from sizes it
// does not change, such as the row height and the info height, so it can run again at each resize
// without drifting. Both lists must exist.
void TArtikelSucheFr::InitListViewLayout()
{
    const auto usableWidth = [](TMListView *list) {
        // Never negative, even while a hidden or very narrow view reports hardly any width.
        return std::max(0, list->viewport()->width() - 2 * list->spacing());
    };
    TListItemAppearance *over = lvUebersicht->ItemAppearance();
    FImgHeight = int(std::lround(over->Object(QStringLiteral("img_rrohertrag")).height));
    const int wo = usableWidth(lvUebersicht);
    // Six badges with gaps of 5: a width of 605 gives 600 / 6 - 5 = 95, so they start at 5, 105
    // and so on to 505, and the last ends at 600.
    const int w = int(std::lround((wo - 5) / 6.0)) - 5;
    FImgWidth_Uebersicht = std::max(1, w);
    for (int k = 0; k < 6; ++k) {
        for (const QLatin1String name : {QLatin1String(ArtikelSucheViewRules::kLeadingBadges[k]),
                                         QLatin1String(kBadgeTexts[k])}) {
            TListItemObject &o = over->Object(name);
            o.width = float(FImgWidth_Uebersicht);
            o.offset.setX(5 + k * (FImgWidth_Uebersicht + 5));
        }
    }
    // The name ends where the price begins: 605 - 120 = 485.
    over->Object(QStringLiteral("bez")).width
            = float(std::max(0, wo - int(over->Object(QStringLiteral("brutto")).width)));
    lvUebersicht->AppearanceChanged();

    TListItemAppearance *list = lvImageList->ItemAppearance();
    const int wl = usableWidth(lvImageList);
    const bool tablet = IsTablet();
    const int itemHeight = list->ItemHeight();
    // On a tablet the picture has a column of its own, L = 160 - 5 = 155 wide, and the other
    // leading objects start to the right of it. Elsewhere L is 0 and only the info text makes room
    // for the picture.
    const int L = tablet ? itemHeight - 5 : 0;
    TListItemObject &big = list->Object(QStringLiteral("img_big"));
    TListItemObject &info = list->Object(QStringLiteral("info"));
    if (tablet) {
        big.width = big.height = float(itemHeight - 10);
        big.offset = QPointF(0, 5);
        info.offset.setX(L);
        info.width = float(std::max(0, wl - L));
    } else {
        // With the info height of 95 the picture becomes 90 by 85 and the info text starts at x =
        // 95, just past it.
        big.width = info.height - 5;
        big.height = info.height - 10;
        big.offset = QPointF(0, info.offset.y() + 5);
        info.offset.setX(info.height);
        info.width = float(std::max(0, wl - int(info.height)));
    }
    // All nine badges share one line here: on a tablet a width of 1055 gives (1055 - 155) / 9 - 5
    // = 95.
    const int WL = int(std::lround((wl - L) / 9.0)) - 5;
    FImgWidth_Liste = std::max(1, WL);
    TListItemObject &bez = list->Object(QStringLiteral("bez"));
    bez.offset.setX(L);
    bez.width = float(std::max(0, wl - L - int(list->Object(QStringLiteral("brutto")).width)));
    for (int k = 0; k < 6; ++k)
        for (const QLatin1String name : {QLatin1String(ArtikelSucheViewRules::kLeadingBadges[k]),
                                         QLatin1String(kBadgeTexts[k])}) {
            TListItemObject &o = list->Object(name);
            o.width = float(FImgWidth_Liste);
            o.offset.setX(L + k * (FImgWidth_Liste + 5));
        }
    // Counted from the right edge: with a badge width of 95 the offsets are -200, -100 and 0.
    const int trailingX[] = {-2 * (FImgWidth_Liste + 5), -(FImgWidth_Liste + 5), 0};
    for (int k = 0; k < 3; ++k)
        for (const QLatin1String name : {QLatin1String(ArtikelSucheViewRules::kTrailingBadges[k]),
                                         QLatin1String(kTrailingTexts[k])}) {
            TListItemObject &o = list->Object(name);
            o.width = float(FImgWidth_Liste);
            o.offset.setX(trailingX[k]);
        }
    // The objects were changed in place through references, so the list has to be told.
    lvImageList->AppearanceChanged();
}

// Shows the row VirtualTable1 stands on, so the caller has to move the table to the row that
// belongs to AItem first.
void TArtikelSucheFr::RenderListViewItem(TMListView *list, int AItem, int AImg_Width)
{
    // Without DAAL or its common info both switches count as off and the name keeps its normal
    // colour.
    const TCommonInfo *info = DAAL ? DAAL->GetCommonInfo() : nullptr;
    const ArtikelSucheViewRules::TRowContent content = ArtikelSucheViewRules::RowContent(
            VirtualTable1, info && info->show_auslauf, info && info->show_auslist,
            DayNumber::FromDate(PeriodRules::Today()));
    for (auto it = content.texts.cbegin(); it != content.texts.cend(); ++it)
        list->SetItemData(AItem, it.key(), it.value());
    for (auto it = content.fills.cbegin(); it != content.fills.cend(); ++it)
        list->SetItemData(AItem, it.key(), it.value());
    if (content.bezColor.isValid())
        list->SetItemData(AItem, QStringLiteral("bez#color"), content.bezColor);
    Q_UNUSED(AImg_Width); // the fills take the badge objects' width
}

// Clears the flag of the view it fills, so that TabControl1Change does not fill it again. The
// other views keep their flags until their tab shows; for the table tab there is nothing to do.
void TArtikelSucheFr::RebuildActiveView()
{
    QWidget *active = TabControl1->currentWidget();
    if (active == tabUebersicht) {
        fUebersichtNeedLoad = false;
        LoadUebersicht();
    } else if (active == tabImageList) {
        fImageListNeedLoad = false;
        LoadImageList();
    } else if (active == tabGalerieView) {
        fImageGalleryNeedLoad = false;
        LoadImageGallery();
    }
}

void TArtikelSucheFr::LoadUebersicht()
{
    const QString work = QStringLiteral("ArtikelSuche LoadUebersicht");
    if (NewLoginF)
        Host().AddWork(work);
    // The work entry is removed only after the fill has run, and under the captured name, so that
    // it matches the one added.
    ThreadDM->XCall(this, [this, work] {
        FillListView(lvUebersicht, false);
        if (NewLoginF)
            Host().RemoveWork(work);
    });
}

// Goes the way of LoadUebersicht, but the fill also prepares each item for the picture and text
// loads that painting sets off.
void TArtikelSucheFr::LoadImageList()
{
    const QString work = QStringLiteral("ArtikelSuche LoadImageList");
    if (NewLoginF)
        Host().AddWork(work);
    ThreadDM->XCall(this, [this, work] {
        FillListView(lvImageList, true);
        if (NewLoginF)
            Host().RemoveWork(work);
    });
}

// Brings a list up to date with the table, adding only the new rows where it can. A special last
// item closes the list while the search has more pages.
void TArtikelSucheFr::FillListView(TMListView *list, bool isImageList)
{
    // Comes first because the badge widths read further down are set there.
    InitListViewLayout();
    const int rows = VirtualTable1.RecordCount();
    // The special last item is not a table row, so it is left out of the comparison.
    int shown = list->ItemCount();
    if (shown > 0 && list->IsSpecialLastItem(shown - 1))
        --shown;
    // The rows on screen are the table's first rows in the same order: only the new rows are
    // added. Otherwise (a new search, ratings that reordered the rows) the view starts again.
    bool keep = shown <= rows;
    MemField *artnr = VirtualTable1.FindField(QStringLiteral("artnr"));
    // Stops at the first article number that differs. With 200 rows shown and 400 in the table, an
    // equal start means only rows 201 to 400 are added. If rows are shown but the table has no
    // artnr field, nothing can be compared and the view is rebuilt.
    for (int i = 0; keep && i < shown; ++i)
        keep = artnr
               && list->ItemData(i, QStringLiteral("artnr")).toInt() == artnr->VariantAt(i).toInt();
    list->BeginUpdate();
    if (!keep) {
        list->ClearItems();
        shown = 0;
        if (isImageList) {
            // Loads already running cannot be called back; the new generation makes their results
            // be dropped on arrival. fLazyLoadsRunning must not be reset here, because those loads
            // still report to LazyLoadEnded.
            ++fImageListGeneration;
            fLazyLoadedUpTo = 0;
            fLazyLoadsWaiting.clear(); // loads for the items that went
        }
    } else if (list->ItemCount() > shown) {
        // Removed so that the new rows do not end up behind it; it is added again at the end if
        // pages are left.
        list->RemoveSpecialLastItem();
    }
    const int width = isImageList ? FImgWidth_Liste : FImgWidth_Uebersicht;
    // One more than the rows, for the special last item.
    list->ReserveItems(rows + 1);
    // Record numbers start at 1 and items at 0, so record 201 becomes item 200. SetRecNo moves the
    // table itself, and the field reads in this loop go by that position.
    for (int recno = shown + 1; recno <= rows; ++recno) {
        VirtualTable1.SetRecNo(recno);
        const int item = list->AddItem();
        list->SetItemData(item, QStringLiteral("artnr"), artnr ? artnr->AsInteger() : 0);
        RenderListViewItem(list, item, width);
        if (isImageList) {
            const MemField *image = VirtualTable1.FindField(QStringLiteral("imageid"));
            list->SetItemData(item, QStringLiteral("imgid"), image ? image->AsString() : QString());
            // These flags let LoadImageInItem and LoadTexteInItem ask for an item's data once
            // only.
            list->SetItemData(item, QStringLiteral("img_loaded"), false);
            list->SetItemData(item, QStringLiteral("texte_loaded"), false);
            const MemField *farbe = VirtualTable1.FindField(QStringLiteral("farbe"));
            // Extends the name that RenderListViewItem has just set, so it must come after that
            // call.
            if (farbe && !farbe->AsString().isEmpty())
                list->SetItemData(item, QStringLiteral("bez"),
                                  QString(list->ItemData(item, QStringLiteral("bez")).toString()
                                          + QStringLiteral(" - ") + farbe->AsString()));
        } else {
            const MemField *infozeile
                    = VirtualTable1.FindField(QStringLiteral("artikel_infozeile_1"));
            list->SetItemData(item, QStringLiteral("info"),
                              infozeile ? infozeile->AsString() : QString());
        }
    }
    if (rows > 0 && !gridData->GetAllLoaded())
        list->AddSpecialLastItem();
    list->EndUpdate();
}

// Runs at each paint of the list and asks for the pictures and texts of rows reached for the first
// time. Between two scrolls the loop has nothing to do, which keeps painting cheap.
void TArtikelSucheFr::lvImageListPainting()
{
    int count = lvImageList->ItemCount();
    if (count > 0 && lvImageList->IsSpecialLastItem(count - 1))
        --count;
    if (count == 0)
        return;
    const int height = std::max(1, lvImageList->ItemHeight());
    // A viewport of 800 scrolled by 320 gives 1120 / 160 = 7, so items up to 7 are wanted, or up
    // to the last one if there are fewer.
    const int last = std::min(count - 1, (lvImageList->viewport()->height()
                                          + lvImageList->verticalScrollBar()->value())
                                                 / height);
    // Items scrolled past keep what they have; items never reached ask for nothing.
    for (int i = fLazyLoadedUpTo; i <= last; ++i) {
        LoadImageInItem(i);
        LoadTexteInItem(i);
    }
    // Scrolling back must not lower the mark: once item 7 was reached it stays at 8.
    fLazyLoadedUpTo = std::max(fLazyLoadedUpTo, last + 1);
}

void TArtikelSucheFr::LoadImageInItem(int AItem)
{
    if (lvImageList->ItemData(AItem, QStringLiteral("img_loaded")).toBool())
        return;
    // Set before the load is queued, so that the next paint does not ask again. It stays set after
    // a failure too, so a picture is not tried again until the view starts over.
    lvImageList->SetItemData(AItem, QStringLiteral("img_loaded"), true);
    const QString id = lvImageList->ItemData(AItem, QStringLiteral("imgid")).toString();
    if (id.isEmpty())
        return;
    // Captured now and compared when the picture arrives: by then AItem may belong to another
    // article.
    const int generation = fImageListGeneration;
    QueueLazyLoad([this, AItem, id, generation] {
        // Decoded and fitted on the worker: the list draws it as it comes.
        Call<TListPicture>(
                [id](int) {
                    auto picture = std::make_unique<TListPicture>();
                    picture->image = FetchScaledPicture(id, kPictureSize, kPictureSize);
                    return picture;
                },
                [this, AItem, generation](TListPicture *picture) {
                    // Called before the checks, so the place is freed even when the picture is
                    // dropped.
                    LazyLoadEnded();
                    if (generation != fImageListGeneration || picture->image.isNull()
                        || AItem >= lvImageList->ItemCount())
                        return;
                    // The pixmap is made here and not in the worker's part, since it is a GUI
                    // thread object.
                    lvImageList->SetItemData(AItem, QStringLiteral("img_big"),
                                             QPixmap::fromImage(picture->image));
                },
                [this](const Exception &e) {
                    // A failed load has to give its place back as well; after three that did not,
                    // no further load would start.
                    LazyLoadEnded();
                    ExceptionHandling(e);
                },
                QStringLiteral("GetImageStream"));
    });
}

// Works as LoadImageInItem does and shares its queue and places, so a newly reached row can take
// two of them. The texts replace the item's info.
void TArtikelSucheFr::LoadTexteInItem(int AItem)
{
    if (lvImageList->ItemData(AItem, QStringLiteral("texte_loaded")).toBool())
        return;
    lvImageList->SetItemData(AItem, QStringLiteral("texte_loaded"), true);
    const int artnr = lvImageList->ItemData(AItem, QStringLiteral("artnr")).toInt();
    const int generation = fImageListGeneration;
    QueueLazyLoad([this, AItem, artnr, generation] {
        Call<MemTable>(
                [artnr](int) {
                    return CurrentClientModule2()
                            .GetArtikelMethodsDMClient()
                            ->ArtikelMarketingtexte(artnr);
                },
                [this, AItem, generation](MemTable *texts) {
                    LazyLoadEnded();
                    if (!texts || generation != fImageListGeneration
                        || AItem >= lvImageList->ItemCount())
                        return;
                    lvImageList->SetItemData(AItem, QStringLiteral("info"),
                                             ArtikelSucheViewRules::JoinMarketingTexts(*texts));
                },
                [this](const Exception &e) {
                    LazyLoadEnded();
                    ExceptionHandling(e);
                },
                QStringLiteral("marketingtexte"));
    });
}

// First in, first out: rows get their data in the order they were reached.
void TArtikelSucheFr::QueueLazyLoad(std::function<void()> start)
{
    fLazyLoadsWaiting.push_back(std::move(start));
    StartLazyLoads();
}

void TArtikelSucheFr::StartLazyLoads()
{
    while (fLazyLoadsRunning < kLazyLoadsAtOnce && !fLazyLoadsWaiting.empty()) {
        // Taken off the queue and counted before it starts, so that a load which ends at once and
        // comes back here through LazyLoadEnded finds queue and count correct.
        std::function<void()> start = std::move(fLazyLoadsWaiting.front());
        fLazyLoadsWaiting.pop_front();
        ++fLazyLoadsRunning;
        start();
    }
}

// Has to be called exactly once for each load started, whether it succeeds or fails. A missing
// call would lose a place for good, and a second one would let more than kLazyLoadsAtOnce run.
void TArtikelSucheFr::LazyLoadEnded()
{
    --fLazyLoadsRunning;
    StartLazyLoads();
}

void TArtikelSucheFr::LoadImageGallery()
{
    TImageGalleryArtikelFr *gallery = ImageGalleryArtikelFr1;
    // The handlers are set once; everything further down is handed over anew at each load, because
    // the search may have changed.
    if (!fGalleryBound) {
        fGalleryBound = true;
        gallery->OnSelectCell = [this](int index, const QString &) {
            SelectArtikel(index);
        };
        gallery->OnNewPageLoaded = [this](int page, MemTable &ads) {
            NewPageLoaded(page, ads);
        };
    }
    // The gallery's grid takes on the table's paging: the same callback for more rows and the same
    // knowledge of whether any are left. If the grid is no ILoadable, this step is skipped.
    if (auto *paging = dynamic_cast<ILoadable *>(gallery->GridImage())) {
        paging->SetAllLoaded(gridData->GetAllLoaded());
        paging->SetOnLastRawDraw(gridData->GetOnLastRawDraw());
    }
    gallery->Kriterium = FKriterium;
    gallery->SearchText = editSearch->text();
    gallery->PageLength = kPageLength;
    gallery->SetPars(*fPars);
    gallery->SetAddFields(*fAddFields);
    gallery->SetSortKey(*fsortkey);
    gallery->SetImageSize(kGalleryImageSize);
    // Comes last, when criterion, text, filters and sort are those of the search whose rows it is
    // given.
    gallery->InitImages(VirtualTable1);
}

// Adds a page the gallery fetched to the shared result table, so that table and gallery stay in
// step.
void TArtikelSucheFr::NewPageLoaded(int APage, MemTable &ads)
{
    // Page 1 never comes in this way. With a page length of 200, page 3 is ignored once the table
    // has 600 rows, because its rows are already there.
    if (APage <= 1 || VirtualTable1.RecordCount() >= APage * kPageLength || ads.IsEmpty())
        return;
    ClearArtikelArray();
    ads.First();
    FillEx(gridData, VirtualTable1, ads, nullptr, IgnoreFields(),
           [this](QObject *sender) { FieldsCreated(sender); });
    // Makes the table's paging count this page as its own, so that it goes on after it.
    gridData->SetCurrentPage(APage);
    DoAfterResultSet();
}

// Fills a view on the first showing after its flag was set. The flag is cleared first, so
// switching back and forth does not fill it again.
void TArtikelSucheFr::TabControl1Change()
{
    QWidget *active = TabControl1->currentWidget();
    if (active == tabImageList && fImageListNeedLoad) {
        fImageListNeedLoad = false;
        LoadImageList();
    } else if (active == tabGalerieView && fImageGalleryNeedLoad) {
        fImageGalleryNeedLoad = false;
        LoadImageGallery();
    } else if (active == tabUebersicht && fUebersichtNeedLoad) {
        fUebersichtNeedLoad = false;
        LoadUebersicht();
    }
    // The gallery stays usable while its pictures and pages load: no cover while it shows.
    if (NewLoginF)
        Host().SetCoverEnabled(active != tabGalerieView);
}

// Gives the selection of the view on show, or -1 when there is none or the table tab is in front.
int TArtikelSucheFr::ViewSelectedIndex()
{
    QWidget *active = TabControl1->currentWidget();
    if (active == tabUebersicht || active == tabImageList) {
        TMListView *list = active == tabUebersicht ? lvUebersicht : lvImageList;
        const int selected = list->SelectedIndex();
        // List rows start at 0 and the result at 1, so the first row gives 1.
        return selected < 0 ? -1 : selected + 1;
    }
    if (active == tabGalerieView) {
        const int selected = ImageGalleryArtikelFr1->SelectedIndex();
        // The gallery's index is passed on unchanged, and 0 counts as no selection.
        return selected > 0 ? selected : -1;
    }
    return -1;
}

void TArtikelSucheFr::SelectViewsItem(int index)
{
    // A list not yet filled for the latest rows can be shorter than index; it is then left as it
    // is.
    for (TMListView *list : {lvUebersicht, lvImageList})
        if (index < list->ItemCount())
            list->setCurrentIndex(list->model()->index(index, 0));
    ImageGalleryArtikelFr1->SetSelection(index);
}

void TArtikelSucheFr::BindGroupCardEvents(IArtikelCard &card)
{
    // The handlers hold a QPointer, which turns null when this screen is destroyed. An event from
    // a card that outlives the screen then does nothing.
    const QPointer<TArtikelSucheFr> self(this);
    card.SetOnShowWG([self](int groupnr, const QString &groupname, const QString &sort) {
        if (self)
            self->ShowArtikelWG(groupnr, groupname, sort);
    });
    card.SetOnShowGB(
            [self](int groupnr, const QString &groupname, int statgroup, TRangUmsatzTyp typ) {
                if (self)
                    self->ShowGruppenArtikel(groupnr, groupname, statgroup, typ);
            });
    card.SetOnShowPreisGruppen([self](int groupnr, const QString &groupname) {
        if (self)
            self->ShowPreisgruppen(groupnr, groupname);
    });
    card.SetOnShowSortedWGArtikel(
            [self](int groupnr, const QString &groupname, TArtikelOrderByField sort) {
                if (self)
                    self->ShowSortedWGArtikel(groupnr, groupname, sort);
            });
    card.SetOnArtikelBaumClicked([self] {
        if (self)
            self->BaumSucheClicked();
    });
}
