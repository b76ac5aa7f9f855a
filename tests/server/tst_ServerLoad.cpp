#include "support/RefServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELKORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKORA_ASAN 1
#endif
#endif

// The reference server under load, on loopback: many keep-alive clients beside idle
// connections, requests over the size bounds, and long runs of small calls that must not grow
// the request log or the session table without end. Traffic is bounded in count; every wait is
// bounded by the sockets' time-outs.
class tst_ServerLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepAliveClientsAreAnsweredBesideIdleConnections();
    void oversizedRequestsAreRefused_data();
    void oversizedRequestsAreRefused();
    void largeParameterLeavesNoMemoryBehind();
    void manySmallCallsKeepLogAndSessionsBounded();

private:
    std::unique_ptr<TRefServer> fserver;
};

namespace {

constexpr const char *kAuth = "Authorization: Basic d2VidXNlcjpzZWNyZXQ=\r\n";

struct Answer
{
    int status = 0;
    QByteArray body;
};

// One HTTP/1.1 connection to the loopback server with blocking sockets, so that hundreds of
// them run on plain threads. Every read and write gives up after 60 seconds.
class Connection
{
public:
    explicit Connection(int port)
    {
        ffd = ::socket(AF_INET, SOCK_STREAM, 0);
        const timeval limit{60, 0};
        setsockopt(ffd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(ffd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(ffd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(ffd);
            ffd = -1;
        }
    }
    ~Connection()
    {
        if (ffd >= 0)
            ::close(ffd);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool Send(const QByteArray &data)
    {
        for (qsizetype sent = 0; ffd >= 0 && sent < data.size();) {
            const ssize_t n = ::send(ffd, data.constData() + sent, size_t(data.size() - sent),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return ffd >= 0;
    }

    // Whether an answer (or the close) has arrived.
    bool Readable()
    {
        pollfd p{ffd, POLLIN, 0};
        return !fbuffer.isEmpty() || ::poll(&p, 1, 0) > 0;
    }

    // The next answer; its body by Content-Length.
    std::optional<Answer> Receive()
    {
        qsizetype end;
        while ((end = fbuffer.indexOf("\r\n\r\n")) < 0)
            if (!Fill())
                return std::nullopt;
        const QByteArray head = fbuffer.left(end);
        Answer a;
        a.status = head.mid(9, 3).toInt();
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        fbuffer.remove(0, end + 4);
        while (fbuffer.size() < length)
            if (!Fill())
                return std::nullopt;
        a.body = fbuffer.left(length);
        fbuffer.remove(0, length);
        return a;
    }

    std::optional<Answer> Call(const QByteArray &request)
    {
        if (!Send(request))
            return std::nullopt;
        return Receive();
    }

private:
    bool Fill()
    {
        char chunk[16384];
        const ssize_t n = ffd >= 0 ? ::recv(ffd, chunk, sizeof chunk, 0) : -1;
        if (n <= 0)
            return false;
        fbuffer.append(chunk, n);
        return true;
    }

    int ffd = -1;
    QByteArray fbuffer;
};

QByteArray EchoRequest(const QByteArray &text)
{
    return "GET /datasnap/rest/TTestMethods/Echo/" + text + "/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           + kAuth + "\r\n";
}

QByteArray EchoAnswer(const QByteArray &text)
{
    return R"({"result":[")" + text + R"("]})";
}

// The resident memory of a process in MiB (Linux).
double ResidentMiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

} // namespace

void tst_ServerLoad::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_ServerLoad::keepAliveClientsAreAnsweredBesideIdleConnections()
{
    // Idle keep-alive connections: half have been served once, half never sent a byte.
    constexpr int kIdle = 50;
    std::vector<std::unique_ptr<Connection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<Connection>(fserver->Port()));
        if (i % 2 == 0) {
            const auto a = idle.back()->Call(EchoRequest("idle"));
            QVERIFY(a && a->status == 200);
        }
    }

    constexpr int kClients = 500;
    constexpr int kCallsEach = 4;
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> answered{0};
    std::latch start(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            start.arrive_and_wait(); // all connect at once
            Connection conn(fserver->Port());
            for (int k = 0; k < kCallsEach; ++k) {
                const QByteArray text = "c" + QByteArray::number(c) + "-" + QByteArray::number(k);
                const auto t0 = std::chrono::steady_clock::now();
                const auto a = conn.Call(EchoRequest(text));
                if (!a || a->status != 200 || a->body != EchoAnswer(text))
                    return;
                latencies[size_t(c)].push_back(std::chrono::duration<double, std::milli>(
                                                       std::chrono::steady_clock::now() - t0)
                                                       .count());
                ++answered;
            }
        });
    for (std::thread &t : clients)
        t.join();

    std::vector<double> all;
    for (const auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    qInfo("%d keep-alive clients beside %d idle connections: %d of %d calls answered, "
          "median %.1f ms, p99 %.1f ms",
          kClients, kIdle, answered.load(), kClients * kCallsEach, Percentile(all, 0.5),
          Percentile(all, 0.99));
    QCOMPARE(answered.load(), kClients * kCallsEach);
}

void tst_ServerLoad::oversizedRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qsizetype>("bodyBytes");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("text");

    const QByteArray post = "POST /datasnap/rest/TLogonMethods/%22Login%22/ HTTP/1.1\r\n"
                            "Host: 127.0.0.1\r\n"
                            + QByteArray(kAuth);
    const qsizetype twentyMiB = 20 * 1024 * 1024;
    QTest::newRow("20 MB body") << post + "Content-Length: " + QByteArray::number(twentyMiB)
                                           + "\r\n\r\n"
                                << twentyMiB << false << 413 << QByteArray("zu gro");
    QTest::newRow("20 MB chunked body") << post + "Transfer-Encoding: chunked\r\n\r\n"
                                        << twentyMiB << true << 413 << QByteArray("zu gro");

    QByteArray manyLines = EchoRequest("x");
    manyLines.chop(2);
    for (int i = 0; i < 200; ++i)
        manyLines += "X-Zeile-" + QByteArray::number(i) + ": a\r\n";
    QTest::newRow("200 header lines") << manyLines + "\r\n"
                                      << qsizetype(0) << false << 431 << QByteArray("Kopfzeilen");
    QByteArray longHeaders = EchoRequest("x");
    longHeaders.chop(2);
    for (int i = 0; i < 10; ++i) // each line within the library's 8 KB, together 70 KB
        longHeaders += "X-Lang-" + QByteArray::number(i) + ": " + QByteArray(7000, 'a') + "\r\n";
    QTest::newRow("70 KB of headers") << longHeaders + "\r\n"
                                      << qsizetype(0) << false << 431 << QByteArray("Kopfzeilen");
    QByteArray longLine = EchoRequest("x");
    longLine.chop(2);
    QTest::newRow("one 20 KB header line")
            << longLine + "X-Lang: " + QByteArray(20000, 'a') + "\r\n\r\n"
            << qsizetype(0) << false << 431 << QByteArray("Kopfzeilen");
    // Lines that never end (the 20 MB go out as the "body"): refused once the bound is passed,
    // not read to their end.
    QTest::newRow("endless header line")
            << longLine + "X-Endlos: " << twentyMiB << false << 431 << QByteArray("Kopfzeilen");
    QTest::newRow("endless request line")
            << QByteArray("GET /") << twentyMiB << false << 431 << QByteArray("Kopfzeilen");
}

void tst_ServerLoad::oversizedRequestsAreRefused()
{
    QFETCH(QByteArray, head);
    QFETCH(qsizetype, bodyBytes);
    QFETCH(bool, chunked);
    QFETCH(int, status);
    QFETCH(QByteArray, text);

    [[maybe_unused]] const double before = ResidentMiB(fserver->ProcessId());
    Connection conn(fserver->Port());
    QVERIFY(conn.Send(head));
    // The body goes out in pieces; a server that has answered early stops the sending.
    const QByteArray piece(1024 * 1024, 'x');
    for (qsizetype sent = 0; sent < bodyBytes && !conn.Readable(); sent += piece.size()) {
        const QByteArray data
                = chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece;
        if (!conn.Send(data))
            break;
    }
    if (chunked && !conn.Readable())
        conn.Send("0\r\n\r\n");
    const auto a = conn.Receive();
    QVERIFY(a);
    QCOMPARE(a->status, status);
    QVERIFY2(a->body.startsWith("{\"error\":\"") && a->body.contains(text), a->body.constData());

    // The server goes on serving, and kept nothing of the refused request.
    Connection next(fserver->Port());
    const auto echo = next.Call(EchoRequest("weiter"));
    QVERIFY(echo && echo->body == EchoAnswer("weiter"));
#ifndef VELKORA_ASAN
    QVERIFY2(ResidentMiB(fserver->ProcessId()) < before + 8,
             qPrintable(QStringLiteral("%1 MiB before, %2 after")
                                .arg(before)
                                .arg(ResidentMiB(fserver->ProcessId()))));
#endif
}

void tst_ServerLoad::largeParameterLeavesNoMemoryBehind()
{
    // A 10 MB parameter within the body bound: answered, logged cut short, and its memory
    // given back. Three calls, so that memory kept per call would add up.
    fserver->ClearLog();
    Connection conn(fserver->Port());
    const auto warm = conn.Call(EchoRequest("warm"));
    QVERIFY(warm && warm->status == 200);
    [[maybe_unused]] const double before = ResidentMiB(fserver->ProcessId());
    const QByteArray body = R"({"_parameters":[{"bild":")" + QByteArray(10 * 1000 * 1000, 'a')
                            + R"("},"anna","anna123"]})";
    for (int i = 0; i < 3; ++i) {
        const auto a = conn.Call("POST /datasnap/rest/TLogonMethods/%22Login%22/ HTTP/1.1\r\n"
                                 "Host: 127.0.0.1\r\n"
                                 + QByteArray(kAuth) + "Content-Length: "
                                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QVERIFY(a);
        QCOMPARE(a->status, 200);
    }
    const QJsonArray logins = fserver->LogOf(QStringLiteral("Login"));
    QCOMPARE(logins.size(), 3);
    const QString logged = QString::fromUtf8(
            QJsonDocument(logins.last().toObject()).toJson(QJsonDocument::Compact));
    QVERIFY2(logged.size() < 5000, qPrintable(logged.left(200)));
    QVERIFY2(logged.contains(QStringLiteral("... (10000")), qPrintable(logged.right(300)));
#ifndef VELKORA_ASAN
    const double after = ResidentMiB(fserver->ProcessId());
    qInfo("resident memory around three 10 MB parameters: %.1f MiB before, %.1f MiB after", before,
          after);
    QVERIFY(after < before + 16);
#endif
}

