// The price check's list: the form, scanning and loading, the two list views, the info panel,
// the side menu and its views, the deviating price list and the way to the neighbouring screens.
// The write-backs, labels and saving are in PreisCheckWriteBack.cpp.

#include "app/purchasing/PreisCheckFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "app/purchasing/PreisCheckRules.h"
#include "app/purchasing/PurchasingStyle.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/FlowLayout.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used in two roles: alone it is the caption of the options entry while no deviating list is in
// use, and it is the prefix to which four spaces and the list's name are added once one is chosen.
const QString kPcAbwPreisliste = QStringLiteral("Abw. Preisliste");

// One column of vtArtikel. The same array drives DefineTable, which creates the fields, and
// CopyArtikelData, which fills them, so a field added there needs no second edit. Target and
// source names differ in places: "etikett" is filled from "druckbez" and "bestellnr" from
// "bnummer1".
struct TPcField
{
    const char *name;
    FieldType type;
    int size;
    const char *source; // the answer's column; null: not filled by a load
};

// The list's fields in their order, with the answer column each is filled from.
const TPcField kPcFields[] = {
        {"artnr", FieldType::Integer, 0, "artnr"},
        {"fabrikat", FieldType::String, 20, "fabrikat"},
        {"artbez", FieldType::String, 80, "artbez"},
        {"bestand", FieldType::Float, 0, "bestand"},
        {"brutto", FieldType::Float, 0, "brutto"},
        {"etikettanzahl", FieldType::Float, 0, nullptr},
        {"ean", FieldType::String, 20, "ean"},
        {"bruttoneu", FieldType::Float, 0, nullptr},
        {"scanzeit", FieldType::DateTime, 0, nullptr},
        {"db", FieldType::Float, 0, "db"},
        {"dbneu", FieldType::Float, 0, nullptr},
        {"vpe", FieldType::Float, 0, "vpe"},
        {"nettoEK_BE", FieldType::Float, 0, "nettoEK_BE"},
        {"vm7", FieldType::Float, 0, "vm7"},
        {"vm30", FieldType::Float, 0, "vm30"},
        {"vm90", FieldType::Float, 0, "vm90"},
        {"vm360", FieldType::Float, 0, "vm360"},
        {"durchEK", FieldType::Float, 0, "durchEK"},
        {"mwst", FieldType::Float, 0, "mwst"},
        {"bestellt", FieldType::Float, 0, "bestellt"},
        {"verfbestand", FieldType::Float, 0, "verfbestand"},
        {"auslauf_dat", FieldType::DateTime, 0, "auslauf_dat"},
        {"drucknr", FieldType::Integer, 0, "drucknr"},
        {"etikett", FieldType::String, 80, "druckbez"},
        {"minbestellmenge", FieldType::Float, 0, "minbestellmenge"},
        {"bestellvorschlag", FieldType::Float, 0, "bestellvorschlag"},
        {"bestellanf", FieldType::Float, 0, "bestellanf"},
        {"VPEPFLICHT", FieldType::Boolean, 0, "VPEPFLICHT"},
        {"vm60", FieldType::Float, 0, "vm60"},
        {"lieferant", FieldType::String, 80, "lieferant"},
        {"bestellnr", FieldType::String, 20, "bnummer1"},
        {"artikel_infozeile_1", FieldType::String, 80, "artikel_infozeile_1"},
        {"nos", FieldType::Boolean, 0, "nos"},
        {"bestellprognose", FieldType::Float, 0, nullptr},
        {"sernrrequired", FieldType::Integer, 0, "sernrrequired"},
        {"auslist_dat", FieldType::DateTime, 0, "auslist_dat"},
        {"uvp", FieldType::Float, 0, "uvp"},
};

// The info panel's figures: caption and field (null: the proposal less the requests).
struct TPcInfoFigure
{
    // The caption is read as UTF-8 and the field name as Latin-1, so a field name here has to
    // match the one in kPcFields exactly.
    const char *caption;
    const char *field;
};
// The position in this array is the position on screen and is also known elsewhere: LoadInfoPanel
// colours index 3 ("SP-M") red when VPEPFLICHT is set, so moving that entry means changing the
// index there. The length 12 is repeated in the loops of BuildLayout and LoadInfoPanel.
const TPcInfoFigure kPcInfoFigures[12] = {
        {"Verf.Be.", "verfbestand"},
        {"Bestellt", "bestellt"},
        {"MB-M", "minbestellmenge"},
        {"SP-M", "vpe"},
        {"BVMH", nullptr},
        {"BVBR", "bestellprognose"},
        {"VM7", "vm7"},
        {"VM30", "vm30"},
        {"VM60", "vm60"},
        {"VM90", "vm90"},
        {"VM360", "vm360"},
        {"Be.Anf.", "bestellanf"},
};

// Reports where on a list a press lay: the left half shows the count buttons, the right half
// opens the editor.
class TPcTapFilter : public QObject
{
public:
    // The list becomes the QObject parent of the filter and deletes it, which is why BuildLayout
    // can create one without keeping the pointer.
    TPcTapFilter(TMListView *list, std::function<void(int, int)> tapped)
        : QObject(list)
        , flist(list)
        , ftapped(std::move(tapped))
    {
        // Mouse events of an item view arrive at its viewport, not at the view itself, so the
        // filter has to be installed there. The coordinates it sees are viewport coordinates, as
        // indexAt expects them.
        list->viewport()->installEventFilter(this);
    }

protected:
    // Reports on the release of the button and not on the press. A release below the last item
    // gives an invalid index and is not reported.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = flist->indexAt(pos);
            if (index.isValid())
                ftapped(index.row(), pos.x());
        }
        // False lets the event travel on, so the list still does its own handling, such as
        // selecting the item.
        return false;
    }

private:
    TMListView *flist;
    std::function<void(int, int)> ftapped;
};

// The value is already a percentage and is not multiplied by 100: 12.5 becomes "12.50 %", with the
// decimal sign of the user's locale.
QString PcPercent(double value)
{
    return QLocale().toString(value, 'f', 2) + QStringLiteral(" %");
}

// White is the "off" colour of an entry. Init and SumClick replace this style sheet on rctSum with
// a red one while summing is on.
QPushButton *PcMenuEntry(const QString &text, const QString &name, QWidget *parent)
{
    QPushButton *b = PurchasingStyle::NewButton(text, name, parent);
    b->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    return b;
}

} // namespace

// Builds the form but loads nothing; data comes with Init or InitArtikel. The options entry
// belongs to this form through the unique_ptr and is only lent to the main options while the form
// is shown.
TPreisCheckFr::TPreisCheckFr(QWidget *owner)
    : TVelkoraFr(owner)
    , FlbiDefaultPreisliste(std::make_unique<QListWidgetItem>(kPcAbwPreisliste))
{
    // Without a shared settings module the form makes one of its own, so that Settings() has
    // something to return from here on.
    if (!PreisCheckSettingsDM)
        fownSettings = std::make_unique<TPreisCheckSettingsDM>();
    DefineTable();
    BuildLayout();
    ResetMassenValues();
}

TPreisCheckFr::~TPreisCheckFr()
{
    // A set foptionsConnection also means that the entry is currently in the options list.
    // OnHideFrame clears it, so a form that was hidden first does not take its entry out a second
    // time. The options are approached only while NewLoginF exists.
    if (foptionsConnection && NewLoginF)
        Host().GetMainOptions()->RemoveItemExplicitely(FlbiDefaultPreisliste.get());
}

TPreisCheckSettingsDM &TPreisCheckFr::Settings()
{
    // The shared module is looked up at each call, so it takes precedence over the form's own one
    // whenever it exists.
    return PreisCheckSettingsDM ? *PreisCheckSettingsDM : *fownSettings;
}

bool TPreisCheckFr::IsSumMode()
{
    // Read from the settings each time instead of being cached, so a switch made with SumClick
    // counts from the next scan on.
    return Settings().ShowSumMenge();
}

