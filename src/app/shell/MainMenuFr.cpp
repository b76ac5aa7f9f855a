/*
 * Builds the list of program areas the current session may use and turns a tap on a row into a new
 * root screen or a log-out. A static table pairs each caption with a picture, a condition and an
 * open action; the constructor filters it once into rows, and a click finds its way back to the
 * table by caption text. Before leaving a screen the click may be held back until that screen's
 * user agrees, after which the same click is replayed. Position updates received through the host
 * are passed on to the server.
 */
#include "app/shell/MainMenuFr.h"

#include "api/ClientModule2.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/ShellStyle.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/till/TillDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/Style.h"
#include "services/BeaconDM.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QListWidget>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// When an entry is offered.
enum class TShown { ScreenRight, NamedRight, VirtualShelf, Debug };

// The screen an entry opens as the new root screen, and what that screen is told. An entry
// whose screen is initialised names it by its typed name, so the initialisation is checked
// when this file is compiled.
struct TTarget
{
    // Used to decide whether the area is offered at all, and copied into the row as its bound
    // target.
    QString className;
    std::function<void(IScreenHost &host)> open;
};

// The returned action keeps a reference to the name but a copy of init. The name must therefore
// outlive the menu table, which lasts until the program ends; pass a constant, not a temporary.
template<class I>
TTarget Target(const TScreenName<I> &name, std::function<void(I &)> init)
{
    return {name.ClassName(), [&name, init](IScreenHost &host) {
                host.OpenRoot<I>(name, init);
            }};
}

// For screens that are opened without any initialisation; the class name is copied into the
// action.
TTarget Target(const QString &className)
{
    return {className, [className](IScreenHost &host) {
                host.OpenRootFrame(className);
            }};
}

// Init runs when the entry is clicked, not when the table is built.
template<class I>
TTarget Started(const TScreenName<I> &name)
{
    return Target<I>(name, [](I &screen) { screen.Init(); });
}

TTarget EmptySearch(const TScreenName<ISearchScreen> &name)
{
    return Target<ISearchScreen>(
            name, [](ISearchScreen &screen) { screen.InitSearch(QString(), false); });
}

// One line of the table. The right that is checked and the screen that is opened are separate
// fields, because they may name different classes.
struct TMenuRow
{
    QString caption;
    QString image;
    TShown shown;
    QString right; // screen class or named right; unused for the other conditions
    TTarget target;
};

// The menu in display order; the log-out entry follows.
const std::vector<TMenuRow> &Menu()
{
    // Built on the first call and kept from then on. Captions must be unique and must differ from
    // the log-out text, since a click is resolved by caption and the first match wins.
    static const std::vector<TMenuRow> menu = {
            {"Artikel", "shopping_basket_full 64x64", TShown::ScreenRight, "TArtikelSucheFr",
             EmptySearch(kArtikelSucheScreen)},
            {"Kaufberater", "Shopping_cart2_information 64x64", TShown::NamedRight, "Kaufberater",
             Started(kKaufberaterScreen)},
            {"Artikelcheck", "portable_barcode_scanner 64x64", TShown::ScreenRight, "TPreisCheckFr",
             Started(kPreisCheckScreen)},
            {"Kunden", "businesswomen_withbusinesswoman 64x64", TShown::ScreenRight,
             "TKundenSucheFr", EmptySearch(kKundenSucheScreen)},
            // The staff search is offered with the right for the staff detail screen.
            {"Personal", "businesspeople2 64x64", TShown::ScreenRight, "TPersonalDetailFr",
             EmptySearch(kPersonalSucheScreen)},
            {"Vertrieb", "shopping_cart_out 64x64", TShown::ScreenRight, "TInvoiceFr",
             Target(kInvoiceScreen.ClassName())},
            {"Beschaffung", "shopping_cart_into 64x64", TShown::ScreenRight, "TBestellungFr",
             Target<IArtikelListScreen>(
                     kBestellungScreen,
                     [](IArtikelListScreen &screen) { screen.InitArtikel(QList<int>()); })},
            {"Superkasse", "cash_register 64x64", TShown::ScreenRight, "TSuperkasseFr",
             Started(kSuperkasseScreen)},
            {"ESL", "score_board 64x64", TShown::ScreenRight, "TEPOPArtikelMappingFr",
             Target(QStringLiteral("TEPOPArtikelMappingFr"))},
            {"Auswertung", "chart_pie 64x64", TShown::ScreenRight, "TAuswertungMainMenuFr",
             Started(kAuswertungScreen)},
            {"Inventur", "barcode_scanner", TShown::ScreenRight, "TInventurFr",
             Target(kInventurScreen.ClassName())},
            {"Kommunikationszentrum", "user_message 64x64", TShown::ScreenRight,
             "TKommunikationsZentrumMenuFr", Started(kKommunikationScreen)},
            {"Logistik", "forklift", TShown::ScreenRight, "TLogistikMenuFr",
             Started(kLogistikScreen)},
            {"Wareneingang", "Wareneingang 64x64", TShown::ScreenRight, "TWarenEingangFr",
             Started(kWarenEingangScreen)},
            {"Warenausgabe", "hand_truck_box", TShown::ScreenRight, "TWarenAusgabeFr",
             Started(kWarenAusgabeScreen)},
            {"Service", "tools 64x64", TShown::ScreenRight, "TWerkstattSucheFr",
             EmptySearch(kWerkstattSucheScreen)},
            {"VirtualShelf", "elements3 64x64", TShown::VirtualShelf, "",
             Target<IVirtualShelfScreen>(kVirtualShelfScreen,
                                         [](IVirtualShelfScreen &screen) { screen.Init(); })},
            {"Test", "chart_pie 64x64", TShown::Debug, "", Target(QStringLiteral("TTestFr"))},
            {"TestThreads", "chart_pie 64x64", TShown::Debug, "",
             Target(QStringLiteral("TTestThreadsFr"))},
    };
    return menu;
}

