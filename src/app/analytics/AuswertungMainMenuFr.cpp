#include "app/analytics/AuswertungMainMenuFr.h"

#include "doors/analytics/AnalyticsDoor.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"

#include <QListWidget>
#include <QPointer>
#include <QScroller>
#include <QVBoxLayout>

namespace {

struct TEntry
{
    const char *right;
    const char *caption;
    const char *icon;
    QString className;
};

// The entries in their fixed order, each behind its named right.
const std::array<TEntry, 4> &MenuEntries()
{
    static const std::array<TEntry, 4> entries{{
            {"Gruppenauswertung", "Gruppenauswertungen", "chart_pie 64x64",
             kAuswContainerScreen.ClassName()},
            {"Ad-hoc-Analysen", "Ad-hoc-Analysen", "chart_area 64x64", kAnalysenScreen.ClassName()},
            {"Filialanalyse", "Filialanalyse", "Chart_pie_houses 64x64",
             kFilialAnalyseScreen.ClassName()},
            {"Tagesuebersicht", "Tagesübersicht", "Spreadsheed_chart 64x64",
             kUmsatzUebersichtScreen.ClassName()},
    }};
    return entries;
}

QListWidget *MenuList(QWidget *parent, const QString &name, int itemHeight)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(Style::TextFont());
    list->setIconSize(QSize(60, 60));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setProperty("itemHeight", itemHeight);
    QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    return list;
}

QListWidgetItem *AddItem(QListWidget *list, const QString &caption, const char *icon, int tag)
{
    QPixmap picture = SourcesDM ? SourcesDM->GetSourceBitmap(QLatin1String(icon)) : QPixmap();
    auto *item = new QListWidgetItem(QIcon(picture), caption, list);
    item->setData(Qt::UserRole, tag);
    item->setSizeHint(QSize(0, list->property("itemHeight").toInt()));
    return item;
}

} // namespace

// --- TAuswertungMainMenuFr -----------------------------------------------------------------------

TAuswertungMainMenuFr::TAuswertungMainMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto *box = new QVBoxLayout(Rectangle1);
    box->setContentsMargins(0, 0, 0, 0);
    ListMainMenu = MenuList(Rectangle1, QStringLiteral("ListMainMenu"), 100);
    box->addWidget(ListMainMenu);
    outer->addWidget(Rectangle1);
    outer->addStretch(0);
    connect(ListMainMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListMainMenuItemClick(item); });
}

TAuswertungMainMenuFr::~TAuswertungMainMenuFr() = default;

void TAuswertungMainMenuFr::Init()
{
    KarteiOptions::InitKarteiOptions(Host());
    // As wide as the main menu's panel; the whole width where there is none (a phone).
    if (QWidget *side = Host().SideMenuContent(); side && side->width() > 0)
        Rectangle1->setMaximumWidth(side->width());
    ListMainMenu->clear();
    for (const TEntry &entry : MenuEntries()) {
        if (!TScreenRegistry::Instance().IsRegistered(entry.className))
            continue;
        if (!DAAL || !DAAL->HasAccess(QLatin1String(entry.right)))
            continue;
        // Each row opens its screen, which the row names for whoever walks the screens.
        ScreenEntries::BindRow(
                AddItem(ListMainMenu, QString::fromUtf8(entry.caption), entry.icon, 0),
                entry.className);
    }
}

QStringList TAuswertungMainMenuFr::Entries() const
{
    QStringList out;
    for (int i = 0; i < ListMainMenu->count(); ++i)
        out << ListMainMenu->item(i)->text();
    return out;
}

void TAuswertungMainMenuFr::ListMainMenuItemClick(QListWidgetItem *AItem)
{
    if (!AItem)
        return;
    const QString caption = AItem->text();
    if (caption == QLatin1String("Gruppenauswertungen"))
        Host().Open(kAuswContainerScreen);
    else if (caption == QLatin1String("Ad-hoc-Analysen"))
        Host().Open<IInitScreen>(kAnalysenScreen, [](IInitScreen &s) { s.Init(); });
    else if (caption == QStringLiteral("Tagesübersicht"))
        Host().Open<IUmsatzUebersichtScreen>(kUmsatzUebersichtScreen,
                                             [](IUmsatzUebersichtScreen &s) { s.Init(); });
    else if (caption == QLatin1String("Filialanalyse"))
        Host().Open<IInitScreen>(kFilialAnalyseScreen, [](IInitScreen &s) { s.Init(); });
}

// --- TAuswertungGruppenMenuFr --------------------------------------------------------------------

const std::array<const char *, 14> TAuswertungGruppenMenuFr::GruppenCaption{
        "Planvergleich",
        "Fabrikatsauswertung",
        "Verkäuferauswertung",
        "Artikelranking",
        "Filialauswertung",
        "Frequenzanalyse",
        "Kurzfristige",
        "Periodenvergleich",
        "Verkäuferprovisionierung",
        "Umsatzübersicht",
        "PLZ-Analyse",
        "Alterstruktur",
        "Untergeordnete Alterstruktur",
        "Filialvergleich"};

namespace {
const std::array<const char *, 14> kGruppenIcons{"chart_bar 64x64",
                                                 "shopping_basket_full_certificate 64x64",
                                                 "businesspeople_level 64x64",
                                                 "sort_19_ascending_certificate 64x64",
                                                 "office_building_data 64x64",
                                                 "chart_step_clock 64x64",
                                                 "clock_back_level 64x64",
                                                 "calendar_52_edit 64x64",
                                                 "businesspeople2_percent64x64",
                                                 "calendar_31_sum 64x64",
                                                 "earth_clock 64x64",
                                                 "spreadsheed_chart_clock 64x64",
                                                 "spreadsheed_sort_ascending_clock 64x64",
                                                 "office_building2_sum 64x64"};
}

TAuswertungGruppenMenuFr::TAuswertungGruppenMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListGruppenMenu = MenuList(this, QStringLiteral("ListGruppenMenu"), 70);
    layout->addWidget(ListGruppenMenu);
    connect(ListGruppenMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListGruppenMenuItemClick(item); });
}

TAuswertungGruppenMenuFr::~TAuswertungGruppenMenuFr() = default;

void TAuswertungGruppenMenuFr::Init()
{
    ListGruppenMenu->setUpdatesEnabled(false);
    ListGruppenMenu->clear();
    for (int typ = 0; typ < int(GruppenCaption.size()); ++typ)
        AddItem(ListGruppenMenu, QString::fromUtf8(GruppenCaption[size_t(typ)]),
                kGruppenIcons[size_t(typ)], typ);
    ListGruppenMenu->setUpdatesEnabled(true);
}

void TAuswertungGruppenMenuFr::ListGruppenMenuItemClick(QListWidgetItem *AItem)
{
    if (!AItem || !ThreadDM)
        return;
    const int typ = AItem->data(Qt::UserRole).toInt();
    // The tap returns at once; the container swaps its view afterwards. A menu that has gone
    // (or was closed) by then drops the tap.
    ThreadDM->XCall(this, [menu = QPointer<TAuswertungGruppenMenuFr>(this), typ] {
        if (!menu || !menu->isVisible())
            return;
        ConsoleLog(QStringLiteral("AuswertungGruppFr - clicked"));
        if (menu->fOnItemSelected)
            menu->fOnItemSelected(typ);
    });
}
