/*
 * Runs the options as a stack of pages: tiles, value range, brand, sorting, period and shared
 * filter. A tap on a tile goes through TileClicked, which opens a page, clears an option in force
 * or reports to the host. What is chosen on a page is kept in fRules, the sort fields, the period
 * or the filter itself, and the tiles show it by label or colour. ValueTileClicked sets
 * fRules.fCurrentOptType and fCurrentLabel together, and they must stay a pair, because
 * HandleSelectedValue and RangeTextClicked write to both.
 */
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"

#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The captions are also the keys of fTiles and fTileLabels and the values TileClicked compares, so
// use these constants instead of repeating the text.
const QString kFilialen = QStringLiteral("Filialen");
const QString kKanaele = QStringLiteral("Vertriebskanäle");
const QString kWarenausgabe = QStringLiteral("Warenausgabe");
const QString kDatum = QStringLiteral("Datum");
const QString kMarke = QStringLiteral("Marke");
const QString kSortierung = QStringLiteral("Sortierung");
const QString kZeigen = QStringLiteral("Zeigen");

// The order here is the order on the tile page. TileClicked turns a caption back into its option
// through this table, and OptionCaption goes the other way, so captions and options must each
// occur once.
const std::pair<const char *, TOptionType> kValueTiles[]
        = {{"Menge", TOptionType::otMenge},         {"Brutto VK", TOptionType::otBrutto},
           {"Netto VK", TOptionType::otNetto},      {"DB in %", TOptionType::otDB},
           {"Rohertrag", TOptionType::otRohertrag}, {"Br.-Nachlass", TOptionType::otBNachlass}};

const double kPricePresets[] = {0,  1,  2,  3,   4,   5,   6,   7,   8,    9,    10,  20,
                                25, 50, 75, 100, 200, 300, 500, 750, 1000, 1500, 2000};
const double kQuantityPresets[]
        = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 100, 200};

// The number is the sort key that SortKey() hands to the host, and the position is the place on
// the page. Keys must be unique, because fSortTiles keeps one tile per key.
const std::pair<const char *, int> kSortTiles[]
        = {{"Belegdatum", 5}, {"Beleg-Nr.", 16}, {"Kundenname", 19}, {"Menge", 6}, {"Brutto", 7},
           {"Netto", 8},      {"B-Umsatz", 13},  {"B-Abw.", 11},     {"DB", 10},   {"Rohertrag", 9},
           {"Fabrikat", 3},   {"Art.Bez.", 4},   {"Filiale", 2},     {"Art", 1},   {"V-Nr.", 15},
           {"Art.-Nr.", 21},  {"Erledigt", 0}};
// Sort keys that a sums list cannot use.
const int kNotForSums[] = {0, 5, 13, 15, 19, 16};

QString OptionCaption(TOptionType option)
{
    for (const auto &[caption, o] : kValueTiles)
        if (o == option)
            return QString::fromUtf8(caption);
    // An option without a tile gives an empty caption, which Colour finds no tile for and ignores.
    return {};
}

QString PeriodText(const TPeriod &p)
{
    return p.Von.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
           + p.Bis.date().toString(QStringLiteral("dd.MM.yyyy"));
}

// The page has no parent until addWidget gives it to the stack, which then owns it. Its layout
// must stay a QVBoxLayout: the constructor casts to that type to add rows to the value page.
QWidget *NewPage(QStackedWidget *pages, const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    pages->addWidget(page);
    return page;
}

// A scrolling grid of tiles on a page.
QGridLayout *TileGrid(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Keeps the rows together at the top when the page is taller than the tiles need.
    grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    page->layout()->addWidget(scroll);
    // The grid's parentWidget() is the scrolled content, which Tile and ShowPresets use as parent
    // for new tiles.
    return grid;
}

} // namespace

