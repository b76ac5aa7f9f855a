/*
 * Runs goods issue from the input of a document number to the finished booking and checks screens,
 * server calls and stored data. The issue screen loads the document's lines into its table; its
 * issue button leads through the serial frame for lines that need serials, then the EAN check,
 * then the completion dialog, whose OK books. Tests walk this path as far as they need, or open a
 * single dialog directly. The world is new for each test but the server and its database are
 * shared, so a booking stays visible to the tests that follow. What was stored is read through a
 * separate read-only connection.
 */
#include "LogisticsWorld.h"

#include "app/logistics/SerialNrWarenAusgabeFr.h"
#include "app/logistics/WarenAusgabeAMPruefungFr.h"
#include "app/logistics/WarenAusgabeAbschlussFr.h"
#include "app/logistics/WarenAusgabeFr.h"
#include "app/logistics/WarenAusgabeRules.h"
#include "doors/sales/SalesDoor.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/SignatureFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// Stands in for the sales area's document search under its door name: remembers the preset it
// was asked for and hands over a document when the test picks one.
class TBelegSucheStandIn : public TServicesFr, public IRechSuche
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
    void SearchMine() override {}
    // Records that the preset for goods issue was requested; the other ways to start a search
    // leave the flag alone.
    void Search4Warenausgabe() override { fpreset = true; }
    QDate GetDate() const override { return {}; }
    // Reports no data, so a document can reach the goods-issue screen only through Pick.
    bool TryGetData(MemTable *&, int &) override { return false; }
    bool TryGetData(QString &, int &) override { return false; }
    void Init(const QList<TBelegeItem> &) override {}
    void SetOnSelectedItem(TOnSelectedItem event) override { fselected = std::move(event); }
    void SetOnButtonClicked(TOnButtonClicked) override {}
    void SetOnCreateNewBeleg(TOnCreateNewBeleg) override {}

    // Needs a handler from SetOnSelectedItem first. It only calls that handler, so closing the
    // search is the handler's work, which the test relies on.
    void Pick(int rechnr) { fselected(this, rechnr); }
    bool fpreset = false;

private:
    TOnSelectedItem fselected;
};

// Goods issue on the logged-in shell against the reference server's sample documents:
// 970001 marked done with a piece open; 970002 with a line not released; 970003 fourteen IMEI
// phones (article 109001, duty 2, twenty IMEIs in stock); 970004 a duty-1 line (100007), a line for
// delivery, a pick-up line left out of the EAN check and a plain pick-up line of three; 970005 one
// article with a shelf label; the pick-up "ABH-4711" of which picking run 910 put aside one of two
// dishwashers and two of three shelf parts. The server asks for the EAN check. Prefixes: "AB",
// "VA-", "B", "12". The tests that book come last, on documents no earlier test reads.
class tst_WarenAusgabe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startQuantityRoundsHalfToEven_data();
    void startQuantityRoundsHalfToEven();
    void documentInput_data();
    void documentInput();
    void onlyTheNewestLoadFillsTheScreen();
    void linesStartAndShow();
    void quantityChange_data();
    void quantityChange();
    void shelfLabelButtonFollowsTheDocument();
    void documentSearchOffersItsPick();
    void issueIsRefused_data();
    void issueIsRefused();
    void checkLeavesOutDeliveryAndUnflaggedLines();
    void emptyCheckPasses();
    void preferencesBelongToTheDevice();
    void screenshots();
    void fourteenImeisAreIssuedWholeAndOnce();
    void failedBookingMayBeRepeatedAndPrintsAndSigns();

private:
    TWarenAusgabeFr *OpenScreen();
    bool Load(TWarenAusgabeFr *screen, const QString &input);
    int PickupRechnr();
    QSqlQuery Query(const QString &sql);
    void ScanAll(TWarenAusgabeAMPruefungFr *check, const QString &ean, int times);
    // Runs the issue of a loaded document without serial lines up to the completion dialog.
    TWarenAusgabeAbschlussFr *UpToCompletion(TWarenAusgabeFr *screen);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
};

void tst_WarenAusgabe::initTestCase()
{
    // One server for all tests: a document booked in one test stays booked in the next.
    fserver = std::make_unique<TRefServer>();
}

void tst_WarenAusgabe::init()
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, QStringLiteral("anna"),
                                              QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
}

void tst_WarenAusgabe::cleanup()
{
    fworld.reset();
    fserver->ClearFaults();
}

