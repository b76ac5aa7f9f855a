/*
 * Fills three choosers and reports a tap through a handler that may be unset. The assortments and
 * price bands come from the server: Call takes one lambda that fetches a MemTable and a second
 * that puts its rows into the widgets, while the promotion kinds are listed locally. The
 * constructors only build widgets; Init brings the content, and for the price bands a change of
 * the day range loads again. The price bands share two pieces of state: fPreisValueArray, written
 * by a load and read by tile clicks, and fLoad, which ties an answer to the load that asked for
 * it.
 */
#include "app/articles/ArtikelOptionChoosers.h"

#include "api/ClientModule2.h"
#include "app/articles/ArtikelBaumOptionsRules.h"
#include "framework/HelperColor.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Installs a layout on the owner so that the list fills it, which means the owner must not have a
// layout yet. The constructors call it from their initialiser lists, where the QWidget base is
// already built.
TMListView *NewList(QWidget *owner, const char *name)
{
    auto *list = new TMListView(owner);
    list->setObjectName(QLatin1String(name));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnableKineticScrolling(list);
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return list;
}

// A copy of a filter record through the members the choosers pass on.
void CopyFilters(const TSearchArtikelSpecialFields &from, TSearchArtikelSpecialFields &to)
{
    // A member not named here keeps whatever the target holds. Both callers pass a freshly made
    // record, so such a member goes out with its default; a new filter has to be added here to
    // reach the server.
    to.stringitems = from.stringitems;
    to.floatitems = from.floatitems;
    to.statisticsfilialeitems = from.statisticsfilialeitems;
}

} // namespace

// ---- assortments --------------------------------------------------------------------------------

TArtikelSortimenteFr::TArtikelSortimenteFr(QWidget *owner)
    : TVelkoraFr(owner)
    , lvSortimente(NewList(this, "lvSortimente"))
{
    // The row is checked against the current item count before the item is read, and without a
    // handler the tap has no effect.
    connect(lvSortimente, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (fOnSelected && index.row() < lvSortimente->ItemCount())
            fOnSelected(lvSortimente->Item(index.row()).text);
    });
}

// Empties the list at once, so old entries do not stay while the call runs. If the answer is null,
// the list stays empty.
void TArtikelSortimenteFr::Init()
{
    lvSortimente->ClearItems();
    Call<MemTable>(
            [](int) { return CurrentClientModule2().GetArtikelMethodsDMClient()->Sortimente(); },
            [this](MemTable *rows) {
                if (!rows)
                    return;
                // Two Init calls in a row leave two answers on their way; clearing again here
                // keeps the second from appending its rows to those of the first.
                lvSortimente->ClearItems();
                lvSortimente->BeginUpdate();
                // The reference stays bound to the column while Next moves the row, so one lookup
                // serves the whole loop.
                const MemField &name = rows->FieldByName(QStringLiteral("SortimentName"));
                for (rows->First(); !rows->Eof(); rows->Next())
                    lvSortimente->AddItem(TItemPurpose::None, name.AsString());
                lvSortimente->EndUpdate();
            },
            QStringLiteral("GetKriteriumList TArtikelSortimenteFr"));
}

// ---- promotions ---------------------------------------------------------------------------------

TArtikelPromotionFr::TArtikelPromotionFr(QWidget *owner)
    : TVelkoraFr(owner)
    , lvPromotion(NewList(this, "lvPromotion"))
{
    // Hands on the row's text together with the kind number that Init stored under "id".
    connect(lvPromotion, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (fOnSelected && index.row() < lvPromotion->ItemCount())
            fOnSelected(lvPromotion->Item(index.row()).text,
                        lvPromotion->ItemData(index.row(), QStringLiteral("id")).toInt());
    });
}

void TArtikelPromotionFr::Init()
{
    lvPromotion->ClearItems();
    // The bound is inclusive and the loop counts up from 0, so the enum values must be contiguous
    // with aptVergangen last; a kind added after it would not be listed.
    for (int kind = 0; kind <= int(TArtikelPromotionTyp::aptVergangen); ++kind) {
        const int item = lvPromotion->AddItem(TItemPurpose::None,
                                              TArtikelBaumOptionsRules::PromotionName(kind));
        // The click handler reads this number back as AID; the key "id" must be the same in both
        // places.
        lvPromotion->SetItemData(item, QStringLiteral("id"), kind);
    }
}