TKarteiGruppenOptionsFr::TKarteiGruppenOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(touch);
    btnOK->hide();
    layout->addWidget(btnOK);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages, 1);
    // "OK" only leads back to the tiles; the choices on the pages have already taken effect when
    // they were tapped.
    connect(btnOK, &QPushButton::clicked, this, [this] { ShowTiles(); });

    // The option tiles.
    pageTiles = NewPage(pages, QStringLiteral("pageTiles"));
    QGridLayout *tiles = TileGrid(pageTiles);
    QStringList order{kFilialen, kKanaele, kWarenausgabe, kDatum, kMarke};
    for (const auto &entry : kValueTiles)
        order << QString::fromUtf8(entry.first);
    order << kSortierung << kZeigen;
    // Three tiles to a row: five fixed captions, six value options and two more make 13, so
    // "Zeigen" with index 12 stands alone in row 4, column 0.
    for (int i = 0; i < order.size(); ++i) {
        const QString caption = order[i];
        // "Zeigen" is an action and not an option, so it gets no value label and has no entry in
        // fTileLabels.
        QPushButton *tile = Tile(tiles, i / 3, i % 3, caption, caption != kZeigen);
        connect(tile, &QPushButton::clicked, this, [this, caption] { TileClicked(caption); });
    }

    // The value page: title and range, compare mode, unit, presets, "Zurück" and "Manuell".
    pageValue = NewPage(pages, QStringLiteral("pageValue"));
    auto *head = new QHBoxLayout;
    lblTitle = new QLabel(pageValue);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblRange = new QLabel(pageValue);
    lblRange->setObjectName(QStringLiteral("lblRange"));
    lblRange->setMinimumHeight(touch);
    // A QLabel has no clicked signal, so eventFilter picks up the tap on the range text.
    lblRange->installEventFilter(this);
    head->addWidget(lblTitle, 1);
    head->addWidget(lblRange, 1);
    qobject_cast<QVBoxLayout *>(pageValue->layout())->addLayout(head);
    auto *compare = new QHBoxLayout;
    btnKleiner = BlocksStyle::Cell(QStringLiteral("<"), pageValue);
    btnGleich = BlocksStyle::Cell(QStringLiteral("="), pageValue);
    btnGroesser = BlocksStyle::Cell(QStringLiteral(">"), pageValue);
    lblCondition = new QLabel(pageValue);
    lblCondition->setObjectName(QStringLiteral("lblCondition"));
    btnUnit = BlocksStyle::Cell(QStringLiteral("€"), pageValue);
    btnUnit->setObjectName(QStringLiteral("btnUnit"));
    for (QPushButton *b : {btnKleiner, btnGleich, btnGroesser}) {
        b->setCheckable(true);
        b->setMinimumWidth(touch);
    }
    compare->addWidget(btnKleiner);
    compare->addWidget(btnGleich);
    compare->addWidget(btnGroesser);
    compare->addWidget(lblCondition, 1);
    compare->addWidget(btnUnit);
    qobject_cast<QVBoxLayout *>(pageValue->layout())->addLayout(compare);
    connect(btnKleiner, &QPushButton::clicked, this,
            [this] { ConditionClicked(TKarteiGruppenRules::kKleiner); });
    connect(btnGleich, &QPushButton::clicked, this,
            [this] { ConditionClicked(TKarteiGruppenRules::kGleich); });
    connect(btnGroesser, &QPushButton::clicked, this,
            [this] { ConditionClicked(TKarteiGruppenRules::kGroesser); });
    connect(btnUnit, &QPushButton::clicked, this, &TKarteiGruppenOptionsFr::UnitClicked);
    // The grid stays empty here; ShowPresets fills it each time a value page is opened.
    fPresetGrid = TileGrid(pageValue);
    auto *bottom = new QHBoxLayout;
    QPushButton *back = BlocksStyle::Cell(QStringLiteral("Zurück"), pageValue);
    back->setObjectName(QStringLiteral("btnZurueck"));
    btnManuell = BlocksStyle::Cell(QStringLiteral("Manuell"), pageValue);
    btnManuell->setObjectName(QStringLiteral("btnManuell"));
    editManuell = new QLineEdit(pageValue);
    editManuell->setObjectName(QStringLiteral("editManuell"));
    editManuell->setMinimumHeight(touch);
    editManuell->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    editManuell->hide();
    bottom->addWidget(back, 2);
    bottom->addWidget(btnManuell, 1);
    bottom->addWidget(editManuell, 1);
    qobject_cast<QVBoxLayout *>(pageValue->layout())->addLayout(bottom);
    connect(back, &QPushButton::clicked, this, [this] { ShowTiles(); });
    connect(btnManuell, &QPushButton::clicked, this, &TKarteiGruppenOptionsFr::ManualClicked);
    connect(editManuell, &QLineEdit::returnPressed, this, &TKarteiGruppenOptionsFr::ManualEntered);
    // One character that is not allowed discards the whole entry. textEdited is emitted for the
    // user's typing but not for clear(), so this handler does not call itself.
    connect(editManuell, &QLineEdit::textEdited, this, [this](const QString &text) {
        for (const QChar c : text)
            if (!TKarteiGruppenRules::IsManualChar(c)) {
                editManuell->clear();
                Questions().ShowMessage(QStringLiteral("Sie müssen Zahlen eingeben"),
                                        QStringLiteral("Info"));
                return;
            }
    });

    // The brand search, the sort page, the period and the filter page.
    pageFabrikat = NewPage(pages, QStringLiteral("pageFabrikat"));
    pageSort = NewPage(pages, QStringLiteral("pageSort"));
    auto *sortTitle = new QLabel(QStringLiteral("Sortieren"), pageSort);
    pageSort->layout()->addWidget(sortTitle);
    QGridLayout *sortGrid = TileGrid(pageSort);
    int n = 0;
    for (const auto &[caption, key] : kSortTiles) {
        QPushButton *tile = BlocksStyle::Cell(QString::fromUtf8(caption), pageSort);
        tile->setObjectName(QStringLiteral("sort%1").arg(key));
        sortGrid->addWidget(tile, n / 3, n % 3);
        ++n;
        fSortTiles.insert(key, tile);
        // The init capture copies the key, because a lambda cannot portably capture a structured
        // binding by its name in C++17.
        connect(tile, &QPushButton::clicked, this, [this, k = key] { SortTileClicked(quint8(k)); });
    }
    btnDesc = BlocksStyle::Cell(QStringLiteral("Absteigend"), pageSort);
    btnDesc->setObjectName(QStringLiteral("btnDesc"));
    btnAsc = BlocksStyle::Cell(QStringLiteral("Aufsteigend"), pageSort);
    btnAsc->setObjectName(QStringLiteral("btnAsc"));
    // The directions get a row below the last sort tile: with 17 tiles the last one is in row 5,
    // column 1, and 17 / 3 + 1 puts these buttons in row 6.
    sortGrid->addWidget(btnDesc, n / 3 + 1, 0);
    sortGrid->addWidget(btnAsc, n / 3 + 1, 1);
    connect(btnDesc, &QPushButton::clicked, this, [this] { DirectionClicked(true); });
    connect(btnAsc, &QPushButton::clicked, this, [this] { DirectionClicked(false); });
    pageDatum = NewPage(pages, QStringLiteral("pageDatum"));
    pageFilter = NewPage(pages, QStringLiteral("pageFilter"));

    // Created: every range open, sort by document date descending, "Filialen" highlighted.
    for (QPushButton *tile : std::as_const(fSortTiles))
        BlocksStyle::Paint(tile, BlocksStyle::SteelBlue());
    Colour(kFilialen, true);
    ShowTiles();
}

