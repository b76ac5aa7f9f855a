// The tariff step of the phone-contract wizard: the tariff list of the chosen tariff kind as
// tiles and as a compact list, its filter and order, and the choice of a tariff.

#include "app/till/VertragArtVerkaufFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCompactHeight = 70;
// Also the mark of an open compact row: TarifItemClickEx compares a row's size hint with this
// value, so it has to differ from kCompactHeight.
constexpr int kBoxHeight = 400;
// Taps up to here hit the info icon of a compact row.
constexpr int kInfoIconRight = 45;
constexpr int kBoxPicture = 300;

// Data kept on each compact row's item. The values start above Qt::UserRole so that they do not
// collide with the roles Qt itself uses.
enum TTarifRole { kTarifnr = Qt::UserRole + 1, kImgId, kGrundgebuehr, kDrawn };

// The sort keys of the filter panel: caption and the column they order by.
const char *const kSortKeys[][2] = {{"Preis (monatlich)", "grundgebuehr"},
                                    {"Tarifname", "name"},
                                    {"Fokus-Tarife", "provision"},
                                    {"Preis (einmalig)", "einmalig"}};

void SetTarifKeyBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

// Carries one server reply from the loading function to the function that takes it over in
// LoadTarifData. An imgheight left at 0 makes the tiles use the standard height.
struct TVertragArtVerkaufFr::TTariffs
{
    std::vector<VertragRules::TTarifRow> rows;
    int imgwidth = 0;
    int imgheight = 0;
};

