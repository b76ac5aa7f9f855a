/*
 * Shows an article's pictures, texts, stock, properties and web links, side by side on a tablet
 * and as four switchable views on a phone. The constructor builds the widgets for both; Init then
 * sets the article, raises the load number fload and starts the server calls, whose replies are
 * dropped when a newer Init has raised it again. Properties and links are loaded only when their
 * tab is first opened. On a phone ShowPhoneView decides what is visible, and it works by switching
 * the same tab widget the tablet shows.
 */
#include "app/articlecard/ArtikelAnsichtFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "app/articlecard/ArtikelBlattFr.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "app/articlecard/PanelSupport.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/article/ArtikelEigenschaftenFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/article/BestaendeFr.h"
#include "gui/blocks/lists/ImageGalleryFr.h"
#include "gui/blocks/lists/ImagePreviewFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "shared/BaseDSShared.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGalleryHeight = 100;
// Width of the link list per character of the longest link name.
constexpr int kLinkCharWidth = 12;

// The position is the TPhoneView value: the constructor casts the button's index to the view it
// opens.
const char *const kPhoneViews[] = {"Bilder", "Marketingtexte", "Produktinfo.", "Eigenschaften"};
// The phone's tab buttons: the text tabs' names, short enough for a phone's width.
const char *const kPhoneTabs[] = {"Produktinfo", "Zusatzinfo", "Eigensch.", "Internet"};

// Carries the table of a server call from the fetching lambda to the one that fills the widgets.
struct TTable
{
    std::unique_ptr<MemTable> table;
};

// Carries the three results of the ArtikelTexte call that are shown: the long texts by type, the
// marketing lines and the additional text as HTML.
struct TTexte
{
    std::unique_ptr<MemTable> langtexte;
    std::unique_ptr<MemTable> marketingtexte;
    QString langtexthtml;
};

struct TProduktInfo
{
    QString html;
};

// A web page frame made through the registry as a child; null where there is none.
QWidget *NewPage(QWidget *parent, QLayout *layout)
{
    // Starts as null and is filled only when the registry can make the screen. Callers keep the
    // returned pointer and have to test it before use.
    TServicesFr *frame = nullptr;
    CreateRegisteredFrame(kWebpageScreen, parent, frame);
    if (frame)
        layout->addWidget(frame);
    return frame;
}

} // namespace