// Creates the columns from kPcFields and opens the table. The formats set after opening affect how
// a value is displayed, not the number that is stored.
void TPreisCheckFr::DefineTable()
{
    for (const TPcField &f : kPcFields)
        vtArtikel.AddField(QLatin1String(f.name), f.type, f.size);
    vtArtikel.Open();
    for (const char *money : {"brutto", "bruttoneu", "nettoEK_BE"})
        vtArtikel.FieldByName(QLatin1String(money)).SetCurrency(true);
    vtArtikel.FieldByName(QStringLiteral("db")).SetDisplayFormat(QStringLiteral("0.00 %"));
    vtArtikel.FieldByName(QStringLiteral("dbneu")).SetDisplayFormat(QStringLiteral("0.00 %"));
}

// Creates the widgets once, in dependency order: lvArtikel before rctChangeMenge, which starts as
// its child, and MultiView1 before the connection of btnSettings that opens it. Positions inside
// the list items are not set here but in LayoutItems, since they depend on the width.
void TPreisCheckFr::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 4, 0);
    ArtikelSearchBoxFr1 = new TArtikelSearchBoxFr(this);
    ArtikelSearchBoxFr1->setObjectName(QStringLiteral("ArtikelSearchBoxFr1"));
    ArtikelSearchBoxFr1->BArtBaum->hide();
    ArtikelSearchBoxFr1->editSearchArtikel->setPlaceholderText(
            QStringLiteral("Bitte Artikelnummer eingeben oder scannen"));
    // An ignored width together with a minimum of 0 lets the search box shrink below its size
    // hint. Otherwise its preferred width would set a lower limit for the whole form on a narrow
    // display.
    ArtikelSearchBoxFr1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ArtikelSearchBoxFr1->setMinimumWidth(0);
    top->addWidget(ArtikelSearchBoxFr1, 1);
    root->addLayout(top);

    pnlArtInfo = new QWidget(this);
    pnlArtInfo->setObjectName(QStringLiteral("pnlArtInfo"));
    auto *grid = new QGridLayout(pnlArtInfo);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    for (int i = 0; i < 12; ++i) {
        auto *cell = new QWidget(pnlArtInfo);
        auto *box = new QVBoxLayout(cell);
        box->setContentsMargins(1, 1, 1, 1);
        box->setSpacing(0);
        auto *caption = new QLabel(QString::fromUtf8(kPcInfoFigures[i].caption), cell);
        caption->setAlignment(Qt::AlignCenter);
        QFont small = caption->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        caption->setFont(small);
        finfoValues[i] = new QLabel(cell);
        finfoValues[i]->setObjectName(QStringLiteral("info%1").arg(i));
        finfoValues[i]->setAlignment(Qt::AlignCenter);
        box->addWidget(caption);
        box->addWidget(finfoValues[i]);
        // Six cells to a row: figures 0 to 5 fill the first row and 6 to 11 the second. Figure 7
        // ("VM30"), for example, lands in row 1, column 1.
        grid->addWidget(cell, i / 6, i % 6);
    }
    root->addWidget(pnlArtInfo);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    lvArtikel = new TMListView(TabControl1);
    lvArtikel->setObjectName(QStringLiteral("lvArtikel"));
    lvArtikelKompakt = new TMListView(TabControl1);
    lvArtikelKompakt->setObjectName(QStringLiteral("lvArtikelKompakt"));
    // The order of the two addWidget calls fixes the page numbers: 0 is the detail list and 1 the
    // compact list. ShowPage and the stored view mode use these numbers.
    TabControl1->addWidget(lvArtikel);
    TabControl1->addWidget(lvArtikelKompakt);
    root->addWidget(TabControl1, 1);
    for (TMListView *list : {lvArtikel, lvArtikelKompakt}) {
        new TPcTapFilter(list, [this, list](int index, int x) {
            ItemTapped(list, index, x > lvArtikel->width() / 2);
        });
        auto *swipe = new TSwipeToDelete(list, [this](int row) { DeleteItem(row); });
        swipe->SetEnabled(true);
    }
    // The count buttons are placed for the scroll position at the time of the tap and do not move
    // with the items. Left visible while the compact list scrolls, they would stand beside another
    // article although they still change FCurrentArtNr. The lambda reads rctChangeMenge when it
    // runs, so it may be connected before the widget is created.
    connect(lvArtikelKompakt->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (rctChangeMenge->parentWidget() == lvArtikelKompakt)
            rctChangeMenge->hide();
    });

    // Floats over the list without belonging to a layout. ShowCountButtons moves it to the tapped
    // item and gives it the other list as parent when the tap was there.
    rctChangeMenge = new QWidget(lvArtikel);
    rctChangeMenge->setObjectName(QStringLiteral("rctChangeMenge"));
    auto *counts = new QHBoxLayout(rctChangeMenge);
    counts->setContentsMargins(0, 0, 0, 0);
    rctIncMenge = PurchasingStyle::NewButton(QStringLiteral("+"), QStringLiteral("rctIncMenge"),
                                             rctChangeMenge);
    rctDecMenge = PurchasingStyle::NewButton(QStringLiteral("−"), QStringLiteral("rctDecMenge"),
                                             rctChangeMenge);
    for (QPushButton *b : {rctIncMenge, rctDecMenge})
        b->setMinimumWidth(Style::Metrics().touchTarget);
    counts->addWidget(rctIncMenge);
    counts->addWidget(rctDecMenge);
    rctChangeMenge->adjustSize();
    rctChangeMenge->hide();
    connect(rctIncMenge, &QPushButton::clicked, this, [this] { ChangeItemMenge(1); });
    connect(rctDecMenge, &QPushButton::clicked, this, [this] { ChangeItemMenge(-1); });

    pnlMenu = new QWidget(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    // The attribute makes a plain QWidget paint the background of its style sheet, and the
    // #pnlMenu selector keeps that colour from being inherited by the buttons inside.
    pnlMenu->setAttribute(Qt::WA_StyledBackground, true);
    pnlMenu->setStyleSheet(QStringLiteral("#pnlMenu { background: #F9F9F9; }"));
    auto *bar = new TFlowLayout(pnlMenu, 4);
    bar->setContentsMargins(4, 2, 4, 2);
    btnSettings = PurchasingStyle::NewButton(QStringLiteral("Menü"), QStringLiteral("btnSettings"),
                                             pnlMenu);
    btnEdit = PurchasingStyle::NewButton(QStringLiteral("Ändern"), QStringLiteral("btnEdit"),
                                         pnlMenu);
    btnArtikel = PurchasingStyle::NewButton(QStringLiteral("Artikel"), QStringLiteral("btnArtikel"),
                                            pnlMenu);
    btnArtikelOptions = PurchasingStyle::NewButton(QStringLiteral("Optionen"),
                                                   QStringLiteral("btnArtikelOptions"), pnlMenu);
    btnBestandKorrektur = PurchasingStyle::NewButton(
            QStringLiteral("Bestand"), QStringLiteral("btnBestandKorrektur"), pnlMenu);
    btnPrintEtikett = PurchasingStyle::NewButton(QStringLiteral("Drucken"),
                                                 QStringLiteral("btnPrintEtikett"), pnlMenu);
    // Saving sits in the bottom bar: beside the search line it left a phone too little of the
    // edit the scanner types into.
    btnSave = PurchasingStyle::NewButton(QStringLiteral("Speichern"), QStringLiteral("btnSave"),
                                         pnlMenu);
    for (QPushButton *b : {btnSettings, btnEdit, btnArtikel, btnArtikelOptions, btnBestandKorrektur,
                           btnPrintEtikett, btnSave})
        bar->addWidget(b);
    root->addWidget(pnlMenu);

    MultiView1 = new TFrameDrawer(this, TFrameDrawer::Edge::Bottom, 300);
    MultiView1->setObjectName(QStringLiteral("MultiView1"));
    MultiView1->SetContent(BuildSideMenu());

    FMVPreislisten = new TFrameDrawer(this);
    FMVPreislisten->setObjectName(QStringLiteral("FMVPreislisten"));
    FPreislistenFr = new TCustomSelFr;
    FPreislistenFr->setObjectName(QStringLiteral("PreislistenFr"));
    // Read-only and without a search line, the frame serves as a plain list to choose from. The
    // value handed to OnItemClicked is the listennr that Init attached to the item.
    FPreislistenFr->SetIsReadOnly(true);
    FPreislistenFr->SetIsSearchVisible(false);
    FPreislistenFr->OnItemClicked = [this](const QVariant &value) {
        PreislisteSelected(value.toInt());
    };
    FMVPreislisten->SetContent(FPreislistenFr);

    connect(btnSave, &QPushButton::clicked, this, &TPreisCheckFr::SaveClick);
    connect(btnSettings, &QPushButton::clicked, MultiView1, &TFrameDrawer::Open);
    // IsArtikelSelected shows the message itself when nothing is chosen, so there is no else
    // branch. On success it has also placed the table on the chosen article.
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        if (IsArtikelSelected())
            EditArtikelData();
    });
    connect(btnArtikel, &QPushButton::clicked, this, &TPreisCheckFr::ArtikelClick);
    connect(btnArtikelOptions, &QPushButton::clicked, this, &TPreisCheckFr::ArtikelOptionsClick);
    connect(btnBestandKorrektur, &QPushButton::clicked, this,
            &TPreisCheckFr::BestandKorrekturClick);
    connect(btnPrintEtikett, &QPushButton::clicked, this, &TPreisCheckFr::PrintClick);
}

