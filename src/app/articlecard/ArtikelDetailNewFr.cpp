/*
 * Builds the article card, a header above a row of tabs, and fills it for one article at a time.
 * The constructor makes the widgets, hides the tabs the user has no right to and picks the one to
 * open; LoadArtikel then starts a separate server call for each group of figures. It takes a new
 * number in fLoad, by which late answers for another article are dropped. ShowArtikel writes the
 * article's row to the labels and keeps its figures and group for the commands that open other
 * screens. Swipes, arrow keys and taps arrive through event and eventFilter.
 */
#include "app/articlecard/ArtikelDetailNewFr.h"

#include "api/ClientModule2.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/ArtikelCardCharts.h"
#include "app/articlecard/ArtstBrutSignPostFr.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelListenFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/SwipeInput.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The result of the picture query: the ids of the article's pictures and its thumbnail.
struct TImagesResult
{
    // One row per picture with its id in the field "image"; null or no rows means that the article
    // has no pictures.
    std::unique_ptr<MemTable> ids;
    QString thumbnail;
};

struct TArtikelResult
{
    // The row of the one article asked for. ShowArtikel reads it first, then it is copied to
    // vtArtikel for the options panel and the picture preview.
    std::unique_ptr<MemTable> table;
};

// The tabs in their order, with caption and the right that shows them.
struct TTabInfo
{
    const char *caption;
    const char *right;
};
// The position in this array is the tab's index everywhere: in fTabPages, in fTabPermitted and in
// the constants such as tabProduktinfo. A new or moved entry must keep both orders alike. An entry
// too few still compiles and leaves null captions and rights.
constexpr std::array<TTabInfo, TArtikelDetailNewFr::kTabCount> kTabs{{
        {"Kompakt", "ArtikelstammKompakt"},
        {"Erweitert", "ArtikelstammErweitert"},
        {"Detailliert", "ArtikelstammDetailliert"},
        {"Produktinformation", "ArtikelstammProduktinformation"},
        {"Artikelblatt", "ArtikelstammWebArtikelBlatt"},
        {"Optionen", "ArtikelstammOptionen"},
}};

// The fallback is used only when the property does not exist. Other exceptions pass on to the
// caller.
bool GlobalBool(const char *key, bool fallback)
{
    try {
        return TServicesFr::Host().GetGlobalProperty(QString::fromLatin1(key)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
        return fallback;
    }
}

// An empty or fully transparent colour removes the style sheet, so a label that is used again for
// the next article loses its old badge look. Otherwise the text colour is chosen to be readable on
// the fill.
void SetFill(QLabel *label, const QString &argb)
{
    const QColor fill = argb.isEmpty() ? QColor(Qt::transparent) : QColor(argb);
    if (fill.alpha() == 0) {
        label->setStyleSheet(QString());
        return;
    }
    const QColor text = Style::ReadableTextOn(fill);
    label->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border-radius: 3px;")
                                 .arg(fill.name(QColor::HexArgb), text.name()));
}

// Both cases set a colour, since the labels are used again: without the second one a label would
// stay in the negative colour after the next article.
void SetNegative(QLabel *label, bool negative)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     negative ? ArticleCardStyle::NegativeText() : Style::Palette().windowText);
    label->setPalette(palette);
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A button that shows only its picture; the hint says in words what it does.
QToolButton *NewIcon(QWidget *parent, const QString &name, const QString &picture,
                     const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    const int size = Style::Metrics().touchTarget;
    button->setMinimumSize(size, size);
    button->setIconSize(QSize(ArticleCardStyle::kIconSize, ArticleCardStyle::kIconSize));
    // Without SourcesDM the button stays without a picture but keeps its size, hint and click.
    if (SourcesDM)
        button->setIcon(QIcon(SourcesDM->GetSourceBitmap(picture)));
    return button;
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------

TArtikelDetailNewFr::TArtikelDetailNewFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // The order below matters. The pages must have their cells before ToggleSecrets and
    // LoadArtikel look them up with at(), which throws for a missing caption, and the rights must
    // be known before the opening tab is chosen.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The article search box: a search from here goes back to the search that opened the card.
    fSearchBar = new QWidget(this);
    fSearchBar->setObjectName(QStringLiteral("RSearch"));
    fSearchBar->hide();
    auto *searchLayout = new QVBoxLayout(fSearchBar);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    fSearchBox = new TArtikelSearchBoxFr(fSearchBar);
    searchLayout->addWidget(fSearchBox);
    fSearchBox->SetOnSearchArtikel([this](const QString &text, const QString &kriterium) {
        if (fOnSearchArtikel)
            fOnSearchArtikel(text, kriterium);
    });
    fSearchBox->SetOnArtikelBaumClicked([this] {
        if (fOnArtikelBaumClicked)
            fOnArtikelBaumClicked();
    });
    layout->addWidget(fSearchBar);
    BuildHeader(this);
    layout->addWidget(RMainInfo);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->tabBar()->setExpanding(true);
    TabControl1->tabBar()->setMinimumHeight(Style::Metrics().touchTarget);
    for (int i = 0; i < kTabCount; ++i) {
        fTabPages[i] = new QWidget(TabControl1);
        fTabPages[i]->setObjectName(QStringLiteral("TabAnsicht%1").arg(i + 1));
        auto *pageLayout = new QVBoxLayout(fTabPages[i]);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        TabControl1->addTab(fTabPages[i], QString::fromUtf8(kTabs[i].caption));
    }
    BuildKompakt(fTabPages[tabKompakt]);
    BuildErweitert(fTabPages[tabErweitert]);
    layout->addWidget(TabControl1, 1);

    UpdateLayoutBySecurity();
    fHideSearchPanel = false;
    BuildPopovers();
    // The confidential figures start hidden when the property is not set.
    ToggleSecrets(GlobalBool(GlobalProperty::kRohDBVisibility, false));
    InitCharts();
    ApplyDeviceLayout();
    ResetIsLoadedTabChecks();
    fgroupnr = -1;

    // The next card opens on the tab chosen last; a tab the user may not see falls back to the
    // first one that is permitted, so no hidden content is activated or loaded.
    int active = ArtikelSettingsDM ? ArtikelSettingsDM->ActiveDetailTab : 0;
    if (active < 0 || active >= kTabCount || !fTabPermitted[active]) {
        active = -1;
        for (int i = 0; i < kTabCount && active < 0; ++i)
            if (fTabPermitted[i])
                active = i;
    }
    if (active >= 0) {
        // The start tab is set silently, and the change handler is connected only further down.
        // Its content is loaded by LoadArtikel, which calls TabControl1Change itself once there is
        // an article.
        const QSignalBlocker block(TabControl1);
        TabControl1->setCurrentIndex(active);
    }
    // Without any permitted tab only the header shows.
    TabControl1->setVisible(active >= 0);
    MoveRangPanel(TabControl1->currentIndex());
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] { TabControl1Change(); });

    LoadStatGrpCombo();
    fChartsLoaded = false;
    SwipeInput::Grab(this);
}

