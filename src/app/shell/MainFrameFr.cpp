#include "app/shell/MainFrameFr.h"

#include "api/ClientModule2.h"
#include "app/shell/MainMenuFr.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/TetheringModule.h"
#include "app/shell/TetheringSecretFr.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/PickupIndicator.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/DayNumber.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kKeyDiag = QStringLiteral("MainFrame_Diag");
const QString kKeySecrets = QStringLiteral("MainFrame_Secrets");
const QString kKeySynchron = QStringLiteral("MainFrame_Synchron");
const QString kKeySaveArtikel = QStringLiteral("MainFrame_SaveArtikel");

// Screens of other areas that the options open; an option whose screen this program does not
// have is not offered, like a menu entry.
// The theme screen needs nothing from its opener.
const QString kThemeScreen = QStringLiteral("TThemeFr");

// The shell, which the main frame never lives without.
IScreenHost &Form()
{
    return TServicesFr::Host();
}

TShellSettings &Settings()
{
    if (!ShellSettings())
        new TShellSettings(NewLoginF->Form()); // owned by the main form
    return *ShellSettings();
}

TMainOptionsFr *Options()
{
    return Form().GetMainOptions();
}

// Frees what the side menu holds. A screen there (the menu of a former login) may have works
// under way: they are dropped, and the screen goes once the event loop is back, not inside the
// call that replaces it.
void ClearSideMenu()
{
    QWidget *content = Form().SideMenuContent();
    const auto children = content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (auto *screen = qobject_cast<TServicesFr *>(child)) {
            screen->StopExecution();
            screen->CancelCalls();
        }
        child->hide();
        content->layout()->removeWidget(child);
        child->deleteLater();
    }
}

IUserQuestions &Dialog()
{
    return TServicesFr::Questions();
}

// The common information of the session; null outside one.
TCommonInfo *CommonInfo()
{
    return DAAL ? DAAL->GetCommonInfo() : nullptr;
}

// The last connection profile's "webshop" as a number; 0 when it is missing or not a number.
int WebshopOfLastConnection()
{
    const QString last = TConnectionManager::GetLastConnection();
    if (last.isEmpty() || !TConnectionManager::IsConnection(last))
        return 0;
    bool ok = false;
    const int shop
            = TConnectionManager::GetConnectionSetting(last, QStringLiteral("webshop")).toInt(&ok);
    return ok ? shop : 0;
}

// Paints the top bar by whether pick-ups wait at the counter.
void DoWithAbholungenStatus(bool isready)
{
    if (NewLoginF && NewLoginF->Host())
        PickupIndicator::Show(Form(), isready);
}

// A root opening closes every screen above the main frame. A screen with unsaved work asks its
// user first, as it does for the menu; the opening goes on only once the user has agreed, and
// then without asking again.
void AfterCloseConfirmed(std::function<void()> open)
{
    auto *current = qobject_cast<TVelkoraFr *>(Form().CurrentFrame());
    if (current && current->CloseNeedConfirmation()) {
        current->SetCloseFrame([open = std::move(open)](QObject *) {
            if (NewLoginF && NewLoginF->Host())
                open();
        });
        return;
    }
    open();
}

// Opens a root screen; the initialisation first closes the side menu drawer.
template<class I>
void OpenRoot(const TScreenName<I> &name, std::function<void(I &)> init)
{
    AfterCloseConfirmed([name, init = std::move(init)] {
        Form().OpenRoot<I>(name, [init](I &screen) {
            Form().HideMenu();
            init(screen);
        });
    });
}

// A search screen that opens the detail of the row it finds.
void OpenSearchWithDetail(const TScreenName<ISearchScreen> &name, const QString &text)
{
    OpenRoot<ISearchScreen>(name, [text](ISearchScreen &screen) { screen.InitSearch(text, true); });
}

