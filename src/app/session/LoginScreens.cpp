/*
 * Builds the login page: a user picks a connection profile, enters name and password, and the
 * session object DAAL tries the login. TUserLoginWithSelectFr loads the profile and hands its data
 * to the embedded TUserLoginFr, which runs the attempt and turns the result into a message, a
 * version decision or the branch-and-store choice. That choice, TFilialeLagerFr, opens
 * TFilialeLagerListFr on the screen stack, and once confirmed it creates the workplace and repeats
 * the login. A successful attempt travels back through callbacks, from the login frame to the page
 * and on to the handler set with SetOnAnmelden.
 */
#include "app/session/LoginScreens.h"

#include "app/session/ConnectionScreens.h"
#include "app/session/SessionControls.h"
#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/ConnectionManager.h"
#include "services/DeviceIdentity.h"
#include "services/ThreadDM.h"
#include "shared/CommonDSShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SessionControls;

namespace {

// Key of the dynamic property that holds the chosen pair's number on lbiSelected. Writer and
// readers share this constant because a misspelt key raises no error in Qt: it would simply read
// as 0, which means no choice.
const char *const kNrProperty = "nr";

// The shell that shows the session's screens.
IScreenHost &LoginShell()
{
    return TServicesFr::Host();
}

// For code that cannot go on without a session. The list's Init and SetConnection test DAAL
// themselves instead, because they also work without one.
IDAAL &Session()
{
    VASSERT(DAAL != nullptr);
    return *DAAL;
}

} // namespace

// Decisions ----------------------------------------------------------------------------------

TVersionDecision DecideVersions(const TLoginResult &res, int clientVersion, bool versionCheck)
{
    // Starts with success false and no message. That state is returned unchanged when the versions
    // differ while the check is on.
    TVersionDecision d;
    bool differ = !res.IsVersionEqual(clientVersion);
    QString oldApi;
    const bool apiEqual = res.ApiIsEqual(oldApi);
    // Has to come before the test of versionCheck, so that a switched-off check cannot let such a
    // server through. With SrvVer 361 and versionCheck false, both differ and versionCheck become
    // true, neither branch below is taken, and the result is success false, forceVersionCheck true
    // and an empty message.
    if (res.SrvVer <= 361) {
        differ = true;
        d.forceVersionCheck = true;
        versionCheck = true;
    }
    // With the check off, differing versions and API stamps are both accepted without a message.
    // The second branch is reached only with the check on, equal versions and unequal API stamps:
    // the user is informed, but the login still succeeds.
    if (!versionCheck || (!differ && apiEqual)) {
        d.success = true;
    } else if (!differ) {
        d.message = QStringLiteral("API Versions stimmen nicht!\r\n") + oldApi
                    + QStringLiteral(" ist nicht aktuell.");
        d.success = true;
    }
    return d;
}

QString LoginResultMessage(const TLoginResult &res)
{
    switch (res.ResultType) {
    case TLoginResultType::lrUserOrPasswordInvalid:
        return QStringLiteral("Benutzer oder Kennwort falsch!");
    case TLoginResultType::lrNoConnection:
        return QStringLiteral("Server nicht erreichbar!");
    case TLoginResultType::lrCertificateInvalid:
        return QStringLiteral("Ungültiges Zertifikat!");
    case TLoginResultType::lrArbPlzInvalid:
        return QStringLiteral("Das Gerät '") + res.ArbPlatzBez
               + QStringLiteral("' (Arbeitsplatz-Nr. ") + QString::number(res.ArbPlatzNr)
               + QStringLiteral(") wurde durch Auslisten des Arbeitsplatzes deaktiviert. Ein "
                                "Login ist daher nicht möglich.");
    case TLoginResultType::lrUserInvalid:
        return QStringLiteral("Der Benutzer wurde durch Auslisten deaktiviert. Ein Login ist "
                              "daher nicht möglich.");
    case TLoginResultType::lrNoAnmeldenRight:
        return QStringLiteral("Sie haben kein Recht sich in der Filiale anzumelden.");
    // These results, and a value without a case of its own, end in the empty string. DoLogin
    // handles these three before it asks for a message, so there an empty text can only mean an
    // unknown result.
    case TLoginResultType::lrOK:
    case TLoginResultType::lrArbplatzNotFound:
    case TLoginResultType::lrVersionNotEqual:
        break;
    }
    return QString();
}

// Pair list ----------------------------------------------------------------------------------