TKarteiGruppenOptionsFr::~TKarteiGruppenOptionsFr() = default;

QPushButton *TKarteiGruppenOptionsFr::Tile(QGridLayout *grid, int row, int col,
                                           const QString &caption, bool value)
{
    auto *tile = new QPushButton(grid->parentWidget());
    tile->setObjectName(QStringLiteral("tile_") + caption);
    tile->setMinimumHeight(Style::Metrics().touchTarget + 16);
    auto *inner = new QVBoxLayout(tile);
    inner->setContentsMargins(4, 2, 4, 2);
    inner->setSpacing(0);
    auto *title = new QLabel(caption, tile);
    // Three tiles share a row of the card indexes' 300 px side panel; a caption such as
    // "Vertriebskanäle" fits there only in the smaller caption size.
    QFont small = title->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    title->setFont(small);
    title->setAlignment(Qt::AlignCenter);
    // The labels lie on top of the button and would otherwise be the target of the tap instead of
    // it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(title);
    if (value) {
        auto *label = new QLabel(tile);
        label->setAlignment(Qt::AlignCenter);
        // A value such as the period ("17.09.2026 - 16.12.2026") takes two lines in a tile.
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label);
        fTileLabels.insert(caption, label);
    }
    grid->addWidget(tile, row, col);
    fTiles.insert(caption, tile);
    BlocksStyle::Paint(tile, BlocksStyle::TileCleared());
    return tile;
}