TArtikelAnsichtFr::TArtikelAnsichtFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // Without a login object the frame counts as a tablet. The value is taken once, so the choice
    // holds for the frame's lifetime.
    fphone = NewLoginF ? !NewLoginF->IsTablet() : false;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Phone: the switch bar of the four views.
    rctSwitchBar = new QWidget(this);
    rctSwitchBar->setObjectName(QStringLiteral("rctSwitchBar"));
    auto *switches = new QHBoxLayout(rctSwitchBar);
    switches->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        QPushButton *b
                = PanelSupport::NewTouchButton(rctSwitchBar, QStringLiteral("btnView%1").arg(i),
                                               QString::fromUtf8(kPhoneViews[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { ShowPhoneView(TPhoneView(i)); });
        switches->addWidget(b);
    }
    // Stays hidden on a tablet; Init shows it on a phone.
    rctSwitchBar->hide();
    outer->addWidget(rctSwitchBar);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The pictures and the marketing texts.
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *pictures = new QHBoxLayout(Panel4);
    pictures->setContentsMargins(0, 0, 0, 0);
    ImagePreviewFr1 = new TImagePreviewFr(Panel4);
    ImagePreviewFr1->setObjectName(QStringLiteral("ImagePreviewFr1"));
    pictures->addWidget(ImagePreviewFr1, 1);
    rctMarketing = new QWidget(Panel4);
    rctMarketing->setObjectName(QStringLiteral("rctMarketing"));
    auto *marketing = new QVBoxLayout(rctMarketing);
    lblTeaser1 = PanelSupport::NewWrappedLabel(rctMarketing, QStringLiteral("lblTeaser1"));
    // Taken from the first teaser and made bold; the second teaser on the text tab gets the same
    // font further down.
    QFont teaserFont = lblTeaser1->font();
    teaserFont.setBold(true);
    lblTeaser1->setFont(teaserFont);
    lvMarketing = new QListWidget(rctMarketing);
    lvMarketing->setObjectName(QStringLiteral("lvMarketing"));
    lvMarketing->setWordWrap(true);
    // Rows grow with their wrapped text; a short one stays a finger's height.
    lvMarketing->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                       .arg(Style::Metrics().touchTarget));
    marketing->addWidget(lblTeaser1);
    marketing->addWidget(lvMarketing, 1);
    pictures->addWidget(rctMarketing, 1);
    body->addWidget(Panel4, 1);
    // Runs for a tap on the preview. In the phone's marketing view it only changes the view;
    // otherwise the owner's handler, if one is set, gets the whole picture list and the position
    // of the tapped picture.
    ImagePreviewFr1->OnPreviewImageClicked = [this] {
        if (fphone && ActiveTabIndex() >= 0 && rctMarketing->isVisibleTo(this)) {
            // On a phone a tap on the pictures of the marketing view goes to the picture view.
            ShowPhoneView(pvBilder);
            return;
        }
        if (OnPreviewClicked)
            OnPreviewClicked(FImages, ImagePreviewFr1->ImageIndex());
    };

    // The texts in their tabs.
    rctProduktInfo = new QWidget(this);
    rctProduktInfo->setObjectName(QStringLiteral("rctProduktInfo"));
    auto *info = new QVBoxLayout(rctProduktInfo);
    info->setContentsMargins(0, 0, 0, 0);
    rctPhoneTabs = new QWidget(rctProduktInfo);
    rctPhoneTabs->setObjectName(QStringLiteral("rctPhoneTabs"));
    auto *phoneTabs = new QHBoxLayout(rctPhoneTabs);
    phoneTabs->setContentsMargins(0, 0, 0, 0);
    for (int tag = 0; tag < 4; ++tag) {
        QPushButton *b
                = PanelSupport::NewTouchButton(rctPhoneTabs, QStringLiteral("btnTab%1").arg(tag),
                                               QString::fromUtf8(kPhoneTabs[tag]));
        // TabControl2 is created only after these buttons. That works because the lambda captures
        // this and reads the member at the click. The tag is the tab index, so kPhoneTabs must
        // follow the order of the addTab calls.
        connect(b, &QPushButton::clicked, this, [this, tag] { TabControl2->setCurrentIndex(tag); });
        phoneTabs->addWidget(b);
    }
    rctPhoneTabs->hide();
    info->addWidget(rctPhoneTabs);
    TabControl2 = new QTabWidget(rctProduktInfo);
    TabControl2->setObjectName(QStringLiteral("TabControl2"));
    info->addWidget(TabControl2, 1);
    body->addWidget(rctProduktInfo, 1);

    // "Produktinformation": the texts beside the stock and the link icons.
    auto *tabTexte = new QWidget(TabControl2);
    auto *texteRow = new QHBoxLayout(tabTexte);
    ScrollBoxTexte = new QScrollArea(tabTexte);
    ScrollBoxTexte->setObjectName(QStringLiteral("ScrollBoxTexte"));
    ScrollBoxTexte->setWidgetResizable(true);
    auto *texts = new QWidget(ScrollBoxTexte);
    auto *textsLayout = new QVBoxLayout(texts);
    lblTeaser2 = PanelSupport::NewWrappedLabel(texts, QStringLiteral("lblTeaser2"));
    lblTeaser2->setFont(teaserFont);
    lblEmotional = PanelSupport::NewWrappedLabel(texts, QStringLiteral("lblEmotional"));
    lblTechnical = PanelSupport::NewWrappedLabel(texts, QStringLiteral("lblTechnical"));
    lblStandard = PanelSupport::NewWrappedLabel(texts, QStringLiteral("lblStandard"));
    lblInfo = PanelSupport::NewWrappedLabel(texts, QStringLiteral("lblInfo"));
    lblInfo->hide();
    auto *zoom = new QHBoxLayout;
    QPushButton *zoomIn = PanelSupport::NewTouchButton(texts, QStringLiteral("btnZoomIn"),
                                                       QStringLiteral("Aa+"));
    QPushButton *zoomOut = PanelSupport::NewTouchButton(texts, QStringLiteral("btnZoomOut"),
                                                        QStringLiteral("Aa-"));
    // Each click changes the text size by two points, up here and down with the other button.
    connect(zoomIn, &QPushButton::clicked, this, [this] { Zoom(2); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { Zoom(-2); });
    zoom->addWidget(zoomIn);
    zoom->addWidget(zoomOut);
    zoom->addStretch();
    textsLayout->addLayout(zoom);
    for (QLabel *label : {lblTeaser2, lblEmotional, lblTechnical, lblStandard, lblInfo})
        textsLayout->addWidget(label);
    textsLayout->addStretch();
    ScrollBoxTexte->setWidget(texts);
    texteRow->addWidget(ScrollBoxTexte, 1);

    rctBestand = new QWidget(tabTexte);
    rctBestand->setObjectName(QStringLiteral("rctBestand"));
    auto *stock = new QGridLayout(rctBestand);
    lblBestellt = new QLabel(rctBestand);
    lblBestellt->setObjectName(QStringLiteral("lblBestellt"));
    btnBestand = PanelSupport::NewTouchButton(rctBestand, QStringLiteral("btnBestand"), QString());
    lblVerfuegbar = new QLabel(rctBestand);
    lblVerfuegbar->setObjectName(QStringLiteral("lblVerfuegbar"));
    stock->addWidget(new QLabel(QStringLiteral("Bestellt"), rctBestand), 0, 0);
    stock->addWidget(lblBestellt, 0, 1);
    stock->addWidget(new QLabel(QStringLiteral("Bestand"), rctBestand), 1, 0);
    stock->addWidget(btnBestand, 1, 1);
    stock->addWidget(new QLabel(QStringLiteral("Verfügbar"), rctBestand), 2, 0);
    stock->addWidget(lblVerfuegbar, 2, 1);
    connect(btnBestand, &QPushButton::clicked, this, [this] { BestandClick(); });
    // Sits inside rctBestand, so the icons also disappear whenever the stock panel is hidden,
    // whatever their own visibility says.
    rctLinkIcons = new QWidget(rctBestand);
    rctLinkIcons->setObjectName(QStringLiteral("rctLinkIcons"));
    auto *icons = new QHBoxLayout(rctLinkIcons);
    icons->setContentsMargins(0, 0, 0, 0);
    imgLoadbee = PanelSupport::NewTouchIcon(rctLinkIcons, QStringLiteral("imgLoadbee"),
                                            QStyle::SP_FileDialogInfoView,
                                            QStringLiteral("Herstellerinformation"));
    imgWebshop = PanelSupport::NewTouchIcon(rctLinkIcons, QStringLiteral("imgWebshop"),
                                            QStyle::SP_DriveNetIcon, QStringLiteral("Webshop"));
    imgURLCommand = PanelSupport::NewTouchIcon(rctLinkIcons, QStringLiteral("imgURLCommand"),
                                               QStyle::SP_FileDialogListView,
                                               QStringLiteral("Webshop-Befehle"));
    icons->addWidget(imgLoadbee);
    icons->addWidget(imgWebshop);
    icons->addWidget(imgURLCommand);
    connect(imgLoadbee, &QToolButton::clicked, this, [this] { imgLoadbeeClick(); });
    connect(imgWebshop, &QToolButton::clicked, this, [this] { imgWebshopClick(); });
    connect(imgURLCommand, &QToolButton::clicked, this, [this] { ShowURLCommands(); });
    stock->addWidget(rctLinkIcons, 3, 0, 1, 2);
    stock->setRowStretch(4, 1);
    texteRow->addWidget(rctBestand);
    TabControl2->addTab(tabTexte, QStringLiteral("Produktinformation"));

    // "Zusätzliche Information": the additional HTML text.
    auto *tabZusatz = new QWidget(TabControl2);
    auto *zusatz = new QVBoxLayout(tabZusatz);
    zusatz->setContentsMargins(0, 0, 0, 0);
    // May be null when no web page screen is registered. The tab is added all the same, so that
    // the indexes of the tabs after it do not shift.
    WebBrowserZusatz = NewPage(tabZusatz, zusatz);
    TabControl2->addTab(tabZusatz, QStringLiteral("Zusätzliche Information"));

    auto *tabEigenschaften = new QWidget(TabControl2);
    auto *eigenschaften = new QVBoxLayout(tabEigenschaften);
    eigenschaften->setContentsMargins(0, 0, 0, 0);
    ArtikelEigenschaftenFr1 = new TArtikelEigenschaftenFr(tabEigenschaften);
    eigenschaften->addWidget(ArtikelEigenschaftenFr1);
    TabControl2->addTab(tabEigenschaften, QStringLiteral("Eigenschaften"));

    // "Internet": the links with their info, or one of them online.
    auto *tabInternet = new QWidget(TabControl2);
    auto *internet = new QVBoxLayout(tabInternet);
    auto *linkRow = new QHBoxLayout;
    lvLinks = new QListWidget(tabInternet);
    lvLinks->setObjectName(QStringLiteral("lvLinks"));
    lblLinkInfo = PanelSupport::NewWrappedLabel(tabInternet, QStringLiteral("lblLinkInfo"));
    lblLinkInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    linkRow->addWidget(lvLinks);
    linkRow->addWidget(lblLinkInfo, 1);
    auto *linkButtons = new QHBoxLayout;
    btnInfo = PanelSupport::NewTouchButton(tabInternet, QStringLiteral("btnInfo"),
                                           QStringLiteral("Info."));
    btnGoOnline = PanelSupport::NewTouchButton(tabInternet, QStringLiteral("btnGoOnline"),
                                               QStringLiteral("Go Online"));
    linkButtons->addWidget(btnInfo);
    linkButtons->addWidget(btnGoOnline);
    linkButtons->addStretch();
    internet->addLayout(linkButtons);
    internet->addLayout(linkRow, 1);
    // Shares the tab with the link list and starts hidden; btnGoOnlineClick and btnInfoClick swap
    // the two.
    WebpageLinks = NewPage(tabInternet, internet);
    if (WebpageLinks)
        WebpageLinks->hide();
    // Also fires with row -1 when the list loses its current row, for example when it is cleared;
    // LinkClicked ignores that.
    connect(lvLinks, &QListWidget::currentRowChanged, this, [this](int row) { LinkClicked(row); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfoClick(); });
    connect(btnGoOnline, &QPushButton::clicked, this, [this] { btnGoOnlineClick(); });
    TabControl2->addTab(tabInternet, QStringLiteral("Internet"));

    // The pseudo tab that enlarges the texts.
    TabControl2->addTab(new QWidget(TabControl2),
                        style()->standardIcon(QStyle::SP_TitleBarMaxButton),
                        QStringLiteral("Vergrößern"));
    // Connected after the last addTab. A tab widget reports a change when it gets its first tab,
    // and the handler would otherwise run in the middle of construction.
    connect(TabControl2, &QTabWidget::currentChanged, this, [this] { TabControl2Change(); });

    ImageGalleryArtikelFr1 = new TImageGalleryFr(this);
    ImageGalleryArtikelFr1->setObjectName(QStringLiteral("ImageGalleryArtikelFr1"));
    ImageGalleryArtikelFr1->setFixedHeight(kGalleryHeight);
    outer->addWidget(ImageGalleryArtikelFr1);

    // A child of the frame that is in no layout: it floats above the other widgets, and
    // ShowURLCommands sets its size and place each time.
    FMVURLCommand = new QFrame(this);
    FMVURLCommand->setObjectName(QStringLiteral("FMVURLCommand"));
    FMVURLCommand->setFrameShape(QFrame::StyledPanel);
    // Without a filled background the widgets beneath would show through the popover.
    FMVURLCommand->setAutoFillBackground(true);
    auto *commands = new QVBoxLayout(FMVURLCommand);
    // One pixel above and one below the list; ShowURLCommands adds these two pixels to the height.
    commands->setContentsMargins(1, 1, 1, 1);
    FURLCommandFr = new TCustomSelOnlyImageFr(FMVURLCommand);
    FURLCommandFr->Init(false);
    commands->addWidget(FURLCommandFr);
    // Closes the popover first, then passes the chosen value on as text if the owner has set a
    // handler.
    FURLCommandFr->SetOnItemClicked([this](const QVariant &value) {
        FMVURLCommand->hide();
        if (OnWebshopCommandSent)
            OnWebshopCommandSent(value.toString());
    });
    FMVURLCommand->hide();
}

