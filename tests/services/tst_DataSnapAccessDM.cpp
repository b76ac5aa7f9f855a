#include "api/ClientModule2.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/SessionCaller.h"
#include "shared/CommonDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QTcpServer>
#include <QtTest>

// The session against the reference server: first log-on with the common information and the
// user's rights, the connection test, branch choice, workplace registration and log-out.
class tst_DataSnapAccessDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstLoginLoadsTheSession();
    void loginCarriesTheCompname_data();
    void loginCarriesTheCompname();
    void rightsFollowTheUser_data();
    void rightsFollowTheUser();
    void connectionTestFailures();
    void branchesAndSwitch();
    void createArbplatzAndLogout();

private:
    TLoginResult LogIn(const QString &user = QStringLiteral("anna"),
                       const QString &pass = QStringLiteral("anna123"));

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2Scope> fgui;
    std::unique_ptr<TDataSnapAccessDM> fdm;
    int fusernr = 0;
};

void tst_DataSnapAccessDM::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fgui = std::make_unique<TClientModule2Scope>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
}

void tst_DataSnapAccessDM::init()
{
    fserver->ClearLog();
    fdm = std::make_unique<TDataSnapAccessDM>();
    QCOMPARE(DAAL, static_cast<IDAAL *>(fdm.get()));
}

void tst_DataSnapAccessDM::cleanup()
{
    fdm.reset();
    QVERIFY(!DAAL);
    QVERIFY(!SessionCaller());
}

TLoginResult tst_DataSnapAccessDM::LogIn(const QString &user, const QString &pass)
{
    fusernr = 0;
    return fdm->FirstLogin(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword, user,
                           pass, QStringLiteral("push-1"), fusernr);
}

void tst_DataSnapAccessDM::firstLoginLoadsTheSession()
{
    QStringList added, removed;
    fdm->OnAddWork = [&added](const QStringList &names) {
        added << names;
    };
    fdm->OnRemoveWork = [&removed](const QStringList &names) {
        removed << names;
    };
    QCOMPARE(LogIn().ResultType, TLoginResultType::lrOK);
    QCOMPARE(fusernr, 1);
    QCOMPARE(fdm->LoggedUser(), 1);
    QCOMPARE(fdm->GetCurrentArbplz(), 12);
    QCOMPARE(fdm->GetCurrentArbplzBez(), QStringLiteral("Kasse 1"));
    QCOMPARE(fdm->GetFirmaLagerBez(), QStringLiteral("Zentrale Hamburg/Velkora Handels GmbH"));
    QCOMPARE(fdm->GetDBVer(), 679);
    QCOMPARE(fdm->GetSrvVer(), 4102);
    QVERIFY(fdm->GetCommonInfo());
    QCOMPARE(fdm->GetCommonInfo()->currency, QStringLiteral("€"));
    QCOMPARE(fdm->GetCommonInfo()->personalname, QStringLiteral("anna"));
    QCOMPARE(TDataSnapAccessDM::CurrencySymbol(), QStringLiteral("€"));
    QCOMPARE(SessionCaller(), static_cast<TCaller *>(fdm->Caller()));
    QCOMPARE(fserver->LogOf(QStringLiteral("SelectArbplatz"))[0]
                     .toObject()[QStringLiteral("params")]
                     .toArray()
                     .last()
                     .toString(),
             QStringLiteral("push-1"));

    // A work through the installed caller reaches the main form's hooks on the GUI thread.
    bool done = false;
    fdm->Caller()->DoWorkAdvancedAF<int>(
            this,
            [](int, bool &) {
                ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("x"));
                return std::make_unique<int>(1);
            },
            QStringLiteral("Echo"), [&done](int *) { done = true; },
            [&done](const Exception &) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done && !removed.isEmpty(), 20000);
    QCOMPARE(added, QStringList{QStringLiteral("Echo")});
    QCOMPARE(removed, QStringList{QStringLiteral("Echo")});
}

// "-compname" sets the one device name; the workplace selection at login sends it, so a name the
// server does not know finds no workplace even on a machine that has one.
void tst_DataSnapAccessDM::loginCarriesTheCompname_data()
{
    QTest::addColumn<QString>("compname");
    QTest::addColumn<int>("result");
    QTest::newRow("registered") << "KASSE-01" << int(TLoginResultType::lrOK);
    QTest::newRow("unknown") << "LAGER-99" << int(TLoginResultType::lrArbplatzNotFound);
}

void tst_DataSnapAccessDM::loginCarriesTheCompname()
{
    QFETCH(QString, compname);
    SetDebugComputerName(compname);
    const int result = int(LogIn().ResultType);
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    QTEST(result, "result");
    const QJsonArray select = fserver->LogOf(QStringLiteral("SelectArbplatz"));
    QCOMPARE(select.size(), 1);
    QCOMPARE(TRefServer::Params(select[0])[0].toString(), compname);
}

void tst_DataSnapAccessDM::rightsFollowTheUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<bool>("kompakt");
    QTest::addColumn<bool>("detailliert");
    QTest::addColumn<bool>("filialwechsel");
    QTest::addColumn<bool>("kaufberater");
    QTest::newRow("anna") << "anna"
                          << "anna123" << true << true << true << true;
    QTest::newRow("Jürgen") << "Jürgen/Lager"
                            << "p/ss wört" << true << false << false << false;
}

