/*
 * Runs every case in a fresh ShellWorld against one server that lives for the whole run. A case
 * first sets rights, flags or the window size, then opens the main frame and reads the menu that
 * this produced. Clicks are made by calling the list's click handler directly. Work that outlives
 * the click is driven by hand with Release() or timerXCallTimer() before pages, the current frame
 * and the AreaLog are checked. Because the server is shared, its log and its faults carry over
 * from one case to the next unless they are cleared.
 */
#include "AreaScreens.h"
#include "framework/HelperDebug.h"
#include "gui/framework/DialogF.h"
#include "shared/CommonDSShared.h"
#include "support/TestMain.h"

#include <QJsonObject>
#include <QtTest>

// The main menu of a logged-in user against the reference server: which entries it offers and
// in which order, what a click opens, the confirmation before leaving a screen, the layout by
// window size, log-out and the quiet position report.
class tst_MainMenuFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void entriesFollowRights_data();
    void entriesFollowRights();
    void entryOpensItsAreaAsRoot_data();
    void entryOpensItsAreaAsRoot();
    void confirmationIsAskedOnceThenTheClickIsReplayed();
    void rowsFollowTheWindowSize_data();
    void rowsFollowTheWindowSize();
    void logoutRunsAfterTheClick();
    void positionReportsAreQuiet();

private:
    // Goes through fframe, so it may be called only after the test has stored the result of
    // OpenMainFrame().
    TMainMenuFr *Menu() { return fframe->MainMenu(); }
    QListWidgetItem *Entry(const QString &caption);

    // Declared before fworld because members are destroyed in reverse order and the world is built
    // on a reference to this server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    // Not owned here. Each test sets it, and cleanup() clears it together with the world it came
    // from.
    TMainFrameFr *fframe = nullptr;
};

void tst_MainMenuFr::initTestCase()
{
    // Server and screen registrations are made once for the run, while init() repeats for every
    // data row.
    fserver = std::make_unique<TRefServer>();
    RegisterShellScreens();
    RegisterAreaScreens();
}

void tst_MainMenuFr::init()
{
    fworld = std::make_unique<ShellWorld>(*fserver);
}

void tst_MainMenuFr::cleanup()
{
    fframe = nullptr;
    fworld.reset();
}

// Returns null when no row has this caption. The match is exact because captions overlap: a search
// for "Artikel" must not find "Artikelcheck", nor "Test" find "TestThreads".
QListWidgetItem *tst_MainMenuFr::Entry(const QString &caption)
{
    const auto found = Menu()->ListMainMenu->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void tst_MainMenuFr::entriesFollowRights_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<bool>("virtualshelf");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("entries");

    // The log-out caption contains the name of the logged-in user, so it depends on the world
    // logging in as anna.
    const QString logout = QStringLiteral("\"anna\" abmelden");
    QTest::newRow("nothing granted: only log-out")
            << QStringList() << false << false << QStringList{logout};
    // The rights are granted in another order than the entries are expected, so the order must
    // come from the menu. Four rights give three entries plus log-out, since the two TPersonal
    // rights lead to a single "Personal".
    QTest::newRow("staff right, stock-taking, advisor")
            << QStringList{"TInventurFr", "TPersonalDetailFr", "Kaufberater", "TPersonalSucheFr"}
            << false << false << QStringList{"Kaufberater", "Personal", "Inventur", logout};
    // "ESL" is granted but its screen is not in this program, so it is not offered.
    const QStringList all{"Artikel",
                          "Kaufberater",
                          "Artikelcheck",
                          "Kunden",
                          "Personal",
                          "Vertrieb",
                          "Beschaffung",
                          "Superkasse",
                          "Auswertung",
                          "Inventur",
                          "Kommunikationszentrum",
                          "Logistik",
                          "Wareneingang",
                          "Warenausgabe",
                          "Service",
                          "VirtualShelf",
                          "Test",
                          "TestThreads",
                          logout};
    // From the 19 captions, plain keeps 16.
    QStringList plain = all;
    for (const char *entry : {"VirtualShelf", "Test", "TestThreads"})
        plain.removeOne(QLatin1String(entry));
    QStringList shelf = plain;
    // size() - 1 is the index of log-out, which has to stay last: the shelf goes in at index 15
    // and log-out moves to 16.
    shelf.insert(shelf.size() - 1, QStringLiteral("VirtualShelf"));
    // The test entries exist only in a developer build; a release build under a debugger
    // offers them no more than without one.
    QTest::newRow("everything, shelf and debug")
            << AllMenuRights() << true << true << (THelperDebug::kDeveloperBuild ? all : shelf);
    QTest::newRow("everything, no shelf, no debug") << AllMenuRights() << false << false << plain;
}

