/*
 * Qt Test cases that work the logistics screens through their real widgets and check the outcome
 * from up to three sides: what the screen and session show, which requests the server logged, and
 * what its SQLite file holds afterwards. A test prepares the database, logs on with Start(), opens
 * a screen, sends scans and clicks, and lets Settle() finish the queued work before it checks. The
 * order matters: rights are changed before the log-on, the log is cleared just before the action
 * whose requests are counted, and checks that depend on an answer follow Settle(). The session
 * inside fworld is shared by the screens of a test, so what one screen leaves there is what the
 * next one finds.
 */
#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LagerBestandMassFr.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikLoginFr.h"
#include "app/logistics/LogistikMenuFr.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "gui/components/FlowLayout.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>

// Warehouse logistics on the logged-in shell against the reference server's sample warehouse:
// the session, the menu, the vehicle log-in, put-away and manual relocation. Scans arrive as key
// events and run one tick per deferred step. Device SCAN-02 (workplace 16) has no automatic
// vehicle, SCAN-01 (15) drives FZ-AUTO; vehicle FZ-01 serves areas 1, 3 and 4, so BH-1001 at goods
// receipt gets the place A-02-02 (GS-A08) and BH-1003 fits only a place of area 2. Each test that
// changes the warehouse works on a server of its own.
class tst_Logistik : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void session();
    void menu_data();
    void menu();
    void menuLogsOffOnlyWhenConfirmed();
    void failedRefreshOpensNothing();
    void loginRecognisesOneVehicle();
    void loginChoosesAreasAndLogsInOnce();
    void loginWithoutAreas();
    void loginLayoutHeight();
    void resume_data();
    void resume();
    void putAwayFlow();
    void putAwayResultCodes_data();
    void putAwayResultCodes();
    void manualTarget();
    void crossDockingEndsInPutAway();
    void closeWithoutContainerSendsNothing();
    void buttonRightsHideAndServerChecks();
    void putAwayWithoutEntryRightIsRefused();
    void twoScansInOneTickRunInOrder();
    void onlyTheNewestCounterIsShown();
    void replenishmentConfirmSkipAndNext();
    void skippingIsForgottenWithTheScreen();
    void orderFetchFailureClosesAfterQuestion_data();
    void orderFetchFailureClosesAfterQuestion();
    void orderedRelocationNextFetchesItsKind();
    void orderedRelocationWithoutPalletsByEan();
    void emptyPalletQuantity_data();
    void emptyPalletQuantity();
    void replenishmentWithoutPalletsBooksAtSource();
    void orderRightsCheckedOnServer();
    void storageMeasurePicksAPlace();
    void storageMeasurePickerWithoutCounters();
    void screenshots();
    void orderScreenshots();

private:
    void Start(const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"),
               const QString &device = QStringLiteral("SCAN-02"));
    // Runs the deferred steps and the server works until nothing waits any more.
    void Settle();
    void Scan(QLineEdit *edit, const QString &text);
    void Write(const QString &sql);
    QVariant Value(const QString &sql);
    // Logs the device in with FZ-01 (areas 1, 3 and 4) behind the screens' back.
    void LogInFZ01();
    TLogistikMenuFr *OpenMenu();
    // The screen, or null once it has closed itself.
    QPointer<TLogistikFr> OpenUmlagerung(TUmlType kind, const QString &barcode = QString());
    QStringList VisibleEntries(TLogistikMenuFr *menu);
    static QString Label(const QLabel *label) { return label->text(); }

    // Declared before fworld because the world is built on this server. Members are destroyed in
    // reverse order, so the client goes first even without cleanup().
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
};

// Qt Test calls this before each test function and again before each row of a data-driven one, so
// no row sees the bookings of the row before it.
void tst_Logistik::init()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_Logistik::cleanup()
{
    // The client world goes first, while the server it was built on still exists. session() never
    // calls Start(), and resetting the empty pointer is harmless then.
    fworld.reset();
    fserver.reset();
}

// Logs on with the given user and device, by default anna on the device without an automatic
// vehicle. Anything the log-on reads, such as the user's rights, has to be in the database before
// this call.
void tst_Logistik::Start(const QString &user, const QString &password, const QString &device)
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, user, password, device);
    QVERIFY(fworld->ok);
    // Drops the requests of the log-on itself, so that later counts contain only what the test
    // caused.
    fserver->ClearLog();
}

// One round is not enough, because a scan queues a step, the step sends a request and its answer
// can queue the next step. The number of rounds is fixed, so a longer chain of follow-up steps
// needs a higher limit here.
void tst_Logistik::Settle()
{
    // Typed scans start from the event loop once their key event is over.
    for (int i = 0; i < 8; ++i) {
        // Events come first in each round, since a typed scan queues its step only from the event
        // loop, and the tick can run only what is already queued.
        QCoreApplication::processEvents();
        fworld->Tick();
        QVERIFY(fworld->Idle());
    }
}

