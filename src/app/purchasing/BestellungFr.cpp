/*
 * Drives the purchasing screen by switching between the search panel mv, the detail frame and a
 * floating popover of purchase kinds. InitArtikel loads the kinds; picking one puts the detail
 * frame into new-order mode, while picking a book entry loads that document into the same frame.
 * The detail frame itself holds the flag for an order being written, so the handlers that change
 * it call RefreshNewButtonVisibility afterwards. ShowPanel records whether the panel is open, and
 * LayoutPanel works out its width from that and the device. Two option items are lent to the main
 * options from OnShownFrame until OnHideFrame.
 */
#include "app/purchasing/BestellungFr.h"

#include "api/ClientModule2.h"
#include "api/EinkaufMethodsDMClient.h"
#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/EBuchSucheFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by a kind's position in the loaded list, not by its key. LoadEinkaufarten tests the
// index against 4, so the two must change together.
const char *const kKindImages[4]
        = {"Shopping_cart 64x64", "note_pinned 64x64", "3d_glasses 64x64", "rfq 64x64"};

// Without a login form the device counts as a phone.
bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

} // namespace

// The two option items are created without a list, so the unique_ptr members own them for the
// whole life of the screen, even while the main options show them.
TBestellungFr::TBestellungFr(QWidget *owner)
    : TGridFr(owner)
    , flbiMengeRequired(std::make_unique<QListWidgetItem>(QStringLiteral("Menge abfragen ")))
    , flbiBVBRRequired(
              std::make_unique<QListWidgetItem>(QStringLiteral("Bestellrythmusverfahren ")))
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(4, 2, 4, 2);
    btnZoom = new QPushButton(QStringLiteral("Belege"), ToolBar1);
    btnZoom->setObjectName(QStringLiteral("btnZoom"));
    btnZoom->setMinimumHeight(Style::Metrics().touchTarget);
    btnNew = new QPushButton(QStringLiteral("Neue Bestellung"), ToolBar1);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setMinimumHeight(Style::Metrics().touchTarget);
    bar->addWidget(btnZoom);
    bar->addStretch(1);
    bar->addWidget(btnNew);
    root->addWidget(ToolBar1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    mv = new QWidget(this);
    mv->setObjectName(QStringLiteral("mv"));
    auto *panel = new QVBoxLayout(mv);
    panel->setContentsMargins(0, 0, 0, 0);
    EBuchSucheFr1 = new TEBuchSucheFr(mv);
    EBuchSucheFr1->setObjectName(QStringLiteral("EBuchSucheFr1"));
    panel->addWidget(EBuchSucheFr1);
    body->addWidget(mv, 0, Qt::AlignLeft);
    BestellungDetailFr1 = new TBestellungDetailFr(this);
    BestellungDetailFr1->setObjectName(QStringLiteral("BestellungDetailFr1"));
    BestellungDetailFr1->hide();
    BestellungDetailFr1->FOnNewBestellungSaved = [this](int rechnr) {
        NewBestellungSaved(rechnr);
    };
    body->addWidget(BestellungDetailFr1, 1);
    root->addLayout(body, 1);

    // The popover belongs to no layout: it floats above the body, and OpenKindPopover gives it its
    // place each time it opens.
    FMVEinkaufArt = new QFrame(this);
    FMVEinkaufArt->setObjectName(QStringLiteral("FMVEinkaufArt"));
    FMVEinkaufArt->setFrameShape(QFrame::StyledPanel);
    FMVEinkaufArt->setStyleSheet(QStringLiteral("#FMVEinkaufArt { background: white; }"));
    auto *kinds = new QVBoxLayout(FMVEinkaufArt);
    kinds->setContentsMargins(2, 2, 2, 2);
    lvEinkaufArt = new QListWidget(FMVEinkaufArt);
    lvEinkaufArt->setObjectName(QStringLiteral("lvEinkaufArt"));
    lvEinkaufArt->setIconSize(QSize(32, 32));
    kinds->addWidget(lvEinkaufArt);
    FMVEinkaufArt->hide();

    // The two purchasing options: the stored setting is the live global property from now on.
    const std::pair<QListWidgetItem *, std::pair<const char *, const char *>> options[]
            = {{flbiMengeRequired.get(),
                {GlobalProperty::kMengeRequired, BestellungSettings::kEditMenge}},
               {flbiBVBRRequired.get(),
                {GlobalProperty::kBestellRythmusRequired, BestellungSettings::kUseBVBR}}};
    for (const auto &[item, keys] : options) {
        const bool on = BestellungSettings::Value(keys.second).toBool();
        Host().SetGlobalProperty(QLatin1String(keys.first), on);
        TMainOptionsFr::SetAccessory(item, on ? TListBoxItemAccessory::Checkmark
                                              : TListBoxItemAccessory::None);
    }

    connect(btnNew, &QPushButton::clicked, this, &TBestellungFr::OpenKindPopover);
    connect(btnZoom, &QPushButton::clicked, this, [this] { ShowPanel(!fpanelShown); });
    connect(lvEinkaufArt, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { EinkaufArtClicked(lvEinkaufArt->row(item)); });
    EBuchSucheFr1->SetOnEBuchItemClicked([this](int rechnr) { EBuchItemClicked(rechnr); });
    // Comes last because it touches btnZoom, mv and BestellungDetailFr1, which must all exist by
    // then.
    ShowPanel(true);
}

