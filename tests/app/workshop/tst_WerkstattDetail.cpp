// The order card, its status history and the running times offscreen in the logged-in shell
// against the reference server: the header, the repair type, the delivery address, long values,
// the documents, the back walk; the history's SMS dots and single page; the running times' two
// tap zones and their list read again after an opened order.
#include "WorkshopWorld.h"

#include "app/workshop/RauftragZeitenFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattStatusListFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

// Drives the order card, its status history and the list of running times through the real service
// host, and compares what they show with data from one reference server. The server is started
// once for the whole run, while a new world is built and dropped around every test and every data
// row. A test opens a screen, waits with Idle() until it has settled, and only then reads or taps
// it. The last test writes to the server's database, and that change outlives its world; since
// QtTest runs slots in declaration order, a test added after it would see one running booking
// fewer on order 7.
class tst_WerkstattDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fworld = std::make_unique<WorkshopWorld>(*fserver); }
    void cleanup() { fworld.reset(); }

    void cardShowsTheOrder_data();
    void cardShowsTheOrder();
    void documentsAreListedAndJoined();
    void backWalksTheTabsBeforeClosing();
    void statusRowOpensTheHistory();
    void historyWithoutEntriesShowsItsHeaders();
    void runningTimesOpenWorkingTimeOrCard();

private:
    // Opens the card through the host and runs Init(repnr) in the callback given to Open. The
    // result is null when the opened screen is not a TWerkstattDetailFr. Callers wait with Idle()
    // before they read from it.
    TWerkstattDetailFr *Card(int repnr)
    {
        return qobject_cast<TWerkstattDetailFr *>(TServicesFr::Host().Open<IWerkstattDetailScreen>(
                kWerkstattDetailScreen, [repnr](IWerkstattDetailScreen &c) { c.Init(repnr); }));
    }
    // Reaches the history the way a user does, by tapping the status row of the order's card. The
    // result is null if the card did not open, did not settle, or if another screen is current
    // after the tap. Callers need a further Idle() for the history's own data.
    TWerkstattStatusListFr *History(int repnr)
    {
        auto *card = Card(repnr);
        // A plain check, because QVERIFY expands to a return without a value and cannot be used in
        // a function that returns a pointer.
        if (!card || !fworld->Idle())
            return nullptr;
        card->RowTapped(card->Row(QStringLiteral("lbiStatus")));
        return fworld->CurrentAs<TWerkstattStatusListFr>();
    }

    // Declared before fworld, so the world, which was built on a reference to this server, is
    // destroyed first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

void tst_WerkstattDetail::cardShowsTheOrder_data()
{
    QTest::addColumn<int>("repnr");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("repart");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<bool>("deliveryCustomer");
    QTest::addColumn<QString>("deliveryName");
    // Order 10's letter: "GKLRWNVOEDT"[10 % 11] is "T"; order 9's is "D". Without a delivery
    // address its name is the blank between two empty parts.
    QTest::newRow("second number") << 10 << "REP.-NR.: 10 (REP.-NR.2: R00010)"
                                   << "Transportversicherung" << false << false << " ";
    QTest::newRow("no second number") << 2 << "REP.-NR.: 2"
                                      << "Lieferung" << false << false << " ";
    QTest::newRow("D is DOA") << 9 << "REP.-NR.: 9 (REP.-NR.2: R00009)"
                              << "DOA" << false << false << " ";
    QTest::newRow("unknown X shows nothing") << 12 << "REP.-NR.: 12 (REP.-NR.2: R00012)"
                                             << "" << false << false << " ";
    QTest::newRow("delivery with customer, long name")
            << 3 << "REP.-NR.: 3 (REP.-NR.2: R00003)"
            << "Rechnung" << true << true << "Frieda Hanseatische Kühltechnik GmbH";
    // The first name part is empty here, so the expected name starts with the joining blank.
    QTest::newRow("delivery without customer")
            << 4 << "REP.-NR.: 4 (REP.-NR.2: R00004)"
            << "Wartung" << true << false << " Baustelle Hafencity";
}

void tst_WerkstattDetail::cardShowsTheOrder()
{
    QFETCH(int, repnr);
    QFETCH(QString, header);
    QFETCH(QString, repart);
    QFETCH(bool, delivery);
    QFETCH(bool, deliveryCustomer);
    QFETCH(QString, deliveryName);
    TWerkstattDetailFr *card = Card(repnr);
    QVERIFY(card);
    QVERIFY(fworld->Idle());
    QCOMPARE(card->HeaderText(), header);
    QCOMPARE(card->RowDetail(QStringLiteral("lbiRepArt")), repart);
    QCOMPARE(card->RowVisible(QStringLiteral("Lieferadresse")), delivery);
    // isVisibleTo(card) asks whether the button would show if the card did, so the answer does not
    // depend on the card being on screen.
    QCOMPARE(card->btnLAKundenDetail->isVisibleTo(card), deliveryCustomer);
    // The name is already filled in while its row is still folded away, so it can be compared
    // before the header is tapped.
    QCOMPARE(card->RowDetail(QStringLiteral("lbiLAName")), deliveryName);
    // The delivery rows open with their header.
    QVERIFY(!card->RowVisible(QStringLiteral("lbiLAName")));
    if (delivery) {
        card->RowTapped(card->Row(QStringLiteral("Lieferadresse")));
        QVERIFY(card->RowVisible(QStringLiteral("lbiLAName")));
        QVERIFY(card->RowVisible(QStringLiteral("lbiLATelefon2")));
        // The 29 characters arrive whole.
        QCOMPARE(card->vtData.FieldByName(QStringLiteral("LA_name")).AsString().size(),
                 deliveryCustomer ? 29 : 19);
        fworld->Grab(QStringLiteral("werkstatt-karte"));
    }
    // Loaded again, the header stays as it was.
    card->LoadData();
    QVERIFY(fworld->Idle());
    QCOMPARE(card->HeaderText(), header);
    QCOMPARE(card->RowDetail(QStringLiteral("lbiRepArt")), repart);
}