TFilialeLagerListFr::TFilialeLagerListFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvFilialeLager = new QListWidget(this);
    lvFilialeLager->setObjectName(QStringLiteral("lvFilialeLager"));
    lvFilialeLager->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                          .arg(Style::Metrics().listItemHeight));
    EnableKineticScrolling(lvFilialeLager);
    layout->addWidget(lvFilialeLager);
    // The handler is looked up at the moment of the tap, so it may be set after construction. It
    // receives the item's displayed text, which in debug mode includes the suffix added in Init,
    // and the packed branch-and-store number from the user role.
    connect(lvFilialeLager, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (FOnFilLagerSelected)
            FOnFilLagerSelected(this, item->text(), item->data(Qt::UserRole).toInt());
    });
}

// Replaces the whole list. Each item keeps its pair packed in one number under Qt::UserRole, from
// which the tap handler and TryGetSelectedFilialeLager read it back.
void TFilialeLagerListFr::Init(const std::vector<TFilialeUndLager> &AFilLager)
{
    lvFilialeLager->clear();
    QFont font = Style::TextFont();
    // The conditional applies to the whole && expression, so without a main form the smaller size
    // 9 is used.
    font.setPointSize(NewLoginF && NewLoginF->IsTablet() ? 11 : 9);
    lvFilialeLager->setFont(font);
    const bool debug = THelperDebug::IsDebug();
    for (const TFilialeUndLager &pair : AFilLager) {
        const TFilialeUndLagerRec rec{pair.nr};
        QString text = pair.bez;
        if (debug)
            text += QStringLiteral("(fil=%1,lag=%2)").arg(rec.filiale()).arg(rec.lager());
        auto *item = new QListWidgetItem(text, lvFilialeLager);
        item->setData(Qt::UserRole, pair.nr);
        // Preselects the pair the session currently works with. Setting the current item does not
        // emit itemClicked, so this reports no choice to the handler. If several entries carry the
        // same pair, the last one ends up current.
        if (DAAL && rec.filiale() == DAAL->GetCurrentFiliale()
            && rec.lager() == DAAL->GetCurrentLager())
            lvFilialeLager->setCurrentItem(item);
    }
}

void TFilialeLagerListFr::InitFrom(MemTable &ads, const QString &filFieldName,
                                   const QString &filbezFieldName, const QString &lagFieldName,
                                   const QString &lagBezFieldName)
{
    // Collects the pairs first and fills the list once through Init, which clears it. The data set
    // is left at its end, so a second call without repositioning would produce an empty list.
    std::vector<TFilialeUndLager> pairs;
    while (!ads.Eof()) {
        const int fil = ads.FieldByName(filFieldName).AsInteger();
        const int lag = ads.FieldByName(lagFieldName).AsInteger();
        // The display text is formatted from the two names, while branch and store number are
        // packed by TFilialeUndLagerRec into the single value that Init later unpacks.
        pairs.push_back(TFilialeUndLager::Create(
                TDataSnapAccessDM::FormatFilLag(ads.FieldByName(filbezFieldName).AsString(),
                                                ads.FieldByName(lagBezFieldName).AsString()),
                TFilialeUndLagerRec::Of(fil, lag).filialeundlager));
        ads.Next();
    }
    Init(pairs);
}

bool TFilialeLagerListFr::TryGetSelectedFilialeLager(int &fil, int &lag) const
{
    const QListWidgetItem *item = lvFilialeLager->currentItem();
    // A list widget can have a current item that is not selected, so both are tested. When false
    // is returned, fil and lag keep the values the caller gave them.
    if (!item || !item->isSelected())
        return false;
    const TFilialeUndLagerRec rec{item->data(Qt::UserRole).toInt()};
    fil = rec.filiale();
    lag = rec.lager();
    return true;
}

// Branch-and-store choice --------------------------------------------------------------------