// Tethering where no module was made: enabling works, the search ends at once and finds nobody.
class TNoTethering : public ITetheringModule
{
public:
    bool Enabled() const override { return fenabled; }
    bool Enable(QString &) override
    {
        fenabled = true;
        return true;
    }
    bool HasSecret() const override { return true; }
    void SetSecret(const QString &) override {}
    void AutoConnect() override
    {
        if (OnAppConnected)
            QTimer::singleShot(0, [this] {
                if (OnAppConnected)
                    OnAppConnected();
            });
    }
    void EndAutoConnect() override {}
    QList<TProfile> RemoteProfiles() const override { return {}; }
    void ConnectProfile(int) override {}
    bool TetheringRequired() const override { return false; }
    QList<int> GetSelectedIndexes() const override { return {}; }
    void SetSelectedProfiles(const QList<int> &) override {}

private:
    bool fenabled = false;
};

ITetheringModule *gTethering = nullptr;

struct TAbholStatus
{
    bool ready = false;
    bool keepchecking = true;
};

struct TQRCode
{
    QString png;
    QString infomsg;
};

struct TShelfArtikel
{
    bool found = false;
    int artnr = 0;
};

} // namespace

ITetheringModule *TetheringModule()
{
    static TNoTethering none;
    return gTethering ? gTethering : &none;
}

void SetTetheringModule(ITetheringModule *module)
{
    gTethering = module;
}