// Types the text key by key and ends it with Return, as a scanner does. It does not wait for the
// result, which lets a test queue a second scan behind the first; the others call Settle()
// afterwards.
void tst_Logistik::Scan(QLineEdit *edit, const QString &text)
{
    // An unrecognised barcode stays in the field, and the new characters would be appended to it
    // without this.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Changes the server's database file directly and so goes past the server's own checks and rights.
// It serves to set up a state that a test needs, and a failing statement is reported with its SQL
// text.
void tst_Logistik::Write(const QString &sql)
{
    const QString name = QStringLiteral("tst_Logistik-write");
    {
        // The inner block ends the lives of the query and the connection handle before
        // removeDatabase(). Qt warns about a connection still in use if one of them outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns the first column of the first row. Without a row, or when the query fails, the result is
// an invalid QVariant, which differs from the numbers that the tests expect.
QVariant tst_Logistik::Value(const QString &sql)
{
    const QString name = QStringLiteral("tst_Logistik-read");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        // Takes effect only when set before open(). Opened read-only, a check cannot change the
        // state it is looking at.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// Makes the vehicle known to the server only. The session still holds none, so a menu opened
// afterwards has to learn of it by asking. It needs the connection that Start() sets up.
void tst_Logistik::LogInFZ01()
{
    const auto areas = TIntegerArray::CreateFrom({1, 3, 4});
    // The first argument is the vehicle number: 1 is FZ-01, the number that the log-in screen
    // reports for that barcode.
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(1, areas.get());
    // Takes this call out of the log again, so that tests which count log-ins or screen requests
    // do not find it there.
    fserver->ClearLog();
}

TLogistikMenuFr *tst_Logistik::OpenMenu()
{
    // Opens the menu as the root screen through the same host that the application uses. The
    // result is null if the root screen is not the menu.
    auto *menu = qobject_cast<TLogistikMenuFr *>(TServicesFr::Host().OpenRoot<IInitScreen>(
            kLogistikScreen, [](IInitScreen &s) { s.Init(); }));
    // The menu puts its questions to the server after Init(), so its entries are final only once
    // these answers are in.
    Settle();
    return menu;
}

// Opens the relocation screen for a kind, optionally with a container handed in. The screen may
// close itself while Settle() runs, for example when the right is missing; tests that check its
// disappearance keep the QPointer, which turns null when the object is deleted.
QPointer<TLogistikFr> tst_Logistik::OpenUmlagerung(TUmlType kind, const QString &barcode)
{
    QPointer<TLogistikFr> screen
            = fworld->Open<TLogistikFr>(QStringLiteral("TLogistikFr"),
                                        [kind, barcode](TLogistikFr &s) { s.Init(kind, barcode); });
    Settle();
    return screen;
}

QStringList tst_Logistik::VisibleEntries(TLogistikMenuFr *menu)
{
    QStringList shown;
    // Follows the menu's own order, which the tests compare as well. isVisibleTo() asks whether an
    // entry would show within the menu, so the answer does not depend on the menu being on the
    // screen itself. An entry with a detail reads like "Fahrzeug Abmeldung / FZ-01".
    for (TLogistikMenuEntry *entry : menu->Entries())
        if (entry->isVisibleTo(menu))
            shown << entry->Caption()
                             + (entry->Detail().isEmpty()
                                        ? QString()
                                        : QStringLiteral(" / ") + entry->Detail());
    return shown;
}

// --- Session -------------------------------------------------------------------------------------

void tst_Logistik::session()
{
    // Works on a session object of its own without logging on, so neither a client nor a screen
    // takes part.
    TLogistikSettingsDM s;
    // Right after start nothing is logged in or under way; the without-pallets flag waits for
    // the menu.
    QVERIFY(!s.IsLogged());
    QVERIFY(!s.HasBehaelterNr());
    QVERIFY(!s.HasZielPlatz());
    QVERIFY(!s.HasLagerplatzUmlagerungNr());
    QVERIFY(!s.IsEinzelAbholung());
    QVERIFY(!s.IsLogistikWithoutPalette);
    QVERIFY(!WarehouseVehicle::IsLoggedIn());
    // Asking for the vehicle number without a vehicle is a programming error and throws instead of
    // returning 0. Callers have to check IsLogged() first.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, s.FahrzeugNr());

    // Unassigned is not null: a field never written answers false to the null test and 0.
    QVERIFY(!TLogistikSettingsDM::IsNull(s.ARTNR));
    QCOMPARE(TLogistikSettingsDM::AsInt(s.ARTNR), 0);

    s.SetFahrzeugNr(7);
    s.FahrzeugBarcode = QStringLiteral("FZ-07");
    // WarehouseVehicle is asked without an object and still follows this session: false before the
    // number is set, true here, and false again after Logout().
    QVERIFY(WarehouseVehicle::IsLoggedIn());
    // A relocation with its container, target and number, plus a picking order beside it. Place 37
    // is A-02-02, the same pair that the put-away tests find in the database.
    s.BehaelterNr = QVariant(1001);
    s.ZielPlatzNr = QVariant(37);
    s.ZielPlatzBez = QStringLiteral("A-02-02");
    s.LagerPlatzUmlagerungNr = QVariant(5);
    s.Lagerkommissionierungnr = QVariant(9);
    QVERIFY(s.CanBestaetigen());
    // Log-off forgets the vehicle only.
    s.Logout();
    QVERIFY(!s.IsLogged());
    QVERIFY(!WarehouseVehicle::IsLoggedIn());
    QVERIFY(s.FahrzeugBarcode.isEmpty());
    // Confirming depends on the relocation and not on the vehicle, so a log-off in the middle
    // leaves the work as it was.
    QVERIFY(s.CanBestaetigen());
    QCOMPARE(TLogistikSettingsDM::AsInt(s.Lagerkommissionierungnr), 9);
    // Back to the first scan: the target text stays for the screens to overwrite.
    s.IsManuellZielplatz = true;
    s.ResetToBehaelterState();
    QVERIFY(!s.HasBehaelterNr() && !s.HasZielPlatz() && !s.HasLagerplatzUmlagerungNr());
    QVERIFY(!s.IsManuellZielplatz);
    // The reset writes a real null. Before the first write the same field was unassigned and
    // answered false to this test, so the two states must not be mixed up.
    QVERIFY(TLogistikSettingsDM::IsNull(s.ARTNR));
    QCOMPARE(s.ZielPlatzBez, QStringLiteral("A-02-02"));

    // Derived flags on unassigned, null, empty and false values.
    const struct
    {
        TSessionValue value;
        bool palette;
        bool fehlbestand;
    } cases[] = {{std::nullopt, false, false},
                 {TLogistikSettingsDM::Null(), false, false},
                 {QVariant(QString()), false, false},
                 {QVariant(false), true, false},
                 {QVariant(true), true, true}};
    for (const auto &c : cases) {
        // One value goes into both fields because they are read differently. The pallet flag is
        // set by any value that is neither null nor empty, even by false; the shortage flag goes
        // by the truth of the value. So QVariant(false) gives true for the pallet and false for
        // the shortage.
        s.KommissPalette = c.value;
        s.FehlBestand = c.value;
        QCOMPARE(s.IsKommissionierungPalette(), c.palette);
        QCOMPARE(s.IsFehlBestand(), c.fehlbestand);
    }
}

// --- Menu ----------------------------------------------------------------------------------------

void tst_Logistik::menu_data()
{
    // The column vehicle logs FZ-01 in on the server before the menu opens, and ohnePalette
    // switches the warehouse setting. The list shown is compared as a whole, so both the entries
    // and their order count.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<bool>("ohnePalette");
    QTest::addColumn<QStringList>("shown");
    const QString anna = QStringLiteral("anna");
    const QString annaPass = QStringLiteral("anna123");
    const QString juergen = QStringLiteral("Jürgen/Lager");
    const QString juergenPass = QStringLiteral("p/ss wört");
    // Picking, the order kinds and stock-taking show with a vehicle, block storage only without
    // pallets, the information with a vehicle to those with its right (not Jürgen), the loading
    // list (which Jürgen may not use) without a vehicle too.
    const QStringList kinds{"Einlagerung von WE", "Umlagerung beauftragt", "Umlagerung Nachschübe",
                            "Umlagerung manuell"};
    QTest::newRow("no vehicle") << anna << annaPass << "SCAN-02" << false << false
                                << QStringList{"Fahrzeug Anmeldung", "Ladeliste"};
    QTest::newRow("no vehicle, few rights") << juergen << juergenPass << "SCAN-02" << false << false
                                            << QStringList{"Fahrzeug Anmeldung"};
    QTest::newRow("vehicle known to the server")
            << anna << annaPass << "SCAN-02" << true << false
            << QStringList{"Fahrzeug Abmeldung / FZ-01"} + kinds
                       + QStringList{"Kommissionierung", "Information", "Inventur", "Ladeliste"};
    QTest::newRow("vehicle, without pallets")
            << juergen << juergenPass << "SCAN-02" << true << true
            << QStringList{"Fahrzeug Abmeldung / FZ-01"} + kinds
                       + QStringList{"Umlagerung Blocklager", "Kommissionierung", "Inventur"};
    // Here vehicle stays false on purpose: the device brings FZ-AUTO with it, and the menu has to
    // find that out without a log-in by the test.
    QTest::newRow("automatic vehicle")
            << anna << annaPass << "SCAN-01" << false << false
            << QStringList{"Fahrzeug Abmeldung / FZ-AUTO"} + kinds
                       + QStringList{"Kommissionierung", "Information", "Inventur", "Ladeliste"};
}

void tst_Logistik::menu()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, device);
    QFETCH(bool, vehicle);
    QFETCH(bool, ohnePalette);
    QFETCH(QStringList, shown);
    // Has to be in the database before the menu opens, because the menu asks for the setting once
    // and keeps the answer in the session.
    if (ohnePalette)
        Write(QStringLiteral("UPDATE lagereinstellungen SET ohnepalette = 1"));
    Start(user, password, device);
    // Only the server knows the vehicle after this, so a logged-in session further down proves
    // that the menu took over the server's answer.
    if (vehicle)
        LogInFZ01();
    TLogistikMenuFr *menu = OpenMenu();
    QVERIFY(menu);
    QCOMPARE(VisibleEntries(menu), shown);
    QCOMPARE(fworld->session.IsLogistikWithoutPalette, ohnePalette);
    // The first entry changes between log-in and log-off with the session, so its expected caption
    // also tells the expected log-in state.
    QCOMPARE(fworld->session.IsLogged(), shown.first().startsWith("Fahrzeug Abmeldung"));
    // The questions ran one after the other, each once.
    QCOMPARE(fserver->LogOf("IsLogistikWithoutPalette").size(), 1);
    QCOMPARE(fserver->LogOf("IsFahrzeugLogged").size(), 1);
}

void tst_Logistik::menuLogsOffOnlyWhenConfirmed()
{
    Start();
    LogInFZ01();
    TLogistikMenuFr *menu = OpenMenu();
    QVERIFY(fworld->session.IsLogged());
    // Opened again with a vehicle in the session, the menu does not ask for it.
    fserver->ClearLog();
    // Runs the start of the menu again on the same object, with the session already filled by the
    // first run.
    menu->Init();
    Settle();
    QCOMPARE(fserver->LogOf("IsFahrzeugLogged").size(), 0);

    // The same entry serves both ways: without a vehicle it opens the log-in screen, with one it
    // asks whether to log off.
    menu->lbiAnmeldung->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Abmelden?"));
    fworld->form->GetDialog()->btnNoConfirm->click();
    Settle();
    QVERIFY(fworld->session.IsLogged());
    // Answering no must leave the server untouched as well, not only the session.
    QCOMPARE(fserver->LogOf("LagerfahrzeugeAbmelden").size(), 0);

    menu->lbiAnmeldung->click();
    fworld->form->GetDialog()->btnConfirm->click();
    Settle();
    QVERIFY(!fworld->session.IsLogged());
    // The one parameter is the number of FZ-01. One entry also shows that the refused attempt
    // before it sent nothing.
    QCOMPARE(LoggedParams(*fserver, "LagerfahrzeugeAbmelden"), QStringList{"[1]"});
    // Only the loading list needs no vehicle.
    QCOMPARE(VisibleEntries(menu), (QStringList{"Fahrzeug Anmeldung", "Ladeliste"}));
}

void tst_Logistik::failedRefreshOpensNothing()
{
    Start();
    LogInFZ01();
    TLogistikMenuFr *menu = OpenMenu();
    // The replenishment entry first has the server refresh the places and opens the screen only
    // after that has worked. The status 500 makes this first step fail.
    fserver->AddFault({{"method", "RefreshNachschubPlaetze"}, {"status", 500}, {"body", "kaputt"}});
    menu->lbiUmlagerungNaschuebe->click();
    Settle();
    QCOMPARE(fworld->Current<TLogistikMenuFr>(), menu);
    QVERIFY(!fworld->DialogText().isEmpty());
    // The relocation screen asks for an open relocation when it starts, so the absence of this
    // request shows that it was not even begun behind the error message.
    QCOMPARE(fserver->LogOf("ActiveUmlagerung").size(), 0);
}

// --- Log-in --------------------------------------------------------------------------------------

void tst_Logistik::loginRecognisesOneVehicle()
{
    Start();
    TLogistikMenuFr *menu = OpenMenu();
    // Without a vehicle in the session this entry leads to the log-in screen instead of the
    // question.
    menu->lbiAnmeldung->click();
    Settle();
    auto *login = fworld->Current<TLogistikLoginFr>();
    QVERIFY(login);
    // Logging in is offered only after a vehicle has been recognised; until then there is nothing
    // to send.
    QVERIFY(!login->btnAuswaehlen->isVisibleTo(login));

    Scan(login->Ebarcode, QStringLiteral("FZ-99"));
    Settle();
    QVERIFY(login->RMessages->isVisibleTo(login));
    // The unknown text stays where the user can see it.
    QCOMPARE(login->Ebarcode->text(), QStringLiteral("FZ-99"));
    QVERIFY(login->FahrzeugNr().isNull());

    Scan(login->Ebarcode, QStringLiteral("FZ-01"));
    Settle();
    // A recognised vehicle takes the error message away and empties the field, whereas the unknown
    // one left both standing.
    QVERIFY(!login->RMessages->isVisibleTo(login));
    QCOMPARE(login->FahrzeugNr(), QVariant(1));
    QCOMPARE(Label(login->txtBarcode), QStringLiteral("FZ-01"));
    QCOMPARE(Label(login->txtBez), QStringLiteral("Schubmaststapler 1"));
    QVERIFY(login->Ebarcode->text().isEmpty());
    QVERIFY(login->btnAuswaehlen->isVisibleTo(login));
    // One button for each area that the vehicle serves: 1, 3 and 4.
    QCOMPARE(login->AreaButtons().size(), 3);

    // A second vehicle is not even asked for.
    Scan(login->Ebarcode, QStringLiteral("FZ-02"));
    Settle();
    // The two requests are those for FZ-99 and FZ-01. The third scan has sent none, because a
    // vehicle is already recognised.
    QCOMPARE(fserver->LogOf("IsFahrzeugBarcode").size(), 2);
    QCOMPARE(login->FahrzeugNr(), QVariant(1));

    // A button toggles its area; twice returns it to not chosen.
    QPushButton *first = login->AreaButtons().at(0);
    first->click();
    QVERIFY(first->property("chosen").toBool());
    // Record numbers start at 1 and the button list at 0, so record 1 belongs to button 0. The
    // button's property and the table's field must agree, since one is what the user sees and the
    // other is the stored choice.
    login->vtBereiche.SetRecNo(1);
    QVERIFY(login->vtBereiche.FieldByName("isselected").AsBoolean());
    first->click();
    QVERIFY(!first->property("chosen").toBool());
    QVERIFY(first->styleSheet().contains("#f08080"));
    // The position is set again rather than relying on where the click has left the table's
    // cursor.
    login->vtBereiche.SetRecNo(1);
    QVERIFY(!login->vtBereiche.FieldByName("isselected").AsBoolean());
}

void tst_Logistik::loginChoosesAreasAndLogsInOnce()
{
    Start();
    TLogistikMenuFr *menu = OpenMenu();
    menu->lbiAnmeldung->click();
    Settle();
    auto *login = fworld->Current<TLogistikLoginFr>();
    QVERIFY(login);
    // A successful log-in deletes the screen, so its end is followed through a guarded pointer and
    // not through login.
    QPointer<QObject> alive(login);
    Scan(login->Ebarcode, QStringLiteral("FZ-01"));
    Settle();
    // Chosen out of order; sent in table order. "Alle" chooses, never clears.
    login->AreaButtons().at(2)->click();
    login->AreaButtons().at(0)->click();
    // The delay keeps the first log-in unanswered while the second click arrives. Without it the
    // screen could be gone before the second click had anything to repeat.
    fserver->AddFault({{"method", "LagerfahrzeugeAnmelden"}, {"delayMs", 400}});
    login->btnAuswaehlen->click();
    login->btnAuswaehlen->click();
    Settle();
    const QStringList sent = LoggedParams(*fserver, "LagerfahrzeugeAnmelden");
    QCOMPARE(sent.size(), 1);
    // The leading 1 is the vehicle number. The areas travel as JSON text inside a JSON string, and
    // therefore the expected text contains backslashes before its quotes.
    QVERIFY2(sent.first().startsWith("[1,") && sent.first().contains(R"(\"Values\":[1,4])"),
             qPrintable(sent.first()));
    QVERIFY(fworld->Freed(alive));
    // The menu is the same object as before and has updated its first entry on return, without
    // being opened again.
    QCOMPARE(fworld->Current<TLogistikMenuFr>(), menu);
    QCOMPARE(VisibleEntries(menu).first(), QStringLiteral("Fahrzeug Abmeldung / FZ-01"));
    QCOMPARE(fworld->session.FahrzeugBez, QStringLiteral("Schubmaststapler 1"));
}

void tst_Logistik::loginWithoutAreas()
{
    Start();
    auto *login = fworld->Open<TLogistikLoginFr>(QStringLiteral("TLogistikLoginFr"),
                                                 [](TLogistikLoginFr &s) { s.Init(); });
    QVERIFY(login);
    // No areas are listed before the scan, so there is nothing that "Alle" could choose.
    QVERIFY(!login->btnAlle->isEnabled());
    // This vehicle is known to the server but has no areas: it is recognised with its number and
    // still yields no buttons.
    Scan(login->Ebarcode, QStringLiteral("FZ-LEER"));
    Settle();
    QCOMPARE(login->FahrzeugNr(), QVariant(4));
    QCOMPARE(login->AreaButtons().size(), 0);
    login->btnAuswaehlen->click();
    // Read before Settle(), because the click itself refuses the empty choice. No answer from the
    // server is involved.
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bereiche leer."));
    Settle();
    QCOMPARE(fserver->LogOf("LagerfahrzeugeAnmelden").size(), 0);
}

void tst_Logistik::loginLayoutHeight()
{
    Start();
    // Opened without an init callback, and the area table is filled by hand. That gives a number
    // of areas chosen for the calculation instead of the areas of a vehicle.
    auto *login = fworld->Open<TLogistikLoginFr>(QStringLiteral("TLogistikLoginFr"));
    for (int i = 1; i <= 11; ++i) {
        login->vtBereiche.Append();
        login->vtBereiche.FieldByName("barcode").SetAsString(QStringLiteral("B%1").arg(i));
        login->vtBereiche.FieldByName("lagerbereichnr").SetAsInteger(i);
        login->vtBereiche.Post();
    }
    // The buttons are made from the table's records, so records added directly need this call to
    // become visible.
    login->RebuildButtons();
    const int gap = login->flow->VerticalGap();
    // Four buttons with their gaps and 10 pixels to spare, which leaves no room for a fifth. With
    // 11 areas the last row is only partly filled.
    const int fourPerRow = 4 * (TLogistikLoginFr::kButtonWidth + login->flow->HorizontalGap()) + 10;
    // 11 div 4 = 2 rows, plus the last.
    QCOMPARE(login->FlowHeightFor(fourPerRow), gap + 2 * (40 + gap) + 40);
    // Narrower than one button still holds one per row.
    QCOMPARE(login->FlowHeightFor(10), gap + 11 * (40 + gap) + 40);
    login->btnAlle->click();
    for (QPushButton *button : login->AreaButtons())
        QVERIFY(button->property("chosen").toBool());
    login->btnAlle->click();
    QVERIFY(login->AreaButtons().at(5)->property("chosen").toBool());
}

// --- Put-away and relocation ---------------------------------------------------------------------

void tst_Logistik::resume_data()
{
    // typ, status and isinWE describe a relocation that the device left unfinished; kind and
    // barcode are what the user asks for now, and kindAfter is what the screen becomes. Type 0
    // stands for both put-away and manual relocation, told apart by isinWE; type 1 is
    // replenishment and 7 an ordered relocation.
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isinWE");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<int>("kindAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    const QString picking = QStringLiteral("Bitte beenden Sie zuerst die Kommissionierung.");
    // The unfinished work wins over the request: relocation is asked for, kind 1, but the screen
    // comes up as put-away, kind 0, and says why.
    QTest::newRow("put-away asked for relocation")
            << 0 << 0 << true << 1 << "" << 0
            << "Bitte beenden Sie zuerst den aktuellen Einlagerungsvorgang." << false;
    QTest::newRow("relocation asked for put-away")
            << 0 << 0 << false << 0 << "" << 1 << "Einlagerung -> Umlagerung geändert." << false;
    QTest::newRow("put-away as put-away") << 0 << 0 << true << 0 << "" << 0 << "" << false;
    QTest::newRow("relocation as relocation") << 0 << 0 << false << 1 << "" << 1 << "" << false;
    // The handed-in container waits: the resumed relocation comes first.
    QTest::newRow("container handed in") << 0 << 0 << false << 1 << "BH-1001" << 1
                                         << "Unvollständiger Zustand geladen." << false;
    // A replenishment order still open turns the requested put-away, kind 0, into replenishment,
    // kind 2. If replenishment is requested anyway, as in the next row, no message appears.
    QTest::newRow("replenishment")
            << 1 << 0 << false << 0 << "" << 2
            << "Bitte beenden Sie zuerst den aktuellen Nachschubauftrag." << false;
    QTest::newRow("replenishment confirmed") << 1 << 1 << false << 2 << "" << 2 << "" << false;
    QTest::newRow("ordered relocation")
            << 7 << 0 << false << 1 << "" << 3 << "Umlagerung beauftragt geändert." << false;
    QTest::newRow("ordered as ordered") << 7 << 1 << false << 3 << "" << 3 << "" << false;
    // Type 2 resumes under the kind that was asked for, here put-away, and without a message.
    QTest::newRow("shortage") << 2 << 0 << false << 0 << "" << 0 << "" << false;
    // These types belong to picking, which this screen cannot continue, so it closes after its
    // message. The kindAfter of 0 is only a filler, because resume() returns before comparing it.
    for (int typ : {3, 4, 5, 6, 8})
        QTest::addRow("picking type %d", typ)
                << typ << 0 << false << 0 << "" << 0 << picking << true;
}

void tst_Logistik::resume()
{
    QFETCH(int, typ);
    QFETCH(int, status);
    QFETCH(bool, isinWE);
    QFETCH(int, kind);
    QFETCH(QString, barcode);
    QFETCH(int, kindAfter);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    // Container BH-1010 on A-01-01; a confirmed container with the target A-02-01, else none:
    // then the screen asks for a place at once.
    Write(QStringLiteral("INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, "
                         "lagerbehaelternr, von_platz, artnr, menge, ziel_platz, isinwe) VALUES "
                         "(%1, %2, 16, 1010, 30, 200001, 24, %3, %4)")
                  .arg(typ)
                  .arg(status)
                  .arg(status == 1 ? QStringLiteral("36") : QStringLiteral("NULL"))
                  .arg(isinWE ? 1 : 0));
    Start();
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType(kind), barcode);
    QCOMPARE(fworld->DialogText(), message);
    // Called for the rows without a message too; there it has nothing to close.
    fworld->AnswerMessage();
    Settle();
    // Resuming loads the stored relocation and must not begin another. This covers the row with
    // BH-1001 as well: the container handed in is not sent behind the message.
    QCOMPARE(fserver->LogOf("Einlagern").size() + fserver->LogOf("Umlagern").size(), 0);
    if (closed) {
        QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
        return;
    }
    QVERIFY(screen);
    QCOMPARE(int(screen->Kind()), kindAfter);
    QCOMPARE(fworld->session.BehaelterNr, TSessionValue(QVariant(1010)));
    QCOMPARE(Label(screen->txtArtNr), QStringLiteral("200001"));
    // Status 1 is a container already confirmed, so the next scan is the target. With status 0 and
    // no target stored, the caption asks for a place instead.
    QCOMPARE(screen->BehaelterBestaetigt(), status == 1);
    if (status == 1) {
        QCOMPARE(Label(screen->txtZiel), QStringLiteral("A-02-01"));
        QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Zielplatz bestätigen"));
    } else {
        QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
        QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Lagerplatz auswählen"));
    }
}

void tst_Logistik::putAwayFlow()
{
    Start();
    LogInFZ01();
    // Summed over the whole warehouse and read before the move, so that it can be compared with
    // the sum afterwards wherever the goods stand by then.
    const QVariant stock = Value("SELECT sum(menge) FROM lagerbestand WHERE artnr = 200001");
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Paletten/Behälter-Nr."));
    // With no container in hand there is no relocation to abort.
    QVERIFY(!screen->btnAbbruch->isEnabled());
    // Three containers wait at goods receipt. After BH-1001 has been put away, the check further
    // down expects 2.
    QCOMPARE(Label(screen->txtWEAnzahl), QStringLiteral("3"));

    // The opening of the screen has sent requests of its own; without this they would be counted
    // with those of the scan.
    fserver->ClearLog();
    Scan(screen->EInput, QStringLiteral("BH-1001"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiArtikel);
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("A-02-02"));
    QCOMPARE(Label(screen->txtAktPlatz), QStringLiteral("Wareneingang 1"));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Zielplatz bestätigen"));
    QVERIFY(screen->btnEtikett->isVisibleTo(screen));
    // Three requests per scan: the step and the two counters.
    QCOMPARE(ScreenRequests(*fserver).size(), 3);

    // A wrong place leaves the container and its target in force: the caption still asks for the
    // target, and the next scan can put it right without starting over.
    Scan(screen->EInput, QStringLiteral("LP-A01"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiError);
    QCOMPARE(Label(screen->txtError), QStringLiteral("Falscher Zielplatz! Bitte korrekten "
                                                     "Zielplatz anfahren und neu bestätigen."));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Zielplatz bestätigen"));

    Scan(screen->EInput, QStringLiteral("GS-A08"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiOKMessage);
    QCOMPARE(Label(screen->txtOK), QStringLiteral("Ware auf Zielplatz erfolgreich eingelagert!"));
    // With the container gone from the session, the next scan is read as a container again and not
    // as a target.
    QVERIFY(!fworld->session.HasBehaelterNr());
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Paletten/Behälter-Nr."));
    QCOMPARE(Label(screen->txtWEAnzahl), QStringLiteral("2"));
    // 37 is the number of place A-02-02. The database is asked because the success message alone
    // does not show where the container was booked.
    QCOMPARE(Value("SELECT lagerplatznr FROM lagerbehaelter WHERE barcode = 'BH-1001'"),
             QVariant(37));
    // The container moved whole: the stock is the opening stock.
    QCOMPARE(Value("SELECT sum(menge) FROM lagerbestand WHERE artnr = 200001"), stock);
    // Both target scans reached the server, the wrong one and the right one, so it is the server
    // that judges the place. The put-away itself was begun only once.
    QCOMPARE(fserver->LogOf("ZielPlatzBestaetigen").size(), 2);
    QCOMPARE(fserver->LogOf("Einlagern").size(), 1);
}

void tst_Logistik::putAwayResultCodes_data()
{
    // Each row name begins with the result code of the put-away request. The column relocation
    // says whether the server has created a relocation, which in these rows happens only with code
    // 2.
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("relocation");
    QTest::newRow("0: on no place")
            << "BH-1004" << int(TLogistikFr::tiNotFound) << "Paletten/Behälter-Nr."
            << "" << false;
    QTest::newRow("0: held elsewhere")
            << "BH-1021" << int(TLogistikFr::tiNotFound) << "Paletten/Behälter-Nr."
            << "" << false;
    // The server names no place outside the vehicle's areas: the user chooses one or aborts.
    QTest::newRow("2: outside the vehicle's areas")
            << "BH-1003" << int(TLogistikFr::tiArtikel) << "Lagerplatz auswählen"
            << "Möglicher Zielplatz mit dem angemeldeten Fahrzeug nicht erreichbar. Bitte "
               "wählen Sie manuell einen Lagerplatz oder brechen Sie den Vorgang ab."
            << true;
    // A pallet without stock is no error: the screen goes on by asking which article is to be put
    // on it.
    QTest::newRow("3: empty pallet")
            << "BH-1002" << int(TLogistikFr::tiEmpty) << "EAN/ArtNr.(Palette leer)"
            << "" << false;
}

void tst_Logistik::putAwayResultCodes()
{
    QFETCH(QString, barcode);
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, dialog);
    QFETCH(bool, relocation);
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    Scan(screen->EInput, barcode);
    Settle();
    QCOMPARE(int(screen->StatusPage()), page);
    QCOMPARE(Label(screen->LTopCaption), caption);
    QCOMPARE(fworld->DialogText(), dialog);
    // A relocation number may be in the session only when the server has really opened a
    // relocation; otherwise a later abort would refer to nothing.
    QCOMPARE(fworld->session.HasLagerplatzUmlagerungNr(), relocation);
    if (page == TLogistikFr::tiNotFound)
        QCOMPARE(Label(screen->txtNotFound),
                 QStringLiteral("Palette oder Behälter auf keinem Lagerplatz gefunden oder es ist "
                                "im Gange."));
    // With code 2 the relocation exists although no place was found. The user therefore needs both
    // ways out: choosing a place by hand and aborting.
    if (relocation) {
        QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
        QVERIFY(screen->btnAbbruch->isEnabled());
    }
}

void tst_Logistik::manualTarget()
{
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::umlagerung);
    // No place is free for a small load carrier: the target is chosen by hand at once.
    Scan(screen->EInput, QStringLiteral("BH-1020"));
    Settle();
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Lagerplatz auswählen"));
    // The target is manual already, so the button that switches to manual mode has nothing to do.
    QVERIFY(!screen->btnManuellLP->isEnabled());
    // Abort drops the relocation on the server and waits for the next container.
    screen->btnAbbruch->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wirklich abbrechen?"));
    fworld->form->GetDialog()->btnConfirm->click();
    // The abort is sent to the server only after the confirmation, and the screen returns to its
    // first step once the answer is in.
    Settle();
    QCOMPARE(AnsweredParams(*fserver, "DeleteLagerPlatzUmlagerung").size(), 1);
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Paletten/Behälter-Nr."));
    QVERIFY(!fworld->session.HasLagerplatzUmlagerungNr());

    // "Manueller LP" clears the proposed place on the server first.
    Scan(screen->EInput, QStringLiteral("BH-1001"));
    Settle();
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("A-02-02"));
    screen->btnManuellLP->click();
    Settle();
    QVERIFY(fworld->session.IsManuellZielplatz);
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
    // The relocation of workplace 16 stays open with status 0 and has only lost its target. Going
    // by the screen alone would not show that the server forgot the proposed place too.
    QCOMPARE(Value("SELECT count(*) FROM lagerplatzumlagerung WHERE arbplz = 16 AND status = 0 "
                   "AND ziel_platz IS NULL"),
             QVariant(1));

    // A counter-scan that names no place keeps the manual mode.
    Scan(screen->EInput, QStringLiteral("GS-NIRGENDS"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiNotFound);
    QCOMPARE(Label(screen->txtNotFound), QStringLiteral("Lagerplatz nicht gefunden!"));
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
    QVERIFY(fworld->session.IsManuellZielplatz);

    // One counter-scan chooses the place and confirms it.
    fserver->ClearLog();
    Scan(screen->EInput, QStringLiteral("GS-A08"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiOKMessage);
    // In manual mode the scanned place is first stored as the target and then confirmed, which
    // makes two different requests out of one scan.
    QCOMPARE(fserver->LogOf("UpdateUmlagerungZiel").size(), 1);
    QCOMPARE(fserver->LogOf("ZielPlatzBestaetigen").size(), 1);
    QCOMPARE(Value("SELECT lagerplatznr FROM lagerbehaelter WHERE barcode = 'BH-1001'"),
             QVariant(37));
}

void tst_Logistik::crossDockingEndsInPutAway()
{
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    Scan(screen->EInput, QStringLiteral("BH-1001"));
    Settle();
    // Cross-docking is offered while a container is in hand and hidden again once it has been
    // booked, as the check near the end shows.
    QVERIFY(screen->btnCrossDocking->isVisibleTo(screen));
    screen->btnCrossDocking->click();
    Settle();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Artikel wurde für die Kommissionierung aus dem Cross-Docking Bereich "
                            "vorgemerkt."));
    fworld->AnswerMessage();
    // The screen ends in put-away with an empty session, ready for the next container, whatever it
    // did in between to move this one.
    QCOMPARE(screen->Kind(), TUmlType::einlagerung);
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiEmpty);
    QVERIFY(!screen->btnCrossDocking->isVisibleTo(screen));
    QVERIFY(!fworld->session.HasBehaelterNr());
    // Reads the kind of the place on which the container now stands, to show that it was really
    // moved and not only marked for picking.
    QCOMPARE(Value("SELECT platzart FROM lagerplaetze p JOIN lagerbehaelter b ON "
                   "b.lagerplatznr = p.lagerplatznr WHERE b.barcode = 'BH-1001'"),
             QVariant(3));
}

