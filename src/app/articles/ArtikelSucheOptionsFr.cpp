/*
 * Builds the drawer's two pages and turns clicks into one callback carrying a sort, filters and
 * additional fields. A tile click changes only the rules object, and RefreshTiles then repaints
 * the tiles from it, so the buttons hold no choice of their own. A direction button has the rules
 * write the records and then joins the second page's filters to them. That page's own confirmation
 * takes the same last step but leaves the sort records alone. The constructor must create the
 * tiles and both direction buttons before the first RefreshTiles, which touches them all.
 */
#include "app/articles/ArtikelSucheOptionsFr.h"

#include "api/ClientModule2.h"
#include "app/articles/ArtikelBaumOptionsFr.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using S = TArtikelSucheOptionsRules;

// Paints both states, so a tile that loses its choice gets its cleared look back on the next
// refresh.
void Mark(QPushButton *tile, bool chosen)
{
    BlocksStyle::Paint(tile, chosen ? BlocksStyle::ModeChosen() : BlocksStyle::TileCleared());
}

} // namespace

TArtikelSucheOptionsFr::TArtikelSucheOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , FSortKey(std::make_unique<TArtikelOrderBy>())
    , FPars(std::make_unique<TSearchArtikelSpecialFields>())
    , FAddFields(std::make_unique<TArtikelAdditFields>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->tabBar()->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(TabControl1);

    auto *sortPage = new QWidget(TabControl1);
    sortPage->setObjectName(QStringLiteral("TabSortieren"));
    auto *grid = new QGridLayout(sortPage);
    grid->setSpacing(4);
    // Field tiles, three a row; "Fabrikat + Bezeichnung" is two tiles wide.
    int cell = 0;
    for (const S::TFieldTile &field : S::FieldTiles()) {
        auto *tile = BlocksStyle::Cell(QString::fromUtf8(field.text), sortPage);
        // RefreshTiles reads this property back to tell which tile stands for the chosen value.
        tile->setProperty("Tag", field.value);
        const int value = field.value;
        connect(tile, &QPushButton::clicked, this, [this, value] {
            fRules.ChooseField(value);
            RefreshTiles();
        });
        // The eight single tiles fill cells 0 to 7. The wide one would start at cell 8, where 8 %
        // 3 + 2 is 4, so it moves on to cell 9 and fills two thirds of row 3.
        const int span = value == S::kFabrikatBezeichnung ? 2 : 1;
        // A wide tile that does not fit the rest of the row starts the next one; in the last
        // column it would get only a third of the width and cut its text.
        if (cell % 3 + span > 3)
            cell += 3 - cell % 3;
        grid->addWidget(tile, cell / 3, cell % 3, 1, span);
        cell += span;
        fFieldTiles.push_back(tile);
    }
    // Rounds up to the first free row: after the wide tile cell is 11, and (11 + 2) / 3 gives row
    // 4.
    int row = (cell + 2) / 3;
    RCTopseller = BlocksStyle::Cell(QStringLiteral("Topseller"), sortPage);
    connect(RCTopseller, &QPushButton::clicked, this, [this] {
        fRules.ChooseTopseller();
        RefreshTiles();
    });
    grid->addWidget(RCTopseller, row++, 0, 1, 2);
    // Rank rows lie in a grid of their own, so that five day tiles fit one row.
    auto *rankBox = new QWidget(sortPage);
    auto *rankGrid = new QGridLayout(rankBox);
    rankGrid->setContentsMargins(0, 0, 0, 0);
    rankGrid->setSpacing(4);
    grid->addWidget(rankBox, row++, 0, 1, 3);
    // Each call of addRankRow uses two rows, one for the caption and one for its tiles: 0 and 1,
    // then 2 and 3, then 4 and 5.
    int rankRowNr = 0;
    const auto addRankRow = [&](const char *caption, std::vector<QPushButton *> &tiles,
                                const std::vector<std::pair<QString, int>> &items,
                                S::TRangPart part) {
        rankGrid->addWidget(new QLabel(QString::fromUtf8(caption), rankBox), rankRowNr++, 0, 1, 5);
        int column = 0;
        for (const auto &[text, value] : items) {
            auto *tile = BlocksStyle::Cell(text, rankBox);
            tile->setProperty("Tag", value);
            // A plain copy for the click handler, since a structured binding cannot be captured by
            // a lambda before C++20.
            const int v = value;
            connect(tile, &QPushButton::clicked, this, [this, part, v] {
                fRules.ChooseRang(part, v);
                RefreshTiles();
            });
            rankGrid->addWidget(tile, rankRowNr, column++);
            // The list the tile goes into decides which rank part RefreshTiles compares it with,
            // so list and part must match in the calls below.
            tiles.push_back(tile);
        }
        ++rankRowNr;
    };
    std::vector<std::pair<QString, int>> levels, types, days;
    for (const auto &[text, value] : S::LevelTiles())
        levels.emplace_back(QString::fromLatin1(text), value);
    for (const auto &[text, value] : S::TypeTiles())
        types.emplace_back(QString::fromLatin1(text), value);
    // Day tiles carry their index, not the number of days: "360" has the value 4. The rules turn
    // the index into a statistics id.
    for (int day = 0; day < S::DayTiles().size(); ++day)
        days.emplace_back(S::DayTiles()[day], day);
    addRankRow("Bereich", fLevelTiles, levels, S::rpLevel);
    addRankRow("Typ", fTypeTiles, types, S::rpType);
    addRankRow("Tage", fDayTiles, days, S::rpInstance);
    btnDesc = BlocksStyle::Cell(QStringLiteral("Absteigend"), sortPage);
    btnDesc->setObjectName(QStringLiteral("btnDesc"));
    btnAsc = BlocksStyle::Cell(QStringLiteral("Aufsteigend"), sortPage);
    btnAsc->setObjectName(QStringLiteral("btnAsc"));
    // Without the image source the buttons keep their text and simply have no icon.
    if (SourcesDM) {
        btnDesc->setIcon(SourcesDM->GetSourceBitmap(111));
        btnAsc->setIcon(SourcesDM->GetSourceBitmap(150));
    }
    connect(btnDesc, &QPushButton::clicked, this, [this] { PrepareSortData(true); });
    connect(btnAsc, &QPushButton::clicked, this, [this] { PrepareSortData(false); });
    grid->addWidget(btnDesc, row, 0);
    grid->addWidget(btnAsc, row, 1, 1, 2);
    // The empty row below the buttons takes the spare height, so the tiles stay together at the
    // top.
    grid->setRowStretch(row + 1, 1);
    TabControl1->addTab(sortPage, QStringLiteral("Sortieren"));

    FFilterFr = new TArtikelBaumOptionsFr(TabControl1);
    FFilterFr->setObjectName(QStringLiteral("FFilterFr"));
    TabControl1->addTab(FFilterFr, QStringLiteral("Filtern"));
    // The records passed in are ignored here, because SetFilterFinished fetches the panel's
    // filters itself through GetPars.
    FFilterFr->SetOnSelected([this](const TSearchArtikelSpecialFields &,
                                    const TArtikelAdditFields &,
                                    const TArtikelOrderBy &) { SetFilterFinished(); });
    // Index 0 is the sort page, which holds only as long as it is added before the filter page.
    FFilterFr->SetOnSort([this](const TSearchArtikelSpecialFields &, const TArtikelAdditFields &,
                                const TArtikelOrderBy &) { TabControl1->setCurrentIndex(0); });
    // Nothing is chosen yet, so this clears every tile and disables both direction buttons.
    RefreshTiles();
    LoadRangStat();
}