TWarenAusgabeFr *tst_WarenAusgabe::OpenScreen()
{
    // Opens the screen with no document; the picking case in quantityChange uses the other Init,
    // with document and picking run.
    auto *screen = fworld->Open<TWarenAusgabeFr>(kWarenAusgabeScreen.ClassName(),
                                                 [](TWarenAusgabeFr &s) { s.Init(); });
    fworld->Idle();
    return screen;
}

bool tst_WarenAusgabe::Load(TWarenAusgabeFr *screen, const QString &input)
{
    // True means that the input was handled, not that a document was found: documentInput expects
    // true for "Müll" as well.
    return fworld->Enter(screen->edtInput, input);
}

QSqlQuery tst_WarenAusgabe::Query(const QString &sql)
{
    const QString name = QStringLiteral("tst_WarenAusgabe");
    // The named connection is opened once and then reused by later calls, also from other tests.
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        // Read-only, so that a query here cannot change the database the server works on.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    QSqlQuery q(QSqlDatabase::database(name));
    q.exec(sql);
    // The result already stands on its first row, so callers read value() at once. To walk through
    // several rows they need do/while, as a plain while (next()) would skip the first. With no
    // row, value() is invalid and converts to 0 or an empty string.
    q.next();
    return q;
}

int tst_WarenAusgabe::PickupRechnr()
{
    // The number is looked up by the external one instead of being written out. Without a match
    // the result is 0, which the caller rules out with rechnr > 0.
    return Query(QStringLiteral("SELECT rechnr FROM belege WHERE extbelegnr = 'ABH-4711'"))
            .value(0)
            .toInt();
}

void tst_WarenAusgabe::ScanAll(TWarenAusgabeAMPruefungFr *check, const QString &ean, int times)
{
    // A failing QVERIFY leaves only this helper: the test is marked as failed, but its caller goes
    // on.
    for (int i = 0; i < times; ++i)
        QVERIFY(fworld->Enter(check->edtEAN, ean));
}

TWarenAusgabeAbschlussFr *tst_WarenAusgabe::UpToCompletion(TWarenAusgabeFr *screen)
{
    // EAN and quantity come from the table's current record and are read before the click. That
    // covers a document with one article, such as 970005; further articles would stay unscanned
    // and the check would not let OK through.
    const QString ean = screen->vtArtikel.FieldByName(QStringLiteral("ean")).AsString();
    const int times = int(screen->vtArtikel.FieldByName(QStringLiteral("liefermenge")).AsFloat());
    screen->btnAusgabe->click();
    auto *check = fworld->Current<TWarenAusgabeAMPruefungFr>();
    // Null when something other than the EAN check comes up, for instance the serial frame for a
    // line that needs serials.
    if (!check)
        return nullptr;
    ScanAll(check, ean, times);
    check->btnOK->click();
    fworld->Tick();
    return fworld->Current<TWarenAusgabeAbschlussFr>();
}

// --- Rules ---------------------------------------------------------------------------------------

void tst_WarenAusgabe::startQuantityRoundsHalfToEven_data()
{
    QTest::addColumn<int>("lieferart");
    QTest::addColumn<double>("open");
    QTest::addColumn<double>("start");
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding halves
    // upwards would give 3, 4 and 1, so the 2.5 and 0.5 rows are the ones that tell the two apart.
    QTest::newRow("pick-up 2.5") << 1 << 2.5 << 2.0;
    QTest::newRow("pick-up 3.5") << 1 << 3.5 << 4.0;
    QTest::newRow("pick-up 0.5") << 1 << 0.5 << 0.0;
    QTest::newRow("pick-up 2.6") << 1 << 2.6 << 3.0;
    // Only kind 1 starts with the open quantity; kinds 2 and 0 start at 0 whatever is open.
    QTest::newRow("delivery") << 2 << 3.0 << 0.0;
    QTest::newRow("take-away") << 0 << 1.0 << 0.0;
}

void tst_WarenAusgabe::startQuantityRoundsHalfToEven()
{
    QFETCH(int, lieferart);
    QFETCH(double, open);
    QFETCH(double, start);
    // QCOMPARE allows doubles a small relative difference, but against an expected 0.0 nothing
    // except zero passes.
    QCOMPARE(WarenAusgabeRules::StartLiefermenge(lieferart, open), start);
}

// --- Document input ------------------------------------------------------------------------------

