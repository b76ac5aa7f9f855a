// What the article search builds around its search: the toolbar additions and the search-button
// panel, the screen's main-options items (additional fields, delisted and end-of-line articles
// saved on the server, the web shop) with the web-shop popover, the view tabs by right, the
// barcode scan, the speech phrase and the layout for phones and tablets.
#include "app/articles/ArtikelSucheFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/PanelShadow.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/CommonDSShared.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kSearchButtonPanelTabletWidth = 200;
constexpr int kWideTablet = 700;
constexpr int kWebshopPopoverWidth = 320;
constexpr int kSearchButtonPictureSize = 40;
constexpr int kSearchButtonItemHeight = 50;
// The toolbar is laid out in sevenths: the speech and options buttons take one each, the
// five-button row the rest.
constexpr int kToolbarColumns = 7;
// Toolbar glyph of the group browser (the shared image list's number).
constexpr int kGlyphArtBaum = 43;

// The search-button panel's entries: text and picture of the shared image source.
struct SearchButton
{
    // The text is also the key that lvSearchButtonsItemClick compares, so a changed wording has to
    // be changed there too.
    const char *text;
    const char *picture;
};
constexpr SearchButton kSearchButtons[] = {{"Smart Search", "elements_tree_find"},
                                           {"Artikel scannen", "barcode_find_blue"},
                                           {"Eigenschaftssuche", "objects_find"},
                                           {"Multiselect", "table_selection_cell"},
                                           {"Sortieren+Filtern", "filter_and_sort"}};

// The view tabs and the named rights that show them.
struct ViewRight
{
    // Compared with the visible tab text in ApplyViewRights; renaming a tab without this entry
    // would cut it off from its right.
    const char *tab;
    const char *right;
};
constexpr ViewRight kViewRights[] = {{"Tabelle", "ArtikelstammSuchansichtenTabelle"},
                                     {"Übersicht", "ArtikelstammSuchansichtenUebersicht"},
                                     {"Galerie", "ArtikelstammSuchansichtenGalerie"},
                                     {"Liste", "ArtikelstammSuchansichtenListe"}};

