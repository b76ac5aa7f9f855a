/*
 * Builds a scrollable panel of article buttons from one table, decides which of them show and can
 * be tapped, and carries out a tap for the article last passed to Init. A tap is told apart by the
 * button's object name and then opens a screen through the host, shows a popover or runs a server
 * call through Call. The article number and a copy of its row, vtArtikel, are the state these
 * actions share. Screens and popovers report back through callbacks that hold a QPointer to the
 * panel, so a late report after its destruction is dropped. Choices the panel can't complete
 * itself go on to its owner through optional handlers.
 */
#include "app/articlecard/ArtikelOptionsFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "app/articlecard/ArtstBrutSignPostFr.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articlecard/ArtikelActionTargets.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/FlowLayout.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "shared/ArtikelDSShared.h"

#include <QScrollArea>
#include <QScroller>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One button of the panel: its name, caption, the named right that shows it (none: always
// shown), the screen it needs (none: it needs no screen of another area) and its glyph.
struct TOption
{
    // Serves as the button's object name and as the key that ButtonClicked and Button() compare
    // with, so a rename here has to be made there too.
    const char *name;
    // Read as UTF-8, unlike the other strings of the row, because captions may hold umlauts, as
    // "Lagerbestände" does.
    const char *caption;
    const char *right;
    const char *screen;
    QStyle::StandardPixmap glyph;
};

// In layout order.
const TOption kOptions[] = {
        {"btnAdd2Beleg", "Vertrieb", "ArtikelstammOptionenVertrieb", "TInvoiceFr",
         QStyle::SP_FileDialogNewFolder},
        {"btnAdd2Bestellung", "Beschaffung", "ArtikelstammOptionenBeschaffung", "TBestellungFr",
         QStyle::SP_ArrowDown},
        {"btnBestandKorrektur", "Best.-Korr.", "ArtikelstammOptionenBestandKorr",
         "TArtikelBestandKorrekturFr", QStyle::SP_BrowserReload},
        {"btnMerkListe", "Merkliste", "ArtikelstammOptionenMerkliste", nullptr,
         QStyle::SP_DialogYesButton},
        {"btnVerbArt", "Verb. Art.", "ArtikelstammOptionenVerbArtikel", "TVerbundeneArtikelFr",
         QStyle::SP_FileLinkIcon},
        {"btnWebshopArtikel", "V-Shelf", "ArtikelstammOptionenVirtShelf", nullptr,
         QStyle::SP_DesktopIcon},
        {"btnWebshop", "Shoplink", "ArtikelstammOptionenShoplink", nullptr,
         QStyle::SP_DriveNetIcon},
        {"btnBlink", "ESL-Blink", "ArtikelstammOptionenESLBlink", nullptr,
         QStyle::SP_MessageBoxInformation},
        {"btnMonatVKMenge", "V-Statistik", "ArtikelstammOptionenVStatistik", "TArtikelMonatMengeFr",
         QStyle::SP_FileDialogListView},
        {"btnVM", "V-Kartei", "ArtikelstammOptionenVKartei", "TArtikelKarteiFr",
         QStyle::SP_FileDialogDetailedView},
        {"btnBestellt", "B-Kartei", "ArtikelstammOptionenBKartei", "TBeschaffungKarteiFr",
         QStyle::SP_FileDialogContentsView},
        {"btnBestand", "Filialinfo.", "ArtikelstammOptionenFilialinfo", "TBestaendeFr",
         QStyle::SP_DirHomeIcon},
        {"btnPreis", "Preise", "ArtikelstammOptionenPreise", nullptr, QStyle::SP_DialogApplyButton},
        {"btnKalkulation", "Kalkulation", "ArtikelstammOptionenKalkulation",
         "TArtikelKalkulationFr", QStyle::SP_FileDialogInfoView},
        {"btnPreisCheck", "Check", "ArtikelstammOptionenCheck", "TPreisCheckFr",
         QStyle::SP_DialogOkButton},
        {"btnESL", "ESL", "ArtikelstammOptionenESL", "TEPOPArtikelMappingFr",
         QStyle::SP_ComputerIcon},
        {"btnDatenblatt", "Datenblatt", "ArtikelstammOptionenDatenblatt", "TPDFViewerFr",
         QStyle::SP_FileIcon},
        {"btnMedia", "MediaAssets", "ArtikelstammOptionenMediaAssets", "TPDFViewerFr",
         QStyle::SP_MediaPlay},
        {"btnHTML", "Produktinfo", "ArtikelstammOptionenProduktinfo", "TWebpageFr",
         QStyle::SP_TitleBarContextHelpButton},
        {"btnPrintEtikett", "Etikett", "ArtikelstammOptionenEtikett", nullptr,
         QStyle::SP_DialogSaveButton},
        {"btnLagerBestand", "Lagerbestände", "ArtikelstammOptionenLagerBe", "TLogistikInfoFr",
         QStyle::SP_DriveHDIcon},
        {"btnEingebDoku", "Dokumente", "ArtikelstammOptionenDokumente", "TDocumentViewFr",
         QStyle::SP_DirOpenIcon},
        {"btnVirtualShelf", "an VShelf", nullptr, "TVirtualShelfFr", QStyle::SP_DesktopIcon},
        {"btnMitVertrag", "mit Vertrag", nullptr, "TInvoiceFr", QStyle::SP_FileDialogNewFolder},
        {"btnUploadDoku", "Foto hochladen", nullptr, "TUploadFotosFr", QStyle::SP_DialogOpenButton},
        {"btnServicePlatform", "Serviceplattform", nullptr, "TServicePlatormFr",
         QStyle::SP_DialogHelpButton},
};