// A live foptionsConnection means the items are still in the main options. They have to leave that
// list before the unique_ptr members delete them. The connection itself ends with this object, as
// Qt drops it for a destroyed receiver.
TBestellungFr::~TBestellungFr()
{
    if (foptionsConnection && NewLoginF) {
        TMainOptionsFr *options = Host().GetMainOptions();
        options->RemoveItemExplicitely(flbiMengeRequired.get());
        options->RemoveItemExplicitely(flbiBVBRRequired.get());
    }
}

void TBestellungFr::InitArtikel(const QList<int> &artnrs)
{
    FArtNrArray = artnrs;
    // Set before the request starts, because the answer reads this flag to decide whether to open
    // the popover.
    fopenKindsWhenLoaded = !artnrs.isEmpty();
    LoadEinkaufarten();
}

void TBestellungFr::InitBestellung(int rechnr)
{
    // The empty list drops articles from an earlier call and clears the flag, so the arriving
    // kinds do not open the popover over the document.
    InitArtikel({});
    EBuchItemClicked(rechnr);
}

void TBestellungFr::LoadEinkaufarten()
{
    // The screen may be gone when the answer comes; the QPointer is then null and the answer is
    // dropped.
    QPointer<TBestellungFr> self(this);
    Call<TIntegerKeyValueList>(
            [](int) { return ClientModule2->GetEinkaufMethodsDMClient()->GetEinkaufarten(); },
            [self](TIntegerKeyValueList *list) {
                if (!self)
                    return;
                // Each InitArtikel loads the kinds again, so without this they would be listed
                // twice.
                self->lvEinkaufArt->clear();
                if (list)
                    for (const auto &kv : list->Values) {
                        // Taken before the item is made, because constructing it with the list as
                        // parent already appends it. The first item thus gets index 0 and the
                        // first picture; from the fifth on there is none.
                        const int i = self->lvEinkaufArt->count();
                        auto *item = new QListWidgetItem(kv->Value, self->lvEinkaufArt);
                        item->setData(Qt::UserRole, kv->Key); // "key"
                        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                        if (i < 4) {
                            item->setIcon(PurchasingStyle::Picture(QLatin1String(kKindImages[i])));
                            item->setData(Qt::UserRole + 1, QLatin1String(kKindImages[i]));
                        }
                    }
                // Runs for a null list too, so the popover then opens empty. Clearing the flag
                // makes it open only once per request.
                if (self->fopenKindsWhenLoaded) {
                    self->fopenKindsWhenLoaded = false;
                    self->OpenKindPopover();
                }
            },
            QStringLiteral("GetEinkaufarten"));
}

// Hangs the popover under btnZoom and keeps it inside the screen. On a screen 320 wide with the
// button at x 40, the width is 300 and x is cut to 20. The height is the space left below, held
// between 120 and 300.
void TBestellungFr::OpenKindPopover()
{
    const QPoint below = btnZoom->mapTo(this, QPoint(0, btnZoom->height()));
    const int width = qMin(kPanelWidth, this->width());
    FMVEinkaufArt->setGeometry(qMax(0, qMin(below.x(), this->width() - width)), below.y(), width,
                               qMin(300, qMax(120, height() - below.y())));
    FMVEinkaufArt->raise();
    FMVEinkaufArt->show();
}

