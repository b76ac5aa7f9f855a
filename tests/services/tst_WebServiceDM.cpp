/*
 * Checks how a list of web services is requested, transferred and read. BuildWebSvcInfoRequest
 * turns arguments and settings into a URL and a body, Json2WebSvcInfoList turns the answer into
 * entries, and TWebServiceDM does both around a real HTTP call. The first two are tested alone
 * with fixed texts; the call is tested against OneShotHttpServer, which runs in the same thread,
 * keeps the received bytes and sends a prepared answer. The server's fields must be set before the
 * call, because it reads them when the request is complete.
 */
#include "services/WebServiceDM.h"

#include "services/TempAppFolder.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A one-shot HTTP server on a free loopback port: it takes one request, keeps its bytes and
// answers with the given status and body (or drops the connection when `drop` is set).
class OneShotHttpServer : public QObject
{
public:
    // Grows with each piece that arrives and stays readable after the connection is closed, so a
    // test can check what was sent even when the call failed.
    QByteArray request;
    int status = 200;
    QByteArray body;
    bool drop = false;

    OneShotHttpServer()
    {
        // Port 0 lets the system choose a free port, so parallel test runs do not collide; Port()
        // tells which one it was.
        fserver.listen(QHostAddress::LocalHost, 0);
        connect(&fserver, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = fserver.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        });
    }
    quint16 Port() const { return fserver.serverPort(); }