QWidget *TPreisCheckFr::BuildSideMenu()
{
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("pnlSideMenu"));
    auto *grid = new QGridLayout(menu);
    grid->setContentsMargins(6, 6, 6, 6);
    rctNormal = PcMenuEntry(QStringLiteral("Normal"), QStringLiteral("rctNormal"), menu);
    rctMassen = PcMenuEntry(QStringLiteral("Massen"), QStringLiteral("rctMassen"), menu);
    rctInfo = PcMenuEntry(QStringLiteral("Info"), QStringLiteral("rctInfo"), menu);
    rctKompakt = PcMenuEntry(QStringLiteral("Kompakt"), QStringLiteral("rctKompakt"), menu);
    rctDetail = PcMenuEntry(QStringLiteral("Detail"), QStringLiteral("rctDetail"), menu);
    rctSum = PcMenuEntry(QStringLiteral("Summieren"), QStringLiteral("rctSum"), menu);
    const QPushButton *entries[] = {rctNormal, rctMassen, rctInfo, rctKompakt, rctDetail, rctSum};
    // Three rows of two, filled from left to right: Normal and Massen, Info and Kompakt, Detail
    // and Summieren.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(const_cast<QPushButton *>(entries[i]), i / 2, i % 2);
    // Every entry closes the menu first.
    const auto entry = [this](QPushButton *b, void (TPreisCheckFr::*step)()) {
        connect(b, &QPushButton::clicked, this, [this, step] {
            MultiView1->Close();
            (this->*step)();
        });
    };
    entry(rctNormal, &TPreisCheckFr::NormalClick);
    entry(rctMassen, &TPreisCheckFr::MassenClick);
    entry(rctInfo, &TPreisCheckFr::InfoClick);
    entry(rctSum, &TPreisCheckFr::SumClick);
    // Kompakt and Detail need a page number, which the helper above cannot pass because it takes a
    // member function without parameters. They therefore close the menu themselves.
    connect(rctKompakt, &QPushButton::clicked, this, [this] {
        MultiView1->Close();
        ShowPage(1);
    });
    connect(rctDetail, &QPushButton::clicked, this, [this] {
        MultiView1->Close();
        ShowPage(0);
    });
    return menu;
}

// The item positions are computed in pixels from the width and are not anchored, so they have to
// be worked out again after each change of size.
void TPreisCheckFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    LayoutItems();
}

// The items' texts in two columns: the border is half the list's width, which is also the border
// between the two tap zones of an item.
void TPreisCheckFr::LayoutItems()
{
    // The frame's width: the list takes its new width only after this resize.
    const float w = float(qMax(width() - lvArtikel->verticalScrollBar()->sizeHint().width(), 200));
    // Because w is at least 200, a half column keeps at least 95 pixels after its 5 pixel margin,
    // even if the form has hardly any width yet. A frame 420 wide with a scroll bar of 20 gives w
    // = 400 and half = 200.
    const float half = w / 2;
    // Two columns of figures need a smaller type where a phone gives them half of 400 pixels.
    const float font = float(Style::TextFont().pointSizeF()) * (w < 600 ? 0.75f : 1.0f);
    {
        // Row of each text in the item, whether it sits in the right column and whether it takes
        // the whole width. On a phone the supplier line, the price line with its margin, the
        // label and the discontinuation date do not fit half of the width: there each takes a
        // line of its own, two more lines in all.
        struct TPlace
        {
            int row;
            bool right;
            bool full;
        };
        // Entry i describes the text "Detail" followed by i + 1, the same number that
        // FillDetailItem passes to its set(). Rows count from 0, so the highest row must stay
        // below lines: 8 of 9 here and 10 of 11 in the narrow table. Changing a row number means
        // checking both the other texts on that row and lines.
        static constexpr TPlace kWide[17]
                = {{0, false, true},  {1, false, true},  {2, false, true}, {3, false, false},
                   {8, false, false}, {8, true, false},  {3, true, false}, {4, true, false},
                   {4, false, false}, {5, false, false}, {5, true, false}, {6, true, false},
                   {6, false, false}, {7, true, false},  {8, false, true}, {7, false, false},
                   {0, true, false}};
        static constexpr TPlace kNarrow[17]
                = {{0, false, true},   {1, false, true},  {2, false, true},  {3, false, true},
                   {10, false, false}, {10, true, false}, {4, false, true},  {5, true, false},
                   {5, false, false},  {6, false, false}, {6, true, false},  {7, true, false},
                   {8, false, true},   {9, false, true},  {10, false, true}, {7, false, false},
                   {0, true, false}};
        const bool narrow = w < 600;
        const TPlace *place = narrow ? kNarrow : kWide;
        const int lines = narrow ? 11 : 9;
        const int height = narrow ? kDetailItemHeightNarrow : kDetailItemHeight;
        auto look = std::make_unique<TListItemAppearance>(w);
        look->SetItemHeight(height);
        // Eight pixels are kept back, four above the first line and four below the last, and the
        // rest is shared equally. The offset below starts at 4 for the same reason.
        const float line = float(height - 8) / float(lines);
        for (int i = 0; i < 17; ++i) {
            TListItemObject o;
            o.name = QStringLiteral("Detail%1").arg(i + 1);
            o.height = line;
            o.offset = QPointF(place[i].right ? half : 5, 4 + float(place[i].row) * line);
            // The first line gives up 60 pixels at its right end, which is the width of the "NOS"
            // text placed there further down. Without that a long article info line would run into
            // it.
            o.width = place[i].full ? (i == 0 ? -60 : 0) : half - 5;
            o.fontSize = font * (i == 1 ? 1.0f : 0.85f);
            if (i == 16) { // "NOS" at the top right
                o.align = TItemAlign::Trailing;
                o.offset = QPointF(-6, 4);
                o.width = 60;
                o.textAlign = TItemAlign::Trailing;
            }
            look->Add(o);
        }
        // Detail5 and Detail6 stay empty here; the sales figures (Detail15) take the last line.
        lvArtikel->SetItemAppearance(std::move(look));
    }
    {
        auto look = std::make_unique<TListItemAppearance>(w);
        look->SetItemHeight(kKompaktItemHeight);
        const float line = float(kKompaktItemHeight - 8) / 6;
        const int rows[7] = {0, 1, 2, 3, 4, 0, 5};
        for (int i = 0; i < 7; ++i) {
            TListItemObject o;
            o.name = QStringLiteral("Detail%1").arg(i + 1);
            o.height = line;
            o.offset = QPointF(5, 4 + rows[i] * line);
            o.width = i == 5 ? 50 : -120;
            if (i == 5) {
                o.align = TItemAlign::Trailing;
                o.offset = QPointF(-120, 4);
            }
            o.fontSize = font * (i == 1 ? 1.0f : 0.85f);
            look->Add(o);
        }
        TListItemObject right;
        right.name = QStringLiteral("TextRight");
        right.align = TItemAlign::Trailing;
        right.width = 110;
        right.height = 2 * line + 8;
        // The dot below is 24 wide and stands 6 from the edge, so it takes up 30 pixels. An offset
        // of 36 leaves a gap of 6 between the text and the dot.
        right.offset = QPointF(-36, 4 + line);
        right.wordWrap = true; // price and stock on two lines
        right.textAlign = TItemAlign::Trailing;
        right.fontSize = 13;
        look->Add(right);
        TListItemObject dot;
        dot.name = QStringLiteral("ImageRight");
        dot.kind = TItemObjectKind::Image;
        dot.align = TItemAlign::Trailing;
        dot.verticalAlign = TItemAlign::Center;
        dot.width = 24;
        dot.height = 24;
        dot.offset = QPointF(-6, 0);
        look->Add(dot);
        lvArtikelKompakt->SetItemAppearance(std::move(look));
    }
}