// Casts across from the widget to the interface that the concrete screen implements as well. Gives
// null for a null frame and for a widget without that interface, so callers test only the result.
IWebpageScreen *TArtikelAnsichtFr::PageOf(QWidget *frame) const
{
    return frame ? dynamic_cast<IWebpageScreen *>(frame) : nullptr;
}

// --- Init ------------------------------------------------------------------------------------

void TArtikelAnsichtFr::Init(int AArtNr)
{
    // The number and the two reset flags must be in place before ShowPhoneView below: that may
    // switch to the properties tab, whose handler loads at once for FArtNr if its flag is still
    // false.
    FArtNr = AArtNr;
    FEigenschaftenLoaded = false;
    FInternetLinksLoaded = false;
    // Each Init gets its own number, and the calls started below keep it. When the user moves from
    // one article to the next before the replies are in, the late ones fail the Current check and
    // cannot fill the frame with the earlier article's data.
    const quint64 load = ++fload;
    FImages.clear();
    // Bound with an empty name at first; the reply with the pictures sets the preview screen's
    // name on a tablet.
    ScreenEntries::BindTapZone(ImagePreviewFr1->ImgBig, QString());

    if (fphone) {
        rctSwitchBar->show();
        TabControl2->tabBar()->hide();
        ImageGalleryArtikelFr1->hide();
        const int stored = ArtikelSettingsDM ? ArtikelSettingsDM->ActiveAnsichtTab : 0;
        // The stored value is limited before the cast, since it need not match a view: 7 becomes 3
        // and -1 becomes 0. ShowPhoneView then stores the limited value again.
        ShowPhoneView(TPhoneView(std::clamp(stored, 0, 3)));
    }

    // The fetching lambdas capture this copy and not the frame, so they depend on no member that a
    // later Init changes.
    const int artnr = AArtNr;
    Call<TTable>(
            [artnr](int) {
                auto result = std::make_unique<TTable>();
                result->table = ClientModule2->GetArtikelMethodsDMClient()->ArtikelImages(artnr);
                return result;
            },
            [this, load](TTable *result) {
                if (!Current(load) || !result->table || result->table->RecordCount() == 0)
                    return;
                // Only reached with at least one row. The list was emptied in Init, so appending
                // yields exactly this article's pictures, in the order of the table.
                MemTable &rows = *result->table;
                for (rows.First(); !rows.Eof(); rows.Next())
                    FImages.append(rows.FieldByName(QStringLiteral("image")).AsString());
                ImagePreviewFr1->InitImages(FImages, 0);
                // On a tablet a tap on a picture opens the big preview.
                if (!fphone)
                    ScreenEntries::BindTapZone(ImagePreviewFr1->ImgBig,
                                               kImagePreviewArtikelScreen.ClassName());
            },
            QString());
    Call<TTable>(
            [artnr](int) {
                auto result = std::make_unique<TTable>();
                // The call takes a list of articles, here with one entry. The variable keeps the
                // list alive while the call uses the raw pointer.
                const auto list = TIntegerArray::CreateFrom({artnr});
                result->table
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(list.get());
                return result;
            },
            [this, load](TTable *result) {
                if (!Current(load) || !result->table || result->table->RecordCount() == 0)
                    return;
                MemTable &row = *result->table;
                // One article was asked for, so only the first row is read. DisplayText takes the
                // figures as the fields format them.
                row.First();
                btnBestand->setText(row.FieldByName(QStringLiteral("bestand")).DisplayText());
                lblBestellt->setText(row.FieldByName(QStringLiteral("bestellt")).DisplayText());
                lblVerfuegbar->setText(
                        row.FieldByName(QStringLiteral("verfbestand")).DisplayText());
                lblInfo->setText(row.FieldByName(QStringLiteral("langtext")).DisplayText());
            },
            QString());
    LoadTexte(artnr);

    ImageGalleryArtikelFr1->SetImageSize(ImageGalleryArtikelFr1->height());
    Call<TTable>(
            [artnr](int) {
                auto result = std::make_unique<TTable>();
                result->table
                        = ClientModule2->GetArtikelMethodsDMClient()->ArtikelMarketingmedien(artnr);
                return result;
            },
            [this, load](TTable *result) {
                if (!Current(load))
                    return;
                // Stays empty both when there is no table and when it has no rows, so one test
                // below covers the two cases.
                QStringList ids;
                if (result->table) {
                    MemTable &rows = *result->table;
                    for (rows.First(); !rows.Eof(); rows.Next())
                        ids.append(rows.FieldByName(QStringLiteral("imageid")).AsString());
                }
                // Hides the strip also on a tablet, where it may still be visible from the article
                // before.
                if (ids.isEmpty()) {
                    ImageGalleryArtikelFr1->hide();
                    return;
                }
                // On a phone the visibility belongs to ShowPhoneView. This reply can arrive at any
                // time and must not bring the strip up in a view that hides it.
                if (!fphone)
                    ImageGalleryArtikelFr1->show();
                ImageGalleryArtikelFr1->InitImages(ids);
            },
            QString());
}

