#include "app/shell/MainMenuFr.h"

#include "api/ClientModule2.h"
#include "app/shell/ScreenInit.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/ShellStyle.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QListWidget>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// When an entry is offered.
enum class TShown { ScreenRight, NamedRight, VirtualShelf, Debug };
// What the new screen is told.
enum class TInit { None, Init, InitEmptyText, InitEmptyArtikelList };

struct TMenuRow
{
    const char *caption;
    const char *image;
    TShown shown;
    const char *right; // screen class or named right; unused for the other conditions
    const char *target;
    TInit init;
};

// The menu in display order; the log-out entry follows.
constexpr TMenuRow kMenu[] = {
        {"Artikel", "shopping_basket_full 64x64", TShown::ScreenRight, "TArtikelSucheFr",
         "TArtikelSucheFr", TInit::InitEmptyText},
        {"Kaufberater", "Shopping_cart2_information 64x64", TShown::NamedRight, "Kaufberater",
         "TKaufberaterFr", TInit::Init},
        {"Artikelcheck", "portable_barcode_scanner 64x64", TShown::ScreenRight, "TPreisCheckFr",
         "TPreisCheckFr", TInit::Init},
        {"Kunden", "businesswomen_withbusinesswoman 64x64", TShown::ScreenRight, "TKundenSucheFr",
         "TKundenSucheFr", TInit::InitEmptyText},
        // The staff search is offered with the right for the staff detail screen.
        {"Personal", "businesspeople2 64x64", TShown::ScreenRight, "TPersonalDetailFr",
         "TPersonalSucheFr", TInit::InitEmptyText},
        {"Vertrieb", "shopping_cart_out 64x64", TShown::ScreenRight, "TInvoiceFr", "TInvoiceFr",
         TInit::None},
        {"Beschaffung", "shopping_cart_into 64x64", TShown::ScreenRight, "TBestellungFr",
         "TBestellungFr", TInit::InitEmptyArtikelList},
        {"Superkasse", "cash_register 64x64", TShown::ScreenRight, "TSuperkasseFr", "TSuperkasseFr",
         TInit::Init},
        {"ESL", "score_board 64x64", TShown::ScreenRight, "TEPOPArtikelMappingFr",
         "TEPOPArtikelMappingFr", TInit::None},
        {"Auswertung", "chart_pie 64x64", TShown::ScreenRight, "TAuswertungMainMenuFr",
         "TAuswertungMainMenuFr", TInit::Init},
        {"Inventur", "barcode_scanner", TShown::ScreenRight, "TInventurFr", "TInventurFr",
         TInit::None},
        {"Kommunikationszentrum", "user_message 64x64", TShown::ScreenRight,
         "TKommunikationsZentrumMenuFr", "TKommunikationsZentrumMenuFr", TInit::Init},
        {"Logistik", "forklift", TShown::ScreenRight, "TLogistikMenuFr", "TLogistikMenuFr",
         TInit::Init},
        {"Wareneingang", "Wareneingang 64x64", TShown::ScreenRight, "TWarenEingangFr",
         "TWarenEingangFr", TInit::Init},
        {"Warenausgabe", "hand_truck_box", TShown::ScreenRight, "TWarenAusgabeFr",
         "TWarenAusgabeFr", TInit::Init},
        {"Service", "tools 64x64", TShown::ScreenRight, "TWerkstattSucheFr", "TWerkstattSucheFr",
         TInit::InitEmptyText},
        {"VirtualShelf", "elements3 64x64", TShown::VirtualShelf, "", "TVirtualShelfFr",
         TInit::Init},
        {"Test", "chart_pie 64x64", TShown::Debug, "", "TTestFr", TInit::None},
        {"TestThreads", "chart_pie 64x64", TShown::Debug, "", "TTestThreadsFr", TInit::None},
};

const char *const kLogoutImage = "log_out 64x64";

bool Shown(const TMenuRow &row)
{
    // An area whose screen this program does not have yet is not offered.
    if (!TScreenRegistry::Instance().IsRegistered(QLatin1String(row.target)))
        return false;
    switch (row.shown) {
    case TShown::ScreenRight: {
        const QString cls = QLatin1String(row.right);
        return DAAL && DAAL->HasAccess(TScreenClass{cls, SecureFrmAttributeOf(cls).has_value()});
    }
    case TShown::NamedRight:
        return DAAL && DAAL->HasAccess(QLatin1String(row.right));
    case TShown::VirtualShelf:
        return DAAL && DAAL->GetCommonInfo() && DAAL->GetCommonInfo()->isvirtualshelf;
    case TShown::Debug:
        return ShellSettings() && ShellSettings()->IsDebug();
    }
    return false;
}

