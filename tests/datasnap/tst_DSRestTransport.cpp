#include "datasnap/DSRestClient.h"
#include "datasnap/DSRestConnection.h"
#include "datasnap/RestEncoding.h"
#include "datasnap/RestErrors.h"
#include "support/RefServer.h"

#include <QSslConfiguration>
#include <QTcpServer>
#include <QtTest>

namespace {

using namespace DSDecl;
const DSMethod kEcho{
        "TTestMethods", "Echo", GET, ReadsOnly, {{"Value", In, Text}, {"", Ret, Text}}};

// The smallest proxy: one declared method through the one invoker.
class TEchoClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;
    QString Echo(const QString &value) { return Invoke<QString>(kEcho, QString(), value); }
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
    QSslConfiguration::setDefaultConfiguration(saved);
    QCOMPARE(echoed, QStringLiteral("sicher"));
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

QTEST_GUILESS_MAIN(tst_DSRestTransport)
#include "tst_DSRestTransport.moc"