void tst_MainMenuFr::entriesFollowRights()
{
    QFETCH(QStringList, rights);
    QFETCH(bool, virtualshelf);
    QFETCH(bool, debug);
    QFETCH(QStringList, entries);

    // Rights, shelf and debug flag are all set before the main frame opens, because the checks
    // read the menu as that opening built it.
    fworld->Grant(rights);
    fworld->dm.GetCommonInfo()->isvirtualshelf = virtualshelf;
    fworld->debug = debug;
    fframe = fworld->OpenMainFrame();
    QVERIFY(fframe);
    QCOMPARE(Texts(Menu()->ListMainMenu), entries);
    // The list widget and the entries behind it are separate, so their sizes are compared as well
    // as the captions.
    QCOMPARE(int(Menu()->Entries().size()), entries.size());
    for (const TMenu &entry : Menu()->Entries())
        QVERIFY(!entry.Image.isNull());
    // The count keeps the names of the rows apart: 1, 4, 16, and 17 or 19 depending on the build.
    fworld->Grab(QStringLiteral("mainmenu-") + QString::number(entries.size()));
}

void tst_MainMenuFr::entryOpensItsAreaAsRoot_data()
{
    QTest::addColumn<QString>("caption");
    // The one line expected in the AreaLog. An empty string means that the screen must log
    // nothing.
    QTest::addColumn<QString>("init");

    QTest::newRow("article search, empty text") << "Artikel"
                                                << "TArtikelSucheFr.Init(\"\")";
    QTest::newRow("staff search") << "Personal"
                                  << "TPersonalSucheFr.Init(\"\")";
    QTest::newRow("ordering, no articles") << "Beschaffung"
                                           << "TBestellungFr.Init([0 Artikel])";
    QTest::newRow("sales hub, no initialisation") << "Vertrieb"
                                                  << "";
    QTest::newRow("logistics menu") << "Logistik"
                                    << "TLogistikMenuFr.Init()";
}

void tst_MainMenuFr::entryOpensItsAreaAsRoot()
{
    QFETCH(QString, caption);
    QFETCH(QString, init);

    fworld->Grant(AllMenuRights());
    fframe = fworld->OpenMainFrame();
    // Something lies on the main frame already; the root screen replaces it.
    fworld->form->OpenFrame(QStringLiteral("TKundenSucheFr"));
    // Cleared after the customer screen is opened, so that only what the click causes is compared.
    AreaLog().clear();

    Menu()->ListMainMenuItemClick(Entry(caption));
    fworld->Release();

    // Page indexes start at zero, so + 1 counts the pages up to the main frame and another + 1 the
    // new root. With the main frame on page 2 that makes 4; a customer screen left underneath
    // would make it 5.
    QCOMPARE(fworld->form->PageCount(), TNewLoginF::kMainFramePage + 2);
    TServicesFr *current = fworld->form->CurrentFrame();
    QVERIFY(current);
    QCOMPARE(AreaLog(), init.isEmpty() ? QStringList() : QStringList{init});
    QVERIFY(!fworld->form->MenuShown());
}

void tst_MainMenuFr::confirmationIsAskedOnceThenTheClickIsReplayed()
{
    fworld->Grant(AllMenuRights());
    fframe = fworld->OpenMainFrame();
    auto *customers
            = qobject_cast<TAreaFr *>(fworld->form->OpenFrame(QStringLiteral("TKundenSucheFr")));
    // Makes the screen hold back its closing until CloseFrameConfirmed() delivers an answer.
    customers->needConfirmation = true;
    AreaLog().clear();

    // A mouse click would also make the row current. Calling the handler directly does not go
    // through the mouse, so the row is selected here.
    Menu()->ListMainMenu->setCurrentItem(Entry(QStringLiteral("Artikel")));
    Menu()->ListMainMenuItemClick(Entry(QStringLiteral("Artikel")));
    QCOMPARE(fworld->form->CurrentFrame(), customers);
    QVERIFY(AreaLog().isEmpty());
    QCOMPARE(customers->confirmationAsked, 1);

    // The user says no: nothing happens.
    customers->CloseFrameConfirmed(TDialogResult::dCancel);
    QCOMPARE(fworld->form->CurrentFrame(), customers);

    // No second menu click is made: the answer alone must open the article screen, even after the
    // earlier refusal.
    customers->CloseFrameConfirmed(TDialogResult::dOK);
    fworld->Release();
    QCOMPARE(AreaLog(), QStringList{"TArtikelSucheFr.Init(\"\")"});
    QCOMPARE(QLatin1String(fworld->form->CurrentFrame()->metaObject()->className()),
             QLatin1String("TArtikelSucheFr"));
}

