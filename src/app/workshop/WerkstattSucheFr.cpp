/*
 * Searches repair orders and opens the chosen one. StartSearch freezes the user's restrictions,
 * ComposeSearchPage turns them into page requests, and DoAfterResultSet carries the rows of
 * VirtualTable1 over to the cards. Grid and cards share that table and one rule: displayed row n,
 * counted from 1, is record n, so a sort must rebuild the cards. A tap in either view ends in
 * RepItemClicked, which hands the order number to a registered receiver or opens the order card.
 * The tiles, the order-type popover and the side option lead to further searches and screens.
 */
#include "app/workshop/WerkstattSucheFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/SearchWerkstattMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/workshop/GeoLocFr.h"
#include "app/workshop/RauftragZeitenFr.h"
#include "app/workshop/WerkstattRules.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/PanelShadow.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"
#include "shared/KriteriumAndSort.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WerkstattRules;

namespace {

// A card has four text lines, so each is 120 / 4 = 30 pixels high.
constexpr int kCardHeight = 120;
constexpr int kTilePanelHeight = 300;
constexpr int kTileHeight = 56;
constexpr int kPopoverWidth = 300;
constexpr int kIcon = 20;
// The server's criterion of the order number.
constexpr const char *kRepNrKriterium = "repnr";

// A missing field and a null value both give an empty text, so a card can be filled even when the
// result lacks a column.
QString Text(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Returns 0 for a missing field as well as for null; callers cannot tell that from a stored 0.
int Int(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Without SourcesDM the picture is a null pixmap, and the screen still works without its icons.
QPixmap Picture(const char *name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(QLatin1String(name)) : QPixmap();
}

} // namespace

TWerkstattSucheFr::TWerkstattSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    setObjectName(QStringLiteral("WerkstattSucheFr"));
    const int touch = Style::Metrics().touchTarget;
    SetDesignedColumns({{QStringLiteral("repnr"), QStringLiteral("Nr.")},
                        {QStringLiteral("Name"), QStringLiteral("Name")},
                        {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                        {QStringLiteral("geraet"), QStringLiteral("Geräteart")},
                        {QStringLiteral("vdatum"), QStringLiteral("Datum")},
                        {QStringLiteral("typenbez"), QStringLiteral("Fabrikat")},
                        {QStringLiteral("type"), QStringLiteral("Typ")},
                        {QStringLiteral("Statusbez"), QStringLiteral("Statusbezeichnung")},
                        {QStringLiteral("filiale"), QStringLiteral("Filiale")}});
    // The column is found by its ID rather than a fixed position, so the alignment follows it if
    // the column order changes. The range check protects the Column call.
    gridData->OnGetCellLayout = [this](int col, int, TCellLayout &layout) {
        if (col >= 0 && col < gridData->ColumnCount()
            && gridData->Column(col).ID == QLatin1String("filiale"))
            layout.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
    };

    // "Meine" beside the search button.
    btnMeine = new QPushButton(QStringLiteral("Meine"), pnlRight);
    btnMeine->setObjectName(QStringLiteral("btnMeine"));
    btnMeine->setMinimumHeight(touch);
    if (auto *row = qobject_cast<QBoxLayout *>(pnlRight->layout()))
        row->addWidget(btnMeine);
    else if (pnlRight->layout())
        pnlRight->layout()->addWidget(btnMeine);
    connect(btnMeine, &QPushButton::clicked, this, &TWerkstattSucheFr::btnMeineClick);
    // The right panel holds "Meine" now, not only the square speech button; field, criterion,
    // search and "Meine" share one row on every device.
    pnlRight->setMinimumWidth(0);
    pnlRight->setMaximumWidth(QWIDGETSIZE_MAX);
    pnlTop->setFixedHeight(touch);

    // The cards.
    Liste = new QWidget(TabControl1);
    Liste->setObjectName(QStringLiteral("Liste"));
    auto *box = new QVBoxLayout(Liste);
    box->setContentsMargins(0, 0, 0, 0);
    lvData = new TMListView(Liste);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards follow the list's own width, which it gets only once its page is shown.
    lvData->installEventFilter(this);
    box->addWidget(lvData);
    TabControl1->addTab(Liste, QStringLiteral("Liste"));
    TabControl1->tabBar()->hide();
    // The table is the first page shown. With the tab bar hidden, btnTabelle does the switching,
    // and its initial caption matches this page.
    TabControl1->setCurrentWidget(Tabelle);
    // Model rows count from 0 and RepItemClicked counts from 1, so a tap on the first card passes
    // 1. The grid's handler below converts in the same way.
    connect(lvData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { RepItemClicked(index.row() + 1); });
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { RepItemClicked(index.row() + 1); });

    // The grid sorts what it has; the base would search again in the server's order.
    FIsSortAllowed = false;
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TWerkstattSucheFr::SortByColumn);