// Builds the filter panel and, below it, the two views of the same tariffs. No tariff is drawn
// here: the views stay empty until LoadTarifData has rows and RedrawTarifs fills them. StepPage
// has to deliver a page with a QVBoxLayout, since the cast result is used unchecked.
void TVertragArtVerkaufFr::BuildTarifPage()
{
    QWidget *page = StepPage(tiTarif, QStringLiteral("4. Tarif"));
    auto *l = qobject_cast<QVBoxLayout *>(page->layout());
    const int touch = Style::Metrics().touchTarget;
    expTarifFilter = new QToolButton(page);
    expTarifFilter->setObjectName(QStringLiteral("expTarifFilter"));
    expTarifFilter->setText(QStringLiteral("Filter und Sortierung"));
    expTarifFilter->setCheckable(true);
    expTarifFilter->setFixedHeight(50);
    expTarifFilter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    l->addWidget(expTarifFilter);
    pnlTarifFilter = new QWidget(page);
    pnlTarifFilter->setObjectName(QStringLiteral("pnlTarifFilter"));
    // Hidden to match the unchecked expTarifFilter; from then on its toggled signal alone opens
    // and closes the panel.
    pnlTarifFilter->setVisible(false);
    auto *grid = new QGridLayout(pnlTarifFilter);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnlTarifFilter);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(touch);
        // Ignored makes the layout disregard the caption's width, so a long caption cannot widen
        // its column and the equal column stretches decide.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return b;
    };
    const auto label = [&](const char *name) {
        auto *lbl = new QLabel(pnlTarifFilter);
        lbl->setObjectName(QLatin1String(name));
        return lbl;
    };
    btnAktionstarife = button("btnAktionstarife", QStringLiteral("nur Aktionstarife"));
    btnSuchbegriff = button("btnSuchbegriff", QStringLiteral("Suchbegriff"));
    edSuchbegriff = new QLineEdit(pnlTarifFilter);
    edSuchbegriff->setObjectName(QStringLiteral("edSuchbegriff"));
    edSuchbegriff->setMaxLength(100);
    edSuchbegriff->setMinimumHeight(touch);
    edSuchbegriff->setPlaceholderText(QStringLiteral("Suchbegriff"));
    lblSuchbegriff = label("lblSuchbegriff");
    btnMonatlich = button("btnMonatlich", QStringLiteral("monatlich bis"));
    lblMonatlich = label("lblMonatlich");
    btnEinmalig = button("btnEinmalig", QStringLiteral("einmalig bis"));
    lblEinmalig = label("lblEinmalig");
    btnSortUp = button("btnSortUp", QStringLiteral("▲"));
    btnSortDown = button("btnSortDown", QStringLiteral("▼"));
    // Two equal columns, as the device step's filter: four side by side left a phone's buttons
    // a few pixels wide.
    grid->addWidget(btnAktionstarife, 0, 0, 1, 2);
    grid->addWidget(btnSuchbegriff, 1, 0);
    grid->addWidget(edSuchbegriff, 1, 1);
    grid->addWidget(lblSuchbegriff, 2, 0, 1, 2);
    lblSuchbegriff->hide();
    grid->addWidget(btnMonatlich, 3, 0);
    grid->addWidget(lblMonatlich, 3, 1);
    grid->addWidget(btnEinmalig, 4, 0);
    grid->addWidget(lblEinmalig, 4, 1);
    // The 4 has to match the entries of kSortKeys and btnSortKey. The keys fill grid rows 5 and 6
    // in pairs: i = 3 lands in row 5 + 3 / 2 = 6, column 3 % 2 = 1. The arrows follow in row 7.
    for (int i = 0; i < 4; ++i) {
        btnSortKey[i] = button("", QString::fromUtf8(kSortKeys[i][0]));
        btnSortKey[i]->setObjectName(QStringLiteral("btnSortKey%1").arg(i));
        grid->addWidget(btnSortKey[i], 5 + i / 2, i % 2);
        const QString key = QLatin1String(kSortKeys[i][1]);
        // The key is captured by value because the local string is gone when the click comes.
        connect(btnSortKey[i], &QPushButton::clicked, this, [this, key] { SortKeyClick(key); });
    }
    grid->addWidget(btnSortUp, 7, 0);
    grid->addWidget(btnSortDown, 7, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    l->addWidget(pnlTarifFilter);
    connect(expTarifFilter, &QToolButton::toggled, pnlTarifFilter, &QWidget::setVisible);
    connect(btnAktionstarife, &QPushButton::clicked, this, [this] { AktionstarifeClick(); });
    connect(btnSuchbegriff, &QPushButton::clicked, this, [this] { SuchbegriffClick(); });
    connect(edSuchbegriff, &QLineEdit::returnPressed, this, [this] { SuchbegriffClick(); });
    connect(btnMonatlich, &QPushButton::clicked, this, [this] { MonatlichClick(); });
    connect(btnEinmalig, &QPushButton::clicked, this, [this] { EinmaligClick(); });
    // The tag goes into ffilter.sorttype as it is: 2 sorts descending, 1 ascending.
    connect(btnSortUp, &QPushButton::clicked, this, [this] { SortArrowClick(2); });
    connect(btnSortDown, &QPushButton::clicked, this, [this] { SortArrowClick(1); });

    tcTarifInner = new QTabWidget(page);
    tcTarifInner->setObjectName(QStringLiteral("tcTarifInner"));
    tcTarifInner->setTabPosition(QTabWidget::South);
    sbTarife = new QScrollArea(tcTarifInner);
    sbTarife->setObjectName(QStringLiteral("sbTarife"));
    // RecalcFlow sets the size of flTarife by hand; a resizable scroll area would adjust that size
    // itself.
    sbTarife->setWidgetResizable(false);
    sbTarife->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flTarife = new QWidget;
    flTarife->setObjectName(QStringLiteral("flTarife"));
    sbTarife->setWidget(flTarife);
    sbTarife->installEventFilter(this);
    tcTarifInner->addTab(sbTarife, QStringLiteral("Beratung"));
    lvTarif = new QListWidget(tcTarifInner);
    lvTarif->setObjectName(QStringLiteral("lvTarif"));
    // An opened row is 400 high, so scrolling by whole rows would jump too far.
    lvTarif->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tcTarifInner->addTab(lvTarif, QStringLiteral("Kompakt"));
    tcTarifInner->setCurrentIndex(0);
    l->addWidget(tcTarifInner, 1);
    // A click on the row itself passes 46, just right of the icon's limit, and so chooses the
    // tariff. The info button passes 45 and opens the picture instead.
    connect(lvTarif, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        TarifItemClickEx(lvTarif->row(item), kInfoIconRight + 1);
    });
}