// A Boolean global property; false while the shell has none set.
bool GlobalBool(const QString &key)
{
    if (!NewLoginF || !NewLoginF->Host())
        return false;
    // An exception from the lookup counts as "not set", so callers need no handling of their own.
    try {
        return NewLoginF->Host()->GetGlobalProperty(key).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

// The integer counterpart of GlobalBool. Its fallback 0 is what LoadWebshops takes as "no shop
// stored".
int GlobalInt(const QString &key)
{
    if (!NewLoginF || !NewLoginF->Host())
        return 0;
    try {
        return NewLoginF->Host()->GetGlobalProperty(key).toInt();
    } catch (const std::exception &) {
        return 0;
    }
}

// The search row and the toolbar share one line only on a tablet at least this wide; elsewhere
// the toolbar takes a line of its own below the search row.
bool WideTablet(const QWidget *screen)
{
    // Measures the given screen, not the whole form, and is false while there is no NewLoginF.
    return NewLoginF && NewLoginF->IsTablet() && screen->width() >= kWideTablet;
}

QString WebshopText(const QString &shop)
{
    // An empty name gives plain "Webshop"; the name "Nord" gives "Webshop Nord".
    return shop.isEmpty() ? QStringLiteral("Webshop") : QStringLiteral("Webshop ") + shop;
}

QToolButton *ToolbarButton(QWidget *parent, const char *name, const QString &text,
                           const char *picture, int glyph)
{
    const int touch = Style::Metrics().touchTarget;
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    // A minimum of one touch target in both directions; CreateChrome later lifts the minimum width
    // for the five-button row.
    button->setMinimumSize(touch, touch);
    button->setAutoRaise(true);
    // The picture stands for the text where the shared pictures have one.
    if (SourcesDM && picture) {
        button->setIcon(SourcesDM->GetSourceBitmap(QLatin1String(picture)));
        const int image = Style::Metrics().imageSize;
        button->setIconSize(QSize(image, image));
    }
    button->setProperty("imageIndex", glyph);
    return button;
}

// Calls back whenever the watched widget changes its size.
class ResizeWatch : public QObject
{
public:
    // The watched widget becomes the parent and deletes the watch, so callers create it with new
    // and keep no pointer.
    ResizeWatch(QWidget *watched, std::function<void()> onResize)
        : QObject(watched)
        , fonResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    // Runs before the widget handles the event itself, but its geometry is already the new one, so
    // the callback can read width() and height(). The event is passed on, not swallowed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fonResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fonResize;
};

} // namespace

// Builds the parts in the order they depend on each other: the buttons, the toolbar that collects
// them, the option items, the popover and the search-button panel. pnlRight with a box layout and
// the Tabelle page must exist before the call; most other methods here rely on the members it
// sets.
void TArtikelSucheFr::CreateChrome()
{
    const int touch = Style::Metrics().touchTarget;
    BMenu = ToolbarButton(pnlRight, "BMenu", QStringLiteral("Menü"), "list_style_numbered", -1);
    btnArtBaum = ToolbarButton(pnlRight, "btnArtBaum", QStringLiteral("Gruppen"),
                               "elements_tree_find", kGlyphArtBaum);
    btnBarcode = ToolbarButton(pnlRight, "btnBarcode", QStringLiteral("Scannen"),
                               "barcode_find_blue", 39);
    connect(BMenu, &QToolButton::clicked, this, [this] { ToggleSearchButtonPanel(); });
    connect(btnArtBaum, &QToolButton::clicked, this, [this] { btnArtBaumClick(); });
    connect(btnBarcode, &QToolButton::clicked, this, [this] { btnBarcodeClick(); });

    // Runs before the toolbar is put together, because the loop below picks up only the buttons
    // that exist by then.
    CreateFeatureParts();

    // The toolbar in its order: speech and options button, then the five-button row. The
    // buttons made by the other parts of the screen are taken into it here.
    auto *right = static_cast<QBoxLayout *>(pnlRight->layout());
    for (QToolButton *button :
         {btnSpeech, btnOptions, BMenu, btnArtBaum, btnBarcode, btnFeatSuche, btnMultiSel}) {
        if (!button)
            continue;
        // Taking a button out and adding it again moves it to the end, so the order of the loop
        // becomes the order of the toolbar, wherever the button was before.
        right->removeWidget(button);
        right->addWidget(button);
    }
    for (QToolButton *button : {BMenu, btnArtBaum, btnBarcode, btnFeatSuche, btnMultiSel})
        if (button) {
            // Lets the five buttons shrink below the touch width and share evenly what the two
            // fixed columns leave; with their minimum kept, they could need more than a narrow
            // phone has.
            button->setMinimumWidth(0);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    // A screen opened before it has its size, or turned, gets the layout of its new width.
    new ResizeWatch(this, [this] {
        // fWideToolbar remembers which layout was fitted last. On a tablet turned from 800 to 600
        // the answer differs and the layout is built anew; from 800 to 900 only the column widths
        // are fitted.
        if (WideTablet(this) != fWideToolbar)
            InitLayout();
        else
            FitToolbar();
    });

    // The items belong to the screen through unique_ptr and not to a list. For the two flags the
    // tag is the key of the global property; the other two items have an empty tag.
    auto item = [](const QString &text, const QString &tag) {
        auto it = std::make_unique<QListWidgetItem>(text);
        it->setData(TMainOptionsFr::kItemTagStringRole, tag);
        return it;
    };
    FlbiZusatzFelder = item(QStringLiteral("Zusatzfelder"), QString());
    TMainOptionsFr::SetAccessory(FlbiZusatzFelder.get(), TListBoxItemAccessory::More);
    FlbiShowAuslist = item(QStringLiteral("Ausgelistete Artikel"),
                           QString::fromUtf8(GlobalProperty::kShowAuslist));
    FlbiShowAuslauf = item(QStringLiteral("Auslaufmodelle"), QStringLiteral("showauslauf"));
    // The ticks start from the properties as they are now, read through the key in each item's
    // tag.
    for (QListWidgetItem *flag : {FlbiShowAuslist.get(), FlbiShowAuslauf.get()})
        TMainOptionsFr::SetAccessory(
                flag, GlobalBool(flag->data(TMainOptionsFr::kItemTagStringRole).toString())
                              ? TListBoxItemAccessory::Checkmark
                              : TListBoxItemAccessory::None);
    FlbiWebshop = item(WebshopText(QString()), QString());
    TMainOptionsFr::SetAccessory(FlbiWebshop.get(), TListBoxItemAccessory::More);

    // The web-shop popover: the shops as a click list.
    FMVWebshop = new QWidget(this);
    FMVWebshop->setObjectName(QStringLiteral("FMVWebshop"));
    new TPanelShadow(FMVWebshop, 12, {8, 8});
    auto *popover = new QVBoxLayout(FMVWebshop);
    popover->setContentsMargins(0, 0, 0, 0);
    FWebshopFr = new TCustomSelFr(FMVWebshop);
    FWebshopFr->setObjectName(QStringLiteral("WebshopURLFr"));
    // Read-only and without multi-selection, so a click gives one value, which goes straight to
    // WebshopClicked.
    FWebshopFr->SetIsReadOnly(true);
    FWebshopFr->SetIsMultiSelectDisabled(true);
    FWebshopFr->OnItemClicked = [this](const QVariant &value) {
        WebshopClicked(value);
    };
    popover->addWidget(FWebshopFr);
    // A child that is not hidden explicitly would appear together with the screen; ShowMVWebshop
    // brings it up when it is wanted.
    FMVWebshop->hide();

    InitZusatzFelder();

    // The search-button panel over the table tab, shown when the screen opens.
    rctSearchButtons = new QWidget(Tabelle);
    rctSearchButtons->setObjectName(QStringLiteral("rctSearchButtons"));
    rctSearchButtons->setAutoFillBackground(true);
    // The panel lies on top of the table, so it fills itself with the base colour; otherwise the
    // rows would show through.
    QPalette palette = rctSearchButtons->palette();
    palette.setColor(QPalette::Window, Style::Palette().base);
    rctSearchButtons->setPalette(palette);
    auto *panel = new QVBoxLayout(rctSearchButtons);
    panel->setContentsMargins(0, 0, 0, 0);
    lvSearchButtons = new QListWidget(rctSearchButtons);
    lvSearchButtons->setObjectName(QStringLiteral("lvSearchButtons"));
    lvSearchButtons->setIconSize(QSize(kSearchButtonPictureSize, kSearchButtonPictureSize));
    lvSearchButtons->setFrameShape(QFrame::NoFrame);
    for (const SearchButton &entry : kSearchButtons) {
        auto *it = new QListWidgetItem(QString::fromUtf8(entry.text), lvSearchButtons);
        if (SourcesDM)
            it->setIcon(SourcesDM->GetSourceBitmap(QLatin1String(entry.picture)));
        // At least 50 high, or one touch target where that is more.
        it->setSizeHint(QSize(0, qMax(kSearchButtonItemHeight, touch)));
    }
    panel->addWidget(lvSearchButtons);
    connect(lvSearchButtons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *it) { lvSearchButtonsItemClick(it->text()); });
    rctSearchButtons->raise();
    rctSearchButtons->show();
    // The panel is in no layout of the page, so nothing resizes it by itself; this watch makes it
    // follow Tabelle.
    new ResizeWatch(Tabelle, [this] { FitSearchButtonPanel(); });
    // The watch reacts only to later changes, so the first fit is made here.
    FitSearchButtonPanel();
}

// The width depends on the screen, the height on the page that holds the panel. On a tablet 800
// wide the panel takes 200; at 600 it takes the full 600.
void TArtikelSucheFr::FitSearchButtonPanel()
{
    // A wide tablet keeps the result beside the panel; elsewhere the panel covers the screen.
    rctSearchButtons->setGeometry(0, 0, WideTablet(this) ? kSearchButtonPanelTabletWidth : width(),
                                  Tabelle->height());
}

void TArtikelSucheFr::FitToolbar()
{
    // The base has put the toolbar beside the search row (wide tablet) or on a line of its own.
    fWideToolbar = WideTablet(this);
    // The form's real width is used where the shell is there, the screen's own width otherwise. A
    // form of 1400 gives a wide toolbar of 700 and columns of 100; a phone of 420 gives 420 and
    // 60.
    const int formWidth = NewLoginF ? NewLoginF->RealWidth() : width();
    const int toolbarWidth = fWideToolbar ? formWidth / 2 : formWidth;
    if (fWideToolbar)
        pnlRight->setFixedWidth(toolbarWidth);
    // The division drops up to six pixels, which fall to the five-button row because only the two
    // single buttons are fixed.
    const int column = toolbarWidth / kToolbarColumns;
    for (QToolButton *button : {btnOptions, btnSpeech})
        if (button)
            button->setFixedWidth(column);
}

void TArtikelSucheFr::HideSearchButtonPanel()
{
    // Lets callers hide the panel even before CreateChrome has made it.
    if (rctSearchButtons)
        rctSearchButtons->hide();
}

void TArtikelSucheFr::ToggleSearchButtonPanel()
{
    // Fits before showing, so that the panel appears in its current size. isVisible is also false
    // while the page itself is hidden, so a toggle from another tab sets the panel to shown.
    FitSearchButtonPanel();
    rctSearchButtons->setVisible(!rctSearchButtons->isVisible());
    rctSearchButtons->raise();
}

// Switches the group browser and scan buttons together. Both are used without a check, so
// CreateChrome must have run.
void TArtikelSucheFr::SetToolbarSearchEnabled(bool enabled)
{
    btnArtBaum->setEnabled(enabled);
    btnBarcode->setEnabled(enabled);
}

void TArtikelSucheFr::UpdateMultiSelGlyph()
{
    // The button is optional. The method only shows the state held in fMultiSelOn and does not
    // change it: picture 49 for on, 48 for off.
    if (!btnMultiSel)
        return;
    btnMultiSel->setChecked(fMultiSelOn);
    btnMultiSel->setProperty("imageIndex", fMultiSelOn ? 49 : 48);
}

// Closes the panel first, so that it does not cover what the action opens, and then calls the
// click method for the entry's text. An unknown text only closes the panel.
void TArtikelSucheFr::lvSearchButtonsItemClick(const QString &text)
{
    HideSearchButtonPanel();
    if (text == QLatin1String("Smart Search"))
        btnArtBaumClick();
    else if (text == QLatin1String("Artikel scannen"))
        btnBarcodeClick();
    else if (text == QLatin1String("Eigenschaftssuche"))
        btnFeatSucheClick();
    else if (text == QLatin1String("Multiselect"))
        btnMultiSelClick();
    else if (text == QLatin1String("Sortieren+Filtern"))
        rectOptionsClick();
}

void TArtikelSucheFr::AddOwnOptions(TMainOptionsFr &options)
{
    // The options get raw pointers while the screen keeps ownership. RemoveOwnOptions must name
    // the same four items, or one would stay behind in the options when the screen takes its items
    // back.
    for (QListWidgetItem *it :
         {FlbiZusatzFelder.get(), FlbiShowAuslist.get(), FlbiShowAuslauf.get(), FlbiWebshop.get()})
        options.AddItemExplicitely(it);
}

void TArtikelSucheFr::RemoveOwnOptions(TMainOptionsFr &options)
{
    for (QListWidgetItem *it :
         {FlbiZusatzFelder.get(), FlbiShowAuslist.get(), FlbiShowAuslauf.get(), FlbiWebshop.get()})
        options.RemoveItemExplicitely(it);
}

// Recognises the items by pointer, not by text, so the changing web-shop caption does not matter.
// False tells the caller that the item is not one of this screen's.
bool TArtikelSucheFr::OwnOptionClicked(QListWidgetItem *item)
{
    if (item == FlbiZusatzFelder.get())
        SetZusatzFelderClick();
    else if (item == FlbiShowAuslist.get() || item == FlbiShowAuslauf.get())
        ChangeGlobalPropertyClick(item);
    else if (item == FlbiWebshop.get())
        ShowMVWebshop();
    else
        return false;
    return true;
}

// Switches the flag locally at once, then saves it, and finally takes over what the server
// answers. If the user turns a flag on and the server answers false, the property and the tick go
// back to off.
void TArtikelSucheFr::ChangeGlobalPropertyClick(QListWidgetItem *item)
{
    Host().HideMainOptions();
    const QString key = item->data(TMainOptionsFr::kItemTagStringRole).toString();
    // A property that is not set counts as false, so the first click turns it on.
    const bool value = !GlobalBool(key);
    // Must come before the two reads below: they take the values to send from the properties, and
    // would otherwise pick up the old one.
    Host().SetGlobalProperty(key, value);
    TMainOptionsFr::SetAccessory(item, value ? TListBoxItemAccessory::Checkmark
                                             : TListBoxItemAccessory::None);
    // The values sent are taken now; the answer says which are in force.
    const bool auslist = GlobalBool(QString::fromUtf8(GlobalProperty::kShowAuslist));
    const bool auslauf = GlobalBool(QStringLiteral("showauslauf"));
    // Carries both flags from the call to the answer lambda, since both are always saved and
    // returned together.
    struct Answer
    {
        bool auslist = false;
        bool auslauf = false;
    };
    Call<Answer>(
            [auslist, auslauf](int) {
                auto answer = std::make_unique<Answer>();
                // The first two arguments are the wishes; the last two are the answer's fields,
                // which the call fills.
                ClientModule2->GetCommonMethodsDMClient()->SaveUserSettings(
                        auslist, auslauf, answer->auslist, answer->auslauf);
                return answer;
            },
            [this](Answer *answer) {
                // The common info holds its own copy of the flags and is brought in line with the
                // properties, if it is there.
                if (DAAL && DAAL->GetCommonInfo()) {
                    DAAL->GetCommonInfo()->show_auslist = answer->auslist;
                    DAAL->GetCommonInfo()->show_auslauf = answer->auslauf;
                }
                Host().SetGlobalProperty(QString::fromUtf8(GlobalProperty::kShowAuslist),
                                         answer->auslist);
                Host().SetGlobalProperty(QStringLiteral("showauslauf"), answer->auslauf);
                TMainOptionsFr::SetAccessory(FlbiShowAuslist.get(),
                                             answer->auslist ? TListBoxItemAccessory::Checkmark
                                                             : TListBoxItemAccessory::None);
                TMainOptionsFr::SetAccessory(FlbiShowAuslauf.get(),
                                             answer->auslauf ? TListBoxItemAccessory::Checkmark
                                                             : TListBoxItemAccessory::None);
                // Only repaints the rows already shown with the new flags; no new search is
                // started.
                gridData->viewport()->update();
            },
            QStringLiteral("SaveUserSettings"));
}

void TArtikelSucheFr::LoadWebshops()
{
    Call<MemTable>([](int) { return ClientModule2->GetCommonMethodsDMClient()->Webshop(); },
                   [this](MemTable *shops) {
                       // Without shops the list, the caption and the stored choice stay as they
                       // are.
                       if (!shops || shops->RecordCount() == 0)
                           return;
                       const int stored = GlobalInt(QString::fromUtf8(GlobalProperty::kWebshop));
                       // Cleared only once there are rows, so that a repeated load does not list
                       // the shops twice.
                       FWebshopFr->Clear();
                       for (shops->First(); !shops->Eof(); shops->Next()) {
                           const int nr = shops->FieldByName(QStringLiteral("shopnr")).AsInteger();
                           const QString name
                                   = shops->FieldByName(QStringLiteral("bez")).AsString();
                           // The address is kept exactly as the server sent it.
                           const QString url = shops->FieldByName(QStringLiteral("url")).AsString();
                           FWebshopFr->AddItem(name, nr, {QStringLiteral("url")}, {url}, QString());
                           // Restores the stored choice in three places: the caption, the
                           // selection and the article settings' address. 0 means none stored, so
                           // a shop numbered 0 is not restored; a stored number missing from the
                           // rows changes nothing.
                           if (stored != 0 && stored == nr) {
                               FlbiWebshop->setText(WebshopText(name));
                               FWebshopFr->SetSelectedValue(nr);
                               if (ArtikelSettingsDM)
                                   ArtikelSettingsDM->SetWebshopURL(url);
                           }
                       }
                   },
                   QStringLiteral("Webshop"));
}

void TArtikelSucheFr::ShowMVWebshop()
{
    // Chosen in the side options: the popover belongs to the search, so the menu closes with
    // the options instead of staying open under the popover's cover.
    Host().HideMainOptions();
    Host().HideMenu();
    // At most 320 wide and centred: a screen of 1000 gives x = 340, one of 300 gives the full
    // width and x = 0.
    const int w = qMin(kWebshopPopoverWidth, width());
    // An empty list still gets the height of one row, and a long one stops at the screen's height.
    const int h = qMin(height(), TCustomSelFr::kItemHeight * qMax(1, FWebshopFr->ItemsCount())
                                         + TCustomSelFr::kButtonRowHeight);
    FMVWebshop->setGeometry((width() - w) / 2, pnlTop->height(), w, h);
    FMVWebshop->raise();
    FMVWebshop->show();
}

// Stores the choice as a global property and with the last connection, then updates the selection,
// the address in the article settings and the menu caption.
void TArtikelSucheFr::WebshopClicked(const QVariant &AValue)
{
    const int nr = AValue.toInt();
    Host().SetGlobalProperty(QString::fromUtf8(GlobalProperty::kWebshop), nr);
    // The setting is written only if the last connection's name is not empty and still belongs to
    // a known connection.
    const QString last = TConnectionManager::GetLastConnection();
    if (!last.isEmpty() && TConnectionManager::IsConnection(last))
        TConnectionManager::SetConnectionSetting(last, QStringLiteral("webshop"),
                                                 QString::number(nr));
    // Has to come before the address and the name are read below, since both are taken from the
    // selected entry.
    FWebshopFr->SetSelectedValue(nr);
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetWebshopURL(
                FWebshopFr->GetSelectedSpecValue(QStringLiteral("url")).toString());
    FlbiWebshop->setText(WebshopText(FWebshopFr->SelectedName()));
    FMVWebshop->hide();
}

void TArtikelSucheFr::btnBarcodeClick()
{
    auto *scan = new TBarcodeScanFr();
    // The scan frame is a separate screen that may outlive the search; the QPointer turns null
    // when the search is deleted, and a late code is then ignored.
    QPointer<TArtikelSucheFr> self(this);
    scan->OnBarcodeFound = [self](const QString &code) {
        if (self)
            self->BarcodeFound(code);
    };
    Host().ShowFrame(scan);
    scan->Init();
}

// Replaces the search text with the code and starts the same search as the button.
void TArtikelSucheFr::BarcodeFound(const QString &barcode)
{
    editSearch->setText(barcode);
    btnSucheClick();
}

void TArtikelSucheFr::HandleSpeechText()
{
    TSucheFr::HandleSpeechText();
    // A statement of its own ahead of the read of FSearchText, which fixes the order of the two.
    // "A" and "B" end up in the field as "A,B".
    const QString make = GetNextStr();
    const QString name = FSearchText;
    editSearch->setText(make + QStringLiteral(",") + name);
}

// Shows or hides the view tabs by the user's rights. Without DAAL they stay as they are, and a tab
// not listed in kViewRights is left alone. Hiding keeps a tab's index, so the loop can go on
// counting.
void TArtikelSucheFr::ApplyViewRights()
{
    if (!DAAL)
        return;
    for (const ViewRight &view : kViewRights)
        for (int i = 0; i < TabControl1->count(); ++i)
            if (TabControl1->tabText(i) == QString::fromUtf8(view.tab))
                TabControl1->setTabVisible(i, DAAL->HasAccess(QString::fromUtf8(view.right)));
}