    // The action tiles, above the bottom bar.
    rctSearchButtons = new QWidget(pnlContent);
    rctSearchButtons->setObjectName(QStringLiteral("rctSearchButtons"));
    rctSearchButtons->setAutoFillBackground(true);
    auto *tiles = new QVBoxLayout(rctSearchButtons);
    tiles->setContentsMargins(0, 0, 0, 0);
    lvSearchButtons = new QListWidget(rctSearchButtons);
    lvSearchButtons->setObjectName(QStringLiteral("lvSearchButtons"));
    lvSearchButtons->setIconSize(QSize(32, 32));
    lvSearchButtons->setFrameShape(QFrame::NoFrame);
    tiles->addWidget(lvSearchButtons);
    connect(lvSearchButtons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *it) { lvSearchButtonsItemClick(it->text()); });
    // A maximum height of 0 keeps the panel closed at the start. The animation changes just this
    // property, and btnSwitchDetailOptionsClick reads it back to learn the state.
    rctSearchButtons->setMaximumHeight(0);
    fPanelAnimation = new QPropertyAnimation(rctSearchButtons, "maximumHeight", this);
    fPanelAnimation->setDuration(300);

    // The bottom bar.
    pnlBottom = new QWidget(pnlContent);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bar = new QHBoxLayout(pnlBottom);
    bar->setContentsMargins(4, 2, 4, 2);
    btnSwitchDetailOptions = new QPushButton(pnlBottom);
    btnSwitchDetailOptions->setObjectName(QStringLiteral("btnSwitchDetailOptions"));
    btnSwitchDetailOptions->setToolTip(QStringLiteral("Aktionen"));
    btnSwitchDetailOptions->setIcon(SourcesDM ? SourcesDM->GetSourceBitmap(202) : QPixmap());
    btnRepArten = new QPushButton(QStringLiteral("Reparaturarten"), pnlBottom);
    btnRepArten->setObjectName(QStringLiteral("btnRepArten"));
    btnTabelle = new QPushButton(QStringLiteral("Tabelle"), pnlBottom);
    btnTabelle->setObjectName(QStringLiteral("btnTabelle"));
    btnTabelle->setIcon(SourcesDM ? SourcesDM->GetSourceBitmap(112) : QPixmap());
    for (QPushButton *b : {btnSwitchDetailOptions, btnRepArten, btnTabelle}) {
        b->setMinimumHeight(touch);
        bar->addWidget(b);
    }
    btnSwitchDetailOptions->setMinimumWidth(touch);
    // The toggle shows pressed while the tiles are open.
    btnSwitchDetailOptions->setCheckable(true);
    // The order of the two calls puts the tiles directly above the bottom bar.
    if (auto *content = qobject_cast<QBoxLayout *>(pnlContent->layout())) {
        content->addWidget(rctSearchButtons);
        content->addWidget(pnlBottom);
    }
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this,
            &TWerkstattSucheFr::btnSwitchDetailOptionsClick);
    connect(btnRepArten, &QPushButton::clicked, this, &TWerkstattSucheFr::btnRepArtenClick);
    connect(btnTabelle, &QPushButton::clicked, this, &TWerkstattSucheFr::btnTabelleClick);

    // The order-type popover with its list, empty until first opened.
    mvRepArt = new QWidget(this);
    mvRepArt->setObjectName(QStringLiteral("mvRepArt"));
    mvRepArt->setAutoFillBackground(true);
    new TPanelShadow(mvRepArt, 12, {8, 8});
    auto *popover = new QVBoxLayout(mvRepArt);
    popover->setContentsMargins(0, 0, 0, 0);
    FRepArtSel = new TCustomSelFr(mvRepArt);
    FRepArtSel->setObjectName(QStringLiteral("FRepArtSel"));
    FRepArtSel->SetIsMultiSelectDisabled(false);
    FRepArtSel->SetIsSearchVisible(false);
    FRepArtSel->SetIsSelectConfirmNeeded(true);
    FRepArtSel->OnMultiItemsSelected = [this] {
        RepArtSelected();
    };
    popover->addWidget(FRepArtSel);
    mvRepArt->hide();

    // The side option, shown while the screen is.
    fLbiAktuelle = std::make_unique<QListWidgetItem>(QStringLiteral("Akt. Zeiten"));
    TMainOptionsFr::SetAccessory(fLbiAktuelle.get(), TListBoxItemAccessory::More);

    // These two come last because they need the tile list and the card list created above.
    BuildTiles();
    LayoutList();
}

