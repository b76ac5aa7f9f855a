#include "datasnap/DSRestConnection.h"

#include "datasnap/RestErrors.h"
#include "framework/Exception.h"

#include <QUrl>

namespace {

// The Pragma header carries "dssession=<id>,dssessionexpires=<ms>"; only the id is kept.
QString SessionFromPragma(const QByteArray &pragma)
{
    for (const QByteArray &item : pragma.split(',')) {
        const QByteArray trimmed = item.trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        // The whole name is compared, so "dssessionexpires" does not match:
        // "dssession=12.34,dssessionexpires=1200000" gives "12.34". Items without '=' or without a
        // name before it are passed over.
        if (eq > 0 && trimmed.left(eq).trimmed() == "dssession")
            return QString::fromLatin1(trimmed.mid(eq + 1).trimmed());
    }
    return {};
}

// timeoutMs must be the limit of the phase that failed; it is shown in seconds, so 1500 appears as
// 1.5.
QString NetworkMessage(const THttpResult &r, const QString &server, int timeoutMs)
{
    switch (r.failure) {
    case THttpFailure::TimedOut:
        return r.sent ? QStringLiteral("Zeitüberschreitung: Der Server %1 hat nicht innerhalb von "
                                       "%2 s geantwortet.")
                                .arg(server)
                                .arg(timeoutMs / 1000.0)
                      : QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau zum Server %1.")
                                .arg(server);
    case THttpFailure::Certificate:
        return QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig; die "
                              "Verbindung wurde abgelehnt (%2).")
                .arg(server, r.detail);
    case THttpFailure::Refused:
        return QStringLiteral("Der Server %1 hat die Verbindung abgelehnt.").arg(server);
    case THttpFailure::HostNotFound:
        return QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(server);
    case THttpFailure::Closed:
        return QStringLiteral("Der Server %1 hat die Verbindung unerwartet geschlossen.")
                .arg(server);
    case THttpFailure::Incomplete:
        return QStringLiteral("Die Antwort des Servers %1 ist unvollständig angekommen.")
                .arg(server);
    case THttpFailure::Tls:
        return QStringLiteral("Die TLS-Verbindung zum Server %1 ist fehlgeschlagen: %2")
                .arg(server, r.detail);
    default:
        return QStringLiteral("Netzwerkfehler bei der Verbindung zum Server %1: %2")
                .arg(server, r.detail);
    }
}

} // namespace

TDSRestConnection::TDSRestConnection() = default;
TDSRestConnection::~TDSRestConnection() = default;

void TDSRestConnection::Reset()
{
    fsessionid.clear();
    // There is no client before the first request. Later it is kept and only its sockets are
    // closed, so the connection stays bound to the same thread.
    if (fclient)
        fclient->CloseConnections();
}

void TDSRestConnection::SetHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : fheaders) {
        // HTTP header names ignore case, so a hook that sets the same header before every request
        // replaces its value instead of adding a second line.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    fheaders.append({name, value});
}

void TDSRestConnection::RemoveHeader(const QByteArray &name)
{
    fheaders.removeIf(
            [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray TDSRestConnection::BaseUrl() const
{
    QByteArray url = fprotocol.toUtf8() + "://";
    // An IPv6 literal goes in brackets.
    if (fhost.contains(QLatin1Char(':')) && !fhost.startsWith(QLatin1Char('[')))
        url += '[' + fhost.toUtf8() + ']';
    else
        url += QUrl::toAce(fhost);
    url += ':' + QByteArray::number(fport) + '/';
    // With the defaults the path is "/datasnap/rest/"; a UrlPath of "app" makes it
    // "/app/datasnap/rest/".
    if (!furlpath.isEmpty()) {
        url += furlpath.toUtf8();
        if (!url.endsWith('/'))
            url += '/';
    }
    // Both contexts are appended as they stand, so each must bring its own closing slash; only
    // UrlPath gets a missing one added.
    url += fcontext.toUtf8() + frestcontext.toUtf8();
    return url;
}

QByteArray TDSRestConnection::AuthorizationHeader() const
{
    return "Basic " + (fusername + QLatin1Char(':') + fpassword).toUtf8().toBase64();
}

TDSRestResponse TDSRestConnection::Execute(const TDSRestRequest &request)
{
    if (!fclient) {
        fclient = std::make_unique<THttpClient>();
        fthread = std::this_thread::get_id();
    }
    VASSERT_MSG(fthread == std::this_thread::get_id(),
                QStringLiteral("Verbindung von einem fremden Thread benutzt"));
    // The hook runs before the URL, time-outs and headers are read, so what it changes already
    // applies to this request.
    if (OnBeforeExecute)
        OnBeforeExecute(*this);

    THttpRequest http;
    http.url = BaseUrl() + request.path;
    VASSERT_MSG(QUrl::fromEncoded(http.url, QUrl::StrictMode).isValid(),
                QStringLiteral("Ungültige Server-Adresse: ") + QString::fromUtf8(http.url));
    http.ownConnection = request.effect != DSEffect::ReadsOnly;
    http.connectTimeoutMs = fconnecttimeout;
    http.readTimeoutMs = freadtimeout;
    http.headers.append({"Authorization", AuthorizationHeader()});
    http.headers.append({"Accept", request.accept});
    if (!fsessionid.isEmpty())
        http.headers.append({"Pragma", "dssession=" + fsessionid.toLatin1()});
    for (const auto &h : std::as_const(fheaders))
        http.headers.append(h);
    if (request.verb == DSVerb::Post) {
        http.verb = "POST";
        http.headers.append(
                {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain;charset=UTF-8")});
        http.body = request.body;
    }

    THttpResult result = fclient->Perform(http);
    // A failed transfer leaves the session id as it was, unlike a refused status below. The sent
    // flag picks the time-out named in the message and travels on in the exception.
    if (result.failure != THttpFailure::None) {
        const QString server = fhost + QLatin1Char(':') + QString::number(fport);
        throw EDSRestNetworkError(
                NetworkMessage(result, server, result.sent ? freadtimeout : fconnecttimeout),
                result.failure, result.sent);
    }

    TDSRestResponse response;
    response.status = result.response.status;
    response.contentType = result.response.Header("Content-Type");
    response.body = std::move(result.response.body);
    const QByteArray pragma = result.response.Header("Pragma");
    if (!pragma.isEmpty()) {
        const QString id = SessionFromPragma(pragma);
        if (!id.isEmpty())
            fsessionid = id;
    }
    if (response.status != 200 && response.status != 201 && response.status != 202) {
        fsessionid.clear();
        throw EDSRestProtocolError(response.status, QString::fromLatin1(result.response.reason),
                                   response.body);
    }
    return response;
}
