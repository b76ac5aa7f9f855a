/*
 * Lets the user pick article filters on touch tiles and turns them into the search records the
 * article list works with. The option page is the hub: a tap on a tile either clears a filter that
 * is set or opens a sub-page in fPages, whose choice goes into fRules before ShowOptions repaints
 * the hub from there. fRules holds the state, so the tiles are a picture of it and have to be
 * repainted after a change. Zeigen, Sortierung, the evaluations and GetPars first call
 * PrepareParsForSearch, which fills fpars, faddfields and fSortKey from fRules. ArtikelSettingsDM
 * carries the choices from one use to the next. One of the Init overloads has to run after
 * construction, as it sets the mode and restores the saved choices.
 */
#include "app/articles/ArtikelBaumOptionsFr.h"

#include "api/ClientModule2.h"
#include "app/articles/ArtikelOptionChoosers.h"
#include "app/articles/RegalAuswertungFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using R = TArtikelBaumOptionsRules;

// Shared by the option page and the value page; a running number n sits in row n / 4, column n %
// 4, so tile 5 lands in row 1, column 1.
constexpr int kColumns = 4;

// Indexed by fAuswertungType, so the order must match kOverviewTiles; the clamps to 0..5 rely on
// there being six entries in both.
const char *const kOverviewTitles[]
        = {"Regalauswertung",     "Fabrikatauswertung", "Lieferantauswertung",
           "Sortimentauswertung", "Gruppenauswertung",  "Altersklassenauswertung"};
const char *const kOverviewTiles[]
        = {"Regale", "Marke", "Hauptlieferant", "Sortiment", "Gruppe", "Altersklasse"};
const char *const kDayTexts[] = {"7 Tage", "30 Tage", "60 Tage", "90 Tage", "360 Tage"};
// Parallel to kDayTexts: the tile at index 3 reads "90 Tage" and opens an evaluation over 90 days.
// Distribution and Topseller hand the index itself to the rules instead.
constexpr int kOverviewDays[] = {7, 30, 60, 90, 360};

void Colour(QAbstractButton *tile, bool chosen)
{
    BlocksStyle::Paint(tile, chosen ? BlocksStyle::TileChosen() : BlocksStyle::TileCleared());
}

// A page whose tiles scroll when the screen is short (a phone).
QWidget *ScrollPage(QStackedWidget *pages, const char *name, QGridLayout **grid)
{
    auto *scroll = new QScrollArea(pages);
    scroll->setObjectName(QLatin1String(name));
    // Lets the content take the width of the viewport; without it the tiles would stay at their
    // preferred size instead of filling the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Dragging with the left button, or a finger that Qt turns into mouse events, scrolls the
    // page, while a short tap still reaches the tile.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    auto *content = new QWidget(scroll);
    *grid = new QGridLayout(content);
    (*grid)->setSpacing(4);
    scroll->setWidget(content);
    pages->addWidget(scroll);
    // The scroll area is the page that setCurrentWidget needs; callers reach the widget that must
    // own the tiles through the grid's parentWidget().
    return scroll;
}

// For pages filled by a single list or frame; callers add it through page->layout(), so the layout
// has to exist on return.
QWidget *PlainPage(QStackedWidget *pages, const char *name)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(page);
    return page;
}

} // namespace

// The Build methods create the widgets that the later calls touch, so they come first. The
// Korvanis tile gets its visibility before LayoutOptionTiles, which leaves hidden tiles out of the
// grid; with no common info it stays hidden.
TArtikelBaumOptionsFr::TArtikelBaumOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fpars(std::make_unique<TSearchArtikelSpecialFields>())
    , faddfields(std::make_unique<TArtikelAdditFields>())
    , fSortKey(std::make_unique<TArtikelOrderBy>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fPages = new QStackedWidget(this);
    layout->addWidget(fPages);
    BuildOptionPage();
    BuildValuePage();
    BuildSpecialPage();
    BuildDistributionPage();
    BuildSmallPages();
    const TCommonInfo *info = DAAL ? DAAL->GetCommonInfo() : nullptr;
    RCKorvanis->setVisible(info && info->isKorvanisDB);
    LayoutOptionTiles();
    RefreshTiles();
    ShowOptions();
}

// The unique_ptr members need the complete record types where the destructor is generated, which
// the includes above provide.
TArtikelBaumOptionsFr::~TArtikelBaumOptionsFr() = default;

// Builds a button with its own labels inside, as a caption and a bold value cannot share one
// button text. With a null value pointer the tile has a caption only; otherwise the new label is
// handed back through it and belongs to the tile.
QPushButton *TArtikelBaumOptionsFr::NewTile(QWidget *page, const QString &caption, QLabel **value)
{
    auto *tile = new QPushButton(page);
    tile->setMinimumHeight(Style::Metrics().touchTarget + 12);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *inner = new QVBoxLayout(tile);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    auto *title = new QLabel(caption, tile);
    // BuildOptionPage finds the caption of the Marke tile by this name to be able to change it
    // later.
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    // The labels cover the button, so they must let the mouse through or the tile would not get
    // the tap.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(title);
    if (value) {
        *value = new QLabel(tile);
        (*value)->setAlignment(Qt::AlignCenter);
        (*value)->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont bold = (*value)->font();
        bold.setBold(true);
        (*value)->setFont(bold);
        inner->addWidget(*value);
    }
    Colour(tile, false);
    return tile;
}