void tst_ServerLoad::manySmallCallsKeepLogAndSessionsBounded()
{
    // Every call without a session id opens a session, as a careless client would. (The
    // library reads a connection's requests one at a time, so calls cannot be sent ahead.)
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 12500; // 100,000 calls
    [[maybe_unused]] const double before = ResidentMiB(fserver->ProcessId());
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            auto conn = std::make_unique<Connection>(fserver->Port());
            const QByteArray text = "t" + QByteArray::number(t);
            const QByteArray request = EchoRequest(text);
            for (int i = 0; i < kCallsEach; ++i) {
                // A fresh connection now and then, as the server ends one after 10,000 calls.
                if (i % 2500 == 2499)
                    conn = std::make_unique<Connection>(fserver->Port());
                const auto a = conn->Call(request);
                if (!a || a->body != EchoAnswer(text))
                    return;
                ++answered;
            }
        });
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(answered.load(), kThreads * kCallsEach);

    const QJsonArray log = fserver->Log();
    QVERIFY2(log.size() <= 2000, qPrintable(QString::number(log.size())));
    QVERIFY(log.last().toObject().value(QStringLiteral("seq")).toInt() >= kThreads * kCallsEach);
    const int sessions = fserver->SessionCount();
    QVERIFY2(sessions > 0 && sessions <= 10000, qPrintable(QString::number(sessions)));
#ifndef VELKORA_ASAN
    const double after = ResidentMiB(fserver->ProcessId());
    qInfo("resident memory around 100,000 calls: %.1f MiB before, %.1f MiB after", before, after);
    QVERIFY(after < before + 32);
#endif
}

QTEST_GUILESS_MAIN(tst_ServerLoad)
#include "tst_ServerLoad.moc"