// ---- price bands --------------------------------------------------------------------------------

TArtikelPreisGruppenFr::TArtikelPreisGruppenFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fPars(std::make_unique<TSearchArtikelSpecialFields>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CBRang = new QComboBox(this);
    CBRang->setObjectName(QStringLiteral("CBRang"));
    CBRang->setMinimumHeight(Style::Metrics().touchTarget);
    // The order matters: LoadBands sends the index of the entry, not its number of days, and Init
    // selects index 3.
    for (const char *days : {"7 Tage", "30 Tage", "60 Tage", "90 Tage", "360 Tage"})
        CBRang->addItem(QString::fromUtf8(days));
    layout->addWidget(CBRang);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(TabControl1, 1);
    // The three arrays run in parallel: position p must mean the same page in each, or tiles and
    // values land on the wrong tab.
    const char *pages[] = {"Bestand", "Umsatz", "Menge"};
    std::array<QPushButton *, kBands> *tiles[] = {&fBestandTiles, &fUmsatzTiles, &fMengeTiles};
    std::array<QLabel *, kBands> *values[] = {&fBestandArray, &fUmsatzArray, &fMengeArray};
    for (int p = 0; p < 3; ++p) {
        auto *page = new QWidget(TabControl1);
        auto *grid = new QGridLayout(page);
        grid->setSpacing(4);
        for (int tag = 0; tag < kBands; ++tag) {
            // The range labels of all pages lie in one array, page after page: page 1 with tag 4
            // uses index 1 * 9 + 4 = 13. The value label goes into the page's own array under the
            // tag alone.
            QPushButton *tile = NewBand(page, tag, &fPreisArray[size_t(p * kBands + tag)],
                                        &(*values[p])[size_t(tag)]);
            (*tiles[p])[size_t(tag)] = tile;
            // Three tiles to a row: tag 5 sits in row 1, column 2.
            grid->addWidget(tile, tag / 3, tag % 3);
        }
        TabControl1->addTab(page, QString::fromLatin1(pages[p]));
    }
    TabControl1->tabBar()->setMinimumHeight(Style::Metrics().touchTarget);
    // Must follow the loop, because Clear uses every label and tile pointer.
    Clear();
    // Connected last: adding the first entry already changes the current index, which would start
    // a load before the tiles exist.
    connect(CBRang, &QComboBox::currentIndexChanged, this, [this] { LoadBands(); });
}

TArtikelPreisGruppenFr::~TArtikelPreisGruppenFr() = default;

// Makes one tile with the range label above the value label and returns both labels through the
// pointers. The labels let mouse events through, so a tap on the text still reaches the button.
QPushButton *TArtikelPreisGruppenFr::NewBand(QWidget *page, int tag, QLabel **price, QLabel **value)
{
    auto *tile = new QPushButton(page);
    tile->setProperty("Tag", tag);
    tile->setMinimumHeight(2 * Style::Metrics().touchTarget);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *inner = new QVBoxLayout(tile);
    for (QLabel **label : {price, value}) {
        *label = new QLabel(tile);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(*label);
    }
    BlocksStyle::Paint(tile, BlocksStyle::TileCleared());
    // Only the tag is captured. The limits are read at the time of the click, so they are those of
    // the latest load without reconnecting anything.
    connect(tile, &QPushButton::clicked, this, [this, tag] {
        if (fOnSelected)
            fOnSelected(fPreisValueArray[size_t(tag)][0], fPreisValueArray[size_t(tag)][1]);
    });
    return tile;
}

// Puts the tiles back to the state without bands: no text, both limits open, cleared colour,
// disabled. A tile the next answer does not fill therefore cannot be tapped and report (-1, -1).
void TArtikelPreisGruppenFr::Clear()
{
    for (auto &pair : fPreisValueArray)
        pair = {-1, -1};
    for (auto *labels : {&fBestandArray, &fUmsatzArray, &fMengeArray})
        for (QLabel *label : *labels)
            label->clear();
    for (QLabel *label : fPreisArray)
        label->clear();
    for (auto *tiles : {&fBestandTiles, &fUmsatzTiles, &fMengeTiles})
        for (QPushButton *tile : *tiles) {
            BlocksStyle::Paint(tile, BlocksStyle::TileCleared());
            tile->setEnabled(false);
        }
}