// --- Start ----------------------------------------------------------------------------------

void TPreisCheckFr::Init()
{
    // The answers come back later, when the form may already be closed. The callbacks therefore
    // hold a QPointer and test it before touching anything, and the code after the calls does not
    // wait for them.
    QPointer<TPreisCheckFr> self(this);
    Call<MemTable>([](int) { return ClientModule2->GetCommonMethodsDMClient()->Preislisten(); },
                   [self](MemTable *rows) {
                       if (!self || !rows)
                           return;
                       self->FPreislistenFr->Clear();
                       const int chosen = self->Settings().StandardPreisliste();
                       for (rows->First(); !rows->Eof(); rows->Next()) {
                           const int nr = rows->FieldByName(QStringLiteral("listennr")).AsInteger();
                           const QString name
                                   = rows->FieldByName(QStringLiteral("name")).AsString();
                           self->fPreislistenNamen.insert(nr, name);
                           self->FPreislistenFr->AddItem(name, QVariant(nr), QString());
                           // A stored 0 stands for "no deviating list", so it must not match a row
                           // even if a list carried that number.
                           if (chosen != 0 && chosen == nr)
                               self->FlbiDefaultPreisliste->setText(
                                       kPcAbwPreisliste + QStringLiteral("    ") + name);
                       }
                   },
                   QStringLiteral("PreisListen"));
    // The deviating list is stored per device: the user signed in now may not hold its right.
    // Refused, the session loads without it; the stored choice stays for those who may.
    if (const int stored = Settings().StandardPreisliste(); stored != 0) {
        Call<bool>(
                [stored](int) {
                    bool can = false;
                    ClientModule2->GetCommonMethodsDMClient()->PreisListeAccessRight(stored, can);
                    return std::make_unique<bool>(can);
                },
                [self](bool *can) {
                    // A null answer is treated like a refusal. Only the flag and the caption
                    // change; from then on StandardPreisliste() returns 0 while the number in the
                    // settings stays as it is.
                    if (self && !(can && *can)) {
                        self->fPreislisteRefused = true;
                        self->FlbiDefaultPreisliste->setText(kPcAbwPreisliste);
                    }
                },
                QStringLiteral("PreisCheck PreisListeAccessRight"));
    }
    LayoutItems();
    ArtikelSearchBoxFr1->Init(QString(), true);
    ArtikelSearchBoxFr1->SetOnSearchArtikel([this](const QString &text, const QString &kriterium) {
        ArtikelSearched(text, kriterium);
    });
    // ShowPage turns a stored value other than 1 into page 0, so an unexpected setting still leads
    // to a valid page.
    ShowPage(Settings().ViewMode());
    bool rohdb = false;
    // A property that is not defined is a normal case here: rohdb stays false, and margins and
    // purchase prices remain hidden.
    try {
        rohdb = Host().GetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
    }
    ToggleSecrets(rohdb);
    // Without an access module the button is disabled, just as it is without the right.
    btnBestandKorrektur->setEnabled(
            DAAL && DAAL->HasAccess(QStringLiteral("ArtikelstammOptionenBestandKorr")));
    rctSum->setStyleSheet(IsSumMode() ? QStringLiteral("background: #FF0000;")
                                      : QStringLiteral("background: #FFFFFF;"));
}

// Start with articles already known. This way does not pass through IsArtikelAdded, so it gathers
// no scan counts, and a row for which none was gathered gets 0. An empty list comes down to a
// plain Init.
void TPreisCheckFr::InitArtikel(const QList<int> &artnrs)
{
    Init();
    LoadArtikelData(artnrs);
}

// The list that loads actually use; 0 means none. Callers should ask here and not in the settings,
// because the stored number may belong to a list that was refused for this user.
int TPreisCheckFr::StandardPreisliste()
{
    return fPreislisteRefused ? 0 : Settings().StandardPreisliste();
}

void TPreisCheckFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    TMainOptionsFr *options = Host().GetMainOptions();
    options->AddItemExplicitely(FlbiDefaultPreisliste.get());
    // The check keeps a second showing without a hide in between from connecting twice, which
    // would run OptionClicked two times for one click.
    if (!foptionsConnection)
        foptionsConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                     &TPreisCheckFr::OptionClicked);
}

void TPreisCheckFr::OnHideFrame()
{
    TVelkoraFr::OnHideFrame();
    // No connection means the entry is not in the options list, so there is nothing to undo.
    if (!foptionsConnection || !NewLoginF)
        return;
    Host().GetMainOptions()->RemoveItemExplicitely(FlbiDefaultPreisliste.get());
    disconnect(foptionsConnection);
    // Has to be emptied after disconnecting: OnShownFrame connects again only when it is empty,
    // and the destructor takes a set connection as a sign that the entry still has to be removed.
    foptionsConnection = {};
}

void TPreisCheckFr::OptionClicked(QListWidgetItem *item)
{
    // The signal reports clicks on whatever entry of the main options was hit, so the form reacts
    // only to the item it added itself.
    if (item == FlbiDefaultPreisliste.get())
        OpenPreislisten();
}

void TPreisCheckFr::OpenPreislisten()
{
    Host().HideMainOptions();
    FMVPreislisten->Open();
}

// Asks for the right to the list before taking it over. Choosing the list in use switches it off:
// with list 5 in use, a tap on 5 stores 0 and a tap on 7 stores 7. Articles already in the table
// are not loaded again; the choice counts for later loads.
void TPreisCheckFr::PreislisteSelected(int listennr)
{
    QPointer<TPreisCheckFr> self(this);
    Call<bool>(
            [listennr](int) {
                bool can = false;
                ClientModule2->GetCommonMethodsDMClient()->PreisListeAccessRight(listennr, can);
                return std::make_unique<bool>(can);
            },
            [self, listennr](bool *can) {
                if (!self)
                    return;
                self->FMVPreislisten->Close();
                if (!(can && *can)) {
                    Questions().ShowErrorMessage(QString::fromUtf8(kKeineBerechtigung));
                    return;
                }
                // Must be worked out before the refusal flag is cleared. If 5 is stored but was
                // refused, StandardPreisliste() gives 0, so choosing 5 now switches it on. With
                // the flag cleared first, the same tap would count as switching it off.
                const bool off = self->StandardPreisliste() == listennr;
                self->fPreislisteRefused = false;
                self->Settings().SetStandardPreisliste(off ? 0 : listennr);
                self->FlbiDefaultPreisliste->setText(
                        off ? kPcAbwPreisliste
                            : kPcAbwPreisliste + QStringLiteral("    ")
                                        + self->fPreislistenNamen.value(listennr));
            },
            QStringLiteral("PreisCheck PreisListeAccessRight"));
}

// --- Scanning and loading -------------------------------------------------------------------

void TPreisCheckFr::SetSearchStyle(const QString &style)
{
    PurchasingStyle::SetEditStyle(ArtikelSearchBoxFr1->editSearchArtikel, style);
}