void tst_WarenAusgabe::documentInput_data()
{
    // "rechnr" is the number the screen holds afterwards, "lines" the rows in table and list, and
    // "header" a text the document label must contain.
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("rechnr");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("message");

    const QString error = QStringLiteral("Bitte geben Sie eine gültige Rechnungsnummer ein!");
    // Each row starts with 970005 loaded (one line).
    QTest::newRow("number") << "970004" << 970004 << 4 << "970004"
                            << "";
    QTest::newRow("prefix") << "AB970004" << 970004 << 4 << "970004"
                            << "";
    QTest::newRow("prefix inside another") << "B970004" << 970004 << 4 << "970004"
                                           << "";
    // The input is a number as it stands, so it is taken whole; cutting off "12" would have loaded
    // 970004 with four lines. No such document exists, so the list is empty and the label still
    // names 970005.
    QTest::newRow("whole number before the prefix 12") << "12970004" << 12970004 << 0 << "970005"
                                                       << "";
    // "AB" counts only at the start of the input. When nothing fits, the screen keeps the number
    // 970005 but its lines are cleared all the same.
    QTest::newRow("prefix not at the start: the next one is tried, none fits")
            << "XAB970004" << 970005 << 0 << "970005" << error;
    QTest::newRow("garbage keeps the header") << "Müll" << 970005 << 0 << "970005" << error;
    QTest::newRow("unknown number: empty, no message") << "999999" << 999999 << 0 << "970005"
                                                       << "";
}

void tst_WarenAusgabe::documentInput()
{
    QFETCH(QString, input);
    QFETCH(int, rechnr);
    QFETCH(int, lines);
    QFETCH(QString, header);
    QFETCH(QString, message);

    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    // A document with one line is loaded first, so that a leftover line, number or label can be
    // told from a fresh result.
    QVERIFY(Load(screen, QStringLiteral("970005")));
    QCOMPARE(screen->vtArtikel.RecordCount(), 1);
    QVERIFY(Load(screen, input));
    QCOMPARE(screen->RechNr(), rechnr);
    QCOMPARE(screen->vtArtikel.RecordCount(), lines);
    // The list view has to follow the table in each case, also when the table is emptied.
    QCOMPARE(screen->lvArtikels->ItemCount(), lines);
    QVERIFY2(screen->lblBeleg->text().contains(header), qPrintable(screen->lblBeleg->text()));
    QCOMPARE(fworld->DialogText(), message);
    // The field is cleared after a refused input too, ready for the next one.
    QVERIFY(screen->edtInput->text().isEmpty());
}

// The first document's answer comes late: the second document stays on the screen.
void tst_WarenAusgabe::onlyTheNewestLoadFillsTheScreen()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    // "match" limits the delay to the call for 970004, so the answer for 970005 overtakes it.
    fserver->AddFault({{"method", "Artikel"}, {"match", "970004"}, {"delayMs", 1500}});
    screen->edtInput->setText(QStringLiteral("970004"));
    // ParseInput is called directly because Load would wait for the answer, and the two loads
    // would no longer overlap.
    screen->ParseInput();
    screen->edtInput->setText(QStringLiteral("970005"));
    screen->ParseInput();
    QVERIFY(fworld->Idle());
    // Both calls reached the server, so the older answer did arrive and has to be dropped at that
    // point.
    QCOMPARE(fserver->LogOf(QStringLiteral("Artikel")).size(), 2);
    QCOMPARE(screen->RechNr(), 970005);
    QCOMPARE(screen->vtArtikel.RecordCount(), 1);
    // Label and row count could be right by chance; the line's own document number proves where it
    // came from.
    QCOMPARE(screen->vtArtikel.FieldByName(QStringLiteral("rechnr")).AsInteger(), 970005);
    QVERIFY(screen->lblBeleg->text().contains(QStringLiteral("970005")));
}

void tst_WarenAusgabe::linesStartAndShow()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(Load(screen, QStringLiteral("970004")));
    // The expected date is worked out from today, three days back, because the sample document's
    // date moves with the day of the run.
    QCOMPARE(screen->lblBeleg->text(),
             QStringLiteral("Reservierung - 970004 - ")
                     + QDate::currentDate().addDays(-3).toString(QStringLiteral("dd.MM.yyyy")));
    QVERIFY(!screen->lblName->text().isEmpty());
    QVERIFY(!screen->imgState->pixmap().isNull());
    // Pick-up lines start with what is open, the delivery line with 0; colours follow.
    const QStringList menge{"1", "0", "2", "3"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(screen->ItemMenge(i), menge[i]);
    QCOMPARE(screen->ItemTextColor(0), Style::Palette().text);
    // The delivery line, with quantity 0, is grey, while the first pick-up line has the palette's
    // text colour.
    QCOMPARE(screen->ItemTextColor(1), QColor::fromRgba(0xFFA9A9A9));
    // List rows count from 0 and table records from 1: both checks mean the first line.
    QCOMPARE(screen->lvArtikels->SelectedIndex(), 0);
    QCOMPARE(screen->vtArtikel.RecNo(), 1);
    // The table has the 24 columns in the order in which it is sent.
    QCOMPARE(screen->vtArtikel.FieldNames(),
             (QStringList{"artnr",        "artbez",        "rechnr",
                          "nr",           "ofabgangmenge", "komm_menge",
                          "lieferart",    "redatzeit",     "personalname",
                          "erledigt",     "sernr",         "sernrmenge",
                          "menge",        "ean",           "bestand",
                          "komplettname", "sernrrequired", "ausgabefreigabe",
                          "fakturiert",   "liefermenge",   "art",
                          "filiale",      "lager",         "menspeichern"}));
}

