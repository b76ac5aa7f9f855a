/*
 * Reads a test fault from JSON, tells which calls it fits, and carries out the two faults that act
 * on the connection. The Fault methods only fill and compare fields; nothing here waits or counts
 * calls. CloseWithoutAnswer cuts the socket at once, while SendHalfBody only prepares the
 * response, and the cut follows when the HTTP library asks for more.
 */
#include "core/Faults.h"

#include <QDir>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// -1 for other address families, such as Unix sockets; no real port equals it.
int PortOf(const sockaddr_storage &a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(a).sin6_port);
    return -1;
}

} // namespace

Fault Fault::FromJson(const QJsonObject &o)
{
    Fault f;
    f.serverClass = o.value(QStringLiteral("class")).toString(QStringLiteral("*"));
    f.method = o.value(QStringLiteral("method")).toString(QStringLiteral("*"));
    f.match = o.value(QStringLiteral("match")).toString().toUtf8();
    f.status = o.value(QStringLiteral("status")).toInt();
    f.body = o.value(QStringLiteral("body")).toString().toUtf8();
    f.delayMs = o.value(QStringLiteral("delayMs")).toInt();
    f.drop = o.value(QStringLiteral("drop")).toBool();
    // One key sets two flags that exclude each other: toBool() is false for the text "after", so
    // that gives malformedAfter alone.
    const QJsonValue malformed = o.value(QStringLiteral("malformed"));
    f.malformedAfter = malformed.toString() == QLatin1String("after");
    f.malformed = malformed.toBool();
    f.expireSession = o.value(QStringLiteral("expireSession")).toBool();
    const QString close = o.value(QStringLiteral("close")).toString();
    f.closeBefore = close == QLatin1String("before");
    f.closeAfter = close == QLatin1String("after");
    f.halfBody = o.value(QStringLiteral("halfBody")).toBool();
    f.times = o.value(QStringLiteral("times")).toInt(1);
    return f;
}

bool Fault::Matches(const QString &cls, const QString &name) const
{
    return (serverClass == QLatin1String("*") || serverClass == cls)
           && (method == QLatin1String("*") || method == name);
}

void CloseWithoutAnswer(const httplib::Request &req)
{
    // The HTTP library does not hand out the connection's socket: find it among the process's
    // descriptors by the two ports of the request.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files);
    for (const QString &name : fds) {
        const int fd = name.toInt();
        sockaddr_storage local{}, peer{};
        socklen_t llen = sizeof local, plen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &llen) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &plen) != 0)
            continue;
        // A client in the same process holds the same two ports the other way round, so each side
        // is compared with its own.
        if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
            // Not close(): the HTTP library still owns the descriptor and closes it itself.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

void SendHalfBody(httplib::Response &res, const QByteArray &body)
{
    const std::string half = body.left(body.size() / 2).toStdString();
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.body.clear();
    // For 101 bytes the client is promised 101 and gets 50; the next call has offset 50 and
    // returns false. The lambda owns its copy of the half, as it runs after this function returns.
    res.set_content_provider(size_t(body.size()), type,
                             [half](size_t offset, size_t, httplib::DataSink &sink) {
                                 if (offset != 0)
                                     return false; // the rest never comes
                                 sink.write(half.data(), half.size());
                                 return true;
                             });
}