void tst_WerkstattDetail::documentsAreListedAndJoined()
{
    TWerkstattDetailFr *card = Card(3);
    QVERIFY(fworld->Idle());
    QCOMPARE(card->CSBelege->ItemsCount(), 2);
    QCOMPARE(card->RowDetail(QStringLiteral("lbiFakturierung")),
             card->CSBelege->GetAllStringValues().join(QStringLiteral(", ")));
    // Rules out that the comparison above passed on two empty texts: with two documents the
    // separator has to appear.
    QVERIFY(card->RowDetail(QStringLiteral("lbiFakturierung")).contains(QStringLiteral(", ")));
    card->RowTapped(card->Row(QStringLiteral("lbiFakturierung")));
    QCOMPARE(card->tcMain->currentWidget(), card->tiBeleg);

    TWerkstattDetailFr *other = Card(5);
    QVERIFY(fworld->Idle());
    QCOMPARE(other->CSBelege->ItemsCount(), 0);
    QCOMPARE(other->RowDetail(QStringLiteral("lbiFakturierung")), QString());
}

void tst_WerkstattDetail::backWalksTheTabsBeforeClosing()
{
    TWerkstattDetailFr *card = Card(10);
    QVERIFY(fworld->Idle());
    // Start two levels deep: the second inner tab inside the devices tab.
    card->tcMain->setCurrentWidget(card->tiGeraete);
    card->tcGeraeteInner->setCurrentWidget(card->tiGeraeteSub2);
    QStringList walk;
    for (int step = 0; step < 3; ++step) {
        // Both flags start at the opposite of what the first steps expect, so the card has to set
        // them itself. closeMe must come back false at every step, even the last.
        bool handled = false, closeMe = true;
        card->BackButtonClicked(handled, closeMe);
        QVERIFY(!closeMe);
        // The inner tab is tested first, so leaving the main tab while the inner one still stands
        // on sub2 would be recorded as "sub2" and fail. Expected: step one leaves sub2 but stays
        // on tiGeraete ("sub1"), step two leaves tiGeraete ("main"), and step three finds nothing
        // to walk back and leaves handled false ("close").
        walk << (handled ? card->tcGeraeteInner->currentWidget() == card->tiGeraeteSub2
                                   ? QStringLiteral("sub2")
                           : card->tcMain->currentWidget() == card->tiGeraete
                                   ? QStringLiteral("sub1")
                                   : QStringLiteral("main")
                         : QStringLiteral("close"));
    }
    QCOMPARE(walk, QStringList({"sub1", "main", "close"}));
}

void tst_WerkstattDetail::statusRowOpensTheHistory()
{
    // The server is shared by all tests, so its log is emptied to keep the StatusList count below
    // to this test's own calls.
    fserver->ClearLog();
    TWerkstattStatusListFr *history = History(6);
    QVERIFY(history);
    QVERIFY(fworld->Idle());
    QStringList headers;
    for (int i = 0; i < history->gridData->ColumnCount(); ++i)
        headers << history->gridData->Column(i).Name;
    QCOMPARE(headers, QStringList({"Status", "Datum", "Info", "Personal", "SMS", "Text",
                                   "Verweildauer", "Max. Restverweildauer", "Max. Verweildauer",
                                   "Arbeitsplatz", "Benutzer", "Statusnr."}));
    const int rows = history->VirtualTable1.RecordCount();
    // At least two rows, so that the first and the last row checked below are different ones.
    QVERIFY(rows >= 2);
    // The dots stand exactly on the rows whose customer was told.
    for (int r = 1; r <= rows; ++r) {
        // Records count from 1. The table must stand on record r before its field is read for the
        // comparison.
        history->VirtualTable1.SetRecNo(r);
        QCOMPARE(history->ShowsSmsDot(r),
                 history->VirtualTable1.FieldByName(QStringLiteral("SMSBenachrichtigt"))
                         .AsBoolean());
    }
    // The loop alone would also pass if no row had a dot; these checks demand one row with and one
    // without. Row 0 lies before the first record and must have none.
    QVERIFY(history->ShowsSmsDot(rows));
    QVERIFY(!history->ShowsSmsDot(1));
    QVERIFY(!history->ShowsSmsDot(0));
    // Scrolling to the end is what would make a paged list fetch more; one StatusList call in
    // total shows that everything came at once.
    history->gridData->scrollToBottom();
    QApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("StatusList")).size(), 1);
    fworld->Grab(QStringLiteral("werkstatt-statusverlauf"));
}