private:
    // TCP may deliver a request in several pieces. Each call adds the new bytes and returns until
    // the header and the announced body are there, and only then answers.
    void Read(QTcpSocket *socket)
    {
        request += socket->readAll();
        if (request.startsWith('\x16')) { // a TLS handshake: this server speaks no TLS
            socket->abort();
            return;
        }
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Stays 0 without a Content-Length header, so the request then counts as complete after
        // its header.
        qsizetype length = 0;
        for (const QByteArray &line : request.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the length of the blank line that ends the header.
        if (request.size() < headerEnd + 4 + length)
            return;
        // Dropped only after the whole request has arrived, so the client fails while waiting for
        // the answer and the request can still be checked.
        if (drop) {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(status)
                      + " X\r\nContent-Type: "
                        "application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer fserver;
};

// JSON written with single quotes, which stand for double quotes.
QByteArray Json(const char *text)
{
    // Replaces every single quote, so the texts themselves cannot contain an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

TWebSvcInfoArgs SampleArgs()
{
    // The name and password hold characters that would break the request if sent raw: an
    // ampersand, an equals sign, a plus, a percent sign, spaces and letters outside ASCII.
    TWebSvcInfoArgs args;
    args.user = "Müller & Söhne";
    args.password = "a=b&c d+%";
    args.appid = "Velkora@DataSnap";
    args.deviceName = "KASSE 1";
    args.deviceModel = "Unknown";
    args.osName = "Linux";
    args.osVersion = "6";
    return args;
}

TWebServiceSettings Settings(const QString &zoq, bool ssl = true)
{
    TWebServiceSettings s;
    // Only the first address is filled in.
    s.BaseAddress[0] = zoq;
    s.UseSSL = ssl;
    return s;
}

// The second entry has its members in another order and one unknown member; both must be accepted.
const QByteArray kTwoServers = Json(
        "{'webservices':["
        "{'database':'FIL1','webserviceuser':'ws','webservicepassword':'p1','url':'https://a/ds'},"
        "{'url':'https://b/ds','database':'FIL2','webserviceuser':'ws2','webservicepassword':'p2',"
        "'extra':1}]}");

} // namespace

class tst_WebServiceDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestCarriesEncodedQueryAndBody()
    {
        const TWebSvcInfoRequest r
                = BuildWebSvcInfoRequest(SampleArgs(), Settings("info.example.net:8443/zoq/info"));
        // The base address keeps its port and path, and "/webserviceinfo" is added to the path.
        // The at sign becomes %40 and the space %20, not a plus.
        QCOMPARE(r.url.toEncoded(),
                 QByteArray("https://info.example.net:8443/zoq/info/webserviceinfo?APPID=Velkora%"
                            "40DataSnap&DEVICEID=KASSE%201&MODEL=Unknown&OSNAME=Linux&OSVER=6"));
        // Two lines joined by one line break, with none at the end. The encoding works on UTF-8
        // bytes, so "ü" becomes %C3%BC, and a literal plus becomes %2B so that it cannot be read
        // as a space.
        QCOMPARE(r.body, QByteArray("USER=M%C3%BCller%20%26%20S%C3%B6hne\r\n"
                                    "PASSWORD=a%3Db%26c%20d%2B%25"));
        QCOMPARE(BuildWebSvcInfoRequest(SampleArgs(), Settings("h/p", false)).url.scheme(),
                 QString("http"));
    }

    // A base address consists of host, optional port and path. The scheme comes from UseSSL and
    // the query is built from the arguments, so an address that brings its own is refused.
    void unusableBaseAddressIsRefused_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("not configured") << "";
        QTest::newRow("with scheme") << "https://h/p";
        QTest::newRow("with query") << "h/p?x=1";
        QTest::newRow("with user info") << "user:pw@h/p";
    }

    void unusableBaseAddressIsRefused()
    {
        QFETCH(QString, base);
        // The exception comes while the request is being built, before anything is sent.
        QVERIFY_THROWS_EXCEPTION(EDiscoveryNotConfigured,
                                 BuildWebSvcInfoRequest(SampleArgs(), Settings(base)));
    }

    void settingsComeFromSettingsIni()
    {
        TempAppFolder folder;
        QVERIFY(QDir().mkpath(folder.Home() + "/VelkoraMobile"));
        AppFolder::WriteFileAtomically(folder.File("Settings.ini"),
                                       "[Connections]\nLastConnection=x\n[WebServiceInfo]\n"
                                       "sltZOQ=127.0.0.1:8080/info\n");
        TWebServiceSettings s = TWebServiceSettings::Load();
        QCOMPARE(s.BaseAddress[0], QString("127.0.0.1:8080/info"));
        // The file has no UseSSL entry, so TLS is on unless it is switched off explicitly.
        QVERIFY(s.UseSSL);
        AppFolder::WriteFileAtomically(folder.File("Settings.ini"), "[WebServiceInfo]\nUseSSL=0\n");
        QVERIFY(!TWebServiceSettings::Load().UseSSL);
    }

    void answerIsParsed()
    {
        const std::vector<TWebSvcInfo> list = Json2WebSvcInfoList(kTwoServers);
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].Database, QString("FIL1"));
        QCOMPARE(list[0].user, QString("ws"));
        QCOMPARE(list[0].pass, QString("p1"));
        QCOMPARE(list[1].url, QString("https://b/ds"));
        // An empty list is a valid answer, unlike a missing one.
        QVERIFY(Json2WebSvcInfoList(Json("{'webservices':[]}")).empty());
    }

    // The reason is a part of the expected message. Entries are counted from 1 there, so the first
    // element is "Eintrag 1".
    void malformedAnswerIsAnError_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << QByteArray("<html>Fehler</html>") << "kein JSON";
        QTest::newRow("array at the top") << QByteArray("[]") << "kein JSON-Objekt";
        QTest::newRow("member missing") << QByteArray("{}") << "\"webservices\" fehlt";
        QTest::newRow("not a list") << (Json("{'webservices':{}}")) << "keine Liste";
        QTest::newRow("element not an object")
                << (Json("{'webservices':[1]}")) << "Eintrag 1 ist kein Objekt";
        QTest::newRow("element without url")
                << (Json("{'webservices':[{'database':'d','webserviceuser':'u',"
                         "'webservicepassword':'p'}]}"))
                << "Eintrag 1: \"url\" fehlt";
        QTest::newRow("number instead of text")
                << (Json("{'webservices':[{'database':1,'webserviceuser':'u',"
                         "'webservicepassword':'p','url':'x'}]}"))
                << "\"database\" ist kein Text";
    }

    void malformedAnswerIsAnError()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        try {
            Json2WebSvcInfoList(answer);
            QFAIL("malformed answer accepted");
        } catch (const Exception &e) {
            // Searching for a part of the message shows that the answer was refused for the
            // intended reason and not by an earlier check.
            QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
        }
    }

    void discoveryOverTheWire_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("error"); // empty: success
        QTest::newRow("two servers") << 200 << kTwoServers << false << "";
        QTest::newRow("server error") << 500 << QByteArray("{}") << false << "HTTP 500";
        QTest::newRow("malformed") << 200 << QByteArray("{\"webservices\":") << false << "ungültig";
        // The status is never sent in this row, because the server aborts before it writes an
        // answer.
        QTest::newRow("connection dropped") << 200 << QByteArray() << true << "nicht erreichbar";
    }

    void discoveryOverTheWire()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, error);
        OneShotHttpServer server;
        server.status = status;
        server.body = body;
        server.drop = drop;
        // TLS is off here because the test server speaks only plain HTTP.
        TWebServiceDM dm(Settings(QString("127.0.0.1:%1/info").arg(server.Port()), false));
        try {
            // The server's slots run in this same thread, so the call has to process events while
            // it waits for the answer.
            const std::vector<TWebSvcInfo> list = dm.GetWebSvcInfoList(SampleArgs());
            QVERIFY2(error.isEmpty(), "an error was expected");
            QCOMPARE(list.size(), size_t(2));
        } catch (const Exception &e) {
            // One handler serves both kinds of rows: an exception in a success row fails, and in
            // an error row the message must contain the expected part.
            QVERIFY2(!error.isEmpty() && e.Message().contains(error), qPrintable(e.Message()));
        }
        // Checked for each row, so the request must have arrived whole even where the call ended
        // in an error.
        QVERIFY(server.request.startsWith("POST /info/webserviceinfo?APPID=Velkora%40DataSnap&"));
        // The body must follow the blank line directly and end the request, so extra bytes after
        // the password would fail too.
        QVERIFY(server.request.endsWith("\r\n\r\nUSER=M%C3%BCller%20%26%20S%C3%B6hne\r\n"
                                        "PASSWORD=a%3Db%26c%20d%2B%25"));
    }

    void tlsIsRequiredAndVerified()
    {
        // A plain HTTP server behind an https address: the handshake fails and is reported;
        // nothing is sent again without TLS.
        OneShotHttpServer server;
        server.body = kTwoServers;
        // Settings leaves TLS on by default, so the client opens with a handshake that this server
        // aborts.
        TWebServiceDM dm(Settings(QString("127.0.0.1:%1/info").arg(server.Port())));
        QVERIFY_THROWS_EXCEPTION(Exception, dm.GetWebSvcInfoList(SampleArgs()));
        QVERIFY(!server.request.isEmpty()); // the handshake reached the server
        // The server keeps all bytes it receives, so a second attempt in plain HTTP would show up
        // here with the password.
        QVERIFY(!server.request.contains("PASSWORD="));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_WebServiceDM)
#include "tst_WebServiceDM.moc"