// --- Loading and drawing ---------------------------------------------------------------------

void TVertragArtVerkaufFr::LoadTarifData(TCallback andthen)
{
    ResetSorting();
    // The loading function gets copies of the device and the tariff kind and does not capture
    // this, so it works without touching the wizard's members.
    const QVariant device = fdata.artnr;
    const int tarifart = fdata.tarifartnr.toInt();
    // Each load takes a new number. A reply that carries an older one is dropped below, so a slow
    // answer for an earlier device or tariff kind cannot overwrite the newer list.
    const quint64 generation = ++fgenTarif;
    Call<TTariffs>(
            [device, tarifart](int) {
                auto r = std::make_unique<TTariffs>();
                const TNullableInteger nr(device);
                std::unique_ptr<MemTable> t
                        = ClientModule2->GetVerkaufMethodsDMClient()->VetragTarif(
                                &nr, tarifart, r->imgwidth, r->imgheight);
                // A null date becomes an invalid QDateTime. For aktionbis this means that the
                // tariff does not pass the filter for promotional tariffs.
                const auto date = [](const MemField &f) {
                    return f.IsNull() ? QDateTime() : DayNumber::ToDateTime(f.AsDateTime());
                };
                for (t->First(); !t->Eof(); t->Next()) {
                    VertragRules::TTarifRow row;
                    row.tarifnr = t->FieldByName(QStringLiteral("tarifnr")).AsInteger();
                    row.name = t->FieldByName(QStringLiteral("name")).AsString();
                    const MemField &einmalig = t->FieldByName(QStringLiteral("einmalig"));
                    // Null has to stay apart from 0: a price of 0 passes a one-off limit, while a
                    // missing price fails it and sorts ahead of the others in ascending order.
                    if (!einmalig.IsNull())
                        row.einmalig = einmalig.AsFloat();
                    row.grundgebuehr = t->FieldByName(QStringLiteral("grundgebuehr")).AsFloat();
                    row.img = t->FieldByName(QStringLiteral("img")).AsString();
                    row.provision = t->FieldByName(QStringLiteral("provision")).AsFloat();
                    row.aktion = t->FieldByName(QStringLiteral("aktion")).AsString();
                    row.aktionvon = date(t->FieldByName(QStringLiteral("aktionvon")));
                    row.aktionbis = date(t->FieldByName(QStringLiteral("aktionbis")));
                    r->rows.push_back(std::move(row));
                }
                return r;
            },
            [this, generation, andthen](TTariffs *r) {
                if (generation != fgenTarif)
                    return;
                fimgwidth = r->imgwidth;
                fimgheight = r->imgheight;
                ResetSorting();
                fTarifs = std::move(r->rows);
                fcurrentTarif = -1;
                // fshown holds indexes into fTarifs and fcurrentTarif is one too. Both have to be
                // reset when the rows are exchanged, or they would point at other tariffs or past
                // the end.
                fshown.clear();
                lvTarif->clear();
                // The tiles are held by QPointer, so one that is already destroyed reads as null,
                // and deleting null does nothing.
                for (const QPointer<QWidget> &tile : ftiles)
                    delete tile.data();
                ftiles.clear();
                // A caller with a continuation takes over from here: nothing is drawn and both
                // views stay empty until SetFiltersAndSortingAndRefresh runs.
                if (andthen) {
                    andthen();
                    return;
                }
                // This asks whether the server sent tariffs at all. An empty reply leads straight
                // on to the articles, whereas tariffs that are all filtered out leave the user on
                // this step with empty views.
                if (!fTarifs.empty())
                    SetFiltersAndSortingAndRefresh();
                else
                    GotoArtikels();
            },
            QStringLiteral("tarife"));
}