void tst_WarenAusgabe::quantityChange_data()
{
    // An empty "typed" means that no popup may open for the line; "menge" is the quantity shown
    // afterwards.
    QTest::addColumn<bool>("picking");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("message");

    // 970004: line 1 for delivery; line 3 three open.
    QTest::newRow("not for pick-up") << false << 1 << ""
                                     << "0"
                                     << "Artikel steht nicht auf Abholung.";
    // Three are open, so 4 is refused with a message and the 3 stays; the 2 in the next row is
    // taken.
    QTest::newRow("above what is open") << false << 3 << "4"
                                        << "3"
                                        << "Ausgabemenge ist zu hoch.";
    QTest::newRow("within what is open") << false << 3 << "2"
                                         << "2"
                                         << "";
    // "1,5" is dropped without a message and the quantity stays at 3.
    QTest::newRow("no whole number") << false << 3 << "1,5"
                                     << "3"
                                     << "";
    // ABH-4711 from picking run 910: line 1 three open, two picked.
    QTest::newRow("picking: equal to what was picked") << true << 1 << "2"
                                                       << "3"
                                                       << "";
    QTest::newRow("picking: above what was picked") << true << 1 << "5"
                                                    << "5"
                                                    << "";
}

void tst_WarenAusgabe::quantityChange()
{
    QFETCH(bool, picking);
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, menge);
    QFETCH(QString, message);

    TWarenAusgabeFr *screen = nullptr;
    if (picking) {
        const int rechnr = PickupRechnr();
        QVERIFY(rechnr > 0);
        // This Init gets the document together with the picking run and starts the load itself, so
        // there is nothing to type and waiting for Idle is enough.
        screen = fworld->Open<TWarenAusgabeFr>(
                kWarenAusgabeScreen.ClassName(),
                [rechnr](TWarenAusgabeFr &s) { s.Init(rechnr, 910); });
        QVERIFY(fworld->Idle());
        QCOMPARE(screen->KommissionNr().toInt(), 910);
    } else {
        screen = OpenScreen();
        QVERIFY(Load(screen, QStringLiteral("970004")));
    }
    QVERIFY(screen);
    // The button works on the list's current row, so the line has to be chosen before the click.
    screen->lvArtikels->setCurrentIndex(screen->lvArtikels->model()->index(line, 0));
    screen->btnMenge->click();
    // The popup comes up only for a line whose quantity may be changed. Where it does open, the
    // row must have a text for it, so a popup for the delivery line fails the test here.
    if (TPopupEditF *popup = TPopupEditF::Current()) {
        QVERIFY(!typed.isEmpty());
        popup->Edit1->setText(typed);
        popup->ApplyClick();
    }
    QCOMPARE(screen->ItemMenge(line), menge);
    QCOMPARE(fworld->DialogText(), message);
}

void tst_WarenAusgabe::shelfLabelButtonFollowsTheDocument()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(screen->rctEPOP->isHidden());
    QVERIFY(Load(screen, QStringLiteral("970005")));
    QVERIFY(!screen->rctEPOP->isHidden());
    QVERIFY(screen->EPOPID() > 0);
    screen->rctEPOP->click();
    QVERIFY(fworld->Idle());
    const QStringList blinks = LoggedParams(*fserver, QStringLiteral("EPOP_Blink"));
    // The parameters are logged as a JSON array: for a label with the id 7 the entry would be
    // [7,10,""]. Comparing the whole list also proves that the click sent one call, not several.
    QCOMPARE(blinks, QStringList{QStringLiteral("[%1,10,\"\"]").arg(screen->EPOPID())});
    // A document without a shelf label hides the button again, so each load has to set it anew and
    // not only switch it on.
    QVERIFY(Load(screen, QStringLiteral("970003")));
    QVERIFY(screen->rctEPOP->isHidden());
}

// --- The issue -----------------------------------------------------------------------------------