void tst_Logistik::closeWithoutContainerSendsNothing()
{
    Start();
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::umlagerung);
    fserver->ClearLog();
    // Without a container no relocation would be lost, so the screen closes without its question.
    // With one in hand it asks "Wirklich schließen?" first.
    screen->btnSchliessen->click();
    QVERIFY(fworld->DialogText().isEmpty());
    QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
    QCOMPARE(fserver->LogOf("DeleteLagerPlatzUmlagerung").size(), 0);
}

void tst_Logistik::buttonRightsHideAndServerChecks()
{
    // Jürgen lacks the abort right of manual relocation and the manual place of put-away; here
    // he also lacks both the abort and the close right of put-away (rights are read at log-on,
    // so they change before it).
    Write("DELETE FROM benutzer_rechte WHERE usernr = 3 AND recht IN "
          "('Logi_Einlagerung_Schliessen', 'Logi_Einlagerung_Abbruch')");
    Start(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    LogInFZ01();
    {
        TLogistikFr *screen = OpenUmlagerung(TUmlType::umlagerung);
        QVERIFY(!screen->btnAbbruch->isVisibleTo(screen));
        QVERIFY(screen->btnManuellLP->isVisibleTo(screen));
        QVERIFY(screen->btnSchliessen->isVisibleTo(screen));
        Scan(screen->EInput, QStringLiteral("BH-1010"));
        Settle();
        // Checked again with a container in hand: the screen's change of state must not bring back
        // a button that the rights have hidden.
        QVERIFY(!screen->btnAbbruch->isVisibleTo(screen));
        // Closing drops the relocation: Jürgen holds the close right of the kind.
        screen->btnSchliessen->click();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Wirklich schließen?"));
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        QCOMPARE(AnsweredParams(*fserver, "DeleteLagerPlatzUmlagerung").size(), 1);
    }
    // The same user in another kind: each kind has rights of its own, so the buttons that manual
    // relocation showed are hidden here.
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    QVERIFY(!screen->btnManuellLP->isVisibleTo(screen));
    QVERIFY(!screen->btnAbbruch->isVisibleTo(screen));
    QVERIFY(!screen->btnSchliessen->isVisibleTo(screen));

    // The server checks the buttons' rights itself.
    // The refusal's text; empty when the call went through.
    const auto refused = [](const std::function<void()> &call) -> QString {
        try {
            call();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what()) + QStringLiteral(" ")
                   + (dynamic_cast<const Exception *>(&e)
                              ? static_cast<const Exception &>(e).Message()
                              : QString());
        }
        return QString();
    };
    // Calls the server's methods directly, since the screen offers no button for them to this
    // user. This tests the server's check on its own.
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    int res = 0;
    bool crossDock = false;
    int nr = 0;
    // The put-away is only preparation and has to succeed. An exception is turned into a test
    // failure with its text instead of leaving the test function.
    try {
        nr = lg->Einlagern("BH-1001", nullptr, res, crossDock)
                     ->FieldByName("lagerplatzumlagerungnr")
                     .AsInteger();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    // Without both the abort and the close right the relocation is not dropped.
    const QString refusal = refused([&] { lg->DeleteLagerPlatzUmlagerung(nr); });
    // The refusal has to name the missing right; any other error would not prove that the right
    // was checked.
    QVERIFY2(refusal.contains("Logi_Einlagerung_Abbruch"), qPrintable(refusal));
    // The relocation is still open for workplace 16, so the refused call has changed nothing.
    QCOMPARE(Value("SELECT count(*) FROM lagerplatzumlagerung WHERE arbplz = 16 AND "
                   "status IN (0, 1)"),
             QVariant(1));
}

void tst_Logistik::putAwayWithoutEntryRightIsRefused()
{
    Write("DELETE FROM benutzer_rechte WHERE usernr = 3 AND recht = 'EinlagerungvonWE'");
    Start(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    // The container is handed in as well, to show that the missing right also keeps it from being
    // sent.
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::einlagerung, QStringLiteral("BH-1001"));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Sie haben dazu kein Recht."));
    fworld->AnswerMessage();
    QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
    // No request at all for an open relocation or a put-away: the screen turns the user away
    // before it starts its work.
    QCOMPARE(fserver->LogOf("ActiveUmlagerung").size(), 0);
    QCOMPARE(fserver->LogOf("Einlagern").size(), 0);
}

// --- Mends ---------------------------------------------------------------------------------------

void tst_Logistik::twoScansInOneTickRunInOrder()
{
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    // The container and, before its answer, the target: the second scan must see the first's
    // target, or it would be sent as a container.
    fserver->AddFault({{"method", "Einlagern"}, {"delayMs", 300}});
    Scan(screen->EInput, QStringLiteral("BH-1001"));
    Scan(screen->EInput, QStringLiteral("GS-A08"));
    // Both deferred steps come due while the first waits for its answer.
    fworld->Tick();
    fworld->Tick();
    Settle();
    // One of each shows the right order. Had the second scan run too early, GS-A08 would have gone
    // out as a container, giving two put-aways and no confirmation.
    QCOMPARE(fserver->LogOf("Einlagern").size(), 1);
    QCOMPARE(fserver->LogOf("ZielPlatzBestaetigen").size(), 1);
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiOKMessage);
}

