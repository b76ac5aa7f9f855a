#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// The reference server checks what a real server checks: credentials, sessions, the caller's
// rights, the form of a request, and the workplace of the session. It also plays the sample web
// shops.
class tst_RefServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void requestsAreChecked_data();
    void requestsAreChecked();
    void sessionExpiresAfterInactivity();
    void workplaceHeaderMustMatchTheSession();
    void administrationNeedsTheRight();
    void sampleShopPagesAreServed_data();
    void sampleShopPagesAreServed();

private:
    struct Reply
    {
        int status;
        QByteArray body;
        QByteArray authenticate;
    };
    Reply Send(const QByteArray &verb, const QString &path, const QByteArray &body,
               const QList<QPair<QByteArray, QByteArray>> &headers);
    // A request for any path of the server.
    Reply Fetch(const QByteArray &verb, const QString &path, const QByteArray &body = {},
                const QList<QPair<QByteArray, QByteArray>> &headers = {});

    std::unique_ptr<TRefServer> fserver;
};

void tst_RefServer::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

tst_RefServer::Reply tst_RefServer::Send(const QByteArray &verb, const QString &path,
                                         const QByteArray &body,
                                         const QList<QPair<QByteArray, QByteArray>> &headers)
{
    return Fetch(verb, QStringLiteral("/datasnap/rest/") + path, body, headers);
}

tst_RefServer::Reply tst_RefServer::Fetch(const QByteArray &verb, const QString &path,
                                          const QByteArray &body,
                                          const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl::fromEncoded(fserver->Address(path).toUtf8(), QUrl::StrictMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeader("WWW-Authenticate")};
    delete reply;
    return r;
}

void tst_RefServer::requestsAreChecked_data()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    const QPair<QByteArray, QByteArray> auth{"Authorization", "Basic d2VidXNlcjpzZWNyZXQ="};
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");

    // (The echo itself answers a browser without credentials: the lender's feedback page.)
    QTest::newRow("no credentials") << QByteArray("GET") << "TLogonMethods/GetFilialenUndLaeger/"
                                    << QByteArray() << Headers{} << 401 << QByteArray("Webservice");
    QTest::newRow("wrong password") << QByteArray("GET") << "TTestMethods/Echo/a/" << QByteArray()
                                    << Headers{{"Authorization", "Basic d2VidXNlcjpmYWxzY2g="}}
                                    << 401 << QByteArray("Webservice");
    QTest::newRow("echo") << QByteArray("GET") << "TTestMethods/Echo/a%2Fb/" << QByteArray()
                          << Headers{auth} << 200 << QByteArray(R"({"result":["a/b"]})");
    QTest::newRow("missing input gets its default")
            << QByteArray("GET") << "TTestMethods/Echo/" << QByteArray() << Headers{auth} << 200
            << QByteArray(R"({"result":[""]})");
    QTest::newRow("unknown method")
            << QByteArray("GET") << "TLogonMethods/Gibtsnicht/" << QByteArray() << Headers{auth}
            << 404 << QByteArray("nicht gefunden");
    QTest::newRow("too many segments")
            << QByteArray("GET") << "TTestMethods/Echo/a/b/" << QByteArray() << Headers{auth} << 400
            << QByteArray("Zu viele Parameter");
    QTest::newRow("bad integer") << QByteArray("GET") << "TLogonMethods/IsVersionEqual/6x/"
                                 << QByteArray() << Headers{auth} << 400
                                 << QByteArray("keine g\xC3\xBCltige Ganzzahl");
    QTest::newRow("body arity") << QByteArray("POST") << "TLogonMethods/%22Login%22/"
                                << QByteArray(R"({"_parameters":[{},"anna"]})") << Headers{auth}
                                << 400 << QByteArray("2 Parameter im Inhalt statt 3");
    QTest::newRow("body no JSON") << QByteArray("POST") << "TLogonMethods/%22Login%22/"
                                  << QByteArray("{nein") << Headers{auth} << 400
                                  << QByteArray("kein g\xC3\xBCltiges JSON");
    QTest::newRow("unquoted POST reaches the method")
            << QByteArray("POST") << "TLogonMethods/Login/"
            << QByteArray(R"({"_parameters":[{},"anna","anna123"]})") << Headers{auth} << 200
            << QByteArray(R"("1899-12-30 00:00:00.000",true]})");
    QTest::newRow("no user logged on")
            << QByteArray("GET") << "TLogonMethods/GetFilialenUndLaeger/" << QByteArray()
            << Headers{auth} << 403 << QByteArray("Nicht angemeldet");
    QTest::newRow("unknown session")
            << QByteArray("GET") << "TTestMethods/Echo/a/" << QByteArray()
            << Headers{auth, {"Pragma", "dssession=1.2.3"}} << 403
            << QByteArray(R"({"SessionExpired":"Session 1.2.3 not found or expired"})");
}