TArtikelDetailNewFr::~TArtikelDetailNewFr() = default;

// Makes a plain widget react to a tap. A second call for the same widget replaces the action; the
// filter then simply is installed again. The widget must live as long as the entry is to work, as
// the map is keyed by its address.
void TArtikelDetailNewFr::OnTap(QWidget *target, std::function<void()> action)
{
    fTaps[target] = std::move(action);
    target->installEventFilter(this);
}

// Sees the events of the widgets given to OnTap and of the zig-zag target. The zig-zag is only
// watched: its events go on to the tap check and to the widget.
bool TArtikelDetailNewFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fZigZag.target)
        TrackZigZag(event);
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto it = fTaps.find(watched);
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release outside the widget is no tap, so the user can slide the finger off to call it
        // off.
        if (it != fTaps.end() && widget && widget->rect().contains(mouse->position().toPoint())) {
            // The action is copied before it runs, so it stays whole even if it replaces its own
            // entry in fTaps. A tap that was handled is not passed on to the widget.
            const std::function<void()> action = it->second;
            action();
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// Turns finished swipes and arrow keys into the card's own directions and lets Swipe do the work.
// What Swipe returns is written into the event by SetUsed.
bool TArtikelDetailNewFr::event(QEvent *e)
{
    if (const std::optional<SwipeInput::TDirection> swipe = SwipeInput::Finished(e)) {
        TSwipe direction = TSwipe::Left;
        switch (*swipe) {
        case SwipeInput::TDirection::Left:
            direction = TSwipe::Left;
            break;
        case SwipeInput::TDirection::Right:
            direction = TSwipe::Right;
            break;
        case SwipeInput::TDirection::Up:
            direction = TSwipe::Up;
            break;
        case SwipeInput::TDirection::Down:
            direction = TSwipe::Down;
            break;
        }
        SwipeInput::SetUsed(e, Swipe(direction));
        return true;
    }
    // On a PC the arrow keys turn: through the opener's list where a vertical swipe does, else
    // from tab to tab.
    if (const std::optional<bool> forward = SwipeInput::ArrowTurn(e)) {
        // With more than one article, forward means Up, the next article; with one or none it
        // means Left, the next tab. Backward is Down or Right accordingly.
        const bool list = fArtNrArray.size() > 1;
        const TSwipe direction = *forward ? (list ? TSwipe::Up : TSwipe::Left)
                                          : (list ? TSwipe::Down : TSwipe::Right);
        SwipeInput::SetUsed(e, Swipe(direction));
        return true;
    }
    return TVelkoraFr::event(e);
}

void TArtikelDetailNewFr::BuildHeader(QWidget *parent)
{
    RMainInfo = new QWidget(parent);
    RMainInfo->setObjectName(QStringLiteral("RMainInfo"));
    auto *row = new QHBoxLayout(RMainInfo);
    row->setContentsMargins(6, 4, 6, 4);

    RCaptions = new QWidget(RMainInfo);
    RCaptions->setObjectName(QStringLiteral("RCaptions"));
    auto *captions = new QVBoxLayout(RCaptions);
    captions->setContentsMargins(0, 0, 0, 0);
    captions->setSpacing(1);
    lblInfo = NewLabel(RCaptions, QStringLiteral("lblInfo"));
    lblName = NewLabel(RCaptions, QStringLiteral("lblName"));
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblName->setWordWrap(true);
    lblFarbe = NewLabel(RCaptions, QStringLiteral("lblFarbe"));
    lblGroup = NewLabel(RCaptions, QStringLiteral("lblGroup"));
    lblSortiment = NewLabel(RCaptions, QStringLiteral("lblSortiment"));
    for (QLabel *label : {lblInfo, lblName, lblFarbe, lblGroup, lblSortiment})
        captions->addWidget(label);
    auto *badges = new QHBoxLayout;
    lblV = NewLabel(RCaptions, QStringLiteral("lblV"));
    lblR = NewLabel(RCaptions, QStringLiteral("lblR"));
    lblB = NewLabel(RCaptions, QStringLiteral("lblB"));
    for (QLabel *label : {lblV, lblR, lblB}) {
        label->setContentsMargins(4, 1, 4, 1);
        badges->addWidget(label);
    }
    badges->addStretch(1);
    captions->addLayout(badges);
    captions->addStretch(1);
    row->addWidget(RCaptions, 2);
    // The group is read when the tap comes and not now, so the tap leads to the group of the
    // article shown then. It needs a card opened from the search.
    OnTap(RCaptions, [this] {
        if (fOnShowWG && SearchBarAvailable())
            fOnShowWG(fgroupnr, fGroupName, QString());
    });

    auto *content = new QWidget(RMainInfo);
    content->setObjectName(QStringLiteral("RContent"));
    auto *right = new QVBoxLayout(content);
    right->setContentsMargins(0, 0, 0, 0);
    lblBigPrice = NewLabel(content, QStringLiteral("lblBigPrice"));
    lblBigPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(lblBigPrice, 1);
    auto *icons = new QHBoxLayout;
    icons->addStretch(1);
    Image2 = NewLabel(content, QStringLiteral("Image2"));
    const int touch = Style::Metrics().touchTarget;
    Image2->setFixedSize(touch, touch);
    Image2->setScaledContents(true);
    Image2->hide();
    // The check keeps the tap from making a hidden tab current, which would load content the user
    // has no right to see.
    OnTap(Image2, [this] {
        if (fTabPermitted[tabProduktinfo])
            TabControl1->setCurrentIndex(tabProduktinfo);
    });
    icons->addWidget(Image2);
    imgWebshop = NewIcon(content, QStringLiteral("imgWebshop"),
                         QStringLiteral("shopping_cart_full"), QStringLiteral("Webshop"));
    connect(imgWebshop, &QToolButton::clicked, this, [this] { ShowURLCommands(); });
    icons->addWidget(imgWebshop);
    REPOP = new QWidget(content);
    REPOP->setObjectName(QStringLiteral("REPOP"));
    auto *epop = new QHBoxLayout(REPOP);
    epop->setContentsMargins(0, 0, 0, 0);
    imgEPOP = NewIcon(REPOP, QStringLiteral("imgEPOP"), QStringLiteral("flatscreen_tv_information"),
                      QStringLiteral("Preisschilder blinken lassen"));
    epop->addWidget(imgEPOP);
    REPOP->hide();
    connect(imgEPOP, &QToolButton::clicked, this, [this] {
        // The number is copied at the click, so the labels of this article blink even if the user
        // turns to the next one before the call runs.
        const int artnr = fartnr;
        // The labels only blink; nothing follows when the server has passed the order on.
        Call<TVarObj>(
                [artnr](int) {
                    ClientModule2->GetCommonMethodsDMClient()->EPOP_BlinkArtNr(artnr, 6, QString());
                    return std::make_unique<TVarObj>();
                },
                {}, QStringLiteral("EPOP_Blink"));
    });
    icons->addWidget(REPOP);
    right->addLayout(icons);
    row->addWidget(content, 1);
}

// Makes the two popovers as children of the card outside its layout. They lie above the other
// widgets, so ShowSignPost and ShowURLCommands place and raise them each time they open.
void TArtikelDetailNewFr::BuildPopovers()
{
    // The signpost beside the gross price.
    FMV = new QFrame(this);
    FMV->setObjectName(QStringLiteral("FMV"));
    static_cast<QFrame *>(FMV)->setFrameShape(QFrame::StyledPanel);
    FMV->setAutoFillBackground(true);
    auto *mvLayout = new QVBoxLayout(FMV);
    mvLayout->setContentsMargins(1, 1, 1, 1);
    FArtstBrutSignPostFr = new TArtstBrutSignPostFr(FMV);
    mvLayout->addWidget(FArtstBrutSignPostFr);
    FArtstBrutSignPostFr->SetOnItemSelected([this](QObject *) { FMV->hide(); });
    FArtstBrutSignPostFr->SetOnPreisGruppenClicked([this] { ShowPreisGruppen(); });
    FMV->resize(ArticleCardStyle::kPopoverWidth, ArticleCardStyle::kSignPostHeight);
    FMV->hide();

    // The article-page commands under the web-shop icon.
    FMVURLCommand = new QFrame(this);
    FMVURLCommand->setObjectName(QStringLiteral("FMVURLCommand"));
    static_cast<QFrame *>(FMVURLCommand)->setFrameShape(QFrame::StyledPanel);
    FMVURLCommand->setAutoFillBackground(true);
    auto *cmdLayout = new QVBoxLayout(FMVURLCommand);
    cmdLayout->setContentsMargins(1, 1, 1, 1);
    FURLCommandFr = new TCustomSelOnlyImageFr(FMVURLCommand);
    FURLCommandFr->Init(true);
    cmdLayout->addWidget(FURLCommandFr);
    FURLCommandFr->SetOnItemClicked([this](const QVariant &value) { CommandSelected(value); });
    // The list must be initialised before its height is asked. The 2 pixels are the layout's
    // margins, one above and one below.
    FMVURLCommand->resize(ArticleCardStyle::kPopoverWidth, FURLCommandFr->RealHeight() + 2);
    FMVURLCommand->hide();
}

// Reads the rights once, when the card is built. Without DAAL no tab is permitted and only the
// header shows. fTabPermitted is kept because the swipes, the picture tap and the choice of the
// start tab ask it later.
void TArtikelDetailNewFr::UpdateLayoutBySecurity()
{
    for (int i = 0; i < kTabCount; ++i) {
        fTabPermitted[i] = DAAL && DAAL->HasAccess(QString::fromLatin1(kTabs[i].right));
        TabControl1->setTabVisible(i, fTabPermitted[i]);
    }
}

// Sets sizes and fonts for a phone or a tablet; without a main form the card counts as on a
// tablet. It sets fixed values and adds nothing up, so resizeEvent can call it as often as needed.
void TArtikelDetailNewFr::ApplyDeviceLayout()
{
    const bool tablet = NewLoginF ? NewLoginF->IsTablet() : true;
    const ArticleCardStyle::THeaderMetrics m
            = tablet ? ArticleCardStyle::Tablet() : ArticleCardStyle::Phone();
    const int formWidth = NewLoginF ? NewLoginF->RealWidth() : width();
    if (auto *content = RMainInfo->findChild<QWidget *>(QStringLiteral("RContent")))
        content->setFixedWidth(std::max(formWidth / 3, Style::Metrics().touchTarget * 3));
    // The strip is never lower than its search box needs (a finger-sized edit and buttons).
    fSearchBar->setFixedHeight(
            std::max(m.searchBarHeight, fSearchBar->layout()->minimumSize().height()));
    RMainInfo->setMinimumHeight(m.headerHeight);
    QFont price = lblBigPrice->font();
    price.setPointSize(m.bigPricePointSize);
    price.setBold(true);
    lblBigPrice->setFont(price);
    // A size of 0 means that the name keeps the font it was built with.
    if (m.namePointSize > 0) {
        QFont name = lblName->font();
        name.setPointSize(m.namePointSize);
        lblName->setFont(name);
    }
}

void TArtikelDetailNewFr::resizeEvent(QResizeEvent *e)
{
    TVelkoraFr::resizeEvent(e);
    ApplyDeviceLayout();
}

// --- Opening and loading -----------------------------------------------------------------------

void TArtikelDetailNewFr::Init(const QList<int> &artnrarray, int artnrindex)
{
    // Only remembers the opener's list and the place in it; nothing is loaded until LoadArtikel is
    // called. The list also decides whether the search strip shows and whether a vertical swipe
    // turns between articles.
    fArtNrArray = artnrarray;
    fArtNrIndex = artnrindex;
}

// A card opened without a list has no search to go back to. The commands that lead into the search
// ask this too, so they fall away together with the strip.
bool TArtikelDetailNewFr::SearchBarAvailable() const
{
    return !fArtNrArray.isEmpty() && !fHideSearchPanel;
}

// Opens an article on the card, also when the same one is loaded again after a price change. The
// calls started here are independent and may be answered in any order, so each answer checks the
// load number by itself and fills only its own part.
void TArtikelDetailNewFr::LoadArtikel(int artnr)
{
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->ArtNrLastCalled = artnr;
    fartnr = artnr;
    // From here on the answers of earlier loads no longer count. The number and not the article
    // decides, so a second load of the same article also outdates the first.
    const quint64 load = ++fLoad;
    // The action panel must never get the new article number with the last article's row: it
    // gets the row when this article's data arrive.
    vtArtikel.Close();

    Call<TVarObj>(
            [artnr](int) {
                auto result = std::make_unique<TVarObj>();
                ClientModule2->GetArtikelMethodsDMClient()->ArtikelEPOP(artnr, result->valBool);
                return result;
            },
            [this, load](TVarObj *result) {
                if (Current(load))
                    REPOP->setVisible(result->valBool);
            },
            QStringLiteral("ArtDetail ArtikelEPOP"));

    TabControl1Change();
    FArtstBrutSignPostFr->Init(artnr);
    // The chooser always describes the shown article; it opens nothing now.
    if (FWebshopURLFr)
        LoadWebshopURL(false);
    fSearchBar->setVisible(SearchBarAvailable());
    // The rank cells lead to the group's ranking in the search, which only a card opened from
    // the search has.
    for (const char *rank : {"Top U", "Top R", "Top M"})
        if (QToolButton *icon = fKompakt.at(QString::fromUtf8(rank)).icon)
            icon->setVisible(SearchBarAvailable() && fOnShowGB);
    // The box loads its criteria once, the first time it shows.
    if (SearchBarAvailable() && !fSearchBoxInitialized) {
        fSearchBoxInitialized = true;
        fSearchBox->Init(QString(), false);
    }
    ResetIsLoadedTabChecks();
    // The last article's picture goes at once. The answer shows the label again only when a
    // thumbnail came and could be decoded.
    Image2->hide();

    Call<TImagesResult>(
            [artnr](int) {
                auto result = std::make_unique<TImagesResult>();
                result->ids = ClientModule2->GetArtikelMethodsDMClient()->ArtikelImages2(
                        artnr, 100, 100, result->thumbnail);
                return result;
            },
            [this, load](TImagesResult *result) {
                if (!Current(load) || !result->ids || result->ids->RecordCount() == 0)
                    return;
                fimages.clear();
                // The ids are taken over before the thumbnail is looked at, so an article without
                // a thumbnail still has its list of pictures.
                MemTable &ids = *result->ids;
                for (ids.First(); !ids.Eof(); ids.Next())
                    fimages.append(ids.FieldByName(QStringLiteral("image")).AsString());
                if (result->thumbnail.isEmpty())
                    return;
                QPixmap picture;
                if (picture.loadFromData(THelperStrings::CreateStreamFrom(result->thumbnail))) {
                    Image2->setPixmap(picture);
                    Image2->show();
                }
            },
            QStringLiteral("ArtDetail ArtikelImages"));

    Call<TArtikelResult>(
            [artnr](int) {
                auto result = std::make_unique<TArtikelResult>();
                const auto list = TIntegerArray::CreateFrom({artnr});
                result->table
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelInclDB(list.get());
                return result;
            },
            [this, load](TArtikelResult *result) {
                if (!Current(load) || !result->table || result->table->RecordCount() == 0)
                    return;
                // ShowArtikel comes first because it sets the group and the figures of this
                // article, which are then up to date for what follows.
                ShowArtikel(*result->table);
                LoadCharts(GlobalBool(GlobalProperty::kChartsOrderByBrutto, false));
                ftabloadedArray[tabProduktinfo] = false;
                vtArtikel.CopyFrom(*result->table);
                vtArtikel.First();
                // When the options tab was opened before the row came, vtArtikel was still closed.
                // The panel is therefore set up here, after the row has been copied.
                if (TabControl1->currentIndex() == tabOptionen && fTabPermitted[tabOptionen])
                    InitOptionsPanel();
            },
            QStringLiteral("ArtDetail ArtikelDataSet"));

    // Both get the same load number as the calls above, so the rank figures are dropped together
    // with them when the user moves on.
    LoadStatData(load);
    LoadRangData(load);
}

// Sets text and colour of a badge. The text comes from the caller, because some badges carry a
// letter before the number, such as "R2", and a reset passes none. A cell without a badge is
// allowed and does nothing.
void TArtikelDetailNewFr::ShowQuintile(QLabel *badge, int quintile, const QString &text)
{
    if (!badge)
        return;
    badge->setText(text);
    SetFill(badge, ArtikelCardFigures::QuintileFill(quintile));
}

// Writes one row to the header, both tabs' cells, the price box and the rank strip. The texts and
// colours are worked out by FromRow; here they are only handed out, so a figure that appears in
// several places reads the same everywhere.
void TArtikelDetailNewFr::ShowArtikel(const MemTable &data)
{
    const TArtikelCardFigures f
            = ArtikelCardFigures::FromRow(data, fartnr, TDataSnapAccessDM::CurrencySymbol());
    // The figures are kept because MerkListeSelected needs name, make and price. The group goes to
    // the search, the price groups and the charts; until the first row has come fgroupnr is -1.
    fFigures = f;
    fgroupnr = f.gruppennr;
    fGroupName = f.gruppenbez;
    fSortiment = f.sortiment;

    lblInfo->setText(f.infoLine);
    lblName->setText(f.nameLine);
    lblFarbe->setText(f.farbe);
    lblGroup->setText(f.groupLine);
    lblSortiment->setText(f.sortiment);
    lblV->setText(f.badgeV);
    SetFill(lblV, f.fillV);
    lblR->setText(f.badgeR);
    SetFill(lblR, f.fillR);
    lblB->setText(f.badgeB);
    SetFill(lblB, f.fillB);
    lblBigPrice->setText(f.brutto);

    // Looks a cell up by its caption, which must match the one used when the cell was built: at()
    // throws for an unknown caption.
    const auto value = [](std::map<QString, TCell> &cells, const char *caption) -> QLabel * {
        return cells.at(QString::fromUtf8(caption)).value;
    };
    value(fKompakt, "Reserviert")->setText(f.reserviert);
    value(fKompakt, "Bestand")->setText(f.bestand);
    SetNegative(value(fKompakt, "Bestand"), f.bestandNegative);
    value(fKompakt, "Verfügbar")->setText(f.verfbestand);
    SetNegative(value(fKompakt, "Verfügbar"), f.verfNegative);
    value(fKompakt, "Bestellt")->setText(f.bestellt);
    value(fKompakt, "VM 90")->setText(f.vm90);
    ShowQuintile(fKompakt.at(QStringLiteral("Bestand")).badge, f.qdb, QString::number(f.qdb));

    value(fErweitert, "Bestand")->setText(f.bestand);
    value(fErweitert, "Verfügbar")->setText(f.verfbestand);
    value(fErweitert, "Bestellt")->setText(f.bestellt);
    value(fErweitert, "Brutto")->setText(f.brutto);
    ShowQuintile(fErweitert.at(QStringLiteral("Brutto")).badge, f.qpreis,
                 QString::number(f.qpreis));
    // The confidential figures are written whether they are visible or not. ToggleSecrets can
    // therefore show them later without loading anything.
    value(fErweitert, "Rohertrag")->setText(f.rohertrag);
    ShowQuintile(fErweitert.at(QStringLiteral("Rohertrag")).badge, f.qrohertrag,
                 QString::number(f.qrohertrag));
    value(fErweitert, "DB")->setText(f.db);
    ShowQuintile(fErweitert.at(QStringLiteral("DB")).badge, f.qdb, QString::number(f.qdb));
    value(fErweitert, "Prov")->setText(f.praemie);
    value(fErweitert, "LBA")->setText(f.lba);
    value(fErweitert, "VM 90")->setText(f.vm90);
    QLabel *akBadge = fErweitert.at(QStringLiteral("LBA")).badge;
    // An article without an age class gets an empty badge without colour; the strip below shows a
    // bare "AK" for it.
    akBadge->setText(f.altersklasse ? QString::number(*f.altersklasse) : QString());
    SetFill(akBadge, f.altersklasse ? f.akFill : QString());

    // Price box and the margin box of "Kompakt".
    ShowQuintile(lblPreisBadge, f.qpreis, QString::number(f.qpreis));
    lblStatt->setText(QStringLiteral("Statt ") + f.normalbrutto);
    // The old price and the saving show or hide together, by the same flag.
    lblStatt->setVisible(f.showStatt);
    lblPreis->setText(f.brutto);
    lblErsparnis->setText(QStringLiteral("Ersparnis ") + f.ersparnis);
    lblErsparnis->setVisible(f.showStatt);
    lblRohDB->setText(f.db + QStringLiteral(" / ") + f.rohertrag);
    // The label holds two figures but has one colour, so one negative figure is enough to mark
    // both.
    SetNegative(lblRohDB, f.dbNegative || f.rohertragNegative);

    // The compact rank strip.
    ShowQuintile(fRangCodes[0], f.qrohertrag, QStringLiteral("R") + QString::number(f.qrohertrag));
    ShowQuintile(fRangCodes[1], f.qdb, QStringLiteral("D") + QString::number(f.qdb));
    fRangCodes[2]->setText(f.stripDb);
    fRangCodes[3]->setText(f.runOut);
    fRangCodes[4]->setText(f.stripPraemie);
    fRangCodes[5]->setText(f.altersklasse ? QStringLiteral("AK") + QString::number(*f.altersklasse)
                                          : QStringLiteral("AK"));
    SetFill(fRangCodes[5], f.altersklasse ? f.akFill : QString());

    // The central warehouse's availability.
    const bool known = !f.stockPicture.isEmpty();
    // The second arg fills both places of %2: a picture named "a" with a size of 24 is asked for
    // as "a 24x24".
    if (known && SourcesDM)
        lblStockPicture->setPixmap(
                SourcesDM->GetSourceBitmap(QStringLiteral("%1 %2x%2")
                                                   .arg(f.stockPicture)
                                                   .arg(ArticleCardStyle::kStockPictureSize)));
    // Without a known availability both the picture and its caption go, so nothing is left over
    // from the last article.
    lblStockPicture->setVisible(known);
    lblKorvanis->setVisible(known);
}

// --- Header button, back step, side panel ------------------------------------------------------

void TArtikelDetailNewFr::InitSpecButt(QAbstractButton *Button)
{
    Button->setText(QString());
    Button->setToolTip(QStringLiteral("Artikellisten"));
    if (SourcesDM)
        Button->setIcon(QIcon(SourcesDM->GetSourceBitmap(50)));
}

// Opens the article lists over the card. Both lists share one handler: a chosen article closes the
// lists and is loaded into this card.
void TArtikelDetailNewFr::SpecButtClicked(QAbstractButton *)
{
    auto *listen = new TArtikelListenFr(this);
    // The lists can outlive the card, so the handler holds a QPointer and does nothing once the
    // card is gone.
    const auto chosen = [self = QPointer<TArtikelDetailNewFr>(this)](int artnr) {
        if (!self)
            return;
        TServicesFr::Host().CloseFree();
        self->LoadArtikel(artnr);
    };
    listen->ArtikelMerkListenFr1->SetOnArtikelSelected(chosen);
    listen->ArtikelListFr1->SetOnArtikelSelected(chosen);
    Host().ShowFrame(listen);
    listen->Init();
}

// Only reports; it leaves the closing to the caller, as both flags go back false. The opener gets
// the index reached by swiping, so it can move its own list to the article shown last.
void TArtikelDetailNewFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->ArtNrLastCalled = QVariant();
    handled = false;
    closeMe = false;
    if (fOnChanged)
        fOnChanged(fArtNrIndex);
}