// A button is twice a touch target wide and high: room for the glyph and a short caption.
int ButtonSize()
{
    return 2 * Style::Metrics().touchTarget;
}

// Asks for access to a screen class, passing along whether the class has a secure-form attribute.
// Without the access module the answer is no.
bool MayOpen(const char *className)
{
    const QString cls = QString::fromLatin1(className);
    return DAAL && DAAL->HasAccess(TScreenClass{cls, SecureFrmAttributeOf(cls).has_value()});
}

// Checks a named right rather than a screen class. A missing access module counts as a refusal, so
// buttons that need a right are then not allowed.
bool HasRight(const char *right)
{
    return DAAL && DAAL->HasAccess(QString::fromLatin1(right));
}

// Whether the root screen of the main form is of the class.
bool RootIs(const char *className)
{
    // Compares the runtime class name exactly: a subclass with its own Q_OBJECT would not match,
    // and having no root screen gives false.
    TServicesFr *root = TServicesFr::Host().RootFrame();
    return root && QLatin1String(root->metaObject()->className()) == QLatin1String(className);
}

// A screen loaded with the article number alone.
void OpenDetail(const char *className, int artnr)
{
    // The screen is created by name and arrives as the base type, hence the cast. A screen that
    // doesn't implement IFrameDetail gets no Init call and so no article.
    TServicesFr::Host().OpenFrame(QString::fromLatin1(className), [artnr](TServicesFr *screen) {
        if (auto *detail = dynamic_cast<IFrameDetail *>(screen))
            detail->Init(artnr);
    });
}

} // namespace

TArtikelOptionsFr::TArtikelOptionsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtArtikel(QStringLiteral("vtArtikel"))
{
    // Has to come first: UpdateLayoutBySecurity indexes fbuttons by table row, and
    // SetEnabledStates uses the result of Button() without a null test.
    BuildButtons();
    UpdateLayoutBySecurity();
    SetEnabledStates();
}

TArtikelOptionsFr::~TArtikelOptionsFr()
{
    // ShowPopup isn't given this panel, so an open popover is closed here explicitly instead of
    // being left to follow the panel.
    ClosePopover();
}