TArtikelSucheOptionsFr::~TArtikelSucheOptionsFr() = default;

// Fetches the statistics rows and passes their names and ids to the rules. No repaint follows,
// because the day tiles are marked by index and not by id.
void TArtikelSucheOptionsFr::LoadRangStat()
{
    Call<MemTable>(
            [](int) { return CurrentClientModule2().GetArtikelMethodsDMClient()->RangStat(); },
            [this](MemTable *rows) {
                // Without a result the day ids in the rules stay at their initial 0.
                if (!rows)
                    return;
                std::vector<std::pair<QString, int>> stats;
                const MemField &name = rows->FieldByName(QStringLiteral("name"));
                const MemField &id = rows->FieldByName(QStringLiteral("statinstanceid"));
                for (rows->First(); !rows->Eof(); rows->Next())
                    stats.emplace_back(name.AsString(), int(id.AsInteger()));
                fRules.TakeRangStat(stats);
            },
            QStringLiteral("TArtikelSucheOptionsFr RangStat"));
}

// Brings all tiles and both direction buttons in line with the rules; to be called after each
// change to them. An unset part is -1, a value no rank or day tile carries, so its row shows no
// choice.
void TArtikelSucheOptionsFr::RefreshTiles()
{
    for (QPushButton *tile : fFieldTiles)
        Mark(tile, fRules.SortType() == S::TSortType::stField
                           && tile->property("Tag").toInt() == fRules.SortFieldID());
    Mark(RCTopseller, fRules.TopsellerChosen());
    for (QPushButton *tile : fLevelTiles)
        Mark(tile, tile->property("Tag").toInt() == fRules.RangPart(S::rpLevel));
    for (QPushButton *tile : fTypeTiles)
        Mark(tile, tile->property("Tag").toInt() == fRules.RangPart(S::rpType));
    // Compared by index, since several day ranges can share an id, as they all do with 0 before
    // the statistics arrive.
    for (QPushButton *tile : fDayTiles)
        Mark(tile, tile->property("Tag").toInt() == fRules.ChosenDay());
    btnDesc->setEnabled(fRules.ButtonsEnabled());
    btnAsc->setEnabled(fRules.ButtonsEnabled());
}