TWerkstattSucheFr::~TWerkstattSucheFr()
{
    // Qt would drop the connection by itself, but only in QObject's destructor, when fLbiAktuelle
    // is already gone. Disconnecting here keeps the handler from running in between.
    if (foptionsConnection)
        disconnect(foptionsConnection);
}

void TWerkstattSucheFr::InitSearch(const QString &text, bool openDetailAfterSearch)
{
    // Set before Init, so that a search started from there already finds the wish. It holds for
    // one result: DoAfterResultSet clears it.
    FShouldOpenDetailAfterSearch = openDetailAfterSearch;
    Init(text);
}

void TWerkstattSucheFr::Init(const QString &ASearchText)
{
    TSucheFr::Init(ASearchText);
    // The search field never takes the focus by itself: the keyboard would cover the tiles.
    FRunFocusOnceChecker = true;
}

void TWerkstattSucheFr::InitLayout()
{
    btnSpeech->hide();
}

QString TWerkstattSucheFr::FrameCaption()
{
    return QStringLiteral("Service Suchen");
}

void TWerkstattSucheFr::BuildTiles()
{
    // Without a data access object or common info the service platform counts as off, and its tile
    // is left out.
    const TCommonInfo *info = DAAL ? DAAL->GetCommonInfo() : nullptr;
    const int touch = Style::Metrics().touchTarget;
    for (const TTile &tile : Tiles(info && info->isKorvanisDB, [](const QString &name) {
             return ScreenEntries::Offered(name);
         })) {
        // The text doubles as the tile's key: lvSearchButtonsItemClick compares it with the kTile
        // constants, and a text matching none of them does nothing on a tap.
        auto *it = new QListWidgetItem(tile.text, lvSearchButtons);
        it->setIcon(QIcon(Picture(tile.image.toLatin1().constData())));
        // A tile is never lower than the touch target: a target of 48 gives 56, a target of 64
        // gives 64.
        it->setSizeHint(QSize(0, qMax(kTileHeight, touch)));
        if (!tile.screen.isEmpty())
            ScreenEntries::BindRow(it, tile.screen);
    }
}

void TWerkstattSucheFr::KriteriaLoaded()
{
    // A whole number (the main frame's order number, a scanned code) is looked up as an order
    // number, whatever criterion comes first.
    bool number = false;
    // Spaces around the number do not matter: " 4711 " counts as a number, while "4711a" and an
    // empty field leave the criterion alone.
    editSearch->text().trimmed().toLongLong(&number);
    if (number) {
        // The combo box stores positions in FKritData as item data. The position is therefore
        // looked up first and then translated into the combo's own row.
        const qsizetype at = FKritData.indexOf(QString::fromLatin1(kRepNrKriterium));
        if (at >= 0)
            cmbKriterium->setCurrentIndex(cmbKriterium->findData(int(at)));
    }
    // Called last, so the base already finds the criterion chosen above.
    TSucheFr::KriteriaLoaded();
}

std::unique_ptr<TKriteriumList> TWerkstattSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchWerkstattMethodsDMClient()->GetKriteriumList();
}

void TWerkstattSucheFr::StartSearch()
{
    // Every page of this search asks what the user asked for when it started.
    fSearchMine = fIsSearchingMine;
    fSearchRepArt = FRepArtFilter;
    // FillList only adds cards beyond those it has. If 5 old cards stayed and the new search found
    // 8 orders, the first 5 would still show the old ones.
    lvData->ClearItems();
    TSucheFr::StartSearch();
}

// Returns the function that fetches a page instead of fetching it here. It captures copies and not
// this, so running it reads nothing from the screen. The page number arrives with the call, which
// is why the last parameter is unnamed.
TPageDemand TWerkstattSucheFr::ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                                 int)
{
    const bool mine = fSearchMine;
    std::vector<qint32> types(fSearchRepArt.begin(), fSearchRepArt.end());
    return [mine, types, AKritID, ASearchText](int page, bool &more) {
        // Built anew for each page and kept alive by repart until the request returns; the request
        // only receives the raw pointer.
        const auto repart = TIntegerArray::CreateFrom(types);
        return ClientModule2->GetSearchWerkstattMethodsDMClient()->SearchWerkstatt(
                mine, repart.get(), AKritID, ASearchText, kPageLength, page, more);
    };
}