// Empties the texts at once, so the old article's texts are gone while the call runs, and fills
// them from the reply. The three typed texts are also hidden and come back only if the reply has a
// row for them.
void TArtikelAnsichtFr::LoadTexte(int artnr)
{
    for (QLabel *label : {lblTeaser1, lblTeaser2, lblEmotional, lblTechnical, lblStandard})
        label->clear();
    for (QLabel *label : {lblEmotional, lblTechnical, lblStandard})
        label->hide();
    lvMarketing->clear();
    // Reads the number without raising it: this call belongs to the load that Init has just
    // started, and raising it here would make the replies of Init's other calls look outdated.
    const quint64 load = fload;
    Call<TTexte>(
            [artnr](int) {
                auto result = std::make_unique<TTexte>();
                // The call also delivers two picture tables. They are not passed on and are freed
                // at the end of this lambda.
                std::unique_ptr<MemTable> bilder, htmlbilder;
                ClientModule2->GetArtikelMethodsDMClient()->ArtikelTexte(
                        artnr, result->langtexte, result->marketingtexte, bilder, htmlbilder,
                        result->langtexthtml);
                return result;
            },
            [this, load](TTexte *result) {
                if (!Current(load))
                    return;
                FActiveTabIndex = 0;
                FLangtextHTML = result->langtexthtml;
                // The additional text is shown as HTML straight from memory, scripts off, with
                // the shop's web host as its base: no copy of it is written anywhere.
                const bool withHtml = !FLangtextHTML.isEmpty();
                // Hiding keeps the tab's place, so the fixed indexes such as tiEigenschaften and
                // tiInternet stay right; removing the tab would shift them.
                TabControl2->setTabVisible(tiZusatz, withHtml);
                if (IWebpageScreen *page = PageOf(WebBrowserZusatz); page && withHtml)
                    page->InitHTMLWithBase(
                            FLangtextHTML,
                            TArtikelBlattFr::BaseAddress(ArtikelSettingsDM
                                                                 ? ArtikelSettingsDM->WebshopURL()
                                                                 : QString()));
                if (WebBrowserZusatz)
                    WebBrowserZusatz->setVisible(withHtml);
                if (MemTable *texts = result->langtexte.get()) {
                    for (texts->First(); !texts->Eof(); texts->Next()) {
                        const QString text
                                = texts->FieldByName(QStringLiteral("langtexthtml")).AsString();
                        QLabel *label = nullptr;
                        // The type number picks the label: a row with 3 fills and shows
                        // lblTechnical. A row with 4 fills both teasers and leaves label null, as
                        // does an unknown number, so the block below skips them. If a type occurs
                        // twice, the later row replaces the earlier text.
                        switch (texts->FieldByName(QStringLiteral("lknr")).AsInteger()) {
                        case 1:
                            label = lblStandard;
                            break;
                        case 2:
                            label = lblEmotional;
                            break;
                        case 3:
                            label = lblTechnical;
                            break;
                        case 4:
                            lblTeaser1->setText(text);
                            lblTeaser2->setText(text);
                            break;
                        default:
                            break;
                        }
                        if (label) {
                            label->setText(text);
                            label->show();
                        }
                    }
                }
                if (MemTable *marketing = result->marketingtexte.get()) {
                    for (marketing->First(); !marketing->Eof(); marketing->Next()) {
                        // Given the list as its parent, the item adds itself to it and is owned by
                        // it, so nothing has to delete it here.
                        auto *item = new QListWidgetItem(
                                marketing->FieldByName(QStringLiteral("text")).AsString(),
                                lvMarketing);
                        // Enabled but not selectable: the lines are for reading, and a tap does
                        // not mark them.
                        item->setFlags(Qt::ItemIsEnabled);
                    }
                }
            },
            QString());
}

