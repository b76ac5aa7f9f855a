#pragma once

#include "framework/Exception.h"
#include "shared/VelkoraTypen.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <array>
#include <vector>

// The software supplier of a web service (TSoftwareLieferantTyp) is the shared contracts'
// enumeration.

// One application server (web service) of a customer, as the discovery service lists it.
struct TWebSvcInfo
{
    QString Database; // "database"
    QString user;     // "webserviceuser"
    QString pass;     // "webservicepassword"
    QString url;      // "url"
};

// Where the discovery service of each supplier lives: host, optional port and the path of the
// service program, without scheme. Deployment configuration, kept in "Settings.ini", section
// "WebServiceInfo", one key per supplier ("sltZOQ", "sltMirt", "sltQx"). "UseSSL=0" there is a
// developer setting for a local test server: the request then goes out as plain HTTP.
struct TWebServiceSettings
{
    std::array<QString, 3> BaseAddress; // by TSoftwareLieferantTyp
    bool UseSSL = true;

    static TWebServiceSettings Load();
};

// What the discovery request carries. The device fields are the device identity of start-up.
// There is no "use SSL" flag here: whether the request may go out as plain HTTP is decided by
// the developer setting alone (TWebServiceSettings::UseSSL), never by a caller.
struct TWebSvcInfoArgs
{
    TSoftwareLieferantTyp lieferant = TSoftwareLieferantTyp::sltZOQ;
    QString user;     // customer login at the supplier
    QString password; // its password
    QString appid;
    QString deviceName;
    QString deviceModel;
    QString osName;
    QString osVersion;
};

struct TWebSvcInfoRequest
{
    QUrl url;
    QByteArray body;
};

// The discovery service of a supplier has no usable address in "Settings.ini": a fault of the
// installation, not of the customer login, so the connection screen shows this text as it is.
class EDiscoveryNotConfigured : public Exception
{
public:
    using Exception::Exception;
};

// The POST request: URL with the percent-encoded query, body "USER=...\r\nPASSWORD=...".
// Always HTTPS unless the developer setting asks for plain HTTP. Raises EDiscoveryNotConfigured
// when no usable base address is configured for the supplier.
TWebSvcInfoRequest BuildWebSvcInfoRequest(const TWebSvcInfoArgs &args,
                                          const TWebServiceSettings &settings);

// Parses the discovery answer {"webservices":[{...}, ...]}. Raises Exception with a German text
// naming what is wrong when the answer does not have that form.
std::vector<TWebSvcInfo> Json2WebSvcInfoList(const QByteArray &s);

// The web-service discovery. Lives on the GUI thread; the request waits in a local event loop
// with a time limit (the connection screen shows its busy indicator meanwhile). TLS is verified;
// a certificate error fails the request.
class TWebServiceDM
{
public:
    explicit TWebServiceDM(TWebServiceSettings settings = TWebServiceSettings::Load());

    // Raises Exception on any failure: no connection, time-out, HTTP error, malformed answer.
    std::vector<TWebSvcInfo> GetWebSvcInfoList(const TWebSvcInfoArgs &args);

    static constexpr int kTimeoutMs = 10000;

private:
    TWebServiceSettings fsettings;
    QNetworkAccessManager fNetClient;
};