// Makes one button per row of kOptions inside a scroll area. All of them are created whatever the
// rights are; showing and hiding comes later.
void TArtikelOptionsFr::BuildButtons()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the viewport's width. With the horizontal bar off, the flow layout
    // wraps the buttons to that width and only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragging with the left button pressed scrolls the panel, so it can be moved without hitting
    // the narrow scroll bar.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(scroll);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    auto *flow = new TFlowLayout(content, Style::Metrics().spacing);
    flow->setContentsMargins(Style::Metrics().padding, Style::Metrics().padding,
                             Style::Metrics().padding, Style::Metrics().padding);
    scroll->setWidget(content);

    // fbuttons is filled in table order, so fbuttons[i] belongs to kOptions[i].
    // UpdateLayoutBySecurity relies on this, so no other button may be put in between.
    for (const TOption &option : kOptions) {
        auto *button = new QToolButton(content);
        button->setObjectName(QLatin1String(option.name));
        button->setText(QString::fromUtf8(option.caption));
        button->setIcon(style()->standardIcon(option.glyph));
        // Half a touch target, a quarter of the button's side: with a touch target of 48 the
        // button is 96 wide and the icon 24, which leaves the rest for the caption below.
        button->setIconSize(
                QSize(Style::Metrics().touchTarget / 2, Style::Metrics().touchTarget / 2));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(ButtonSize(), ButtonSize());
        flow->addWidget(button);
        fbuttons.append(button);
        const QString name = QLatin1String(option.name);
        // The name is captured by value, so each button brings its own key. Passing this as the
        // context ends the connection when the panel is destroyed.
        connect(button, &QToolButton::clicked, this, [this, name] { ButtonClicked(name); });
    }
}