// --- Tabs and views ----------------------------------------------------------------------------

void TArtikelAnsichtFr::TabControl2Change()
{
    // Runs for taps as well as for changes made in code, such as those by ShowPhoneView. That is
    // how the phone views trigger the delayed loading too.
    const int tab = TabControl2->currentIndex();
    if (tab == tiVergroessern) {
        // A pseudo tab: it enlarges (or restores) the texts and returns to the last text tab.
        const QSignalBlocker block(TabControl2);
        TabControl2->setCurrentIndex(FActiveTabIndex);
        // Example: from tab 2 a tap on the pseudo tab returns to tab 2, hides the picture panel
        // and renames the pseudo tab "Verkleinern"; the next tap shows the panel again and
        // restores the name.
        fenlarged = !fenlarged;
        Panel4->setVisible(!fenlarged);
        TabControl2->setTabText(tiVergroessern, fenlarged ? QStringLiteral("Verkleinern")
                                                          : QStringLiteral("Vergrößern"));
        TabControl2->setTabIcon(tiVergroessern,
                                style()->standardIcon(fenlarged ? QStyle::SP_TitleBarNormalButton
                                                                : QStyle::SP_TitleBarMaxButton));
        return;
    }
    // Only real tabs are remembered, so the pseudo tab always has one to return to.
    FActiveTabIndex = tab;
    if (tab == tiEigenschaften && !FEigenschaftenLoaded && FArtNr != 0) {
        // Set before the load starts, so leaving the tab and coming back while it still runs does
        // not start a second one. Init clears it for the next article.
        FEigenschaftenLoaded = true;
        ++fpropertyLoads;
        ArtikelEigenschaftenFr1->Init(FArtNr);
    } else if (tab == tiInternet && !FInternetLinksLoaded && FArtNr != 0) {
        FInternetLinksLoaded = true;
        LoadInternetLinks();
    }
}

