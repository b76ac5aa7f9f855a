#include "app/shell/MainFrameFr.h"

#include "api/ClientModule2.h"
#include "app/shell/MainMenuFr.h"
#include "app/shell/ScreenInit.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/ShellStyle.h"
#include "app/shell/TetheringModule.h"
#include "framework/DayNumber.h"
#include "gui/framework/CapabilityRules.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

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
const QString kThemeScreen = QStringLiteral("TThemeFr");
const QString kImagePreviewScreen = QStringLiteral("TImagePreviewFr");
const QString kArtikelDetailScreen = QStringLiteral("TArtikelDetailNewFr");

TNewLoginF *MainForm()
{
    return dynamic_cast<TNewLoginF *>(NewLoginF);
}

// The main form, which the main frame never lives without.
TNewLoginF &Form()
{
    TNewLoginF *form = MainForm();
    VASSERT(form != nullptr);
    return *form;
}

TShellSettings &Settings()
{
    if (!ShellSettings())
        new TShellSettings(&Form()); // owned by the main form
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

TDialogF *Dialog()
{
    return NewLoginF->GetDialog();
}

bool Registered(const QString &className)
{
    return TScreenRegistry::Instance().IsRegistered(className);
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
    if (TNewLoginF *form = MainForm())
        form->SetHeaderFill(isready ? ShellStyle::PickupsReady() : ShellStyle::NoPickups());
}

// Opens a root screen; the initialisation first closes the side menu drawer.
void OpenRoot(const QString &className, std::function<void(TServicesFr *)> init)
{
    TNewLoginF *form = MainForm();
    VASSERT(form != nullptr);
    form->OpenRootFrame(className, [init = std::move(init)](TServicesFr *screen) {
        if (TNewLoginF *form = MainForm())
            form->HideMenu();
        init(screen);
    });
}

// A search screen that opens the detail of the row it finds.
void OpenSearchWithDetail(const QString &className, const QString &text)
{
    OpenRoot(className, [text](TServicesFr *screen) {
        ScreenInit::Invoke(screen, "Init", text);
        ScreenInit::SetProperty(screen, "ShouldOpenDetailAfterSearch", true);
    });
}

// Tethering as long as the program has no module: enabling works, the search ends at once and
// finds nobody.
class TNoTethering : public ITetheringModule
{
public:
    bool Enabled() const override { return fenabled; }
    void Enable() override { fenabled = true; }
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
    bool TetheringRequired() const override { return false; }
    QList<int> SelectedProfiles() const override { return {}; }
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
    TNewLoginF &form = Form();
    TMainOptionsFr *options = form.GetMainOptions();
    connect(options, &TMainOptionsFr::ItemClicked, this, &TMainFrameFr::OptionClicked);

    timerCheckabholungen = new QTimer(this);
    timerCheckabholungen->setInterval(kCheckAbholungenIntervalMs);
    connect(timerCheckabholungen, &QTimer::timeout, this, &TMainFrameFr::timerCheckabholungenTimer);

    FlbiVersionInfo = NewOption(QStringLiteral("Version"));
    FThemeLB = NewOption(QStringLiteral("Theme"));
    options->AddItemExplicitely(FlbiVersionInfo);
    if (Registered(kThemeScreen))
        options->AddItemExplicitely(FThemeLB);

    // The frame takes the application events; it has nothing to do with them.
    form.SetOnHandleAppEventNeeded([](TNewLoginF::TApplicationEvent, QObject *) {});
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
        TNewLoginF &f = Form();
        f.MainOptionsShown() ? f.HideMainOptions() : f.ShowMainOptions();
    });

    SetupGlobalOptions();

    FlbiTethering = NewOption(QStringLiteral("Tethering"));
    options->AddItemExplicitely(FlbiTethering);
    TetheringModule()->OnAppConnected = [self = QPointer<TMainFrameFr>(this)] {
        if (!self)
            return;
        self->FlbiTethering->setText(QStringLiteral("Tethering"));
        self->LoadTetheringProfiles();
        self->ShowMVTethering();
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
    if (Registered(kImagePreviewScreen))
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
    if (Registered(kArtikelDetailScreen))
        options->AddItemExplicitely(FShowShelf);

    LoadTetheringProfiles();
    timerCheckabholungen->start();
}

// The tethering callbacks hold the frame weakly, so a later main frame's take their place and
// this one's need no removal.
TMainFrameFr::~TMainFrameFr() = default;

