#include "datasnap/DSRestClient.h"
#include "datasnap/DSRestConnection.h"
#include "datasnap/RestEncoding.h"
#include "datasnap/RestErrors.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

using namespace DSDecl;
// clang-format off
const DSMethod kEcho{"TTestMethods", "Echo", GET, ReadsOnly, {{"Value", In, Text}, {"", Ret, Text}}};
const DSMethod kProbe{"TProbe", "Probe", POST, Changes, {{"a", In, Text}, {"b", In, Text}, {"c", In, Json, "TKeyValue"}, {"d", In, Int}, {"e", Out, DateTime}, {"", Ret, Text}}};
const DSMethod kCount{"TProbe", "Count", POST, Changes, {{"t", In, Table}, {"", Ret, Int}}};
const DSMethod kBook{"TProbe", "Book", GET, Changes, {{"v", In, Text}, {"", Ret, Text}}};
const DSMethod kNoLogin{"TLogonMethods", "NoLogin", GET, Changes, {}};
// clang-format on

// The smallest proxy: one declared method through the one invoker.
class TEchoClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;
    QString Echo(const QString &value) { return Invoke<QString>(kEcho, QString(), value); }
    QString Probe(const QString &a, const QString &b, const TJsonText &c, int d, double &e)
    {
        return Invoke<QString>(kProbe, QString(), a, b, c, d, e);
    }
    // A data set goes in as a pointer the caller keeps.
    int Count(const MemTable *t) { return Invoke<int>(kCount, QString(), t); }
    QString Book(const QString &v) { return Invoke<QString>(kBook, QString(), v); }
    void NoLogin() { Invoke<void>(kNoLogin, QString()); }
};

void Configure(TDSRestConnection &c, const QString &protocol, int port)
{
    c.SetProtocol(protocol);
    c.SetHost(QStringLiteral("127.0.0.1"));
    c.SetPort(port);
    c.SetUrlPath(QStringLiteral("rrest/velkoradss.dll"));
    c.SetUserName(QString::fromLatin1(TRefServer::kWebUser));
    c.SetPassword(QString::fromLatin1(TRefServer::kWebPassword));
}

} // namespace

// The transport on its own: URL forms of values, TLS verification, and failures before any
// request goes out.
class tst_DSRestTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doublesUseTheShortestExactForm_data();
    void doublesUseTheShortestExactForm();
    void textSegmentsArriveUnchanged_data();
    void textSegmentsArriveUnchanged();
    void untrustedCertificateIsRefused();
    void trustedCertificateIsAccepted();
    void refusedConnectionWasNotSent();
    void postSplitsUrlAndBodyAtTheFirstJsonInput();
    void dataSetInputTravelsInTheTableForm();
    void answersThatDoNotFitAreConversionErrors_data();
    void answersThatDoNotFitAreConversionErrors();
    void changeClosedUnansweredArrivesOnce_data();
    void changeClosedUnansweredArrivesOnce();
};

void tst_DSRestTransport::doublesUseTheShortestExactForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("fraction") << 2.75 << QByteArray("2.75");
    QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
    QTest::newRow("large") << 1e20 << QByteArray("1E20");
    QTest::newRow("small") << -1.5e-7 << QByteArray("-1.5E-7");
    QTest::newRow("integral") << 42.0 << QByteArray("42");
}

void tst_DSRestTransport::doublesUseTheShortestExactForm()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(RestEncoding::FormatDouble(value), text);
    QCOMPARE(RestEncoding::ParseDouble(text), value);
    QCOMPARE(RestEncoding::ParseDouble(QByteArray(text).replace('.', ',')), value);
}

void tst_DSRestTransport::textSegmentsArriveUnchanged_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("segment");
    QTest::newRow("slash and umlaut") << "Müller/1"
                                      << "M%C3%BCller%2F1";
    QTest::newRow("space, plus, percent") << "a b+c%d"
                                          << "a%20b%2Bc%25d";
    QTest::newRow("query and fragment marks") << "?x=1&y#z"
                                              << "%3Fx%3D1%26y%23z";
    QTest::newRow("quote and backslash") << "\"a\\b\""
                                         << "%22a%5Cb%22";
    QTest::newRow("unreserved") << "A-z_0.9~"
                                << "A-z_0.9~";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_DSRestTransport::textSegmentsArriveUnchanged()
{
    QFETCH(QString, value);
    QFETCH(QString, segment);
    TRefServer server;
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), server.Port());
    TEchoClient client(&connection, false);
    QCOMPARE(client.Echo(value), value);
    QCOMPARE(server.Log().last().toObject()[QStringLiteral("target")].toString(),
             QStringLiteral("/rrest/velkoradss.dll/datasnap/rest/TTestMethods/Echo/") + segment
                     + QLatin1Char('/'));
}

