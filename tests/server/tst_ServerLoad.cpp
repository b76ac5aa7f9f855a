#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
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
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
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
    void slowAndSilentHeadsLeaveOtherClientsAnswered();
    void largeBodiesAtOnceStayWithinTheirBudget();
    void largePicturesAtOnceStayWithinTheirBudget();
    void manySmallCallsKeepLogAndSessionsBounded();

private:
    std::unique_ptr<TRefServer> fserver;
};

namespace {

constexpr const char *kAuth = "Authorization: Basic d2VidXNlcjpzZWNyZXQ=\r\n";

struct Answer
{
    int status = 0;
    QByteArray head; // status line and headers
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
        a.head = head;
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

// Logs "anna" on through a connection of its own; the session id, empty when that failed.
QByteArray LoggedOnSession(int port)
{
    const QByteArray body = R"({"_parameters":[{},"anna","anna123"]})";
    Connection conn(port);
    const auto a = conn.Call("POST /datasnap/rest/TLogonMethods/%22Login%22/ HTTP/1.1\r\n"
                             "Host: 127.0.0.1\r\n"
                             + QByteArray(kAuth) + "Content-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    if (!a || a->status != 200 || !a->body.endsWith("true]}"))
        return {};
    const qsizetype at = a->head.indexOf("dssession=");
    const qsizetype end = a->head.indexOf(',', at);
    return at < 0 || end < 0 ? QByteArray() : a->head.mid(at + 10, end - at - 10);
}

// A call that needs a logged-on user, in the given session.
QByteArray UserCallRequest(const QByteArray &session)
{
    return "GET /datasnap/rest/TLogonMethods/GetFilialenUndLaeger/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           + QByteArray(kAuth) + "Pragma: dssession=" + session + "\r\n\r\n";
}

// The peak resident memory of a process in MiB since ResetPeak (Linux). Only the build without
// the sanitizers measures it: their shadow memory would be most of the figure.
[[maybe_unused]] double PeakMiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts a new peak of the resident memory ("5" to clear_refs); false where the system cannot.
bool ResetPeak(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Enough descriptors for a thousand connections and more in this process.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A connected loopback socket that does not block, or -1.
int OpenQuietSocket(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Whether the server has closed a socket that never got an answer.
bool ClosedByServer(int fd)
{
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Calls at once, each on a connection of its own: the statuses (0: no answer) and whether each
// 503 carried a retry hint.
std::vector<Answer> AtOnce(int port, const std::vector<QByteArray> &requests)
{
    std::vector<Answer> answers(requests.size());
    std::latch start(std::ptrdiff_t(requests.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < requests.size(); ++i)
        threads.emplace_back([&, i] {
            Connection conn(port);
            start.arrive_and_wait();
            if (const auto a = conn.Call(requests[i]))
                answers[i] = *a;
        });
    for (std::thread &t : threads)
        t.join();
    return answers;
}

// Every call answered, by the method or by 503 with a retry hint; how many by the method.
int AnsweredOrBusy(const std::vector<Answer> &answers, QByteArray &problems)
{
    int done = 0;
    for (const Answer &a : answers) {
        if (a.status == 200)
            ++done;
        else if (a.status != 503 || !a.head.toLower().contains("retry-after:"))
            problems += QByteArray::number(a.status) + " " + a.body.left(200) + "\n";
    }
    return done;
}

QByteArray Post(const QByteArray &target, const QByteArray &body, const QByteArray &session = {})
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + QByteArray(kAuth)
           + (session.isEmpty() ? QByteArray() : "Pragma: dssession=" + session + "\r\n")
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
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

void tst_ServerLoad::slowAndSilentHeadsLeaveOtherClientsAnswered()
{
    // 1,100 connections that hold the server's attention without finishing a request: half send
    // their heads a byte a second, half send nothing. Beside them 20 clients make their calls,
    // which must be answered as they are without them (a few milliseconds; the bound is for a
    // loaded machine and a sanitizer build). Before, each waiting connection held one of the
    // 1,024 connection threads and every byte renewed its wait.
    RaiseDescriptorLimit();
    constexpr int kWaiting = 1100;
    constexpr int kClients = 20;
    constexpr int kCallsEach = 5;
    constexpr double kCallBoundMs = 5000;
    const QByteArray head = "GET /datasnap/rest/TTestMethods/Echo/langsam/ HTTP/1.1\r\n"
                            "Host: 127.0.0.1\r\n"
                            + QByteArray(kAuth) + "X-Warten: " + QByteArray(40, 'w') + "\r\n\r\n";
    std::vector<int> slow, silent;
    for (int i = 0; i < kWaiting; ++i) {
        const int fd = OpenQuietSocket(fserver->Port());
        QVERIFY2(fd >= 0, "connect");
        (i % 2 ? silent : slow).push_back(fd);
    }
    const auto closeAll = qScopeGuard([&] {
        for (const int fd : slow)
            ::close(fd);
        for (const int fd : silent)
            ::close(fd);
    });

    // The slow heads, a byte a second each, for 13 seconds at most: longer than the server's
    // deadline for a head (10 s), far shorter than the head.
    std::atomic<bool> stop{false};
    std::vector<double> closedAfter(slow.size(), -1);
    std::thread dripping([&] {
        const auto t0 = std::chrono::steady_clock::now();
        for (int second = 0; second < 13 && !stop; ++second) {
            for (size_t i = 0; i < slow.size(); ++i) {
                if (closedAfter[i] >= 0)
                    continue;
                if (ClosedByServer(slow[i])
                    || ::send(slow[i], head.constData() + second, 1, MSG_NOSIGNAL) != 1)
                    closedAfter[i]
                            = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                                      .count();
            }
            std::this_thread::sleep_until(t0 + std::chrono::seconds(second + 1));
        }
    });

    std::this_thread::sleep_for(std::chrono::seconds(2)); // every slow head has begun
    std::vector<double> latencies;
    std::mutex latencyMutex;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            Connection conn(fserver->Port());
            for (int k = 0; k < kCallsEach; ++k) {
                const QByteArray text = "n" + QByteArray::number(c) + "-" + QByteArray::number(k);
                const auto t0 = std::chrono::steady_clock::now();
                const auto a = conn.Call(EchoRequest(text));
                if (!a || a->body != EchoAnswer(text))
                    return;
                std::lock_guard lock(latencyMutex);
                latencies.push_back(std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - t0)
                                            .count());
            }
        });
    for (std::thread &t : clients)
        t.join();
    dripping.join();
    stop = true;

    const double slowest = latencies.empty() ? 0 : Percentile(latencies, 1.0);
    qInfo("%d calls beside %d slow and %d silent connections: %zu answered, median %.1f ms, "
          "slowest %.1f ms",
          kClients * kCallsEach, int(slow.size()), int(silent.size()), latencies.size(),
          Percentile(latencies, 0.5), slowest);
    QCOMPARE(int(latencies.size()), kClients * kCallsEach);
    QVERIFY2(slowest < kCallBoundMs, qPrintable(QString::number(slowest)));
    // Every slow head was cut off at its deadline, not kept while it kept coming.
    const auto open = std::count(closedAfter.begin(), closedAfter.end(), -1.0);
    QVERIFY2(open == 0, qPrintable(QStringLiteral("%1 slow heads still open").arg(open)));
}

void tst_ServerLoad::largeBodiesAtOnceStayWithinTheirBudget()
{
    // Ten bodies of 15 MB at once, each within the bound of 16 MiB: reading and answering one
    // takes a few times its size, ten at once took 750 MB. They take turns within the bodies'
    // budget (or are told to come again).
    const QByteArray body = R"({"_parameters":[{"bild":")" + QByteArray(15 * 1000 * 1000, 'a')
                            + R"("},"anna","anna123"]})";
    const std::vector<QByteArray> requests(10,
                                           Post("/datasnap/rest/TLogonMethods/%22Login%22/", body));
    [[maybe_unused]] const double before = ResidentMiB(fserver->ProcessId());
    [[maybe_unused]] const bool peak = ResetPeak(fserver->ProcessId());
    QByteArray problems;
    const int done = AnsweredOrBusy(AtOnce(fserver->Port(), requests), problems);
    QVERIFY2(problems.isEmpty(), problems.constData());
    QVERIFY(done > 0);