// Searches by object name and returns null for an unknown one. Several callers use the result
// unchecked with fixed names, so removing a row from kOptions means removing those lookups as
// well.
QToolButton *TArtikelOptionsFr::Button(const QString &name) const
{
    for (QToolButton *button : fbuttons)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

TZOQPopupF *TArtikelOptionsFr::Popover() const
{
    return fpopover;
}

// Applies the named rights to the buttons. Rows with a screen go through ScreenEntries, which also
// knows whether that screen is there to open; rows without one depend on the right alone.
void TArtikelOptionsFr::UpdateLayoutBySecurity()
{
    for (int i = 0; i < int(std::size(kOptions)); ++i) {
        const TOption &option = kOptions[i];
        // A row without a right counts as allowed. btnVirtualShelf has none and so gets true,
        // while btnMerkListe needs its right and, having no screen, is simply shown or hidden by
        // it.
        const bool allowed = !option.right || HasRight(option.right);
        if (option.screen)
            ScreenEntries::Bind(fbuttons[i], QString::fromLatin1(option.screen), allowed);
        else
            fbuttons[i]->setVisible(allowed);
    }
    // Shown for phones once a row says so.
    Button(QStringLiteral("btnMitVertrag"))->setVisible(false);
}

// Takes a snapshot of rights and root screen. If either changes afterwards, the buttons keep their
// state until this is called again.
void TArtikelOptionsFr::SetEnabledStates()
{
    // Disabled while the invoice screen is itself the root, so that it isn't opened a second time
    // from within itself. The purchasing and price check buttons follow the same rule.
    Button(QStringLiteral("btnAdd2Beleg"))
            ->setEnabled(MayOpen("TInvoiceFr") && !RootIs("TInvoiceFr"));
    Button(QStringLiteral("btnAdd2Bestellung"))
            ->setEnabled(MayOpen("TBestellungFr") && !RootIs("TBestellungFr"));
    Button(QStringLiteral("btnPreisCheck"))
            ->setEnabled(MayOpen("TPreisCheckFr") && !RootIs("TPreisCheckFr"));
    // Being tappable takes more than the right that shows the button: access to the logistics menu
    // screen and the LogistikInformation right are both needed.
    Button(QStringLiteral("btnLagerBestand"))
            ->setEnabled(MayOpen("TLogistikMenuFr") && HasRight("LogistikInformation"));
}

// Switches the panel to another article. The row is copied into vtArtikel, so later taps don't
// depend on the caller's table.
void TArtikelOptionsFr::Init(int artnr, const MemTable &ads)
{
    // Set before the shelf check below, which reads it for its request and compares it again when
    // the answer arrives.
    FArtNr = artnr;
    vtArtikel.Close();
    vtArtikel.CopyStructure(ads);
    vtArtikel.Open();
    // An empty source leaves vtArtikel open with its fields but no row, which is why later readers
    // test RecordCount() before taking a value.
    if (ads.RecordCount() > 0)
        vtArtikel.AppendRecords(ads, 1, 1);
    vtArtikel.First();
    VShelfSendenVisibility();
    // A missing field and a null value both count as no, so the contract button is offered only
    // when the row says true.
    const MemField *handy = vtArtikel.FindField(QStringLiteral("ishandy"));
    ScreenEntries::Bind(Button(QStringLiteral("btnMitVertrag")), kInvoiceScreen,
                        handy && !handy->IsNull() && handy->AsBoolean());
}

// Tells the owner that an option is being carried out, passing the panel as sender. Without a
// handler nothing happens.
void TArtikelOptionsFr::OptionClicked()
{
    if (FOnOptionClicked)
        FOnOptionClicked(this);
}

// Dispatches on the button's name. Most branches that open a screen call OptionClicked first;
// those that must wait for a server answer call it once the answer is usable.
void TArtikelOptionsFr::ButtonClicked(const QString &name)
{
    // A button whose screen no area registers does nothing, however it was reached.
    if (!ScreenEntries::Leads(Button(name)))
        return;
    // A copy for the lambdas, so a request keeps the article that was current at the tap even if
    // Init switches the panel meanwhile.
    const int artnr = FArtNr;
    IScreenHost &host = Host();
    if (name == QLatin1String("btnAdd2Beleg")) {
        OptionClicked();
        host.Open<IBelegScreen>(kInvoiceScreen,
                                [artnr, self = QPointer<TArtikelOptionsFr>(this)](IBelegScreen &s) {
                                    // The screen takes a list of articles, here a list of one.
                                    // When it reports a new document number, NewBelegCreated takes
                                    // over.
                                    s.InitArtikelHub({artnr}, [self](int rechnr) {
                                        if (self)
                                            self->NewBelegCreated(rechnr);
                                    });
                                });
    } else if (name == QLatin1String("btnAdd2Bestellung")) {
        OptionClicked();
        host.Open<IArtikelListScreen>(kBestellungScreen,
                                      [artnr](IArtikelListScreen &s) { s.InitArtikel({artnr}); });
    } else if (name == QLatin1String("btnBestandKorrektur")) {
        OptionClicked();
        host.Open<IArtikelBestandKorrektur>(kArtikelBestandKorrekturScreen,
                                            [this, artnr, self = QPointer<TArtikelOptionsFr>(this)](
                                                    IArtikelBestandKorrektur &s) {
                                                // Registered before Init, so the handler is already
                                                // in place when the screen starts working with the
                                                // article.
                                                s.SetOnKorrekturSaved([self](double menge) {
                                                    if (self)
                                                        self->BestandKorrekturSaved(menge);
                                                });
                                                s.Init(artnr, vtArtikel);
                                            });
    } else if (name == QLatin1String("btnMerkListe")) {
        // Opens a popover owned by this panel instead of a screen, so OptionClicked is not called.
        // The choice comes back to MerkListeSelected.
        ShowMerkListePopover();
    } else if (name == QLatin1String("btnVerbArt")) {
        OptionClicked();
        host.Open<IVerbundeneArtikelScreen>(
                kVerbundeneArtikelScreen,
                [artnr](IVerbundeneArtikelScreen &s) { s.Init(artnr, false); });
    } else if (name == QLatin1String("btnWebshopArtikel")) {
        ShowCommandPopover();
    } else if (name == QLatin1String("btnWebshop")) {
        if (FOnWebshopClicked)
            FOnWebshopClicked();
    } else if (name == QLatin1String("btnBlink")) {
        // No result handler is given because nothing follows a successful call; the empty object
        // only satisfies the result type.
        Call<TVarObj>(
                [artnr](int) {
                    ClientModule2->GetCommonMethodsDMClient()->EPOP_BlinkArtNr(artnr, 6, QString());
                    return std::make_unique<TVarObj>();
                },
                nullptr, QStringLiteral("EPOP_Blink"));
    } else if (name == QLatin1String("btnMonatVKMenge")) {
        OptionClicked();
        OpenDetail("TArtikelMonatMengeFr", artnr);
    } else if (name == QLatin1String("btnVM")) {
        OptionClicked();
        host.Open<IArtikelKarteiScreen>(kArtikelKarteiScreen,
                                        [artnr](IArtikelKarteiScreen &s) { s.Init(artnr, 90); });
    } else if (name == QLatin1String("btnBestellt")) {
        OptionClicked();
        host.Open<IBeschaffungKarteiScreen>(
                kBeschaffungKarteiScreen,
                [artnr](IBeschaffungKarteiScreen &s) { s.Init(artnr, TEinkaufsArt::eaZugang); });
    } else if (name == QLatin1String("btnBestand")) {
        OptionClicked();
        host.Open<IFrameDetail>(kBestaendeScreen, [artnr](IFrameDetail &s) { s.Init(artnr); });
    } else if (name == QLatin1String("btnPreis")) {
        ShowPricePopover();
    } else if (name == QLatin1String("btnKalkulation")) {
        OptionClicked();
        host.Open<IArtikelKalkulation>(
                kArtikelKalkulationScreen,
                [artnr, self = QPointer<TArtikelOptionsFr>(this)](IArtikelKalkulation &s) {
                    s.SetShouldSaveToServer(true);
                    s.Init(artnr, 0, 0);
                    // The price chosen in the calculation comes back here and is handed to the
                    // owner through BruttoChanged, provided the panel still exists.
                    s.SetOnBruttoSelected([self](const QVariant &brutto, const QVariant &rabatt) {
                        if (self)
                            self->BruttoChanged(brutto, rabatt);
                    });
                });
    } else if (name == QLatin1String("btnPreisCheck")) {
        OptionClicked();
        host.Open<IPreisCheckScreen>(kPreisCheckScreen,
                                     [artnr](IPreisCheckScreen &s) { s.InitArtikel({artnr}); });
    } else if (name == QLatin1String("btnESL")) {
        OptionClicked();
        OpenDetail("TEPOPArtikelMappingFr", artnr);
    } else if (name == QLatin1String("btnDatenblatt")) {
        LoadDatenblatt();
    } else if (name == QLatin1String("btnMedia")) {
        LoadMediaAsset();
    } else if (name == QLatin1String("btnHTML")) {
        LoadProduktInfo();
    } else if (name == QLatin1String("btnPrintEtikett")) {
        Call<TVarObj>(
                [artnr](int) {
                    ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelEtikett(artnr, 1, 0);
                    return std::make_unique<TVarObj>();
                },
                nullptr, QStringLiteral("ArtikelOptions PrintArtikelEtikett"));
    } else if (name == QLatin1String("btnLagerBestand")) {
        btnLagerBestandClick();
    } else if (name == QLatin1String("btnEingebDoku")) {
        OptionClicked();
        LoadDokumente();
    } else if (name == QLatin1String("btnVirtualShelf")) {
        host.Open<IVirtualShelfScreen>(
                kVirtualShelfScreen,
                [artnr, self = QPointer<TArtikelOptionsFr>(this)](IVirtualShelfScreen &s) {
                    // The screen reports the shelf picked by the user, and VirtualShelfSelected
                    // then sends the article there.
                    s.InitWithArtikel(artnr, [self](int virtualshelfnr) {
                        if (self)
                            self->VirtualShelfSelected(virtualshelfnr);
                    });
                });
    } else if (name == QLatin1String("btnMitVertrag")) {
        // The menu is hidden before the document screen opens; OptionClicked is not used on this
        // path.
        host.HideMenu();
        host.Open<IBelegScreen>(kInvoiceScreen, [artnr](IBelegScreen &s) {
            s.InitFrom(artnr, QStringLiteral("Auftrag"));
        });
    } else if (name == QLatin1String("btnUploadDoku")) {
        host.Open<IUploadFotosFrame>(kUploadFotosFrame, [artnr](IUploadFotosFrame &s) {
            s.Init(artnr, TModullTyp::mtArtikel);
        });
    } else if (name == QLatin1String("btnServicePlatform")) {
        // The make goes along with the number. It stays an empty string if the field is missing or
        // no row was loaded.
        const MemField *fabrikat = vtArtikel.FindField(QStringLiteral("fabrikat"));
        const QString make
                = fabrikat && vtArtikel.RecordCount() > 0 ? fabrikat->AsString() : QString();
        host.Open<IServicePlatformScreen>(
                kServicePlatformScreen,
                [artnr, make](IServicePlatformScreen &s) { s.Init(artnr, make); });
    }
}

// Requires a vehicle to be logged in. Otherwise the user gets an error and neither OptionClicked
// nor the screen is reached.
void TArtikelOptionsFr::btnLagerBestandClick()
{
    if (!WarehouseVehicle::IsLoggedIn()) {
        ShowError(QStringLiteral("Es ist kein Fahrzeug angemeldet."));
        return;
    }
    OptionClicked();
    Host().Open<ILogistikInfoScreen>(
            kLogistikInfoScreen,
            [artnr = FArtNr, self = QPointer<TArtikelOptionsFr>(this)](ILogistikInfoScreen &s) {
                // InitWith takes text, so the article number is converted: 4711 is passed as
                // "4711".
                s.InitWith(QString::number(artnr));
                s.SetOnNoInfoFound([self](QObject *sender) {
                    if (self)
                        self->NoInfoFound(sender);
                });
            });
}

// Answers the logistics screen's report that it found nothing. The host closes first and the
// message follows, so the user isn't left with an empty screen.
void TArtikelOptionsFr::NoInfoFound(QObject *)
{
    Host().CloseFree();
    Questions().ShowMessage(QStringLiteral("Artikel ist auf keinem Lagerplatz eingelagert."),
                            QStringLiteral("Info"));
}

// Fetches the data sheet's address and opens it once it has arrived. OptionClicked waits for the
// answer too, so the owner hears nothing while the request is running.
void TArtikelOptionsFr::LoadDatenblatt()
{
    const int artnr = FArtNr;
    Call<TCustomDSObj>(
            [artnr](int) {
                auto result = std::make_unique<TCustomDSObj>();
                // The address comes back through the second argument, written straight into the
                // result object.
                ClientModule2->GetCommonMethodsDMClient()->GetDatenblattPDFURL(artnr,
                                                                               result->valStr);
                return result;
            },
            [this](TCustomDSObj *result) {
                OptionClicked();
                OpenURLFile(result->valStr, true);
            },
            QString());
}

void TArtikelOptionsFr::LoadMediaAsset()
{
    const int artnr = FArtNr;
    Call<TCustomDSObj>(
            [artnr](int) {
                auto result = std::make_unique<TCustomDSObj>();
                result->valStr = ClientModule2->GetArtikelMethodsDMClient()->MediaAssetURL(artnr);
                return result;
            },
            [this](TCustomDSObj *result) {
                // An empty address means the branch has no asset: the user gets a notice, the
                // viewer stays closed and OptionClicked is skipped.
                if (result->valStr.isEmpty()) {
                    Questions().ShowMessage(
                            QStringLiteral("Asset für aktuelle Filiale nicht definiert."),
                            QStringLiteral("Info"));
                    return;
                }
                OptionClicked();
                // The lambda holds its own copy of the address, so it doesn't depend on how long
                // the result object lives.
                Host().Open<IAddressScreen>(
                        kPDFViewerScreen,
                        [url = result->valStr](IAddressScreen &viewer) { viewer.Init(url); });
            },
            QStringLiteral("MediaAsset"));
}

// Unlike the data sheet, the server returns the HTML text itself rather than an address, so the
// page is filled with InitHTML.
void TArtikelOptionsFr::LoadProduktInfo()
{
    const int artnr = FArtNr;
    Call<TCustomDSObj>(
            [artnr](int) {
                auto result = std::make_unique<TCustomDSObj>();
                result->valStr = ClientModule2->GetCommonMethodsDMClient()->ProduktInfoHTML(artnr);
                return result;
            },
            [this](TCustomDSObj *result) {
                OptionClicked();
                Host().Open<IWebpageScreen>(
                        kWebpageScreen,
                        [html = result->valStr](IWebpageScreen &page) { page.InitHTML(html); });
            },
            QString());
}

void TArtikelOptionsFr::LoadDokumente()
{
    const int artnr = FArtNr;
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetArtikelMethodsDMClient()->EingebundeneDokumente(artnr);
            },
            [](MemTable *documents) {
                // Without a table no screen opens. A table with no rows still opens the document
                // view, which then has nothing to list.
                if (!documents)
                    return;
                Host().Open<IDocumentViewScreen>(
                        kDocumentViewScreen,
                        [documents](IDocumentViewScreen &view) { view.Init(*documents); });
            },
            QString());
}