// Prepares only the filter panel. The chosen sort tiles and the records of the last direction
// button survive a closing and reopening of the drawer.
void TArtikelSucheOptionsFr::Init()
{
    FFilterFr->Init();
}

// Marks the tile of a sort set from outside. Neither the sort record nor the search is touched,
// and a field without a tile changes nothing.
void TArtikelSucheOptionsFr::SetSort(TArtikelOrderByField ASort)
{
    const bool enabled = fRules.ButtonsEnabled();
    if (fRules.SetSort(ASort)) {
        RefreshTiles();
        // Showing a sort chosen elsewhere does not enable the buttons.
        btnDesc->setEnabled(enabled);
        btnAsc->setEnabled(enabled);
    }
}

// Writes the sort records first and reports afterwards, so the handler gets the new sort together
// with the panel's current filters.
void TArtikelSucheOptionsFr::PrepareSortData(bool AIsDesc)
{
    fRules.PrepareSortData(AIsDesc, *FSortKey, *FPars, *FAddFields);
    SetFilterFinished();
}

// Reached from a direction button and from the filter panel. In the second case FSortKey still
// holds what the last direction button wrote, so a tile chosen since then has no effect yet.
void TArtikelSucheOptionsFr::SetFilterFinished()
{
    // The panel's filters; the rank filter of the sort stays the drawer's own.
    const TSearchArtikelSpecialFields &panel = FFilterFr->GetPars();
    // Copied list by list, because assigning the whole record would overwrite
    // statisticsfilialeitems, where the rules put the rank filter.
    FPars->stringitems = panel.stringitems;
    FPars->floatitems = panel.floatitems;
    FPars->promotionitems = panel.promotionitems;
    FPars->fabrikate = panel.fabrikate;
    if (FOnOptionsSet)
        FOnOptionsSet(*FSortKey, *FPars, *FAddFields);
}