// Rebuilds both views from fshown: each index gives one compact row and one tile, in the same
// order. Filter and order have to be applied beforehand, which SetFiltersAndSortingAndRefresh
// does. The old widgets are thrown away completely, so an opened row is closed again after a
// redraw.
void TVertragArtVerkaufFr::RedrawTarifs()
{
    // Pictures asked for by an earlier drawing find their tile or row gone and are dropped.
    const quint64 redraw = ++fredraw;
    lvTarif->clear();
    for (const QPointer<QWidget> &tile : ftiles)
        delete tile.data();
    ftiles.clear();
    const QPixmap info = SourcesDM ? SourcesDM->GetSourceBitmap(QStringLiteral("information 64x64"))
                                   : QPixmap();
    for (const int index : fshown) {
        const VertragRules::TTarifRow &row = fTarifs[size_t(index)];
        // The compact row.
        auto *item = new QListWidgetItem(lvTarif);
        // TarifItemClickEx later works from the item alone, so the tariff number and the picture
        // id travel with it.
        item->setData(kTarifnr, row.tarifnr);
        item->setData(kImgId, row.img);
        item->setData(kGrundgebuehr, row.grundgebuehr);
        item->setSizeHint(QSize(0, kCompactHeight));
        auto *w = new QWidget;
        auto *g = new QGridLayout(w);
        g->setContentsMargins(2, 2, 10, 2);
        auto *name = new QLabel(row.name, w);
        // TarifItemClickEx finds this label and the picture box by their object names "Text1" and
        // "Image8"; renaming them here means changing the lookups there.
        name->setObjectName(QStringLiteral("Text1"));
        QFont big = name->font();
        big.setPointSize(16);
        name->setFont(big);
        auto *infoButton = new QToolButton(w);
        infoButton->setObjectName(QStringLiteral("Image7"));
        infoButton->setFixedSize(35, 35);
        if (!info.isNull())
            infoButton->setIcon(QIcon(info));
        else
            infoButton->setText(QStringLiteral("i"));
        // Without a one-off price both labels are still created, only empty, so the monthly fee
        // keeps its column in every row.
        auto *caption = new QLabel(row.einmalig ? QStringLiteral("einmalig:") : QString(), w);
        auto *price = new QLabel(row.einmalig ? MoneyStr(*row.einmalig) : QString(), w);
        price->setObjectName(QStringLiteral("Text3"));
        price->setFont(big);
        auto *mtl = new QLabel(QStringLiteral("mtl:"), w);
        mtl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *fee = new QLabel(MoneyStr(row.grundgebuehr), w);
        fee->setObjectName(QStringLiteral("Text5"));
        fee->setFont(big);
        auto *box = new QLabel(w);
        box->setObjectName(QStringLiteral("Image8"));
        // The box takes no picture yet. It is shown by TarifItemClickEx once the row is open and
        // its picture has arrived.
        box->setVisible(false);
        g->addWidget(name, 0, 0, 1, 5);
        g->addWidget(infoButton, 1, 0);
        g->addWidget(caption, 1, 1);
        g->addWidget(price, 1, 2);
        g->addWidget(mtl, 1, 3);
        g->addWidget(fee, 1, 4);
        g->addWidget(box, 2, 0, 1, 5, Qt::AlignLeft | Qt::AlignTop);
        g->setRowStretch(2, 1);
        g->setColumnStretch(2, 1);
        lvTarif->setItemWidget(item, w);
        // The row number is looked up at the time of the click, from the item the button belongs
        // to.
        connect(infoButton, &QToolButton::clicked, this,
                [this, item] { TarifItemClickEx(lvTarif->row(item), kInfoIconRight); });

        // The tile.
        auto *tile = new QPushButton(flTarife);
        tile->setObjectName(QStringLiteral("tile%1").arg(row.tarifnr));
        tile->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; "
                                           "margin-left: 1px; margin-top: 1px; }"));
        tile->setAccessibleName(row.name);
        auto *tl = new QVBoxLayout(tile);
        tl->setContentsMargins(1, 1, 0, 0);
        if (!row.img.isEmpty()) {
            auto *picture = new QLabel(tile);
            picture->setObjectName(QStringLiteral("tilePicture"));
            picture->setAlignment(Qt::AlignCenter);
            // Labels on a tile let the mouse through, so a click on the picture or text reaches
            // the button underneath.
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            tl->addWidget(picture, 1);
            // The picture may arrive after the tile has been deleted. The QPointer then reads
            // null, and the redraw number also rejects an answer meant for an earlier drawing.
            QPointer<QLabel> target(picture);
            GetScaledImage(row.img, 600, 600, [this, target, redraw](const QImage &image) {
                if (!target || redraw != fredraw || image.isNull())
                    return;
                // Scaled to the label's size at the time the picture arrives, with its proportions
                // kept; a later RecalcFlow does not scale it again.
                target->setPixmap(QPixmap::fromImage(image).scaled(
                        target->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            });
        } else {
            auto *text = new QLabel(row.name, tile);
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            tl->addWidget(text, 1);
        }
        if (row.einmalig) {
            // The label is given HTML for the larger price, so the formatted amount is escaped
            // before it is inserted.
            auto *bottom = new QLabel(QStringLiteral("Einmalig: <b style='font-size:16pt'>%1</b>")
                                              .arg(MoneyStr(*row.einmalig).toHtmlEscaped()),
                                      tile);
            bottom->setContentsMargins(5, 0, 0, 0);
            bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
            tl->addWidget(bottom);
        }
        // Copies rather than a reference to row, because fTarifs can be replaced before the click.
        const int tarifnr = row.tarifnr;
        const QString tarifbez = row.name;
        connect(tile, &QPushButton::clicked, this,
                [this, tarifnr, tarifbez] { doTarifKlik(tarifnr, tarifbez); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        tile->show();
        // The position in ftiles decides the place in the grid, so tiles have to be appended in
        // the order of fshown.
        ftiles.emplace_back(tile);
    }
    UpdateLayout();
    RecalcFlow();
}

// Places the existing tiles by hand in a grid, without creating or reordering any. Run it again
// whenever the form's width, its orientation or the number of tiles changes. Without NewLoginF the
// frame counts as a phone in portrait and its own width is used.
void TVertragArtVerkaufFr::RecalcFlow()
{
    if (ftiles.empty())
        return;
    const int formWidth = NewLoginF ? NewLoginF->RealWidth() : width();
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    const bool portrait = !NewLoginF || NewLoginF->IsPortrait();
    const VertragRules::TFlow flow
            = VertragRules::RecalcFlow(formWidth, tablet, portrait, fimgheight, int(ftiles.size()));
    // Division gives the row and the remainder the column. With 3 per row and tiles of 308 by 300,
    // tile 4 sits in column 1, row 1, at x = 309 and y = 301. A destroyed tile leaves its place
    // empty.
    for (int i = 0; i < int(ftiles.size()); ++i)
        if (ftiles[size_t(i)])
            ftiles[size_t(i)]->setGeometry((i % flow.perRow) * (flow.tileWidth + 1),
                                           (i / flow.perRow) * (flow.tileHeight + 1),
                                           flow.tileWidth, flow.tileHeight);
    flTarife->resize(flow.perRow * (flow.tileWidth + 1), flow.layoutHeight);
}

int TVertragArtVerkaufFr::FlowHeight() const
{
    return flTarife->height();
}

// Names in the order shown, after filter and sorting, not in the server's order.
QStringList TVertragArtVerkaufFr::ShownTarifs() const
{
    QStringList names;
    for (const int index : fshown)
        names.append(fTarifs[size_t(index)].name);
    return names;
}

// --- The compact list --------------------------------------------------------------------------

void TVertragArtVerkaufFr::TarifItemClickEx(int row, int x)
{
    // An invalid row number, such as the -1 for an item no longer in the list, yields null here
    // and the tap is ignored.
    QListWidgetItem *item = lvTarif->item(row);
    if (!item)
        return;
    // Right of the icon the tap chooses the tariff; from here on the code only opens or closes the
    // row's picture.
    if (x > kInfoIconRight) {
        const auto *w = lvTarif->itemWidget(item);
        const auto *name = w ? w->findChild<QLabel *>(QStringLiteral("Text1")) : nullptr;
        doTarifKlik(item->data(kTarifnr).toInt(), name ? name->text() : QString());
        return;
    }
    // Shrinks a row and drops its picture, so the next opening asks for it anew. The size hint is
    // what marks the row as closed.
    const auto collapse = [this](QListWidgetItem *it) {
        it->setSizeHint(QSize(0, kCompactHeight));
        if (auto *box = lvTarif->itemWidget(it)->findChild<QLabel *>(QStringLiteral("Image8"))) {
            box->clear();
            box->setVisible(false);
        }
    };
    // A second tap on the icon of an open row just closes it.
    if (item->sizeHint().height() == kBoxHeight) {
        collapse(item);
        return;
    }
    // At most one row is open at a time, so the others are closed before this one grows.
    for (int i = 0; i < lvTarif->count(); ++i)
        if (lvTarif->item(i)->sizeHint().height() == kBoxHeight)
            collapse(lvTarif->item(i));
    item->setSizeHint(QSize(0, kBoxHeight));
    const QString imgid = item->data(kImgId).toString();
    // Without a picture id the row remains open at its full height and the box stays hidden.
    if (imgid.isEmpty())
        return;
    QPointer<QLabel> box = lvTarif->itemWidget(item)->findChild<QLabel *>(QStringLiteral("Image8"));
    const quint64 redraw = fredraw;
    GetScaledImage(imgid, kBoxPicture, kBoxPicture, [this, box, redraw](const QImage &image) {
        // A box closed or redrawn meanwhile takes no picture.
        if (!box || redraw != fredraw || image.isNull())
            return;
        // The label does not know its list item, so the item is found through the row widget that
        // contains the label. Its height then tells whether the row is still open; if the user
        // closed it while the picture was loading, the picture is not shown.
        QListWidgetItem *owner = nullptr;
        for (int i = 0; i < lvTarif->count() && !owner; ++i)
            if (lvTarif->itemWidget(lvTarif->item(i)) == box->parentWidget())
                owner = lvTarif->item(i);
        if (!owner || owner->sizeHint().height() != kBoxHeight)
            return;
        box->setPixmap(QPixmap::fromImage(image));
        box->setVisible(true);
    });
}

// Both views end here. The choice is written to fdata first, then LoadOptionenData runs and moves
// on to the articles through its continuation, so the step does not change before that callback is
// called.
void TVertragArtVerkaufFr::doTarifKlik(int tarifnr, const QString &tarifbez)
{
    fdata.tarifnr = tarifnr;
    fdata.tarifbez = tarifbez;
    fcurrentTarif = -1;
    // Translates the number into an index for CurrentTarif. An unknown number leaves -1, and if a
    // number occurs twice the last row wins.
    for (int i = 0; i < int(fTarifs.size()); ++i)
        if (fTarifs[size_t(i)].tarifnr == tarifnr)
            fcurrentTarif = i;
    LoadOptionenData([this] { GotoArtikels(); });
}

// The pointer leads into fTarifs and is valid only until the next load replaces the rows, so do
// not keep it. Null means that no tariff of the present list is chosen.
const VertragRules::TTarifRow *TVertragArtVerkaufFr::CurrentTarif() const
{
    return fcurrentTarif >= 0 && fcurrentTarif < int(fTarifs.size())
                   ? &fTarifs[size_t(fcurrentTarif)]
                   : nullptr;
}

// --- Filter and order ---------------------------------------------------------------------------

void TVertragArtVerkaufFr::ResetSorting()
{
    // The active key is marked by bold type and the active arrow by a style sheet, so each needs
    // its own way back to the plain look.
    for (QPushButton *key : btnSortKey)
        SetTarifKeyBold(key, false);
    btnSortUp->setStyleSheet(QString());
    btnSortDown->setStyleSheet(QString());
}

// The one way from a changed filter to the screen: the click handlers change ffilter and then call
// this. It works on the rows already loaded and does not ask the server again. The date for the
// promotion check is fdata.datum, not the present time.
void TVertragArtVerkaufFr::SetFiltersAndSortingAndRefresh()
{
    fshown = VertragRules::FilterAndSort(fTarifs, ffilter, fdata.datum);
    RedrawTarifs();
}

void TVertragArtVerkaufFr::AktionstarifeClick()
{
    ffilter.aktionstarife = !ffilter.aktionstarife;
    SetFiltersAndSortingAndRefresh();
}

// Works as a switch: with a term active, the button or the Return key removes it and empties the
// input; otherwise the typed text becomes the term. An empty text filters nothing and leaves the
// label hidden.
void TVertragArtVerkaufFr::SuchbegriffClick()
{
    if (!ffilter.suchbegriff.isEmpty()) {
        ffilter.suchbegriff.clear();
        edSuchbegriff->clear();
        lblSuchbegriff->clear();
    } else {
        const QString text = edSuchbegriff->text();
        ffilter.suchbegriff = text;
        lblSuchbegriff->setText(text.isEmpty() ? QString()
                                               : QStringLiteral("„") + text + QStringLiteral("“"));
    }
    // Its line is there only while a term filters the tariffs.
    lblSuchbegriff->setVisible(!lblSuchbegriff->text().isEmpty());
    SetFiltersAndSortingAndRefresh();
}

void TVertragArtVerkaufFr::OpenNumberPicker(const QString &title, std::function<void(double)> done)
{
    // Made here and placed by the shell: the picker is a building block, not a screen of its
    // own in the registry.
    auto *picker = new TNumberPickerFr();
    // The picker can outlive this frame. The QPointer lets the answer be dropped in that case,
    // which matters because the done functions passed in here use this frame's members.
    QPointer<TVertragArtVerkaufFr> self(this);
    picker->Init(title, QString());
    picker->SetAcceptFloat(true);
    picker->SetOnGetVal([self, done](double value) {
        // The picker is closed before the value is applied. The call goes through the class and
        // not through this frame, since the frame may no longer exist.
        TServicesFr::Host().CloseFree();
        if (self)
            done(value);
    });
    Host().ShowFrame(picker);
}

// Switches the limit off if one is set, otherwise asks for it. The limit is stored only when the
// picker delivers a value, so until then the list stays as it is. Because the member is optional,
// an entered 0 is a real limit and not the same as none.
void TVertragArtVerkaufFr::MonatlichClick()
{
    if (ffilter.monatlich) {
        ffilter.monatlich.reset();
        lblMonatlich->clear();
        SetFiltersAndSortingAndRefresh();
        return;
    }
    OpenNumberPicker(QStringLiteral("Preis (monatlich) bis"), [this](double value) {
        ffilter.monatlich = value;
        lblMonatlich->setText(MoneyStr(value));
        SetFiltersAndSortingAndRefresh();
    });
}

// The same switch for the one-off price. While this limit is set, tariffs without a one-off price
// disappear from both views.
void TVertragArtVerkaufFr::EinmaligClick()
{
    if (ffilter.einmalig) {
        ffilter.einmalig.reset();
        lblEinmalig->clear();
        SetFiltersAndSortingAndRefresh();
        return;
    }
    OpenNumberPicker(QStringLiteral("Preis (einmalig) bis"), [this](double value) {
        ffilter.einmalig = value;
        lblEinmalig->setText(MoneyStr(value));
        SetFiltersAndSortingAndRefresh();
    });
}

// Takes 2 from the upper arrow and 1 from the lower. Both frames are removed first, so only the
// arrow just pressed is marked. The sort field is kept.
void TVertragArtVerkaufFr::SortArrowClick(int tag)
{
    btnSortUp->setStyleSheet(QString());
    btnSortDown->setStyleSheet(QString());
    (tag == 2 ? btnSortUp : btnSortDown)->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    ffilter.sorttype = tag;
    SetFiltersAndSortingAndRefresh();
}

// The key is one of the column names in kSortKeys and goes into the filter unchanged. Comparing it
// with each entry makes the chosen button bold and the other ones plain in one pass.
void TVertragArtVerkaufFr::SortKeyClick(const QString &key)
{
    for (int i = 0; i < 4; ++i)
        SetTarifKeyBold(btnSortKey[i], QLatin1String(kSortKeys[i][1]) == key);
    ffilter.sortfield = key;
    // Choosing a key starts in ascending order, even if the list was sorted descending before.
    ffilter.sorttype = 1;
    SetFiltersAndSortingAndRefresh();
}
