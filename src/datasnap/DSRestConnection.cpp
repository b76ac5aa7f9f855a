#include "datasnap/DSRestConnection.h"

#include "datasnap/RestErrors.h"
#include "framework/Exception.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>

namespace {

// The Pragma header carries "dssession=<id>,dssessionexpires=<ms>"; only the id is kept.
QString SessionFromPragma(const QByteArray &pragma)
{
    for (const QByteArray &item : pragma.split(',')) {
        const QByteArray trimmed = item.trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        if (eq > 0 && trimmed.left(eq).trimmed() == "dssession")
            return QString::fromLatin1(trimmed.mid(eq + 1).trimmed());
    }
    return {};
}

bool IsHttpStatusError(QNetworkReply::NetworkError e)
{
    // Qt reports an HTTP error status as a content (2xx codes) or server (4xx codes) error, and
    // a 400 as an invalid protocol operation; the status itself then decides. Everything else
    // never got a complete answer.
    return e == QNetworkReply::NoError || (e >= 201 && e <= 299) || (e >= 401 && e <= 499)
           || e == QNetworkReply::ProtocolInvalidOperationError;
}

QString NetworkMessage(QNetworkReply::NetworkError e, const QString &server, const QString &detail,
                       const QStringList &sslErrors, bool timedOut, bool sent, int timeoutMs)
{
    if (timedOut)
        return sent ? QStringLiteral("Zeitüberschreitung: Der Server %1 hat nicht innerhalb von "
                                     "%2 s geantwortet.")
                               .arg(server)
                               .arg(timeoutMs / 1000.0)
                    : QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau zum Server %1.")
                               .arg(server);
    if (!sslErrors.isEmpty())
        return QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig; die "
                              "Verbindung wurde abgelehnt (%2).")
                .arg(server, sslErrors.join(QLatin1String("; ")));
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Der Server %1 hat die Verbindung abgelehnt.").arg(server);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(server);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server %1 hat die Verbindung unerwartet geschlossen.")
                .arg(server);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Die TLS-Verbindung zum Server %1 ist fehlgeschlagen: %2")
                .arg(server, detail);
    default:
        return QStringLiteral("Netzwerkfehler bei der Verbindung zum Server %1: %2")
                .arg(server, detail);
    }
}

} // namespace

TDSRestConnection::TDSRestConnection() = default;
TDSRestConnection::~TDSRestConnection() = default;

void TDSRestConnection::Reset()
{
    fsessionid.clear();
    if (fmanager)
        fmanager->clearConnectionCache();
}

void TDSRestConnection::SetHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : fheaders) {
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
    if (!furlpath.isEmpty()) {
        url += furlpath.toUtf8();
        if (!url.endsWith('/'))
            url += '/';
    }
    url += fcontext.toUtf8() + frestcontext.toUtf8();
    return url;
}

QByteArray TDSRestConnection::AuthorizationHeader() const
{
    return "Basic " + (fusername + QLatin1Char(':') + fpassword).toUtf8().toBase64();
}

TDSRestResponse TDSRestConnection::Execute(const TDSRestRequest &request)
{
    if (!fmanager) {
        fmanager = std::make_unique<QNetworkAccessManager>();
        fthread = std::this_thread::get_id();
    }
    VASSERT_MSG(fthread == std::this_thread::get_id(),
                QStringLiteral("Verbindung von einem fremden Thread benutzt"));
    if (OnBeforeExecute)
        OnBeforeExecute(*this);

    const QUrl url = QUrl::fromEncoded(BaseUrl() + request.path, QUrl::StrictMode);
    VASSERT_MSG(url.isValid(), QStringLiteral("Ungültige Server-Adresse: ") + url.errorString());
    QNetworkRequest req(url);
    // A redirect would carry the credentials and the body elsewhere: it is an error status.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setRawHeader("Authorization", AuthorizationHeader());
    req.setRawHeader("Accept", request.accept);
    if (!fsessionid.isEmpty())
        req.setRawHeader("Pragma", "dssession=" + fsessionid.toLatin1());
    for (const auto &h : std::as_const(fheaders))
        req.setRawHeader(h.first, h.second);

    QNetworkReply *reply;
    if (request.verb == DSVerb::Post) {
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/plain;charset=UTF-8"));
        reply = fmanager->post(req, request.body);
    } else {
        reply = fmanager->get(req);
    }
    std::unique_ptr<QNetworkReply> owner(reply);

    // Until the request is sent the connect time-out runs; after that the read time-out, renewed
    // whenever the answer makes progress.
    bool sent = false;
    bool timedOut = false;
    QStringList sslErrors;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &timer, [&] {
        sent = true;
        timer.start(freadtimeout);
    });
    auto progress = [&] {
        if (sent)
            timer.start(freadtimeout);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer, progress);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &timer, progress);
    QObject::connect(reply, &QNetworkReply::sslErrors, &timer, [&](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            sslErrors.append(e.errorString());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(fconnecttimeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut || !statusAttr.isValid() || !IsHttpStatusError(error)) {
        const QString server = fhost + QLatin1Char(':') + QString::number(fport);
        // A reply that got (part of) an answer was certainly sent.
        sent = sent || statusAttr.isValid();
        throw EDSRestNetworkError(
                NetworkMessage(error, server, reply->errorString(), sslErrors, timedOut, sent,
                               sent ? freadtimeout : fconnecttimeout),
                timedOut ? int(QNetworkReply::TimeoutError) : int(error), sent, timedOut);
    }

    TDSRestResponse response;
    response.status = statusAttr.toInt();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.body = reply->readAll();
    const QByteArray pragma = reply->rawHeader("Pragma");
    if (!pragma.isEmpty()) {
        const QString id = SessionFromPragma(pragma);
        if (!id.isEmpty())
            fsessionid = id;
    }
    if (response.status != 200 && response.status != 201 && response.status != 202) {
        fsessionid.clear();
        throw EDSRestProtocolError(
                response.status,
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                response.body);
    }
    return response;
}