std::unique_ptr<MemTable> TWerkstattSucheFr::GetSearchResult(const QString &AKritID,
                                                             const QString &ASearchText, int APage,
                                                             bool &AMoreRes)
{
    // Runs the same demand at once, so both ways of getting a page use the same restrictions and
    // page length.
    return ComposeSearchPage(AKritID, ASearchText, APage)(APage, AMoreRes);
}

void TWerkstattSucheFr::DoAfterResultSet()
{
    FillList();
    const int rows = VirtualTable1.RecordCount();
    // A single hit opens at once. Several hits open the first one only if InitSearch asked for it:
    // 12 rows with the wish open row 1, without it none. An empty result opens nothing.
    const bool open = rows == 1 || (FShouldOpenDetailAfterSearch && rows > 0);
    FShouldOpenDetailAfterSearch = false;
    // "Meine" holds for one search, so the next StartSearch covers all orders again. Further pages
    // of the present search are not affected, because they read fSearchMine.
    fIsSearchingMine = false;
    // The make column gets a little more room than its content.
    const int fabrikat = gridData->RealColumnByID(QStringLiteral("typenbez"));
    if (fabrikat >= 0)
        gridData->setColumnWidth(fabrikat, gridData->columnWidth(fabrikat) + 5);
    // Last on purpose: a receiver may close the search while it handles the tap, so nothing should
    // follow that uses this object.
    if (open)
        RepItemClicked(1);
}

void TWerkstattSucheFr::LayoutList()
{
    // The scroll bar's width is deducted even while no bar is shown, so the cards keep their width
    // when one appears.
    const int room = lvData->width() - 2 * lvData->frameWidth()
                     - lvData->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvData);
    // A list 420 wide with a frame of 1 and a scroll bar of 16 leaves 402. Before the list has its
    // real size the cards are laid out for 300.
    const int w = qMax(room, 300);
    // The layout depends on nothing but the width. This check makes the repeated calls from
    // FillList and the resize handlers cheap.
    if (w == fListWidth)
        return;
    fListWidth = w;
    const float half = float(w) / 2;
    const float line = float(kCardHeight) / 4;
    auto look = std::make_unique<TListItemAppearance>(float(w));
    look->SetItemHeight(kCardHeight);
    auto text = [&](const char *name, float x, float y, float width, bool detail,
                    TItemAlign align = TItemAlign::Leading) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.width = width;
        o.height = line;
        o.offset = QPointF(x, y);
        o.textAlign = align;
        o.isDetailText = detail;
        look->Add(o);
    };
    auto image = [&](const char *name, float x, float y) {
        TListItemObject o;
        o.name = QLatin1String(name);
        o.kind = TItemObjectKind::Image;
        o.width = kIcon;
        o.height = kIcon;
        // Centres the picture in its line: (30 - 20) / 2 puts it 5 pixels below the line's top.
        o.offset = QPointF(x, y + (line - kIcon) / 2);
        look->Add(o);
    };
    // Texts start 28 pixels into their part of the card, which clears the 20 pixel icon.
    const float t = kIcon + 8;
    // The names given here are the keys under which FillList stores a card's values, so both
    // places must change together. At a width of 400 the left half holds RepNr from 28 to 200 and
    // the right half Zeit from 200 to 392.
    image("ImageRepNr", 4, 0);
    text("RepNr", t, 0, half - t, false);
    text("Zeit", half, 0, half - 8, true, TItemAlign::Trailing);
    image("ImageName", 4, line);
    text("Name", t, line, half - t, false);
    image("ImageFiliale", half, line);
    text("Filiale", half + t, line, half - t - 8, true);
    image("ImageRoute", 4, 2 * line);
    text("Auftragstyp", t, 2 * line, half - t, true);
    text("Geraet", half, 2 * line, half - 8, true);
    text("Artikel", t, 3 * line, half - t, true);
    text("Status", half, 3 * line, half / 2, true);
    image("ImagePersonal", half + half / 2, 3 * line);
    // The lower right quarter, less icon and margin: at a width of 400 it starts at 200 + 100 + 28
    // = 328, is 100 - 28 - 8 = 64 wide and ends at 392 like the texts above it.
    text("Personal", half + half / 2 + t, 3 * line, half / 2 - t - 8, true);
    lvData->SetItemAppearance(std::move(look));
}

