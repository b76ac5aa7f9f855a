/*
 * Plays a warehouse worker on two screens through scans, clicks and direct calls, then checks the
 * screen's state, the requests the server logged and the rows in its SQLite file. A test calls
 * Start to log in, opens its screen with OpenBlock or OpenLists, acts, and lets Settle carry
 * requests and answers through before it compares. The tests share only fserver and fworld, which
 * are replaced for each test, so stock moved by one is not seen by the next. Where a request count
 * matters, the log is cleared just before the step in question. Double taps and overlapping scans
 * are made by leaving out Settle between two actions.
 */
#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LadeListenFr.h"
#include "app/logistics/UmlagerungBlocklagerFr.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>

// Block storage and loading lists on the logged-in shell against the reference server. Device
// SCAN-02 logs in with FZ-02, which carries the HDMI cable (2, from Block 1) and the USB stick
// (4). Block 3 (GS-BL03) holds 5 mice, Block Automatik (GS-BLA1) 6 keyboards. anna confirms each
// transfer, admin transfers at once. Loading list 1 is closed, list 2 (DPD, no logo) holds
// H1000200030. Each test works on a server of its own.
class tst_Blocklager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void inputLength_data();
    void inputLength();
    void ausLoadsOnceAndBooks();
    void withoutConfirmation_data();
    void withoutConfirmation();
    void listPickTakesWholeStock();
    void einScanTicksOneAndUnloads();
    void lastUnloadSwitchesToAus();
    void placePageBackStays();
    void entryRightsCheckedWhenOpened_data();
    void entryRightsCheckedWhenOpened();

    void typedDuplicateNotSent();
    void cameraDuplicateNotSent();
    void refusedAddLeavesNoRow();
    void deleteRemovesOnServer();
    void logosFetchedOncePerList();
    void servicesLoadedOnceAndListMadeOnce();
    void closedListReturnsToStart();
    void logoDecoding_data();
    void logoDecoding();

    void screenshots();

private:
    // The default user has to confirm transfers, so a test that wants the immediate transfer must
    // name admin.
    void Start(const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"));
    void Settle();
    void Scan(QLineEdit *edit, const QString &text);
    void Write(const QString &sql);
    QVariant Value(const QString &sql);
    TUmlagerungBlocklagerFr *OpenBlock();
    // Chooses the place of a direction by scanning its barcode on the place page.
    void ChoosePlace(TUmlagerungBlocklagerFr *screen, bool ein, const QString &barcode);
    TLadeListenFr *OpenLists();
    QStringList ItemTexts(TMListView *list);
    int Ticked(TUmlagerungBlocklagerFr *screen);

    // Declared before fworld, so that it is destroyed after it: the world is built on a reference
    // to this server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
};

namespace {
// These codes must match the reference server's stock. The checks below meet the mouse again as
// article 200012 and the cable as 200009.
const QString kMausEan = QStringLiteral("4000000195028");
const QString kHdmiEan = QStringLiteral("4000000171271");
const QString kTastaturEan = QStringLiteral("4000000187109");
} // namespace

// Qt Test calls this before each test function and again for each data row, so rows do not share
// stock either. The login is left to Start, because entryRightsCheckedWhenOpened has to change the
// database first.
void tst_Blocklager::init()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_Blocklager::cleanup()
{
    // The world goes first: its destructor closes the shell, which still refers to the server.
    fworld.reset();
    fserver.reset();
}

void tst_Blocklager::Start(const QString &user, const QString &password)
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, user, password, QStringLiteral("SCAN-02"));
    QVERIFY(fworld->ok);
    const auto areas = TIntegerArray::CreateFrom({2, 3, 4});
    // The vehicle is signed on through the client directly, without a screen, and only after the
    // login has succeeded.
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(2, areas.get());
    // Login and sign-on requests are dropped here, so a test that never clears the log itself
    // counts from the opening of its screen.
    fserver->ClearLog();
}