void tst_Logistik::onlyTheNewestCounterIsShown()
{
    Start();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    // A count answers late with a number long out of date, after a newer count has come.
    fserver->AddFault({{"method", "BehaelterAufWE"},
                       {"delayMs", 1500},
                       {"status", 200},
                       {"body", "{\"result\":[99]}"}});
    // Opening the screen has already fetched the counters once, and the two counts checked below
    // are those of the two calls that follow.
    fserver->ClearLog();
    screen->UpdateLayout();
    // Long enough for the first count to reach the server and take the delayed answer, and much
    // shorter than its 1500 ms, so the second count overtakes it.
    QTest::qWait(300);
    screen->UpdateLayout();
    Settle();
    QCOMPARE(fserver->LogOf("BehaelterAufWE").size(), 2);
    QVERIFY(fworld->DialogText().isEmpty());
    // Had the late answer been accepted, the label would read 99.
    QCOMPARE(Label(screen->txtWEAnzahl), QStringLiteral("3"));
}

// --- Replenishment and ordered relocation --------------------------------------------------------

namespace {

// The refusal's text of a server call; empty when the call went through.
QString RefusalOf(const std::function<void()> &call)
{
    try {
        // The handler for Exception stands before the general one, because a std::exception
        // handler in front would catch it too and its Message() would be lost.
        call();
    } catch (const Exception &e) {
        return QString::fromUtf8(e.what()) + QStringLiteral(" ") + e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The number of the relocation in the session, or 0 when there is none. The tests use "greater
// than 0" to tell whether an order was received.
int OrderNr(const TLogistikSettingsDM &session)
{
    return session.HasLagerplatzUmlagerungNr()
                   ? TLogistikSettingsDM::AsInt(session.LagerPlatzUmlagerungNr)
                   : 0;
}

// Looks for the number as a whole word anywhere in the logged parameters, so 5 is found in
// "[5,16]" but not in "[15]" or "[50]".
bool Names(const QString &params, int nr)
{
    return params.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(nr)));
}

} // namespace