void TWerkstattSucheFr::FillList()
{
    LayoutList();
    const int count = VirtualTable1.RecordCount();
    // A page adds its own rows; the list is built again only when the table holds fewer rows
    // than cards (a new search) or after a sort.
    if (lvData->ItemCount() > count)
        lvData->ClearItems();
    // The first record without a card: with 200 cards and 400 records the loop fills 201 to 400.
    // An empty table gives 1, which is above the count of 0, and returns below.
    const int first = lvData->ItemCount() + 1;
    if (first > count)
        return;
    // Fetched once per fill; a picture kept beyond the application would outlive its GUI.
    const QPixmap name = Picture("businessperson2 64x64");
    const QPixmap repnr = Picture("tools 64x64");
    const QPixmap route = Picture("earth_location 64x64");
    const QPixmap filiale = Picture("houses 64x64");
    const QPixmap personal = Picture("worker 64x64");
    // Reading the rows moves the table's cursor, which also marks the selected order for
    // TryGetSelectedItemData. It is put back after the loop.
    const int keep = VirtualTable1.RecNo();
    lvData->BeginUpdate();
    lvData->ReserveItems(count);
    for (int r = first; r <= count; ++r) {
        VirtualTable1.SetRecNo(r);
        const int item = lvData->AddItem();
        auto set = [&](const char *key, const QVariant &value) {
            lvData->SetItemData(item, QLatin1String(key), value);
        };
        set("RepNr", QString::number(Int(VirtualTable1, "repnr")));
        // vdatum is a day number; a missing or null date leaves the card's date empty.
        const MemField *datum = VirtualTable1.FindField(QStringLiteral("vdatum"));
        set("Zeit",
            datum && !datum->IsNull()
                    ? DayNumber::ToDate(datum->AsDateTime()).toString(QStringLiteral("dd.MM.yyyy"))
                    : QString());
        set("Filiale", Text(VirtualTable1, "filiale"));
        set("Name", QString(Text(VirtualTable1, "VORNAME") + QLatin1Char(' ')
                            + Text(VirtualTable1, "NAME")));
        set("Auftragstyp", Text(VirtualTable1, "Auftragstyp"));
        set("Geraet", Text(VirtualTable1, "geraet"));
        set("Artikel", QString(Text(VirtualTable1, "FABRIKAT") + QLatin1Char(' ')
                               + Text(VirtualTable1, "ARTBEZ")));
        set("Status", Text(VirtualTable1, "Statusbez"));
        set("Personal", Text(VirtualTable1, "techniker"));
        set("ImageName", name);
        set("ImageRepNr", repnr);
        set("ImageRoute", route);
        set("ImageFiliale", filiale);
        set("ImagePersonal", personal);
    }
    // A value below 1 means there was no current record to return to.
    if (keep > 0)
        VirtualTable1.SetRecNo(keep);
    lvData->EndUpdate();
}

bool TWerkstattSucheFr::TryGetSelectedItemData(QString &AText) const
{
    AText.clear();
    // No current record: the caller gets false and an empty text, never the number of an earlier
    // selection.
    if (VirtualTable1.RecNo() < 1)
        return false;
    AText = QString::number(Int(VirtualTable1, "repnr"));
    return true;
}

void TWerkstattSucheFr::RepItemClicked(int row)
{
    if (row < 1 || row > VirtualTable1.RecordCount())
        return;
    // Moving the cursor makes the tapped row the one that TryGetSelectedItemData reports, for taps
    // on cards and grid alike.
    VirtualTable1.SetRecNo(row);
    const int repnr = Int(VirtualTable1, "repnr");
    if (fOnItemSelected) {
        // The receiver closes the search when it is done with it.
        fOnItemSelected(repnr);
        // With a receiver registered the order card is not opened as well. The receiver may have
        // closed this screen, so no member may be used after the call.
        return;
    }
    Host().Open<IWerkstattDetailScreen>(
            kWerkstattDetailScreen, [repnr](IWerkstattDetailScreen &card) { card.Init(repnr); });
}

