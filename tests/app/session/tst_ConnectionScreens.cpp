/*
 * Works the connection screens on the real main form by mouse and keyboard, then reads back
 * widgets, dialog texts and the stored profiles. One reference server lasts for the whole run,
 * while init builds a new SessionWorld for each test and data row, so stored profiles do not carry
 * over. Profiles have to be stored before Open, because the page the form starts on depends on
 * them. A dialog's answer takes effect through Tick and a closed screen is freed through Release,
 * since both timers are driven by hand.
 */
#include "app/session/ConnectionScreens.h"
#include "app/session/LoginScreens.h"
#include "app/session/SessionWorld.h"
#include "gui/framework/Style.h"
#include "services/AppFolder.h"
#include "services/IniFile.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The connection screens on the main form: the customer login against the reference server's
// discovery service, the server choice, and the profile list with editing and deleting, with
// "LastConnection" following.
class tst_ConnectionScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void customerLoginOutcomes_data();
    void customerLoginOutcomes();
    void serverChoiceRefusesBlankAndTakenNames();
    void profileListChoosesAddsRenamesAndDeletes();
    void renameRules_data();
    void renameRules();
    void withoutCredentialStoreTheUserIsToldOnce();
    void passwordOfALostKeyIsReportedAtStart();

private:
    // The main form on its login page with the profiles "Laden" (last used) and "Filiale/Nord".
    TUserLoginWithSelectFr *OpenWithTwoProfiles();
    TConnectionsListFr *OpenList();
    QListWidgetItem *Item(QListWidget *list, const QString &name);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SessionWorld> fworld;
};

void tst_ConnectionScreens::initTestCase()
{
    // One server serves the whole class. init needs its port, which works because Qt Test runs
    // initTestCase before the first init.
    fserver = std::make_unique<TRefServer>();
}

void tst_ConnectionScreens::init()
{
    // The world comes first: it brings the temporary home folder in which the path of Settings.ini
    // is then resolved.
    fworld = std::make_unique<SessionWorld>();
    // A local discovery service over plain HTTP: the developer setting.
    const QString settingsIni = AppFolder::FilePath(QStringLiteral("Settings.ini"));
    IniFile settings = IniFile::Load(settingsIni);
    settings.WriteString(QStringLiteral("WebServiceInfo"), QStringLiteral("sltZOQ"),
                         QStringLiteral("127.0.0.1:%1").arg(fserver->Port()));
    // The server was made without the tls option, so the lookup has to be told to use plain HTTP.
    // The HTTPS login test leaves this key out.
    settings.WriteString(QStringLiteral("WebServiceInfo"), QStringLiteral("UseSSL"),
                         QStringLiteral("0"));
    settings.Save(settingsIni);
}

void tst_ConnectionScreens::cleanup()
{
    // Qt Test calls this after a failed check too, so the form and the global module pointers of
    // one test are gone before the next init.
    fworld.reset();
}

TUserLoginWithSelectFr *tst_ConnectionScreens::OpenWithTwoProfiles()
{
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      SessionWorld::Profile(*fserver, "anna", "anna123"));
    // The name holds a slash, and the credentials a slash, an umlaut and a blank. Storage has to
    // keep them intact, or the name comparisons in the rename test would fail.
    TConnectionManager::SetConnection(QStringLiteral("Filiale/Nord"),
                                      SessionWorld::Profile(*fserver, "Jürgen/Lager", "p/ss wört"));
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    fworld->Open();
    // Null if another screen is in front, as Current() is a qobject_cast.
    return fworld->Current<TUserLoginWithSelectFr>();
}

// Needs the login page in front. The list opens on the click itself, so no tick is needed in
// between.
TConnectionsListFr *tst_ConnectionScreens::OpenList()
{
    QTest::mouseClick(fworld->Current<TUserLoginWithSelectFr>()->ListBoxItem1, Qt::LeftButton);
    return fworld->Current<TConnectionsListFr>();
}