void tst_Logistik::replenishmentConfirmSkipAndNext()
{
    Start();
    LogInFZ01();
    // The menu does this before it opens the screen. The test opens the screen directly and has to
    // have the orders refreshed itself.
    ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::nachschube);
    QVERIFY(screen);
    const int first = OrderNr(fworld->session);
    QVERIFY(first > 0);
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1010"));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Paletten/Behälter-Nr. bestätigen"));
    QCOMPARE(Label(screen->lblQuelleCaption), QStringLiteral("Bitte Quellplatz anfahren"));
    QVERIFY(screen->rctQuelle->isVisibleTo(screen));

    // A container of another place is refused; the right one then confirms.
    Scan(screen->EInput, QStringLiteral("BH-1011"));
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiError);
    QCOMPARE(Label(screen->txtError),
             QStringLiteral("Falscher Quellplatz oder falsche Paletten/Behälter-Nr! Bitte "
                            "korrekten Quellplatz anfahren und neu bestätigen!"));
    QVERIFY(!screen->BehaelterBestaetigt());
    Scan(screen->EInput, QStringLiteral("BH-1010"));
    Settle();
    QVERIFY(screen->BehaelterBestaetigt());
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Zielplatz bestätigen"));

    // Skipped after its confirmation (tapped twice): the next order starts unconfirmed, so its
    // first scan confirms the source and is not taken as a target.
    fserver->ClearLog();
    // Only one request may come of the two taps. A second one would skip the following order too,
    // which the user has not even seen.
    screen->btnUeberspringen->click();
    screen->btnUeberspringen->click();
    Settle();
    QCOMPARE(LoggedParams(*fserver, "UeberspringenNachschub").size(), 1);
    QVERIFY(Names(LoggedParams(*fserver, "UeberspringenNachschub").first(), first));
    const int second = OrderNr(fworld->session);
    QVERIFY(second > 0 && second != first);
    QVERIFY(!screen->BehaelterBestaetigt());
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Paletten/Behälter-Nr. bestätigen"));
    // Taken from the screen, because the test does not fix which container the second order names.
    const QString behaelter = Label(screen->txtBehaelter);
    Scan(screen->EInput, behaelter);
    Settle();
    // No target was confirmed, so the scan has been taken as the source, as it should be for a new
    // order.
    QCOMPARE(fserver->LogOf("ZielPlatzBestaetigen").size(), 0);
    QVERIFY(screen->BehaelterBestaetigt());

    // The confirmed target fetches the next order; the skipped one stays excluded, so none is
    // left: the screen stays open without an order.
    const QString ziel = Value(QStringLiteral("SELECT p.barcode FROM lagerplaetze p JOIN "
                                              "lagerplatzumlagerung u ON u.ziel_platz = "
                                              "p.lagerplatznr WHERE u.lagerplatzumlagerungnr = %1")
                                       .arg(second))
                                 .toString();
    fserver->ClearLog();
    Scan(screen->EInput, ziel);
    Settle();
    QCOMPARE(screen->StatusPage(), TLogistikFr::tiOKMessage);
    QCOMPARE(LoggedParams(*fserver, "NachschubPlatz").size(), 1);
    // The number of the skipped order goes along with the request for the next one, which is how
    // the server knows what to leave out.
    QVERIFY(Names(LoggedParams(*fserver, "NachschubPlatz").first(), first));
    // Running out of orders during the work is no error: there is no dialog, the session holds no
    // order, and the button now offers to ask for the next one.
    QVERIFY(!fworld->session.HasLagerplatzUmlagerungNr());
    QVERIFY(fworld->DialogText().isEmpty());
    QCOMPARE(fworld->Current<TLogistikFr>(), screen.data());
    QCOMPARE(screen->btnAbbruch->text(), QStringLiteral("Nächste Umlagerung"));
}