void TWerkstattSucheFr::SortByColumn(int column)
{
    // Before the table has any fields there is nothing to sort by, and a tap on a caption is
    // ignored.
    if (column < 0 || column >= gridData->ColumnCount() || VirtualTable1.FieldCount() == 0)
        return;
    const MemField *field = VirtualTable1.FindField(gridData->Column(column).ID);
    if (!field)
        return;
    // The table's present index decides the direction: repeated taps on "Nr." give ascending,
    // descending and ascending again, while another column starts ascending.
    const QString next = NextIndexFieldNames(VirtualTable1.IndexFieldNames(), field->FieldName());
    VirtualTable1.SetIndexFieldNames(next);
    // The table sorts itself, not the view, so the header's arrow has to be set by hand.
    gridData->horizontalHeader()->setSortIndicatorShown(true);
    gridData->horizontalHeader()->setSortIndicator(column, next.endsWith(QLatin1String(" desc"))
                                                                   ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder);
    // The cards follow the new order.
    lvData->ClearItems();
    // The cards had to be removed first: a sort leaves the number of records unchanged, and
    // FillList would otherwise find nothing to add.
    FillList();
}

void TWerkstattSucheFr::btnMeineClick()
{
    // Only a request for the coming search: StartSearch copies it into fSearchMine, and
    // DoAfterResultSet takes it back.
    fIsSearchingMine = true;
    StartSearch();
}

void TWerkstattSucheFr::btnRepArtenClick()
{
    // The types are loaded once. Later taps show the same list again instead of asking the server.
    if (FRepArtSel->ItemsCount() > 0) {
        ShowRepArtPopover();
        return;
    }
    // One load at a time: a second tap before the answer would fill the list twice.
    if (fRepArtLoading)
        return;
    fRepArtLoading = true;
    // The answer may arrive after the screen has been destroyed. The pointer is then null, and
    // both callbacks return without touching it.
    QPointer<TWerkstattSucheFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetWerkstattMethodsDMClient()->Auftragstypen(); },
            [self](MemTable *types) {
                if (!self)
                    return;
                self->fRepArtLoading = false;
                // The loading mark is cleared before this check, so a null answer does not block
                // the next tap. A list that already has entries is not filled again.
                if (!types || self->FRepArtSel->ItemsCount() > 0)
                    return;
                for (types->First(); !types->Eof(); types->Next()) {
                    const MemField &bez = types->FieldByName(QStringLiteral("bez"));
                    // A type without a text would be an empty row, so it is left out.
                    if (bez.IsNull())
                        continue;
                    self->FRepArtSel->AddItem(
                            bez.AsString(), types->FieldByName(QStringLiteral("atyp")).AsInteger());
                }
                // Every type starts ticked, which matches the unrestricted search that applied
                // before the popover was opened.
                self->FRepArtSel->SetAllItemsSelected(true);
                self->ShowRepArtPopover();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // Cleared on failure too; otherwise the button would do nothing from then on.
                self->fRepArtLoading = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("auftragtyp"));
}

void TWerkstattSucheFr::ShowRepArtPopover()
{
    // The position is worked out anew on each opening, because the window and the list's height
    // may have changed while the popover was hidden.
    PlaceRepArtPopover();
    mvRepArt->show();
    mvRepArt->raise();
}

void TWerkstattSucheFr::PlaceRepArtPopover()
{
    const int w = qMin(kPopoverWidth, width());
    const int room = height() - pnlBottom->height();
    const int h = qMin(FRepArtSel->RealHeight(), room);
    const QPoint at = btnRepArten->mapTo(this, QPoint(0, 0));
    // Centred over the button but kept inside the screen: on a width of 400, a button at 300 that
    // is 80 wide asks for 300 + 40 - 150 = 190 and gets the limit of 400 - 300 = 100.
    const int x = qBound(0, at.x() + btnRepArten->width() / 2 - w / 2, qMax(0, width() - w));
    // The lower edge sits on the button's top. A list taller than the room above the bottom bar
    // was already cut to that room.
    mvRepArt->setGeometry(x, qMax(0, at.y() - h), w, h);
}

void TWerkstattSucheFr::RepArtSelected()
{
    mvRepArt->hide();
    // With every type ticked the filter is empty, which means no restriction. StartSearch copies
    // the filter, so a later change does not mix into pages still being fetched.
    FRepArtFilter = WerkstattRules::RepArtFilter(FRepArtSel->SelectedIntegerValues(),
                                                 FRepArtSel->IsAllItemsSelected());
    StartSearch();
}