// The match respects letter case, so "laden" does not find "Laden". Gives null when nothing
// matches.
QListWidgetItem *tst_ConnectionScreens::Item(QListWidget *list, const QString &name)
{
    const auto found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void tst_ConnectionScreens::customerLoginOutcomes_data()
{
    // The message is the exact dialog text, empty when no dialog may appear. A server count of 0
    // means the customer login must stay on its page, and configured = false takes the discovery
    // address out of the settings first.
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("servers");
    QTest::addColumn<bool>("configured");
    QTest::newRow("found") << "velkora-demo"
                           << "demo123"
                           << "" << 2 << true;
    QTest::newRow("wrong password") << "velkora-demo"
                                    << "falsch"
                                    << "Anmeldung fehlgeschlagen!" << 0 << true;
    // The password is right here, so the message has to differ from the one for a failed login.
    QTest::newRow("customer without server") << "ohne-server"
                                             << "demo123"
                                             << "Keine Verbindung!" << 0 << true;
    QTest::newRow("discovery not configured")
            << "velkora-demo"
            << "demo123"
            << "Für den Softwarelieferanten sltZOQ ist kein Verbindungssuchdienst eingerichtet "
               "(\"Settings.ini\", Abschnitt [WebServiceInfo])."
            << 0 << false;
}

void tst_ConnectionScreens::customerLoginOutcomes()
{
    QFETCH(QString, customer);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(int, servers);
    QFETCH(bool, configured);
    if (!configured) {
        const QString settingsIni = AppFolder::FilePath(QStringLiteral("Settings.ini"));
        IniFile settings = IniFile::Load(settingsIni);
        // init has just written this key for the row. UseSSL stays behind, so the section still
        // exists and it is the missing address alone that leads to the message.
        settings.DeleteKey(QStringLiteral("WebServiceInfo"), QStringLiteral("sltZOQ"));
        settings.Save(settingsIni);
    }
    TNewLoginF &form = fworld->Open();
    // The home folder holds no profile yet, so the form starts with the customer login instead of
    // the login page.
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kNewConnectionPage));
    auto *page = fworld->Current<TConnectionNewFr>();
    QTest::keyClicks(page->EUser, customer);
    QTest::keyClicks(page->EPassword, password);
    QTest::mouseClick(page->BConnect, Qt::LeftButton);
    QCOMPARE(fworld->Message(), message);
    if (servers == 0) {
        QCOMPARE(form.ActivePage(), int(TNewLoginF::kNewConnectionPage));
        return;
    }
    auto *select = fworld->Current<TConnNewDBSelectFr>();
    QVERIFY(select);
    QCOMPARE(select->ComboBox1->count(), servers);
    // Index 1 is the second of the two servers found. Its name must replace the proposal of the
    // first one, "Velkora Demo", in the name field.
    select->ComboBox1->setCurrentIndex(1);
    QCOMPARE(select->EVerbindungName->text(), QStringLiteral("Velkora Schulung"));
}

void tst_ConnectionScreens::serverChoiceRefusesBlankAndTakenNames()
{
    OpenWithTwoProfiles();
    TNewLoginF &form = *fworld->form;
    // The screen goes onto the form directly, without a customer login before it. That way Init
    // can be given a single server entry and the callback can be watched.
    auto *select = new TConnNewDBSelectFr;
    QString reported;
    select->fSelectedDB = [&reported](const TConnectArgs &conn) {
        reported = conn.connname;
    };
    form.ShowFrame(select);
    select->Init(QStringLiteral("velkora-demo"),
                 {TWebSvcInfo{"Velkora Demo", "webuser", "secret", fserver->Address()}});

    // Blanks alone count as no name, so the text has to be trimmed before it is tested.
    select->EVerbindungName->setText(QStringLiteral("   "));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    QCOMPARE(fworld->Message(), QStringLiteral("Name der Verbindung nicht gesetzt!"));
    // Closes the first message, so that the next Message() cannot read its text again.
    fworld->Answer();
    // The stored profile is called "Laden"; names that differ only in letter case count as the
    // same.
    select->EVerbindungName->setText(QStringLiteral("laden"));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    QCOMPARE(fworld->Message(), QStringLiteral("Verbindung mit diesem Name bereits vorhanden!"));
    QCOMPARE(fworld->Dialog()->Caption(), QStringLiteral("Info"));
    // Neither refused press may have reached the callback, which is the only place that fills this
    // string.
    QVERIFY(reported.isEmpty());

    // The outer blanks are cut off, while the backslash (a single one, escaped in the source) and
    // the umlaut stay part of the name.
    select->EVerbindungName->setText(QStringLiteral(" Lager\\Süd "));
    select->ERenUser->setText(QStringLiteral("anna"));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    QCOMPARE(reported, QStringLiteral("Lager\\Süd"));
    const TConnectionData stored = TConnectionManager::GetConnectionData("Lager\\Süd");
    QCOMPARE(stored.webservice, fserver->Address());
    // This is the web service password that came with the server entry. The user's own login is
    // kept apart, in velkorauser and velkorapass.
    QCOMPARE(stored.password, QStringLiteral("secret"));
    QCOMPARE(stored.velkorauser, QStringLiteral("anna"));
}