TMainFrameFr::TMainFrameFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    IScreenHost &form = Form();
    TMainOptionsFr *options = form.GetMainOptions();
    connect(options, &TMainOptionsFr::ItemClicked, this, &TMainFrameFr::OptionClicked);

    timerCheckabholungen = new QTimer(this);
    timerCheckabholungen->setInterval(kCheckAbholungenIntervalMs);
    connect(timerCheckabholungen, &QTimer::timeout, this, &TMainFrameFr::timerCheckabholungenTimer);

    FlbiVersionInfo = NewOption(QStringLiteral("Version"));
    FThemeLB = NewOption(QStringLiteral("Theme"));
    options->AddItemExplicitely(FlbiVersionInfo);
    ScreenEntries::BindRow(FThemeLB, kThemeScreen);
    if (ScreenEntries::Offered(kThemeScreen))
        options->AddItemExplicitely(FThemeLB);

    // The frame takes the application events; it has nothing to do with them.
    form.SetOnHandleAppEventNeeded([](IScreenHost::TApplicationEvent, QObject *) {});
    ClearSideMenu();
    form.MenuEnable();
    QWidget *side = form.SideMenuContent();
    fMainMenu = new TMainMenuFr(side);
    side->layout()->addWidget(fMainMenu);
    fMainMenu->SetOnMenuItemClicked([this] { return MenuItemClicked(); });
    // The way to the options panel, below the menu.
    auto *optionsButton = new QPushButton(QStringLiteral("Einstellungen"), side);
    optionsButton->setObjectName(QStringLiteral("BOptions"));
    optionsButton->setMinimumHeight(Style::Metrics().touchTarget);
    optionsButton->setStyleSheet(Style::ButtonStyleSheet());
    side->layout()->addWidget(optionsButton);
    connect(optionsButton, &QPushButton::clicked, this, [] {
        IScreenHost &f = Form();
        f.MainOptionsShown() ? f.HideMainOptions() : f.ShowMainOptions();
    });

    SetupGlobalOptions();
    BuildHomeHint();

    FlbiTethering = NewOption(QStringLiteral("Tethering"));
    options->AddItemExplicitely(FlbiTethering);
    TetheringModule()->OnAppConnected = [self = QPointer<TMainFrameFr>(this)] {
        if (!self)
            return;
        self->FlbiTethering->setText(QStringLiteral("Tethering"));
        self->LoadTetheringProfiles();
        self->ShowMVTethering();
    };
    TetheringModule()->OnProfilesDiscovered = [self = QPointer<TMainFrameFr>(this)] {
        if (self)
            self->TetheringAppDiscovered();
    };
    TetheringModule()->OnRemoteManagerShutdown = [self = QPointer<TMainFrameFr>(this)] {
        if (self)
            self->LoadTetheringProfiles();
    };
    SetupTetheringOptions();

    const bool showKeyboard = Settings().ShowKeyboard();
    form.SetGlobalProperty(QStringLiteral("showkeyboard"), showKeyboard);
    flbiKeyboardRequired = NewOption(QStringLiteral("Tastatur anzeigen "));
    options->AddItemExplicitely(flbiKeyboardRequired);
    TMainOptionsFr::SetAccessory(flbiKeyboardRequired, showKeyboard
                                                               ? TListBoxItemAccessory::Checkmark
                                                               : TListBoxItemAccessory::None);

    FlbiLoginQRCode = NewOption(QStringLiteral("QR-Code Login"));
    ScreenEntries::BindRow(FlbiLoginQRCode, kImagePreviewScreen);
    if (ScreenEntries::Offered(kImagePreviewScreen))
        options->AddItemExplicitely(FlbiLoginQRCode);

    // The tethering popover with its profile picker: several profiles may be chosen, and the
    // choice counts only once confirmed.
    FMVTethering = new QWidget(this);
    FMVTethering->setObjectName(QStringLiteral("FMVTethering"));
    FMVTethering->setAutoFillBackground(true);
    auto *popBox = new QVBoxLayout(FMVTethering);
    FTetheringFr = new QListWidget(FMVTethering);
    FTetheringFr->setObjectName(QStringLiteral("TetheringFr"));
    FTetheringFr->setSelectionMode(QAbstractItemView::MultiSelection);
    FTetheringFr->setFont(Style::TextFont());
    popBox->addWidget(FTetheringFr);
    fTetheringConfirm = new QPushButton(QStringLiteral("Übernehmen"), FMVTethering);
    fTetheringConfirm->setMinimumHeight(Style::Metrics().touchTarget);
    fTetheringConfirm->setStyleSheet(Style::PrimaryButtonStyleSheet());
    popBox->addWidget(fTetheringConfirm);
    connect(fTetheringConfirm, &QPushButton::clicked, this,
            &TMainFrameFr::TetheringProfilesSelected);
    FMVTethering->hide();

    FShowShelf = NewOption(QStringLiteral("VShelf Artikel anzeigen"));
    ScreenEntries::BindRow(FShowShelf, kArtikelDetailScreen);
    if (ScreenEntries::Offered(kArtikelDetailScreen))
        options->AddItemExplicitely(FShowShelf);

    LoadTetheringProfiles();
    timerCheckabholungen->start();
}

// The tethering callbacks hold the frame weakly, so a later main frame's take their place and
// this one's need no removal.
TMainFrameFr::~TMainFrameFr() = default;

