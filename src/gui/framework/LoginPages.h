#pragma once

#include "services/DataSnapAccessDM.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// A connection profile as the login pages hand it to the main form: after a new connection was
// stored, and after a successful login (then user and password are the ones logged in with).
struct TConnectArgs
{
    QString webservice;
    QString webserviceuser;
    QString webservicepass;
    QString user;
    QString password;
    QString kundenick;
    QString connname;
};
using TOnConnect = std::function<void(const TConnectArgs &)>;
using TFilLagerSelectEvent = std::function<void(QObject *Sender, const QString &ABez, qint32 ANR)>;

// The main form knows its login pages and the branch list only through these interfaces: the
// screens themselves live in the session area and are created through the screen registry
// ("TConnectionNewFr", "TUserLoginWithSelectFr", "TFilialeLagerListFr").
class INewConnectionPage
{
public:
    virtual ~INewConnectionPage() = default;
    // Called once a new profile has been stored.
    virtual void SetOnConnect(TOnConnect handler) = 0;
};

class ILoginPage
{
public:
    virtual ~ILoginPage() = default;
    // Shows the profile and puts its user and password into the login fields.
    virtual void SetConnection(const TConnectArgs &conn) = 0;
    // Called after a successful login.
    virtual void SetOnAnmelden(TOnConnect handler) = 0;
};

class IFilialeLagerList
{
public:
    virtual ~IFilialeLagerList() = default;
    virtual void Init(const std::vector<TFilialeUndLager> &AFilLager) = 0;
    virtual void SetOnFilLagerSelected(TFilLagerSelectEvent handler) = 0;
};