void tst_ConnectionScreens::profileListChoosesAddsRenamesAndDeletes()
{
    TUserLoginWithSelectFr *login = OpenWithTwoProfiles();
    TNewLoginF &form = *fworld->form;
    QCOMPARE(login->ListBoxItem1->text(), QStringLiteral("Laden"));
    TConnectionsListFr *list = OpenList();
    QVERIFY(list);
    QCOMPARE(list->LVConnections->currentItem()->text(), QStringLiteral("Laden"));

    // Edit mode: a tap opens the profile; a new name follows into the list and "LastConnection".
    // The switch takes a finger's tap anywhere on it, up to its corner.
    QVERIFY(list->Switch1->height() >= Style::Metrics().touchTarget);
    QVERIFY(list->Switch1->width() >= Style::Metrics().touchTarget);
    QTest::mouseClick(list->Switch1, Qt::LeftButton, {}, QPoint(list->Switch1->width() - 2, 2));
    QVERIFY(list->Switch1->isChecked());
    list->ItemClicked(Item(list->LVConnections, "Laden"));
    auto *edit = fworld->Current<TConnectionEditFr>();
    QVERIFY(edit);
    QCOMPARE(edit->ERenUser->text(), QStringLiteral("anna"));
    edit->EConnName->setText(QStringLiteral("Laden/Mitte"));
    edit->EditButtonClicked();
    // Frees the closed edit screen, so the edit pointer must not be used from here on. The list is
    // the same object as before, which the next check proves by comparing pointers.
    fworld->Release();
    QCOMPARE(fworld->Current<TConnectionsListFr>(), list);
    QCOMPARE(list->LVConnections->currentItem()->text(), QStringLiteral("Laden/Mitte"));
    QCOMPARE(TConnectionManager::GetLastConnection(), QStringLiteral("Laden/Mitte"));

    // Deleting the profile shown on the login page clears "LastConnection".
    QTest::mouseClick(list->LVConnections->itemWidget(Item(list->LVConnections, "Laden/Mitte"))
                              ->findChild<QPushButton *>(QStringLiteral("BDelete")),
                      Qt::LeftButton);
    // The click deletes at once: there is no question to answer and no tick to wait for.
    QVERIFY(!TConnectionManager::IsConnection("Laden/Mitte"));
    QCOMPARE(TConnectionManager::GetLastConnection(), QString());

    // Back with nothing chosen keeps the list; with a profile chosen the login page shows it.
    list->LVConnections->clearSelection();
    form.BBackClick();
    QCOMPARE(fworld->Message(), QStringLiteral("Nichts ausgewählt ist!"));
    QCOMPARE(fworld->Current<TConnectionsListFr>(), list);
    fworld->Answer();

    // The plus button: a new connection found through the discovery service joins the list,
    // chosen, and the two screens above the list close.
    list->Switch1->setChecked(false);
    list->PlusClicked();
    auto *customer = fworld->Current<TConnectionNewFr>();
    QTest::keyClicks(customer->EUser, QStringLiteral("velkora-demo"));
    QTest::keyClicks(customer->EPassword, QStringLiteral("demo123"));
    QTest::mouseClick(customer->BConnect, Qt::LeftButton);
    auto *select = fworld->Current<TConnNewDBSelectFr>();
    QVERIFY(select);
    // The name is left as proposed. "Velkora Demo" is not taken in this world, so the press goes
    // through without a message.
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    fworld->Release();
    QCOMPARE(fworld->Current<TConnectionsListFr>(), list);
    QCOMPARE(list->LVConnections->currentItem()->text(), QStringLiteral("Velkora Demo"));

    form.BBackClick();
    fworld->Release();
    QCOMPARE(form.ActivePage(), int(TNewLoginF::kLoginPage));
    QCOMPARE(login->ListBoxItem1->text(), QStringLiteral("Velkora Demo"));
    // No user was entered on the choice screen, so the field must be empty and not keep "anna"
    // from the profile shown before.
    QCOMPARE(login->UserLoginFr1->EUser->text(), QString());
}