// Several rounds are needed because an answer can start the next request, as a transfer is
// followed by a reload of the vehicle list. Inside the class this hides the free Settle of
// LogisticsWorld.h, and unlike that one it fails the test when Idle reports false.
void tst_Blocklager::Settle()
{
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        fworld->Tick();
        QVERIFY(fworld->Idle());
    }
}

void tst_Blocklager::Scan(QLineEdit *edit, const QString &text)
{
    // Text left from an earlier scan would otherwise run together with the new code.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
}

// Changes the server's database file directly, past the server, so the change leaves no entry in
// the request log and an open screen learns nothing of it.
void tst_Blocklager::Write(const QString &sql)
{
    // A named connection keeps this access apart from Qt's default connection. The inner block
    // ends the life of the query and the database handle before removeDatabase, which must not be
    // called while either still uses the connection.
    const QString name = QStringLiteral("tst_Blocklager-write");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns the first column of the first row. If the query fails or gives no row, the result is an
// invalid QVariant. A sum over no matching rows is NULL in SQL and so does not equal a number
// either.
QVariant tst_Blocklager::Value(const QString &sql)
{
    const QString name = QStringLiteral("tst_Blocklager-read");
    // Lives outside the inner block, so the result outlasts the connection it was read from.
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// Init runs in the callback and the vehicle list arrives during Settle, so LoadedArtikel is filled
// when the caller gets the screen.
TUmlagerungBlocklagerFr *tst_Blocklager::OpenBlock()
{
    auto *screen
            = fworld->Open<TUmlagerungBlocklagerFr>(QStringLiteral("TUmlagerungBlocklagerFr"),
                                                    [](TUmlagerungBlocklagerFr &s) { s.Init(); });
    Settle();
    return screen;
}

// With ein true the place is the one goods are unloaded to, otherwise the one they are taken from.
// The place page opens only once the click has settled. A known barcode leads back to the main
// page, so an unknown one fails the last comparison; placePageBackStays scans such a code by hand.
void tst_Blocklager::ChoosePlace(TUmlagerungBlocklagerFr *screen, bool ein, const QString &barcode)
{
    if (ein)
        screen->EinClick();
    else
        screen->AusClick();
    Settle();
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiLP);
    Scan(screen->ELagerplatz, barcode);
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiMain);
}

TLadeListenFr *tst_Blocklager::OpenLists()
{
    auto *screen = fworld->Open<TLadeListenFr>(QStringLiteral("TLadeListenFr"),
                                               [](TLadeListenFr &s) { s.Init(); });
    Settle();
    return screen;
}

QStringList tst_Blocklager::ItemTexts(TMListView *list)
{
    QStringList texts;
    for (int i = 0; i < list->ItemCount(); ++i)
        texts << list->ItemData(i, QStringLiteral("Text")).toString();
    return texts;
}

int tst_Blocklager::Ticked(TUmlagerungBlocklagerFr *screen)
{
    int ticked = 0;
    for (const auto &a : screen->LoadedArtikel())
        ticked += a.ticked ? 1 : 0;
    return ticked;
}

// --- Block storage -------------------------------------------------------------------------------

void tst_Blocklager::inputLength_data()
{
    // The last column is the number of article lookups that reach the server, which tells a
    // refusal on the device from an answer of the server.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("lookups");
    // Seven characters are refused without a request, while the eight of the next row cost one
    // lookup: the shortest input that is sent has eight.
    QTest::newRow("7 characters") << QStringLiteral("4000000") << QStringLiteral("Falscher Wert.")
                                  << 0;
    QTest::newRow("8 characters, unknown")
            << QStringLiteral("40000001") << QStringLiteral("Keinen Artikel gefunden.") << 1;
    // The 13 digits come with two blanks before and one after, and still have to find the mouse.
    QTest::newRow("blanks around an EAN")
            << QStringLiteral("  ") + kMausEan + QStringLiteral(" ") << QString() << 1;
}