void tst_RefServer::requestsAreChecked()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(Headers, headers);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    const Reply r = Send(verb, path, body, headers);
    QCOMPARE(r.status, status);
    QVERIFY2(r.body.contains(answer), r.body.constData());
    if (status == 401)
        QCOMPARE(r.authenticate, QByteArray("Basic realm=\"REST\""));
}

void tst_RefServer::sessionExpiresAfterInactivity()
{
    TClientModule2 module;
    module.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    fserver->SetSessionLife(200);
    module.GetTestMethodsClient()->Echo(QStringLiteral("a"));
    const QString id = module.DSRestConnection1().SessionID();
    QTRY_COMPARE_WITH_TIMEOUT(fserver->SessionCount(), 0, 10000);
    fserver->SetSessionLife(20 * 60 * 1000);
    try {
        module.GetTestMethodsClient()->Echo(QStringLiteral("b"));
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 403);
        QVERIFY(e.ResponseText().contains(id));
    }
}

void tst_RefServer::workplaceHeaderMustMatchTheSession()
{
    TClientModule2 module;
    module.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    TLogonMethodsClient *logon = module.GetLogonMethodsClient();
    int usernr = 0, a = 0, arbplz = 0;
    double d = 0;
    QString s;
    QVERIFY(logon->Login(TJsonText::EmptyObject(), QStringLiteral("anna"),
                         QStringLiteral("anna123"), usernr, d));
    QVERIFY(logon->SelectArbplatz(QStringLiteral("kasse-01"), a, a, a, arbplz, s, s, s, a, false, d,
                                  QString()));
    module.SetArbPlatzNr(arbplz);
    QCOMPARE(logon->GetFilialenUndLaeger()->RecordCount(), 3);
    module.SetArbPlatzNr(arbplz + 1);
    try {
        logon->GetFilialenUndLaeger();
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 500);
        QCOMPARE(e.ErrorText(), QStringLiteral("Client Arbplatz <> Server Arbplatz!"));
    }
    // A user without the right to log on at a workplace gets the workplace number back, but
    // no workplace.
    QVERIFY(logon->Login(TJsonText::EmptyObject(), QStringLiteral("praktikant"),
                         QStringLiteral("prakt1"), usernr, d));
    arbplz = 0;
    QVERIFY(!logon->SelectArbplatz(QStringLiteral("KASSE-01"), a, a, a, arbplz, s, s, s, a, false,
                                   d, QString()));
    QCOMPARE(arbplz, 12);
    QVERIFY(!logon->SelectArbplatz(QStringLiteral("UNBEKANNT"), a, a, a, arbplz, s, s, s, a, false,
                                   d, QString()));
}

void tst_RefServer::administrationNeedsTheRight()
{
    TClientModule2 module;
    module.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double d = 0;
    QVERIFY(module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), QStringLiteral("anna"),
                                                  QStringLiteral("anna123"), usernr, d));
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError,
                             module.GetAdminMethodsClient()->GetSessionCount());
    QVERIFY(module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), QStringLiteral("admin"),
                                                  QStringLiteral("admin123"), usernr, d));
    QVERIFY(module.GetAdminMethodsClient()->GetSessionCount() >= 1);
}