// Fetches the links and keeps them in VirtualTable1, because the info text and the address are
// needed later, when a link is chosen, and the reply's own table is used only inside the reply.
// The list is filled in table order, so a row in the list and a record in the table correspond.
void TArtikelAnsichtFr::LoadInternetLinks()
{
    ++flinkLoads;
    const int artnr = FArtNr;
    const quint64 load = fload;
    Call<TTable>(
            [artnr](int) {
                auto result = std::make_unique<TTable>();
                result->table = ClientModule2->GetArtikelMethodsDMClient()->InternetLinks(artnr);
                return result;
            },
            [this, load](TTable *result) {
                if (!Current(load) || !result->table || result->table->RecordCount() == 0)
                    return;
                VirtualTable1.Close();
                VirtualTable1.CopyFrom(*result->table);
                lvLinks->clear();
                int longest = 0;
                for (VirtualTable1.First(); !VirtualTable1.Eof(); VirtualTable1.Next()) {
                    const QString name
                            = VirtualTable1.FieldByName(QStringLiteral("bez")).AsString();
                    // The longest name sets the width of the list: 20 characters give 12 * 20 =
                    // 240 pixels.
                    longest = std::max(longest, int(name.size()));
                    lvLinks->addItem(name);
                }
                lvLinks->setFixedWidth(kLinkCharWidth * longest);
            },
            QStringLiteral("InternetLinks"));
}

