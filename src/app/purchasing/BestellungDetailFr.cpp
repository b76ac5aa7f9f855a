// The purchase-order detail: its form, the document view and the PDF; the new order's logic is
// in BestellungDetailNeu.cpp.

#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/BestellungInfoTiles.h"
#include "app/purchasing/PurchasingStyle.h"

#include "api/ClientModule2.h"
#include "api/EinkaufMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/TableUtils.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/FlowLayout.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The columns a purchase document can show, in display order. Init keeps those whose field is in
// the loaded table.
const std::vector<TZoqColumn> kDataColumns = {
        {"nr", "Nr."},
        {"art", "Art"},
        {"artnr", "Art.Nr."},
        {"fabrikat", "Fabrikat"},
        {"artbez", "Art.Bez."},
        {"menge", "Menge"},
        {"rpreis", "Rech.-Preis/BE"},
        {"npreis", "EK.-Preis/BE"},
        {"rpreissum", "Rech.-Summe"},
        {"npreissum", "Summe Netto"},
        {"einkaeufer", "Einkäufer"},
        {"lieferant", "Lieferant"},
        {"liefername", "Lieferantname"},
        {"lidatum", "Liefertermin"},
        {"bestellnr", "Bestell-Nr."},
};

// The columns of the new order's grid, handed over as they stand, without the field check that
// kDataColumns gets. "menge" is also the ID under which BuildNewTab makes the quantity editable.
const std::vector<TZoqColumn> kArtikelColumns = {
        {"artnr", "Art.Nr."},
        {"fabrikat", "Fabrikat"},
        {"artbez", "Art.Bez."},
        {"menge", "Menge"},
        {"listenEK_BE", "Listen-EK"},
        {"rechEK_BE", "Rech.-EK"},
        {"nettoEK_BE", "Netto-EK"},
        {"rechEK_BESum", "Rech.-EK Gesamt"},
        {"nettoEK_BESum", "Netto-EK Gesamt"},
        {"lieferant", "Lieferant"},
        {"kondbez", "Kondition"},
};

// A tapped cell as the click handlers count it: the displayed column, and the displayed row,
// whose records start at 1 under the header.
QPoint DisplayedCell(const TZoqGridBase *grid, const QModelIndex &index)
{
    // The visual index follows the order on screen: a column with model index 3 that was dragged
    // to the front counts as 0. With the header shown, model row 0 becomes displayed row 1.
    return {grid->horizontalHeader()->visualIndex(index.column()),
            index.row() + (grid->ShowColumnHeader() ? 1 : 0)};
}

// A list of rows drawn from item texts: `lines` detail lines, a right text and the check image.
void SetItemLook(TMListView *lv, int height, int lines, bool rightText)
{
    auto look = std::make_unique<TListItemAppearance>(float(lv->width()));
    look->SetItemHeight(height);
    // The lines share the height less 4 pixels above and below: 160 with 8 lines gives 19 each, 80
    // with 3 lines gives 24.
    const float lineHeight = float(height - 8) / float(lines);
    for (int i = 0; i < lines; ++i) {
        TListItemObject line;
        line.name = QStringLiteral("Detail%1").arg(i + 1);
        line.width = rightText ? -120 : -44;
        line.height = lineHeight;
        line.offset = QPointF(6, 4 + i * lineHeight);
        // The second line is drawn at full font size, the others at 85 percent.
        line.fontSize = float(Style::TextFont().pointSizeF() * (i == 1 ? 1.0 : 0.85));
        look->Add(line);
    }
    if (rightText) {
        TListItemObject right;
        right.name = QStringLiteral("TextRight");
        right.align = TItemAlign::Trailing;
        right.width = 70;
        right.height = 24;
        // The same 44 that the detail lines use without a right text: it keeps the text clear of
        // the check image, which is 28 wide and set in by 8.
        right.offset = QPointF(-44, 4);
        right.textAlign = TItemAlign::Trailing;
        look->Add(right);
    }
    TListItemObject check;
    check.name = QStringLiteral("ImageRight");
    check.kind = TItemObjectKind::Image;
    check.align = TItemAlign::Trailing;
    check.verticalAlign = TItemAlign::Center;
    check.width = 28;
    check.height = 28;
    check.offset = QPointF(-8, 0);
    look->Add(check);
    lv->SetItemAppearance(std::move(look));
}