QString TPreisCheckFr::SearchStyle() const
{
    return PurchasingStyle::EditStyle(ArtikelSearchBoxFr1->editSearchArtikel);
}

// Empties the edit and puts the focus back so that the next scan lands in it. An empty style
// leaves the colour alone, which ParseArtikelData uses to keep the green or yellow of the result
// visible.
void TPreisCheckFr::ResetSearch(const QString &style)
{
    ArtikelSearchBoxFr1->editSearchArtikel->clear();
    ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
    if (!style.isEmpty())
        SetSearchStyle(style);
}

// Finding the article also moves the table to its row, and callers count on that: they read, edit
// or delete the current row right afterwards. The number 0 means "no article" and is not searched
// for.
bool TPreisCheckFr::LocateArtikel(int artnr)
{
    return artnr != 0 && vtArtikel.Locate(QStringLiteral("artnr"), artnr);
}

// Four outcomes: no text opens the article search; no hit clears the edit and turns it red;
// exactly one hit is taken as if it had been picked; several hits open the article search with the
// same text. An answer without a data object counts as no hit.
void TPreisCheckFr::ArtikelSearched(const QString &searchtext, const QString &kriterium)
{
    if (searchtext.isEmpty()) {
        OpenArtikelSuche(QString());
        return;
    }
    QPointer<TPreisCheckFr> self(this);
    Call<TMoreDataObj>(
            [searchtext, kriterium](int) {
                auto hits = std::make_unique<TMoreDataObj>();
                const TSearchArtikelSpecialFields pars;
                const TArtikelAdditFields addfields;
                const TArtikelOrderBy orderby;
                hits->DataObj = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                        kriterium, searchtext, &pars, &addfields, &orderby, 10, 1,
                        hits->MoreResults);
                return hits;
            },
            [self, searchtext](TMoreDataObj *hits) {
                if (!self || !hits)
                    return;
                MemTable *rows = hits->DataObj.get();
                const int count = rows ? rows->RecordCount() : 0;
                if (count == 0) {
                    self->ResetSearch(QStringLiteral("editred"));
                } else if (count == 1) {
                    rows->First();
                    self->ArtikelSelected(rows->FieldByName(QStringLiteral("artnr")).AsInteger());
                } else {
                    self->OpenArtikelSuche(searchtext);
                }
            },
            QStringLiteral("PreisCheck SearchArtikel"));
}

void TPreisCheckFr::OpenArtikelSuche(const QString &text)
{
    // If no article search screen is registered, nothing happens, neither here nor for the caller.
    if (!TScreenRegistry::Instance().IsRegistered(kArtikelSucheScreen.ClassName()))
        return;
    QPointer<TPreisCheckFr> self(this);
    ArtikelPicker::OpenToPick(
            Host(), text,
            [self](int artnr) {
                if (self)
                    self->ArtikelSelected(artnr);
            },
            [self](const QList<int> &artnrs) {
                if (self)
                    self->MultiArtikelSelected(artnrs);
            });
}

void TPreisCheckFr::ArtikelSelected(int artnr)
{
    // When summing, a listed article is loaded again so that its count can go up. With 2 labels in
    // its row, a further scan gathers the count 3, colours the edit yellow and sends the load.
    // IsArtikelAdded gathers a count at each call, so it may be called just once per scan.
    if (IsSumMode()) {
        if (IsArtikelAdded(artnr))
            SetSearchStyle(QStringLiteral("edityellow"));
        LoadArtikelData({artnr});
        return;
    }
    // Without summing, a repeated scan changes nothing in the list: the edit turns yellow and no
    // load is sent.
    if (IsArtikelAdded(artnr)) {
        ResetSearch(QStringLiteral("edityellow"));
        return;
    }
    LoadArtikelData({artnr});
}

void TPreisCheckFr::MultiArtikelSelected(const QList<int> &artnrs)
{
    QList<int> collected;
    const bool sum = IsSumMode();
    for (int artnr : artnrs) {
        // Called on its own line on purpose. When summing, the call also gathers the count, so
        // writing it directly behind "sum ||" would skip it, and the counts would no longer match
        // the collected articles by position.
        const bool added = IsArtikelAdded(artnr);
        if (sum || !added)
            collected << artnr;
    }
    if (!collected.isEmpty())
        LoadArtikelData(collected);
}

// More than a question: when summing it appends one count to FScanMenge, which LoadArtikelData
// later matches with the article numbers by position. A new article gets 1, and a listed one the
// count of its row plus 1. Without summing it is a plain search. A hit moves the table to the row.
bool TPreisCheckFr::IsArtikelAdded(int artnr)
{
    if (!IsSumMode())
        return LocateArtikel(artnr);
    // The row stays where it is until the load brings the article back with its new count: a
    // load that fails loses neither the row nor its count.
    FScanMenge.push_back(1);
    if (!LocateArtikel(artnr))
        return false;
    FScanMenge.back() = int(vtArtikel.FieldByName(QStringLiteral("etikettanzahl")).AsFloat()) + 1;
    // Tells the next load that a listed article is among its numbers, so that the answer does not
    // turn the yellow edit green.
    FIsSameArtikelAdded = true;
    return true;
}

void TPreisCheckFr::LoadArtikelData(const QList<int> &artnrs)
{
    if (artnrs.isEmpty())
        return;
    // The counts gathered for these articles travel with this load; a second load started
    // before this one answers takes its own.
    std::vector<int> counts;
    // Swapping with an empty vector takes the counts and clears the member in one step. Counts
    // gathered from now on belong to the next load.
    counts.swap(FScanMenge);
    const bool same = std::exchange(FIsSameArtikelAdded, false);
    const std::vector<qint32> numbers(artnrs.begin(), artnrs.end());
    // Read once here and handed over as a value, like the numbers, so the request works without
    // the form and a later change of the price list does not affect it.
    const int liste = StandardPreisliste();
    QPointer<TPreisCheckFr> self(this);
    Call<MemTable>(
            [numbers, liste](int) {
                const auto list = TIntegerArray::CreateFrom(numbers);
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDBPreisliste(
                        list.get(), liste);
            },
            [self, counts, same](MemTable *rows) {
                if (!self)
                    return;
                // An empty answer only resets the search. The table is untouched, and the counts
                // taken for this load are dropped together with it.
                if (!rows || rows->RecordCount() == 0) {
                    self->ResetSearch(QStringLiteral("editred"));
                    return;
                }
                if (!same)
                    self->SetSearchStyle(QStringLiteral("editgreen"));
                self->ParseArtikelData(*rows, counts);
            },
            QStringLiteral("PreisCheck ArtikelDataSet"));
}

// Takes over the rows of an answer and makes the newest one current. Counts go by position, row i
// taking counts[i] and 0 where there is none, so the answer has to keep the order of the numbers
// asked for. Since each row is inserted at the top, an answer A, B, C is listed as C, B, A.
void TPreisCheckFr::ParseArtikelData(MemTable &rows, const std::vector<int> &counts)
{
    std::vector<int> inserted;
    int i = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
        const int artnr = rows.FieldByName(QStringLiteral("artnr")).AsInteger();
        // One article is one row: an article listed already comes back at the top.
        const bool listed = LocateArtikel(artnr);
        if (listed)
            vtArtikel.Delete();
        vtArtikel.First();
        vtArtikel.Insert();
        CopyArtikelData(rows, i < int(counts.size()) ? counts[size_t(i)] : 0);
        if (!listed)
            inserted.push_back(artnr);
    }
    // The items are rebuilt before NewRowLoaded runs, so the new rows already have their place in
    // both views. It runs for newly listed articles only; those listed before keep the shelf text
    // held in FRegalText.
    RebuildLists();
    vtArtikel.First();
    // This number, not the selection in a view, decides what the info panel, the count buttons and
    // the buttons of the bottom bar work on.
    FCurrentArtNr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    ResetSearch(QString());
    LoadInfoPanel();
    for (int artnr : inserted)
        NewRowLoaded(artnr);
}