void tst_Blocklager::inputLength()
{
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(int, lookups);
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    QCOMPARE(screen->txtError->text(), QStringLiteral("Wählen Sie zuerst Aus- bzw. Einlagerung"));
    ChoosePlace(screen, false, QStringLiteral("GS-BL03"));
    QVERIFY(screen->AusActive());
    // Requests made while opening the screen and choosing the place are not part of the count.
    fserver->ClearLog();
    Scan(screen->EEanOrMenge, input);
    QCOMPARE(screen->txtError->text(), error);
    QCOMPARE(fserver->LogOf("LagerplatzArtikelInfo").size(), lookups);
    // An empty error text means the article was found. It starts with one piece, and OK is offered
    // because anna has to confirm.
    if (error.isEmpty()) {
        QCOMPARE(screen->FoundArtikel().back().Amount(), 1.0);
        QVERIFY(screen->btnOK->isVisibleTo(screen));
    }
}

void tst_Blocklager::ausLoadsOnceAndBooks()
{
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    QCOMPARE(screen->LoadedArtikel().size(), size_t(2));
    ChoosePlace(screen, false, QStringLiteral("GS-BL03"));
    Scan(screen->EEanOrMenge, kMausEan);
    // Block 3 holds 5 mice: 6 are refused with a message, then 3 are accepted and replace the
    // single piece set by the scan.
    screen->ProcessMenge(6);
    QCOMPARE(screen->txtError->text(), QStringLiteral("Nicht genug Artikel."));
    screen->ProcessMenge(3);
    QCOMPARE(screen->FoundArtikel().back().Amount(), 3.0);
    fserver->ClearLog();
    // A double tap sends one transfer.
    screen->btnOK->click();
    // Comes before any Settle, so the first transfer is still under way.
    screen->btnOK->click();
    Settle();
    QCOMPARE(fserver->LogOf("ArtikelTransferToFahrzeug").size(), 1);
    // Place 22 is Block 3: 5 - 3 leaves 2 there, and the 3 mice turn up in container 3002, which
    // is the vehicle's side of the booking.
    QCOMPARE(Value("SELECT sum(menge) FROM lagerbestand WHERE lagerplatznr = 22"), QVariant(2.0));
    QCOMPARE(Value("SELECT sum(menge) FROM lagerbestand WHERE lagerbehaelternr = 3002 AND artnr = "
                   "200012"),
             QVariant(3.0));
    QVERIFY(Value("SELECT count(*) FROM lagerjournal WHERE art = 'blockumlagerung'").toInt() > 0);
    // The vehicle list was loaded again (only what came from this place), the direction stays.
    QVERIFY(screen->AusActive());
    QVERIFY(screen->FoundArtikel().empty());
    // Before the booking the list had two entries, the cable and the stick. Neither came from
    // Block 3, so only the mice remain in view.
    QCOMPARE(screen->LoadedArtikel().size(), size_t(1));
    QCOMPARE(screen->LoadedArtikel().front().artnr, 200012);
}

void tst_Blocklager::withoutConfirmation_data()
{
    // The last column is the amount a single transfer must carry: one piece per scan on a normal
    // place, all 6 keyboards on the automatic one.
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("ean");
    QTest::addColumn<double>("loaded");
    QTest::newRow("one piece") << QStringLiteral("GS-BL03") << kMausEan << 1.0;
    QTest::newRow("automatic place: whole stock")
            << QStringLiteral("GS-BLA1") << kTastaturEan << 6.0;
}