TKarteiFilterOptionFr *TKarteiGruppenOptionsFr::Filter() const
{
    // The filter moves between screens, so it is looked up by its parent at each use and not kept
    // in a field. The result is null while it is not on this page, and callers must check for
    // that.
    return pageFilter->findChild<TKarteiFilterOptionFr *>(QString(), Qt::FindDirectChildrenOnly);
}

void TKarteiGruppenOptionsFr::Colour(const QString &caption, bool inForce)
{
    if (QPushButton *tile = fTiles.value(caption))
        BlocksStyle::Paint(tile, inForce ? TArtikelSettingsDM::Color_Selected()
                                         : BlocksStyle::TileCleared());
}

void TKarteiGruppenOptionsFr::TakeFilter(TKarteiFilterOptionFr *filter)
{
    if (!filter)
        return;
    // A filter that is already here is not added to the layout a second time, so repeated calls do
    // no harm.
    if (filter->parentWidget() != pageFilter) {
        filter->setParent(pageFilter);
        pageFilter->layout()->addWidget(filter);
    }
    filter->SetIsInGruppenOption(true);
    // setParent hides a widget, so the filter has to be shown again after it has moved.
    filter->show();
    // The filter tiles follow the shared trees and the delivery types; the filter may outlive
    // this page.
    const auto colour = [self = QPointer<TKarteiGruppenOptionsFr>(this)] {
        if (self)
            self->ColourFilterTiles();
    };
    filter->FilFirmCheckFr1->CheckTreeSelFr1->SetOnChanged(colour);
    filter->VertriebskanaeleFr1->CheckTreeSelFr1->SetOnChanged(colour);
    // The assignment replaces the handler that was there before, which is why Init runs TakeFilter
    // again even for a filter that is already on this page.
    filter->CustSelLieferArt->OnSelChanged = colour;
}

void TKarteiGruppenOptionsFr::ColourFilterTiles()
{
    TKarteiFilterOptionFr *filter = Filter();
    if (!filter)
        return;
    // A filter tile is coloured when the selection is narrowed, that is when the root is not
    // checked. A tree that has no root yet counts as not checked, so its tile is coloured too.
    const auto rootChecked = [](TCheckTreeSelFr *tree) {
        return tree->Root() && TCheckTreeSelFr::IsChecked(tree->Root());
    };
    Colour(kFilialen, !rootChecked(filter->FilFirmCheckFr1->CheckTreeSelFr1));
    Colour(kKanaele, !rootChecked(filter->VertriebskanaeleFr1->CheckTreeSelFr1));
    Colour(kWarenausgabe, !filter->CustSelLieferArt->IsAllItemsSelected());
}

void TKarteiGruppenOptionsFr::Init(bool AIsGroupSet)
{
    if (TKarteiFilterOptionFr *filter = Filter())
        TakeFilter(filter);
    // Only the brand is reset here. The value ranges, the sort key and the direction keep what the
    // user set earlier.
    fRules.fFabrikat.clear();
    fTileLabels.value(kMarke)->clear();
    Colour(kMarke, false);
    UpdateDatePeriod();
    // The tiles come first because the tap on "Sortierung" need not open a page: with a sort in
    // force it clears that sort, and the tile page has to be the one in view.
    ShowTiles();
    if (AIsGroupSet)
        TileClicked(kSortierung);
}

void TKarteiGruppenOptionsFr::UpdateDatePeriod()
{
    // Without the settings module the label keeps its text. The tile is not coloured, as a period
    // is always in use and cannot be switched off here.
    if (KundSettingsDM)
        fTileLabels.value(kDatum)->setText(PeriodText(KundSettingsDM->Period()));
}

std::vector<qint32> TKarteiGruppenOptionsFr::SelectedFirmen()
{
    TKarteiFilterOptionFr *f = Filter();
    return f ? f->SelectedFirmen() : std::vector<qint32>{};
}

std::vector<qint32> TKarteiGruppenOptionsFr::SelectedFilialen()
{
    TKarteiFilterOptionFr *f = Filter();
    return f ? f->SelectedFilialen() : std::vector<qint32>{};
}

