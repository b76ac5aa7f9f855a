#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct THttpRequest
{
    QByteArray verb = QByteArrayLiteral("GET"); // "GET" or "POST"
    QByteArray url;                             // absolute, already percent-encoded
    THttpHeaders headers;
    QByteArray body; // POST only
    // A request that may change data on the server goes out on a connection of its own, opened
    // for it and closed after it. Only a reused connection can be found dead after the request
    // was written, and that is the one case in which an HTTP client sends a request again; on a
    // fresh connection it never does, so the request reaches the server at most once.
    bool ownConnection = true;
    // Milliseconds until the connection stands and the request goes out, and of silence while
    // the answer is awaited.
    int connectTimeoutMs = 60000;
    int readTimeoutMs = 60000;
};

struct THttpResponse
{
    int status = 0;
    QByteArray reason; // the status line's text, "Internal Server Error"
    THttpHeaders headers;
    QByteArray body;

    // The first header of that name (any letter case); empty when there is none.
    QByteArray Header(const QByteArray &name) const;
};

// Why a request got no complete HTTP answer.
enum class THttpFailure {
    None,
    Refused,      // nobody listens at the address
    HostNotFound, // name lookup failed
    Certificate,  // the server's certificate is not trusted
    Tls,          // the TLS handshake failed for another reason
    TimedOut,     // one of the request's own time-outs ended it
    Closed,       // the connection was closed or reset before the answer was complete
    Incomplete,   // the answer ended before its declared length
    Other,
};

struct THttpResult
{
    THttpFailure failure = THttpFailure::None;
    // Whether the request may have left the client: the connection stood and the request was
    // about to be written. False only when the server cannot have seen it.
    bool sent = false;
    QString detail; // the HTTP library's own words about a failure, for the message
    THttpResponse response;
};

// A synchronous HTTP/1.1 client on libcurl for one thread. Reads share kept-alive connections;
// a request with ownConnection set never shares one (see THttpRequest). Redirects are not
// followed, no proxy is used, and TLS is always verified against the system's certificate store
// plus the certificates the program added to Qt's default SSL configuration, so the program has
// one place where it trusts a private authority.
//
// Perform waits in a local event loop that leaves user input alone, so a call made on the GUI
// thread keeps the screen painted and timers running; it may be entered again from that loop.
// All calls must come from the thread that made the first one.
class THttpClient
{
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    THttpResult Perform(const THttpRequest &request);
    // Closes the kept-alive connections (at once when no request runs, else after it).
    void CloseConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