// The document search belongs to the sales area: its button shows only where that area is
// there; a document picked in it closes it and is loaded.
void tst_WarenAusgabe::documentSearchOffersItsPick()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(screen->btnBelegSuche->isHidden());
    // The first screen is closed and released, so that the button is then judged on a screen
    // opened after the search was registered.
    TServicesFr::Host().CloseFree();
    fworld->Release();

    TScreenRegistry::Instance().RegisterStandIn<TBelegSucheStandIn>(kRechSucheScreen);
    screen = OpenScreen();
    const bool shown = !screen->btnBelegSuche->isHidden();
    screen->btnBelegSuche->click();
    auto *search = fworld->Current<TBelegSucheStandIn>();
    // The registry is one instance for the whole program, so the entry is taken out as soon as the
    // search is open and before the first check that can end the test.
    TScreenRegistry::Instance().Unregister(kRechSucheScreen.ClassName());
    QVERIFY(shown);
    QVERIFY(search);
    QVERIFY(search->fpreset);
    search->Pick(970004);
    // The same screen object is current again, not a new one, so the search was closed and the
    // document goes into the screen that asked for it.
    QCOMPARE(fworld->Current<TWarenAusgabeFr>(), screen);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->RechNr(), 970004);
    QCOMPARE(screen->vtArtikel.RecordCount(), 4);
    QVERIFY(screen->edtInput->text().isEmpty());
}

void tst_WarenAusgabe::issueIsRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("done") << "970001"
                          << "Dieser Beleg ist schon vollständig erledigt.";
    QTest::newRow("not released") << "970002"
                                  << "Es liegt keine Ausgabefreigabe für alle Artikel vor.";
    // With no document the click does nothing visible: no message, no next screen, no call.
    QTest::newRow("nothing loaded") << ""
                                    << "";
}

void tst_WarenAusgabe::issueIsRefused()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    if (!input.isEmpty())
        QVERIFY(Load(screen, input));
    screen->btnAusgabe->click();
    fworld->Tick();
    QCOMPARE(fworld->DialogText(), message);
    QCOMPARE(fworld->Current<TWarenAusgabeFr>(), screen);
    // Waits before the log is read, so that a booking sent late would still be counted.
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("Ausgeben")).size(), 0);
}

// 970004: the duty-1 line asks its serial first; the check then lists only the pick-up lines that
// take part in it.
void tst_WarenAusgabe::checkLeavesOutDeliveryAndUnflaggedLines()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(Load(screen, QStringLiteral("970004")));
    // The serial frame comes before the EAN check, so the check is not current until the serial
    // has been applied.
    screen->btnAusgabe->click();
    auto *serials = fworld->Current<TSerialNrWarenAusgabeFr>();
    QVERIFY(serials);
    QVERIFY(fworld->Idle());
    QCOMPARE(serials->Menge(), 1);
    QCOMPARE(serials->RelatedProduct().artnr.toInt(), 100007);
    QVERIFY(fworld->Enter(serials->ENewSerNr, QStringLiteral("SN100007-1")));
    serials->btnUebernehmen->click();
    fworld->Tick();
    // The screen collects the serials of all lines itself; the frame is only the input for one
    // line.
    QCOMPARE(screen->SerNrs().size(), size_t(1));
    QCOMPARE(screen->SerNrs().front().sernr, QStringLiteral("SN100007-1"));

    auto *check = fworld->Current<TWarenAusgabeAMPruefungFr>();
    QVERIFY(check);
    // Two of the four lines are left. The delivery line and the pick-up line that is not flagged
    // for the check are missing.
    QCOMPARE(check->VirtualTable1.RecordCount(), 2);
    check->VirtualTable1.First();
    QCOMPARE(check->VirtualTable1.FieldByName(QStringLiteral("artnr")).AsInteger(), 100007);
    check->VirtualTable1.Next();
    QCOMPARE(check->VirtualTable1.FieldByName(QStringLiteral("artnr")).AsInteger(), 100006);
    // The amount to scan is the line's issue quantity, here the three that are open.
    QCOMPARE(check->VirtualTable1.FieldByName(QStringLiteral("sollmenge")).AsInteger(), 3);

    // Nothing has been scanned yet, so OK must not finish the check.
    check->btnOK->click();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Sie müssen erst alle EANs erfolgreich scannen."));
    // The message is answered first, so that the next dialog text belongs to the wrong EAN.
    fworld->AnswerMessage();
    QVERIFY(fworld->Enter(check->edtEAN, QStringLiteral("0000000000000")));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Falsche EAN"));
    fworld->AnswerMessage();

    // Abbrechen returns to the screen with the document and the serials kept.
    check->btnAbbrechen->click();
    fworld->Release();
    QCOMPARE(fworld->Current<TWarenAusgabeFr>(), screen);
    QCOMPARE(screen->vtArtikel.RecordCount(), 4);
    QCOMPARE(screen->SerNrs().size(), size_t(1));
}