const char *const kLogoutImage = "log_out 64x64";

// Two tests must pass: the target screen is offered by this program, and the row's own condition
// holds. Without a session object, rows that depend on a right or on the virtual shelf stay
// hidden; only the debug rows do not ask it.
bool Shown(const TMenuRow &row)
{
    // An area whose screen this program does not have yet is not offered.
    if (!ScreenEntries::Offered(row.target.className))
        return false;
    switch (row.shown) {
    case TShown::ScreenRight: {
        const QString &cls = row.right;
        // The check needs both the class name and whether that class carries a security attribute.
        // It uses the row's right, not the target's class, so the two can differ.
        return DAAL && DAAL->HasAccess(TScreenClass{cls, SecureFrmAttributeOf(cls).has_value()});
    }
    case TShown::NamedRight:
        // Here the text goes to the access check as it stands, as the name of a right and not as a
        // screen class. "Kaufberater" is such a row.
        return DAAL && DAAL->HasAccess(row.right);
    case TShown::VirtualShelf:
        return DAAL && DAAL->GetCommonInfo() && DAAL->GetCommonInfo()->isvirtualshelf;
    case TShown::Debug:
        return ShellSettings() && ShellSettings()->IsDebug();
    }
    return false;
}

} // namespace

// The order at the end matters: the rows must exist before LayoutBySize, which sets a height on
// each item already in the list.
TMainMenuFr::TMainMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    // Without this the widget would not paint the window colour set in its palette below.
    Rectangle1->setAutoFillBackground(true);
    QPalette pal = Rectangle1->palette();
    pal.setColor(QPalette::Window, Style::Palette().list);
    Rectangle1->setPalette(pal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Rectangle1);
    auto *box = new QVBoxLayout(Rectangle1);
    box->setContentsMargins(0, 0, 0, 0);

    ListMainMenu = new QListWidget(Rectangle1);
    ListMainMenu->setObjectName(QStringLiteral("ListMainMenu"));
    ListMainMenu->setFrameShape(QFrame::NoFrame);
    ListMainMenu->setFont(Style::TextFont());
    // The first arg call fills %1 to %3 together, the next puts the padding into %4 and the last
    // the pressed colour into %5. Each single arg replaces the lowest number still left, so the
    // calls must stay in this order.
    ListMainMenu->setStyleSheet(
            QStringLiteral("QListWidget { background: %1; color: %2; }"
                           "QListWidget::item { border-bottom: 1px solid %3; padding-left: %4px; }"
                           "QListWidget::item:selected { background: %5; color: %2; }")
                    .arg(Style::Palette().list.name(), Style::Palette().text.name(),
                         Style::Palette().listSeparator.name())
                    .arg(Style::Metrics().padding)
                    .arg(Style::Palette().buttonPressed.name()));
    // Dragged with the finger; a scroll bar would only take width from the captions.
    ListMainMenu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by whole items would make the list jump a row at a time under the finger.
    ListMainMenu->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The gesture is grabbed on the viewport, the widget that receives the mouse events of a
    // scroll area.
    QScroller::grabGesture(ListMainMenu->viewport(), QScroller::LeftMouseButtonGesture);
    box->addWidget(ListMainMenu);
    connect(ListMainMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListMainMenuItemClick(item); });

    BuildEntries();
    LayoutBySize();
    if (NewLoginF && NewLoginF->Host())
        Host().SubscribeLocation(this, [this](double latitude, double longitude) {
            LocationChanged(latitude, longitude);
        });
}

TMainMenuFr::~TMainMenuFr() = default;

// Used both to label the log-out row and to recognise a click on it, so both uses must produce the
// same text. For the user anna it gives "anna" abmelden, with the quotes included.
QString TMainMenuFr::AbmeldenStr()
{
    const QString user = DAAL ? DAAL->GetCurrentUser() : QString();
    return QLatin1Char('"') + user + QStringLiteral("\" abmelden");
}

