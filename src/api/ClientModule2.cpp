/*
 * Gives each thread its own server connection and tells that connection where to go.
 * TClientModule2Scope builds a module and publishes it in the thread-local pointer, from which
 * CurrentClientModule2 serves the rest of the thread. InitConnection splits the address with
 * ParseAddress and copies the parts into the connection. BeforeExecute is hooked into the
 * connection, so the workplace header follows the value held at request time.
 */
#include "api/ClientModule2.h"

#include "framework/Exception.h"

#include <atomic>

// Each thread starts with its own null copy; TClientModule2Scope fills it and puts the previous
// value back.
thread_local TClientModule2 *ClientModule2 = nullptr;

namespace {

// An address as the module reads it: scheme, host, optional port text and the path with the
// document. Query and fragment are not used.
struct WebServiceAddress
{
    QString scheme;
    QString host;
    QString port;
    QString path;
};

WebServiceAddress ParseAddress(const QString &address)
{
    WebServiceAddress a;
    QString rest = address.trimmed();
    const qsizetype schemeEnd = rest.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0) {
        a.scheme = rest.left(schemeEnd);
        rest = rest.mid(schemeEnd + 3);
    }
    qsizetype end = rest.size();
    // The earliest of the three delimiters ends the authority: "srv?x=/a" must stop at the
    // question mark, not at the later slash.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = rest.indexOf(c);
        if (i >= 0 && i < end)
            end = i;
    }
    QString authority = rest.left(end);
    rest = rest.mid(end);
    // Drops user information; the last @ counts, so an @ inside a password does not end up in the
    // host.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority = authority.mid(at + 1);
    // Colons inside the brackets belong to the address. In "[::1]:8080" the bracket closes at
    // index 4, so the host is the 3 characters "::1" and the port "8080".
    if (authority.startsWith(QLatin1Char('['))) { // IPv6 literal
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        a.host = authority.mid(1, close - 1);
        const QString after = authority.mid(close + 1);
        if (after.startsWith(QLatin1Char(':')))
            a.port = after.mid(1);
    } else {
        const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
        a.host = colon >= 0 ? authority.left(colon) : authority;
        if (colon >= 0)
            a.port = authority.mid(colon + 1);
    }
    qsizetype pathEnd = rest.size();
    for (const QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = rest.indexOf(c);
        if (i >= 0 && i < pathEnd)
            pathEnd = i;
    }
    a.path = rest.left(pathEnd);
    // Only one leading slash goes, giving the same form as the path set in the constructor.
    if (a.path.startsWith(QLatin1Char('/')))
        a.path.remove(0, 1);
    return a;
}

} // namespace

TClientModule2::TClientModule2()
{
    fconnection.SetUrlPath(QStringLiteral("rrest/velkoradss.dll"));
    fconnection.SetCacheContext(QStringLiteral("a/"));
    // Capturing this is sound because the module can be neither copied nor moved and owns the
    // connection that holds the callback.
    fconnection.OnBeforeExecute = [this](TDSRestConnection &c) {
        BeforeExecute(c);
    };
}

TClientModule2::~TClientModule2() = default;

// Proxy calls this once per proxy class, whatever the number of modules, so a slot number means
// the same class in every thread. The counter is atomic because two threads may meet different
// classes for the first time at once.
size_t TClientModule2::NextProxySlot()
{
    static std::atomic<size_t> next{0};
    return next++;
}

void TClientModule2::InitConnection(const QString &webservice, const QString &webserviceuser,
                                    const QString &webservicepass)
{
    const WebServiceAddress a = ParseAddress(webservice);
    fconnection.SetProtocol(a.scheme);
    if (!a.port.isEmpty()) {
        bool ok = false;
        const int port = a.port.toInt(&ok);
        // The range test also stops text that converts well, such as "-1" or "70000".
        if (!ok || port < 0 || port > 65535)
            throw Exception(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(a.port));
        fconnection.SetPort(port);
    } else if (a.scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // With neither a port nor one of these two schemes, the connection keeps the port it had.
        fconnection.SetPort(443);
    } else if (a.scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
        // An http address without a port means port 80, also on a module that was configured
        // for https before (a profile switched from https to http must not keep 443).
        fconnection.SetPort(80);
    }
    fconnection.SetHost(a.host);
    fconnection.SetUrlPath(a.path);
    fconnection.SetUserName(webserviceuser);
    fconnection.SetPassword(webservicepass);
}

void TClientModule2::BeforeExecute(TDSRestConnection &connection)
{
    // Written anew before every request, with the value current at that moment.
    if (farbplatznr.isNull() || !farbplatznr.isValid())
        connection.RemoveHeader("arbeitplatznrheader");
    else
        connection.SetHeader("arbeitplatznrheader", QByteArray::number(farbplatznr.toLongLong()));
}

// fprevious takes the old pointer before the body replaces it, so scopes can nest.
TClientModule2Scope::TClientModule2Scope()
    : fmodule(std::make_unique<TClientModule2>())
    , fprevious(ClientModule2)
{
    ClientModule2 = fmodule.get();
}

// The body runs before fmodule is destroyed, so the pointer never names a freed module. Nested
// scopes must end in reverse order, on the thread that opened them.
TClientModule2Scope::~TClientModule2Scope()
{
    ClientModule2 = fprevious;
}

TClientModule2 &CurrentClientModule2()
{
    if (!ClientModule2)
        throw Exception(
                QStringLiteral("Für diesen Thread ist keine Serververbindung eingerichtet."));
    return *ClientModule2;
}