void TWerkstattSucheFr::SetTilePanelHeight(int from, int to)
{
    // Qt ignores start() on a running animation, so a quick second tap has to stop it first for
    // the new direction to take effect.
    fPanelAnimation->stop();
    fPanelAnimation->setStartValue(from);
    fPanelAnimation->setEndValue(to);
    fPanelAnimation->start();
}

void TWerkstattSucheFr::btnSwitchDetailOptionsClick()
{
    // The animation's target counts as well as the height: a tap while the panel is closing finds
    // an end value of 0 and opens it again, and a tap while it is opening closes it. Before the
    // first run the end value is unset and reads as 0.
    const bool closed
            = rctSearchButtons->maximumHeight() <= 0 || fPanelAnimation->endValue().toInt() <= 0;
    const int glyph = closed ? 203 : 202;
    if (closed)
        SetTilePanelHeight(0, kTilePanelHeight);
    else
        SetTilePanelHeight(kTilePanelHeight, 0);
    btnSwitchDetailOptions->setIcon(SourcesDM ? SourcesDM->GetSourceBitmap(glyph) : QPixmap());
    // A click already toggles a checkable button. Setting the state explicitly ties the pressed
    // look to the panel instead of the number of clicks.
    btnSwitchDetailOptions->setChecked(closed);
}

void TWerkstattSucheFr::btnTabelleClick()
{
    // Caption and icon stand for the page now on display, not for the one the next tap leads to.
    if (TabControl1->currentWidget() != Tabelle) {
        TabControl1->setCurrentWidget(Tabelle);
        btnTabelle->setText(QStringLiteral("Tabelle"));
        btnTabelle->setIcon(SourcesDM ? SourcesDM->GetSourceBitmap(112) : QPixmap());
    } else {
        TabControl1->setCurrentWidget(Liste);
        btnTabelle->setText(QStringLiteral("Liste"));
        btnTabelle->setIcon(SourcesDM ? SourcesDM->GetSourceBitmap(288) : QPixmap());
    }
}

void TWerkstattSucheFr::lvSearchButtonsItemClick(const QString &text)
{
    // Captions with umlauts must be compared through fromUtf8, since their constants are UTF-8
    // bytes; QLatin1String would read each umlaut as two characters. The plain ASCII ones can use
    // either.
    if (text == QLatin1String(kTileNeu)) {
        Host().OpenFrame(QStringLiteral("TWerkstattAnnahmeFr"), [](TServicesFr *s) {
            // The wizard is reached through its interface, so this screen does not need its class.
            // If the opened screen lacks that interface, Init is skipped.
            if (auto *wizard = dynamic_cast<IInitScreen *>(s))
                wizard->Init();
        });
    } else if (text == QString::fromUtf8(kTileTermine)) {
        Host().OpenFrame(QStringLiteral("TTerminListFr"), [](TServicesFr *s) {
            if (auto *list = dynamic_cast<IInitScreen *>(s))
                list->Init();
        });
    } else if (text == QString::fromUtf8(kTileMeine)) {
        btnMeineClick();
    } else if (text == QLatin1String(kTileKorvanis)) {
        Host().OpenFrame(QStringLiteral("TFabrikatSucheFr"), [](TServicesFr *s) {
            auto *makes = qobject_cast<TFabrikatSucheFr *>(s);
            if (!makes)
                return;
            // The handler captures nothing and goes through the static Host, so it does not depend
            // on this search still existing when a make is chosen. The name is copied because
            // found is only a reference.
            makes->SetOnSelectedEvent([](const TFoundData &found) {
                TServicesFr::Host().Open<IServicePlatformScreen>(
                        kServicePlatformScreen,
                        [name = found.name](IServicePlatformScreen &platform) {
                            platform.Init(0, name);
                        });
            });
            makes->Init(QString());
        });
    } else if (text == QLatin1String(kTileScan)) {
        // A code may be found after this search is gone; the guarded pointer then lets the scan
        // end without effect.
        QPointer<TWerkstattSucheFr> self(this);
        Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self](TServicesFr *s) {
            auto *scan = qobject_cast<TBarcodeScanFr *>(s);
            if (!scan)
                return;
            scan->OnBarcodeFound = [self](const QString &code) {
                if (self)
                    self->BarcodeFound(code);
            };
            // Started only after the handler is in place, so a code found at once is not lost.
            scan->Init();
        });
    }
}