void RunInit(TServicesFr *screen, TInit init)
{
    switch (init) {
    case TInit::None:
        break;
    case TInit::Init:
        ScreenInit::Invoke(screen, "Init");
        break;
    case TInit::InitEmptyText:
        ScreenInit::Invoke(screen, "Init", QString());
        break;
    case TInit::InitEmptyArtikelList:
        ScreenInit::Invoke(screen, "Init", QList<int>());
        break;
    }
}

TNewLoginF *MainForm()
{
    return dynamic_cast<TNewLoginF *>(NewLoginF);
}

} // namespace

TMainMenuFr::TMainMenuFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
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
    ListMainMenu->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(ListMainMenu->viewport(), QScroller::LeftMouseButtonGesture);
    box->addWidget(ListMainMenu);
    connect(ListMainMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListMainMenuItemClick(item); });

    BuildEntries();
    LayoutBySize();
    if (TNewLoginF *form = MainForm())
        connect(form, &TNewLoginF::LocationMessage, this, &TMainMenuFr::LocationChanged);
}

TMainMenuFr::~TMainMenuFr() = default;

QString TMainMenuFr::AbmeldenStr()
{
    const QString user = DAAL ? DAAL->GetCurrentUser() : QString();
    return QLatin1Char('"') + user + QStringLiteral("\" abmelden");
}

// The entries reflect the session's rights at this moment; they are fixed for the menu's life.
void TMainMenuFr::BuildEntries()
{
    const int size = ShellStyle::TabletMenu().imageSize;
    fentries.clear();
    for (const TMenuRow &row : kMenu)
        if (Shown(row)) {
            const QString caption = QString::fromUtf8(row.caption);
            fentries.push_back(
                    TMenu{caption, ShellStyle::MenuIcon(QLatin1String(row.image), caption, size)});
        }
    const QString logout = AbmeldenStr();
    fentries.push_back(TMenu{logout, ShellStyle::MenuIcon(QLatin1String(kLogoutImage),
                                                          QStringLiteral("\u2192"), size)});

    ListMainMenu->setUpdatesEnabled(false);
    ListMainMenu->clear();
    for (const TMenu &entry : fentries)
        new QListWidgetItem(QIcon(entry.Image), entry.Caption, ListMainMenu);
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

void TMainMenuFr::ListMainMenuItemClick(QListWidgetItem *AItem)
{
    if (!AItem)
        return;
    if (fOnMenuItemClicked && !FCloseFrameConfirmed && fOnMenuItemClicked()) {
        // The current screen asks its user first and calls us back once they agree.
        TNewLoginF *form = MainForm();
        if (auto *screen = form ? dynamic_cast<TVelkoraFr *>(form->CurrentFrame()) : nullptr)
            screen->SetCloseFrame([menu = QPointer<TMainMenuFr>(this)](QObject *Sender) {
                if (menu)
                    menu->CloseFrameConfirmed(Sender);
            });
        return;
    }
    OpenEntry(AItem->text());
}

void TMainMenuFr::OpenEntry(const QString &caption)
{
    if (caption == AbmeldenStr()) {
        DoLogout();
        return;
    }
    TNewLoginF *form = MainForm();
    if (!form)
        return;
    for (const TMenuRow &row : kMenu)
        if (caption == QString::fromUtf8(row.caption)) {
            const TInit init = row.init;
            form->OpenRootFrame(QLatin1String(row.target),
                                [init](TServicesFr *screen) { RunInit(screen, init); });
            return;
        }
}

void TMainMenuFr::CloseFrameConfirmed(QObject *)
{
    FCloseFrameConfirmed = true;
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
        if (TNewLoginF *form = MainForm())
            form->DoLogout();
    });
}

void TMainMenuFr::ShowBeaconPanel()
{
    if (TNewLoginF *form = MainForm())
        form->OpenRootFrame(QStringLiteral("TBeaconViewerFr"));
}

void TMainMenuFr::OnBeforeCloseFrame()
{
    TVelkoraFr::OnBeforeCloseFrame();
    if (TNewLoginF *form = MainForm())
        form->SetLocationSensorActive(false);
}

// The position goes to the server quietly: no busy indicator, no message on failure.
void TMainMenuFr::LocationChanged(double latitude, double longitude)
{
    Call<int>(
            [longitude, latitude](int) {
                return std::make_unique<int>(
                        ClientModule2->GetCommonMethodsDMClient()->SaveGeolocation(longitude,
                                                                                   latitude));
            },
            [](int *) {}, [](const Exception &) {}, QStringLiteral("__geoloc"));
}