bool TBestellungFr::KindPopoverOpen() const
{
    return FMVEinkaufArt->isVisible();
}

// Starts a new order of the clicked kind. An index without an item does nothing.
void TBestellungFr::EinkaufArtClicked(int index)
{
    QListWidgetItem *item = lvEinkaufArt->item(index);
    if (!item)
        return;
    // Must precede the show below: with the panel still open, LayoutPanel hides the detail frame
    // on a phone in portrait.
    ShowPanel(false);
    FMVEinkaufArt->hide();
    BestellungDetailFr1->show();
    // New-order mode and the kind are set before the articles are added, so AddArtikel already
    // finds both in place.
    BestellungDetailFr1->SetCreatingNew(true);
    BestellungDetailFr1->FEinkaufsArtNr = item->data(Qt::UserRole).toInt();
    if (!FArtNrArray.isEmpty())
        BestellungDetailFr1->AddArtikel(FArtNrArray);
    RefreshNewButtonVisibility();
}

void TBestellungFr::EBuchItemClicked(int rechnr)
{
    FMVEinkaufArt->hide();
    // On a phone the book goes before the document comes: both at once would widen the screen
    // beyond the phone's.
    if (!IsTablet())
        ShowPanel(false);
    BestellungDetailFr1->show();
    BestellungDetailFr1->Init(rechnr);
    // Called after Init, so that the toolbar and the book follow the mode the detail frame is in
    // by then.
    RefreshNewButtonVisibility();
}

// Leaves new-order mode through the same path as a cancel, then undoes what that path hides. The
// number of the saved order is not used here.
void TBestellungFr::NewBestellungSaved(int)
{
    NewBestellungCanceled();
    // A phone has room for one side: the order just placed.
    if (!IsTablet())
        ShowPanel(false);
    // On a phone in portrait NewBestellungCanceled has just opened the panel and thereby hidden
    // the detail frame, and closing the panel does not bring it back.
    BestellungDetailFr1->show();
    EBuchSucheFr1->SearchTodayMine();
    RefreshNewButtonVisibility();
}

void TBestellungFr::NewBestellungCanceled()
{
    BestellungDetailFr1->SetCreatingNew(false);
    RefreshNewButtonVisibility();
    ShowPanel(true);
}

// Hides the toolbar and locks the book while an order is written, so neither another document nor
// a second order can be started from them. It reads the mode only when called, so call it after
// every change of mode.
void TBestellungFr::RefreshNewButtonVisibility()
{
    const bool writing = BestellungDetailFr1->GetCreatingNew();
    ToolBar1->setVisible(!writing);
    btnZoom->setVisible(!writing);
    mv->setEnabled(!writing);
}

void TBestellungFr::ShowPanel(bool shown)
{
    // Stored first, since LayoutPanel reads it at the end to decide whether the detail frame must
    // give way.
    fpanelShown = shown;
    btnZoom->setIcon(
            PurchasingStyle::Picture(shown ? QStringLiteral("211") : QStringLiteral("212")));
    mv->setVisible(shown);
    LayoutPanel();
}

bool TBestellungFr::PanelShown() const
{
    return fpanelShown;
}

void TBestellungFr::LayoutPanel()
{
    // A phone in portrait gives the book the whole width; the detail comes back when it closes.
    const bool narrow = !IsTablet() && (!NewLoginF || NewLoginF->IsPortrait());
    // With a real width of 360, a phone in portrait gets a panel of 360, in landscape one of 300;
    // a tablet gets 300 either way. The lower bound of 1 covers a width of 0 before the first
    // layout.
    const int width = narrow ? (NewLoginF ? NewLoginF->RealWidth() : this->width()) : kPanelWidth;
    mv->setFixedWidth(qMax(1, width));
    if (narrow && fpanelShown)
        BestellungDetailFr1->setVisible(false);
}

