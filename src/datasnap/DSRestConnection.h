#pragma once

#include "datasnap/DSMethod.h"
#include "datasnap/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// One request below the REST context: the part after ".../datasnap/rest/".
struct TDSRestRequest
{
    DSVerb verb = DSVerb::Get;
    QByteArray path; // already percent-encoded, e.g. "TLogonMethods/IsVersionEqual/679/"
    QByteArray body; // POST only
    QByteArray accept = QByteArrayLiteral("application/json");
    // A changing method's request goes out on a connection of its own and is never sent twice;
    // a read shares the kept-alive connection.
    DSEffect effect = DSEffect::Changes;
};

struct TDSRestResponse
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The REST connection of one client module: address, credentials, time-outs, the server session
// id, and the one HTTP client of its thread (HttpClient.h). Requests run synchronously on the
// calling thread, which must be the thread that made the first request (the client lives there).
//
// Credentials are sent with every request before any challenge (HTTP Basic); there is never a
// prompt. TLS is always verified: a server whose certificate is not trusted is refused.
class TDSRestConnection
{
public:
    TDSRestConnection();
    ~TDSRestConnection();
    TDSRestConnection(const TDSRestConnection &) = delete;
    TDSRestConnection &operator=(const TDSRestConnection &) = delete;

    // Address. Defaults: "http", "localhost", 80, no path, "datasnap/", "rest/".
    QString Protocol() const { return fprotocol; }
    void SetProtocol(const QString &protocol) { fprotocol = protocol; }
    QString Host() const { return fhost; }
    void SetHost(const QString &host) { fhost = host; }
    int Port() const { return fport; }
    void SetPort(int port) { fport = port; }
    QString UrlPath() const { return furlpath; }
    void SetUrlPath(const QString &path) { furlpath = path; }
    QString Context() const { return fcontext; }
    void SetContext(const QString &context) { fcontext = context; }
    QString RESTContext() const { return frestcontext; }
    void SetRESTContext(const QString &context) { frestcontext = context; }
    QString CacheContext() const { return fcachecontext; }
    void SetCacheContext(const QString &context) { fcachecontext = context; }

    QString UserName() const { return fusername; }
    void SetUserName(const QString &user) { fusername = user; }
    void SetPassword(const QString &password) { fpassword = password; }

    // Milliseconds until the connection stands and the request is sent, and of silence while
    // the answer is awaited. 60,000 each by default.
    int ConnectTimeout() const { return fconnecttimeout; }
    void SetConnectTimeout(int ms) { fconnecttimeout = ms; }
    int ReadTimeout() const { return freadtimeout; }
    void SetReadTimeout(int ms) { freadtimeout = ms; }

    // The server session id from the last answer that carried one; empty when there is none.
    QString SessionID() const { return fsessionid; }
    void SetSessionID(const QString &id) { fsessionid = id; }
    // Forgets the session id and closes kept-alive sockets, so the next request opens a new
    // server session on a new connection.
    void Reset();

    // Extra request headers, set before each request by the BeforeExecute hook.
    void SetHeader(const QByteArray &name, const QByteArray &value);
    void RemoveHeader(const QByteArray &name);
    // Called before every request, on the requesting thread.
    std::function<void(TDSRestConnection &)> OnBeforeExecute;

    // "<protocol>://<host>:<port>/[<UrlPath>/]<context><rest context>"
    QByteArray BaseUrl() const;

    // Sends one request and waits for its answer. A status other than 200, 201 or 202 raises
    // EDSRestProtocolError and forgets the session id; a failure without a complete HTTP answer
    // raises EDSRestNetworkError. A changing request reaches the server at most once.
    TDSRestResponse Execute(const TDSRestRequest &request);

private:
    QByteArray AuthorizationHeader() const;

    QString fprotocol = QStringLiteral("http");
    QString fhost = QStringLiteral("localhost");
    int fport = 80;
    QString furlpath;
    QString fcontext = QStringLiteral("datasnap/");
    QString frestcontext = QStringLiteral("rest/");
    QString fcachecontext;
    QString fusername;
    QString fpassword;
    int fconnecttimeout = 60000;
    int freadtimeout = 60000;
    QString fsessionid;
    QList<QPair<QByteArray, QByteArray>> fheaders;
    std::unique_ptr<THttpClient> fclient; // made on first request, on its thread
    std::thread::id fthread;
};