// Creates the tiles in the order in which LayoutOptionTiles places them: the numbered options of
// the rules first, then the named tiles of the table below. To move a tile on the screen, change
// its place here.
void TArtikelBaumOptionsFr::BuildOptionPage()
{
    QGridLayout *grid = nullptr;
    pgOptions = ScrollPage(fPages, "pgOptions", &grid);
    QWidget *content = grid->parentWidget();
    fOptionGrid = grid;
    const auto place = [&](QPushButton *tile) {
        fOptionPageTiles.push_back(tile);
    };
    for (int i = 0; i < R::kOptionCount; ++i) {
        fOptionTiles[size_t(i)]
                = NewTile(content, QString::fromUtf8(R::Option(i).tile), &fOptionLabels[size_t(i)]);
        fOptionTiles[size_t(i)]->setProperty("Tag", i);
        // The index is captured by value; it is the option number that OptionSelected hands to the
        // rules.
        connect(fOptionTiles[size_t(i)], &QPushButton::clicked, this,
                [this, i] { OptionSelected(i); });
        place(fOptionTiles[size_t(i)]);
    }
    // Each row ties a tile member, its value label, the caption and the tap handler together. A
    // null label marks a tile that shows no value.
    const struct
    {
        QPushButton **tile;
        QLabel **label;
        const char *caption;
        void (TArtikelBaumOptionsFr::*tap)();
    } tiles[] = {
            {&RCDistribution, &LDistribution, "Distribution",
             &TArtikelBaumOptionsFr::DistributionClick},
            {&RCPromotion, &LPromotion, "Promotion", &TArtikelBaumOptionsFr::PromotionClick},
            {&RCFabrikat, &LFabrikat, "Marke", &TArtikelBaumOptionsFr::FabrikatClick},
            {&RCSortiment, &LSortiment, "Sortiment", &TArtikelBaumOptionsFr::SortimentClick},
            {&RCLieferant, &LLieferant, "Lieferant", &TArtikelBaumOptionsFr::LieferantClick},
            {&RCRang, &LRang, "Topseller", &TArtikelBaumOptionsFr::RangClick},
            {&RCPreisgruppen, &LPreisgruppen, "Preisgruppen",
             &TArtikelBaumOptionsFr::PreisgruppenClick},
            {&RCKorvanis, &LKorvanis, "Korvanis ZL", &TArtikelBaumOptionsFr::KorvanisClick},
            {&RCOverview, nullptr, "Übersicht", &TArtikelBaumOptionsFr::OverviewClick},
            {&RCSort, nullptr, "Sortierung", &TArtikelBaumOptionsFr::SortierungClick},
            {&RCZeigen, nullptr, "Zeigen", &TArtikelBaumOptionsFr::ZeigenClick},
    };
    for (const auto &t : tiles) {
        // A tile without a value still gets a label from NewTile, which is hidden at once; a
        // hidden widget takes no room in the layout, so the caption has the tile to itself.
        QLabel *none = nullptr;
        *t.tile = NewTile(content, QString::fromUtf8(t.caption), t.label ? t.label : &none);
        if (!t.label)
            none->hide();
        connect(*t.tile, &QPushButton::clicked, this, t.tap);
        place(*t.tile);
    }
    // SetIsFabrikatAvailable switches this caption between "Marke" and "Feature".
    LFabrikatTitle = RCFabrikat->findChild<QLabel *>(QStringLiteral("title"));
    LayoutOptionTiles();
}

// Has to be called again after a tile is shown or hidden, as the grid does not close the gaps by
// itself. Taking a tile out of the grid does not delete it; it stays a child of the page.
void TArtikelBaumOptionsFr::LayoutOptionTiles()
{
    // Tiles of the other mode are hidden; the shown ones close up without gaps.
    for (QPushButton *tile : fOptionPageTiles)
        fOptionGrid->removeWidget(tile);
    int cell = 0;
    for (QPushButton *tile : fOptionPageTiles) {
        // isHidden() is true only for a tile that was itself hidden. isVisible() would also be
        // false while the page or the whole frame is off screen, and then no tile would be placed.
        if (tile->isHidden())
            continue;
        fOptionGrid->addWidget(tile, cell / kColumns, cell % kColumns);
        ++cell;
    }
    // A grid never gives up rows, so the stretch of an earlier, shorter or longer layout has to be
    // cleared first.
    for (int row = 0; row < fOptionGrid->rowCount(); ++row)
        fOptionGrid->setRowStretch(row, 0);
    // An empty row below the tiles takes the spare height and keeps them at the top. Ten shown
    // tiles fill rows 0 to 2, and 10 / 4 + 1 = 3 gets the stretch.
    fOptionGrid->setRowStretch(cell / kColumns + 1, 1);
}

