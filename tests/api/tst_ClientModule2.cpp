/*
 * Exercises the client module from two sides. The address tests feed strings to InitConnection and
 * read the outcome back from the module's DSRestConnection1, with no server involved. The header
 * test logs on to a reference server, calls Echo through a proxy and then reads the server's log
 * to see which headers arrived. The last test compares pointers to show which objects belong to
 * one module and which to the thread.
 */
#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

// The module: how an address becomes protocol, port and path, the workplace header, and one
// proxy per server class.
class tst_ClientModule2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initConnectionSetsPortAndPath_data();
    void initConnectionSetsPortAndPath();
    void initConnectionWithBadPortKeepsHostPathAndCredentials();
    void workplaceHeaderOnlyAfterArbPlatzNrIsSet();
    void gettersReturnOneProxyPerModule();
};

// Supplies the rows for the slot of the same name without the _data suffix, which Qt Test runs
// once per row. Rows with an empty "before" start from a fresh module.
void tst_ClientModule2::initConnectionSetsPortAndPath_data()
{
    QTest::addColumn<QString>("before"); // an address the module was configured with first
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");

    QTest::newRow("https without port") << ""
                                        << "https://srv/rrest/app.dll"
                                        << "https"
                                        << "srv" << 443 << "rrest/app.dll";
    QTest::newRow("http without port") << ""
                                       << "http://srv/rrest/app.dll"
                                       << "http"
                                       << "srv" << 80 << "rrest/app.dll";
    QTest::newRow("http with port") << ""
                                    << "http://srv:8080/x.dll"
                                    << "http"
                                    << "srv" << 8080 << "x.dll";
    QTest::newRow("https with port, no path") << ""
                                              << "https://srv:8443"
                                              << "https"
                                              << "srv" << 8443 << "";
    // The path ends at the question mark, so the expected value is a/b.dll, without ?x=1 and #top.
    QTest::newRow("query and fragment unused") << ""
                                               << "http://srv:8080/a/b.dll?x=1#top"
                                               << "http"
                                               << "srv" << 8080 << "a/b.dll";
    // A profile switched from https to http must not keep 443.
    QTest::newRow("http after https") << "https://srv/rrest/app.dll"
                                      << "http://srv/rrest/app.dll"
                                      << "http"
                                      << "srv" << 80 << "rrest/app.dll";
    // The earlier explicit 8080 must not survive either: an address without a port falls back to
    // the default of its own scheme, here 443.
    QTest::newRow("https after http with port") << "http://srv:8080/x.dll"
                                                << "https://other/x.dll"
                                                << "https"
                                                << "other" << 443 << "x.dll";
}

void tst_ClientModule2::initConnectionSetsPortAndPath()
{
    QFETCH(QString, before);
    QFETCH(QString, address);
    QFETCH(QString, protocol);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    TClientModule2 module;
    // Both addresses go to the same module, so anything the second call fails to reset shows up in
    // the comparisons below.
    if (!before.isEmpty())
        module.InitConnection(before, QStringLiteral("u"), QStringLiteral("p"));
    module.InitConnection(address, QStringLiteral("webuser"), QStringLiteral("secret"));
    const TDSRestConnection &c = module.DSRestConnection1();
    QCOMPARE(c.Protocol(), protocol);
    QCOMPARE(c.Host(), host);
    QCOMPARE(c.Port(), port);
    QCOMPARE(c.UrlPath(), path);
    // The first call used the user "u", so rows with a "before" address also prove that the user
    // name was replaced.
    QCOMPARE(c.UserName(), QStringLiteral("webuser"));
}

// "80a" is not a number, so InitConnection throws partway. The expected state is a mix: the
// protocol is already the new http, while host, port 8443, path and user name are still those of
// the first call.
void tst_ClientModule2::initConnectionWithBadPortKeepsHostPathAndCredentials()
{
    TClientModule2 module;
    module.InitConnection(QStringLiteral("https://old:8443/p.dll"), QStringLiteral("u1"),
                          QStringLiteral("p1"));
    QVERIFY_THROWS_EXCEPTION(Exception,
                             module.InitConnection(QStringLiteral("http://new:80a/q.dll"),
                                                   QStringLiteral("u2"), QStringLiteral("p2")));
    const TDSRestConnection &c = module.DSRestConnection1();
    QCOMPARE(c.Protocol(), QStringLiteral("http"));
    QCOMPARE(c.Host(), QStringLiteral("old"));
    QCOMPARE(c.Port(), 8443);
    QCOMPARE(c.UrlPath(), QStringLiteral("p.dll"));
    QCOMPARE(c.UserName(), QStringLiteral("u1"));
}

void tst_ClientModule2::workplaceHeaderOnlyAfterArbPlatzNrIsSet()
{
    TRefServer server;
    TClientModule2 module;
    module.InitConnection(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    // The proxy is fetched before the workplace number is set, so the later calls show that the
    // number also reaches a proxy that already exists.
    TTestMethodsClient *test = module.GetTestMethodsClient();
    QCOMPARE(test->Echo(QStringLiteral("a")), QStringLiteral("a"));
    module.SetArbPlatzNr(12);
    QCOMPARE(test->Echo(QStringLiteral("b")), QStringLiteral("b"));
    // A second call after SetArbPlatzNr shows that the header stays on and is not used up by the
    // first request.
    QCOMPARE(test->Echo(QStringLiteral("c")), QStringLiteral("c"));

    const QJsonArray log = server.LogOf(QStringLiteral("Echo"));
    // QCOMPARE leaves the test on failure, so the indexes 0 to 2 below are valid.
    QCOMPARE(log.size(), 3);
    // A missing key yields an undefined value, which keeps "header not sent" apart from "header
    // sent empty".
    auto header = [&](int i) {
        return log[i].toObject()[QStringLiteral("headers")].toObject().value(
                QStringLiteral("arbeitplatznrheader"));
    };
    QVERIFY(header(0).isUndefined());
    QCOMPARE(header(1).toString(), QStringLiteral("12"));
    QCOMPARE(header(2).toString(), QStringLiteral("12"));
}

void tst_ClientModule2::gettersReturnOneProxyPerModule()
{
    TClientModule2 a;
    TClientModule2 b;
    // These compare addresses: a repeated getter call must return the same object, and another
    // module must have its own.
    QCOMPARE(a.GetLogonMethodsClient(), a.GetLogonMethodsClient());
    QCOMPARE(a.GetAdminMethodsClient(), a.GetAdminMethodsClient());
    QVERIFY(a.GetLogonMethodsClient() != b.GetLogonMethodsClient());
    // The proxy points at the module's own connection rather than a copy, so it must not be used
    // after the module is gone.
    QCOMPARE(a.GetLogonMethodsClient()->Connection(), &a.DSRestConnection1());
    QVERIFY(!a.GetLogonMethodsClient()->InstanceOwner());

    // The scope makes a module the thread's own and frees it at the end.
    QVERIFY(ClientModule2 == nullptr);
    {
        // The inner block ends the scope before the last check, which needs the thread's pointer
        // to be null again rather than left pointing at a destroyed module.
        TClientModule2Scope scope;
        QCOMPARE(ClientModule2, &scope.Module());
    }
    QVERIFY(ClientModule2 == nullptr);
}

VELKORA_TEST_GUILESS_MAIN(tst_ClientModule2)
#include "tst_ClientModule2.moc"
