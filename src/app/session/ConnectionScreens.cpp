/*
 * Screens for finding, choosing, listing and editing stored connection profiles. From the list,
 * AddClicked opens the search screen, whose answer opens the server choice; the chosen connection
 * travels back through the callbacks to the list, which refills itself and closes both. In edit
 * mode a tapped row opens the profile editor, which reports its new name the same way. The
 * profiles themselves are kept by TConnectionManager and the list only shows their names, so a
 * change has to be stored before the callback runs.
 */
#include "app/session/ConnectionScreens.h"

#include "app/session/SessionControls.h"
#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/ConnectionManager.h"
#include "services/DeviceIdentity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SessionControls;

namespace {

// The shell that shows the session's screens.
IScreenHost &Shell()
{
    return TServicesFr::Host();
}

QVBoxLayout *FormLayout(QWidget *screen)
{
    auto *layout = new QVBoxLayout(screen);
    const int pad = Style::Metrics().padding * 2;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);
    return layout;
}

// Shows the busy indicator while a request waits on the GUI thread.
class TBusyWork
{
public:
    // Bound to a scope, so the indicator is up exactly as long as the object lives.
    explicit TBusyWork(QString name)
        : fname(std::move(name))
    {
        if (NewLoginF && NewLoginF->Host())
            NewLoginF->Host()->AddWork(fname);
    }
    // Runs on an exception too, so a failed request leaves no indicator behind. The login form and
    // its host are tested again, because they may have changed while the request waited.
    ~TBusyWork()
    {
        if (NewLoginF && NewLoginF->Host())
            NewLoginF->Host()->RemoveWork(fname);
    }

private:
    QString fname;
};

} // namespace

// New connection ---------------------------------------------------------------------------

TConnectionNewFr::TConnectionNewFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = FormLayout(this);
    EUser = AddField(layout, this, QStringLiteral("Benutzer"), QStringLiteral("EUser"));
    EPassword
            = AddField(layout, this, QStringLiteral("Kennwort"), QStringLiteral("EPassword"), true);
    layout->addSpacing(Style::Metrics().spacing);
    BConnect = AddButton(layout, this, QStringLiteral("Mit Server verbinden"),
                         QStringLiteral("BConnect"));
    layout->addStretch(1);
    connect(BConnect, &QPushButton::clicked, this, [this] { BConnectClick(); });
    // Return in the password field does the same as the button; the guard in BConnectClick covers
    // both.
    connect(EPassword, &QLineEdit::returnPressed, this, [this] { BConnectClick(); });
}

void TConnectionNewFr::BConnectClick()
{
    // The request waits in a local event loop: a second press meanwhile is ignored.
    if (fSearching)
        return;
    // Has to be reset on each way out, in both handlers and after the call; otherwise the button
    // would stay dead.
    fSearching = true;
    // Declared outside the try block because the answer is needed after it.
    std::vector<TWebSvcInfo> infos;
    try {
        // Lives inside the try block, so it is already gone when a handler below shows its message
        // and the user does not see an error under a busy indicator.
        TBusyWork busy(QStringLiteral("Verbindungssuche"));
        const TDeviceInfo device = GetDeviceInfo();
        TWebServiceDM discovery;
        infos = discovery.GetWebSvcInfoList(
                TWebSvcInfoArgs{.lieferant = TSoftwareLieferantTyp::sltZOQ,
                                .user = EUser->text(),
                                .password = EPassword->text(),
                                .appid = AppIDParam(),
                                .deviceName = GetDeviceName(),
                                .deviceModel = device.Model,
                                .osName = device.OSName,
                                .osVersion = device.OSVersion});
    } catch (const EDiscoveryNotConfigured &e) {
        // Not the customer's fault: no login could succeed until the installation is mended.
        fSearching = false;
        // Shows the exception's own text, while other failures get a fixed one.
        ShowError(e.Message());
        return;
    } catch (const std::exception &) {
        fSearching = false;
        ShowError(QStringLiteral("Anmeldung fehlgeschlagen!"));
        return;
    }
    fSearching = false;
    // The request itself went through but named no service. The choice screen must not open then,
    // since its button needs at least one entry.
    if (infos.empty()) {
        ShowError(QStringLiteral("Keine Verbindung!"));
        return;
    }
    auto *select = new TConnNewDBSelectFr(this);
    // Passes the chosen connection on to this screen's own listener. The guarded pointer covers
    // the case that this screen is gone by then.
    select->fSelectedDB = [self = QPointer<TConnectionNewFr>(this)](const TConnectArgs &conn) {
        if (self && self->FOnConnect)
            self->FOnConnect(conn);
    };
    Shell().ShowFrame(select);
    select->Init(EUser->text(), infos);
}