// Reports where on a list a press lay, so that a tap on the right half confirms the row.
class TTapFilter : public QObject
{
public:
    // The list becomes the filter's parent and deletes it, so the creator need not keep the
    // pointer. The filter sits on the viewport because that is the widget receiving an item view's
    // mouse events.
    TTapFilter(TMListView *list, std::function<void(int, bool)> tapped)
        : QObject(list)
        , flist(list)
        , ftapped(std::move(tapped))
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts on the release, before the list itself handles it. The callback gets the row and
        // whether the point lay right of the middle: in a viewport 360 wide, x = 181 is right and
        // x = 180 is not.
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = flist->indexAt(pos);
            // A release below the last row hits no item and is not reported.
            if (index.isValid())
                ftapped(index.row(), pos.x() > flist->viewport()->width() / 2);
        }
        // Not consumed, so the list still does its own selecting and clicking with the same event.
        return false;
    }

private:
    TMListView *flist;
    std::function<void(int, bool)> ftapped;
};

} // namespace

// The order matters: the article table is defined before BuildLayout binds a grid to it, and the
// search box exists only after BuildLayout. The form starts on the detail page, so GetCreatingNew
// is false at first.
TBestellungDetailFr::TBestellungDetailFr(QWidget *owner)
    : TGridFr(owner)
{
    DefineArtikelTable();
    BuildLayout();
    InitGrid();
    TabControl1->setCurrentWidget(tabDetail);
    ArtikelSearchBoxFr1->Init(QString(), false);
    ArtikelSearchBoxFr1->SetOnSearchArtikel([this](const QString &text, const QString &kriterium) {
        ArtikelSearched(text, kriterium);
    });
}

TBestellungDetailFr::~TBestellungDetailFr() = default;

// Stacks three pages: the document view, the new order and a page for saving. GetCreatingNew
// compares the current page with the first one, so a further page added here would count as
// creating.
void TBestellungDetailFr::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tabDetail = BuildDetailTab();
    tabNew = BuildNewTab();
    TabSaveNew = new QWidget(TabControl1);
    TabSaveNew->setObjectName(QStringLiteral("TabSaveNew"));
    // Given a parent, the layout installs itself on the widget, which also owns it; the next line
    // reaches it through layout(). The page has no content yet.
    new QVBoxLayout(TabSaveNew);
    TabSaveNew->layout()->setContentsMargins(0, 0, 0, 0);
    TabControl1->addWidget(tabDetail);
    TabControl1->addWidget(tabNew);
    TabControl1->addWidget(TabSaveNew);
    root->addWidget(TabControl1);
}

// Builds the document page. Its grid gets the data source here but its columns only in Init, once
// the loaded fields are known.
QWidget *TBestellungDetailFr::BuildDetailTab()
{
    auto *tab = new QWidget(TabControl1);
    tab->setObjectName(QStringLiteral("tabDetail"));
    auto *box = new QVBoxLayout(tab);
    box->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(tab);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetDataSource(&vtEinkauf);
    box->addWidget(gridData, 1);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    btnPdf = PurchasingStyle::NewButton(QStringLiteral("PDF"), QStringLiteral("btnPdf"), tab);
    bar->addStretch(1);
    bar->addWidget(btnPdf);
    box->addLayout(bar);
    connect(gridData, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The point holds the column in x and the row in y, whereas the handler takes the row
        // first.
        const QPoint cell = DisplayedCell(gridData, index);
        GridDataClicked(cell.y(), cell.x());
    });
    connect(btnPdf, &QPushButton::clicked, this, &TBestellungDetailFr::PdfClick);
    return tab;
}