void tst_Blocklager::withoutConfirmation()
{
    QFETCH(QString, place);
    QFETCH(QString, ean);
    QFETCH(double, loaded);
    Start(QStringLiteral("admin"), QStringLiteral("admin123"));
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    ChoosePlace(screen, false, place);
    fserver->ClearLog();
    // Two scans arriving at once transfer once each, one after the other.
    screen->EEanOrMenge->setText(ean);
    // Raises the signal directly with no Settle afterwards, so the scan on the next line arrives
    // while this one is still being worked on.
    QMetaObject::invokeMethod(screen->EEanOrMenge, "returnPressed");
    Scan(screen->EEanOrMenge, ean);
    // The second scan waits for the first one's transfer and the reloaded vehicle list.
    QStringList methods;
    for (const QJsonValue &entry : ScreenRequests(*fserver))
        methods << entry.toObject().value(QStringLiteral("method")).toString();
    // With the order lookup, transfer, vehicle list, lookup the last lookup has index 3 and the
    // list index 2, which passes. Had both lookups run first, it would be 1 against 3 and fail.
    QVERIFY2(methods.lastIndexOf(QStringLiteral("LagerplatzArtikelInfo"))
                     > methods.indexOf(QStringLiteral("FahrzeugArtikels")),
             qPrintable(methods.join(QLatin1Char(' '))));
    const QStringList transfers
            = LoggedParams(*fserver, QStringLiteral("ArtikelTransferToFahrzeug"));
    // On Block 3 each scan moves one mouse, which makes two transfers. On the automatic place the
    // first scan takes all 6 keyboards, so nothing is left for the second to send.
    QCOMPARE(transfers.size(), loaded == 1.0 ? 2 : 1);
    // QString::number writes 6.0 as "6", the form searched for in the logged parameters.
    QVERIFY2(transfers.first().contains(QString::number(loaded)), qPrintable(transfers.first()));
    // Nothing waits for confirmation once the transfer has been sent, so there is neither an OK to
    // press nor an amount to change.
    QVERIFY(!screen->btnOK->isVisibleTo(screen));
    QVERIFY(!screen->btnMenge->isEnabled());
}

void tst_Blocklager::listPickTakesWholeStock()
{
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    ChoosePlace(screen, false, QStringLiteral("GS-BL03"));
    QVERIFY(screen->btnArtikelListe->isVisibleTo(screen));
    screen->btnArtikelListe->click();
    Settle();
    // One article: taken at once with its whole stock.
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiMain);
    QCOMPARE(screen->FoundArtikel().back().artnr, 200012);
    QCOMPARE(screen->FoundArtikel().back().Amount(), 5.0);

    // Several: the list page, its choice the same way.
    ChoosePlace(screen, false, QStringLiteral("GS-BL01"));
    screen->btnArtikelListe->click();
    Settle();
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiAusAllIartikels);
    QCOMPARE(screen->lvAllAusArtikels->ItemCount(), 2);
    // Index 1 is the second of the two rows, article 200009 with 8 pieces. Selecting it does not
    // take it yet; that needs the button.
    screen->lvAllAusArtikels->setCurrentIndex(screen->lvAllAusArtikels->model()->index(1, 0));
    screen->btnAuswaehlen->click();
    Settle();
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiMain);
    QCOMPARE(screen->FoundArtikel().back().artnr, 200009);
    QCOMPARE(screen->FoundArtikel().back().Amount(), 8.0);
}