TFilialeLagerFr::TFilialeLagerFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Style::Metrics().spacing);
    auto *caption = new QLabel(QStringLiteral("Neuer Arbeitsplatz"), this);
    caption->setFont(Style::CaptionFont());
    layout->addWidget(caption);
    lbiSelected = new QPushButton(QStringLiteral("Bitte Filiale/Lager auswählen"), this);
    lbiSelected->setObjectName(QStringLiteral("lbiSelected"));
    // 0 stands for no choice yet; IsFilLagerSelected accepts only numbers above it.
    lbiSelected->setProperty(kNrProperty, 0);
    lbiSelected->setMinimumHeight(Style::Metrics().touchTarget);
    lbiSelected->setStyleSheet(Style::ButtonStyleSheet());
    lbiSelected->setFont(Style::TextFont());
    layout->addWidget(lbiSelected);
    EArbPlatzBez
            = AddField(static_cast<QBoxLayout *>(layout), this,
                       QStringLiteral("Name des Arbeitsplatzes"), QStringLiteral("EArbPlatzBez"));
    BAuswaehlen
            = AddButton(layout, this, QStringLiteral("Auswählen"), QStringLiteral("BAuswaehlen"));
    connect(lbiSelected, &QPushButton::clicked, this, [this] { lbFilLagerClick(); });
    connect(BAuswaehlen, &QPushButton::clicked, this, [this] { BAuswaehlenClick(); });
}

void TFilialeLagerFr::Refill(const std::vector<TFilialeUndLager> &fuls)
{
    FFilLager = fuls;
    // The device name is offered as a placeholder, not as text, so the user can type a name
    // without deleting anything first. GetArbPlatzBez falls back to it while the field is empty.
    EArbPlatzBez->setPlaceholderText(GetDeviceName());
}

QString TFilialeLagerFr::GetArbPlatzBez() const
{
    return EArbPlatzBez->text().isEmpty() ? EArbPlatzBez->placeholderText() : EArbPlatzBez->text();
}

bool TFilialeLagerFr::IsFilLagerSelected() const
{
    return lbiSelected->property(kNrProperty).toInt() > 0;
}

void TFilialeLagerFr::lbFilLagerClick()
{
    auto *list = new TFilialeLagerListFr(this);
    // The QPointer becomes null when this frame is destroyed, so a tap arriving afterwards does
    // nothing. Otherwise the choice is stored first and then the list is closed, which returns the
    // user to the login page.
    list->SetOnFilLagerSelected(
            [self = QPointer<TFilialeLagerFr>(this)](QObject *, const QString &bez, qint32 nr) {
                if (!self)
                    return;
                self->Choose(bez, nr);
                LoginShell().CloseFree();
            });
    LoginShell().ShowFrame(list);
    // Shows the pairs from the last Refill; opening the list does not ask the server again.
    list->Init(FFilLager);
}

void TFilialeLagerFr::Choose(const QString &bez, qint32 nr)
{
    lbiSelected->setText(bez);
    lbiSelected->setProperty(kNrProperty, nr);
}

// Without a chosen pair the click has no effect. The button's text and number are both passed on,
// but TUserLoginFr::OnAuswaehlen uses only the number.
void TFilialeLagerFr::BAuswaehlenClick()
{
    if (IsFilLagerSelected() && FOnAuswaehlen)
        FOnAuswaehlen(this, lbiSelected->text(), lbiSelected->property(kNrProperty).toInt());
}

// Login --------------------------------------------------------------------------------------

TUserLoginFr::TUserLoginFr(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserLoginFr1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Style::Metrics().spacing);
    EUser = AddField(layout, this, QStringLiteral("Benutzer"), QStringLiteral("EUser"));
    EPassword
            = AddField(layout, this, QStringLiteral("Kennwort"), QStringLiteral("EPassword"), true);
    layout->addSpacing(Style::Metrics().spacing);
    BLogin = AddButton(layout, this, QStringLiteral("Anmelden"), QStringLiteral("BLogin"));
    layout->addSpacing(Style::Metrics().spacing * 2);
    FilialeLagerFr1 = new TFilialeLagerFr(this);
    FilialeLagerFr1->setObjectName(QStringLiteral("FilialeLagerFr1"));
    // Stays hidden until a login reports that the device is not yet a workplace.
    FilialeLagerFr1->hide();
    layout->addWidget(FilialeLagerFr1);
    layout->addStretch(1);
    // Capturing this is enough here, because FilialeLagerFr1 is a child of this widget and is
    // destroyed together with it.
    FilialeLagerFr1->SetOnAuswaehlen([this](QObject *Sender, const QString &abez, qint32 nr) {
        OnAuswaehlen(Sender, abez, nr);
    });
    connect(BLogin, &QPushButton::clicked, this, [this] { BLoginClick(); });
    connect(EPassword, &QLineEdit::returnPressed, this, [this] { BLoginClick(); });
}

