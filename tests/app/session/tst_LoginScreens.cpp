/*
 * Logs users in on the real main form and checks the messages, the active page, the session values
 * and the calls the reference server logged. A test stores a profile, opens the form and presses
 * the login button; a tick of the hand-driven timer then delivers the outcome. The server and the
 * registered screens last for the whole run, so init clears the server's log and faults and resets
 * the computer name before it builds a new SessionWorld. That computer name stands for the
 * workplace and decides whether a login goes straight through, is refused, or asks for a store.
 */
#include "app/session/ConnectionScreens.h"
#include "app/session/LoginScreens.h"
#include "app/session/SessionWorld.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "framework/Caller.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/AppFolder.h"
#include "services/DeviceIdentity.h"
#include "services/ErrorReport.h"
#include "services/IniFile.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QtTest>

#include <atomic>

// Two secured screens, standing in for their areas.
class TKundenSucheFr : public TServicesFr, public ISearchScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Empty, as the tests only check whether the screen opens or is refused; no search is run.
    void InitSearch(const QString &, bool) override {}
};
class TInventurFr : public TServicesFr, public IInitScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
};

// The login page against the reference server: every login result as the user sees it, the
// new-workplace flow, the branch choice after login, the rights of the logged-in user, the busy
// indicator, logout, and the way from an empty home folder to a logged-in main form.
class tst_LoginScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loginResults_data();
    void loginResults();
    void versionDecisions_data();
    void versionDecisions();
    void pressingTwiceRunsOneLogin();
    void newWorkplaceIsRegisteredAtTheChosenStore();
    void branchChoiceAfterLoginSwitchesBranchAndStore();
    void secondUserLacksAScreenRight_data();
    void secondUserLacksAScreenRight();
    void busyIndicatorFollowsWorksAndLogoutReturnsToLogin();
    void fromAnEmptyHomeFolderToALoggedInMainForm();

private:
    // Stores the profile "Laden", opens the main form and presses "Anmelden".
    TUserLoginWithSelectFr *LogIn(const TConnectionData &profile);
    void ClickItem(QListWidget *list, int row);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SessionWorld> fworld;
};

void tst_LoginScreens::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    // Safe to call ahead of the SessionWorld constructor, which calls it again: the guard looks
    // for one of the session screens and skips a second registration.
    RegisterSessionScreensOnce();
    // OpenFrame finds the two screens by these names, and the refusal message shows the same name.
    TScreenRegistry::Instance().Register<TKundenSucheFr>(kKundenSucheScreen);
    TScreenRegistry::Instance().Register<TInventurFr>(kInventurScreen);
}

void tst_LoginScreens::init()
{
    // The tests take entry [0] of a logged call or count the entries, so calls left over from an
    // earlier test would give wrong results.
    fserver->ClearLog();
    fserver->ClearFaults();
    // The name is set outside the world and outlives it, so it is put back here. A test for
    // another device sets its own name before it logs in.
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    fworld = std::make_unique<SessionWorld>();
}

void tst_LoginScreens::cleanup()
{
    fworld.reset();
}

TUserLoginWithSelectFr *tst_LoginScreens::LogIn(const TConnectionData &profile)
{
    TConnectionManager::SetConnection(QStringLiteral("Laden"), profile);
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    TNewLoginF &form = fworld->Open();
    // On failure the check macros expand to a plain return, which does not compile in a function
    // that returns a pointer. Inside a lambda it does, but a failure then leaves only the lambda
    // and LogIn runs on.
    [&] {
        QCOMPARE(form.ActivePage(), int(TNewLoginF::kLoginPage));
    }();
    auto *page = fworld->Current<TUserLoginWithSelectFr>();
    [&] {
        QVERIFY(page);
    }();
    QTest::mouseClick(page->UserLoginFr1->BLogin, Qt::LeftButton);
    // The click only starts the login. Its result is handled in a deferred callback, so without
    // this tick neither a message nor the main page would show.
    fworld->Tick();
    return page;
}