void TArtikelAnsichtFr::LinkClicked(int row)
{
    // Drops row -1, which means no current row, and rows beyond the table: with three records,
    // rows 0 to 2 pass.
    if (row < 0 || !VirtualTable1.Active() || row >= VirtualTable1.RecordCount())
        return;
    // Record numbers start at 1 and list rows at 0. The table stays on this record, and
    // btnGoOnlineClick takes the address from there.
    VirtualTable1.SetRecNo(row + 1);
    const QString info = VirtualTable1.FieldByName(QStringLiteral("info")).AsString();
    lblLinkInfo->setText(info.split(QLatin1Char('\n')).join(QLatin1Char('\n')));
}

// The way back from the web page to the list and its info text; the page is only hidden and keeps
// its content.
void TArtikelAnsichtFr::btnInfoClick()
{
    lvLinks->show();
    lblLinkInfo->show();
    if (WebpageLinks)
        WebpageLinks->hide();
}

void TArtikelAnsichtFr::btnGoOnlineClick()
{
    // Until the links have been loaded, or when the article has none, there is no address to open
    // and the tab stays as it is.
    if (!VirtualTable1.Active() || VirtualTable1.RecordCount() == 0)
        return;
    lvLinks->hide();
    lblLinkInfo->hide();
    if (!WebpageLinks)
        return;
    WebpageLinks->show();
    // The screen takes web addresses only and says so for anything else.
    if (IWebpageScreen *page = PageOf(WebpageLinks))
        page->Init(VirtualTable1.FieldByName(QStringLiteral("url")).AsString());
}

// Changes the three typed texts by the given step; the teasers keep their size. fzoom adds up the
// steps.
void TArtikelAnsichtFr::Zoom(int points)
{
    fzoom += points;
    for (QLabel *label : {lblEmotional, lblTechnical, lblStandard}) {
        QFont font = label->font();
        // A point size must be above zero, so the size stops at 1: from 2 points a step of -2
        // gives max(1, 0) = 1.
        font.setPointSize(std::max(1, font.pointSize() + points));
        label->setFont(font);
    }
}