// One page serves the options and the distribution alike. Only its frame is built here: title,
// units and the value tiles stay blank until ShowValuePage fills them from the rules. Rows 0 to 2
// hold title, units and conditions; the values start in row 3.
void TArtikelBaumOptionsFr::BuildValuePage()
{
    QGridLayout *grid = nullptr;
    pgValues = ScrollPage(fPages, "pgValues", &grid);
    QWidget *content = grid->parentWidget();
    RCTitle = BlocksStyle::Cell(QString(), content);
    connect(RCTitle, &QPushButton::clicked, this, &TArtikelBaumOptionsFr::TitleClick);
    grid->addWidget(RCTitle, 0, 0, 1, 2);
    LValueLine = new QLabel(content);
    LValueLine->setObjectName(QStringLiteral("LValueLine"));
    LValueLine->setAlignment(Qt::AlignCenter);
    grid->addWidget(LValueLine, 0, 2, 1, 2);
    RCUnit1 = BlocksStyle::Cell(QString(), content);
    RCUnit2 = BlocksStyle::Cell(QString(), content);
    connect(RCUnit1, &QPushButton::clicked, this, [this] { UnitClick(false); });
    connect(RCUnit2, &QPushButton::clicked, this, [this] { UnitClick(true); });
    grid->addWidget(RCUnit1, 1, 0, 1, 2);
    grid->addWidget(RCUnit2, 1, 2, 1, 2);
    const char *conditions[] = {">", "=", "<"};
    // These tags are what SetCondition receives: 1 for ">", 0 for "=" and -1 for "<".
    // ShowCondition lists them in the same order to mark the right tile.
    const int tags[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i) {
        fConditionTiles[size_t(i)] = BlocksStyle::Cell(QLatin1String(conditions[i]), content);
        const int tag = tags[i];
        connect(fConditionTiles[size_t(i)], &QPushButton::clicked, this,
                [this, tag] { ConditionClick(tag); });
        grid->addWidget(fConditionTiles[size_t(i)], 2, i);
    }
    LCondition = new QLabel(content);
    LCondition->setObjectName(QStringLiteral("LCondition"));
    LCondition->setAlignment(Qt::AlignCenter);
    grid->addWidget(LCondition, 2, 3);
    for (int i = 0; i < R::kValueTileCount; ++i) {
        fValueTiles[size_t(i)] = BlocksStyle::Cell(QString(), content);
        // The names count from 1 and the array from 0, so fValueTiles[21] is LValue22.
        fValueTiles[size_t(i)]->setObjectName(QStringLiteral("LValue%1").arg(i + 1));
        connect(fValueTiles[size_t(i)], &QPushButton::clicked, this,
                [this, i] { RCValue1Click(i); });
        grid->addWidget(fValueTiles[size_t(i)], 3 + i / kColumns, i % kColumns);
    }
    // First row after the values, with the number of value rows rounded up: 23 tiles would take
    // (23 + 3) / 4 = 6 rows, which puts the manual entry in row 9.
    const int row = 3 + (R::kValueTileCount + kColumns - 1) / kColumns;
    edManuell = new QLineEdit(content);
    edManuell->setObjectName(QStringLiteral("edManuell"));
    edManuell->setPlaceholderText(QStringLiteral("Manuell"));
    edManuell->setMinimumHeight(Style::Metrics().touchTarget);
    // textEdited fires for typing only, so the clear() calls in the code do not run this check
    // again.
    connect(edManuell, &QLineEdit::textEdited, this, [this](const QString &text) {
        static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
        // One character other than 0 to 9 empties the whole field, so "12,5" is lost at the comma,
        // and a minus sign is refused as well.
        if (text.contains(nonDigit)) {
            edManuell->clear();
            Questions().ShowMessage(QStringLiteral("Sie müssen Zahlen eingeben"),
                                    QStringLiteral("Info"));
        }
    });
    // A typed number takes effect with Enter only; leaving the page drops it, as ShowValuePage
    // clears the field on the next opening.
    connect(edManuell, &QLineEdit::returnPressed, this, &TArtikelBaumOptionsFr::ManualEntered);
    grid->addWidget(edManuell, row, 0, 1, 2);
    // "Zurück" is as wide as two value tiles.
    RCBack = BlocksStyle::Cell(QStringLiteral("Zurück"), content);
    connect(RCBack, &QPushButton::clicked, this, &TArtikelBaumOptionsFr::BackClick);
    grid->addWidget(RCBack, row, 2, 1, 2);
    grid->setRowStretch(row + 1, 1);
}