// Fills the row that the caller has just inserted and posts it. The values set after the loop have
// no source column or, as with the label and "NOS" presets, must win over what the answer brought.
void TPreisCheckFr::CopyArtikelData(MemTable &ads, double ANewScanMenge)
{
    for (const TPcField &f : kPcFields) {
        if (!f.source)
            continue;
        MemField &to = vtArtikel.FieldByName(QLatin1String(f.name));
        // FindField lets a column be absent from the answer. An absent column and a null value are
        // treated alike: the field is cleared, and later shows as blank instead of 0.
        const MemField *from = ads.FindField(QLatin1String(f.source));
        if (!from || from->IsNull()) {
            to.Clear();
            continue;
        }
        const QVariant value = from->AsVariant();
        switch (to.DataType()) {
        case FieldType::Boolean:
            to.SetAsBoolean(value.toDouble() != 0 || value.toBool());
            break;
        case FieldType::Integer:
            // Goes through double because the column may arrive as a decimal number; 3.0 becomes
            // 3, and a fraction is rounded, not cut off.
            to.SetAsInteger(qint32(qRound(value.toDouble())));
            break;
        default:
            to.SetAsVariant(value);
        }
    }
    vtArtikel.FieldByName(QStringLiteral("etikettanzahl")).SetAsFloat(ANewScanMenge);
    const QDateTime now = QDateTime::currentDateTime();
    // The time is a day number plus the fraction of the day. 18:00 is 64,800,000 of 86,400,000
    // milliseconds and adds 0.75.
    vtArtikel.FieldByName(QStringLiteral("scanzeit"))
            .SetAsDateTime(PreisCheckRules::DayNumber(now.date())
                           + now.time().msecsSinceStartOfDay() / 86400000.0);
    // A null new price means "not changed", and FillDetailItem then shows the current price and
    // margin. A row that replaces one listed before starts that way as well.
    vtArtikel.FieldByName(QStringLiteral("bruttoneu")).Clear();
    vtArtikel.FieldByName(QStringLiteral("dbneu")).Clear();
    // A null preset means that none is set and the article keeps its own label. Number and name
    // are written together so that the two fields describe the same label.
    if (!FMassenEtikett.isNull()) {
        vtArtikel.FieldByName(QStringLiteral("drucknr")).SetAsInteger(FMassenEtikett.toInt());
        vtArtikel.FieldByName(QStringLiteral("etikett")).SetAsString(FMassenEtikettName.toString());
    }
    if (!FMassenNOS.isNull())
        vtArtikel.FieldByName(QStringLiteral("nos")).SetAsBoolean(FMassenNOS.toBool());
    vtArtikel.Post();
}

// --- The list views -------------------------------------------------------------------------

namespace {

// Reads by position without moving the table's current row. Filling the items can therefore not
// change the row that a caller has located.
QVariant PcAt(MemTable &t, int pos, const char *name)
{
    return t.FieldByName(QLatin1String(name)).VariantAt(t.RowAt(pos));
}

QString PcText(MemTable &t, int pos, const char *name)
{
    return PcAt(t, pos, name).toString();
}

// A null figure gives an empty text, so a value that is unknown can be told apart from a real 0.
QString PcNum(MemTable &t, int pos, const char *name)
{
    const QVariant v = PcAt(t, pos, name);
    return v.isNull() || !v.isValid() ? QString() : PurchasingStyle::Number(v.toDouble());
}

// The article's info line takes the first line of the item; the article number stands in for it
// when that line is empty.
QString PcDetail1(MemTable &t, int pos)
{
    const QString info = PcText(t, pos, "artikel_infozeile_1");
    return info.isEmpty() ? PcText(t, pos, "artnr") : info;
}

QString PcDetail2(MemTable &t, int pos)
{
    // Without a make the name stands alone, which avoids a leading blank.
    const QString make = PcText(t, pos, "fabrikat");
    return make.isEmpty() ? PcText(t, pos, "artbez")
                          : make + QLatin1Char(' ') + PcText(t, pos, "artbez");
}

PreisCheckRules::TArtikelMark PcMark(MemTable &t, int pos)
{
    return PreisCheckRules::MarkOf(PcAt(t, pos, "auslist_dat"), PcAt(t, pos, "auslauf_dat"));
}

void PcSetItemFontColor(TMListView *lv, int index, const QColor &color)
{
    const TListItemAppearance *look = lv->ItemAppearance();
    // Without an appearance, that is before LayoutItems has run, there are no texts to colour.
    if (!look)
        return;
    // Serves both lists. It runs through the 17 texts of the detail item, although the compact
    // item has just seven of them, plus TextRight.
    for (int i = 1; i <= 17; ++i)
        lv->SetItemData(index, QStringLiteral("Detail%1#color").arg(i), color);
    lv->SetItemData(index, QStringLiteral("TextRight#color"), color);
}

} // namespace

// Writes the texts of one detail item from the table row at the same position. The numbers passed
// to set() are tied to the place tables in LayoutItems, so a text moved to another number changes
// its place too.
void TPreisCheckFr::FillDetailItem(int i)
{
    MemTable &t = vtArtikel;
    TMListView *lv = lvArtikel;
    const auto set = [lv, i](int n, const QString &text) {
        lv->SetItemData(i, QStringLiteral("Detail%1").arg(n), text);
    };
    const int artnr = PcAt(t, i, "artnr").toInt();
    // Stored in the item as well, because ItemOf finds an item again by this number when something
    // is known only by its article.
    lv->SetItemData(i, QStringLiteral("artnr"), artnr);
    set(1, PcDetail1(t, i));
    set(2, PcDetail2(t, i));
    set(3, FRegalText.value(artnr));
    set(4, PcText(t, i, "lieferant") + QStringLiteral(" - ") + PcText(t, i, "bestellnr"));
    const QVariant bruttoneu = PcAt(t, i, "bruttoneu");
    // Null decides, not the amount: a new price of 0 is still shown as "B-Neu". Price and margin
    // switch together, so a new price does not stand beside the old margin.
    if (bruttoneu.isNull() || !bruttoneu.isValid()) {
        QString line = QStringLiteral("B-Akt: ") + MoneyStr(PcAt(t, i, "brutto").toDouble());
        if (FShowDBRoh) {
            const QVariant db = PcAt(t, i, "db");
            line += QStringLiteral("    DB-Akt: ")
                    + (db.isNull() ? QString() : PcPercent(db.toDouble()));
        }
        set(7, line);
    } else {
        QString line = QStringLiteral("B-Neu: ") + MoneyStr(bruttoneu.toDouble());
        if (FShowDBRoh) {
            const QVariant db = PcAt(t, i, "dbneu");
            line += QStringLiteral("    DB-Neu: ")
                    + (db.isNull() ? QString() : PcPercent(db.toDouble()));
        }
        set(7, line);
    }
    set(8, QStringLiteral("Bestellt: ") + PcNum(t, i, "bestellt"));
    set(9, FShowDBRoh ? QStringLiteral("Netto-EK (BE): ")
                                + MoneyStr(PcAt(t, i, "nettoEK_BE").toDouble())
                      : QStringLiteral("Netto-EK (BE): "));
    set(10, QStringLiteral("Sprungmenge: ") + PcNum(t, i, "vpe"));
    set(11, QStringLiteral("Verf./Bestand: ") + PcNum(t, i, "verfbestand") + QLatin1Char('/')
                    + PcNum(t, i, "bestand"));
    set(12, QStringLiteral("Menge: "));
    set(13, QStringLiteral("Etikett: ") + PcText(t, i, "etikett"));
    QString auslauf = QStringLiteral("Auslaufdatum: ");
    const PreisCheckRules::TArtikelMark mark = PcMark(t, i);
    // The label stays in place without a date for the other marks, so the layout does not depend
    // on the article's state.
    if (mark == PreisCheckRules::TArtikelMark::Discontinued)
        auslauf += PreisCheckRules::DateOf(PcAt(t, i, "auslauf_dat").toDouble())
                           .toString(QStringLiteral("dd.MM.yyyy"));
    set(14, auslauf);
    set(15, QStringLiteral("VM7: ") + PcNum(t, i, "vm7") + QStringLiteral("    VM30: ")
                    + PcNum(t, i, "vm30") + QStringLiteral("    VM90: ") + PcNum(t, i, "vm90")
                    + QStringLiteral("    VM360: ") + PcNum(t, i, "vm360"));
    set(16, QStringLiteral("UVP: ") + MoneyStr(PcAt(t, i, "uvp").toDouble()));
    set(17, PcAt(t, i, "nos").toBool() ? QStringLiteral("NOS") : QString());
    PcSetItemFontColor(lv, i, PreisCheckRules::TextColor(mark));
}