void TBestellungFr::resizeEvent(QResizeEvent *event)
{
    TGridFr::resizeEvent(event);
    // Turning a phone changes the answer to "narrow", so the panel width is worked out again on
    // each resize.
    LayoutPanel();
}

// Flips one of the two options. The signal reports clicks on other entries of the main options as
// well; those return before anything is hidden or changed.
void TBestellungFr::ToggleOption(QListWidgetItem *item)
{
    const char *property = nullptr;
    const char *setting = nullptr;
    if (item == flbiMengeRequired.get()) {
        property = GlobalProperty::kMengeRequired;
        setting = BestellungSettings::kEditMenge;
    } else if (item == flbiBVBRRequired.get()) {
        property = GlobalProperty::kBestellRythmusRequired;
        setting = BestellungSettings::kUseBVBR;
    } else {
        return;
    }
    Host().HideMainOptions();
    // The global property is the state that gets flipped; the stored setting and the checkmark are
    // then brought in line with it, so all three agree.
    const bool on = !Host().GetGlobalProperty(QLatin1String(property)).toBool();
    Host().SetGlobalProperty(QLatin1String(property), on);
    BestellungSettings::SetValue(setting, on);
    TMainOptionsFr::SetAccessory(item, on ? TListBoxItemAccessory::Checkmark
                                          : TListBoxItemAccessory::None);
}

void TBestellungFr::OnShownFrame()
{
    TGridFr::OnShownFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    options->AddItemExplicitely(flbiMengeRequired.get());
    options->AddItemExplicitely(flbiBVBRRequired.get());
    // Guards against a second connection when the frame is shown again without being hidden. Two
    // connections would flip an option twice per click and leave it unchanged.
    if (!foptionsConnection)
        foptionsConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                     &TBestellungFr::ToggleOption);
    RefreshNewButtonVisibility();
}

void TBestellungFr::OnHideFrame()
{
    TGridFr::OnHideFrame();
    if (foptionsConnection && NewLoginF) {
        TMainOptionsFr *options = Host().GetMainOptions();
        options->RemoveItemExplicitely(flbiMengeRequired.get());
        options->RemoveItemExplicitely(flbiBVBRRequired.get());
        disconnect(foptionsConnection);
        // Resetting it lets the next OnShownFrame connect again and tells the destructor that the
        // items are already out.
        foptionsConnection = {};
    }
}

ILoadable *TBestellungFr::Grid()
{
    return BestellungDetailFr1->Grid();
}

// The name depends on the mode, so the article grid of a new order and the data grid of a document
// keep separate settings.
QString TBestellungFr::GridSettingsName()
{
    return QStringLiteral("TBestellungDetailFr_")
           + (BestellungDetailFr1->GetCreatingNew() ? QStringLiteral("gridArtikel")
                                                    : QStringLiteral("gridData"));
}

// Steps back from the detail frame to the book and never asks for the screen itself to close. With
// no detail frame visible the press is left unhandled for the caller.
void TBestellungFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    if (!BestellungDetailFr1->isVisible()) {
        handled = false;
        return;
    }
    handled = true;
    if (NewOrderToLose()) {
        QPointer<TBestellungFr> self(this);
        Questions().ShowConfirmation(QLatin1String(kQuestion), [self] {
            if (!self)
                return;
            self->BestellungDetailFr1->hide();
            self->NewBestellungCanceled();
        });
        // The press already counts as handled here; the order is dropped only when the callback
        // runs.
        return;
    }
    BestellungDetailFr1->hide();
    NewBestellungCanceled();
}

bool TBestellungFr::NewOrderToLose() const
{
    // A new order without an article holds nothing the user could lose: it goes without asking.
    return BestellungDetailFr1->isVisible() && BestellungDetailFr1->GetCreatingNew()
           && BestellungDetailFr1->HasArtikel();
}

// Returning true holds the close back: the answer then goes to CloseFrameConfirmed. False means
// there is nothing to ask.
bool TBestellungFr::CloseNeedConfirmation()
{
    if (!NewOrderToLose())
        return false;
    QPointer<TBestellungFr> self(this);
    Questions().ShowConfirmation(QLatin1String(kQuestion), [self](TDialogResult res) {
        if (self)
            self->CloseFrameConfirmed(res);
    });
    return true;
}