void tst_WarenAusgabe::emptyCheckPasses()
{
    auto *check
            = fworld->Open<TWarenAusgabeAMPruefungFr>(QStringLiteral("TWarenAusgabeAMPruefungFr"));
    QVERIFY(check);
    MemTable lines;
    WarenAusgabeRules::DefineLineTable(lines);
    // The one line is for pick-up and has quantity 2, but menspeichern is false. It is left out,
    // the check has no rows, and OK finishes at once instead of asking for scans.
    lines.Append();
    lines.FieldByName(QStringLiteral("lieferart")).SetAsInteger(1);
    lines.FieldByName(QStringLiteral("menspeichern")).SetAsBoolean(false);
    lines.FieldByName(QStringLiteral("liefermenge")).SetAsFloat(2);
    lines.Post();
    check->Init(lines);
    int finished = 0;
    check->SetOnFinished([&finished](QObject *) { ++finished; });
    check->btnOK->click();
    QCOMPARE(finished, 1);
    QCOMPARE(fworld->DialogText(), QString());
}

// The toggles come from the store; "OK" stores all three values and always books the automatic
// issue. The next start sees the same preferences, whoever logs in.
void tst_WarenAusgabe::preferencesBelongToTheDevice()
{
    // Starts from a value other than 0, so that the 0 after OK proves that the dialog wrote it and
    // did not just leave it.
    fworld->store.SetAusgabeArt(3);
    auto *dialog
            = fworld->Open<TWarenAusgabeAbschlussFr>(QStringLiteral("TWarenAusgabeAbschlussFr"));
    QVERIFY(dialog);
    QVERIFY(!dialog->ShouldPrint());
    QVERIFY(!dialog->ShouldSign());
    dialog->rctAusdruck->click();
    QList<int> kinds;
    dialog->SetOnFinished([&kinds](TWareAusgabeArt art, bool print, bool sign) {
        // Noted before the checks, because a failing QVERIFY returns only from this lambda. That
        // the list holds a single 0 also shows that the handler ran once.
        kinds << int(art);
        QVERIFY(print);
        QVERIFY(!sign);
    });
    dialog->btnOK->click();
    QCOMPARE(kinds, QList<int>{0});
    QCOMPARE(fworld->store.AusgabeArt(), 0);

    // A store made anew on the same file reads them; its one row belongs to no login.
    {
        // The block ends the second store and its query before the next dialog is opened.
        TWarenAusgabeSettingsDM again;
        QVERIFY(again.ShouldPrint());
        QVERIFY(!again.ShouldSign());
        QSqlQuery rows(again.Connection());
        QVERIFY(rows.exec(QStringLiteral("SELECT \"user\", ausgabeart FROM warenausgabesettings")));
        QVERIFY(rows.next());
        // The row carries a fixed name and not anna, who is logged in. That the second next()
        // fails proves there is no row beside it.
        QCOMPARE(rows.value(0).toString(), QStringLiteral("zoq"));
        QCOMPARE(rows.value(1).toInt(), 0);
        QVERIFY(!rows.next());
    }
    // A new dialog takes its toggles from the store: print was switched on and saved by OK above,
    // signature was left off.
    auto *next = fworld->Open<TWarenAusgabeAbschlussFr>(QStringLiteral("TWarenAusgabeAbschlussFr"));
    QVERIFY(next);
    QVERIFY(next->ShouldPrint());
    QVERIFY(!next->ShouldSign());
}