// Server choice ------------------------------------------------------------------------------

TConnNewDBSelectFr::TConnNewDBSelectFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = FormLayout(this);
    auto *caption = new QLabel(QStringLiteral("Verbindung"), this);
    caption->setFont(Style::TextFont());
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(Style::TextFont());
    ComboBox1->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(caption);
    layout->addWidget(ComboBox1);

    // The fields sit in a panel of their own, so SetShowAdditionalOptions hides them together.
    // Button1Click reads them even while hidden.
    GridPanelLayout1 = new QWidget(this);
    auto *grid = new QVBoxLayout(GridPanelLayout1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(Style::Metrics().spacing);
    EVerbindungName = AddField(grid, GridPanelLayout1, QStringLiteral("Name"),
                               QStringLiteral("EVerbindungName"));
    ERenUser = AddField(grid, GridPanelLayout1, QStringLiteral("Velkora User"),
                        QStringLiteral("ERenUser"));
    ERenPasswd = AddField(grid, GridPanelLayout1, QStringLiteral("Kennwort"),
                          QStringLiteral("ERenPasswd"), true);
    layout->addWidget(GridPanelLayout1);
    layout->addSpacing(Style::Metrics().spacing);
    Button1 = AddButton(layout, this, QStringLiteral("Auswählen"), QStringLiteral("Button1"));
    layout->addStretch(1);

    // Proposes the database name as the profile name. Choosing another database overwrites a name
    // typed before.
    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { EVerbindungName->setText(text); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TConnNewDBSelectFr::Init(const QString &KundeNick, const std::vector<TWebSvcInfo> &infos)
{
    fKundeNick = KundeNick;
    // Kept as a copy, because Button1Click looks up the address and the service login after the
    // caller's list is gone.
    finfos = infos;
    ComboBox1->clear();
    // The first entry added becomes the current one, which also fills the name field through the
    // signal connected in the constructor.
    for (const TWebSvcInfo &info : finfos)
        ComboBox1->addItem(info.Database);
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    finitialized = true;
}

bool TConnNewDBSelectFr::ShowAdditionalOptions() const
{
    // Asks for the panel's own hidden flag; isVisible would also be false while the whole screen
    // is not shown yet.
    return !GridPanelLayout1->isHidden();
}

void TConnNewDBSelectFr::SetShowAdditionalOptions(bool value)
{
    GridPanelLayout1->setVisible(value);
}

void TConnNewDBSelectFr::Button1Click()
{
    const QString selected = ComboBox1->currentText();
    // Entries are matched by database name, and of two with the same name the first is taken.
    const auto info = std::find_if(finfos.begin(), finfos.end(),
                                   [&](const TWebSvcInfo &i) { return i.Database == selected; });
    // Fails when the screen was opened without any entry; BConnectClick rules that out by checking
    // for an empty answer first.
    VASSERT_MSG(info != finfos.end(), "ConnNewDBSelectFrU");
    const QString name = EVerbindungName->text().trimmed();
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Name der Verbindung nicht gesetzt!"));
        EVerbindungName->setFocus();
        return;
    }
    // Storing under an existing name would replace that profile, so the user has to pick another
    // one.
    if (TConnectionManager::IsConnection(name)) {
        ShowInfo(QStringLiteral("Verbindung mit diesem Name bereits vorhanden!"));
        EVerbindungName->setFocus();
        return;
    }
    // Two logins are kept: the one for the web service from the search answer, and the one typed
    // into this screen. Storing comes before the callback, because the list reads the names from
    // the connection manager when it refills.
    TConnectionManager::SetConnection(name, TConnectionData{.webservice = info->url,
                                                            .user = info->user,
                                                            .password = info->pass,
                                                            .velkorauser = ERenUser->text(),
                                                            .velkorapass = ERenPasswd->text(),
                                                            .kundenick = fKundeNick});
    ShowSecretNotices();
    // Comes last because the listener may close this screen, as the one set in AddClicked does.
    if (fSelectedDB)
        fSelectedDB(TConnectArgs{.webservice = info->url,
                                 .webserviceuser = info->user,
                                 .webservicepass = info->pass,
                                 .user = ERenUser->text(),
                                 .password = ERenPasswd->text(),
                                 .kundenick = fKundeNick,
                                 .connname = name});
}

// Profile list -------------------------------------------------------------------------------

TConnectionsListFr::TConnectionsListFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = FormLayout(this);
    Switch1 = new TTouchSwitch(QStringLiteral("Edit"), this);
    Switch1->setObjectName(QStringLiteral("Switch1"));
    LVConnections = new QListWidget(this);
    LVConnections->setObjectName(QStringLiteral("LVConnections"));
    LVConnections->setFont(Style::TextFont());
    LVConnections->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                         .arg(Style::Metrics().listItemHeight));
    EnableKineticScrolling(LVConnections);
    layout->addWidget(Switch1, 0, Qt::AlignRight);
    layout->addWidget(LVConnections, 1);
    // The switch itself holds the edit mode; a tap and a call of SetEditMode both end in
    // ShowItemButtons.
    connect(Switch1, &QCheckBox::toggled, this, [this](bool on) { SetEditMode(on); });
    connect(LVConnections, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ItemClicked(item); });
}