// Builds the new order's page from top to bottom: search box, info tiles, the stacked article
// views, the action bar and the summary. The handlers rely on the members set here, so the page
// must be complete before one of them can run.
QWidget *TBestellungDetailFr::BuildNewTab()
{
    auto *tab = new QWidget(TabControl1);
    tab->setObjectName(QStringLiteral("tabNew"));
    auto *box = new QVBoxLayout(tab);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    ArtikelSearchBoxFr1 = new TArtikelSearchBoxFr(tab);
    ArtikelSearchBoxFr1->setObjectName(QStringLiteral("ArtikelSearchBoxFr1"));
    ArtikelSearchBoxFr1->BArtBaum->hide();
    ArtikelSearchBoxFr1->editSearchArtikel->setPlaceholderText(
            QStringLiteral("Bitte Artikelnummer eingeben oder scannen"));
    // The box sizes its buttons from the form's width; it must not hold that width open itself
    // (the form would grow with every pass).
    ArtikelSearchBoxFr1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ArtikelSearchBoxFr1->setMinimumWidth(0);
    box->addWidget(ArtikelSearchBoxFr1);

    pnlArtInfo = new QWidget(tab);
    pnlArtInfo->setObjectName(QStringLiteral("pnlArtInfo"));
    auto *tiles = new QGridLayout(pnlArtInfo);
    tiles->setContentsMargins(2, 2, 2, 2);
    tiles->setSpacing(2);
    // Two rows of six: tile 7 lands in row 1, column 1. The count must fit both kInfoTiles and
    // finfoValues, as both are indexed with i.
    for (int i = 0; i < 12; ++i) {
        auto *tile = new QPushButton(pnlArtInfo);
        tile->setObjectName(QStringLiteral("tile%1").arg(i));
        tile->setFlat(true);
        auto *tileBox = new QVBoxLayout(tile);
        tileBox->setContentsMargins(1, 1, 1, 1);
        tileBox->setSpacing(0);
        auto *caption
                = new QLabel(QString::fromUtf8(BestellungInfoTiles::kInfoTiles[i].caption), tile);
        caption->setAlignment(Qt::AlignCenter);
        QFont small = caption->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        caption->setFont(small);
        // Only the value label is kept, so that the tile's text can be changed later; the caption
        // stays fixed.
        finfoValues[i] = new QLabel(tile);
        finfoValues[i]->setAlignment(Qt::AlignCenter);
        tileBox->addWidget(caption);
        tileBox->addWidget(finfoValues[i]);
        tile->setMinimumHeight(Style::Metrics().touchTarget);
        tile->setMinimumWidth(Style::Metrics().touchTarget);
        tiles->addWidget(tile, i / 6, i % 6);
        // The index is captured by value, so each tile reports its own number after the loop has
        // ended.
        connect(tile, &QPushButton::clicked, this, [this, i] { InfoTileTapped(i); });
    }
    pnlArtInfo->hide();
    box->addWidget(pnlArtInfo);

    TabControl2 = new QStackedWidget(tab);
    TabControl2->setObjectName(QStringLiteral("TabControl2"));
    gridArtikel = new TZOQFGrid(TabControl2);
    gridArtikel->setObjectName(QStringLiteral("gridArtikel"));
    gridArtikel->SetDataSource(&vtArtikel);
    gridArtikel->SetColumns(kArtikelColumns);
    // Colours the text for each cell. Displayed row 1 is record position 0; the header row gives
    // -1 and keeps its look, as does a row beyond the table's end.
    gridArtikel->OnGetCellLayout = [this](int, int row, TCellLayout &cell) {
        const int pos = row - 1;
        if (pos < 0 || pos >= vtArtikel.RecordCount())
            return;
        // Reads the field at a given position instead of moving the table there, so painting does
        // not change the current record that the actions work on.
        const bool auslauf = !vtArtikel.FieldByName(QStringLiteral("auslauf_dat"))
                                      .VariantAt(vtArtikel.RowAt(pos))
                                      .isNull();
        // The values are ARGB: opaque blue where "auslauf_dat" holds a value, opaque black where
        // it is null.
        cell.textColor = auslauf ? QColor(0xFF0000FFu) : QColor(0xFF000000u);
    };
    lvArtikel = new TMListView(TabControl2);
    lvArtikel->setObjectName(QStringLiteral("lvArtikel"));
    // The full list has rows of 160 with eight detail lines; the compact one below has rows of 80
    // with three lines and a right text.
    SetItemLook(lvArtikel, 160, 8, false);
    lvArtikelKompakt = new TMListView(TabControl2);
    lvArtikelKompakt->setObjectName(QStringLiteral("lvArtikelKompakt"));
    SetItemLook(lvArtikelKompakt, 80, 3, true);
    TabControl2->addWidget(gridArtikel);
    TabControl2->addWidget(lvArtikel);
    TabControl2->addWidget(lvArtikelKompakt);
    box->addWidget(TabControl2, 1);
    // The filters belong to their lists, so no pointer is kept. Each one captures its own list,
    // which tells the shared handler where the tap was.
    for (TMListView *list : {lvArtikel, lvArtikelKompakt})
        new TTapFilter(list,
                       [this, list](int index, bool right) { ListItemTapped(list, index, right); });
    connect(gridArtikel, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const QPoint cell = DisplayedCell(gridArtikel, index);
        GridArtikelClicked(cell.y(), cell.x());
    });
    // The quantity can be typed into its cell too; the text takes the popup's way.
    gridArtikel->SetColumnEditable(QStringLiteral("menge"), Qt::ImhFormattedNumbersOnly);
    connect(gridArtikel, &TZoqGridBase::CellEditStarted, this, [this] { FIsEditing = true; });
    // The column is dropped, since the quantity is the only column made editable here.
    connect(gridArtikel, &TZoqGridBase::CellEdited, this,
            [this](int, int row, const QString &text) { MengeCellEdited(row, text); });

    // The action bar: icons of the actions on the current article.
    auto *actions = new QWidget(tab);
    actions->setObjectName(QStringLiteral("pnlActions"));
    // The selector names the panel, so its background does not spread to the buttons inside it.
    actions->setStyleSheet(QStringLiteral("#pnlActions { background: #F9F9F9; }"));
    // The actions wrap into a second line where a phone's width does not hold them.
    auto *actionBox = new TFlowLayout(actions, 4);
    actionBox->setContentsMargins(4, 2, 4, 2);
    btnInfoText = PurchasingStyle::NewButton(QStringLiteral("Info-Texte"),
                                             QStringLiteral("btnInfoText"), actions);
    btnCard = PurchasingStyle::NewButton(QStringLiteral("Artikel"), QStringLiteral("btnCard"),
                                         actions);
    btnFilter = PurchasingStyle::NewButton(QStringLiteral("Filter"), QStringLiteral("btnFilter"),
                                           actions);
    rctLieferant = PurchasingStyle::NewButton(QStringLiteral("Lieferant"),
                                              QStringLiteral("rctLieferant"), actions);
    btnMenge = PurchasingStyle::NewButton(QStringLiteral("Menge"), QStringLiteral("btnMenge"),
                                          actions);
    btnListenEK = PurchasingStyle::NewButton(QStringLiteral("Listen-EK"),
                                             QStringLiteral("btnListenEK"), actions);
    btnLieferantWechsel = PurchasingStyle::NewButton(
            QStringLiteral("Lieferantenwechsel"), QStringLiteral("btnLieferantWechsel"), actions);
    // This order decides how the buttons appear in the bar, not the order in which they were
    // created above.
    for (QPushButton *b : {btnMenge, btnListenEK, btnLieferantWechsel, btnInfoText, btnCard,
                           btnFilter, rctLieferant})
        actionBox->addWidget(b);
    box->addWidget(actions);

    auto *summary = new QWidget(tab);
    summary->setObjectName(QStringLiteral("pnlSummary"));
    summary->setStyleSheet(QStringLiteral("#pnlSummary { background: #F9F9F9; }"));
    // Two rows, so that a phone's width holds them: the buttons, then view, delete mode and
    // total.
    auto *sumRows = new QVBoxLayout(summary);
    sumRows->setContentsMargins(4, 2, 4, 2);
    sumRows->setSpacing(2);
    auto *sum = new QHBoxLayout;
    auto *row2 = new QHBoxLayout;
    sumRows->addLayout(sum);
    sumRows->addLayout(row2);
    btnSpeichern = PurchasingStyle::NewButton(QStringLiteral("Speichern"),
                                              QStringLiteral("btnSpeichern"), summary);
    btnInfo = PurchasingStyle::NewButton(QStringLiteral("Info"), QStringLiteral("btnInfo"),
                                         summary);
    // A checkable button changes its state before it emits clicked, so InfoClick already finds the
    // new state.
    btnInfo->setCheckable(true);
    btnPrev = PurchasingStyle::NewButton(QStringLiteral("Vorheriger"), QStringLiteral("btnPrev"),
                                         summary);
    btnNext = PurchasingStyle::NewButton(QStringLiteral("Nächster"), QStringLiteral("btnNext"),
                                         summary);
    btnView = PurchasingStyle::NewButton(QStringLiteral("Tabelle"), QStringLiteral("btnView"),
                                         summary);
    swLoeschen = new TTouchSwitch(QStringLiteral("Löschen"), summary);
    swLoeschen->setObjectName(QStringLiteral("swLoeschen"));
    swLoeschen->setMinimumHeight(Style::Metrics().touchTarget);
    LSumme = new QLabel(MoneyStr(0), summary);
    LSumme->setObjectName(QStringLiteral("LSumme"));
    LSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget *w : std::initializer_list<QWidget *>{btnSpeichern, btnInfo, btnPrev, btnNext})
        sum->addWidget(w);
    // The element type is spelled out because the two pointers differ in type and no common one
    // could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{btnView, swLoeschen})
        row2->addWidget(w);
    // The stretch gives the total all the width the view button and the delete switch leave over.
    row2->addWidget(LSumme, 1);
    box->addWidget(summary);

    connect(btnSpeichern, &QPushButton::clicked, this, &TBestellungDetailFr::SpeichernClick);
    connect(btnInfo, &QPushButton::clicked, this, &TBestellungDetailFr::InfoClick);
    connect(btnPrev, &QPushButton::clicked, this, &TBestellungDetailFr::PrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TBestellungDetailFr::NextClick);
    connect(btnView, &QPushButton::clicked, this, &TBestellungDetailFr::ViewClick);
    connect(btnFilter, &QPushButton::clicked, this, &TBestellungDetailFr::FilterClick);
    connect(btnInfoText, &QPushButton::clicked, this, &TBestellungDetailFr::InfoTextClick);
    connect(btnCard, &QPushButton::clicked, this, &TBestellungDetailFr::ArtikelCardClick);
    connect(btnMenge, &QPushButton::clicked, this, &TBestellungDetailFr::MengeClick);
    connect(btnListenEK, &QPushButton::clicked, this, &TBestellungDetailFr::ListenEKClick);
    connect(btnLieferantWechsel, &QPushButton::clicked, this,
            &TBestellungDetailFr::LieferantWechselClick);
    // The restriction's popover: any supplier, one found in the supplier search (where that
    // screen is registered), the current row's.
    FLieferantPopover = new QFrame(this);
    FLieferantPopover->setObjectName(QStringLiteral("FLieferantPopover"));
    FLieferantPopover->setFrameShape(QFrame::StyledPanel);
    FLieferantPopover->setStyleSheet(QStringLiteral("#FLieferantPopover { background: white; }"));
    auto *choices = new QVBoxLayout(FLieferantPopover);
    choices->setContentsMargins(4, 4, 4, 4);
    // Pairs each caption with the method it runs; the loop below turns every pair into a button,
    // in this order.
    const std::pair<const char *, void (TBestellungDetailFr::*)()> entries[]
            = {{"Alle Lieferanten", &TBestellungDetailFr::LieferantAll},
               {"Lieferant suchen", &TBestellungDetailFr::LieferantSearch},
               {"Dieser Lieferant", &TBestellungDetailFr::LieferantThis}};
    for (const auto &[text, action] : entries) {
        QPushButton *entry
                = PurchasingStyle::NewButton(QString::fromUtf8(text), QString(), FLieferantPopover);
        choices->addWidget(entry);
        // A structured binding cannot be captured by every compiler we build with.
        const auto run = action;
        connect(entry, &QPushButton::clicked, this, [this, run] {
            // Closed before the action runs, so the popover does not stay open over whatever the
            // action shows.
            FLieferantPopover->hide();
            (this->*run)();
        });
        // Keeps the button of the search entry, as the opening code shows or hides it. The entry
        // must stay in the table, because that code uses the pointer without a null check.
        if (action == &TBestellungDetailFr::LieferantSearch)
            fsearchEntry = entry;
    }
    FLieferantPopover->hide();
    connect(rctLieferant, &QPushButton::clicked, this, [this] {
        // Asked again at each press, and before the size is taken, so that the popover's height
        // fits the entries really shown.
        fsearchEntry->setVisible(
                TScreenRegistry::Instance().IsRegistered(kLieferSucheScreen.ClassName()));
        FLieferantPopover->adjustSize();
        const QPoint at = rctLieferant->mapTo(this, QPoint(0, 0));
        const QSize size = FLieferantPopover->sizeHint();
        // Starts at the button's left edge and ends at its top, kept inside the form. With a form
        // 360 wide and a popover 160 wide, a button at x = 250 gives x = 200; a button at y = 500
        // and a height of 130 give y = 370. A negative result becomes 0.
        FLieferantPopover->setGeometry(qMax(0, qMin(at.x(), width() - size.width())),
                                       qMax(0, at.y() - size.height()), size.width(),
                                       size.height());
        FLieferantPopover->raise();
        // Toggles, so a second press on the button closes the popover without a choice.
        FLieferantPopover->setVisible(!FLieferantPopover->isVisible());
    });
    return tab;
}

