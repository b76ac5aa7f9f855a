#pragma once

#include "doors/shell/ShellDoor.h"
#include "gui/framework/LoginPages.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/DataSnapAccessDM.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class MemTable;

// What the login frame does after a successful login, decided from the versions only.
struct TVersionDecision
{
    bool success = false;
    // Shown before success when the API stamps differ; empty otherwise.
    QString message;
    // A server of version 361 or older forces the version check on.
    bool forceVersionCheck = false;
};
TVersionDecision DecideVersions(const TLoginResult &res, int clientVersion, bool versionCheck);

// The message a login result gives the user on the login page; empty for lrOK,
// lrArbplatzNotFound and lrVersionNotEqual, which lead elsewhere.
QString LoginResultMessage(const TLoginResult &res);

// The list of branch-and-store pairs; a tap reports the pair.
class TFilialeLagerListFr : public TServicesFr,
                            public IFilialeLagerList,
                            public IFilialeLagerListFrame
{
    Q_OBJECT

public:
    explicit TFilialeLagerListFr(QWidget *owner = nullptr);

    void Init(const std::vector<TFilialeUndLager> &AFilLager) override;
    // Pairs from a data set, from its current record on.
    void InitFrom(MemTable &ads, const QString &filFieldName, const QString &filbezFieldName,
                  const QString &lagFieldName, const QString &lagBezFieldName) override;
    void SetOnFilLagerSelected(TFilLagerSelectEvent handler) override
    {
        FOnFilLagerSelected = std::move(handler);
    }
    bool TryGetSelectedFilialeLager(int &fil, int &lag) const override;

    QListWidget *lvFilialeLager;

private:
    TFilLagerSelectEvent FOnFilLagerSelected;
};

// Branch-and-store choice and name of a new workplace, shown in the login frame when the device
// is not yet a workplace.
class TFilialeLagerFr : public TServicesFr
{
    Q_OBJECT

public:
    using TOnAuswaehlen = std::function<void(QObject *Sender, const QString &aBez, qint32 nr)>;

    explicit TFilialeLagerFr(QWidget *owner = nullptr);

    void Refill(const std::vector<TFilialeUndLager> &fuls);
    QString GetArbPlatzBez() const;
    bool IsFilLagerSelected() const;
    void SetOnAuswaehlen(TOnAuswaehlen handler) { FOnAuswaehlen = std::move(handler); }
    // Opens the pair list on the screen stack.
    void lbFilLagerClick();
    void BAuswaehlenClick();
    // The choice of the pair list.
    void Choose(const QString &bez, qint32 nr);

    QPushButton *lbiSelected; // the chosen pair; its tag ("nr" property) holds the number
    QLineEdit *EArbPlatzBez;
    QPushButton *BAuswaehlen;

private:
    TOnAuswaehlen FOnAuswaehlen;
    std::vector<TFilialeUndLager> FFilLager;
};

// User name, password and "Anmelden": runs the session's first login and turns its result into
// the user's message, or into the branch choice of a new workplace.
class TUserLoginFr : public QWidget
{
    Q_OBJECT

public:
    using TOnLoggedIn = std::function<void(const QString &user, const QString &password)>;

    explicit TUserLoginFr(QWidget *parent = nullptr);

    void Init(const QString &webservice, const QString &webserviceuser,
              const QString &webservicepass, const QString &velkorauser, const QString &velkorapass,
              TOnLoggedIn onloggedin);
    void BLoginClick();
    void OnAuswaehlen(QObject *Sender, const QString &abez, qint32 nr);
    bool IsLoggingIn() const { return fIsLoggingIn; }

    QPushButton *BLogin;
    QLineEdit *EUser;
    QLineEdit *EPassword;
    TFilialeLagerFr *FilialeLagerFr1;

private:
    void DoLogin();
    void DoVersionComparison(const TLoginResult &ALoginRes);
    TLoginResult FirstLogin();

    QString fwebservice;
    QString fwebserviceuser;
    QString fwebservicepass;
    QString fvelkorapass;
    int fusernr = 0; // of the last login attempt, for the branch list of a new workplace
    TOnLoggedIn fonloggedin;
    bool fIsLoggingIn = false;
};

// The login page: the chosen profile on top (a tap opens the profile list), the login below.
class TUserLoginWithSelectFr : public TServicesFr, public IHideMainMenuButton, public ILoginPage
{
    Q_OBJECT

public:
    explicit TUserLoginWithSelectFr(QWidget *owner = nullptr);

    void SetConnection(const TConnectArgs &conn) override;
    void SetConnectionByName(const QString &connectionname);
    void SetOnAnmelden(TOnConnect handler) override { FOnAnmelden = std::move(handler); }
    void OpenConnectionList();
    QString ConnectionName() const { return fconn; }

    QPushButton *ListBoxItem1; // the profile name
    TUserLoginFr *UserLoginFr1;

private:
    TOnConnect FOnAnmelden;
    QString fconn;
};
