// The tabs of the article card: the figure cells of "Kompakt" and "Erweitert" with their taps,
// the compact rank strip, the statistics-group chooser, and when each tab loads its content.

#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/articles/ArticlesDoor.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The frames of the tabs that show another frame, by class; "Kompakt" and "Erweitert" are the
// card's own.
constexpr std::array<const char *, TArtikelDetailNewFr::kTabCount> kTabFrameClasses{
        nullptr,
        nullptr,
        "TArtikelBeschaffungFr",
        "TArtikelAnsichtFr",
        "TArtikelBlattFr",
        "TArtikelOptionsFr"};

// Builds one bordered cell with a small caption above a bold value and returns pointers to its
// parts. The widgets belong to the frame and the frame to `parent`, so the returned TCell owns
// nothing and must not outlive the page. Badge and icon are created only on request, so code using
// them has to know the cell has one or test for null, as the tap helper of BuildKompakt does.
TArtikelDetailNewFr::TCell NewCell(QWidget *parent, const QString &caption, bool withBadge,
                                   const QString &iconPicture = QString())
{
    TArtikelDetailNewFr::TCell cell;
    auto *frame = new QFrame(parent);
    // The caption becomes part of the object name, for example "cell Top U", which tells the cells
    // apart within a page.
    frame->setObjectName(QStringLiteral("cell ") + caption);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumHeight(Style::Metrics().touchTarget);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 6, 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    cell.caption = new QLabel(caption, frame);
    QFont small = cell.caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    cell.caption->setFont(small);
    // The dash stands until a figure is loaded.
    cell.value = new QLabel(QStringLiteral("-"), frame);
    QFont bold = cell.value->font();
    bold.setBold(true);
    cell.value->setFont(bold);
    texts->addWidget(cell.caption);
    texts->addWidget(cell.value);
    // The stretch factor gives the spare width to the texts, which pushes badge and icon to the
    // right edge of the cell.
    row->addLayout(texts, 1);
    if (withBadge) {
        cell.badge = new QLabel(frame);
        cell.badge->setObjectName(QStringLiteral("badge"));
        cell.badge->setAlignment(Qt::AlignCenter);
        cell.badge->setFixedSize(ArticleCardStyle::kBadgeWidth, ArticleCardStyle::kBadgeWidth);
        row->addWidget(cell.badge);
    }
    // The text only decides whether the button exists; no picture is looked up, and the button
    // shows the "›" character.
    if (!iconPicture.isEmpty()) {
        cell.icon = new QToolButton(frame);
        cell.icon->setObjectName(QStringLiteral("icon"));
        cell.icon->setAutoRaise(true);
        cell.icon->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
        cell.icon->setText(QStringLiteral("›"));
        row->addWidget(cell.icon);
    }
    cell.frame = frame;
    return cell;
}

// Used by TabFrame before it creates a tab's frame by class name, so a frame that is not offered
// leaves its tab without one.
bool Registered(const QString &className)
{
    return ScreenEntries::Offered(className);
}

// One figure cell of a tab: its caption, whether it has a badge, whether it has a "more" icon.
struct FigureCell
{
    // Written as a UTF-8 literal; once decoded it is both the visible text and the key of the cell
    // in the map.
    const char *caption;
    bool badge;
    // The default lets the list of "Erweitert" leave the icon out, since there the whole cell
    // takes the tap.
    bool icon = false;
};