std::vector<qint32> TKarteiGruppenOptionsFr::SelectedVK()
{
    TKarteiFilterOptionFr *f = Filter();
    // Without a filter the answer is -1, the value the filter itself gives for all channels, while
    // the other three selections come back as empty lists.
    return f ? f->SelectedVK() : std::vector<qint32>{-1};
}

std::vector<qint32> TKarteiGruppenOptionsFr::SelectedLA()
{
    TKarteiFilterOptionFr *f = Filter();
    return f ? f->SelectedLA() : std::vector<qint32>{};
}

// --- Pages ------------------------------------------------------------------------------------

void TKarteiGruppenOptionsFr::ShowPage(QWidget *page)
{
    pages->setCurrentWidget(page);
    // The other pages have their own way back: "Zurück" on the value page, and the choice of a
    // period on the date page.
    btnOK->setVisible(page == pageFabrikat || page == pageSort || page == pageFilter);
    // Every change of page starts again with "größer".
    fRules.fCondition = TKarteiGruppenRules::kGroesser;
    ShowCondition();
}

void TKarteiGruppenOptionsFr::ShowTiles()
{
    // An unfinished manual entry is dropped, and the next value page starts with the "Manuell"
    // button again.
    editManuell->hide();
    btnManuell->show();
    ShowPage(pageTiles);
}

void TKarteiGruppenOptionsFr::ShowCondition()
{
    // The buttons are checkable and toggle on each click, so a second click on the active one
    // would switch it off. Setting all three from fRules.fCondition keeps exactly the one in force
    // checked.
    btnKleiner->setChecked(fRules.fCondition == TKarteiGruppenRules::kKleiner);
    btnGleich->setChecked(fRules.fCondition == TKarteiGruppenRules::kGleich);
    btnGroesser->setChecked(fRules.fCondition == TKarteiGruppenRules::kGroesser);
    lblCondition->setText(TKarteiGruppenRules::ConditionCaption(fRules.fCondition));
}

void TKarteiGruppenOptionsFr::TileClicked(const QString &caption)
{
    for (const auto &[text, option] : kValueTiles)
        if (caption == QString::fromUtf8(text)) {
            ValueTileClicked(option);
            return;
        }
    if (caption == kZeigen) {
        if (fOnFinished)
            fOnFinished(this);
    } else if (caption == kFilialen || caption == kKanaele || caption == kWarenausgabe) {
        // The tab strip is hidden inside the group options, so the tab has to be picked here from
        // the tapped tile.
        if (TKarteiFilterOptionFr *filter = Filter())
            filter->TabControl1->setCurrentIndex(
                    caption == kFilialen  ? TKarteiFilterOptionFr::tabFilialen
                    : caption == kKanaele ? TKarteiFilterOptionFr::tabVertriebskanaele
                                          : TKarteiFilterOptionFr::tabWarenausgabe);
        ShowPage(pageFilter);
    } else if (caption == kDatum) {
        // The selector is built on the first tap and takes its dates from the settings only then;
        // later taps show the same instance again.
        if (!fDatumFr) {
            fDatumFr = new TCustomPeriodSelectorFr(pageDatum);
            fDatumFr->setObjectName(QStringLiteral("fDatumFr"));
            pageDatum->layout()->addWidget(fDatumFr);
            fDatumFr->SetOnPeriodSelected([this](const QDate &von, const QDate &bis) {
                // Both ends are passed as midnight of the chosen day. The period goes into the
                // shared settings, and UpdateDatePeriod then reads the label back from there.
                if (KundSettingsDM)
                    KundSettingsDM->FPeriod.SetPeriod(QDateTime(von, QTime(0, 0)),
                                                      QDateTime(bis, QTime(0, 0)));
                UpdateDatePeriod();
                ShowTiles();
            });
            if (KundSettingsDM)
                fDatumFr->Init(KundSettingsDM->Period().Von.date(),
                               KundSettingsDM->Period().Bis.date());
        }
        ShowPage(pageDatum);
    } else if (caption == kMarke) {
        // With a brand in force the tap removes it and stays on the tiles; the next tap opens the
        // search.
        if (!fRules.fFabrikat.isEmpty()) {
            fRules.fFabrikat.clear();
            fTileLabels.value(kMarke)->clear();
            Colour(kMarke, false);
            return;
        }
        if (!fFabrikatFr) {
            fFabrikatFr = new TFabrikatSucheFr(pageFabrikat);
            fFabrikatFr->setObjectName(QStringLiteral("fFabrikatFr"));
            pageFabrikat->layout()->addWidget(fFabrikatFr);
            fFabrikatFr->SetOnSelectedEvent(
                    [this](const TFoundData &data) { FabrikatSelected(data.name); });
            fFabrikatFr->Init(QString());
        }
        ShowPage(pageFabrikat);
    } else if (caption == kSortierung) {
        // A tap with a sort in force takes it back but leaves fSortKey and fOrderbyDesc as they
        // are. The direction buttons stay off until SortTileClicked gets a key again.
        if (fIsSortKeySet) {
            fIsSortKeySet = false;
            Colour(kSortierung, false);
            btnDesc->setEnabled(false);
            btnAsc->setEnabled(false);
            return;
        }
        ShowPage(pageSort);
    }
}