void TArtikelBaumOptionsFr::BuildSpecialPage()
{
    QGridLayout *grid = nullptr;
    pgSpecial = ScrollPage(fPages, "pgSpecial", &grid);
    QWidget *content = grid->parentWidget();
    for (int i = 0; i < 6; ++i) {
        // The six tiles stand for the special values -3 to -8: the first gives -3, the last -3 - 5
        // = -8. ValueName supplies the text for each.
        const int value = -3 - i;
        auto *tile = BlocksStyle::Cell(R::ValueName(value), content);
        Colour(tile, true);
        connect(tile, &QPushButton::clicked, this, [this, value] { SpecialClick(value); });
        grid->addWidget(tile, i / 3, i % 3);
    }
    auto *back = BlocksStyle::Cell(QStringLiteral("Zurück"), content);
    // Goes back one step to the value page, with the option still open in the rules, and not to
    // the option page.
    connect(back, &QPushButton::clicked, this, [this] { fPages->setCurrentWidget(pgValues); });
    grid->addWidget(back, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
}

// Three uses share this page: the distribution, the Topseller and the days of an evaluation.
// ShowDistributionPage sets the title and the visible kind tiles for the use at hand.
void TArtikelBaumOptionsFr::BuildDistributionPage()
{
    QGridLayout *grid = nullptr;
    pgDistribution = ScrollPage(fPages, "pgDistribution", &grid);
    QWidget *content = grid->parentWidget();
    LDistTitle = new QLabel(QStringLiteral("Distribution"), content);
    LDistTitle->setAlignment(Qt::AlignCenter);
    LDistTitle->setMinimumHeight(Style::Metrics().touchTarget);
    // A label paints no background of its own by default, so the palette colour set below would
    // not show without this.
    LDistTitle->setAutoFillBackground(true);
    QPalette palette = LDistTitle->palette();
    palette.setColor(QPalette::Window, BlocksStyle::TileChosen());
    LDistTitle->setPalette(palette);
    grid->addWidget(LDistTitle, 0, 0, 1, 4);
    const char *kinds[] = {"N-Umsatz", "V-Menge", "Rohertrag", "DB"};
    for (int i = 0; i < 4; ++i) {
        fKindTiles[size_t(i)] = BlocksStyle::Cell(QLatin1String(kinds[i]), content);
        Colour(fKindTiles[size_t(i)], false);
        connect(fKindTiles[size_t(i)], &QPushButton::clicked, this, [this, i] { KindClick(i); });
        grid->addWidget(fKindTiles[size_t(i)], 1, i);
    }
    for (int i = 0; i < 5; ++i) {
        fDayTiles[size_t(i)] = BlocksStyle::Cell(QString::fromLatin1(kDayTexts[i]), content);
        Colour(fDayTiles[size_t(i)], false);
        connect(fDayTiles[size_t(i)], &QPushButton::clicked, this, [this, i] { DayClick(i); });
        // Four days fill row 2 and the fifth starts row 3, where "Zurück" takes the right half.
        grid->addWidget(fDayTiles[size_t(i)], 2 + i / 4, i % 4);
    }
    auto *back = BlocksStyle::Cell(QStringLiteral("Zurück"), content);
    connect(back, &QPushButton::clicked, this, &TArtikelBaumOptionsFr::ShowOptions);
    grid->addWidget(back, 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
}

void TArtikelBaumOptionsFr::BuildSmallPages()
{
    // Stays empty until SetIsFabrikatAvailable(true) puts the make search into it.
    pgMake = PlainPage(fPages, "pgMake");
    pgLieferant = PlainPage(fPages, "pgLieferant");
    lvLieferant = new TMListView(pgLieferant);
    lvLieferant->setObjectName(QStringLiteral("lvLieferant"));
    EnableKineticScrolling(lvLieferant);
    pgLieferant->layout()->addWidget(lvLieferant);
    connect(lvLieferant, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const int row = index.row();
        // A tap on the list's special last item changes nothing; the supplier rows get their "nr"
        // in LieferantClick.
        if (row < 0 || row >= lvLieferant->ItemCount() || lvLieferant->IsSpecialLastItem(row))
            return;
        // Number and name are set together: the number decides whether a supplier is chosen, the
        // name is only what the tile shows.
        fRules.fLieferantNr = lvLieferant->ItemData(row, QStringLiteral("nr")).toInt();
        fRules.fLieferant = lvLieferant->Item(row).text;
        ShowOptions();
    });

    QGridLayout *grid = nullptr;
    pgLight = ScrollPage(fPages, "pgLight", &grid);
    const char *lights[] = {"Grün", "Gelb", "Rot"};
    for (int i = 0; i < 3; ++i) {
        auto *tile = BlocksStyle::Cell(QString::fromUtf8(lights[i]), grid->parentWidget());
        // Light i + 1 gets bitmap 291 - i, the same one that RefreshTiles finds with 292 -
        // fKorvanisZL: light 3 is 289 in both places.
        if (SourcesDM)
            tile->setIcon(SourcesDM->GetSourceBitmap(291 - i));
        // The lights count from 1, because 0 in fKorvanisZL means that none is chosen.
        connect(tile, &QPushButton::clicked, this, [this, i] { LightClick(i + 1); });
        grid->addWidget(tile, 0, i);
    }
    grid->setRowStretch(1, 1);

    pgOverview = ScrollPage(fPages, "pgOverview", &grid);
    for (int i = 0; i < 6; ++i) {
        auto *tile = BlocksStyle::Cell(QString::fromUtf8(kOverviewTiles[i]), grid->parentWidget());
        // OverviewTileClick tells the evaluation tiles from "Zurück" by this property, which the
        // back tile lacks.
        tile->setProperty("Tag", i);
        Colour(tile, false);
        connect(tile, &QPushButton::clicked, this, [this, i] { OverviewTileClick(i); });
        grid->addWidget(tile, i / 3, i % 3);
    }
    auto *back = BlocksStyle::Cell(QStringLiteral("Zurück"), grid->parentWidget());
    connect(back, &QPushButton::clicked, this, &TArtikelBaumOptionsFr::ShowOptions);
    grid->addWidget(back, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);

    pgSortiment = PlainPage(fPages, "pgSortiment");
    fSortimenteFr = new TArtikelSortimenteFr(pgSortiment);
    pgSortiment->layout()->addWidget(fSortimenteFr);
    fSortimenteFr->SetOnSortimentSelected([this](const QString &name) {
        fRules.fSortiment = name;
        ShowOptions();
    });
    pgPromotion = PlainPage(fPages, "pgPromotion");
    fPromotionFr = new TArtikelPromotionFr(pgPromotion);
    pgPromotion->layout()->addWidget(fPromotionFr);
    // Only the id is kept; RefreshTiles looks the name up through PromotionName.
    fPromotionFr->SetOnPromotionSelected([this](const QString &, int id) {
        fRules.fPromotion = id;
        ShowOptions();
    });
    pgPreisgruppen = PlainPage(fPages, "pgPreisgruppen");
    fPreisGruppenFr = new TArtikelPreisGruppenFr(pgPreisgruppen);
    pgPreisgruppen->layout()->addWidget(fPreisGruppenFr);
    fPreisGruppenFr->SetOnSelected([this](int von, int bis) { PreisgruppenSelected(von, bis); });
}

// ---- state on the tiles -------------------------------------------------------------------------

void TArtikelBaumOptionsFr::RefreshTiles()
{
    // An empty label from the rules means that the option is not set, so text and colour come from
    // the same answer and cannot disagree.
    for (int i = 0; i < R::kOptionCount; ++i) {
        fOptionLabels[size_t(i)]->setText(fRules.OptionLabel(i));
        Colour(fOptionTiles[size_t(i)], !fRules.OptionLabel(i).isEmpty());
    }
    const auto show = [](QPushButton *tile, QLabel *label, const QString &text) {
        label->setText(text);
        Colour(tile, !text.isEmpty());
    };
    show(RCDistribution, LDistribution, fRules.DistributionTileLabel());
    show(RCPromotion, LPromotion, R::PromotionName(fRules.fPromotion));
    show(RCSortiment, LSortiment, fRules.fSortiment);
    // -1 means no supplier, and then a name still held in the rules is not shown.
    show(RCLieferant, LLieferant, fRules.fLieferantNr != -1 ? fRules.fLieferant : QString());
    show(RCPreisgruppen, LPreisgruppen, fRules.PreisgruppenLabel());
    show(RCRang, LRang, fRules.RangLabel());
    // Overrides the colour just set by show(): a Topseller choice that has a label but is not
    // complete shows its text on a cleared tile.
    Colour(RCRang, fRules.RangSelected());
    // In Feature mode the tile carries no value, even if the rules hold a make passed to Init.
    if (fFabrikatMode)
        show(RCFabrikat, LFabrikat, fRules.fFabrik);
    else
        show(RCFabrikat, LFabrikat, QString());
    LKorvanis->clear();
    // This tile shows its state as a picture instead of text; without SourcesDM only the colour
    // tells that a light is chosen.
    RCKorvanis->setIcon(fRules.fKorvanisZL > 0 && SourcesDM
                                ? QIcon(SourcesDM->GetSourceBitmap(292 - fRules.fKorvanisZL))
                                : QIcon());
    Colour(RCKorvanis, fRules.fKorvanisZL > 0);
}

// The sub-pages come back through here after a choice, so the tiles are up to date before the page
// appears. The rules must already hold the new value.
void TArtikelBaumOptionsFr::ShowOptions()
{
    RefreshTiles();
    fPages->setCurrentWidget(pgOptions);
}

// Repaints the part of the value page that changes with each tap, without touching the value tiles
// or the manual entry. A condition other than 1, 0 or -1 leaves all three tiles cleared.
void TArtikelBaumOptionsFr::ShowCondition()
{
    const int condition = fRules.Condition();
    LCondition->setText(R::ConditionText(condition));
    const int tags[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i)
        Colour(fConditionTiles[size_t(i)], tags[i] == condition);
    LValueLine->setText(fRules.ValueLine());
}

// Reads everything from what the rules have open, so OpenOption or a finished distribution choice
// has to come first.
void TArtikelBaumOptionsFr::ShowValuePage()
{
    RCTitle->setText(fRules.PageTitle());
    RCUnit1->setText(fRules.PageUnit1());
    RCUnit2->setText(fRules.PageUnit2());
    // An option with a single unit has an empty second text, and its tile is hidden rather than
    // left blank.
    RCUnit2->setVisible(!fRules.PageUnit2().isEmpty());
    const bool second = fRules.SecondUnitChosen();
    BlocksStyle::Paint(RCUnit1, second ? BlocksStyle::SteelBlue() : BlocksStyle::TileChosen());
    BlocksStyle::Paint(RCUnit2, second ? BlocksStyle::TileChosen() : BlocksStyle::SteelBlue());
    const R::TValueList list = fRules.PageList();
    const auto &values = R::Values(list);
    for (int i = 0; i < R::kValueTileCount; ++i) {
        QPushButton *tile = fValueTiles[size_t(i)];
        const int value = values[size_t(i)];
        // The arrow entry is a marker and not a number to show: its tile gets a picture in place
        // of the text, and the icon is taken away again when the next list has a number there.
        tile->setText(value == int(R::kArrow) ? QString() : QString::number(value));
        tile->setIcon(value == int(R::kArrow) && SourcesDM ? QIcon(SourcesDM->GetSourceBitmap(247))
                                                           : QIcon());
        Colour(tile, false);
    }
    // The last two tiles are marked per list: both for percent and stock, else only 22.
    const bool both = list == R::TValueList::Percent || list == R::TValueList::Stock;
    Colour(fValueTiles[21], true);
    Colour(fValueTiles[22], both);
    fValueTiles[22]->setEnabled(fRules.ArrowEnabled());
    edManuell->clear();
    edManuell->show();
    ShowCondition();
    fPages->setCurrentWidget(pgValues);
    // For the shelf option with a free number the cursor goes straight into the manual field, so
    // the user can type at once.
    if (fRules.ValueType() == R::TValueType::vtFloat && fRules.OptID() == R::kShelfOption)
        edManuell->setFocus();
}

void TArtikelBaumOptionsFr::Refused()
{
    Questions().ShowMessage(QStringLiteral("Falschen Wert ausgewählt!"), QStringLiteral("Info"));
}

// ---- taps ---------------------------------------------------------------------------------------

void TArtikelBaumOptionsFr::OptionSelected(int index)
{
    // The rules decide whether the tap opens a value page. If not, the tiles are repainted to show
    // whatever the tap changed in the rules.
    if (fRules.OpenOption(index))
        ShowValuePage();
    else
        RefreshTiles();
}

void TArtikelBaumOptionsFr::RCValue1Click(int tile)
{
    // The tile number is looked up in the list now open, so the same tile means another value for
    // another option. The clamp keeps the index within 0 to 22.
    const int value = R::Values(fRules.PageList())[size_t(std::clamp(tile, 0, 22))];
    const R::TResult result = fRules.ChooseTile(value);
    // An entry that stands for further choices opens the special page; the value picked there
    // comes back through ChooseTile in SpecialClick.
    if (result == R::TResult::OpenSpecial)
        fPages->setCurrentWidget(pgSpecial);
    else if (result == R::TResult::Refused)
        Refused();
    // Runs after a refusal too, so the line shows what the rules really hold.
    ShowCondition();
}

void TArtikelBaumOptionsFr::SpecialClick(int value)
{
    if (fRules.ChooseTile(value) == R::TResult::Refused)
        Refused();
    ShowCondition();
    fPages->setCurrentWidget(pgValues);
}

void TArtikelBaumOptionsFr::ConditionClick(int condition)
{
    fRules.SetCondition(condition);
    ShowCondition();
}

void TArtikelBaumOptionsFr::UnitClick(bool second)
{
    fRules.ChooseUnit(second);
    // Painted from the answer of the rules and not from the tapped side, so the marking follows
    // the unit they hold.
    BlocksStyle::Paint(RCUnit1, fRules.SecondUnitChosen() ? BlocksStyle::SteelBlue()
                                                          : BlocksStyle::TileChosen());
    BlocksStyle::Paint(RCUnit2, fRules.SecondUnitChosen() ? BlocksStyle::TileChosen()
                                                          : BlocksStyle::SteelBlue());
}

void TArtikelBaumOptionsFr::ManualEntered()
{
    const QString text = edManuell->text();
    // The text is read first, then the field is emptied whether or not the rules accept it. An
    // empty entry is passed on as well.
    edManuell->clear();
    if (fRules.EnterManual(text) == R::TResult::Refused)
        Refused();
    ShowCondition();
}

void TArtikelBaumOptionsFr::BackClick()
{
    // Must come before ShowOptions, which reads the labels from the rules.
    fRules.LeaveValuePage();
    ShowOptions();
}

void TArtikelBaumOptionsFr::TitleClick()
{
    // Clears what is being edited but stays on the page, so another value can be chosen right
    // away.
    fRules.ClearEdited();
    ShowCondition();
}

void TArtikelBaumOptionsFr::ShowDistributionPage(R::TValueType type)
{
    // KindClick and DayClick decide by this type what a tap means, so it must be set whenever the
    // page is opened.
    fDayPageType = type;
    for (QPushButton *tile : fKindTiles)
        Colour(tile, false);
    for (QPushButton *tile : fDayTiles)
        Colour(tile, false);
    const bool rang = type == R::TValueType::vtRang;
    // An evaluation needs days only, so its kind tiles are all hidden. The next step has to follow
    // this loop, which would otherwise show "DB" for the distribution too: that has three kinds,
    // Topseller four.
    for (QPushButton *tile : fKindTiles)
        tile->setVisible(type != R::TValueType::vtTage);
    fKindTiles[3]->setVisible(rang);
    LDistTitle->setText(type == R::TValueType::vtDistribution ? QStringLiteral("Distribution")
                        : rang                                ? QStringLiteral("Topseller")
                                                              : QString::fromLatin1(
                                                                      kOverviewTitles[std::clamp(fRules.fAuswertungType, 0, 5)]));
    fPages->setCurrentWidget(pgDistribution);
}

void TArtikelBaumOptionsFr::DistributionClick()
{
    // The first tap on a set filter only removes it; it takes a second tap to choose a new one.
    // The other filter tiles work the same way.
    if (fRules.HasDistribution()) {
        fRules.ClearDistribution();
        RefreshTiles();
        return;
    }
    // Starts the rules empty, to match the kind and day tiles that ShowDistributionPage paints as
    // cleared.
    fRules.ClearDistribution();
    ShowDistributionPage(R::TValueType::vtDistribution);
}

void TArtikelBaumOptionsFr::KindClick(int kind)
{
    for (size_t i = 0; i < fKindTiles.size(); ++i)
        Colour(fKindTiles[i], int(i) == kind);
    // Topseller needs a kind and a day in either order, so both handlers store their part and let
    // TryRangFinished see whether it is complete.
    if (fDayPageType == R::TValueType::vtRang) {
        fRules.ChooseRangType(kind);
        TryRangFinished();
        return;
    }
    static const int kinds[] = {R::kDistUmsatz, R::kDistMenge, R::kDistRohertrag};
    // Only the first three tiles have an entry in kinds. The value page opens once the rules
    // report true; until then the page stays and waits for the day.
    if (kind < 3 && fRules.ChooseDistributionKind(kinds[kind])) {
        Colour(RCDistribution, true);
        ShowValuePage();
    }
}

void TArtikelBaumOptionsFr::DayClick(int day)
{
    for (size_t i = 0; i < fDayTiles.size(); ++i)
        Colour(fDayTiles[i], int(i) == day);
    switch (fDayPageType) {
    case R::TValueType::vtRang:
        fRules.ChooseRangDay(day);
        TryRangFinished();
        break;
    case R::TValueType::vtTage: {
        // The evaluation starts from the filters now set on the tiles, so the records are filled
        // just before the screen opens.
        PrepareParsForSearch(*fpars, *faddfields);
        const int type = fRules.fAuswertungType;
        // The callback holds a pointer to the frame's own record and not a copy, so it reads fpars
        // as it stands when it runs.
        const TSearchArtikelSpecialFields *pars = fpars.get();
        const int days = kOverviewDays[std::clamp(day, 0, 4)];
        Host().Open<IRegalAuswertungScreen>(kRegalAuswertungScreen,
                                            [days, type, pars](IRegalAuswertungScreen &screen) {
                                                screen.Init(days, type, *pars);
                                            });
        break;
    }
    default:
        // Counterpart to KindClick: whichever of kind and day completes the choice leads on to the
        // value page.
        if (fRules.ChooseDistributionDay(day)) {
            Colour(RCDistribution, true);
            ShowValuePage();
        }
    }
}

void TArtikelBaumOptionsFr::RangClick()
{
    // A half-made choice has a label but is not selected yet; a tap clears that as well.
    if (fRules.RangSelected() || !fRules.RangLabel().isEmpty()) {
        fRules.ResetRang();
        RefreshTiles();
        return;
    }
    fRules.ResetRang();
    ShowDistributionPage(R::TValueType::vtRang);
}

void TArtikelBaumOptionsFr::TryRangFinished()
{
    // The tile shows the part chosen so far, while the page changes back only when the choice is
    // complete.
    LRang->setText(fRules.RangLabel());
    if (fRules.RangSelected())
        ShowOptions();
}

void TArtikelBaumOptionsFr::OverviewClick()
{
    fPages->setCurrentWidget(pgOverview);
}

void TArtikelBaumOptionsFr::OverviewTileClick(int type)
{
    fRules.fAuswertungType = std::clamp(type, 0, 5);
    // findChildren also searches below the scroll area, where the tiles sit, and finds the back
    // tile too; the Tag check leaves that one alone.
    for (QPushButton *tile : pgOverview->findChildren<QPushButton *>())
        if (tile->property("Tag").isValid())
            Colour(tile, tile->property("Tag").toInt() == type);
    // Needs fAuswertungType set above, as the title of the page is taken from it.
    ShowDistributionPage(R::TValueType::vtTage);
}

void TArtikelBaumOptionsFr::PromotionClick()
{
    if (fRules.fPromotion != -1) {
        fRules.fPromotion = -1;
        RefreshTiles();
        return;
    }
    fPages->setCurrentWidget(pgPromotion);
}

void TArtikelBaumOptionsFr::SortimentClick()
{
    if (!fRules.fSortiment.isEmpty()) {
        fRules.fSortiment.clear();
        RefreshTiles();
        return;
    }
    fPages->setCurrentWidget(pgSortiment);
}

void TArtikelBaumOptionsFr::LieferantClick()
{
    if (fRules.fLieferantNr != -1) {
        fRules.fLieferantNr = -1;
        fRules.fLieferant.clear();
        RefreshTiles();
        return;
    }
    fPages->setCurrentWidget(pgLieferant);
    // Loaded once; a failed load leaves the flag down, so the next tap tries again.
    if (fLieferantenLoaded)
        return;
    LoadComponent(
            lvLieferant,
            [](int, bool &more) {
                // The suppliers arrive in a single call, so no further rows are asked for.
                more = false;
                return CurrentClientModule2().GetCommonMethodsDMClient()->Lieferanten();
            },
            [this](MemTable &rows) {
                fLieferantenLoaded = true;
                lvLieferant->BeginUpdate();
                // The fields are looked up once before the loop and give the value of the row on
                // which the table stands at that moment.
                const MemField &name = rows.FieldByName(QStringLiteral("lieferant"));
                const MemField &nr = rows.FieldByName(QStringLiteral("kontonr"));
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    const int item = lvLieferant->AddItem(TItemPurpose::None, name.AsString());
                    lvLieferant->SetItemData(item, QStringLiteral("nr"), nr.AsInteger());
                }
                lvLieferant->EndUpdate();
            },
            QStringLiteral("LoadLieferanten"));
}