void tst_Blocklager::einScanTicksOneAndUnloads()
{
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    ChoosePlace(screen, true, QStringLiteral("GS-BL03"));
    QVERIFY(screen->EinActive());
    // Everything is ticked beforehand, so the count of one below proves that the scan also clears
    // the other ticks.
    screen->AlleClick();
    Scan(screen->EEanOrMenge, kHdmiEan);
    // The scanned article alone is ticked, at one piece.
    QCOMPARE(Ticked(screen), 1);
    QVERIFY(screen->LoadedArtikel().front().ticked);
    // The vehicle carries 2 cables, so 1 comes from the scan and not from the stock on board.
    QCOMPARE(screen->LoadedArtikel().front().Amount(), 1.0);
    // The vehicle list shows the route's place for anna; the stick is on no block place.
    QCOMPARE(screen->lvLoadedArtikels->ItemData(1, QStringLiteral("Detail")).toString(),
             QStringLiteral("4000000202947/Kein Lagerbestand"));
    QCOMPARE(screen->lvLoadedArtikels->ItemData(0, QStringLiteral("Detail")).toString(),
             kHdmiEan + QStringLiteral("/GS-BL01"));

    // With both articles ticked an amount would be ambiguous and is refused. Unticking row 1, the
    // stick, leaves the cable alone for the transfer.
    screen->AlleClick();
    screen->ProcessMenge(1);
    QCOMPARE(screen->txtError->text(), QStringLiteral("Kann aendern nur ein Artikel Menge."));
    screen->SetTicked(1, false);
    fserver->ClearLog();
    screen->btnOK->click();
    Settle();
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("ArtikelTransferFromFahrzeug")).size(), 1);
    // One of the 2 cables arrives on Block 3, place 22, and the other stays on the vehicle. As
    // something is still loaded, the direction remains on unloading.
    QCOMPARE(Value("SELECT sum(menge) FROM lagerbestand WHERE lagerplatznr = 22 AND artnr = "
                   "200009"),
             QVariant(1.0));
    QCOMPARE(screen->LoadedArtikel().front().bestand, 1.0);
    QVERIFY(screen->EinActive());
}

void tst_Blocklager::lastUnloadSwitchesToAus()
{
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    ChoosePlace(screen, false, QStringLiteral("GS-BL03"));
    // Only what came from Block 3 counts once it is the AUS place: nothing yet.
    QCOMPARE(screen->LoadedArtikel().size(), size_t(2));
    Scan(screen->EEanOrMenge, kMausEan);
    screen->btnOK->click();
    Settle();
    // The one entry is the mouse just taken. The cable and the stick are still on board but do not
    // come from Block 3.
    QCOMPARE(screen->LoadedArtikel().size(), size_t(1));
    ChoosePlace(screen, true, QStringLiteral("GS-BL01"));
    screen->AlleClick();
    screen->btnOK->click();
    Settle();
    // Once the mouse is unloaded, nothing from the chosen source place is left, and the screen
    // goes back to loading by itself.
    QVERIFY(screen->LoadedArtikel().empty());
    QVERIFY(screen->AusActive());
    // Place 20 is Block 1, the target chosen above, and now holds the one mouse.
    QCOMPARE(Value("SELECT sum(menge) FROM lagerbestand WHERE lagerplatznr = 20 AND artnr = "
                   "200012"),
             QVariant(1.0));
}

void tst_Blocklager::placePageBackStays()
{
    Start();
    TUmlagerungBlocklagerFr *screen = OpenBlock();
    screen->AusClick();
    Settle();
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiLP);
    QCOMPARE(screen->lvTargetLPs->ItemCount(), 4);
    // Both start with the opposite of what is expected, so the checks pass only if the screen
    // really sets them.
    bool handled = false, closeMe = true;
    screen->BackButtonClicked(handled, closeMe);
    QVERIFY(handled);
    QVERIFY(!closeMe);
    QCOMPARE(screen->Page(), TUmlagerungBlocklagerFr::tiMain);
    // On the main page the screen does not handle the button and leaves it to the caller. handled
    // is still true from the first call, so the screen has to reset it.
    screen->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    // An unknown place is reported and chooses nothing.
    screen->AusClick();
    Settle();
    Scan(screen->ELagerplatz, QStringLiteral("GS-NIX"));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Lagerplatz nicht gefunden."));
    // A null ausNr means that no source place is chosen.
    QVERIFY(screen->LagerPlatz().ausNr.isNull());
}

void tst_Blocklager::entryRightsCheckedWhenOpened_data()
{
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("right");
    QTest::newRow("block storage")
            << QStringLiteral("TUmlagerungBlocklagerFr") << QStringLiteral("UmlagerungBlocklager");
    QTest::newRow("loading lists")
            << QStringLiteral("TLadeListenFr") << QStringLiteral("Ladeliste");
}