// Shop 1 offers 100070 and 100071, shop 2 only even numbers; 100903 is in no shop. A page needs
// no login: it is the shop's public page.
void tst_RefServer::sampleShopPagesAreServed_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArrayList>("contains");

    QTest::newRow("offered") << QByteArray("GET") << "/webshop/1/artikel/100070" << 200
                             << QByteArrayList{"charset=\"utf-8\"",
                                               "href=\"zoqapp://?belegartikel=100070\"",
                                               "href=\"zoqapp://?artikel=100071\"",
                                               "Velkora Online-Shop"};
    QTest::newRow("second shop") << QByteArray("GET") << "/marktplatz/velkora/100070" << 200
                                 << QByteArrayList{"href=\"zoqapp://?belegartikel=100070\"",
                                                   "Velkora auf Marktplatz"};
    QTest::newRow("not in this shop") << QByteArray("GET") << "/marktplatz/velkora/100071" << 404
                                      << QByteArrayList{"nicht erh\xC3\xA4ltlich"};
    QTest::newRow("in no shop") << QByteArray("GET") << "/webshop/1/artikel/100903" << 404
                                << QByteArrayList{"nicht erh\xC3\xA4ltlich"};
    QTest::newRow("no article number") << QByteArray("GET") << "/webshop/1/artikel/100070x" << 404
                                       << QByteArrayList{"gibt es nicht"};
    QTest::newRow("changing verb") << QByteArray("POST") << "/webshop/1/artikel/100070" << 404
                                   << QByteArrayList{"Unbekannter Pfad"};
    QTest::newRow("no shop") << QByteArray("GET") << "/webshop/9/artikel/100070" << 404
                             << QByteArrayList{"Unbekannter Pfad"};
    // The service platform the server plays: an entry by its token and Base64 node number
    // ("MTA=" is 10), and the document of a "PDF" entry.
    QTest::newRow("platform entry")
            << QByteArray("GET") << "/WebSelector.aspx?token=T&Nid=MTA=" << 200
            << QByteArrayList{"charset=\"utf-8\"", "E18 Pumpe", "Bosch"};
    QTest::newRow("platform entry of another token")
            << QByteArray("GET") << "/WebSelector.aspx?token=X&Nid=MTA=" << 404
            << QByteArrayList{"gibt es nicht"};
    QTest::newRow("platform node not Base64")
            << QByteArray("GET") << "/WebSelector.aspx?token=T&Nid=10" << 404
            << QByteArrayList{"gibt es nicht"};
    QTest::newRow("platform document")
            << QByteArray("GET") << "/docs/plan.pdf" << 200 << QByteArrayList{"%PDF-"};
    QTest::newRow("no platform document")
            << QByteArray("GET") << "/docs/other.pdf" << 404 << QByteArrayList{"Unbekannter Pfad"};
    // The map service's route page: both addresses as text (a tag in them stays text), and the
    // hand-over to a map app.
    QTest::newRow("route page")
            << QByteArray("GET")
            << "/maps?saddr=48.123456,11.654321&daddr=M%C3%BCnchen%3Cb%3E+(Weg%201)" << 200
            << QByteArrayList{"href=\"intent://", "<td id=\"saddr\">48.123456,11.654321</td>",
                              "<td id=\"daddr\">M\xC3\xBCnchen&lt;b&gt; (Weg 1)</td>"};
    QTest::newRow("route page by POST")
            << QByteArray("POST") << "/maps?saddr=1,2" << 404 << QByteArrayList{"Unbekannter Pfad"};
    // The map library's stand-in for the technicians' map: the objects that page calls.
    QTest::newRow("map library") << QByteArray("GET") << "/maps/api/js?sensor=false" << 200
                                 << QByteArrayList{"var google", "maps.Marker", "maps.InfoWindow",
                                                   "addListener", "fitBounds"};
}

void tst_RefServer::sampleShopPagesAreServed()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArrayList, contains);
    const Reply r = Fetch(verb, path);
    QCOMPARE(r.status, status);
    for (const QByteArray &text : contains)
        QVERIFY2(r.body.contains(text), r.body.constData());
}

VELKORA_TEST_GUILESS_MAIN(tst_RefServer)
#include "tst_RefServer.moc"