// Lays the cells out row by row, `columns` to a row, and files them under their captions.
void AddCells(QWidget *content, QGridLayout *grid, int columns,
              std::map<QString, TArtikelDetailNewFr::TCell> &cells,
              std::initializer_list<FigureCell> figures)
{
    // Running number from which row and column follow. With two columns the sixth cell, "VM 90",
    // has n = 5 and lands in row 5 / 2 = 2, column 5 % 2 = 1.
    int n = 0;
    for (const FigureCell &f : figures) {
        // The captions contain umlauts, so they have to be decoded as UTF-8 for the keys to match
        // the later lookups, which decode the same way.
        const QString caption = QString::fromUtf8(f.caption);
        const auto cell
                = NewCell(content, caption, f.badge, f.icon ? QStringLiteral("more") : QString());
        grid->addWidget(cell.frame, n / columns, n % columns);
        // The rest of the class reaches a cell by this key with at(), which throws if the spelling
        // differs. Captions must be unique within a tab: a second one would replace the entry
        // while both frames stayed in the grid.
        cells[caption] = cell;
        ++n;
    }
}

} // namespace

// Builds the page from top to bottom: figure grid, rank strip, icons, price box, gross profit box.
// The page must already have a layout, because the finished scroll area is added to it at the end.
void TArtikelDetailNewFr::BuildKompakt(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    // MoveRangPanel finds the content widget by this name when it brings the rank strip back, so
    // the two spellings have to stay the same.
    content->setObjectName(QStringLiteral("KompaktContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    AddCells(content, grid, 2, fKompakt,
             {{"Reserviert", false, false},
              {"Bestand", true, false},
              {"Verfügbar", false, true},
              {"Bestellt", false, true},
              {"Top U", true, true},
              {"VM 90", true, true},
              {"Top R", true, true},
              {"Top M", true, true}});
    // The margin badge of "Bestand" starts hidden.
    fKompakt.at(QStringLiteral("Bestand")).badge->hide();
    // This cell gets no OnTap handler; the card watches the frame's events itself through its
    // event filter.
    fZigZag.target = fKompakt.at(QStringLiteral("Bestand")).frame;
    fZigZag.target->installEventFilter(this);
    // The central warehouse's availability beside the available stock.
    TCell &verf = fKompakt.at(QStringLiteral("Verfügbar"));
    lblStockPicture = new QLabel(verf.frame);
    lblStockPicture->setObjectName(QStringLiteral("lblStockPicture"));
    lblKorvanis = new QLabel(QStringLiteral("KORVANIS ZL"), verf.frame);
    lblKorvanis->setObjectName(QStringLiteral("lblKorvanis"));
    // In this cell the texts are item 0 and the icon is item 1, as it has no badge. Inserting at 1
    // and 2 therefore puts picture and label between them and moves the icon to 3. The cast holds
    // because NewCell gives every frame a QHBoxLayout.
    static_cast<QHBoxLayout *>(verf.frame->layout())->insertWidget(1, lblStockPicture);
    static_cast<QHBoxLayout *>(verf.frame->layout())->insertWidget(2, lblKorvanis);
    lblStockPicture->hide();
    lblKorvanis->hide();
    layout->addLayout(grid);

    // An icon that would open a screen this program does not have is left out: tapping it
    // could only fail.
    const auto tap = [this](const char *caption, std::function<void()> action,
                            const QString &screen = QString()) {
        // Cells built without an icon have nothing to connect, so they are passed over.
        QToolButton *icon = fKompakt.at(QString::fromUtf8(caption)).icon;
        if (!icon)
            return;
        // An empty screen name skips the registry check, as for "Verfügbar" and the taps that call
        // ShowGB.
        if (!screen.isEmpty() && !TScreenRegistry::Instance().IsRegistered(screen))
            icon->hide();
        else
            connect(icon, &QToolButton::clicked, this, std::move(action));
    };
    tap("Verfügbar", [this] {
        // The number is copied at the moment of the tap, so the opened screen is set up for that
        // article whatever fartnr holds when the callback runs.
        const int artnr = fartnr;
        Host().Open<IFrameDetail>(kBestaendeScreen, [artnr](IFrameDetail &s) { s.Init(artnr); });
    });
    tap(
            "Bestellt",
            [this] {
                const int artnr = fartnr;
                Host().Open<IBeschaffungKarteiScreen>(kBeschaffungKarteiScreen,
                                                      [artnr](IBeschaffungKarteiScreen &s) {
                                                          s.Init(artnr, TEinkaufsArt::eaBestellung);
                                                      });
            },
            kBeschaffungKarteiScreen.ClassName());
    tap("Top U", [this] { ShowGB(TRangUmsatzTyp::rutUmsatz); });
    tap(
            "VM 90",
            [this] {
                const int artnr = fartnr;
                Host().Open<IArtikelKarteiScreen>(
                        kArtikelKarteiScreen,
                        [artnr](IArtikelKarteiScreen &s) { s.Init(artnr, 90); });
            },
            kArtikelKarteiScreen.ClassName());
    tap("Top R", [this] { ShowGB(TRangUmsatzTyp::rutRohertrag); });
    tap("Top M", [this] { ShowGB(TRangUmsatzTyp::rutMenge); });

    // The compact rank strip: it moves between the tabs that show it.
    gplRangPanel = new QWidget(content);
    gplRangPanel->setObjectName(QStringLiteral("gplRangPanel"));
    auto *strip = new QHBoxLayout(gplRangPanel);
    strip->setContentsMargins(0, 0, 0, 0);
    // One sort order for each label of the strip, by position. The second and third labels share
    // aobdb, and the empty fourth entry leaves that label without a tap. The loop below indexes
    // this array by the size of fRangCodes, so a longer strip needs more entries here.
    const std::array<std::optional<TArtikelOrderByField>, 6> orders{
            TArtikelOrderByField::aobrohertrag, TArtikelOrderByField::aobdb,
            TArtikelOrderByField::aobdb,        std::nullopt,
            TArtikelOrderByField::aobproges,    TArtikelOrderByField::aoblbalter};
    for (size_t i = 0; i < fRangCodes.size(); ++i) {
        fRangCodes[i] = new QLabel(QStringLiteral("-"), gplRangPanel);
        fRangCodes[i]->setObjectName(QStringLiteral("rang%1").arg(i));
        fRangCodes[i]->setAlignment(Qt::AlignCenter);
        fRangCodes[i]->setMinimumHeight(Style::Metrics().touchTarget);
        fRangCodes[i]->setFrameShape(QFrame::StyledPanel);
        strip->addWidget(fRangCodes[i], 1);
        // The order is copied into the handler because the array is local and is gone when the tap
        // comes.
        if (const auto order = orders[i])
            OnTap(fRangCodes[i], [this, orderby = *order] { ShowSortedWG(orderby); });
    }
    // The strip becomes item 1, right below the grid; MoveRangPanel puts it back at the same
    // index, so a block inserted above it would need a change there too.
    layout->addWidget(gplRangPanel);

    // Price and data icons.
    auto *icons = new QHBoxLayout;
    // Captures by reference, which holds only because the helper is called within this function
    // and is not kept by a connection.
    const auto icon = [&](const QString &name, const QString &picture, const QString &hint) {
        auto *button = new QToolButton(content);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        const int size = Style::Metrics().touchTarget;
        button->setMinimumSize(size, size);
        button->setIconSize(QSize(ArticleCardStyle::kIconSize, ArticleCardStyle::kIconSize));
        // Without SourcesDM the button stays usable but has no picture, only its tool tip.
        if (SourcesDM)
            button->setIcon(QIcon(SourcesDM->GetSourceBitmap(picture)));
        icons->addWidget(button);
        return button;
    };
    QToolButton *btnBrutto = icon(QStringLiteral("btnBrutto"), QStringLiteral("money_bills"),
                                  QStringLiteral("Preise"));
    QToolButton *btnMarge = icon(QStringLiteral("btnMarge"), QStringLiteral("chart_line_money"),
                                 QStringLiteral("Kalkulation"));
    QToolButton *btnOnline = icon(QStringLiteral("btnOnline"), QStringLiteral("store_money"),
                                  QStringLiteral("Marktpreise"));
    icons->addStretch(1);
    connect(btnBrutto, &QToolButton::clicked, this, [this] { ShowSignPost(); });
    connect(btnMarge, &QToolButton::clicked, this, [this] { OpenKalkulation(); });
    connect(btnOnline, &QToolButton::clicked, this,
            [this] { OpenByClass(QStringLiteral("TArtikelTivomarkMarktpreiseFr"), fartnr); });
    layout->addLayout(icons);

    // The price box.
    auto *priceBox = new QFrame(content);
    priceBox->setObjectName(QStringLiteral("RPreis"));
    priceBox->setFrameShape(QFrame::StyledPanel);
    auto *price = new QGridLayout(priceBox);
    lblPreisBadge = new QLabel(priceBox);
    lblPreisBadge->setObjectName(QStringLiteral("lblPreisBadge"));
    lblPreisBadge->setFixedSize(ArticleCardStyle::kBadgeWidth, ArticleCardStyle::kBadgeWidth);
    lblPreisBadge->setAlignment(Qt::AlignCenter);
    lblStatt = new QLabel(priceBox);
    lblStatt->setObjectName(QStringLiteral("lblStatt"));
    lblPreis = new QLabel(priceBox);
    lblPreis->setObjectName(QStringLiteral("lblPreis"));
    QFont big = lblPreis->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblPreis->setFont(big);
    lblErsparnis = new QLabel(priceBox);
    lblErsparnis->setObjectName(QStringLiteral("lblErsparnis"));
    // The badge spans the first two rows, beside the lblStatt line and the price; lblErsparnis
    // comes below in the third row.
    price->addWidget(lblPreisBadge, 0, 0, 2, 1);
    price->addWidget(lblStatt, 0, 1);
    price->addWidget(lblPreis, 1, 1);
    price->addWidget(lblErsparnis, 2, 1);
    // Hidden widgets take no room in the grid, so at first the price stands alone beside its
    // badge.
    lblStatt->hide();
    lblErsparnis->hide();
    layout->addWidget(priceBox);

    // Gross profit and margin: confidential.
    RRohDB = new QFrame(content);
    RRohDB->setObjectName(QStringLiteral("RRohDB"));
    static_cast<QFrame *>(RRohDB)->setFrameShape(QFrame::StyledPanel);
    auto *rohdb = new QVBoxLayout(RRohDB);
    rohdb->addWidget(new QLabel(QStringLiteral("Rohertrag/DB"), RRohDB));
    lblRohDB = new QLabel(RRohDB);
    lblRohDB->setObjectName(QStringLiteral("lblRohDB"));
    rohdb->addWidget(lblRohDB);
    layout->addWidget(RRohDB);
    // The stretch takes up the remaining height and keeps the blocks together at the top.
    layout->addStretch(1);

    // The content is handed over after its layout is in place, as QScrollArea expects, and the
    // scroll area owns it from here on.
    scroll->setWidget(content);
    page->layout()->addWidget(scroll);
}

// Builds the group chooser above a grid of three columns. Unlike in "Kompakt", a tap counts on the
// whole cell and not on an icon. Here too the page needs its layout beforehand.
void TArtikelDetailNewFr::BuildErweitert(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("ErweitertContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    comboStats = new QComboBox(content);
    comboStats->setObjectName(QStringLiteral("comboStats"));
    comboStats->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(comboStats);
    // The connection is made while the box is still empty; comboStatsChange ignores changes until
    // LoadStatGrpCombo has filled it once.
    connect(comboStats, &QComboBox::currentIndexChanged, this, [this] { comboStatsChange(); });

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    // Fifteen figures make five full rows of three. A new figure shifts the cells after it, but
    // the taps below are not affected because they go by caption.
    AddCells(content, grid, 3, fErweitert,
             {{"Brutto", true},
              {"Rohertrag", true},
              {"DB", true},
              {"Bestand", false},
              {"Verfügbar", false},
              {"Bestellt", false},
              {"Prov", false},
              {"RW", false},
              {"LBA", true},
              {"Top Roh", true},
              {"Top DB", true},
              {"U-Ant%/rel. S", false},
              {"Top U", true},
              {"Top M", true},
              {"VM 90", true}});
    layout->addLayout(grid);
    layout->addStretch(1);

    // A cell whose screen this program does not have stays without effect.
    const auto tap = [this](const char *caption, std::function<void()> action,
                            const QString &screen = QString()) {
        // Cells that are not passed to this helper, such as "Prov" or "RW", only show their
        // figure.
        if (screen.isEmpty() || TScreenRegistry::Instance().IsRegistered(screen))
            OnTap(fErweitert.at(QString::fromUtf8(caption)).frame, std::move(action));
    };
    tap("Brutto", [this] { ShowSignPost(); });
    tap(
            "Bestellt",
            [this] {
                const int artnr = fartnr;
                Host().Open<IBeschaffungKarteiScreen>(kBeschaffungKarteiScreen,
                                                      [artnr](IBeschaffungKarteiScreen &s) {
                                                          s.Init(artnr, TEinkaufsArt::eaBestellung);
                                                      });
            },
            kBeschaffungKarteiScreen.ClassName());
    tap("Top Roh", [this] { ShowGB(TRangUmsatzTyp::rutRohertrag); });
    tap("Top DB", [this] { ShowGB(TRangUmsatzTyp::rutDB); });
    tap(
            "U-Ant%/rel. S", [this] { Layout30Click(); }, kArtStatChartsScreen.ClassName());
    // The cell leads to the group's statistics charts: marked so, a walk over the card's
    // controls finds it like any other way to a screen.
    if (ScreenEntries::Offered(kArtStatChartsScreen))
        ScreenEntries::BindTapZone(fErweitert.at(QStringLiteral("U-Ant%/rel. S")).frame,
                                   kArtStatChartsScreen.ClassName());
    tap("Top U", [this] { ShowGB(TRangUmsatzTyp::rutUmsatz); });
    tap("Top M", [this] { ShowGB(TRangUmsatzTyp::rutMenge); });
    tap(
            "VM 90",
            [this] {
                const int artnr = fartnr;
                Host().Open<IArtikelKarteiScreen>(
                        kArtikelKarteiScreen,
                        [artnr](IArtikelKarteiScreen &s) { s.Init(artnr, 90); });
            },
            kArtikelKarteiScreen.ClassName());

    scroll->setWidget(content);
    page->layout()->addWidget(scroll);
}

// --- Tab changes ------------------------------------------------------------------------------

void TArtikelDetailNewFr::ResetIsLoadedTabChecks()
{
    // Only forgets what was loaded; the content comes again when TabControl1Change next runs for a
    // tab.
    fChartsLoaded = false;
    ftabloadedArray.fill(false);
}

// Loads the content of the current tab the first time it is shown and puts the rank strip where
// that tab wants it. ftabloadedArray keeps a second visit from loading again, until
// ResetIsLoadedTabChecks or a change of the statistics group clears the flag.
void TArtikelDetailNewFr::TabControl1Change()
{
    // Without an article nothing is loaded and no flag is set, so the tab still counts as unloaded
    // when an article arrives.
    if (fartnr == 0)
        return;
    const int tab = TabControl1->currentIndex();
    // A tab the user's rights hide is never loaded, whichever way it became current.
    if (tab < 0 || tab >= kTabCount || !fTabPermitted[tab])
        return;
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->ActiveDetailTab = tab;

    // Read once before the flags are written, so that all blocks below decide by the state on
    // entry.
    const bool loaded = ftabloadedArray[tab];
    if (!loaded && (tab == tabProduktinfo || tab == tabDetailliert || tab == tabArtikelblatt)) {
        // Set before Init, so a nested call during the loading finds the tab already marked and
        // does not start it again.
        ftabloadedArray[tab] = true;
        // TabFrame returns null if the frame cannot be created; the cast then yields null as well
        // and Init is skipped.
        if (auto *detail = dynamic_cast<IFrameDetail *>(TabFrame(tab)))
            detail->Init(fartnr);
        Q_EMIT TabContentLoading(tab);
    }
    // The signal goes out before the figures are requested, so a listener can react before the
    // loading starts.
    if (tab == tabErweitert && !loaded) {
        Q_EMIT TabContentLoading(tab);
        RefreshRangValues();
    }
    // Runs on repeated visits too, because the one strip may have been moved to another tab
    // meanwhile. For "Optionen" it has to come before the panel is first created: the new frame is
    // then appended below the strip.
    MoveRangPanel(tab);
    // The options panel is set up from vtArtikel, so it needs an open data set with at least one
    // record.
    if (tab == tabOptionen && !loaded && vtArtikel.Active() && vtArtikel.RecordCount() > 0) {
        InitOptionsPanel();
        Q_EMIT TabContentLoading(tab);
    }
    ftabloadedArray[tab] = true;
}

// There is a single strip widget, which is given to the tab on show: to the scrolled content in
// "Kompakt", to the page itself in "Optionen" and "Artikelblatt". On other tabs it is hidden but
// keeps its last parent.
void TArtikelDetailNewFr::MoveRangPanel(int tab)
{
    if (!gplRangPanel)
        return;
    QWidget *target = nullptr;
    if (tab == tabKompakt)
        target = fTabPages[tabKompakt]->findChild<QWidget *>(QStringLiteral("KompaktContent"));
    else if (tab == tabOptionen || tab == tabArtikelblatt)
        target = fTabPages[tab];
    if (!target) {
        // Out of sight until a tab shows it again.
        gplRangPanel->hide();
        return;
    }
    // If the strip is already in place it is left there, which avoids needless layout work when
    // the same tab is shown again.
    if (gplRangPanel->parentWidget() != target) {
        gplRangPanel->setParent(target);
        auto *layout = static_cast<QBoxLayout *>(target->layout());
        // Index 1 is below the figure grid of "Kompakt"; index 0 is the top of the other pages,
        // above their frame.
        layout->insertWidget(tab == tabKompakt ? 1 : 0, gplRangPanel);
    }
    // Needed even after a move, since setParent hides a widget in Qt, and also when an earlier tab
    // had hidden the strip.
    gplRangPanel->show();
}

// Creates the frame of a tab on first use and keeps it for later calls. The result is null for
// "Kompakt" and "Erweitert", which have no class name, and when creation fails; a failure is not
// remembered, so the next call tries again. The index is not checked here, so callers must pass a
// valid tab.
TServicesFr *TArtikelDetailNewFr::TabFrame(int tab)
{
    if (fTabFrames[tab])
        return fTabFrames[tab];
    const char *className = kTabFrameClasses[tab];
    if (!className)
        return nullptr;
    TServicesFr *frame = nullptr;
    if (tab == tabOptionen) {
        // Two results come from one call: the interface for binding the handlers and, through the
        // last argument, the frame itself for the layout.
        IArtikelOptionsPanel *panel
                = CreateRegisteredFrame(kArtikelOptionsPanel, fTabPages[tab], frame);
        if (panel) {
            panel->SetOnBestandKorrekturChanged([this] {
                // The article is loaded again before the listener is told, and the listener is
                // optional.
                LoadArtikel(fartnr);
                if (FOnArtikelDataChanged)
                    FOnArtikelDataChanged(nullptr);
            });
            panel->SetOnBruttoSelected(
                    [this](const QVariant &b, const QVariant &r) { PriceChanged(b, r); });
            panel->SetOnShowPreisGruppen([this] { ShowPreisGruppen(); });
            panel->SetOnWebshopClicked([this] { imgWebshopClick(); });
            panel->SetOnWebshopCommandSent(
                    [this](const QString &command) { WebshopCommandSelected(command); });
        }
    } else if (Registered(QString::fromLatin1(className))) {
        frame = TScreenRegistry::Instance().Create(QString::fromLatin1(className), fTabPages[tab]);
    }
    if (!frame)
        return nullptr;
    fTabPages[tab]->layout()->addWidget(frame);
    if (tab == tabProduktinfo)
        BindAnsicht(frame);
    // A new frame takes over the present visibility, because changes made before it existed could
    // not reach it.
    if (auto *secrets = dynamic_cast<ISecrets *>(frame); secrets && tab == tabDetailliert)
        secrets->ToggleSecrets(fSecretsVisible);
    fTabFrames[tab] = frame;
    return frame;
}

// Creates the panel if necessary and passes it the current article with its data set.
void TArtikelDetailNewFr::InitOptionsPanel()
{
    TServicesFr *frame = TabFrame(tabOptionen);
    if (!frame)
        return;
    // The cast is not checked at run time, so the class name, the type id and the cast must all
    // name the same interface.
    static_cast<IArtikelOptionsPanel *>(
            ScreenNameDetail::InitInterface(frame, kArtikelOptionsPanel.ClassName(),
                                            typeid(IArtikelOptionsPanel)))
            ->Init(fartnr, vtArtikel);
}

void TArtikelDetailNewFr::RefreshRangValues()
{
    // The rank figures follow the current statistics group; they load with "Erweitert" only.
    if (TabControl1->currentIndex() != tabErweitert || !fTabPermitted[tabErweitert] || fartnr == 0)
        return;
    // Announced first, then the separate loads follow, all sharing fLoad.
    Q_EMIT RangValuesRequested();
    LoadChartAbverkaufsquote(fLoad);
    LoadStatData(fLoad);
    LoadRangData(fLoad);
    LoadRW(fLoad);
    LoadUmsatzHistChart(fLoad);
}

// --- Statistics groups ----------------------------------------------------------------------

void TArtikelDetailNewFr::LoadStatGrpCombo()
{
    if (!ArtikelSettingsDM)
        return;
    // Clearing and filling would otherwise emit index changes, and comboStatsChange would write a
    // group back to the settings that the user never chose.
    const QSignalBlocker block(comboStats);
    comboStats->clear();
    const QString current = ArtikelSettingsDM->GetCurrentStatGrp().GetAsString();
    // If no group matches the current one, the first entry is selected.
    int selected = 0;
    for (const TStatGroup &group : ArtikelSettingsDM->GetStatGroups()) {
        // The count before adding is the index the new entry will get: for the third group it is
        // 2.
        if (group.GetAsString() == current)
            selected = comboStats->count();
        // The text form is stored with the entry, because comboStatsChange rebuilds the group from
        // it.
        comboStats->addItem(group.GrpName + QLatin1Char(' ') + group.TageName, group.GetAsString());
    }
    comboStats->setCurrentIndex(selected);
    // From here on changes of the selection are taken as the user's.
    fStatsComboLoaded = true;
}

// Makes the chosen group the current one and renews the figures that depend on it. An index of -1,
// as in an empty box, is ignored.
void TArtikelDetailNewFr::comboStatsChange()
{
    if (!fStatsComboLoaded || !ArtikelSettingsDM || comboStats->currentIndex() < 0)
        return;
    // If another tab is on show, RefreshRangValues returns at once; the cleared flag then makes
    // "Erweitert" load for the new group when it is next opened.
    ftabloadedArray[tabErweitert] = false;
    fChartsLoaded = false;
    // Has to happen before the refresh, which loads the figures for the group held in the
    // settings.
    ArtikelSettingsDM->SetCurrentStatGrp(
            TStatGroup::CreateFrom(comboStats->currentData().toString()));
    RefreshRangValues();
}