void tst_Blocklager::entryRightsCheckedWhenOpened()
{
    QFETCH(QString, screenName);
    QFETCH(QString, right);
    // The right is taken away before the login, so the session never has it.
    Write(QStringLiteral("DELETE FROM benutzer_rechte WHERE usernr = 1 AND recht = '%1'")
                  .arg(right));
    Start();
    // The QPointer becomes null when the screen is deleted. The screen therefore has to exist
    // right after opening and be gone after Settle, which shows that it is opened first and then
    // closes itself.
    QPointer<QObject> screen = TServicesFr::Host().OpenFrame(
            screenName, [](TServicesFr *s) { dynamic_cast<IInitScreen *>(s)->Init(); });
    QVERIFY(screen);
    Settle();
    QVERIFY(fworld->Freed(screen));
    // No request from the screen means the right is checked before any data is loaded.
    QVERIFY(ScreenRequests(*fserver).isEmpty());
}

// --- Loading lists -------------------------------------------------------------------------------

void tst_Blocklager::typedDuplicateNotSent()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    // Row 1 is list 2, the open one; row 0 is closed and cannot be edited.
    screen->lvLadelisten->setCurrentIndex(screen->lvLadelisten->model()->index(1, 0));
    screen->AendernClick();
    Settle();
    QCOMPARE(screen->Page(), 2);
    QCOMPARE(screen->SendungsNummern(), QStringList{QStringLiteral("H1000200030")});
    QCOMPARE(screen->lblCount->text(), QStringLiteral("1"));
    fserver->ClearLog();
    for (const char *nr : {"H1000200030", "H5", "H5"})
        Scan(screen->ESendungsNr, QString::fromLatin1(nr));
    // Of three scans only one is sent: H1000200030 was on the list from the start, and the second
    // H5 matches the row made by the first. The true in the parameters stands for adding;
    // deleteRemovesOnServer expects false.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("EditLadeliste")),
             QStringList{QStringLiteral("[2,\"H5\",true]")});
    // New numbers go to the top of the list.
    QCOMPARE(screen->SendungsNummern(),
             (QStringList{QStringLiteral("H5"), QStringLiteral("H1000200030")}));
    QCOMPARE(screen->lblCount->text(), QStringLiteral("2"));
    // The edit is emptied after a duplicate too, ready for the next scan.
    QVERIFY(screen->ESendungsNr->text().isEmpty());
}

void tst_Blocklager::cameraDuplicateNotSent()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    screen->lvLadelisten->setCurrentIndex(screen->lvLadelisten->model()->index(1, 0));
    screen->AendernClick();
    Settle();
    fserver->ClearLog();
    for (const char *nr : {"H1000200030", "H6"}) {
        screen->btnCamera->click();
        Settle();
        // The camera is a screen of its own in front of the list. The code is handed to it
        // directly, and afterwards the same list screen, not a new one, must be current again.
        auto *camera = fworld->Current<TBarcodeScanFr>();
        QVERIFY(camera);
        camera->OnBarcodeFound(QString::fromLatin1(nr));
        Settle();
        QCOMPARE(fworld->Current<TLadeListenFr>(), screen);
    }
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("EditLadeliste")),
             QStringList{QStringLiteral("[2,\"H6\",true]")});
    QCOMPARE(screen->SendungsNummern(),
             (QStringList{QStringLiteral("H6"), QStringLiteral("H1000200030")}));
}

void tst_Blocklager::refusedAddLeavesNoRow()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    screen->lvLadelisten->setCurrentIndex(screen->lvLadelisten->model()->index(1, 0));
    screen->AendernClick();
    Settle();
    // Another device added the number meanwhile: the server refuses it again.
    Write(QStringLiteral("INSERT INTO ladelisten_pos (listnr, sendungsnr) VALUES (2, 'H7')"));
    // The row was written after the list had been loaded, so the screen's own duplicate check does
    // not know H7 and the number does go to the server.
    Scan(screen->ESendungsNr, QStringLiteral("H7"));
    QVERIFY(fworld->DialogText().contains(QStringLiteral("bereits auf der Ladeliste")));
    fworld->AnswerMessage();
    QCOMPARE(screen->SendungsNummern(), QStringList{QStringLiteral("H1000200030")});
    QCOMPARE(screen->Count(), 1);
}