void tst_Logistik::skippingIsForgottenWithTheScreen()
{
    Start();
    LogInFZ01();
    ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
    {
        QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::nachschube);
        const int first = OrderNr(fworld->session);
        screen->btnUeberspringen->click();
        Settle();
        QVERIFY(OrderNr(fworld->session) != first);
        // An order is in hand, so closing asks first and then gives the order back to the server.
        screen->btnSchliessen->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
        QCOMPARE(AnsweredParams(*fserver, "DeleteCurrentNachschub").size(), 1);
    }
    fserver->ClearLog();
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::nachschube);
    // The list of skipped orders belongs to the screen object. A new screen starts with an empty
    // one, and BH-1010, skipped before, is offered first again.
    QCOMPARE(screen->ExcludedNachschub().size(), size_t(0));
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1010"));
}

void tst_Logistik::orderFetchFailureClosesAfterQuestion_data()
{
    // With fault the request for an order fails on the server; without it the server answers but
    // has no order to give. Both have to lead to the same question, and both answers to it to the
    // same end.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fault");
    QTest::addColumn<bool>("yes");
    QTest::newRow("replenishment, server fault, yes") << int(TUmlType::nachschube) << true << true;
    QTest::newRow("ordered, pool empty, no") << int(TUmlType::umlauftrag) << false << false;
}

void tst_Logistik::orderFetchFailureClosesAfterQuestion()
{
    QFETCH(int, kind);
    QFETCH(bool, fault);
    QFETCH(bool, yes);
    // Status 2 takes the ordered relocations, type 7, out of the pool. The replenishment row does
    // not depend on it.
    Write(QStringLiteral("UPDATE lagerplatzumlagerung SET status = 2 WHERE umlagerungtyp = 7"));
    Start();
    LogInFZ01();
    if (fault) {
        // The orders are refreshed before the fault is set, so fetching an order is the step that
        // fails.
        ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
        fserver->AddFault(
                {{"method", "NachschubPlatz"}, {"status", 500}, {"body", "Lager offline"}});
    }
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType(kind));
    QVERIFY(screen);
    const QString text = fworld->DialogText();
    QVERIFY(!text.isEmpty());
    if (!fault)
        QVERIFY2(text.contains(QStringLiteral("Keine Umlagerungsaufträge vorhanden.")),
                 qPrintable(text));
    // The screen waits for the answer, then closes whichever it is.
    QCOMPARE(fworld->Current<TLogistikFr>(), screen.data());
    if (yes)
        fworld->form->GetDialog()->btnConfirm->click();
    else
        fworld->form->GetDialog()->btnNoConfirm->click();
    QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
}

void tst_Logistik::orderedRelocationNextFetchesItsKind()
{
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::umlauftrag);
    // The first order of the pool: container BH-1015 with a quantity of 10.
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1015"));
    QCOMPARE(Label(screen->txtAnzahl), QStringLiteral("10"));
    // Before the confirmation the abort button of an ordered relocation does nothing.
    fserver->ClearLog();
    screen->btnAbbruch->click();
    Settle();
    QVERIFY(fworld->DialogText().isEmpty());
    // No request of any kind, so the tap has neither aborted the order nor fetched another.
    QCOMPARE(ScreenRequests(*fserver).size(), 0);

    // Confirming the source is what brings the abort button to life for this kind; the same click
    // now asks its question.
    Scan(screen->EInput, QStringLiteral("BH-1015"));
    Settle();
    screen->btnAbbruch->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wirklich abbrechen?"));
    fworld->form->GetDialog()->btnConfirm->click();
    Settle();
    QCOMPARE(AnsweredParams(*fserver, "DeleteCurrentBeauftragt").size(), 1);
    QCOMPARE(screen->btnAbbruch->text(), QStringLiteral("Nächste Umlagerung"));

    // "Nächste Umlagerung" asks for the next ordered relocation, never for replenishment.
    fserver->ClearLog();
    screen->btnAbbruch->click();
    screen->btnAbbruch->click();
    Settle();
    // Two taps, one request: the second tap falls into the time in which the first is still being
    // answered.
    QCOMPARE(fserver->LogOf("UmlagerungsAuftrag").size(), 1);
    QCOMPARE(fserver->LogOf("NachschubPlatz").size(), 0);
    // An aborted order goes back into the pool, so the same container comes up again. A skipped
    // replenishment order, in contrast, stays excluded.
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1015"));
}