// Makes a new chooser at each call, with the card as its parent. It shows lists only, and a chosen
// one gets the current article.
QWidget *TArtikelDetailNewFr::GetRightViewFrame()
{
    auto *chooser = new TArtikelMerkListenFr(this);
    chooser->Init(TArtikelMerkListenFr::TMode::OnlyListen);
    chooser->SetOnMerkListeSelected([this](int nr) { MerkListeSelected(nr); });
    return chooser;
}

void TArtikelDetailNewFr::MerkListeSelected(int nr)
{
    // The entry is filled now and copied into both functions. A swipe to another article while the
    // call runs therefore changes neither what the server stores nor what the local list gets, and
    // the answer needs no check of the load number.
    TMerkListArtikel entry;
    entry.ArtNr = fartnr;
    entry.ArtBez = fFigures.artbez;
    entry.Fabrikat = fFigures.fabrikat;
    entry.Brutto = fFigures.brutto;
    Call<TVarObj>(
            [nr, entry](int) {
                ClientModule2->GetArtikelMethodsDMClient()->AddToMerkliste(nr, entry.ArtNr,
                                                                           entry.Menge, QString());
                return std::make_unique<TVarObj>();
            },
            [nr, entry](TVarObj *) {
                // The local list follows the server only once the server has the entry, so a
                // failed call leaves no entry behind that the server never got.
                int index = -1;
                // The list may be missing locally; then the server alone has the entry, and the
                // message still appears.
                if (ArtikelSettingsDM && ArtikelSettingsDM->MerkListen.TryGetListeIndex(nr, index))
                    ArtikelSettingsDM->MerkListen.Listen[index].AddArtikel(entry);
                Host().HideMVRight();
                Questions().ShowMessage(
                        QStringLiteral("Artikel in die ausgewählte Merkliste hinzugefügt"),
                        QStringLiteral("Info"));
            },
            QStringLiteral("AddToMerkliste"));
}