void TArtikelBaumOptionsFr::FabrikatClick()
{
    if (!fFabrikatMode) {
        // In Feature mode the tile leaves this screen. The choices are saved first, but without
        // the options, so the stored options stay as they were.
        SaveBaumSettings(false);
        if (fOnFeatureSucheSelected)
            fOnFeatureSucheSelected();
        Host().CloseFree();
        return;
    }
    if (!fRules.fFabrik.isEmpty()) {
        fRules.fFabrik.clear();
        RefreshTiles();
        return;
    }
    fPages->setCurrentWidget(pgMake);
    // The search frame exists only after SetIsFabrikatAvailable(true) has created it.
    if (fFabrikatFr)
        fFabrikatFr->Init(QString());
}

void TArtikelBaumOptionsFr::PreisgruppenClick()
{
    if (!fRules.PreisgruppenLabel().isEmpty()) {
        fRules.ClearPreisgruppen();
        RefreshTiles();
        return;
    }
    // The chooser counts with the current filters.
    PrepareParsForSearch(*fpars, *faddfields);
    fPages->setCurrentWidget(pgPreisgruppen);
    fPreisGruppenFr->Init(*fpars);
}

void TArtikelBaumOptionsFr::PreisgruppenSelected(int von, int bis)
{
    fRules.PreisgruppenSelected(von, bis);
    ShowOptions();
}