void tst_DSRestTransport::untrustedCertificateIsRefused()
{
    TRefServer server({.tls = true});
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("https"), server.Port());
    TEchoClient client(&connection, false);
    try {
        client.Echo(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const EDSRestNetworkError &e) {
        QVERIFY2(e.Message().contains(QStringLiteral("nicht vertrauenswürdig")),
                 qPrintable(e.Message()));
        QVERIFY(!e.RequestSent());
    }
    QCOMPARE(server.Log().size(), 0);
}

void tst_DSRestTransport::trustedCertificateIsAccepted()
{
    TRefServer server({.tls = true});
    // Trust the test certificate the way a store trusts its own CA: in the system's store.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(server.CertificateFile());
    QSslConfiguration::setDefaultConfiguration(trusting);
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("https"), server.Port());
    TEchoClient client(&connection, false);
    const QString echoed = client.Echo(QStringLiteral("sicher"));
    // A change goes out on a new connection of its own, verified the same way.
    client.NoLogin();
    client.NoLogin();
    QSslConfiguration::setDefaultConfiguration(saved);
    QCOMPARE(echoed, QStringLiteral("sicher"));
    QCOMPARE(server.LogOf(QStringLiteral("NoLogin")).size(), 2);
}

void tst_DSRestTransport::refusedConnectionWasNotSent()
{
    // A port that was free a moment ago: nobody listens there.
    int port;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), port);
    TEchoClient client(&connection, false);
    try {
        client.Echo(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const EDSRestNetworkError &e) {
        QVERIFY(!e.RequestSent());
        QVERIFY(e.MethodReadsOnly());
        QVERIFY2(e.Message().contains(QLatin1String("abgelehnt")), qPrintable(e.Message()));
    }
}

// A bare socket that records one request and gives a fixed answer, so the exact bytes on the
// wire can be checked.
class TRawServer : public QObject
{
public:
    // A real server was seen labelling JSON as HTML; the client must not care.
    explicit TRawServer(QByteArray answerBody,
                        QByteArray contentType = "text/html; charset=ISO-8859-1")
        : fanswer(std::move(answerBody))
        , fcontentType(std::move(contentType))
    {
        fserver.listen(QHostAddress::LocalHost);
        connect(&fserver, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = fserver.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                const qsizetype headerEnd = request.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const qsizetype at = request.toLower().indexOf("content-length:");
                const int length
                        = at < 0 ? 0
                                 : request.mid(at + 15, request.indexOf('\r', at) - at - 15)
                                           .trimmed()
                                           .toInt();
                if (request.size() < headerEnd + 4 + length)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + fcontentType
                              + "\r\nContent-Length: " + QByteArray::number(fanswer.size())
                              + "\r\n\r\n" + fanswer);
            });
        });
    }
    int Port() const { return fserver.serverPort(); }
    QByteArray Body() const { return request.mid(request.indexOf("\r\n\r\n") + 4); }

    QByteArray request;

private:
    QTcpServer fserver;
    QByteArray fanswer;
    QByteArray fcontentType;
};

void tst_DSRestTransport::postSplitsUrlAndBodyAtTheFirstJsonInput()
{
    TRawServer raw(R"({"result":["2024-01-05 13:30:00.000","ok"]})");
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), raw.Port());
    TEchoClient client(&connection, false);
    double e = 0;
    QCOMPARE(client.Probe(QStringLiteral("x"), QStringLiteral("y/z"),
                          TJsonText(R"({"type":"BaseDSSharedU.TKeyValue","id":1})"), 5, e),
             QStringLiteral("ok"));
    QCOMPARE(e, 45296.5625); // 2024-01-05 13:30
    QVERIFY2(raw.request.startsWith(
                     "POST /rrest/velkoradss.dll/datasnap/rest/TProbe/%22Probe%22/x/y%2Fz/ "
                     "HTTP/1.1\r\n"),
             raw.request.constData());
    QVERIFY(raw.request.contains("\r\nContent-Type: text/plain;charset=UTF-8\r\n"));
    QVERIFY(raw.request.contains("\r\nAuthorization: Basic d2VidXNlcjpzZWNyZXQ=\r\n"));
    QCOMPARE(raw.Body(), R"({"_parameters":[{"type":"BaseDSSharedU.TKeyValue","id":1},5]})");
}

void tst_DSRestTransport::dataSetInputTravelsInTheTableForm()
{
    TRawServer raw(R"({"result":[2]})");
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), raw.Port());
    TEchoClient client(&connection, false);
    MemTable table;
    table.AddField(QStringLiteral("filiale"), FieldType::Integer);
    table.Open();
    for (int i = 1; i <= 2; ++i) {
        table.Append();
        table.FieldByName(QStringLiteral("filiale")).SetAsInteger(i);
        table.Post();
    }
    QCOMPARE(client.Count(&table), 2);
    QVERIFY(raw.request.contains("/TProbe/%22Count%22/ HTTP/1.1\r\n"));
    QVERIFY2(raw.Body().startsWith(R"({"_parameters":[{"table":[["filiale",6,0,)"),
             raw.Body().constData());
    QVERIFY(raw.Body().endsWith(R"("filiale":[1,2]}]})"));
    QCOMPARE(table.RecordCount(), 2); // the caller's table is untouched
}