void TKarteiGruppenOptionsFr::ValueTileClicked(TOptionType option)
{
    const QString caption = OptionCaption(option);
    fRules.fCurrentOptType = option;
    fCurrentLabel = fTileLabels.value(caption);
    // The range is emptied in both cases below: when the tap switches the option off and when it
    // starts a new range.
    fRules.Current() = {};
    // The label text tells whether the option is in force. If "Menge" shows a range, the first tap
    // clears it and stays on the tiles, and the second opens the value page.
    if (!fCurrentLabel->text().isEmpty()) {
        fCurrentLabel->clear();
        Colour(caption, false);
        return;
    }
    lblTitle->setText(caption);
    lblRange->clear();
    ShowPresets(TKarteiGruppenRules::IsPriceOption(option));
    ShowPage(pageValue);
}

void TKarteiGruppenOptionsFr::ShowPresets(bool prices)
{
    // The unit goes back to euro only on the change from quantities to prices. Cent chosen for one
    // price option still holds when the next one is a price option too, but not after quantity
    // presets were shown in between.
    if (prices && !fPricePresets)
        fRules.fPreisValueType = TKarteiPreisType::ptEuro;
    fPricePresets = prices;
    btnUnit->setVisible(prices);
    btnUnit->setText(fRules.fPreisValueType == TKarteiPreisType::ptCent ? QStringLiteral("Cent")
                                                                        : QStringLiteral("€"));
    // Deleting a widget also takes it out of its grid. This method must therefore not run from a
    // preset's own click, which would delete the sending button.
    for (QPushButton *tile : fPresetTiles)
        delete tile;
    fPresetTiles.clear();
    int i = 0;
    const auto add = [&](double preset) {
        QPushButton *tile = BlocksStyle::Cell(TKarteiGruppenRules::Number(preset),
                                              fPresetGrid->parentWidget());
        // Four to a row: both lists have 23 values, so the last one has index 22 and sits in row
        // 5, column 2.
        fPresetGrid->addWidget(tile, i / 4, i % 4);
        ++i;
        connect(tile, &QPushButton::clicked, this, [this, preset] { PresetClicked(preset); });
        fPresetTiles.push_back(tile);
    };
    if (prices)
        for (double p : kPricePresets)
            add(p);
    else
        for (double p : kQuantityPresets)
            add(p);
}

void TKarteiGruppenOptionsFr::ConditionClicked(int condition)
{
    fRules.fCondition = condition;
    // Needed even if the condition is unchanged, because the click has already toggled the button.
    ShowCondition();
}

void TKarteiGruppenOptionsFr::UnitClicked()
{
    // Only the unit for what follows changes; the range text and the tile label stay as they are.
    fRules.fPreisValueType = fRules.fPreisValueType == TKarteiPreisType::ptEuro
                                     ? TKarteiPreisType::ptCent
                                     : TKarteiPreisType::ptEuro;
    btnUnit->setText(fRules.fPreisValueType == TKarteiPreisType::ptCent ? QStringLiteral("Cent")
                                                                        : QStringLiteral("€"));
}

void TKarteiGruppenOptionsFr::PresetClicked(double preset)
{
    // A preset is first converted by PresetValue, which is told whether price presets are on show;
    // a typed number goes to HandleSelectedValue without that step.
    HandleSelectedValue(fRules.PresetValue(preset, fPricePresets));
}

void TKarteiGruppenOptionsFr::ManualClicked()
{
    btnManuell->hide();
    editManuell->clear();
    editManuell->show();
    editManuell->setFocus();
}