void TArtikelBaumOptionsFr::KorvanisClick()
{
    if (fRules.fKorvanisZL > 0) {
        fRules.fKorvanisZL = 0;
        RefreshTiles();
        return;
    }
    fPages->setCurrentWidget(pgLight);
}

void TArtikelBaumOptionsFr::LightClick(int light)
{
    // Keeps the light within 1 to 3, so the bitmap number in RefreshTiles stays within 289 to 291.
    fRules.fKorvanisZL = std::clamp(light, 1, 3);
    ShowOptions();
}

void TArtikelBaumOptionsFr::ZeigenClick()
{
    PrepareParsForSearch(*fpars, *faddfields);
    // The receiver gets the frame's own records, so they have to be filled by the line above
    // first.
    if (fOnSelected)
        fOnSelected(*fpars, *faddfields, *fSortKey);
    // When Init went straight to the price groups it did not take over the stored options, so
    // saving the options now would overwrite them with an incomplete set.
    SaveBaumSettings(!(fRules.IsBaum() && fToPreisGruppen));
    // In tree mode the screen closes after the search, and the Topseller choice is stored here,
    // because SaveBaumSettings leaves it out. In the other mode the screen stays open.
    if (fRules.IsBaum()) {
        if (ArtikelSettingsDM)
            ArtikelSettingsDM->BaumRang = fRules.StoredRang();
        Host().CloseFree();
    }
}