// The entries reflect the session's rights at this moment; they are fixed for the menu's life.
void TMainMenuFr::BuildEntries()
{
    // Pictures are made at the tablet size on every device; the icon size set in LayoutBySize
    // shrinks them for a phone.
    const int size = ShellStyle::TabletMenu().imageSize;
    fentries.clear();
    for (const TMenuRow &row : Menu())
        if (Shown(row))
            fentries.push_back(TMenu{row.caption,
                                     ShellStyle::MenuIcon(row.image, row.caption, size),
                                     row.target.className});
    const QString logout = AbmeldenStr();
    // Added without a condition, so the list has at least this row. Its target is left empty
    // because it opens no screen.
    fentries.push_back(TMenu{logout, ShellStyle::MenuIcon(QLatin1String(kLogoutImage),
                                                          QStringLiteral("\u2192"), size)});

    ListMainMenu->setUpdatesEnabled(false);
    ListMainMenu->clear();
    // An item constructed with the list as parent adds itself at the end and belongs to the list,
    // so the rows keep the order of fentries.
    for (const TMenu &entry : fentries)
        ScreenEntries::BindRow(new QListWidgetItem(QIcon(entry.Image), entry.Caption, ListMainMenu),
                               entry.Target);
    ListMainMenu->setUpdatesEnabled(true);
}

// Rows of 70 with 60 x 60 pictures on a tablet, 50 with 40 x 40 on a phone.
void TMainMenuFr::LayoutBySize()
{
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    const ShellStyle::TMenuMetrics m = tablet ? ShellStyle::TabletMenu() : ShellStyle::PhoneMenu();
    ListMainMenu->setIconSize(QSize(m.imageSize, m.imageSize));
    for (int i = 0; i < ListMainMenu->count(); ++i)
        ListMainMenu->item(i)->setSizeHint(QSize(0, m.itemHeight));
}

// Runs for a tap and again from CloseFrameConfirmed. If the callback is set and returns true, the
// entry is not opened yet: a close handler is put on the current screen and the click ends here.
// Otherwise the entry opens at once.
void TMainMenuFr::ListMainMenuItemClick(QListWidgetItem *AItem)
{
    if (!AItem)
        return;
    // The flag is tested before the callback is called, so a replayed click does not ask a second
    // time and cannot end up waiting again.
    if (fOnMenuItemClicked && !FCloseFrameConfirmed && fOnMenuItemClicked()) {
        // The current screen asks its user first and calls us back once they agree.
        if (auto *screen = qobject_cast<TVelkoraFr *>(Host().CurrentFrame()))
            screen->SetCloseFrame([menu = QPointer<TMainMenuFr>(this)](QObject *Sender) {
                if (menu)
                    menu->CloseFrameConfirmed(Sender);
            });
        return;
    }
    OpenEntry(AItem->text());
}

// Searches the full table rather than the visible entries; a caption found nowhere does nothing.
// Log-out is compared first because its row is not in the table.
void TMainMenuFr::OpenEntry(const QString &caption)
{
    if (caption == AbmeldenStr()) {
        DoLogout();
        return;
    }
    for (const TMenuRow &row : Menu())
        if (caption == row.caption) {
            row.target.open(Host());
            return;
        }
}

// Replays the click on the list's current row, which is the row selected when this runs; with none
// selected the click handler returns at once.
void TMainMenuFr::CloseFrameConfirmed(QObject *)
{
    FCloseFrameConfirmed = true;
    // Clears the flag on every way out, also when opening the screen throws. If it stayed set,
    // later clicks would skip the question.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FCloseFrameConfirmed};
    ListMainMenuItemClick(ListMainMenu->currentItem());
}

// Deferred, so that the click returns before the screens and this menu are torn down.
void TMainMenuFr::DoLogout()
{
    ThreadDM->XCall(this, [] {
        // Tested again here because this runs later, when the main window may already be gone. The
        // lambda captures nothing and so does not touch the menu.
        if (NewLoginF && NewLoginF->Host())
            Host().DoLogout();
    });
}

// No menu entry calls this yet; the browser needs the beacon module, made here on first use.
void TMainMenuFr::ShowBeaconPanel()
{
    EnsureBeaconDM();
    Host().OpenRoot<IBeaconViewerScreen>(kBeaconViewerScreen,
                                         [](IBeaconViewerScreen &viewer) { viewer.Start(); });
}

void TMainMenuFr::OnBeforeCloseFrame()
{
    TVelkoraFr::OnBeforeCloseFrame();
    if (NewLoginF && NewLoginF->Host())
        Host().SetLocationSensorActive(false);
}

// The position goes to the server quietly: no busy indicator, no message on failure.
void TMainMenuFr::LocationChanged(double latitude, double longitude)
{
    // The callback delivers latitude first, while SaveGeolocation takes longitude first, so the
    // order is switched on purpose in the call. The result and any exception are dropped by the
    // two empty handlers. A work name beginning with "__" is one that TNewLoginF::UpdateBusy does
    // not count as busy.
    Call<int>(
            [longitude, latitude](int) {
                return std::make_unique<int>(
                        ClientModule2->GetCommonMethodsDMClient()->SaveGeolocation(longitude,
                                                                                   latitude));
            },
            [](int *) {}, [](const Exception &) {}, QStringLiteral("__geoloc"));
}