void TWerkstattSucheFr::BarcodeFound(const QString &code)
{
    // A scanned code takes the same way as typed text followed by a tap on the search button.
    editSearch->setText(code);
    btnSucheClick();
}

void TWerkstattSucheFr::OnShownFrame()
{
    TSucheFr::OnShownFrame();
    if (!Host().GetMainOptions())
        return;
    TMainOptionsFr *options = Host().GetMainOptions();
    options->AddItemExplicitely(fLbiAktuelle.get());
    // Connects once even if the frame is shown twice without being hidden; a second connection
    // would open the running times twice per tap.
    if (!foptionsConnection)
        foptionsConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                     [this](QListWidgetItem *item) {
                                         // The signal is sent for the options' other items too, so
                                         // only this screen's own item may react.
                                         if (item == fLbiAktuelle.get())
                                             AktuelleZeitenClick();
                                     });
}

void TWerkstattSucheFr::OnHideFrame()
{
    TSucheFr::OnHideFrame();
    if (foptionsConnection) {
        disconnect(foptionsConnection);
        // The empty handle is what tells OnShownFrame to connect again.
        foptionsConnection = {};
    }
    // The item is taken out of the options but not deleted: fLbiAktuelle keeps owning it and it is
    // added again at the next showing.
    if (Host().GetMainOptions())
        Host().GetMainOptions()->RemoveItemExplicitely(fLbiAktuelle.get());
}

void TWerkstattSucheFr::AktuelleZeitenClick()
{
    Host().HideMainOptions();
    Host().OpenFrame(QString::fromLatin1(TRauftragZeitenFr::staticMetaObject.className()),
                     [](TServicesFr *s) {
                         if (auto *zeiten = qobject_cast<TRauftragZeitenFr *>(s))
                             zeiten->Init();
                     });
}

void TWerkstattSucheFr::PlusClicked()
{
    // Init without a number, unlike in RepItemClicked, opens the card with no existing order.
    Host().Open<IWerkstattDetailScreen>(kWerkstattDetailScreen,
                                        [](IWerkstattDetailScreen &card) { card.Init(); });
}

void TWerkstattSucheFr::InitSpecButt(QAbstractButton *Button)
{
    Button->setText(QString());
    if (SourcesDM)
        Button->setIcon(QIcon(SourcesDM->GetSourceBitmap(33)));
}

void TWerkstattSucheFr::SpecButtClicked(QAbstractButton *)
{
    OpenMap();
}

void TWerkstattSucheFr::OpenMap()
{
    // The answer's handler uses no member of this screen, so it needs no guarded pointer, unlike
    // the one for the order types.
    Call<MemTable>(
            [](int) { return ClientModule2->GetCommonMethodsDMClient()->GeolocationHistory(480); },
            [](MemTable *positions) {
                std::vector<TMarker> markers;
                // A null answer leaves the list empty, and the map opens without markers.
                if (positions)
                    for (positions->First(); !positions->Eof(); positions->Next())
                        markers.push_back(
                                {positions->FieldByName(QStringLiteral("komplettname")).AsString(),
                                 positions->FieldByName(QStringLiteral("latitude")).AsFloat(),
                                 positions->FieldByName(QStringLiteral("longitude")).AsFloat()});
                TServicesFr::Host().OpenFrame(
                        QString::fromLatin1(TGeoLocFr::staticMetaObject.className()),
                        [markers](TServicesFr *s) {
                            if (auto *map = qobject_cast<TGeoLocFr *>(s))
                                map->Init(markers);
                        });
            },
            QStringLiteral("geo"));
}

void TWerkstattSucheFr::ProcessVoiceInput(const QString &voicestr)
{
    TSucheFr::ProcessVoiceInput(voicestr);
    // Set after the base call, so this form of the text is the one that remains. "Müller, Hans"
    // becomes ",Müller,Hans", while "4711" stays as it is and can be looked up as an order number.
    editSearch->setText(VoiceSearchText(voicestr));
}

bool TWerkstattSucheFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvData && event->type() == QEvent::Resize)
        LayoutList();
    // The event is only observed, not consumed, so the list still handles its own resize.
    return TSucheFr::eventFilter(watched, event);
}

void TWerkstattSucheFr::resizeEvent(QResizeEvent *event)
{
    TSucheFr::resizeEvent(event);
    LayoutList();
    // The popover is in no layout and would stay at its old coordinates, so it is moved along with
    // its button.
    if (mvRepArt->isVisible())
        PlaceRepArtPopover();
}