void TConnectionsListFr::Fill(const QString &connName)
{
    LVConnections->clear();
    QStringList names;
    TConnectionManager::GetConnectionNames(names);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, LVConnections);
        // The detail names the profile; the text may be shown differently one day.
        item->setData(Qt::UserRole, name);
        // Makes the named profile current, so it is ready for the back button after adding or
        // editing. A name that is not stored leaves nothing current.
        if (name == connName)
            LVConnections->setCurrentItem(item);
    }
    // Clearing the list took the delete buttons with it, so they are built anew for the current
    // mode.
    ShowItemButtons();
}

bool TConnectionsListFr::EditMode() const
{
    return Switch1->isChecked();
}

void TConnectionsListFr::SetEditMode(bool value)
{
    if (Switch1->isChecked() != value)
        Switch1->setChecked(value); // comes back here through toggled
    else
        ShowItemButtons();
}

// In edit mode each row carries its delete button (the touch form of swipe-to-delete).
void TConnectionsListFr::ShowItemButtons()
{
    for (int i = 0; i < LVConnections->count(); ++i) {
        QListWidgetItem *item = LVConnections->item(i);
        if (!EditMode()) {
            LVConnections->removeItemWidget(item);
            continue;
        }
        // Created without a parent, because setItemWidget hands it to the list.
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addStretch(1);
        auto *remove = new QPushButton(QStringLiteral("Löschen"), row);
        remove->setObjectName(QStringLiteral("BDelete"));
        remove->setStyleSheet(Style::ButtonStyleSheet());
        remove->setFont(Style::ButtonFont());
        remove->setMinimumHeight(Style::Metrics().touchTarget - 8);
        rowLayout->addWidget(remove);
        // Remembers the name and not the item, since the list may be refilled before the button is
        // pressed. The loop ends right after the deletion, as the item and its row number are no
        // longer valid.
        connect(remove, &QPushButton::clicked, this,
                [this, name = item->data(Qt::UserRole).toString()] {
                    for (int j = 0; j < LVConnections->count(); ++j)
                        if (LVConnections->item(j)->data(Qt::UserRole).toString() == name) {
                            DeleteItem(LVConnections->item(j));
                            return;
                        }
                });
        LVConnections->setItemWidget(item, row);
    }
}

void TConnectionsListFr::ItemClicked(QListWidgetItem *item)
{
    // Outside edit mode a tap only selects the row for BackButtonClicked.
    if (!item || !EditMode())
        return;
    auto *edit = new TConnectionEditFr(this);
    // The editor reports the name after saving, which may be a new one; refilling shows it and
    // makes it current.
    edit->SetOnConnChanged([self = QPointer<TConnectionsListFr>(this)](const QString &name) {
        if (self)
            self->Fill(name);
    });
    Shell().ShowFrame(edit);
    edit->Init(item->data(Qt::UserRole).toString());
}