void tst_WerkstattDetail::historyWithoutEntriesShowsItsHeaders()
{
    TWerkstattStatusListFr *history = History(450);
    QVERIFY(history);
    QVERIFY(fworld->Idle());
    QCOMPARE(history->VirtualTable1.RecordCount(), 0);
    QCOMPARE(history->gridData->ColumnCount(), 12);
    // Row 0 of the grid is the header row and the column comes first in the call: column 4,
    // counted from 0, is "SMS".
    QCOMPARE(history->gridData->CellText(4, 0), QStringLiteral("SMS"));
}

void tst_WerkstattDetail::runningTimesOpenWorkingTimeOrCard()
{
    auto *zeiten = qobject_cast<TRauftragZeitenFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TRauftragZeitenFr"), [](TServicesFr *s) {
                qobject_cast<TRauftragZeitenFr *>(s)->Init();
            }));
    QVERIFY(zeiten);
    QVERIFY(fworld->Idle());
    QCOMPARE(zeiten->FrameCaption(), QStringLiteral("Repar.-Auftr. Zeiten"));
    // Two people on order 7, one of them in a mode without a name.
    QList<int> onSeven;
    for (int i = 0; i < zeiten->ListView1->ItemCount(); ++i)
        if (zeiten->ListView1->ItemData(i, QStringLiteral("nr")).toInt() == 7)
            onSeven << i;
    QCOMPARE(onSeven.size(), 2);
    QStringList seconds;
    // Keeps everything after the first line break of the detail text. The order of the two
    // bookings is not assumed, so both texts are looked up in the list. The nameless mode leaves
    // two parts, "7, Fehlersuche", where the other has three.
    for (int i : onSeven)
        seconds << zeiten->ListView1->ItemData(i, QStringLiteral("Detail"))
                           .toString()
                           .section(QStringLiteral("\r\n"), 1);
    QVERIFY2(seconds.contains(QStringLiteral("7, Fehlersuche")), qPrintable(seconds.join('|')));
    QVERIFY2(seconds.contains(QStringLiteral("7, Reparatur, Normal")),
             qPrintable(seconds.join('|')));
    fworld->Grab(QStringLiteral("werkstatt-zeiten"));
    const int width = zeiten->ListView1->viewport()->width();
    // At the right edge: the working time of the order, for its customer.
    zeiten->ItemTapped(onSeven[0], width - 10);
    fworld->Release();
    auto *standIn = dynamic_cast<TWorkingTimeStandIn *>(fworld->Current());
    QVERIFY(standIn);
    QCOMPARE(standIn->started, QStringLiteral("Init(7, 20007, 0)"));
    // The working time is closed again so that the second tap starts from the list.
    TServicesFr::Host().CloseFree();
    fworld->Release();
    // On the text: the order's card.
    zeiten->ItemTapped(onSeven[0], 20);
    QVERIFY(fworld->Idle());
    auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
    QVERIFY(card);
    QCOMPARE(card->vtData.FieldByName(QStringLiteral("repnr")).AsInteger(), 7);
    // One of the two bookings ends while the card is open: back from the card the list is read
    // again and no longer offers it.
    {
        // A named connection leaves the default one alone. The inner block matters: db and q must
        // be gone before removeDatabase(), or Qt warns that the connection is still in use.
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zeiten"));
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        // min(nr) picks exactly one of the open bookings, and any value in ende takes it out of
        // those with ende IS NULL. The other one stays open, which gives the count of 1 at the
        // end.
        QVERIFY(q.exec(QStringLiteral(
                "UPDATE werkstatt_zeiten SET ende = beginn + 0.01 WHERE nr = (SELECT min(nr) FROM "
                "werkstatt_zeiten WHERE repnr = 7 AND ende IS NULL)")));
        // Without an open booking the subquery yields NULL, no row matches, and the test stops
        // here instead of failing later for a less obvious reason.
        QCOMPARE(q.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("zeiten"));
    TServicesFr::Host().CloseFree();
    QVERIFY(fworld->Idle());
    // The same frame object comes back, not a new one, so the zeiten pointer may still be used
    // below.
    QCOMPARE(fworld->Current(), zeiten);
    int stillOnSeven = 0;
    // Each comparison adds 0 or 1, so the sum is the number of entries for order 7.
    for (int i = 0; i < zeiten->ListView1->ItemCount(); ++i)
        stillOnSeven += zeiten->ListView1->ItemData(i, QStringLiteral("nr")).toInt() == 7;
    QCOMPARE(stillOnSeven, 1);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VELKORA_TEST_MAIN(tst_WerkstattDetail)
#include "tst_WerkstattDetail.moc"