#ifndef VELKORA_ASAN
    if (peak) {
        const double grown = PeakMiB(fserver->ProcessId()) - before;
        qInfo("ten 15 MB bodies at once: %d answered, the rest busy; peak %.0f MiB above the "
              "%.0f MiB before",
              done, grown, before);
        QVERIFY2(grown < 400, qPrintable(QString::number(grown)));
    }
#endif
}

void tst_ServerLoad::largePicturesAtOnceStayWithinTheirBudget()
{
    // Eight uploads of 4000 x 4000 points at once: decoded they take 64 MB each; they take
    // turns within the pictures' budget. Each in a session of its own, as from eight devices.
    QImage image(4000, 4000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    image = QImage();
    const QByteArray body
            = R"({"_parameters":[{"type":"BaseDSSharedU.TStreamWrap","id":1,"fields":{"fdata":")"
              + png.toBase64() + R"("}}]})";
    std::vector<QByteArray> requests;
    for (int i = 0; i < 8; ++i) {
        const QByteArray session = LoggedOnSession(fserver->Port());
        QVERIFY(!session.isEmpty());
        requests.push_back(Post("/datasnap/rest/TKundeMethodsDM/%22UploadImage%22/20003/"
                                "gross.png/Gross//",
                                body, session));
    }
    [[maybe_unused]] const double before = ResidentMiB(fserver->ProcessId());
    [[maybe_unused]] const bool peak = ResetPeak(fserver->ProcessId());
    QByteArray problems;
    const int done = AnsweredOrBusy(AtOnce(fserver->Port(), requests), problems);
    QVERIFY2(problems.isEmpty(), problems.constData());
    QVERIFY(done > 0);