void TConnectionsListFr::DeleteItem(QListWidgetItem *item)
{
    // The stored profile goes first, because its name is read from the item. Deleting the item
    // then takes it out of the list widget.
    TConnectionManager::RemoveConnection(item->data(Qt::UserRole).toString());
    delete item;
}

void TConnectionsListFr::AddClicked()
{
    auto *create = new TConnectionNewFr(this);
    // Called at the end of the chain, when the server choice has stored the new profile;
    // conn.connname is the name given there.
    create->SetOnConnect([self = QPointer<TConnectionsListFr>(this)](const TConnectArgs &conn) {
        if (!self)
            return;
        self->Fill(conn.connname);
        // Server choice and new connection lie above the list; both go.
        IScreenHost &form = Shell();
        form.CloseFree();
        form.CloseFree();
    });
    Shell().ShowFrame(create);
}

void TConnectionsListFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // Set in both cases. Without a selection closeMe is left as it was passed in, and the user
    // gets a message instead of the screen closing with no choice.
    handled = true;
    QListWidgetItem *item = LVConnections->currentItem();
    // A current item need not be selected, so both are tested.
    if (!item || !item->isSelected()) {
        ShowInfo(QStringLiteral("Nichts ausgewählt ist!"));
        return;
    }
    // The listener hears the chosen name before the screen is asked to close.
    if (fOnConnChange)
        fOnConnChange(item->text());
    closeMe = true;
}

// Profile editing ----------------------------------------------------------------------------

TConnectionEditFr::TConnectionEditFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = FormLayout(this);
    EConnName = AddField(layout, this, QStringLiteral("Name"), QStringLiteral("EConnName"));
    ERenUser = AddField(layout, this, QStringLiteral("Velkora User"), QStringLiteral("ERenUser"));
    ERenPass = AddField(layout, this, QStringLiteral("Kennwort"), QStringLiteral("ERenPass"), true);
    layout->addStretch(1);
}

void TConnectionEditFr::Init(const QString &connname)
{
    // The profile has to exist; the list passes the name stored with the tapped row.
    VASSERT_MSG(TConnectionManager::IsConnection(connname), "ConnectionEditFrU");
    const TConnectionData data = TConnectionManager::GetConnectionData(connname);
    // The name as loaded is kept, because EditButtonClicked needs it to find the profile once the
    // field has changed.
    fconnname = connname;
    fkundenick = data.kundenick;
    EConnName->setText(connname);
    ERenUser->setText(data.velkorauser);
    ERenPass->setText(data.velkorapass);
}

void TConnectionEditFr::EditButtonClicked()
{
    const QString newname = EConnName->text();
    if (newname.trimmed().isEmpty()) {
        ShowError(QStringLiteral("Verbindung Name ist leer!"));
        return;
    }
    // A change of case alone skips the duplicate check, so renaming "Laden" to "laden" is not
    // refused because of the profile itself. The comparison further down is case-sensitive, so
    // that change is still carried out.
    if (newname.compare(fconnname, Qt::CaseInsensitive) != 0
        && TConnectionManager::IsConnection(newname)) {
        ShowError(QStringLiteral("Verbindung mit diesem Name bereits vorhanden!"));
        return;
    }
    // Starts from the stored record, so the web service address and its login, which this screen
    // does not show, are kept. It is read before the rename, while the old name is still valid.
    TConnectionData data = TConnectionManager::GetConnectionData(fconnname);
    if (newname != fconnname)
        TConnectionManager::RenameConnection(fconnname, newname);
    data.velkorauser = ERenUser->text();
    data.velkorapass = ERenPass->text();
    data.kundenick = fkundenick;
    // Written under the new name after the rename; the other way round, the rename would meet a
    // profile already stored under that name.
    TConnectionManager::SetConnection(newname, data);
    // Follows the rename, so another save would start from the name now stored.
    fconnname = newname;
    // The list is refilled first, so it already shows the new name when this screen closes.
    if (fOnConnChanged)
        fOnConnChanged(newname);
    Shell().CloseFree();
}