// Picks the grid that belongs to the current page, so the answer changes when the page does;
// callers should ask again and not keep the pointer.
ILoadable *TBestellungDetailFr::Grid()
{
    if (GetCreatingNew())
        return gridArtikel;
    return gridData;
}

// Derived from the visible page and not stored. The saving page counts as creating too, so Grid
// still returns the article grid there.
bool TBestellungDetailFr::GetCreatingNew() const
{
    return TabControl1->currentWidget() != tabDetail;
}

// Shows an existing document. The old rows go at once and the new ones come with the answer, so
// the grid is empty in between.
void TBestellungDetailFr::Init(int rechnr)
{
    FRechNr = rechnr;
    SetCreatingNew(false);
    // Numbers the load: if document B is opened while A is still loading, A's answer carries the
    // lower number and is dropped.
    const int load = ++fdocumentLoad;
    EmptyVT(vtEinkauf);
    gridData->SetRealRowCount();
    QPointer<TBestellungDetailFr> self(this);
    Call<MemTable>(
            [rechnr](int) { return ClientModule2->GetEinkaufMethodsDMClient()->Einkauf(rechnr); },
            [self, load](MemTable *rows) {
                // A document chosen since then owns the view.
                if (!self || load != self->fdocumentLoad || !rows)
                    return;
                TBestellungDetailFr &s = *self;
                if (rows->RecordCount() > 0) {
                    // The table is filled first, because the currency marks and the column choice
                    // below depend on the fields it then has.
                    JustFill(s.gridData, s.vtEinkauf, *rows);
                    for (const char *money : {"rpreis", "npreis", "rpreissum", "npreissum"})
                        TrySetCurrency(s.vtEinkauf, QLatin1String(money));
                    std::vector<TZoqColumn> columns;
                    // A column without a field in the answer is left out: if "npreis" is missing,
                    // "EK.-Preis/BE" does not appear and the others keep their order.
                    for (const TZoqColumn &c : kDataColumns)
                        if (s.vtEinkauf.FindField(c.ID))
                            columns.push_back(c);
                    s.gridData->SetColumns(columns);
                }
                // Also reached when the answer has no rows, so the grid then shows the emptied
                // table.
                RefreshGrid(s.gridData);
                s.UpdateColumns();
            },
            QStringLiteral("Einkauf"));
}