// The frame stays under every screen; once the menu is closed it is all that shows. A line of
// guidance and a way back into the menu keep that from looking like an empty, broken page.
void TMainFrameFr::BuildHomeHint()
{
    auto *box = new QVBoxLayout(this);
    box->addStretch(1);
    auto *hint = new QLabel(QStringLiteral("Bitte wählen Sie im Menü einen Bereich."), this);
    hint->setObjectName(QStringLiteral("LHomeHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setFont(Style::TextFont());
    box->addWidget(hint);
    auto *openMenu = new QPushButton(QStringLiteral("Menü öffnen"), this);
    openMenu->setObjectName(QStringLiteral("BMenuOeffnen"));
    openMenu->setMinimumHeight(Style::Metrics().touchTarget);
    openMenu->setStyleSheet(Style::PrimaryButtonStyleSheet());
    box->addWidget(openMenu, 0, Qt::AlignHCenter);
    box->addStretch(1);
    connect(openMenu, &QPushButton::clicked, this, [] { Form().ShowMenu(); });
}

QListWidgetItem *TMainFrameFr::NewOption(const QString &text)
{
    fOwnedItems.push_back(std::make_unique<QListWidgetItem>(text));
    return fOwnedItems.back().get();
}

void TMainFrameFr::SetupGlobalOptions()
{
    IScreenHost &form = Form();
    const TShellSettings &settings = Settings();
    const TCommonInfo *info = CommonInfo();
    form.SetGlobalProperty(QStringLiteral("gridstandardview"), true);
    form.SetGlobalProperty(QStringLiteral("chartsvisibility"), false);
    form.SetGlobalProperty(QStringLiteral("chartsorderbybrutto"), false);
    form.SetGlobalProperty(QStringLiteral("showauslist"), info && info->show_auslist);
    form.SetGlobalProperty(QStringLiteral("showauslauf"), info && info->show_auslauf);
    form.SetGlobalProperty(QStringLiteral("webshop"), WebshopOfLastConnection());

    TMainOptionsFr *options = form.GetMainOptions();
    if (settings.IsDebug())
        options->AddItem(kKeyDiag, QStringLiteral("Debug"));

    const bool mayseeEK = info && info->EKSehenWunsch == TEKSehenWunsch::ekswSehen;
    form.SetGlobalProperty(QStringLiteral("rohdbvisibility"), mayseeEK && settings.RohDBVisible());
    fSecretsEnabled = mayseeEK;
    QListWidgetItem *secrets = options->AddItem(kKeySecrets, QStringLiteral("Roh.,DB anzeigen "),
                                                mayseeEK && settings.RohDBVisible()
                                                        ? TListBoxItemAccessory::Checkmark
                                                        : TListBoxItemAccessory::None);
    if (secrets && !mayseeEK)
        secrets->setFlags(secrets->flags() & ~Qt::ItemIsEnabled);
}

void TMainFrameFr::SetupTetheringOptions()
{
    Form().SetGlobalProperty(QStringLiteral("tetheringsynchron"), false);
    Options()->AddItem(kKeySynchron, QStringLiteral("- Synchronisieren mit Tethering"));
    Form().SetGlobalProperty(QStringLiteral("tetheringsaveartikel"), false);
    Options()->AddItem(kKeySaveArtikel, QStringLiteral("- Artikel speichern"));
}

void TMainFrameFr::OptionClicked(QListWidgetItem *item)
{
    TMainOptionsFr *options = Options();
    QListWidgetItem *keyed = nullptr;
    if (item == FlbiVersionInfo)
        ShowVersionInfo();
    else if (item == FThemeLB)
        ChangeTheme();
    else if (item == FlbiTethering)
        ConnectTethering();
    else if (item == flbiKeyboardRequired)
        ChangeKeyboardShown();
    else if (item == FlbiLoginQRCode)
        ShowLoginQRCode();
    else if (item == FShowShelf)
        ShowShelfArtikel();
    else if (options->TryGetItem(kKeyDiag, keyed) && item == keyed)
        DiagClick();
    else if (options->TryGetItem(kKeySecrets, keyed) && item == keyed) {
        if (fSecretsEnabled)
            SecretsClick();
    } else if (options->TryGetItem(kKeySynchron, keyed) && item == keyed)
        SynchronClick();
    else if (options->TryGetItem(kKeySaveArtikel, keyed) && item == keyed)
        SaveArtikelClick();
}

bool TMainFrameFr::ToggleOption(const QString &property, QListWidgetItem *item)
{
    IScreenHost &form = Form();
    form.HideMainOptions();
    const bool value = !form.GetGlobalProperty(property).toBool();
    form.SetGlobalProperty(property, value);
    TMainOptionsFr::SetAccessory(item, value ? TListBoxItemAccessory::Checkmark
                                             : TListBoxItemAccessory::None);
    return value;
}

void TMainFrameFr::SaveArtikelClick()
{
    QListWidgetItem *item = nullptr;
    if (Options()->TryGetItem(kKeySaveArtikel, item))
        ToggleOption(QStringLiteral("tetheringsaveartikel"), item);
}

void TMainFrameFr::SynchronClick()
{
    QListWidgetItem *item = nullptr;
    if (Options()->TryGetItem(kKeySynchron, item))
        ToggleOption(QStringLiteral("tetheringsynchron"), item);
}

void TMainFrameFr::ChangeKeyboardShown()
{
    Settings().SetShowKeyboard(ToggleOption(QStringLiteral("showkeyboard"), flbiKeyboardRequired));
}

void TMainFrameFr::SecretsClick()
{
    QListWidgetItem *item = nullptr;
    if (!Options()->TryGetItem(kKeySecrets, item))
        return;
    const bool value = ToggleOption(QStringLiteral("rohdbvisibility"), item);
    Settings().SetRohDBVisible(value);
    // After this click has returned: every open screen and frame that shows margins.
    ThreadDM->XCall(this, [value] {
        if (NewLoginF)
            CapabilityRules::ToggleSecrets(NewLoginF->Form(), value);
    });
}

void TMainFrameFr::DiagClick()
{
    Form().HideMainOptions();
    CapabilityRules::DiagnosticsClicked(Form().CurrentFrame());
}

QString TMainFrameFr::VersionText()
{
    const int app = DAAL ? DAAL->GetCurrentVersion() : 0;
    const QDate built = DAAL ? DayNumber::ToDate(DAAL->GetSrvChanged()) : QDate();
    return QStringLiteral("Sie arbeiten gerade mit Datenbank v")
           + QString::number(DAAL ? DAAL->GetDBVer() : 0) + QStringLiteral(", ")
           + QStringLiteral("App v") + QString::number(app) + QStringLiteral(" (")
           + QString::number(app) + QStringLiteral(") und ") + QStringLiteral("Webservice v")
           + QString::number(DAAL ? DAAL->GetSrvVer() : 0) + QStringLiteral(" (kompiliert am ")
           + QLocale().toString(built, QLocale::ShortFormat) + QStringLiteral(")");
}

void TMainFrameFr::ShowVersionInfo()
{
    Form().HideMainOptions();
    Dialog().ShowMessage(VersionText(), QStringLiteral("Info"));
}

void TMainFrameFr::ChangeTheme()
{
    Form().HideMainOptions();
    Form().HideMenu();
    // The theme screen sets itself up when it is made; it is told nothing.
    Form().OpenFrame(kThemeScreen);
}

// The password proves to the server that the person at this device is the session's user.
void TMainFrameFr::ShowLoginQRCode()
{
    Form().HideMainOptions();
    const QString password = DAAL ? DAAL->GetCurrentPass() : QString();
    Call<TQRCode>(
            [password](int) {
                auto result = std::make_unique<TQRCode>();
                result->png = ClientModule2->GetCommonMethodsDMClient()->LoginQRCodePNG(
                        password, result->infomsg, 200);
                return result;
            },
            [](TQRCode *result) {
                if (result->png.isEmpty()) {
                    Dialog().ShowMessage(result->infomsg, QStringLiteral("Info"));
                    return;
                }
                // Line breaks and blanks inside the Base64 text do not count; anything else
                // that is no Base64 is a broken answer.
                QByteArray text = result->png.toLatin1();
                text.replace('\r', "").replace('\n', "").replace(' ', "");
                const auto decoded = QByteArray::fromBase64Encoding(
                        text, QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    throw Exception(QStringLiteral("Der QR-Code des Servers ist beschädigt."));
                const QByteArray png = *decoded;
                Form().Open<IImageScreen>(kImagePreviewScreen, [png](IImageScreen &screen) {
                    screen.InitImage(png, 200);
                });
            },
            QStringLiteral("QR-Code"));
}

void TMainFrameFr::ShowShelfArtikel()
{
    // The side options cover the screen on a phone: the article card or the message must show
    // above them, not behind.
    Form().HideMainOptions();
    const std::optional<int> shelf = Settings().LastVirtualShelfNr();
    if (!shelf) {
        Dialog().ShowMessage(QStringLiteral("Keinen letztes VirtualShelf."), QString());
        return;
    }
    const int shelfnr = *shelf;
    Call<TShelfArtikel>(
            [shelfnr](int) {
                auto result = std::make_unique<TShelfArtikel>();
                result->found
                        = ClientModule2->GetCommonMethodsDMClient()->TryGetLastVirtualShelfProduct(
                                shelfnr, result->artnr);
                return result;
            },
            [](TShelfArtikel *result) {
                // Without a word the tap would look as if it had not been noticed.
                if (!result->found) {
                    Dialog().ShowMessage(
                            QStringLiteral("Auf dem letzten VirtualShelf wurde noch kein Artikel "
                                           "angezeigt."),
                            QString());
                    return;
                }
                const int artnr = result->artnr;
                Form().Open<IArtikelDetailScreen>(
                        kArtikelDetailScreen,
                        [artnr](IArtikelDetailScreen &screen) { screen.LoadArtikel(artnr); });
            },
            QStringLiteral("VirtualShelf"));
}

void TMainFrameFr::CheckAbholungen()
{
    Call<TAbholStatus>(
            [](int) {
                auto result = std::make_unique<TAbholStatus>();
                result->ready = ClientModule2->GetLogistikMethodsDMClient()->IsAbholungReady(
                        result->keepchecking);
                return result;
            },
            [self = QPointer<TMainFrameFr>(this)](TAbholStatus *result) {
                try {
                    if (!result->keepchecking && self)
                        self->timerCheckabholungen->stop();
                    DoWithAbholungenStatus(result->ready);
                } catch (...) {
                    // A colour that cannot be shown is no reason to bother the user.
                }
            },
            QString());
}

void TMainFrameFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    if (!Form().OpenRootInProgress())
        Form().ShowMenu();
    CheckAbholungen();
}

void TMainFrameFr::OnBeforeCloseFrame()
{
    TVelkoraFr::OnBeforeCloseFrame();
    TMainOptionsFr *options = Options();
    for (const QString &key : {kKeySaveArtikel, kKeySynchron, kKeyDiag, kKeySecrets})
        options->DeleteItem(key);
    // The explicit options leave the panel now, not only when the frame is freed later, so a
    // new login never finds them twice.
    for (const auto &item : fOwnedItems)
        options->RemoveItemExplicitely(item.get());
    Form().MenuDisable();
}

bool TMainFrameFr::MenuItemClicked()
{
    Form().HideMenu();
    auto *current = qobject_cast<TVelkoraFr *>(Form().CurrentFrame());
    return current && current->CloseNeedConfirmation();
}

void TMainFrameFr::ConnectTethering()
{
    ITetheringModule *module = TetheringModule();
    if (module->Enabled()) {
        ShowMVTethering();
        return;
    }
    if (!module->HasSecret()) {
        AskTetheringSecret();
        return;
    }
    QString error;
    if (!module->Enable(error)) {
        Form().HideMainOptions();
        Dialog().ShowMessage(error, QStringLiteral("Info"));
        return;
    }
    FlbiTethering->setText(QStringLiteral("Tethering: Suche nach Tethering Apps..."));
    module->AutoConnect();
}

// The secret is asked once per device; the search starts as soon as it is saved.
void TMainFrameFr::AskTetheringSecret()
{
    Form().HideMainOptions();
    Form().HideMenu();
    TZOQPopupF *popup = TZOQPopupF::ShowPopup<TTetheringSecretFr>(
            {.size = TZOQPopupSize::Small,
             .onSave = [self = QPointer<TMainFrameFr>(this)](TZOQPopupF *sender) {
                 const QString secret = sender->InnerFrame<TTetheringSecretFr>()->Secret();
                 if (secret.isEmpty() || !self)
                     return;
                 TetheringModule()->SetSecret(secret);
                 self->ConnectTethering();
             }});
    popup->SetCaption(QLatin1String(TTetheringSecretFr::kCaption));
    popup->InnerFrame<TTetheringSecretFr>()->EKennwort->setFocus();
}

void TMainFrameFr::TetheringAppDiscovered()
{
    ITetheringModule *module = TetheringModule();
    // The module's list follows the manager's only once it has handled the end of the search.
    module->EndAutoConnect();
    for (int i = 0; i < module->RemoteProfiles().size(); ++i)
        module->ConnectProfile(i);
    LoadTetheringProfiles();
}

void TMainFrameFr::ShowMVTethering()
{
    Form().HideMainOptions();
    // On a phone the side menu drawer would cover the picker.
    Form().HideMenu();
    const int margin = Style::Metrics().popupLargeInset;
    FMVTethering->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
    FMVTethering->show();
    FMVTethering->raise();
}

void TMainFrameFr::LoadTetheringProfiles()
{
    ITetheringModule *module = TetheringModule();
    module->EndAutoConnect();
    FTetheringFr->clear();
    const auto profiles = module->RemoteProfiles();
    for (int i = 0; i < profiles.size(); ++i) {
        auto *item = new QListWidgetItem(profiles[i].Text, FTetheringFr);
        item->setData(Qt::UserRole, i);
        item->setToolTip(profiles[i].Group);
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    RefreshTetheringTitle();
    if (module->TetheringRequired())
        for (int index : module->GetSelectedIndexes())
            if (QListWidgetItem *item = index >= 0 ? FTetheringFr->item(index) : nullptr)
                item->setSelected(true);
}

void TMainFrameFr::TetheringProfilesSelected()
{
    QList<int> indexes;
    for (int i = 0; i < FTetheringFr->count(); ++i)
        if (FTetheringFr->item(i)->isSelected())
            indexes.append(FTetheringFr->item(i)->data(Qt::UserRole).toInt());
    TetheringModule()->SetSelectedProfiles(indexes);
    RefreshTetheringTitle();
    FMVTethering->hide();
}

void TMainFrameFr::RefreshTetheringTitle()
{
    ITetheringModule *module = TetheringModule();
    const QList<int> selected = module->GetSelectedIndexes();
    const auto profiles = module->RemoteProfiles();
    if (module->TetheringRequired() && !selected.isEmpty() && selected.first() >= 0
        && selected.first() < profiles.size())
        FlbiTethering->setText(QStringLiteral("Tethering ") + profiles[selected.first()].Text);
    else
        FlbiTethering->setText(QStringLiteral("Tethering"));
}

void TMainFrameFr::OpenArtikelStamm(const QString &AArtNr)
{
    OpenSearchWithDetail(kArtikelSucheScreen, AArtNr);
}

void TMainFrameFr::OpenKundenStamm(int ANr)
{
    OpenSearchWithDetail(kKundenSucheScreen, QString::number(ANr));
}

void TMainFrameFr::OpenServiceAuftrag(int ANr)
{
    OpenSearchWithDetail(kWerkstattSucheScreen, QString::number(ANr));
}

void TMainFrameFr::OpenBeleg(int ANr)
{
    OpenRoot<IBelegScreen>(kInvoiceScreen, [ANr](IBelegScreen &screen) { screen.InitFrom(ANr); });
}

void TMainFrameFr::CreateInvoiceWithArtikel(int AArtNr)
{
    OpenRoot<IBelegScreen>(kInvoiceScreen, [AArtNr](IBelegScreen &screen) {
        screen.InitFrom(AArtNr, QStringLiteral("Auftrag"));
    });
}