void TUserLoginFr::Init(const QString &webservice, const QString &webserviceuser,
                        const QString &webservicepass, const QString &velkorauser,
                        const QString &velkorapass, TOnLoggedIn onloggedin)
{
    fwebservice = webservice;
    fwebserviceuser = webserviceuser;
    fwebservicepass = webservicepass;
    EUser->setText(velkorauser);
    EPassword->setText(velkorapass);
    fvelkorapass = velkorapass;
    fonloggedin = std::move(onloggedin);
    // Pairs on display were fetched with the previous connection's data, so the choice disappears
    // when another profile is set.
    FilialeLagerFr1->hide();
}

void TUserLoginFr::BLoginClick()
{
    EUser->clearFocus();
    EPassword->clearFocus();
    LoginShell().HideVersionError();
    if (fIsLoggingIn)
        return;
    // Set before the call is deferred, not inside DoLogin, so that a second click or Return key is
    // refused while the first attempt is still waiting to run.
    fIsLoggingIn = true;
    // The login waits on this thread; deferred, the page shows the pressed state first.
    if (ThreadDM)
        ThreadDM->XCall(this, [this] { DoLogin(); });
    else
        DoLogin();
}

// Shared by the normal login and the repeat after a new workplace. It reads name and password from
// the fields at the time of the call and keeps the reported user number, which DoLogin needs to
// request the branches and stores.
TLoginResult TUserLoginFr::FirstLogin()
{
    int usernr = 0;
    TLoginResult res
            = Session().FirstLogin(fwebservice, fwebserviceuser, fwebservicepass, EUser->text(),
                                   EPassword->text(), LoginShell().GetDevicePushToken(), usernr);
    fusernr = usernr;
    return res;
}

void TUserLoginFr::DoLogin()
{
    try {
        const TLoginResult res = FirstLogin();
        switch (res.ResultType) {
        case TLoginResultType::lrOK:
            DoVersionComparison(res);
            break;
        case TLoginResultType::lrArbplatzNotFound:
            // Uses the user number that FirstLogin has just stored, so this request must follow
            // the login attempt. The attempt then ends here; OnAuswaehlen continues once the user
            // confirms a pair.
            FilialeLagerFr1->Refill(Session().GetFilialenUndLaeger(fwebservice, fwebserviceuser,
                                                                   fwebservicepass, fusernr));
            FilialeLagerFr1->show();
            break;
        case TLoginResultType::lrVersionNotEqual:
            ShowInfo(res.VersionErrorText());
            break;
        default: {
            const QString message = LoginResultMessage(res);
            // The exception is caught below in this method, so an unknown result also reaches the
            // user as an error message.
            if (message.isEmpty())
                throw Exception(QStringLiteral("unknown login result!"));
            ShowError(message);
        }
        }
    } catch (const std::exception &e) {
        ShowError(ErrorText(e));
    }
    // Normal results and caught exceptions both arrive here, so the user can try again after a
    // failure. On success the flag is still set while the logged-in handler runs, because
    // DoVersionComparison calls it from within the try block.
    fIsLoggingIn = false;
}

// Creates the workplace for the chosen pair, then logs in again with the same fields. It shares
// fIsLoggingIn with BLoginClick, so the two cannot overlap.
void TUserLoginFr::OnAuswaehlen(QObject *, const QString &, qint32 nr)
{
    if (fIsLoggingIn)
        return;
    fIsLoggingIn = true;
    try {
        Session().CreateArbplatz(fwebservice, fwebserviceuser, fwebservicepass, nr,
                                 FilialeLagerFr1->GetArbPlatzBez());
        // The workplace must exist before this second attempt. That is why lrArbplatzNotFound,
        // which opens the choice in DoLogin, counts as an error here; showing the choice again
        // could lead round in a circle.
        const TLoginResult res = FirstLogin();
        switch (res.ResultType) {
        case TLoginResultType::lrOK:
            FilialeLagerFr1->hide();
            DoVersionComparison(res);
            break;
        case TLoginResultType::lrArbplatzNotFound:
            throw Exception(QStringLiteral("Arbeitsplatz nicht gefunden!"));
        case TLoginResultType::lrNoConnection:
            throw Exception(QStringLiteral("Keine Verbindung zu ZOQ Server!"));
        case TLoginResultType::lrCertificateInvalid:
            ShowError(QStringLiteral("Ungültiges Zertifikat auf ZOQ Server!"));
            FilialeLagerFr1->hide();
            break;
        default:
            throw Exception(QStringLiteral("unknown login result!"));
        }
    } catch (const std::exception &e) {
        // The branch choice stays visible after an exception, so the user can correct the pair or
        // the name and confirm again.
        ShowError(ErrorText(e));
    }
    fIsLoggingIn = false;
}