// Shows the shelf button only for articles the server finds in at least one virtual shelf.
void TArtikelOptionsFr::VShelfSendenVisibility()
{
    // If the shelf screen isn't offered, the button could lead nowhere, so the server isn't asked.
    if (!ScreenEntries::Offered(kVirtualShelfScreen))
        return;
    const int artnr = FArtNr;
    // Until the answer comes the button keeps its visibility; a failed check changes nothing.
    Call<MemTable>(
            [artnr](int) {
                return ClientModule2->GetCommonMethodsDMClient()->VirtualShelvesWithArtikel(artnr);
            },
            [this, artnr](MemTable *shelves) {
                // Drops late answers: if Init(5) is followed by Init(7) before the first reply,
                // the reply for 5 meets FArtNr 7 and is ignored. For the current article, no table
                // or no rows hides the button.
                if (artnr == FArtNr)
                    Button(QStringLiteral("btnVirtualShelf"))
                            ->setVisible(shelves && shelves->RecordCount() > 0);
            },
            QString());
}

// Asks the server to show the article in the chosen shelf. Nothing on the panel changes
// afterwards, so there is no result handler.
void TArtikelOptionsFr::VirtualShelfSelected(int virtualshelfnr)
{
    const int artnr = FArtNr;
    Call<TVarObj>(
            [virtualshelfnr, artnr](int) {
                ClientModule2->GetCommonMethodsDMClient()->ShowArtikelInVirtualShelf(virtualshelfnr,
                                                                                     artnr);
                return std::make_unique<TVarObj>();
            },
            nullptr, QString());
}