QListWidgetItem *TMainFrameFr::NewOption(const QString &text)
{
    fOwnedItems.push_back(std::make_unique<QListWidgetItem>(text));
    return fOwnedItems.back().get();
}

void TMainFrameFr::SetupGlobalOptions()
{
    TNewLoginF &form = Form();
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
    TNewLoginF &form = Form();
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
        if (TNewLoginF *form = MainForm())
            CapabilityRules::ToggleSecrets(form, value);
    });
}

void TMainFrameFr::DiagClick()
{
    Form().HideMainOptions();
    TNewLoginF *form = MainForm();
    TServicesFr *current = form ? form->CurrentFrame() : nullptr;
    CapabilityRules::DiagnosticsClicked(current);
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
    Dialog()->ShowMessage(VersionText(), QStringLiteral("Info"));
}

void TMainFrameFr::ChangeTheme()
{
    Form().HideMainOptions();
    Form().HideMenu();
    if (TNewLoginF *form = MainForm())
        form->OpenFrame(kThemeScreen,
                        [](TServicesFr *screen) { ScreenInit::Invoke(screen, "Init"); });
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
                    Dialog()->ShowMessage(result->infomsg, QStringLiteral("Info"));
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
                if (TNewLoginF *form = MainForm())
                    form->OpenFrame(kImagePreviewScreen, [png](TServicesFr *screen) {
                        ScreenInit::Invoke(screen, "InitImage", png, 200);
                    });
            },
            QStringLiteral("QR-Code"));
}

void TMainFrameFr::ShowShelfArtikel()
{
    const std::optional<int> shelf = Settings().LastVirtualShelfNr();
    if (!shelf) {
        Dialog()->ShowMessage(QStringLiteral("Keinen letztes VirtualShelf."), QString());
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
                if (!result->found)
                    return;
                const int artnr = result->artnr;
                if (TNewLoginF *form = MainForm())
                    form->OpenFrame(kArtikelDetailScreen, [artnr](TServicesFr *screen) {
                        ScreenInit::Invoke(screen, "LoadArtikel", artnr);
                    });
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
    TNewLoginF *form = MainForm();
    if (form && !form->OpenRootInProgress())
        form->ShowMenu();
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
    TNewLoginF *form = MainForm();
    if (form)
        form->HideMenu();
    auto *current = form ? dynamic_cast<TVelkoraFr *>(form->CurrentFrame()) : nullptr;
    return current && current->CloseNeedConfirmation();
}

void TMainFrameFr::ConnectTethering()
{
    ITetheringModule *module = TetheringModule();
    if (module->Enabled()) {
        ShowMVTethering();
        return;
    }
    module->Enable();
    FlbiTethering->setText(QStringLiteral("Tethering: Suche nach Tethering Apps..."));
    module->AutoConnect();
}

void TMainFrameFr::ShowMVTethering()
{
    Form().HideMainOptions();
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
        for (int index : module->SelectedProfiles())
            if (QListWidgetItem *item = FTetheringFr->item(index))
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
    const QList<int> selected = module->SelectedProfiles();
    const auto profiles = module->RemoteProfiles();
    if (module->TetheringRequired() && !selected.isEmpty() && selected.first() < profiles.size())
        FlbiTethering->setText(QStringLiteral("Tethering ") + profiles[selected.first()].Text);
    else
        FlbiTethering->setText(QStringLiteral("Tethering"));
}

void TMainFrameFr::OpenArtikelStamm(const QString &AArtNr)
{
    OpenSearchWithDetail(QStringLiteral("TArtikelSucheFr"), AArtNr);
}

void TMainFrameFr::OpenKundenStamm(int ANr)
{
    OpenSearchWithDetail(QStringLiteral("TKundenSucheFr"), QString::number(ANr));
}

void TMainFrameFr::OpenServiceAuftrag(int ANr)
{
    OpenSearchWithDetail(QStringLiteral("TWerkstattSucheFr"), QString::number(ANr));
}

void TMainFrameFr::OpenBeleg(int ANr)
{
    OpenRoot(QStringLiteral("TInvoiceFr"),
             [ANr](TServicesFr *screen) { ScreenInit::Invoke(screen, "InitFrom", ANr); });
}

void TMainFrameFr::CreateInvoiceWithArtikel(int AArtNr)
{
    OpenRoot(QStringLiteral("TInvoiceFr"), [AArtNr](TServicesFr *screen) {
        ScreenInit::Invoke(screen, "InitFrom", AArtNr, QStringLiteral("Auftrag"));
    });
}