// The row must exist. visualItemRect gives viewport coordinates, so the click goes to the viewport
// and not to the list. Scrolling comes first, because the centre of a row out of view would lie
// outside the viewport and the click would miss.
void tst_LoginScreens::ClickItem(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void tst_LoginScreens::loginResults_data()
{
    // The device is the computer name, the fault an answer the server gives in place of its own,
    // or empty for none. An empty message stands for a login that succeeds.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("address"); // "", "closed" or "tls"
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");

    const QString kasse = QStringLiteral("KASSE-01");
    QTest::newRow("logged in") << "anna"
                               << "anna123" << kasse << "" << QJsonObject() << "";
    QTest::newRow("wrong password")
            << "anna"
            << "falsch" << kasse << "" << QJsonObject() << "Benutzer oder Kennwort falsch!";
    QTest::newRow("user delisted")
            << "ehemalig"
            << "alt123" << kasse << "" << QJsonObject()
            << "Der Benutzer wurde durch Auslisten deaktiviert. Ein Login ist daher nicht möglich.";
    // The same user gets in on KASSE-01, so the refusal comes from the device alone.
    QTest::newRow("workplace delisted")
            << "anna"
            << "anna123"
            << "ALT-01"
            << "" << QJsonObject()
            << "Das Gerät 'Altgerät Lager' (Arbeitsplatz-Nr. 14) wurde durch Auslisten des "
               "Arbeitsplatzes deaktiviert. Ein Login ist daher nicht möglich.";
    QTest::newRow("no right at the branch")
            << "praktikant"
            << "prakt1" << kasse << "" << QJsonObject()
            << "Sie haben kein Recht sich in der Filiale anzumelden.";
    QTest::newRow("server not reachable")
            << "anna"
            << "anna123" << kasse << "closed" << QJsonObject() << "Server nicht erreichbar!";
    QTest::newRow("untrusted certificate")
            << "anna"
            << "anna123" << kasse << "tls" << QJsonObject() << "Ungültiges Zertifikat!";
    // The first two numbers of the prepared answer come back in the message as DB=680 and
    // SRV=4102, while CLI=679 is the client's own version.
    QTest::newRow("version refused")
            << "anna"
            << "anna123" << kasse << ""
            << QJsonObject{{"method", "IsVersionEqual"},
                           {"status", 200},
                           {"body", R"({"result":[680,4102,"x",false]})"}}
            << "Versionen stimmen nicht überein. (CLI=679, SRV=4102, DB=680)";
}

void tst_LoginScreens::loginResults()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, device);
    QFETCH(QString, address);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    // Replaces the name set by init and has to come before LogIn, where the device is identified.
    SetDebugComputerName(device);
    if (!fault.isEmpty())
        fserver->AddFault(fault);
    TConnectionData profile = SessionWorld::Profile(*fserver, user, pass);
    std::unique_ptr<TRefServer> tls;
    if (address == QLatin1String("closed")) {
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one. The probe is destroyed
        // at the end of this block, so nobody listens on that port when the login tries it.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        profile.webservice = QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                                     .arg(probe.serverPort());
    } else if (address == QLatin1String("tls")) {
        // Held in the outer scope so that the server is still running during the login. Its
        // certificate is not added to the trusted ones, so the connection has to fail before a
        // request is sent.
        tls = std::make_unique<TRefServer>(TRefServer::Options{.tls = true});
        profile.webservice = tls->Address();
    }
    TUserLoginWithSelectFr *page = LogIn(profile);
    TNewLoginF &form = *fworld->form;
    QCOMPARE(fworld->Message(), message);
    // Must be reset after a failure as well as after a success, or the button would not start
    // another login.
    QVERIFY(!page->UserLoginFr1->IsLoggingIn());
    if (message.isEmpty()) {
        QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
        // No main frame area in this program: an empty root page stands in.
        QCOMPARE(form.CurrentFrame()->metaObject()->className(), "TServicesFr");
        QCOMPARE(form.BranchCaption()->text(),
                 QStringLiteral("Zentrale Hamburg/Velkora Handels GmbH"));
        QCOMPARE(TConnectionManager::GetLastConnection(), QStringLiteral("Laden"));
        QVERIFY(TServicesFr::Caller());
    } else {
        QCOMPARE(form.ActivePage(), int(TNewLoginF::kLoginPage));
        // Caller() is static, so this also shows that the caller of an earlier, successful row did
        // not outlive its world.
        QVERIFY(!TServicesFr::Caller());
    }
    if (tls)
        QVERIFY(tls->Log().isEmpty()); // nothing went out without a verified certificate
}