void TKarteiGruppenOptionsFr::ManualEntered()
{
    // An empty or malformed entry (a lone comma) is refused: nothing changes, the field stays.
    const std::optional<double> v = TKarteiGruppenRules::ParseManual(editManuell->text());
    if (!v)
        return;
    editManuell->clear();
    editManuell->hide();
    btnManuell->show();
    HandleSelectedValue(*v);
}

void TKarteiGruppenOptionsFr::HandleSelectedValue(double v)
{
    const std::optional<QString> text = fRules.HandleSelectedValue(v);
    // No text means the rules did not take the value, and the display stays as it was.
    if (!text)
        return;
    lblRange->setText(*text);
    // Shows the condition that holds in fRules after the value was taken. The page stays open, so
    // a further value can follow.
    ShowCondition();
    // The label is null until a value tile has been tapped for the first time.
    if (fCurrentLabel) {
        fCurrentLabel->setText(*text);
        Colour(OptionCaption(fRules.fCurrentOptType), true);
    }
}

void TKarteiGruppenOptionsFr::RangeTextClicked()
{
    // An empty text means there is no range to clear. Otherwise the text, the tile label, the
    // colour and the stored range are reset together, and the value page stays open for a new
    // entry.
    if (lblRange->text().isEmpty())
        return;
    lblRange->clear();
    if (fCurrentLabel)
        fCurrentLabel->clear();
    Colour(OptionCaption(fRules.fCurrentOptType), false);
    fRules.Current() = {};
}

bool TKarteiGruppenOptionsFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblRange && event->type() == QEvent::MouseButtonRelease)
        RangeTextClicked();
    // The event is passed on after the tap was handled, so the label still gets it.
    return TVelkoraFr::eventFilter(watched, event);
}

void TKarteiGruppenOptionsFr::FabrikatSelected(const QString &AFabrikat)
{
    fTileLabels.value(kMarke)->setText(AFabrikat);
    Colour(kMarke, true);
    // TileClicked decides by this field whether a tap clears the brand or opens the search, so it
    // has to change together with the label and the colour.
    fRules.fFabrikat = AFabrikat;
    ShowTiles();
}

// --- Sort -------------------------------------------------------------------------------------

void TKarteiGruppenOptionsFr::SortTileClicked(quint8 key)
{
    for (QPushButton *tile : std::as_const(fSortTiles))
        BlocksStyle::Paint(tile, BlocksStyle::SteelBlue());
    if (QPushButton *tile = fSortTiles.value(key))
        BlocksStyle::Paint(tile, TArtikelSettingsDM::Color_Selected());
    // The key counts for SortKey() at once, but the sort is marked as in force only by
    // DirectionClicked. A key without a tile is stored too; then no tile is highlighted.
    fSortKey = key;
    btnDesc->setEnabled(true);
    btnAsc->setEnabled(true);
}

void TKarteiGruppenOptionsFr::DirectionClicked(bool descending)
{
    fOrderbyDesc = descending;
    // The direction completes the choice. It works without a tap on a sort tile as well and then
    // uses the current fSortKey, at first 5 for "Belegdatum".
    fIsSortKeySet = true;
    Colour(kSortierung, true);
    ShowTiles();
}

void TKarteiGruppenOptionsFr::SetSortKey(quint8 AValue)
{
    // Has the effect of a tap on the sort tile, so the "Sortierung" tile is not coloured until a
    // direction is set.
    SortTileClicked(AValue);
}

void TKarteiGruppenOptionsFr::SetOrderbyDesc(bool AValue)
{
    // Does more than set the flag: the sort is then in force, "Sortierung" is coloured and the
    // tile page comes into view.
    DirectionClicked(AValue);
}

void TKarteiGruppenOptionsFr::SetSortType(bool AIsSumme)
{
    for (int key : kNotForSums)
        if (QPushButton *tile = fSortTiles.value(key))
            tile->setEnabled(!AIsSumme);
    if (AIsSumme) {
        // The key so far may belong to a tile that was just disabled, for example 5, so it is
        // replaced by 6, "Menge", which stays enabled. Going back with AIsSumme false enables the
        // tiles again but does not restore the earlier key.
        SortTileClicked(6);
        DirectionClicked(true);
    }
}