void TPreisCheckFr::FillKompaktItem(int i)
{
    MemTable &t = vtArtikel;
    TMListView *lv = lvArtikelKompakt;
    const auto set = [lv, i](const QString &name, const QString &value) {
        lv->SetItemData(i, name, value);
    };
    const int artnr = PcAt(t, i, "artnr").toInt();
    lv->SetItemData(i, QStringLiteral("artnr"), artnr);
    const PreisCheckRules::TArtikelMark mark = PcMark(t, i);
    const QString dot = PreisCheckRules::DotImage(mark);
    // The picture is stored for display, and its name is kept beside it under "ImageRight#name",
    // where it can be read as text.
    lv->SetItemData(i, QStringLiteral("ImageRight"), PurchasingStyle::Picture(dot));
    set(QStringLiteral("ImageRight#name"), dot);
    set(QStringLiteral("Detail6"), PcAt(t, i, "nos").toBool() ? QStringLiteral("NOS") : QString());
    set(QStringLiteral("Detail1"), PcDetail1(t, i));
    set(QStringLiteral("Detail2"), PcDetail2(t, i));
    set(QStringLiteral("Detail3"), FRegalText.value(artnr));
    set(QStringLiteral("Detail4"), PcText(t, i, "lieferant"));
    set(QStringLiteral("Detail5"), QStringLiteral("Etikett: ") + PcText(t, i, "etikett"));
    set(QStringLiteral("Detail7"),
        IsSumMode() ? QStringLiteral("Gescannte Menge: ") + PcNum(t, i, "etikettanzahl")
                    : QString());
    // Price and stock share one text, with the line break between them; this matches the word wrap
    // and the double height given to TextRight in LayoutItems.
    QString right = MoneyStr(PcAt(t, i, "brutto").toDouble()) + QStringLiteral("\r\n")
                    + PcNum(t, i, "bestand");
    set(QStringLiteral("TextRight"), right);
    PcSetItemFontColor(lv, i, PreisCheckRules::TextColor(mark));
}

// Index must be the position that AddItem creates, so the items have to be added in rising order
// to a list that was cleared before.
void TPreisCheckFr::AddItemDetail(int index)
{
    lvArtikel->AddItem();
    lvArtikel->SetItemData(index, QStringLiteral("regal_loaded"), false);
}

void TPreisCheckFr::AddItemKompakt(int)
{
    lvArtikelKompakt->AddItem();
}

// Sets up both views again from the table. Afterwards item i of either list stands for the table
// row at position i, the rule by which ItemTapped and DeleteItem turn an item index into a record.
// Code that inserts or removes rows has to keep it.
void TPreisCheckFr::RebuildLists()
{
    const int n = vtArtikel.RecordCount();
    for (TMListView *list : {lvArtikel, lvArtikelKompakt}) {
        list->BeginUpdate();
        list->ClearItems();
        list->ReserveItems(n);
    }
    for (int i = 0; i < n; ++i) {
        AddItemDetail(i);
        AddItemKompakt(i);
    }
    for (int i = 0; i < n; ++i) {
        FillDetailItem(i);
        FillKompaktItem(i);
        // The shelves come once per inserted row (NewRowLoaded), not with every rebuild.
        lvArtikel->SetItemData(i, QStringLiteral("regal_loaded"),
                               FRegalText.contains(PcAt(vtArtikel, i, "artnr").toInt()));
    }
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        list->EndUpdate();
    // The rows may have shifted, so the buttons would otherwise float beside a different article.
    rctChangeMenge->hide();
}

// Writes the texts of the existing items again and neither adds nor removes one, so scroll
// position and selection are not reset by a rebuild. The double limit covers a list and a table of
// different length; before the first load it does nothing.
void TPreisCheckFr::RebuildDetailList()
{
    lvArtikel->BeginUpdate();
    for (int i = 0; i < lvArtikel->ItemCount() && i < vtArtikel.RecordCount(); ++i)
        FillDetailItem(i);
    lvArtikel->EndUpdate();
}

int TPreisCheckFr::ItemOf(TMListView *list, int artnr) const
{
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemData(i, QStringLiteral("artnr")).toInt() == artnr)
            return i;
    // Callers must test for -1: the article may have been deleted from the list in the meantime.
    return -1;
}

// Goes through the table by position, so the current row stays where it is, and updates both views
// for the article.
void TPreisCheckFr::RefreshItems(int artnr)
{
    const MemField &f = vtArtikel.FieldByName(QStringLiteral("artnr"));
    for (int pos = 0; pos < vtArtikel.RecordCount(); ++pos) {
        if (f.VariantAt(vtArtikel.RowAt(pos)).toInt() != artnr)
            continue;
        if (pos < lvArtikel->ItemCount())
            FillDetailItem(pos);
        if (pos < lvArtikelKompakt->ItemCount())
            FillKompaktItem(pos);
    }
}

void TPreisCheckFr::SetRegalText(int artnr, const QString &text)
{
    // The text is kept outside the items because RebuildLists discards them. After a rebuild, both
    // fill methods take it from this map again and the item counts as loaded.
    FRegalText.insert(artnr, text);
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        if (const int i = ItemOf(list, artnr); i >= 0) {
            list->SetItemData(i, QStringLiteral("Detail3"), text);
            if (list == lvArtikel)
                list->SetItemData(i, QStringLiteral("regal_loaded"), true);
        }
}

void TPreisCheckFr::ToggleSecrets(bool visible)
{
    // The flag must be set before the refill, since FillDetailItem reads it to decide whether
    // margins and the purchase price are written. The compact items contain neither, so that list
    // is left alone.
    FShowDBRoh = visible;
    RebuildDetailList();
}

void TPreisCheckFr::LoadInfoPanel()
{
    // Moves the table to the current article as a side effect. If there is none, have is false and
    // the loop blanks the figures of the previous article.
    const bool have = LocateArtikel(FCurrentArtNr);
    for (int i = 0; i < 12; ++i) {
        QString text;
        if (have) {
            if (!kPcInfoFigures[i].field) {
                // The one figure without a field of its own: a proposal of 10 with 4 already
                // requested shows 6.
                text = PurchasingStyle::Number(
                        vtArtikel.FieldByName(QStringLiteral("bestellvorschlag")).AsFloat()
                        - vtArtikel.FieldByName(QStringLiteral("bestellanf")).AsFloat());
            } else {
                const MemField &f = vtArtikel.FieldByName(QLatin1String(kPcInfoFigures[i].field));
                text = f.IsNull() ? QString() : PurchasingStyle::Number(f.AsFloat());
            }
        }
        finfoValues[i]->setText(text);
        // Index 3 is "SP-M", the order multiple. Red tells the user that it is binding for this
        // article. In the other cases the style sheet is emptied, which removes the red of the
        // article shown before.
        const bool red
                = i == 3 && have && vtArtikel.FieldByName(QStringLiteral("VPEPFLICHT")).AsBoolean();
        finfoValues[i]->setStyleSheet(red ? QStringLiteral("color: #FF0000;") : QString());
    }
}

// --- Taps, counts and deleting --------------------------------------------------------------