// Uses OpenRoot rather than Open, so the new document becomes the root screen instead of lying on
// top of the article.
void TArtikelOptionsFr::NewBelegCreated(int rechnr)
{
    Host().OpenRoot<IBelegScreen>(kInvoiceScreen,
                                  [rechnr](IBelegScreen &s) { s.InitFrom(rechnr); });
}

void TArtikelOptionsFr::BestandKorrekturSaved(double)
{
    // The card reloads the article; the corrected quantity is not its business.
    if (FOnBestandKorrekturChanged)
        FOnBestandKorrekturChanged();
}

void TArtikelOptionsFr::BruttoChanged(const QVariant &brutto, const QVariant &rabatt)
{
    if (FOnBruttoSelected)
        FOnBruttoSelected(brutto, rabatt);
}

// Does nothing when no popover is open. The pointer is cleared so that a second call can't close
// the same one again; each Show method calls this first, which keeps at most one popover open.
void TArtikelOptionsFr::ClosePopover()
{
    if (fpopover)
        fpopover->Close();
    fpopover = nullptr;
}

void TArtikelOptionsFr::ShowPricePopover()
{
    ClosePopover();
    auto *signpost = new TArtstBrutSignPostFr;
    // Loaded before it is shown, with the number current at the tap.
    signpost->Init(FArtNr);
    const QPointer<TArtikelOptionsFr> self(this);
    signpost->SetOnItemSelected([self](QObject *) {
        if (self)
            self->ClosePopover();
    });
    // The popover closes before the owner is told, so whatever the owner opens next doesn't
    // compete with it.
    signpost->SetOnPreisGruppenClicked([self] {
        if (!self)
            return;
        self->ClosePopover();
        if (self->FOnShowPreisGruppen)
            self->FOnShowPreisGruppen();
    });
    fpopover = TZOQPopupF::ShowPopup(signpost, {.size = TZOQPopupSize::Small});
    fpopover->SetCaption(QStringLiteral("Preise"));
}