// --- Confidential figures, swipes ---------------------------------------------------------------

void TArtikelDetailNewFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
    fErweitert.at(QStringLiteral("Rohertrag")).frame->setVisible(aIsVisible);
    fErweitert.at(QStringLiteral("DB")).frame->setVisible(aIsVisible);
    RRohDB->setVisible(aIsVisible);
    fRangCodes[2]->setVisible(aIsVisible);
    // The frame of "Detailliert" may not exist yet, as when the constructor calls this. The cast
    // then gives null, as it does for a frame without confidential figures.
    if (auto *secrets = dynamic_cast<ISecrets *>(fTabFrames[tabDetailliert].data()))
        secrets->ToggleSecrets(aIsVisible);
}

// Follows one stroke from press to release. turnX holds the farthest point of the present leg,
// direction its sign, turns the number of changes so far. With a leg of 20, a stroke from 100 to
// 125, back to 100 and on to 130 counts two turns and triggers on release.
void TArtikelDetailNewFr::TrackZigZag(QEvent *event)
{
    // A zig-zag is a stroke that turns back horizontally at least twice, each leg at least a
    // finger wide; anything else is a tap or a scroll.
    const int leg = Style::Metrics().touchTarget / 2;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        fZigZag.pressed = true;
        fZigZag.turnX = static_cast<QMouseEvent *>(event)->position().x();
        fZigZag.direction = 0;
        fZigZag.turns = 0;
        break;
    case QEvent::MouseMove: {
        if (!fZigZag.pressed)
            break;
        const double x = static_cast<QMouseEvent *>(event)->position().x();
        const double dx = x - fZigZag.turnX;
        const int direction = dx > 0 ? 1 : -1;
        // While the finger keeps its direction, turnX moves along to the farthest point, so a turn
        // is measured from there and not from the start of the leg.
        if (direction == fZigZag.direction)
            fZigZag.turnX = direction > 0 ? std::max(fZigZag.turnX, x) : std::min(fZigZag.turnX, x);
        else if (std::abs(dx) >= leg) {
            if (fZigZag.direction != 0)
                ++fZigZag.turns;
            fZigZag.direction = direction;
            fZigZag.turnX = x;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (fZigZag.pressed && fZigZag.turns >= 2)
            BestandZigZag();
        fZigZag.pressed = false;
        break;
    default:
        break;
    }
}

// Acts as if the user had chosen "MainFrame_Secrets" in the main options, so the zig-zag and the
// menu take the same way. Without a host or without that item nothing happens.
void TArtikelDetailNewFr::BestandZigZag()
{
    if (!NewLoginF || !NewLoginF->Host())
        return;
    TMainOptionsFr *options = Host().GetMainOptions();
    QListWidgetItem *item = nullptr;
    if (options && options->TryGetItem(QStringLiteral("MainFrame_Secrets"), item))
        Q_EMIT options->ItemClicked(item);
}

// Turns between articles or tabs. With several articles a vertical swipe belongs to the list: Up
// loads the next one, Down the one before.
bool TArtikelDetailNewFr::Swipe(TSwipe direction)
{
    // A grid that has the focus scrolls with the finger; the card keeps out of its way.
    if (qobject_cast<QAbstractItemView *>(QApplication::focusWidget()))
        return false;
    if (fArtNrArray.size() > 1 && (direction == TSwipe::Up || direction == TSwipe::Down)) {
        if (direction == TSwipe::Up) {
            const int next = fArtNrIndex + 1;
            // An entry of 0 is no article, so the card stays where it is. At the end of the list
            // nothing loads either, but the swipe still counts as handled and does not turn a tab.
            if (next < fArtNrArray.size() && fArtNrArray.at(next) != 0) {
                fArtNrIndex = next;
                LoadArtikel(fArtNrArray.at(next));
            }
        } else if (fArtNrIndex > 0) {
            --fArtNrIndex;
            if (fArtNrArray.at(fArtNrIndex) != 0)
                LoadArtikel(fArtNrArray.at(fArtNrIndex));
        }
        return true;
    }
    // Otherwise a swipe walks through the tabs the user may see.
    const int step = direction == TSwipe::Right ? -1 : 1;
    // Tabs without a right are passed over: with the first and third permitted, a left swipe goes
    // from 0 straight to 2. If none is left in that direction the tab stays. setCurrentIndex runs
    // TabControl1Change through the signal.
    for (int i = TabControl1->currentIndex() + step; i >= 0 && i < kTabCount; i += step) {
        if (fTabPermitted[i]) {
            TabControl1->setCurrentIndex(i);
            break;
        }
    }
    return false;
}

// --- Price steps and other screens ------------------------------------------------------------

void TArtikelDetailNewFr::ShowSignPost()
{
    // The popover hangs under the price but is pushed back to stay inside the card: at 300 wide in
    // a card of 400 its left edge is at most 100. The inner max keeps the upper limit from falling
    // below 0, which std::clamp does not allow.
    const QPoint at = lblBigPrice->mapTo(this, QPoint(0, lblBigPrice->height()));
    FMV->move(std::clamp(at.x(), 0, std::max(0, width() - FMV->width())),
              std::clamp(at.y(), 0, std::max(0, height() - FMV->height())));
    FMV->raise();
    FMV->show();
}

void TArtikelDetailNewFr::ShowURLCommands()
{
    const QPoint at = imgWebshop->mapTo(this, QPoint(0, imgWebshop->height()));
    // The popover's own frame adds a pixel on each side.
    FMVURLCommand->resize(ArticleCardStyle::kPopoverWidth,
                          std::min(FURLCommandFr->RealHeight() + 2, height()));
    FMVURLCommand->move(std::clamp(at.x(), 0, std::max(0, width() - FMVURLCommand->width())),
                        std::clamp(at.y(), 0, std::max(0, height() - FMVURLCommand->height())));
    FMVURLCommand->raise();
    FMVURLCommand->show();
}

// Closes the price screen first, then loads the same article again, so that price, margin and
// badges come fresh from the server. A null price means that nothing was chosen, and the card
// keeps its figures.
void TArtikelDetailNewFr::PriceChanged(const QVariant &brutto, const QVariant &)
{
    Host().CloseFree();
    if (!brutto.isNull())
        LoadArtikel(fartnr);
}

// The signpost is closed before the other screen comes up, so it does not stand open when the user
// returns.
void TArtikelDetailNewFr::ShowPreisGruppen()
{
    FMV->hide();
    if (fOnShowPreisGruppen)
        fOnShowPreisGruppen(fgroupnr, fGroupName);
}

// Opens a screen known only by its class name and gives it the value if it is an IFrameDetail.
// Another kind of screen opens without it.
void TArtikelDetailNewFr::OpenByClass(const QString &className, int value)
{
    Host().OpenFrame(className, [value](TServicesFr *screen) {
        if (auto *detail = dynamic_cast<IFrameDetail *>(screen))
            detail->Init(value);
    });
}

// Opens the calculation for the shown article. The article number is copied for the screen's
// start, while the price comes back much later, when the card may be gone; the QPointer covers
// that.
void TArtikelDetailNewFr::OpenKalkulation()
{
    QPointer<TArtikelDetailNewFr> self(this);
    const int artnr = fartnr;
    Host().Open<IArtikelKalkulation>(
            kArtikelKalkulationScreen, [self, artnr](IArtikelKalkulation &screen) {
                screen.SetShouldSaveToServer(true);
                screen.Init(artnr, 0, 0);
                screen.SetOnBruttoSelected([self](const QVariant &b, const QVariant &r) {
                    if (self)
                        self->PriceChanged(b, r);
                });
            });
}

// Needs both a listener and a card from the search, the same condition under which LoadArtikel
// shows the icons of the rank cells. The chosen statistics group goes along as the index of the
// combo box.
void TArtikelDetailNewFr::ShowGB(TRangUmsatzTyp typ)
{
    if (!fOnShowGB || !SearchBarAvailable())
        return;
    fOnShowGB(fgroupnr, fGroupName, comboStats->currentIndex(), typ);
}

// Unlike ShowGB this asks only for a listener; the search strip plays no part.
void TArtikelDetailNewFr::ShowSortedWG(TArtikelOrderByField orderby)
{
    if (FOnShowSortedWGArtikel)
        FOnShowSortedWGArtikel(fgroupnr, fGroupName, orderby);
}

// Opens the statistics charts of the article's group. As long as no row has arrived fgroupnr is -1
// and there is no group to show, so the user gets a message instead.
void TArtikelDetailNewFr::Layout30Click()
{
    if (fgroupnr == -1) {
        Questions().ShowMessage(QStringLiteral("Artikel data not loaded yet.."),
                                QStringLiteral("Info"));
        return;
    }
    // The numbers are copied to locals so that the function given to Open holds values and not the
    // card.
    const int groupnr = fgroupnr;
    const int artnr = fartnr;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    const auto tage = TArtikelrankingTage(
            ArtikelSettingsDM ? ArtikelSettingsDM->GetCurrentStatGrp().tageid : 3);
    Host().Open<IArtStatChartsScreen>(kArtStatChartsScreen, [=](IArtStatChartsScreen &screen) {
        screen.Init(TGruppenLevelAllesGruppe::glagGruppe, groupnr, filiale, tage, artnr);
    });
}