// Each case sets the visibility of the areas it shares with the other views, because any view can
// follow any other. The choice is stored first, so the next Init on a phone opens the same view
// again.
void TArtikelAnsichtFr::ShowPhoneView(TPhoneView view)
{
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->ActiveAnsichtTab = int(view);
    switch (view) {
    case pvBilder:
        rctMarketing->hide();
        rctProduktInfo->hide();
        Panel4->show();
        ImagePreviewFr1->show();
        ImagePreviewFr1->SetLayout(TImagePreviewFr::TMode::Full);
        rctLinkIcons->show();
        ImageGalleryArtikelFr1->hide();
        break;
    case pvMarketingtexte:
        Panel4->show();
        // Shrinks the preview to its list, since the marketing texts share Panel4 with it; the
        // picture view sets the full mode again.
        ImagePreviewFr1->SetLayout(TImagePreviewFr::TMode::OnlyList);
        rctMarketing->show();
        rctProduktInfo->hide();
        rctLinkIcons->hide();
        ImageGalleryArtikelFr1->setVisible(ImageGalleryArtikelFr1->SelectedIndex() >= -1);
        break;
    // Two views of the same tab widget. The row of tab buttons appears only for the product
    // information; the properties view stays on its one tab.
    case pvProduktinfo:
    case pvEigenschaften:
        Panel4->hide();
        rctProduktInfo->show();
        rctPhoneTabs->setVisible(view == pvProduktinfo);
        TabControl2->setTabVisible(tiVergroessern, false);
        // A change of tab runs TabControl2Change, which loads the properties the first time they
        // are shown.
        TabControl2->setCurrentIndex(view == pvProduktinfo ? tiProduktinfo : tiEigenschaften);
        rctLinkIcons->hide();
        ImageGalleryArtikelFr1->hide();
        ArrangeBestand();
        break;
    }
}

// Held upright, a phone shows the texts alone; held sideways, it shows the stock beside them and
// limits the texts to half the width, for example 400 of 800 pixels. On a tablet nothing changes.
void TArtikelAnsichtFr::ArrangeBestand()
{
    if (!fphone)
        return;
    const bool portrait = NewLoginF ? NewLoginF->IsPortrait() : true;
    rctBestand->setVisible(!portrait);
    // Lifts the limit set in landscape, which would otherwise keep the texts narrow after the
    // phone is turned back.
    if (portrait)
        ScrollBoxTexte->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        ScrollBoxTexte->setMaximumWidth(NewLoginF ? NewLoginF->RealWidth() / 2 : width() / 2);
}

// Turning the phone changes the frame's size, so the stock panel is arranged anew here.
void TArtikelAnsichtFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    ArrangeBestand();
}

// --- Icons -------------------------------------------------------------------------------------

void TArtikelAnsichtFr::BestandClick()
{
    // Number 0 stands for no article, as in TabControl2Change, so there is no stock to show.
    if (FArtNr == 0)
        return;
    // The popup creates the stock frame itself; it is then fetched from the popup and given the
    // article.
    TZOQPopupF *popup = TZOQPopupF::ShowPopup<TBestaendeFr>({.size = TZOQPopupSize::Middle});
    popup->SetSaveEnabled(false);
    popup->InnerFrame<TBestaendeFr>()->Init(FArtNr);
}

// Fetches the product information as HTML and opens it on a web page screen. The reply uses no
// member of this frame and so needs no load check: it shows the article that was current at the
// click, even if Init has been called since.
void TArtikelAnsichtFr::imgLoadbeeClick()
{
    const int artnr = FArtNr;
    Call<TProduktInfo>(
            [artnr](int) {
                auto result = std::make_unique<TProduktInfo>();
                result->html = ClientModule2->GetCommonMethodsDMClient()->ProduktInfoHTML(artnr);
                return result;
            },
            [](TProduktInfo *result) {
                // Copied, because the lambda given to Open must not depend on the call's result
                // still being there when it runs.
                const QString html = result->html;
                TServicesFr::Host().Open<IWebpageScreen>(
                        kWebpageScreen, [html](IWebpageScreen &page) { page.InitHTML(html); });
            },
            QString());
}

// Only reports the click; without a handler from the owner nothing happens.
void TArtikelAnsichtFr::imgWebshopClick()
{
    if (OnWebshopClicked)
        OnWebshopClicked();
}

void TArtikelAnsichtFr::ShowURLCommands()
{
    // As high as the list needs, plus the two pixels of margin, but never higher than this frame,
    // which would cut it off.
    FMVURLCommand->resize(ArticleCardStyle::kPopoverWidth,
                          std::min(FURLCommandFr->RealHeight() + 2, height()));
    // The icon's lower left corner in this frame's coordinates, which is where the popover opens
    // if there is room.
    const QPoint at = imgURLCommand->mapTo(this, QPoint(0, imgURLCommand->height()));
    // Keeps the popover inside the frame: in a width of 600 its left edge goes no further than 600
    // - 180 = 420, so an icon at 500 gives 420. The inner max keeps the upper limit from going
    // below 0 in a frame narrower than the popover, as clamp needs its limits in order.
    FMVURLCommand->move(std::clamp(at.x(), 0, std::max(0, width() - FMVURLCommand->width())),
                        std::clamp(at.y(), 0, std::max(0, height() - FMVURLCommand->height())));
    // Puts it in front of its sibling widgets, which could otherwise cover it.
    FMVURLCommand->raise();
    FMVURLCommand->show();
}