// Last step of both login paths: decides from the versions whether the login counts, and only then
// informs the page.
void TUserLoginFr::DoVersionComparison(const TLoginResult &ALoginRes)
{
    TCommonInfo *info = Session().GetCommonInfo();
    VASSERT(info != nullptr);
    const TVersionDecision d
            = DecideVersions(ALoginRes, Session().GetCurrentVersion(), info->VersionCheck);
    // Written through the session's own info object, so the forced check stays on after this login
    // instead of applying to the local decision only.
    if (d.forceVersionCheck)
        info->VersionCheck = true;
    // Comes before the success test because a message can accompany a success: with unequal API
    // stamps the user sees the notice and the login still goes on.
    if (!d.message.isEmpty())
        ShowInfo(d.message);
    if (!d.success)
        return;
    EPassword->setText(fvelkorapass);
    if (fonloggedin)
        fonloggedin(EUser->text(), EPassword->text());
}

// Login page ---------------------------------------------------------------------------------

TUserLoginWithSelectFr::TUserLoginWithSelectFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    const int pad = Style::Metrics().padding * 2;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);
    auto *caption = new QLabel(QStringLiteral("Verbindung"), this);
    caption->setFont(Style::TextFont());
    layout->addWidget(caption);
    ListBoxItem1 = new QPushButton(this);
    ListBoxItem1->setObjectName(QStringLiteral("ListBoxItem1"));
    ListBoxItem1->setMinimumHeight(Style::Metrics().touchTarget);
    ListBoxItem1->setStyleSheet(Style::ButtonStyleSheet());
    ListBoxItem1->setFont(Style::TextFont());
    layout->addWidget(ListBoxItem1);
    layout->addSpacing(Style::Metrics().spacing);
    UserLoginFr1 = new TUserLoginFr(this);
    layout->addWidget(UserLoginFr1, 1);
    connect(ListBoxItem1, &QPushButton::clicked, this, [this] { OpenConnectionList(); });
    // Must stay behind the creation of ListBoxItem1 and UserLoginFr1, since SetConnection writes
    // to both. The handler for FOnAnmelden may be set later, as it is tested only when a login
    // succeeds.
    SetConnectionByName(TConnectionManager::GetLastConnection());
}

void TUserLoginWithSelectFr::SetConnection(const TConnectArgs &conn)
{
    fconn = conn.connname;
    ListBoxItem1->setText(conn.connname);
    if (DAAL)
        DAAL->SetNickName(conn.kundenick);
    // The lambda keeps its own copy of conn, because SetConnectionByName passes a temporary that
    // is gone by the time the user logs in. The handler thus gets the profile's service data and
    // names, with user and password replaced by those the login frame reports.
    UserLoginFr1->Init(conn.webservice, conn.webserviceuser, conn.webservicepass, conn.user,
                       conn.password, [this, conn](const QString &user, const QString &password) {
                           if (!FOnAnmelden)
                               return;
                           TConnectArgs loggedIn = conn;
                           loggedIn.user = user;
                           loggedIn.password = password;
                           FOnAnmelden(loggedIn);
                       });
}

void TUserLoginWithSelectFr::SetConnectionByName(const QString &connectionname)
{
    // A last-used name whose profile is gone (the file was edited by hand) shows an empty
    // profile instead of failing at start-up.
    if (connectionname.isEmpty() || !TConnectionManager::IsConnection(connectionname)) {
        // Default arguments also clear the name, the fields and the session's nickname, so nothing
        // of a previously shown profile remains.
        SetConnection(TConnectArgs{});
        return;
    }
    const TConnectionData data = TConnectionManager::GetConnectionData(connectionname);
    SetConnection(TConnectArgs{.webservice = data.webservice,
                               .webserviceuser = data.user,
                               .webservicepass = data.password,
                               .user = data.velkorauser,
                               .password = data.velkorapass,
                               .kundenick = data.kundenick,
                               .connname = connectionname});
    ShowSecretNotices();
}

void TUserLoginWithSelectFr::OpenConnectionList()
{
    auto *list = new TConnectionsListFr(this);
    // The QPointer guards against the page being destroyed while the list is still open. A chosen
    // name takes the same path as the last-used one at start-up, including the check that the
    // profile exists.
    list->SetOnConnChange([self = QPointer<TUserLoginWithSelectFr>(this)](const QString &name) {
        if (self)
            self->SetConnectionByName(name);
    });
    LoginShell().ShowFrame(list);
    list->Fill(fconn);
}