// Takes the displayed cell, with records from row 1. The clicked record becomes current first, as
// the field reads below refer to the current record.
void TBestellungDetailFr::GridDataClicked(int row, int col)
{
    const int pos = row - 1;
    if (pos < 0 || pos >= vtEinkauf.RecordCount() || col < 0 || col >= gridData->ColumnCount())
        return;
    vtEinkauf.SetRecNo(pos + 1);
    // Translates the displayed column back to the real one before reading its ID, so a tap still
    // opens the right screen after columns were moved.
    const QString id = gridData->Column(gridData->RealColumn(col)).ID;
    if (id == QLatin1String("einkaeufer")) {
        // Looked up with FindField because the field may be absent; without it, or with a null
        // value, the tap opens nothing.
        const MemField *vnr = vtEinkauf.FindField(QStringLiteral("vnr"));
        if (vnr && !vnr->IsNull())
            Host().Open<IPersonalDetailScreen>(
                    kPersonalDetailScreen,
                    [nr = vnr->AsInteger()](IPersonalDetailScreen &s) { s.Init(nr); });
    } else if (id == QLatin1String("artnr") || id == QLatin1String("artbez")) {
        // Copied to a local, so the function that sets up the screen does not depend on the
        // table's current record.
        const int artnr = vtEinkauf.FieldByName(QStringLiteral("artnr")).AsInteger();
        Host().Open<IArtikelDetailScreen>(
                kArtikelDetailScreen, [artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
    }
}

// Fetches the document as a zipped PDF and opens it when it arrives. Without a document number
// nothing is requested.
void TBestellungDetailFr::PdfClick()
{
    if (FRechNr <= 0)
        return;
    // The number is fixed at the press. If another document is opened meanwhile, request and file
    // name still belong together: for 4711 the file is "Bestellung_4711.pdf".
    const int rechnr = FRechNr;
    QPointer<TBestellungDetailFr> self(this);
    Call<QString>(
            [rechnr](int) {
                return std::make_unique<QString>(
                        ClientModule2->GetVerkaufMethodsDMClient()->PrintBestellung2Pdf(rechnr));
            },
            [self, rechnr](QString *zipped) {
                // Nothing is opened if the form has gone or the answer is null.
                if (self && zipped)
                    self->OpenZippedPDF(*zipped, QStringLiteral("Bestellung_%1.pdf").arg(rechnr));
            },
            QStringLiteral("PrintBestellung2Pdf"));
}