void tst_Blocklager::deleteRemovesOnServer()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    screen->lvLadelisten->setCurrentIndex(screen->lvLadelisten->model()->index(1, 0));
    screen->AendernClick();
    Settle();
    Scan(screen->ESendungsNr, QStringLiteral("H8"));
    fserver->ClearLog();
    // H8 was added on top, so row 1 is the older H1000200030.
    screen->DeleteSendungsNr(1);
    // A second swipe of the same row while the first runs sends nothing.
    screen->DeleteSendungsNr(1);
    Settle();
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("EditLadeliste")),
             QStringList{QStringLiteral("[2,\"H1000200030\",false]")});
    QCOMPARE(screen->SendungsNummern(), QStringList{QStringLiteral("H8")});
    QCOMPARE(screen->lblCount->text(), QStringLiteral("1"));
    // The database is read as well, to show that the number is gone on the server and not just
    // from the display.
    QCOMPARE(Value("SELECT group_concat(sendungsnr) FROM ladelisten_pos WHERE listnr = 2"),
             QVariant(QStringLiteral("H8")));
}

void tst_Blocklager::logosFetchedOncePerList()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    QCOMPARE(screen->lvLadelisten->ItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // grab() paints the rows without a visible window, which gives them the occasion to ask
        // for their logos. The second round would reveal a repeated request.
        screen->lvLadelisten->viewport()->grab();
        Settle();
    }
    // List 1 (DHL) has a logo, list 2 (DPD) none.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("GetImageStream")),
             QStringList{QStringLiteral("[\"9001\"]")});
    QVERIFY(!screen->lvLadelisten->ItemData(0, QStringLiteral("ImageRight"))
                     .value<QImage>()
                     .isNull());
    QVERIFY(!screen->lvLadelisten->ItemData(1, QStringLiteral("ImageRight")).isValid());
}

void tst_Blocklager::servicesLoadedOnceAndListMadeOnce()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    screen->btnNeu->click();
    Settle();
    QCOMPARE(screen->Page(), 1);
    QCOMPARE(screen->lblTitle->text(), QStringLiteral("Ladeliste erfassen"));
    QCOMPARE(screen->lblBadge->text(), QStringLiteral("2"));
    // The tiles are made at run time from the services received, so they are found by object name.
    auto *tile = screen->RPaketDienste->findChild<QPushButton *>(QStringLiteral("tile5"));
    QVERIFY(tile);
    tile->click();
    // The second click comes before the answer to the first and must not create another list.
    tile->click();
    Settle();
    QCOMPARE(fserver->LogOf("CreateNewLadeliste").size(), 1);
    QCOMPARE(screen->Page(), 2);
    // Lists 1 and 2 exist already, so a new one gets a higher number.
    QVERIFY(screen->CurrentListNr() > 2);
    const int made = screen->CurrentListNr();
    screen->btnFertig->click();
    Settle();
    QCOMPARE(screen->Page(), 0);
    // Back on the start page the new list is the third row, index 2, and already selected.
    QCOMPARE(screen->lvLadelisten->SelectedIndex(), 2);
    QCOMPARE(screen->lvLadelisten->ItemData(2, QStringLiteral("listnr")).toInt(), made);
    screen->btnNeu->click();
    Settle();
    // The log has not been cleared since Start, so this covers both visits to the services page:
    // the second uses what the first loaded.
    QCOMPARE(fserver->LogOf("PaketDienste").size(), 1);
}