void tst_LoginScreens::versionDecisions_data()
{
    QTest::addColumn<int>("dbver");
    QTest::addColumn<int>("srvver");
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("versionCheck");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("forced");

    const QString same = kClientAPIVer;
    const QString newer = QStringLiteral("18.10.202509:00:00,00");
    QTest::newRow("all equal") << 679 << 679 << same << true << true << "" << false;
    // 679 against 700 refuses the login, but without a text of its own.
    QTest::newRow("differ, check on") << 679 << 700 << same << true << false << "" << false;
    // With the check off, neither the 700 nor the differing API string counts: the login goes on
    // and no message is given.
    QTest::newRow("differ, check off") << 679 << 700 << newer << false << true << "" << false;
    // A differing API string on its own only warns, so the message comes together with success.
    QTest::newRow("api differs") << 679 << 679 << newer << true << true
                                 << "API Versions stimmen nicht!\r\nApp ist nicht aktuell."
                                 << false;
    // The numbers agree and the check is off, yet the login is refused, with the request to turn
    // the check on.
    QTest::newRow("old server forces the check")
            << 361 << 361 << same << false << false << "" << true;
}

void tst_LoginScreens::versionDecisions()
{
    QFETCH(int, dbver);
    QFETCH(int, srvver);
    QFETCH(QString, api);
    QFETCH(bool, versionCheck);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(bool, forced);
    TLoginResult res;
    res.DBVer = dbver;
    res.SrvVer = srvver;
    res.APIGEN = api;
    // The second argument is the client's version. For the old server it is 361 too, so that row
    // cannot fail because of unequal numbers; the other rows use 679.
    const TVersionDecision d = DecideVersions(res, dbver == 361 ? 361 : 679, versionCheck);
    QCOMPARE(d.success, success);
    QCOMPARE(d.message, message);
    QCOMPARE(d.forceVersionCheck, forced);
}

void tst_LoginScreens::pressingTwiceRunsOneLogin()
{
    // The wrong password keeps the form on the login page, where the button can be pressed again.
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      SessionWorld::Profile(*fserver, "anna", "falsch"));
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    fworld->Open();
    auto *page = fworld->Current<TUserLoginWithSelectFr>();
    QTest::mouseClick(page->UserLoginFr1->BLogin, Qt::LeftButton);
    // No tick has run since the first press, so that login is still open and this press must be
    // ignored.
    QTest::mouseClick(page->UserLoginFr1->BLogin, Qt::LeftButton);
    // Two ticks leave room for a second result as well, had the second press started a login. The
    // log must still hold a single call.
    fworld->Tick(2);
    QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), 1);
    QCOMPARE(fworld->Message(), QStringLiteral("Benutzer oder Kennwort falsch!"));
    // The attempt has ended: the next press logs in again.
    QTest::mouseClick(page->UserLoginFr1->BLogin, Qt::LeftButton);
    fworld->Tick();
    // The log was not cleared in between: one call from the double press and one from the last
    // press make 2.
    QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), 2);
}

void tst_LoginScreens::newWorkplaceIsRegisteredAtTheChosenStore()
{
    SetDebugComputerName(QStringLiteral("NEU-07"));
    // User and password are right, but the server knows no workplace of this name. The login
    // therefore stops and shows the store choice on the login page.
    TUserLoginWithSelectFr *page = LogIn(SessionWorld::Profile(*fserver, "anna", "anna123"));
    TFilialeLagerFr *choice = page->UserLoginFr1->FilialeLagerFr1;
    QVERIFY(choice->isVisible());
    // The grey text tells which name is used if the field stays empty.
    QCOMPARE(choice->EArbPlatzBez->placeholderText(), QStringLiteral("NEU-07"));

    // Nothing chosen: nothing happens.
    fworld->Grab(QStringLiteral("login-new-workplace"));
    QTest::mouseClick(choice->BAuswaehlen, Qt::LeftButton);
    QVERIFY(fserver->LogOf(QStringLiteral("CreateArbplatz")).isEmpty());

    QTest::mouseClick(choice->lbiSelected, Qt::LeftButton);
    auto *list = fworld->Current<TFilialeLagerListFr>();
    QVERIFY(list);
    QCOMPARE(list->lvFilialeLager->count(), 3);
    // Rows count from 0, so this is the last of the three entries. The click closes the list
    // screen, and the chosen pair then shows on the login page.
    ClickItem(list->lvFilialeLager, 2);
    fworld->Release();
    QCOMPARE(fworld->form->ActivePage(), int(TNewLoginF::kLoginPage));
    QCOMPARE(choice->lbiSelected->text(), QStringLiteral("Filiale Lübeck/Verkaufslager"));

    // An empty workplace name registers the device under its own name.
    QTest::mouseClick(choice->BAuswaehlen, Qt::LeftButton);
    // The computer name fills the first two parameters, as no other name was entered. The 2 and
    // the 1 are the numbers of the pair picked in the list.
    const QJsonArray params = fserver->LogOf(QStringLiteral("CreateArbplatz"))[0]
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QCOMPARE(params[0].toString(), QStringLiteral("NEU-07"));
    QCOMPARE(params[1].toString(), QStringLiteral("NEU-07"));
    QCOMPARE(params[2].toInt(), 2);
    QCOMPARE(params[3].toInt(), 1);
    QCOMPARE(fworld->Message(), QString());
    QVERIFY(!choice->isVisible());
    // The interrupted login carries on by itself after the registration; the login button is not
    // pressed again.
    QCOMPARE(fworld->form->ActivePage(), int(TNewLoginF::kMainFramePage));
}