void TArtikelBaumOptionsFr::SortierungClick()
{
    PrepareParsForSearch(*fpars, *faddfields);
    // Same saving rule as in ZeigenClick, but the screen stays open and the Topseller choice is
    // not stored.
    SaveBaumSettings(!(fRules.IsBaum() && fToPreisGruppen));
    if (fOnSort)
        fOnSort(*fpars, *faddfields, *fSortKey);
}

// ---- modes, records and the store ---------------------------------------------------------------

bool TArtikelBaumOptionsFr::IsFabrikatAvailable() const
{
    return fFabrikatFr && fFabrikatMode;
}

void TArtikelBaumOptionsFr::SetIsFabrikatAvailable(bool value)
{
    fFabrikatMode = value;
    LFabrikatTitle->setText(value ? QStringLiteral("Marke") : QStringLiteral("Feature"));
    // The search frame is created at the first need and then kept; later calls only change the
    // mode and the caption.
    if (value && !fFabrikatFr) {
        fFabrikatFr = new TFabrikatSucheFr(pgMake);
        pgMake->layout()->addWidget(fFabrikatFr);
        fFabrikatFr->SetOnSelectedEvent([this](const TFoundData &make) {
            fRules.fFabrik = make.name;
            ShowOptions();
        });
    }
    RefreshTiles();
}