void tst_DataSnapAccessDM::rightsFollowTheUser()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(bool, kompakt);
    QFETCH(bool, detailliert);
    QFETCH(bool, filialwechsel);
    QFETCH(bool, kaufberater);
    QCOMPARE(LogIn(user, pass).ResultType, TLoginResultType::lrOK);
    QCOMPARE(fdm->HasAccess(QStringLiteral("ArtikelstammKompakt")), kompakt);
    QCOMPARE(fdm->HasAccess(QStringLiteral("ArtikelstammDetailliert")), detailliert);
    QCOMPARE(fdm->HasAccess(QStringLiteral("Filialwechsel")), filialwechsel);
    QCOMPARE(fdm->HasAccess(QStringLiteral("Kaufberater")), kaufberater);
    QVERIFY(!fdm->HasAccess(QStringLiteral("Admin")));
}

void tst_DataSnapAccessDM::connectionTestFailures()
{
    QCOMPARE(LogIn().ResultType, TLoginResultType::lrOK);

    // A failed log-on leaves no caller for screens to start works with.
    QCOMPARE(LogIn(QStringLiteral("anna"), QStringLiteral("falsch")).ResultType,
             TLoginResultType::lrUserOrPasswordInvalid);
    QVERIFY(!SessionCaller());
    QVERIFY(!fdm->GetCommonInfo());

    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed
            = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll").arg(probe.serverPort());
    probe.close();
    int usernr = 0;
    QCOMPARE(fdm->FirstLogin(closed, TRefServer::kWebUser, TRefServer::kWebPassword, "anna",
                             "anna123", QString(), usernr)
                     .ResultType,
             TLoginResultType::lrNoConnection);

    // The certificate is verified: a self-signed one is refused, also for the log-on.
    TRefServer tls(TRefServer::Options{.tls = true});
    QString err;
    QVERIFY(!fdm->ConnectionReady(tls.Address(), err));
    QCOMPARE(err, QStringLiteral("Ungültiges Zertifikat!"));
    QCOMPARE(fdm->FirstLogin(tls.Address(), TRefServer::kWebUser, TRefServer::kWebPassword, "anna",
                             "anna123", QString(), usernr)
                     .ResultType,
             TLoginResultType::lrCertificateInvalid);
    QVERIFY(tls.Log().isEmpty());
    QVERIFY(fdm->ConnectionReady(fserver->Address(), err));
    QVERIFY(err.isEmpty());
}

void tst_DataSnapAccessDM::branchesAndSwitch()
{
    QCOMPARE(LogIn().ResultType, TLoginResultType::lrOK);
    const std::vector<TFilialeUndLager> list = fdm->GetFilialenUndLaegerAfterLogin();
    QCOMPARE(list.size(), size_t(3));
    QCOMPARE(list[0].bez, QStringLiteral("Zentrale Hamburg/Hauptlager"));
    QCOMPARE(list[0].nr, 65537);
    QCOMPARE(list[1].nr, 131073); // branch 1, store 2
    QCOMPARE(list[2].bez, QStringLiteral("Filiale Lübeck/Verkaufslager"));

    fdm->SetFiliale(TFilialeUndLagerRec{list[2].nr});
    QCOMPARE(fdm->GetCurrentFiliale(), 2);
    QCOMPARE(fdm->GetCurrentLager(), 1);
    QCOMPARE(fdm->GetCurrentFirma(), 1);
    const QJsonObject call = fserver->LogOf(QStringLiteral("ChangeFilialeLager"))[0].toObject();
    QCOMPARE(call[QStringLiteral("params")].toArray(), (QJsonArray{2, 1}));
    QCOMPARE(call[QStringLiteral("headers")][QStringLiteral("arbeitplatznrheader")].toString(),
             QStringLiteral("12"));
    QCOMPARE(TFilialeUndLagerRec::Of(3, 2).filialeundlager, 131075);
}

void tst_DataSnapAccessDM::createArbplatzAndLogout()
{
    QCOMPARE(LogIn().ResultType, TLoginResultType::lrOK);
    SetDebugComputerName(QStringLiteral("NEU-01"));
    fdm->CreateArbplatz(QString(), QString(), QString(),
                        TFilialeUndLagerRec::Of(2, 1).filialeundlager,
                        QStringLiteral("Tablet Kasse"));
    const QJsonArray params = fserver->LogOf(QStringLiteral("CreateArbplatz"))[0]
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QCOMPARE(params[0].toString(), QStringLiteral("Tablet Kasse"));
    QCOMPARE(params[1].toString(), QStringLiteral("NEU-01"));
    QCOMPARE(params[2].toInt(), 2);
    QCOMPARE(params[3].toInt(), 1);
    SetDebugComputerName(QStringLiteral("KASSE-01"));

    fdm->Logout();
    QCOMPARE(fdm->LoggedUser(), -1);
    QVERIFY(fgui->Module().DSRestConnection1().SessionID().isEmpty());
    QVERIFY(fdm->Caller()); // kept until the next first log-on
}

VELKORA_TEST_MAIN(tst_DataSnapAccessDM)
#include "tst_DataSnapAccessDM.moc"