void tst_LoginScreens::branchChoiceAfterLoginSwitchesBranchAndStore()
{
    // For this workplace the login itself succeeds, and the choice comes up afterwards as a popup
    // over the main page.
    SetDebugComputerName(QStringLiteral("TABLET-07"));
    LogIn(SessionWorld::Profile(*fserver, "anna", "anna123"));
    TNewLoginF &form = *fworld->form;
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
    TZOQPopupF *popup = TZOQPopupF::LastOpenPopup();
    QVERIFY(popup && popup->isVisible());
    auto *list = popup->InnerFrame<TFilialeLagerListFr>();
    QVERIFY(list);
    // The session's current pair is preselected.
    int fil = 0, lag = 0;
    // Both numbers start at 0, so the 2 and the 1 below can only come from the selected row.
    QVERIFY(list->TryGetSelectedFilialeLager(fil, lag));
    QCOMPARE(fil, 2);
    QCOMPARE(lag, 1);

    ClickItem(list->lvFilialeLager, 1);
    const QJsonObject call = fserver->LogOf(QStringLiteral("ChangeFilialeLager"))[0].toObject();
    // Row 1 stands for branch 1 and store 2, sent in this order. The caption and the session must
    // show the same pair.
    QCOMPARE(call[QStringLiteral("params")].toArray(), (QJsonArray{1, 2}));
    QCOMPARE(form.BranchCaption()->text(), QStringLiteral("Zentrale Hamburg/Außenlager Billbrook"));
    QCOMPARE(fworld->session.GetCurrentFiliale(), 1);
    QCOMPARE(fworld->session.GetCurrentLager(), 2);
    // The popup goes away only once the event loop has run, so the check is repeated until then.
    QTRY_VERIFY(!TZOQPopupF::LastOpenPopup());

    // A tap on the caption shows the workplace, a second one the branch again.
    QTest::mouseClick(form.BranchCaption(), Qt::LeftButton);
    // The workplace is shown with its number in brackets.
    QCOMPARE(form.BranchCaption()->text(), QStringLiteral("Tablet Verkauf (13)"));
    QTest::mouseClick(form.BranchCaption(), Qt::LeftButton);
    QCOMPARE(form.BranchCaption()->text(), QStringLiteral("Zentrale Hamburg/Außenlager Billbrook"));

    // On a phone the header keeps to the form's width: the title keeps its start and the
    // caption gives way, each cut with an ellipsis.
    form.resize(360, 640);
    // The layout reacts to the new size through events, so they are handled before anything is
    // measured.
    QCoreApplication::processEvents();
    // A header with too large a minimum width would push the form wider than the 360 asked for.
    QCOMPARE(form.width(), 360);
    // The title gets the width it wants up to 120 pixels. With a wish of 80 it must have at least
    // 80, with a wish of 300 at least 120.
    QVERIFY(form.Caption()->width() >= std::min(form.Caption()->sizeHint().width(), 120));
    QVERIFY(form.BranchCaption()->isVisible());
    // right() is the last pixel inside the label, so it has to be below the width for the caption
    // not to be cut off at the edge.
    QVERIFY(form.BranchCaption()->geometry().right() < form.width());
}