void tst_ConnectionScreens::renameRules_data()
{
    QTest::addColumn<QString>("newname");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("profiles");
    // A profile's own name must not count as taken: "LADEN" matches "Laden" when case is ignored,
    // yet the rename has to go through.
    QTest::newRow("letter case only") << "LADEN"
                                      << "" << QStringList{"Filiale/Nord", "LADEN"};
    // Clashes with "Filiale/Nord" when case is ignored; both profiles must stay as they were.
    QTest::newRow("name taken") << "filiale/nord"
                                << "Verbindung mit diesem Name bereits vorhanden!"
                                << QStringList{"Laden", "Filiale/Nord"};
    QTest::newRow("blank") << "  "
                           << "Verbindung Name ist leer!" << QStringList{"Laden", "Filiale/Nord"};
}

void tst_ConnectionScreens::renameRules()
{
    QFETCH(QString, newname);
    QFETCH(QString, message);
    QFETCH(QStringList, profiles);
    OpenWithTwoProfiles();
    auto *edit = new TConnectionEditFr;
    fworld->form->ShowFrame(edit);
    // Names the profile to be edited; the text set next is the name it should get.
    edit->Init(QStringLiteral("Laden"));
    edit->EConnName->setText(newname);
    edit->EditButtonClicked();
    QCOMPARE(fworld->Message(), message);
    QStringList names;
    TConnectionManager::GetConnectionNames(names);
    // Only the set of names matters, not the order in which the manager returns them, so both
    // sides are sorted before the comparison.
    std::sort(names.begin(), names.end());
    std::sort(profiles.begin(), profiles.end());
    QCOMPARE(names, profiles);
}

void tst_ConnectionScreens::withoutCredentialStoreTheUserIsToldOnce()
{
    // The manager was given this same object, so the switch reaches it directly. It is set before
    // Open, so the form never sees a working store.
    fworld->keys->available = false;
    TNewLoginF &form = fworld->Open();
    auto *select = new TConnNewDBSelectFr;
    // Passes the choice on to the form, which takes it over as the current connection and ends up
    // on the login page.
    select->fSelectedDB = [&form](const TConnectArgs &conn) {
        form.OnConnect(conn);
    };
    form.ShowFrame(select);
    select->Init(QStringLiteral("velkora-demo"),
                 {TWebSvcInfo{"Velkora Demo", "webuser", "secret", fserver->Address()}});
    select->ERenPasswd->setText(QStringLiteral("anna123"));
    QTest::mouseClick(select->Button1, Qt::LeftButton);
    QVERIFY2(fworld->Message().contains(QStringLiteral("nur bis zum Programmende")),
             qPrintable(fworld->Message()));
    fworld->Answer();
    fworld->Release();
    // The password stays for this run and is on the login page; no second notice.
    auto *login = fworld->Current<TUserLoginWithSelectFr>();
    QVERIFY(login);
    QCOMPARE(login->UserLoginFr1->EPassword->text(), QStringLiteral("anna123"));
    // Loading the profile again is a second occasion for the notice, which must not come back.
    login->SetConnectionByName(QStringLiteral("Velkora Demo"));
    QCOMPARE(fworld->Message(), QString());
}

void tst_ConnectionScreens::passwordOfALostKeyIsReportedAtStart()
{
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      SessionWorld::Profile(*fserver, "anna", "anna123"));
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    // The credential store lost its key (a new device profile, a reset keyring).
    TConnectionManager::SetKeyStore(std::make_shared<MemoryKeyStore>());
    // The order matters: the profile was written under the old store and is read only now, under
    // an empty one.
    fworld->Open();
    QVERIFY2(fworld->Message().contains(QStringLiteral("\"Laden\"")),
             qPrintable(fworld->Message()));
    auto *login = fworld->Current<TUserLoginWithSelectFr>();
    QCOMPARE(login->UserLoginFr1->EPassword->text(), QString());
    // Only the password depends on the credential store; the user name is still there.
    QCOMPARE(login->UserLoginFr1->EUser->text(), QStringLiteral("anna"));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below.
VELKORA_TEST_MAIN(tst_ConnectionScreens)
#include "tst_ConnectionScreens.moc"