// Sets up the plain mode with makes and without Topseller and price groups. Both tiles are hidden
// before LayoutOptionTiles so that the others close up.
void TArtikelBaumOptionsFr::Init()
{
    ShowOptions();
    SetIsFabrikatAvailable(true);
    RCRang->hide();
    RCPreisgruppen->hide();
    LayoutOptionTiles();
    fRules.SetBaum(false);
    // Only the first call empties the pairs and the Topseller choice; later calls keep what the
    // rules hold, apart from what the store replaces below.
    if (!fInitialised) {
        fInitialised = true;
        fRules.ResetPairs();
        fRules.ResetRang();
    }
    RestoreFromStore();
    fSortimenteFr->Init();
    fPromotionFr->Init();
    // The first repaint came before the store was read, so the tiles need a second one.
    RefreshTiles();
}

// Sets up the tree mode on top of the plain one: Init() runs first, and what differs is then
// overridden, so its order must not be turned round.
void TArtikelBaumOptionsFr::Init(int level, int id, const QString &fabrik, bool topreisgruppen)
{
    Init();
    SetIsFabrikatAvailable(false);
    RCRang->show();
    RCPreisgruppen->show();
    LayoutOptionTiles();
    fRules.SetBaum(true, level, id);
    // Replaces the make just read from the store. SaveBaumSettings writes the make only in make
    // mode, so this one does not get into the store.
    fRules.fFabrik = fabrik;
    // Drops the pairs that Init() may have restored; they are read again below only if the price
    // groups are not the target.
    fRules.ResetPairs();
    if (ArtikelSettingsDM && ArtikelSettingsDM->BaumSaved) {
        // A stored Topseller choice counts only with exactly three entries; one of another size is
        // ignored.
        if (ArtikelSettingsDM->BaumRang.size() == 3)
            fRules.RestoreRang(ArtikelSettingsDM->BaumRang);
        if (!topreisgruppen)
            fRules.RestoreOptions(ArtikelSettingsDM->BaumOptions);
        if (!ArtikelSettingsDM->BaumDistribution.empty())
            fRules.RestoreDistribution(ArtikelSettingsDM->BaumDistribution);
    }
    fToPreisGruppen = topreisgruppen;
    RefreshTiles();
    // Acts like a tap on the tile, so the page opens only while no price group label is set;
    // otherwise the tap would clear the choice.
    if (fToPreisGruppen)
        PreisgruppenClick();
}

void TArtikelBaumOptionsFr::RestoreFromStore()
{
    if (!ArtikelSettingsDM)
        return;
    // The flag guards options and distribution only. The fields below are copied even if nothing
    // was saved yet, so the store must start them with the "not set" values, such as -1 for
    // promotion and supplier number.
    if (ArtikelSettingsDM->BaumSaved) {
        if (!ArtikelSettingsDM->BaumOptions.empty())
            fRules.RestoreOptions(ArtikelSettingsDM->BaumOptions);
        if (!ArtikelSettingsDM->BaumDistribution.empty())
            fRules.RestoreDistribution(ArtikelSettingsDM->BaumDistribution);
    }
    fRules.fFabrik = ArtikelSettingsDM->BaumFabrikat;
    fRules.fSortiment = ArtikelSettingsDM->BaumSortiment;
    fRules.fPromotion = ArtikelSettingsDM->BaumPromotion;
    fRules.fLieferantNr = ArtikelSettingsDM->BaumLieferantNr;
    fRules.fLieferant = ArtikelSettingsDM->BaumLieferant;
}

void TArtikelBaumOptionsFr::SaveBaumSettings(bool withOptions)
{
    if (!ArtikelSettingsDM)
        return;
    ArtikelSettingsDM->BaumSaved = true;
    ArtikelSettingsDM->BaumSortiment = fRules.fSortiment;
    ArtikelSettingsDM->BaumLieferantNr = fRules.fLieferantNr;
    ArtikelSettingsDM->BaumPromotion = fRules.fPromotion;
    // No name is stored without a number, so a later restore cannot bring back a supplier name
    // alone.
    ArtikelSettingsDM->BaumLieferant = fRules.fLieferantNr != -1 ? fRules.fLieferant : QString();
    // An empty list stands for "no distribution" and also replaces an older stored one; the
    // restoring code skips empty lists.
    ArtikelSettingsDM->BaumDistribution = fRules.HasDistribution()
                                                  ? R::ToStored(fRules.DistributionPairs())
                                                  : std::vector<std::vector<double>>{};
    // Outside make mode the make came from the caller, so the stored one is left untouched.
    if (fFabrikatMode)
        ArtikelSettingsDM->BaumFabrikat = fRules.fFabrik;
    if (withOptions)
        ArtikelSettingsDM->BaumOptions = R::ToStored(fRules.OptionPairs());
}

const TSearchArtikelSpecialFields &TArtikelBaumOptionsFr::GetPars()
{
    // Filled anew at each call. The reference points to the frame's own record, so it changes with
    // the next preparation and is valid only as long as the frame lives.
    PrepareParsForSearch(*fpars, *faddfields);
    return *fpars;
}

void TArtikelBaumOptionsFr::PrepareParsForSearch(TSearchArtikelSpecialFields &pars,
                                                 TArtikelAdditFields &addfields)
{
    // The caller supplies the two filter records, but the sort key always goes into the member,
    // whichever records are passed.
    fRules.PrepareParsForSearch(pars, addfields, *fSortKey);
}