void TArtikelOptionsFr::ShowCommandPopover()
{
    ClosePopover();
    auto *selector = new TCustomSelOnlyImageFr;
    selector->Init(true);
    const QPointer<TArtikelOptionsFr> self(this);
    selector->SetOnItemClicked([self](const QVariant &value) {
        if (self)
            self->CommandSelected(value);
    });
    // Keeps the popup from squeezing the selector below the height it reports, which is read after
    // Init has set it up.
    selector->setMinimumHeight(selector->RealHeight());
    fpopover = TZOQPopupF::ShowPopup(selector, {.size = TZOQPopupSize::Small});
    fpopover->SetCaption(QStringLiteral("V-Shelf"));
}

// Closes the popover, then passes the chosen command to the owner as text; sending it is the
// owner's part.
void TArtikelOptionsFr::CommandSelected(const QVariant &value)
{
    ClosePopover();
    if (FOnWebshopCommandSent)
        FOnWebshopCommandSent(value.toString());
}

void TArtikelOptionsFr::ShowMerkListePopover()
{
    ClosePopover();
    fpopover = TZOQPopupF::ShowPopup<TArtikelMerkListenFr>({.size = TZOQPopupSize::Small});
    fpopover->SetCaption(QStringLiteral("Merkliste"));
    // Here ShowPopup creates the inner frame itself, so it has to be fetched from the popover
    // before it can be set up.
    auto *chooser = fpopover->InnerFrame<TArtikelMerkListenFr>();
    const QPointer<TArtikelOptionsFr> self(this);
    chooser->SetOnMerkListeSelected([self](int nr) {
        if (self)
            self->MerkListeSelected(nr);
    });
    // Comes after the handler is registered, so a selection made from then on is received.
    chooser->Init(TArtikelMerkListenFr::TMode::OnlyListen);
}