void tst_LoginScreens::secondUserLacksAScreenRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("opens");
    QTest::newRow("anna, customers") << "anna"
                                     << "anna123"
                                     << "TKundenSucheFr" << true;
    // The login works for this user as well; just the right to this one screen is lacking, as the
    // next row shows.
    QTest::newRow("Jürgen, customers") << "Jürgen/Lager"
                                       << "p/ss wört"
                                       << "TKundenSucheFr" << false;
    QTest::newRow("Jürgen, stock-taking") << "Jürgen/Lager"
                                          << "p/ss wört"
                                          << "TInventurFr" << true;
}

void tst_LoginScreens::secondUserLacksAScreenRight()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, screen);
    QFETCH(bool, opens);
    LogIn(SessionWorld::Profile(*fserver, user, pass));
    TNewLoginF &form = *fworld->form;
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
    // Gives null when the right is lacking. The main page then stays in front and a message names
    // the screen.
    TServicesFr *opened = form.OpenFrame(screen);
    QCOMPARE(opened != nullptr, opens);
    if (opens) {
        QCOMPARE(form.CurrentFrame(), opened);
    } else {
        QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
        QCOMPARE(fworld->Message(), QStringLiteral("Keine Berechtigung für '%1'.").arg(screen));
    }
}

void tst_LoginScreens::busyIndicatorFollowsWorksAndLogoutReturnsToLogin()
{
    LogIn(SessionWorld::Profile(*fserver, "anna", "anna123"));
    TNewLoginF &form = *fworld->form;
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
    QVERIFY(!form.IndicatorVisible());

    // Written here and read on the worker's thread, hence atomic. The lambda holds its own share,
    // so the flag lives as long as the work does.
    auto gate = std::make_shared<std::atomic_bool>(false);
    bool done = false;
    TServicesFr::Caller()->DoWorkAdvancedAF<int>(
            this,
            [gate](int, bool &) {
                // Keeps the work running until the indicator has been seen; the call alone could
                // be over before the check.
                while (!gate->load())
                    QThread::msleep(2);
                ClientModule2->GetTestMethodsClient()->Echo(QStringLiteral("x"));
                return std::make_unique<int>(1);
            },
            QStringLiteral("Artikel laden"), [&done](int *) { done = true; },
            [&done](const Exception &) { done = true; });
    // The work starts on another thread and the indicator follows through the event loop, so this
    // has to be waited for.
    QTRY_VERIFY(form.IndicatorVisible());
    QVERIFY(TNewLoginF::WorkNames().contains(QStringLiteral("Artikel laden")));
    gate->store(true);
    // Both callbacks set done, so the wait also ends if the work fails; the logged Echo call then
    // tells whether it really ran. The longer limit leaves time for the worker's own login.
    QTRY_VERIFY_WITH_TIMEOUT(done && !form.IndicatorVisible(), 20000);
    // The worker logged in before its work and sent its workplace.
    const QJsonObject echo = fserver->LogOf(QStringLiteral("Echo"))[0].toObject();
    // 12 is the workplace number of KASSE-01, the device set in init.
    QCOMPARE(echo[QStringLiteral("headers")][QStringLiteral("arbeitplatznrheader")].toString(),
             QStringLiteral("12"));

    // Logout: the login page waits, disabled, until the releaser has freed the root page.
    form.DoLogout();
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kLoginPage));
    // -1 means that nobody is logged in.
    QCOMPARE(fworld->session.LoggedUser(), -1);
    QVERIFY(form.LoggingOutShown());
    QVERIFY(!form.CurrentFrame()->isEnabled() || !form.CurrentFrame()->parentWidget()->isEnabled());
    // Drives the releaser by hand until nothing is waiting. Only then may the login page become
    // usable again.
    fworld->Release();
    QVERIFY(!form.LoggingOutShown());
    QVERIFY(form.CurrentFrame()->isEnabled());
    QVERIFY(form.CurrentFrame()->parentWidget()->isEnabled());
    QCOMPARE(form.PageCount(), 2);
}