void TArtikelPreisGruppenFr::Init(const TSearchArtikelSpecialFields &pars, int)
{
    fPars = std::make_unique<TSearchArtikelSpecialFields>();
    CopyFilters(pars, *fPars);
    // Without the blocker a change to index 3 would start a load through the signal and a second
    // one below. The explicit call is needed anyway, since no signal comes when index 3 is already
    // chosen.
    const QSignalBlocker quiet(CBRang);
    CBRang->setCurrentIndex(3); // "90 Tage"
    LoadBands();
}

void TArtikelPreisGruppenFr::LoadBands()
{
    Clear();
    // The answer carries this number. If the range changes during load 4, load 5 raises fLoad, and
    // answer 4 is dropped whichever of the two arrives first.
    const quint64 load = ++fLoad;
    // This is the position in the list from 0 to 4, so "90 Tage" is sent as 3.
    const int tage = CBRang->currentIndex();
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    // The worker reads its own copy, so a later Init cannot change the filters under it.
    auto pars = std::make_shared<TSearchArtikelSpecialFields>();
    CopyFilters(*fPars, *pars);
    Call<MemTable>(
            [filiale, tage, pars](int) {
                // The call gets a raw pointer; the shared_ptr captured by the lambda keeps the
                // record alive for it.
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->Preisgruppen2(
                        filiale, tage, pars.get());
            },
            [this, load](MemTable *rows) {
                if (!rows || load != fLoad)
                    return;
                MemField &umsatz = rows->FieldByName(QStringLiteral("numsatz"));
                umsatz.SetDisplayFormat(QStringLiteral(",###"));
                // The position in the result decides the tile: the first row fills tile 0 on all
                // three pages.
                int band = 0;
                for (rows->First(); !rows->Eof() && band < kBands; rows->Next(), ++band) {
                    // With von 0 and bis 49.9 the limits become {-1, 49}: the cast drops the
                    // decimals, while the label shows the fields' own display text.
                    const MemField &von = rows->FieldByName(QStringLiteral("von"));
                    const MemField &bis = rows->FieldByName(QStringLiteral("bis"));
                    const QString text
                            = von.DisplayText() + QStringLiteral(" - ") + bis.DisplayText();
                    // The same range appears on each page: band 2 writes labels 2, 11 and 20.
                    for (int p = 0; p < 3; ++p)
                        fPreisArray[size_t(p * kBands + band)]->setText(text);
                    // A 0 is an open end.
                    fPreisValueArray[size_t(band)] = {von.AsFloat() != 0 ? int(von.AsFloat()) : -1,
                                                      bis.AsFloat() != 0 ? int(bis.AsFloat()) : -1};
                    // With anzahlmitbestand 12, bestand 340 and menge 25 the label reads "12/340 -
                    // 25".
                    fBestandArray[size_t(band)]->setText(
                            rows->FieldByName(QStringLiteral("anzahlmitbestand")).DisplayText()
                            + QStringLiteral("/")
                            + rows->FieldByName(QStringLiteral("bestand")).DisplayText()
                            + QStringLiteral(" - ")
                            + rows->FieldByName(QStringLiteral("menge")).DisplayText());
                    fMengeArray[size_t(band)]->setText(
                            rows->FieldByName(QStringLiteral("menge")).DisplayText());
                    fUmsatzArray[size_t(band)]->setText(umsatz.DisplayText());
                    // Only the quantity and turnover tiles get a colour from the row; the stock
                    // tile keeps the cleared one.
                    BlocksStyle::Paint(
                            fMengeTiles[size_t(band)],
                            QColor::fromRgba(THelperColor::ConvertColor(
                                    rows->FieldByName(QStringLiteral("colormenge")).AsInteger())));
                    BlocksStyle::Paint(fUmsatzTiles[size_t(band)],
                                       QColor::fromRgba(THelperColor::ConvertColor(
                                               rows->FieldByName(QStringLiteral("colornumsatz"))
                                                       .AsInteger())));
                    // Only bands that have a row are enabled, after their limits are stored; the
                    // rest stay disabled from Clear.
                    for (auto *tiles : {&fBestandTiles, &fUmsatzTiles, &fMengeTiles})
                        (*tiles)[size_t(band)]->setEnabled(true);
                }
            },
            QString());
}