void TArtikelOptionsFr::MerkListeSelected(int nr)
{
    ClosePopover();
    const int artnr = FArtNr;
    // The device's copy of the list takes the article only once the server has it, so the two
    // never disagree after a failed call.
    Call<TVarObj>(
            [nr, artnr](int) {
                // The server method takes several articles at once, so a single one is wrapped in
                // a list of one item with quantity 1.
                TMerklistenArtikelList list;
                auto item = std::make_unique<TMerklistenArtikelItem>();
                item->ArtNr = artnr;
                item->Menge = 1.0;
                list.Values.push_back(std::move(item));
                // The list is a local of this function, so its address is valid only for the
                // duration of the call.
                ClientModule2->GetArtikelMethodsDMClient()->AddMultiArtikelToMerkliste(nr, &list);
                return std::make_unique<TVarObj>();
            },
            [this, nr](TVarObj *) { AddArtikelToLocalMerklist(nr); },
            QStringLiteral("AddMultiArtikelToMerkliste"));
}

// Adds the current article to the list kept on the device, with the texts and price from
// vtArtikel.
void TArtikelOptionsFr::AddArtikelToLocalMerklist(int nr)
{
    int index = -1;
    // TryGetListeIndex turns the list number into a position in Listen. If the device doesn't hold
    // that list, or the settings module is missing, nothing is added.
    if (!ArtikelSettingsDM || !ArtikelSettingsDM->MerkListen.TryGetListeIndex(nr, index))
        return;
    // Yields an empty string for a missing field or an empty table, so an incomplete row still
    // produces an entry.
    const auto text = [this](const char *name) {
        const MemField *f = vtArtikel.FindField(QLatin1String(name));
        return f && vtArtikel.RecordCount() > 0 ? f->AsString() : QString();
    };
    const MemField *brutto = vtArtikel.FindField(QStringLiteral("brutto"));
    TMerkListArtikel entry;
    entry.ArtNr = FArtNr;
    entry.Menge = 1;
    entry.ArtBez = text("artbez");
    entry.Fabrikat = text("fabrikat");
    // Without a row or a price field the amount falls back to 0 before it is formatted as text.
    entry.Brutto = MoneyStr(brutto && vtArtikel.RecordCount() > 0 ? brutto->AsFloat() : 0);
    // Indexed by position, not by list number: a list numbered 12 may well sit at index 0.
    ArtikelSettingsDM->MerkListen.Listen[index].AddArtikel(entry);
}