void tst_DSRestTransport::answersThatDoNotFitAreConversionErrors_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("probe"); // Probe (a date-time and a text out) or Echo (a text out)
    // Any server or proxy in the path can send these; none may crash the program.
    QTest::newRow("raw bytes for a method whose one output is text")
            << QByteArray("application/octet-stream") << QByteArray("ok") << false;
    QTest::newRow("raw bytes for a method with two outputs")
            << QByteArray("application/octet-stream") << QByteArray("ok") << true;
    QTest::newRow("day number past the year 9999")
            << QByteArray("application/json") << QByteArray(R"({"result":[2958466,"ok"]})") << true;
    QTest::newRow("day number far out")
            << QByteArray("application/json") << QByteArray(R"({"result":[1e300,"ok"]})") << true;
    QTest::newRow("day number before the year 1")
            << QByteArray("application/json") << QByteArray(R"({"result":[-693594,"ok"]})") << true;
}

void tst_DSRestTransport::answersThatDoNotFitAreConversionErrors()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, probe);
    TRawServer raw(body, contentType);
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), raw.Port());
    TEchoClient client(&connection, false);
    double e = 0;
    if (probe)
        QVERIFY_THROWS_EXCEPTION(
                EDSConversionError,
                client.Probe(QStringLiteral("x"), QStringLiteral("y"), TJsonText("null"), 1, e));
    else
        QVERIFY_THROWS_EXCEPTION(EDSConversionError, client.Echo(QStringLiteral("x")));
}

// A bare server that counts the requests arriving and answers only the first few; every later
// request is read completely and then its connection closed without a byte of an answer (the
// server ran it and went away). Answered connections stay open for the next request.
class TClosingServer : public QObject
{
public:
    explicit TClosingServer(int answered)
        : fanswered(answered)
    {
        fserver.listen(QHostAddress::LocalHost);
        connect(&fserver, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = fserver.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                for (;;) {
                    const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                    if (headerEnd < 0)
                        return;
                    const QByteArray head = buffer->left(headerEnd).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    const int length = at < 0 ? 0
                                              : head.mid(at + 15, head.indexOf('\r', at) - at - 15)
                                                        .trimmed()
                                                        .toInt();
                    if (buffer->size() < headerEnd + 4 + length)
                        return;
                    targets.append(buffer->left(buffer->indexOf("\r\n")));
                    buffer->remove(0, headerEnd + 4 + length);
                    if (targets.size() > fanswered) {
                        socket->disconnectFromHost();
                        return;
                    }
                    const QByteArray body = R"({"result":["ok"]})";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
            });
        });
    }
    int Port() const { return fserver.serverPort(); }
    int Arrivals(const QByteArray &method) const
    {
        return int(std::count_if(targets.begin(), targets.end(),
                                 [&](const QByteArray &t) { return t.contains(method); }));
    }

    QList<QByteArray> targets; // request lines, in arrival order

private:
    QTcpServer fserver;
    int fanswered;
};

void tst_DSRestTransport::changeClosedUnansweredArrivesOnce_data()
{
    QTest::addColumn<bool>("warmUp"); // a read first leaves a kept-alive connection behind
    QTest::addColumn<bool>("post");
    QTest::newRow("GET on a new connection") << false << false;
    QTest::newRow("GET after a kept-alive read") << true << false;
    QTest::newRow("POST on a new connection") << false << true;
    QTest::newRow("POST after a kept-alive read") << true << true;
}

// An HTTP client may resend a request whose connection closed before any answer byte. For a
// changing method that would run it twice: it must arrive once and fail as sent.
void tst_DSRestTransport::changeClosedUnansweredArrivesOnce()
{
    QFETCH(bool, warmUp);
    QFETCH(bool, post);
    TClosingServer server(warmUp ? 1 : 0);
    TDSRestConnection connection;
    Configure(connection, QStringLiteral("http"), server.Port());
    TEchoClient client(&connection, false);
    if (warmUp)
        QCOMPARE(client.Echo(QStringLiteral("x")), QStringLiteral("ok"));
    try {
        double e = 0;
        if (post)
            client.Probe(QStringLiteral("a"), QStringLiteral("b"), TJsonText::EmptyObject(), 1, e);
        else
            client.Book(QStringLiteral("a"));
        QFAIL("no error");
    } catch (const EDSRestNetworkError &e) {
        QVERIFY(e.RequestSent());
        QVERIFY(!e.MethodReadsOnly());
        QCOMPARE(e.Kind(), THttpFailure::Closed);
    }
    QCOMPARE(server.Arrivals(post ? "Probe" : "Book"), 1);
}

VELKORA_TEST_GUILESS_MAIN(tst_DSRestTransport)
#include "tst_DSRestTransport.moc"