void tst_Logistik::orderedRelocationWithoutPalletsByEan()
{
    Write(QStringLiteral("UPDATE lagereinstellungen SET ohnepalette = 1"));
    Start();
    LogInFZ01();
    // The menu reads the setting into the session.
    fworld->session.IsLogistikWithoutPalette = true;
    TLogistikFr *screen = OpenUmlagerung(TUmlType::umlauftrag);
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1015"));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("EAN/ArtNr."));
    fserver->ClearLog();
    // Without pallets the article is scanned instead of the container. This one scan completes the
    // order, and the screen goes on to fetch the next, BH-1016.
    Scan(screen->EInput, QStringLiteral("200006"));
    Settle();
    QCOMPARE(fserver->LogOf("BeauftragWithLeerPalette").size(), 1);
    QCOMPARE(fserver->LogOf("UmlagerungsAuftrag").size(), 1);
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1016"));
    // The stock has left container 1015. A sum over no rows is null in SQL, and ifnull turns it
    // into the 0 that is compared.
    QCOMPARE(Value("SELECT ifnull(sum(menge), 0) FROM lagerbestand WHERE lagerbehaelternr = 1015"),
             QVariant(0.0));
}

void tst_Logistik::emptyPalletQuantity_data()
{
    // The menge column is the text typed into the quantity field, and booked is the number that
    // has to reach the server.
    QTest::addColumn<bool>("ohnePalette");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<double>("booked"); // 0: refused
    // The first rows mark the limit: 100000 is still accepted, while 100001 and 100000.5, typed
    // with a decimal comma, are not.
    QTest::newRow("highest quantity") << false << "100000" << 100000.0;
    QTest::newRow("above the highest") << false << "100001" << 0.0;
    QTest::newRow("fraction above the highest") << false << "100000,5" << 0.0;
    QTest::newRow("empty means one") << false << "" << 1.0;
    QTest::newRow("letter O for zero") << false << "1O" << 0.0;
    QTest::newRow("no number") << false << "abc" << 0.0;
    QTest::newRow("without pallets, assigned container") << true << "3" << 3.0;
}

void tst_Logistik::emptyPalletQuantity()
{
    QFETCH(bool, ohnePalette);
    QFETCH(QString, menge);
    QFETCH(double, booked);
    if (ohnePalette)
        Write(QStringLiteral("UPDATE lagereinstellungen SET ohnepalette = 1"));
    Start();
    LogInFZ01();
    // The menu would copy this setting into the session, but this test does not open it. The flag
    // has to match the database, or screen and server would work differently.
    fworld->session.IsLogistikWithoutPalette = ohnePalette;
    TLogistikFr *screen = OpenUmlagerung(TUmlType::einlagerung);
    // With pallets the empty pallet comes first and the article second. Without pallets there is
    // no container to scan, and the article is the first scan.
    if (!ohnePalette) {
        Scan(screen->EInput, QStringLiteral("BH-1002"));
        Settle();
        QCOMPARE(Label(screen->LTopCaption), QStringLiteral("EAN/ArtNr.(Palette leer)"));
    }
    Scan(screen->EInput, QStringLiteral("200001"));
    Settle();
    QVERIFY(screen->RLeerPalette->isVisibleTo(screen));
    // The article stays in its field while the quantity is asked for, because the booking needs
    // both.
    QCOMPARE(screen->EInput->text(), QStringLiteral("200001"));
    fserver->ClearLog();
    screen->EMenge->setText(menge);
    // Return is pressed twice to show that one entry leads to one booking.
    QTest::keyClick(screen->EMenge, Qt::Key_Return);
    QTest::keyClick(screen->EMenge, Qt::Key_Return);
    Settle();
    const QStringList bookings = LoggedParams(*fserver, "EinlagernWithLeerPalette");
    // Text that is no number gets the same message as a quantity that is too high. The quantity
    // field is emptied and the article kept, so only the quantity has to be typed again.
    if (booked == 0) {
        QCOMPARE(bookings.size(), 0);
        QCOMPARE(fworld->DialogText(), QStringLiteral("Einzulagernde Menge ist sehr hoch. Bitte "
                                                      "überprüfen Sie Ihre Eingabe."));
        QCOMPARE(screen->EMenge->text(), QString());
        QCOMPARE(screen->EInput->text(), QStringLiteral("200001"));
        return;
    }
    QCOMPARE(bookings.size(), 1);
    // Written with up to 15 digits, 100000 has no exponent and 3 no decimals, which is the form
    // looked for in the request.
    QVERIFY2(bookings.first().contains(QString::number(booked, 'g', 15)),
             qPrintable(bookings.first()));
    // The put-away runs again: on the scanned pallet, or on the container the server assigned.
    const QStringList putAways = LoggedParams(*fserver, "Einlagern");
    QCOMPARE(putAways.size(), 1);
    // Without pallets the container is one that the server has just created, so the highest
    // container number is the one the second put-away has to name.
    if (ohnePalette)
        QVERIFY2(Names(putAways.first(),
                       Value("SELECT max(lagerbehaelternr) FROM lagerbehaelter").toInt()),
                 qPrintable(putAways.first()));
    else
        QVERIFY2(putAways.first().contains(QStringLiteral("BH-1002")),
                 qPrintable(putAways.first()));
    // The quantity goes back to 1 for the next pallet, so that the last quantity is not booked
    // again by mistake.
    QCOMPARE(screen->EMenge->text(), QStringLiteral("1"));
    QCOMPARE(screen->Kind(), TUmlType::einlagerung);
}

void tst_Logistik::replenishmentWithoutPalletsBooksAtSource()
{
    Write(QStringLiteral("UPDATE lagereinstellungen SET ohnepalette = 1"));
    Start();
    LogInFZ01();
    fworld->session.IsLogistikWithoutPalette = true;
    // Done while BH-1010 still holds stock, so the order for it exists before the stock is removed
    // in the next step.
    ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
    // The source container turned out empty.
    Write(QStringLiteral("DELETE FROM lagerbestand WHERE lagerbehaelternr = 1010"));
    TLogistikFr *screen = OpenUmlagerung(TUmlType::nachschube);
    QCOMPARE(Label(screen->txtBehaelter), QStringLiteral("BH-1010"));
    Scan(screen->EInput, QStringLiteral("200001"));
    Settle();
    screen->EMenge->setText(QStringLiteral("5"));
    QTest::keyClick(screen->EMenge, Qt::Key_Return);
    Settle();
    QCOMPARE(fserver->LogOf("NachschubWithLeerPalette").size(), 1);
    // Booking the missing quantity at the source also confirms the container. The usual request
    // for its confirmation is left out, and the next step is the target.
    QCOMPARE(fserver->LogOf("IsBehaelterBestaetigt").size(), 0);
    QVERIFY(screen->BehaelterBestaetigt());
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Zielplatz bestätigen"));
    QVERIFY(!screen->RLeerPalette->isVisibleTo(screen));
}

void tst_Logistik::orderRightsCheckedOnServer()
{
    // Takes away two rights of replenishment only, again for user number 3 and before the log-on.
    // The other kinds keep their rights, which the first call below relies on.
    Write("DELETE FROM benutzer_rechte WHERE usernr = 3 AND recht IN "
          "('Logi_Nachsch_Ueberspringen', 'Logi_Nachsch_Lagerbestandsmass')");
    Start(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    LogInFZ01();
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    // The measure of a kind whose right he holds is answered.
    QString barcode;
    int ziel = 0;
    int lagerart = 0;
    const QString allowed = RefusalOf(
            [&] { lg->TryGetZielPlatzBy(1010, 0, 200001, 2, 0, barcode, ziel, lagerart); });
    QVERIFY2(allowed.isEmpty(), qPrintable(allowed));
    lg->RefreshNachschubPlaetze();
    QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::nachschube);
    QVERIFY(!screen->btnUeberspringen->isVisibleTo(screen));
    QVERIFY(!screen->rctLagerbestandsmass->isVisibleTo(screen));
    const int nr = OrderNr(fworld->session);
    QVERIFY(nr > 0);

    // The hidden controls' calls, sent all the same, are refused by the server.
    screen->MassItemSelect(QStringLiteral("LM-HALB"), 2);
    Settle();
    QVERIFY2(fworld->DialogText().contains(QStringLiteral("Logi_Nachsch_Lagerbestandsmass")),
             qPrintable(fworld->DialogText()));
    fworld->AnswerMessage();
    // The refusal comes before a new target is stored, so the order keeps the target it had.
    QCOMPARE(fserver->LogOf("UpdateUmlagerungZiel").size(), 0);
    screen->UeberspringenClick();
    Settle();
    QVERIFY2(fworld->DialogText().contains(QStringLiteral("Logi_Nachsch_Ueberspringen")),
             qPrintable(fworld->DialogText()));
    // The order stays with the device.
    QCOMPARE(Value(QStringLiteral("SELECT arbplz FROM lagerplatzumlagerung WHERE "
                                  "lagerplatzumlagerungnr = %1 AND status = 0")
                           .arg(nr)),
             QVariant(16));
}