void tst_WarenAusgabe::screenshots()
{
    // One narrow upright and one wide window; the whole path is walked again for each, as the
    // screens are closed at the end of a round.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TWarenAusgabeFr *screen = OpenScreen();
        QVERIFY(screen);
        QVERIFY(Load(screen, QStringLiteral("970004")));
        const auto grab = [&](const QString &name) {
            // A failing QVERIFY returns from the lambda only, so the remaining pictures are still
            // taken.
            QVERIFY(fworld->SaveGrab(name, size));
        };
        grab(QStringLiteral("warenausgabe"));
        screen->btnAusgabe->click();
        auto *serials = fworld->Current<TSerialNrWarenAusgabeFr>();
        QVERIFY(serials);
        QVERIFY(fworld->Idle());
        QVERIFY(fworld->Enter(serials->ENewSerNr, QStringLiteral("SN100007-1")));
        grab(QStringLiteral("seriennummern"));
        serials->btnUebernehmen->click();
        fworld->Tick();
        auto *check = fworld->Current<TWarenAusgabeAMPruefungFr>();
        QVERIFY(check);
        QVERIFY(fworld->Enter(check->edtEAN,
                              screen->vtArtikel.FieldByName(QStringLiteral("ean")).AsString()));
        grab(QStringLiteral("eanpruefung"));
        check->btnAbbrechen->click();
        fworld->Release();
        // The completion dialog is opened directly, without finishing the check. Its OK is never
        // clicked, so 970004 is not booked and the second round finds it unchanged.
        auto *dialog = fworld->Open<TWarenAusgabeAbschlussFr>(
                QStringLiteral("TWarenAusgabeAbschlussFr"));
        QVERIFY(dialog);
        dialog->rctAusdruck->click();
        grab(QStringLiteral("abschluss"));
        // Two frames are open, the completion dialog on top of the issue screen; each call closes
        // one.
        TServicesFr::Host().CloseFree();
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

// 970003: fourteen IMEIs, asked until all are there, checked by EAN, booked once however often
// "OK" is pressed, and stored whole.
void tst_WarenAusgabe::fourteenImeisAreIssuedWholeAndOnce()
{
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(Load(screen, QStringLiteral("970003")));
    QCOMPARE(screen->ItemMenge(0), QStringLiteral("14"));
    QStringList imeis;
    {
        QSqlQuery q = Query(
                QStringLiteral("SELECT sernr FROM sernr WHERE artnr = 109001 ORDER BY sernr"));
        // Query already stands on the first row, hence do/while. The order by sernr is needed
        // again for the comparison at the end.
        do
            imeis << q.value(0).toString();
        while (q.next());
    }
    QCOMPARE(imeis.size(), 20);

    // Three serials are too few: the frame comes again for the same line.
    screen->btnAusgabe->click();
    auto *first = fworld->Current<TSerialNrWarenAusgabeFr>();
    QVERIFY(first);
    QVERIFY(fworld->Idle());
    for (int i = 0; i < 3; ++i)
        QVERIFY(fworld->Enter(first->ENewSerNr, imeis[i]));
    first->btnUebernehmen->click();
    fworld->Release();
    auto *second = fworld->Current<TSerialNrWarenAusgabeFr>();
    QVERIFY(second);
    QVERIFY(second != first);
    // The second frame asks for all 14 and not for the missing 11: the three serials of the first
    // round are not carried over and are entered again below.
    QCOMPARE(second->Menge(), 14);
    QCOMPARE(second->RelatedProduct().artnr.toInt(), 109001);
    QVERIFY(fworld->Idle());
    for (int i = 0; i < 14; ++i)
        QVERIFY(fworld->Enter(second->ENewSerNr, imeis[i]));
    QCOMPARE(second->CounterText(), QStringLiteral("Ser.-Nr. / Menge    14/14"));
    second->btnUebernehmen->click();
    fworld->Release();

    // Scanning more often than the quantity keeps the article complete.
    auto *check = fworld->Current<TWarenAusgabeAMPruefungFr>();
    QVERIFY(check);
    ScanAll(check, QStringLiteral("4006381990011"), 15);
    check->VirtualTable1.First();
    // The count is not capped at the quantity: fifteen scans for fourteen phones give 15, and the
    // status stays at 2.
    QCOMPARE(check->VirtualTable1.FieldByName(QStringLiteral("menge")).AsInteger(), 15);
    QCOMPARE(check->VirtualTable1.FieldByName(QStringLiteral("status")).AsInteger(), 2);
    check->btnOK->click();
    fworld->Release();

    auto *dialog = fworld->Current<TWarenAusgabeAbschlussFr>();
    QVERIFY(dialog);
    // The booking takes 800 ms, which leaves it unanswered while OK is tried a second time.
    fserver->AddFault({{"method", "Ausgeben"}, {"delayMs", 800}});
    dialog->btnOK->click();
    QVERIFY(!dialog->btnOK->isEnabled());
    // click() has no effect on a disabled button, so the slot is called directly. This proves that
    // the dialog itself refuses a second booking and does not rely on the button.
    dialog->OKClick();
    QVERIFY(fworld->Idle());
    fworld->Release();
    const QStringList booked = LoggedParams(*fserver, QStringLiteral("Ausgeben"));
    QCOMPARE(booked.size(), 1);
    // The automatic issue of document 970003, whatever the device's preferences hold.
    QVERIFY2(booked.first().contains(QStringLiteral(",0,970003,")), qPrintable(booked.first()));
    // The booking answers with the number of the new note; the screen comes back emptied, ready
    // for the next document.
    QVERIFY(screen->NewRechNr() > 0);
    QCOMPARE(fworld->Current<TWarenAusgabeFr>(), screen);
    QCOMPARE(screen->vtArtikel.RecordCount(), 0);

    // The note holds all fourteen, each whole; six are left in stock.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sernr WHERE artnr = 109001"))
                     .value(0)
                     .toInt(),
             6);
    // The inner SELECT sorts, so that the joined text can be compared with the first fourteen of
    // imeis, which were read in the same order. One missing, doubled or shortened serial changes
    // the text.
    QSqlQuery serials = Query(QStringLiteral("SELECT group_concat(sernr, ',') FROM "
                                             "(SELECT sernr FROM belegsernr WHERE rechnr = %1 "
                                             "ORDER BY sernr)")
                                      .arg(screen->NewRechNr()));
    QCOMPARE(serials.value(0).toString(), imeis.mid(0, 14).join(QLatin1Char(',')));
}