void tst_LoginScreens::fromAnEmptyHomeFolderToALoggedInMainForm()
{
    // The application server serves HTTPS with a certificate the device trusts; the discovery
    // service is found through the deployment setting.
    TRefServer server(TRefServer::Options{.tls = true});
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(server.CertificateFile());
    // The default holds for the whole process and for connections set up later, so it has to be in
    // place before the form opens.
    QSslConfiguration::setDefaultConfiguration(trusting);
    // Puts the old configuration back in its destructor, and so also when a failed check leaves
    // the test early. Without it the added certificate would stay trusted in this process.
    struct Restore
    {
        QSslConfiguration config;
        ~Restore() { QSslConfiguration::setDefaultConfiguration(config); }
    } restore{saved};
    const QString settingsIni = AppFolder::FilePath(QStringLiteral("Settings.ini"));
    IniFile settings = IniFile::Load(settingsIni);
    // UseSSL is not written here, unlike in the connection tests, so the discovery lookup goes
    // over HTTPS to this same server.
    settings.WriteString(QStringLiteral("WebServiceInfo"), QStringLiteral("sltZOQ"),
                         QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    settings.Save(settingsIni);

    TNewLoginF &form = fworld->Open();
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kNewConnectionPage));
    auto *customer = fworld->Current<TConnectionNewFr>();
    QVERIFY(customer);
    QTest::keyClicks(customer->EUser, QStringLiteral("velkora-demo"));
    QTest::keyClicks(customer->EPassword, QStringLiteral("demo123"));
    fworld->Grab(QStringLiteral("connection-new"));
    QTest::mouseClick(customer->BConnect, Qt::LeftButton);
    QCOMPARE(fworld->Message(), QString());

    auto *select = fworld->Current<TConnNewDBSelectFr>();
    QVERIFY(select);
    QCOMPARE(select->ComboBox1->count(), 2);
    QCOMPARE(select->EVerbindungName->text(), QStringLiteral("Velkora Demo"));
    // setText replaces the proposed name, where key clicks would add to it. The slash must survive
    // as part of the name.
    select->EVerbindungName->setText(QStringLiteral("Demo/Laden"));
    QTest::keyClicks(select->ERenUser, QStringLiteral("anna"));
    QTest::keyClicks(select->ERenPasswd, QStringLiteral("anna123"));
    fworld->Grab(QStringLiteral("connection-select"));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    // The customer and choice screens are closed and freed here, so their pointers must not be
    // used any more.
    fworld->Release();

    QCOMPARE(form.ActivePage(), int(TNewLoginF::kLoginPage));
    auto *login = fworld->Current<TUserLoginWithSelectFr>();
    QCOMPARE(login->ListBoxItem1->text(), QStringLiteral("Demo/Laden"));
    QCOMPARE(login->UserLoginFr1->EUser->text(), QStringLiteral("anna"));
    const TConnectionData stored = TConnectionManager::GetConnectionData("Demo/Laden");
    QCOMPARE(stored.webservice, server.Address());
    QCOMPARE(stored.kundenick, QStringLiteral("velkora-demo"));
    QCOMPARE(fworld->session.GetNickName(), QStringLiteral("velkora-demo"));
    QFile connections(fworld->folder.File("Connections.ini"));
    QVERIFY(connections.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so the plain password must not turn up under any key. The user
    // name "anna" alone may.
    QVERIFY(!connections.readAll().contains("anna123"));
    fworld->Grab(QStringLiteral("login"));

    QTest::mouseClick(login->UserLoginFr1->BLogin, Qt::LeftButton);
    fworld->Tick();
    QCOMPARE(fworld->Message(), QString());
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kMainFramePage));
    QCOMPARE(TConnectionManager::GetLastConnection(), QStringLiteral("Demo/Laden"));
    // The log is that of the local HTTPS server, not of the shared one. KASSE-01 is a known
    // workplace, so it is selected once and no store choice comes in between.
    QCOMPARE(server.LogOf(QStringLiteral("SelectArbplatz")).size(), 1);
    // The identity an error report carries names the user who just logged in, never a password.
    QVERIFY(ErrorReport::FullID().contains(QStringLiteral("anna")));
    // "anna" is also the start of "anna123", so the check above would pass on the password too;
    // this one rules that out.
    QVERIFY(!ErrorReport::FullID().contains(QStringLiteral("anna123")));
}

VELKORA_TEST_MAIN(tst_LoginScreens)
#include "tst_LoginScreens.moc"