void tst_Blocklager::closedListReturnsToStart()
{
    Start();
    TLadeListenFr *screen = OpenLists();
    // No row is selected yet, so the screen asks for a choice.
    screen->AendernClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte zuerst eine Ladeliste auswählen."));
    fworld->AnswerMessage();
    screen->lvLadelisten->setCurrentIndex(screen->lvLadelisten->model()->index(0, 0));
    screen->AendernClick();
    Settle();
    QCOMPARE(screen->Page(), 0);
    // The closed list is turned away without fetching its details and without a message.
    QVERIFY(fserver->LogOf("LadelisteDetail").isEmpty());
    QVERIFY(fworld->DialogText().isEmpty());
}

void tst_Blocklager::logoDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    // Encodes a plain picture of the given size as PNG in memory, so the rows need no image files.
    const auto png = [](const QSize &size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    };
    QTest::newRow("small, kept") << png(QSize(40, 20)) << QSize(40, 20);
    // 800 x 400 is scaled by 80 / 800 = 0.1 to 80 x 40, keeping its proportions. The 40 x 20
    // picture above already fits and is not enlarged.
    QTest::newRow("large, fitted") << png(QSize(800, 400)) << QSize(80, 40);
    // One pixel more than kMaxLogoSide gives no logo at all, not a reduced one.
    QTest::newRow("beyond the cap") << png(QSize(TLadeListenFr::kMaxLogoSide + 1, 1000)) << QSize();
    QTest::newRow("no picture") << QByteArray("<svg onload=alert(1)>") << QSize();
    QTest::newRow("nothing") << QByteArray() << QSize();
}

void tst_Blocklager::logoDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    const QImage logo = DecodeLogo(bytes, 80);
    // A null QImage reports 0 x 0, while the QSize() in the data rows is -1 x -1, so a missing
    // logo has to be mapped before comparing.
    QCOMPARE(logo.isNull() ? QSize() : logo.size(), shown);
}

// --- Look ----------------------------------------------------------------------------------------

void tst_Blocklager::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    // Without the folder variable the test counts as skipped, so normal runs write no pictures.
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    QDir().mkpath(dir);
    Start();
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        TUmlagerungBlocklagerFr *block = OpenBlock();
        block->AusClick();
        Settle();
        Settle();
        block->grab().save(dir + QStringLiteral("/block-place") + suffix);
        Scan(block->ELagerplatz, QStringLiteral("GS-BL03"));
        Scan(block->EEanOrMenge, kMausEan);
        Settle();
        block->grab().save(dir + QStringLiteral("/block-aus") + suffix);
        ChoosePlace(block, true, QStringLiteral("GS-BL01"));
        block->SetTicked(0, true);
        Settle();
        block->grab().save(dir + QStringLiteral("/block-ein") + suffix);
        TServicesFr::Host().CloseFree();
        fworld->Release();

        TLadeListenFr *lists = OpenLists();
        // This first grab is thrown away: painting makes the rows ask for their logos, Settle
        // brings them in, and the next grab shows them.
        lists->grab();
        Settle();
        lists->grab().save(dir + QStringLiteral("/ladelisten-1") + suffix);
        lists->btnNeu->click();
        Settle();
        lists->grab().save(dir + QStringLiteral("/ladelisten-2") + suffix);
        // Init on the open screen leads from the services page back to the start page, where a
        // list can be selected.
        lists->Init();
        Settle();
        lists->lvLadelisten->setCurrentIndex(lists->lvLadelisten->model()->index(1, 0));
        lists->AendernClick();
        Settle();
        // Both sizes run against the same server, so the width keeps the numbers apart: H4711400,
        // then H47111024. A repeated number would be dropped as a duplicate.
        Scan(lists->ESendungsNr, QStringLiteral("H4711") + QString::number(size.width()));
        lists->grab().save(dir + QStringLiteral("/ladelisten-3") + suffix);
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

// The test class is defined in this source file, so the code moc generates for it has to be
// included here, after the class.
VELKORA_TEST_MAIN(tst_Blocklager)
#include "tst_Blocklager.moc"