// 970005: the first booking fails and "OK" works again; the second books with print and
// signature: the signature pad opens, the delivery note's PDF is fetched as "ID_<n>.pdf".
void tst_WarenAusgabe::failedBookingMayBeRepeatedAndPrintsAndSigns()
{
    QTemporaryDir documents;
    // Sends the PDF into a folder of this test. QTemporaryDir deletes that folder when the
    // function ends, so the setting must not outlast it and is changed again in the last line.
    TVelkoraFr::SetDocumentsFolderForTesting(documents.path());
    TWarenAusgabeFr *screen = OpenScreen();
    QVERIFY(screen);
    QVERIFY(Load(screen, QStringLiteral("970005")));
    TWarenAusgabeAbschlussFr *dialog = UpToCompletion(screen);
    QVERIFY(dialog);
    dialog->rctAusdruck->click();
    dialog->rctUnterschrift->click();

    // No "times" is given, and the fault hits one call: the first booking fails and the repeat
    // gets through.
    fserver->AddFault(
            {{"method", "Ausgeben"}, {"status", 500}, {"body", "{\"error\":\"kaputt\"}"}});
    dialog->btnOK->click();
    QVERIFY(fworld->Idle());
    // Only that there is a message is checked, not its wording.
    QVERIFY(!fworld->DialogText().isEmpty());
    fworld->AnswerMessage();
    // After the failure the same dialog is still open, its button works again and the line is
    // still loaded, so the repeat needs no new input.
    QCOMPARE(fworld->Current<TWarenAusgabeAbschlussFr>(), dialog);
    QVERIFY(dialog->btnOK->isEnabled());
    QCOMPARE(screen->vtArtikel.RecordCount(), 1);

    dialog->btnOK->click();
    QVERIFY(fworld->Idle());
    fworld->Release();
    // The failed call and the repeated one; the log counts calls whether or not they succeeded.
    QCOMPARE(fserver->LogOf(QStringLiteral("Ausgeben")).size(), 2);
    // The delivery note has a number of its own, and the print is asked for by this one, not by
    // 970005.
    const int note = screen->NewRechNr();
    QVERIFY(note > 0);
    QCOMPARE(screen->vtArtikel.RecordCount(), 0);
    // Answered calls only: a worker whose session went with the failed booking logs on again
    // before it calls.
    const QStringList prints = AnsweredParams(*fserver, QStringLiteral("Print2Pdf"));
    QCOMPARE(prints, QStringList{QStringLiteral("[%1]").arg(note)});
    // For a note 970123 the name would be ID_970123.pdf, in the temporary folder set above.
    const QString pdf = TVelkoraFr::GetSharedFilePath(QStringLiteral("ID_%1.pdf").arg(note));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(TPdfShownStandIn::Shown().last(), pdf);
    // The signature pad opened before the PDF.
    auto *pad = fworld->form->findChild<TSignatureFr *>();
    QVERIFY(pad);
    // Applying the pad sends the signature, even though no stroke was drawn here; one answered
    // call is expected.
    pad->Apply();
    QVERIFY(fworld->Idle());
    QCOMPARE(AnsweredParams(*fserver, QStringLiteral("SavePDFWithSignature")).size(), 1);
    fworld->Release();
    TVelkoraFr::SetDocumentsFolderForTesting(QString());
}

VELKORA_TEST_MAIN(tst_WarenAusgabe)
#include "tst_WarenAusgabe.moc"