void tst_MainMenuFr::rowsFollowTheWindowSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("imageSize");
    // The two widths sit on either side of the limit: 750 is still laid out with small rows, 751
    // already with large ones.
    QTest::newRow("phone, 750") << 750 << 50 << 40;
    QTest::newRow("tablet, 751") << 751 << 70 << 60;
}

void tst_MainMenuFr::rowsFollowTheWindowSize()
{
    QFETCH(int, width);
    QFETCH(int, itemHeight);
    QFETCH(int, imageSize);

    // The width has to be set before the main frame opens, so that the menu is laid out for it.
    fworld->form->resize(width, 700);
    fworld->Grant(AllMenuRights());
    fframe = fworld->OpenMainFrame();
    QCOMPARE(Menu()->ListMainMenu->iconSize(), QSize(imageSize, imageSize));
    // The height is a size hint on each item, so one correct row says nothing about the others.
    for (int i = 0; i < Menu()->ListMainMenu->count(); ++i)
        QCOMPARE(Menu()->ListMainMenu->item(i)->sizeHint().height(), itemHeight);
}

void tst_MainMenuFr::logoutRunsAfterTheClick()
{
    // No rights are granted, since log-out is offered without any.
    fframe = fworld->OpenMainFrame();
    Menu()->ListMainMenuItemClick(Entry(QStringLiteral("\"anna\" abmelden")));
    // The click returns with the session and the main frame untouched.
    QCOMPARE(fworld->form->CurrentFrame(), fframe);
    // A user number of -1 means that nobody is logged in.
    QVERIFY(fworld->dm.LoggedUser() != -1);
    // Calling the timer by hand runs the pending log-out. By then the click handler has returned,
    // so the main frame is not taken away while its own menu is still handling the click.
    fworld->threadDM.timerXCallTimer();
    QCOMPARE(fworld->form->ActivePage(), int(TNewLoginF::kLoginPage));
    QCOMPARE(fworld->dm.LoggedUser(), -1);
    QVERIFY(!fworld->form->MenuIsDrawer());
    QVERIFY(!fworld->form->MenuShown());
}

void tst_MainMenuFr::positionReportsAreQuiet()
{
    fframe = fworld->OpenMainFrame();
    // Entries from earlier cases would spoil the exact count of one below.
    fserver->ClearLog();
    Q_EMIT fworld->form->LocationMessage(53.5511, 9.9937);
    // The report is sent in the background, so the test waits up to ten seconds for the server to
    // log it.
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("SaveGeolocation").size() == 1; }, 10000));
    const QJsonObject entry = fserver->LogOf("SaveGeolocation").at(0).toObject();
    QCOMPARE(entry.value("status").toInt(), 200);

    // A failing report shows nothing.
    fserver->AddFault(QJsonObject{{"class", "TCommonMethodsDM"},
                                  {"method", "SaveGeolocation"},
                                  {"status", 500},
                                  {"times", 20}});
    Q_EMIT fworld->form->LocationMessage(53.5511, 9.9937);
    // The first, successful report is still in the log, so two entries mean that at least one
    // failing call has arrived. More are accepted.
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("SaveGeolocation").size() >= 2; }, 10000));
    // A dialog could still appear while the action runs, so the check has to wait for its end and
    // for one more timer call.
    QVERIFY(QTest::qWaitFor([&] { return !Menu()->ActionsRunning(); }, 10000));
    fworld->threadDM.timerXCallTimer();
    QVERIFY(!fworld->form->GetDialog()->isVisible());
    // Faults live in the shared server and would otherwise hit later cases.
    fserver->ClearFaults();
}

// The .moc file must be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
VELKORA_TEST_MAIN(tst_MainMenuFr)
#include "tst_MainMenuFr.moc"