#ifndef VELKORA_ASAN
    if (peak) {
        const double grown = PeakMiB(fserver->ProcessId()) - before;
        qInfo("eight 4000 x 4000 uploads at once: %d stored, the rest busy; peak %.0f MiB above "
              "the %.0f MiB before",
              done, grown, before);
        QVERIFY2(grown < 250, qPrintable(QString::number(grown)));
    }
#endif
}

void tst_ServerLoad::manySmallCallsKeepLogAndSessionsBounded()
{
    // Every call without a session id opens a session, as a careless client would, or anyone
    // who holds the shared web-service credentials. (The library reads a connection's requests
    // one at a time, so calls cannot be sent ahead.) Ten times the session table's bound: the
    // sessions of logged-on users stay. Under the sanitizers, which leave out the memory
    // check below, three times the bound shows the same: each call costs some ten times as much
    // processor time there, and the bounds are passed over and over all the same.
    const QByteArray user = LoggedOnSession(fserver->Port());
    QVERIFY(!user.isEmpty());
    constexpr int kThreads = 8;
#ifdef VELKORA_ASAN
    constexpr int kCallsEach = 3750; // 30,000 calls
#else
    constexpr int kCallsEach = 12500; // 100,000 calls
#endif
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
    Connection conn(fserver->Port());
    const auto a = conn.Call(UserCallRequest(user));
    QVERIFY(a);
    QVERIFY2(a->status == 200, a->body.constData());
#ifndef VELKORA_ASAN
    const double after = ResidentMiB(fserver->ProcessId());
    qInfo("resident memory around %d calls: %.1f MiB before, %.1f MiB after", kThreads * kCallsEach,
          before, after);
    QVERIFY(after < before + 32);
#endif
}

VELKORA_TEST_GUILESS_MAIN(tst_ServerLoad)
#include "tst_ServerLoad.moc"