void tst_Logistik::storageMeasurePicksAPlace()
{
    Start();
    LogInFZ01();
    TLogistikFr *screen = OpenUmlagerung(TUmlType::umlagerung);
    Scan(screen->EInput, QStringLiteral("BH-1010"));
    Settle();
    // Opens the picker, chooses a measure by scan and confirms it. The log is cleared just before
    // the confirmation, so what is counted afterwards comes from this choice alone. The guarded
    // pointer returned lets the caller check that the picker has closed.
    const auto pick = [&](const QString &barcode) -> QPointer<TLagerBestandMassFr> {
        // The field is not a button with a click() of its own, so a real mouse event is sent to
        // it.
        QTest::mouseClick(screen->rctLagerbestandsmass, Qt::LeftButton);
        Settle();
        QPointer<TLagerBestandMassFr> picker = fworld->Current<TLagerBestandMassFr>();
        if (!picker)
            return picker;
        Scan(picker->EInput, barcode);
        Settle();
        fserver->ClearLog();
        picker->btnAuswaehlen->click();
        Settle();
        return picker;
    };
    {
        QTest::mouseClick(screen->rctLagerbestandsmass, Qt::LeftButton);
        Settle();
        TLagerBestandMassFr *picker = fworld->Current<TLagerBestandMassFr>();
        QVERIFY(picker);
        QVERIFY(picker->RCounters->isVisibleTo(picker));
        QCOMPARE(picker->lvMass->ItemCount(), 3);
        // Nothing chosen yet, and a scan of an unknown measure chooses nothing either.
        Scan(picker->EInput, QStringLiteral("LM-GIBTSNICHT"));
        Settle();
        picker->btnAuswaehlen->click();
        // The message comes from the click itself, without a request. The picker stays open after
        // it and is then left by the back button.
        QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte wähle ein Maß aus."));
        fworld->AnswerMessage();
        picker->btnZurueck->click();
        QVERIFY(fworld->Freed(QPointer<QObject>(picker)));
    }
    // A measure with a free place: that place becomes the target, on the server too.
    QPointer<TLagerBestandMassFr> picker = pick(QStringLiteral("LM-HALB"));
    QVERIFY(fworld->Freed(QPointer<QObject>(picker.data())));
    QCOMPARE(fworld->Current<TLogistikFr>(), screen);
    QCOMPARE(Label(screen->txtLagerbestandsmass), QStringLiteral("LM-HALB"));
    // The choice makes two requests: one finds a free place for the measure, the other stores that
    // place as the target of the relocation.
    QCOMPARE(LoggedParams(*fserver, "TryGetZielPlatzBy").size(), 1);
    QCOMPARE(AnsweredParams(*fserver, "UpdateUmlagerungZiel").size(), 1);
    QVERIFY(fworld->session.HasZielPlatz());
    // Reads the measure of the place that the server has stored as the target; 2 is LM-HALB, the
    // measure that was chosen.
    QCOMPARE(Value(QStringLiteral("SELECT p.lagermassnr FROM lagerplaetze p JOIN "
                                  "lagerplatzumlagerung u ON u.ziel_platz = p.lagerplatznr "
                                  "WHERE u.arbplz = 16 AND u.status IN (0, 1)")),
             QVariant(2));
    // A measure no free place fits: the target is chosen by hand.
    picker = pick(QStringLiteral("LM-KLT"));
    QVERIFY(fworld->Freed(QPointer<QObject>(picker.data())));
    QCOMPARE(Label(screen->txtZiel), QStringLiteral("MANUELL"));
    QCOMPARE(Label(screen->LTopCaption), QStringLiteral("Lagerplatz auswählen"));
    // No place was found, so there is nothing to store. pick() cleared the log, and the request of
    // the first choice is not counted here.
    QCOMPARE(fserver->LogOf("UpdateUmlagerungZiel").size(), 0);
}

void tst_Logistik::storageMeasurePickerWithoutCounters()
{
    Start();
    // Opened on its own with false, the picker hides its counters, whereas it showed them when
    // opened from the relocation screen. Choosing has to work either way, so the button stays
    // visible.
    TLagerBestandMassFr *picker = fworld->Open<TLagerBestandMassFr>(
            QStringLiteral("TLagerBestandMassFr"), [](TLagerBestandMassFr &p) { p.Init(false); });
    Settle();
    QVERIFY(picker);
    QVERIFY(!picker->RCounters->isVisibleTo(picker));
    QVERIFY(picker->btnAuswaehlen->isVisibleTo(picker));
}

// The menu, the log-in with areas and put-away waiting, with a target, in manual mode and after
// a wrong place, at phone and tablet size, into VELKORA_GRAB_DIR when it is set.
void tst_Logistik::screenshots()
{
    Start();
    // Both sizes run in the same client world. Each round therefore has to end where it began: no
    // relocation open, the screen closed and the vehicle logged off.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const auto grab = [&](const QString &name) {
            QVERIFY(fworld->SaveGrab(name, size));
        };
        TLogistikMenuFr *menu = OpenMenu();
        menu->lbiAnmeldung->click();
        Settle();
        auto *login = fworld->Current<TLogistikLoginFr>();
        QVERIFY(login);
        Scan(login->Ebarcode, QStringLiteral("FZ-AUTO"));
        Settle();
        // One chosen area puts both looks of the buttons into the picture.
        login->AreaButtons().at(1)->click();
        grab(QStringLiteral("logistik-anmeldung"));
        login->btnAuswaehlen->click();
        Settle();
        grab(QStringLiteral("logistik-menue"));
        menu->lbiEinlagerung->click();
        Settle();
        auto *screen = fworld->Current<TLogistikFr>();
        QVERIFY(screen);
        grab(QStringLiteral("einlagerung-wartet"));
        Scan(screen->EInput,
             size.width() < 500 ? QStringLiteral("BH-1001") : QStringLiteral("BH-1003"));
        Settle();
        // Closes the message that a scan without a reachable target brings, as it would otherwise
        // cover the picture.
        fworld->AnswerMessage();
        grab(QStringLiteral("einlagerung-ziel"));
        Scan(screen->EInput, QStringLiteral("LP-A01"));
        Settle();
        grab(QStringLiteral("einlagerung-fehler"));
        screen->btnManuellLP->click();
        Settle();
        grab(QStringLiteral("einlagerung-manuell"));
        // Aborting first means that the following close has no relocation to drop and asks no
        // question. Closing at once would need a confirmation.
        screen->btnAbbruch->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        screen->btnSchliessen->click();
        Settle();
        // Logs the vehicle off, so that the entry opens the log-in screen again in the round for
        // the second size.
        menu->lbiAnmeldung->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
    }
}

// Replenishment at the source and at the target, the empty pallet's quantity and the measure
// picker, at phone and tablet size, into VELKORA_GRAB_DIR when it is set.
void tst_Logistik::orderScreenshots()
{
    Start();
    LogInFZ01();
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const auto grab = [&](const QString &name) {
            QVERIFY(fworld->SaveGrab(name, size));
        };
        // Repeated in each round, because the round before has taken an order and given it back on
        // closing.
        ClientModule2->GetLogistikMethodsDMClient()->RefreshNachschubPlaetze();
        QPointer<TLogistikFr> screen = OpenUmlagerung(TUmlType::nachschube);
        QVERIFY(screen);
        grab(QStringLiteral("nachschub-quelle"));
        Scan(screen->EInput, Label(screen->txtBehaelter));
        Settle();
        grab(QStringLiteral("nachschub-ziel"));
        // Here the order is still in hand, so closing asks and is confirmed. The next screen must
        // not find it as unfinished work, or it would resume it instead of opening as put-away.
        screen->btnSchliessen->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));

        screen = OpenUmlagerung(TUmlType::einlagerung);
        // The empty pallet and then an article lead to the quantity field, which is the state to
        // be pictured; no quantity is booked.
        Scan(screen->EInput, QStringLiteral("BH-1002"));
        Settle();
        Scan(screen->EInput, QStringLiteral("200001"));
        Settle();
        grab(QStringLiteral("leerpalette-menge"));
        screen->btnSchliessen->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));

        screen = OpenUmlagerung(TUmlType::umlagerung);
        Scan(screen->EInput, QStringLiteral("BH-1010"));
        Settle();
        QTest::mouseClick(screen->rctLagerbestandsmass, Qt::LeftButton);
        Settle();
        QPointer<TLagerBestandMassFr> picker = fworld->Current<TLagerBestandMassFr>();
        QVERIFY(picker);
        Scan(picker->EInput, QStringLiteral("LM-HALB"));
        Settle();
        grab(QStringLiteral("lagerbestandsmass"));
        // Leaves the picker without a choice. It has to be gone before the relocation screen
        // beneath it can be closed.
        picker->btnZurueck->click();
        QVERIFY(fworld->Freed(QPointer<QObject>(picker.data())));
        screen->btnSchliessen->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        QVERIFY(fworld->Freed(QPointer<QObject>(screen.data())));
    }
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the output of moc has to
// be included here, after the definition it refers to.
VELKORA_TEST_MAIN(tst_Logistik)
#include "tst_Logistik.moc"