void TPreisCheckFr::ItemTapped(TMListView *list, int index, bool rightHalf)
{
    if (index < 0 || index >= list->ItemCount() || index >= vtArtikel.RecordCount())
        return;
    // List items count from 0 and records from 1, so item 0 is record 1.
    vtArtikel.SetRecNo(index + 1);
    TMListView *other = list == lvArtikel ? lvArtikelKompakt : lvArtikel;
    // Keeps the selection of both views on the same article, so that changing the page does not
    // lose it.
    if (index < other->ItemCount())
        other->setCurrentIndex(other->model()->index(index, 0));
    FCurrentArtNr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    LoadInfoPanel();
    if (rightHalf) {
        EditArtikelData();
        return;
    }
    // Must run before FLastSelectedIndex is updated. ShowCountButtons compares the two to
    // recognise a second tap on the same item; the other way round, a tap on another item would
    // look like a repeat and just hide the buttons.
    ShowCountButtons(list, index);
    FLastSelectedIndex = index;
}

void TPreisCheckFr::ShowCountButtons(TMListView *list, int index)
{
    // A second tap on the same item of the same list closes the buttons. Changing the list counts
    // as a new tap even if the index is equal.
    const bool again = rctChangeMenge->isVisible() && FLastSelectedIndex == index
                       && rctChangeMenge->parentWidget() == list;
    if (again) {
        rctChangeMenge->hide();
        return;
    }
    // setParent hides the widget, which is why show() has to follow below even if the buttons were
    // visible.
    if (rctChangeMenge->parentWidget() != list)
        rctChangeMenge->setParent(list);
    // Relies on items of equal height and a scroll value in pixels: item 5 with a height of 100
    // and a scroll value of 320 starts at 180.
    const int y = index * list->ItemHeight() - list->verticalScrollBar()->value();
    rctChangeMenge->adjustSize();
    // Ends 4 pixels left of the middle, inside the half that shows the buttons, and is centred in
    // the item's height. For an item partly scrolled off the top, the limit of 0 keeps the buttons
    // in view.
    rctChangeMenge->move(list->width() / 2 - rctChangeMenge->width() - 4,
                         qMax(0, y + (list->ItemHeight() - rctChangeMenge->height()) / 2));
    rctChangeMenge->show();
    rctChangeMenge->raise();
}

// Works on the current article and not on a position, and does nothing if that article is no
// longer listed. After posting, it updates just the one text of the compact item, so no rebuild is
// needed and the buttons stay open for further taps.
void TPreisCheckFr::ChangeItemMenge(int delta)
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    MemField &count = vtArtikel.FieldByName(QStringLiteral("etikettanzahl"));
    const int n = int(count.AsFloat()) + delta;
    vtArtikel.Edit();
    count.SetAsFloat(n);
    vtArtikel.Post();
    if (const int i = ItemOf(lvArtikelKompakt, FCurrentArtNr); i >= 0)
        lvArtikelKompakt->SetItemData(
                i, QStringLiteral("Detail7"),
                QString(QStringLiteral("Gescannte Menge: ") + QString::number(n)));
}

void TPreisCheckFr::DeleteItem(int index)
{
    if (index < 0 || index >= vtArtikel.RecordCount())
        return;
    vtArtikel.SetRecNo(index + 1);
    // Has to be read before the row is deleted; afterwards the table stands on another row.
    const int artnr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    vtArtikel.Delete();
    // Dropping the shelf text makes a later scan of the same article count as not loaded again.
    FRegalText.remove(artnr);
    // Both lists lose the item at the same index as the table row, whichever list was swiped, so
    // that positions keep matching.
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        if (index < list->ItemCount())
            list->DeleteItem(index);
    rctChangeMenge->hide();
    // If the current article was the one deleted, 0 makes LoadInfoPanel blank the figures. If it
    // was another one, the panel's search leads the table back to the current article.
    if (FCurrentArtNr == artnr)
        FCurrentArtNr = 0;
    LoadInfoPanel();
}

// --- Side menu, views and navigation --------------------------------------------------------

void TPreisCheckFr::ShowPage(int index)
{
    index = index == 1 ? 1 : 0;
    TabControl1->setCurrentIndex(index);
    // The setting is written only when the page really changes, so showing the stored page at the
    // start does not write it back.
    if (Settings().ViewMode() != index)
        Settings().SetViewMode(index);
}

void TPreisCheckFr::InfoClick()
{
    pnlArtInfo->setVisible(!pnlArtInfo->isVisible());
}

void TPreisCheckFr::SumClick()
{
    const bool on = !IsSumMode();
    Settings().SetShowSumMenge(on);
    rctSum->setStyleSheet(on ? QStringLiteral("background: #FF0000;")
                             : QStringLiteral("background: #FFFFFF;"));
}

// A selection in a view is not enough: the current article must still be in the table. On true,
// the table stands on its row, which callers use directly. On false, the message has already been
// shown.
bool TPreisCheckFr::IsArtikelSelected()
{
    if (lvArtikel->SelectedIndex() >= 0 || lvArtikelKompakt->SelectedIndex() >= 0
        || FCurrentArtNr > 0)
        if (LocateArtikel(FCurrentArtNr))
            return true;
    Questions().ShowErrorMessage(QString::fromUtf8(kNichtAusgewaehlt));
    return false;
}

void TPreisCheckFr::ArtikelClick()
{
    if (!IsArtikelSelected())
        return;
    // The number is copied because the callback of the card can come much later, when a different
    // article may be current here.
    const int artnr = FCurrentArtNr;
    QPointer<TPreisCheckFr> self(this);
    OpenArtikelCard(Host(), [self, artnr](IArtikelCard &card) {
        card.SetOnArtikelDataChanged([self, artnr](QObject *) {
            if (self)
                self->UpdateArtikelData(artnr);
        });
        card.LoadArtikel(artnr);
    });
}

void TPreisCheckFr::ArtikelOptionsClick()
{
    if (!IsArtikelSelected())
        return;
    const int artnr = FCurrentArtNr;
    QPointer<TPreisCheckFr> self(this);
    Host().Open<IArtikelOptionsPanel>(kArtikelOptionsPanel, [self, artnr](IArtikelOptionsPanel &p) {
        // Located again because the current row may have moved before the panel was ready, and
        // Init is given the table itself along with the number.
        if (!self || !self->LocateArtikel(artnr))
            return;
        p.Init(artnr, self->vtArtikel);
        p.SetOnOptionClicked([self](QObject *) {
            // Closes the front frame only if that is not the price check. Without the test, an
            // option chosen while this form is in front would close the form and lose its list.
            if (self && self->Host().CurrentFrame() != self)
                self->Host().CloseFree();
        });
        p.SetOnBruttoSelected([self, artnr](const QVariant &brutto, const QVariant &) {
            if (self)
                self->BruttoChanged(artnr, brutto);
        });
    });
}

void TPreisCheckFr::BestandKorrekturClick()
{
    if (!LocateArtikel(FCurrentArtNr)) {
        Questions().ShowErrorMessage(QString::fromUtf8(kNichtAusgewaehlt));
        return;
    }
    const int artnr = FCurrentArtNr;
    QPointer<TPreisCheckFr> self(this);
    Host().Open<IArtikelBestandKorrektur>(kArtikelBestandKorrekturScreen,
                                          [self, artnr](IArtikelBestandKorrektur &k) {
                                              // As with the options panel, the row is located anew
                                              // before the table is handed over. The saved
                                              // quantity comes back together with the number
                                              // copied above, so it reaches the right article even
                                              // if the selection has changed.
                                              if (!self || !self->LocateArtikel(artnr))
                                                  return;
                                              k.Init(artnr, self->vtArtikel);
                                              k.SetOnKorrekturSaved([self, artnr](double menge) {
                                                  if (self)
                                                      self->BestandKorrekturSaved(artnr, menge);
                                              });
                                          });
}

// With an empty list nothing can be lost, so the button is left to the host. Otherwise it is
// reported as handled and a question is asked; the form closes from the confirmation callback,
// which is why closeMe stays false in both cases.
void TPreisCheckFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    if (vtArtikel.IsEmpty()) {
        handled = false;
        return;
    }
    handled = true;
    QPointer<TPreisCheckFr> self(this);
    Questions().ShowConfirmation(QString::fromUtf8(kAbbrechen), [self] {
        if (self)
            self->Host().CloseFree();
    });
}
