/*
 * Drives the serial-number frame and its goods-issue variant the way a user would and checks what
 * each shows and what it asks of the server. A test opens a frame, sets the related article, hands
 * over rows and a quantity through Init, then presses Enter or clicks. The outcome is read from
 * four places: the listed rows, the counter text, the message dialog and the server's call log.
 * One server serves the whole class, while the logged-in world is built anew for each test, so log
 * and faults have to be cleared between tests.
 */
#include "LogisticsWorld.h"

#include "api/ArtikelMethodsDMClient.h"
#include "app/logistics/SerialNrWarenAusgabeFr.h"
#include "datasnap/RestErrors.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "platform/MemTable.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The serial-number frame and its goods-issue variant, opened on the logged-in shell against the
// reference server. Article 109001 takes IMEIs (twenty in stock, 357144000000013 the first);
// 100004 keeps its serials from purchase to sale (SN100004-1 to -3); 100001 has none in stock.
class tst_SerialNrFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the _data slot first and then the slot of the same name once per row, with
    // init() and cleanup() around each row.
    void inputOfASerial_data();
    void inputOfASerial();
    void secondEnterWhileTheCheckRunsAddsOnce();
    void initAppendsAndTheListReadsBack();
    void abbrechenFiresOnCancelOrCloses();
    void generierenOnlyWithTheRightAndAnArticle_data();
    void generierenOnlyWithTheRightAndAnArticle();
    void generatingIsRefusedByTheServerWithoutTheRight();
    void goodsIssueChecksTheStock_data();
    void goodsIssueChecksTheStock();

private:
    TSerialNrFr *OpenFrame();
    QStringList Rows(const TSerialNrFr &frame) const;

    // The world is built on *fserver. Members are destroyed in reverse order, so this order of
    // declaration lets the world go before the server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
};

void tst_SerialNrFr::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_SerialNrFr::init()
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, QStringLiteral("anna"),
                                              QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    // Cleared after the login, so that the call counts in the tests do not include what logging in
    // sent.
    fserver->ClearLog();
}

void tst_SerialNrFr::cleanup()
{
    fworld.reset();
    // Faults sit on the shared server: one that is not used up would delay or break calls of the
    // next test.
    fserver->ClearFaults();
}

TSerialNrFr *tst_SerialNrFr::OpenFrame()
{
    // QVERIFY returns without a value and so cannot stand in a function with a result; checking
    // the pointer is left to the caller.
    auto *frame = fworld->Open<TSerialNrFr>(kSerialNrScreen.ClassName());
    fworld->Idle();
    return frame;
}

// "text" for a ticked row, "(text)" for an unticked one.
QStringList tst_SerialNrFr::Rows(const TSerialNrFr &frame) const
{
    QStringList rows;
    frame.ForeachSerialsDo([&rows](const QString &serial, bool ticked) {
        rows << (ticked ? serial : QLatin1Char('(') + serial + QLatin1Char(')'));
    });
    return rows;
}

// Enter in the frame's edit with rows already listed, with or without a related article.
void tst_SerialNrFr::inputOfASerial_data()
{
    // "rows" is the expected list in the notation of Rows(), "edit" the text left in the field,
    // and "imeiChecks" the number of IsCorrectIMEI calls, which shows whether the server was asked
    // at all.
    QTest::addColumn<int>("artnr");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("imeiChecks");

    // "sn-a" finds "SN-A": the row is ticked and keeps its own spelling, and as it is already
    // listed the server is not asked.
    QTest::newRow("listed in other case: ticked, nothing added")
            << 109001 << "sn-a" << QStringList{"SN-A", "(x)"} << ""
            << "" << 0;
    QTest::newRow("no article: added without asking")
            << 0 << "frei-1" << QStringList{"(SN-A)", "(x)", "frei-1"} << ""
            << "" << 0;
    QTest::newRow("refused IMEI keeps the input")
            << 109001 << "4711" << QStringList{"(SN-A)", "(x)"} << "4711"
            << "Seriennummer ist keine korrekte IMEI-Nr." << 1;
    QTest::newRow("correct IMEI added")
            << 109001 << "357144000000047" << QStringList{"(SN-A)", "(x)", "357144000000047"} << ""
            << "" << 1;
}

void tst_SerialNrFr::inputOfASerial()
{
    QFETCH(int, artnr);
    QFETCH(QString, input);
    QFETCH(QStringList, rows);
    QFETCH(QString, edit);
    QFETCH(QString, message);
    QFETCH(int, imeiChecks);

    TSerialNrFr *frame = OpenFrame();
    QVERIFY(frame);
    // 0 leaves the related product untouched, which is the case of a frame without an article.
    if (artnr)
        frame->RelatedProduct().artnr = artnr;
    // Both rows start unticked with quantity 2, so a tick in the result can only come from the
    // input.
    frame->Init({{QStringLiteral("SN-A"), false}, {QStringLiteral("x"), false}}, 2);
    QVERIFY(fworld->Enter(frame->ENewSerNr, input));
    QCOMPARE(Rows(*frame), rows);
    QCOMPARE(frame->ENewSerNr->text(), edit);
    QCOMPARE(fworld->DialogText(), message);
    QCOMPARE(fserver->LogOf(QStringLiteral("IsCorrectIMEI")).size(), imeiChecks);
    // The left figure counts ticked rows, not listed ones: after "sn-a" it is 1/2, after the
    // refused "4711" it stays 0/2 with two rows listed.
    QCOMPARE(frame->CounterText(),
             QStringLiteral("Ser.-Nr. / Menge    %1/2").arg(frame->ValidSerialsCount()));
}

// The user presses Enter twice before the server has answered: the serial is listed once.
void tst_SerialNrFr::secondEnterWhileTheCheckRunsAddsOnce()
{
    TSerialNrFr *frame = OpenFrame();
    QVERIFY(frame);
    frame->RelatedProduct().artnr = 109001;
    frame->Init({}, 1);
    // Both checks are held back for 600 ms, so the second DoInput runs while the first is still
    // unanswered.
    fserver->AddFault({{"method", "IsCorrectIMEI"}, {"delayMs", 600}, {"times", 2}});
    frame->ENewSerNr->setText(QStringLiteral("357144000000013"));
    frame->DoInput();
    frame->DoInput();
    QVERIFY(fworld->Idle());
    // Two checks went out but one row is listed, so the duplicate has to be caught when an answer
    // arrives; a look at the list before asking would find nothing yet.
    QCOMPARE(fserver->LogOf(QStringLiteral("IsCorrectIMEI")).size(), 2);
    QCOMPARE(Rows(*frame), QStringList{"357144000000013"});
    QCOMPARE(frame->CounterText(), QStringLiteral("Ser.-Nr. / Menge    1/1"));
}

void tst_SerialNrFr::initAppendsAndTheListReadsBack()
{
    TSerialNrFr *frame = OpenFrame();
    QVERIFY(frame);
    frame->Init({{QStringLiteral("A"), true}, {QStringLiteral("B"), false}}, 3);
    // The second Init adds its rows to the first but replaces the quantity: 4, not 3 + 4. With A
    // and C ticked the counter reads 2/4.
    frame->Init({{QStringLiteral("C"), true}}, 4);
    QCOMPARE(Rows(*frame), (QStringList{"A", "(B)", "C"}));
    QCOMPARE(frame->Menge(), 4);
    QCOMPARE(frame->CounterText(), QStringLiteral("Ser.-Nr. / Menge    2/4"));

    TArtikelItem position;
    // "ALT" must not survive the refill. With false only the ticked A and C go over, two entries;
    // with true the unticked B goes too, three entries with two selected. In both cases menge
    // becomes the ticked count 2 and not the frame's quantity 4.
    position.AddSerItem(QStringLiteral("ALT"), true);
    int menge = -1;
    frame->ReFillSers(position, menge, false);
    QCOMPARE(menge, 2);
    QCOMPARE(position.SerNrListCount(), 2);
    QCOMPARE(position.SelectedNumbersCount(), 2);
    frame->ReFillSers(position, menge, true);
    QCOMPARE(menge, 2);
    QCOMPARE(position.SerNrListCount(), 3);
    QCOMPARE(position.SelectedNumbersCount(), 2);

    // Unlike ReFillSers, ReFill keeps what the list held: D stays beside A, B and C, four in all.
    // The variant names the used ones only, so B is missing, and D comes last although it was
    // added first. menge counts the frame's own ticks, hence 2 and not 3.
    TSerNrList list;
    list.AddAndUse(QStringLiteral("D"));
    frame->ReFill(list, menge);
    QCOMPARE(menge, 2);
    QCOMPARE(list.Count(), 4);
    QCOMPARE(list.GetAsVariant().toStringList(), (QStringList{"A", "C", "D"}));

    // The table form empties the list and starts at the table's current record; Menge stays.
    MemTable table;
    table.AddField(QStringLiteral("nr"), FieldType::String);
    table.AddField(QStringLiteral("ok"), FieldType::Boolean);
    table.Open();
    table.AppendRecord({QStringLiteral("T1"), true});
    table.AppendRecord({QStringLiteral("T2"), false});
    table.AppendRecord({QStringLiteral("T3"), true});
    // Record numbers count from 1, so this stands on T2 and T1 is passed over.
    table.SetRecNo(2);
    frame->Init(table, QStringLiteral("nr"), QStringLiteral("ok"));
    QCOMPARE(Rows(*frame), (QStringList{"(T2)", "T3"}));
    QCOMPARE(frame->CounterText(), QStringLiteral("Ser.-Nr. / Menge    1/4"));
    QCOMPARE(frame->ValidSerialsCount(), 1);
}

void tst_SerialNrFr::abbrechenFiresOnCancelOrCloses()
{
    TSerialNrFr *frame = OpenFrame();
    QVERIFY(frame);
    int cancels = 0;
    // With a handler set, the button only calls it and the frame stays current. Once the handler
    // is taken away, the same click closes and frees the frame.
    frame->SetOnCancel([&cancels](QObject *) { ++cancels; });
    frame->btnAbbrechen->click();
    QCOMPARE(cancels, 1);
    QCOMPARE(TServicesFr::Host().CurrentFrame(), frame);

    frame->SetOnCancel({});
    // The frame pointer dangles after the next click; QPointer turns null when the object is
    // destroyed and can still be asked.
    QPointer<QObject> watched(frame);
    frame->btnAbbrechen->click();
    QVERIFY(fworld->Freed(watched));

    // The back button applies like "Übernehmen", and the frame's handler decides on closing.
    TSerialNrFr *again = OpenFrame();
    int applies = 0;
    again->SetOnApply([&applies](QObject *) { ++applies; });
    // closeMe starts as true, so the check below proves that the frame itself has set it to false.
    bool handled = false, closeMe = true;
    again->BackButtonClicked(handled, closeMe);
    QCOMPARE(applies, 1);
    QVERIFY(handled);
    QVERIFY(!closeMe);
}

void tst_SerialNrFr::generierenOnlyWithTheRightAndAnArticle_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("article");
    QTest::addColumn<bool>("shown");
    QTest::newRow("right and article") << "anna"
                                       << "anna123" << true << true;
    QTest::newRow("right, no article") << "anna"
                                       << "anna123" << false << false;
    QTest::newRow("no right") << "Jürgen/Lager"
                              << "p/ss wört" << true << false;
}

void tst_SerialNrFr::generierenOnlyWithTheRightAndAnArticle()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, article);
    QFETCH(bool, shown);
    // init() has already logged anna on. The old world is reset first, because a plain assignment
    // would build the new one while the old still exists.
    fworld.reset();
    fworld = std::make_unique<LogisticsWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);

    // The delay keeps the question about the right open while the button is looked at. OpenFrame
    // is not used here, since its Idle would wait for the answer.
    fserver->AddFault({{"method", "IsFormAccess"}, {"delayMs", 300}});
    auto *frame = fworld->Open<TSerialNrFr>(kSerialNrScreen.ClassName());
    QVERIFY(frame);
    if (article)
        frame->RelatedProduct().artnr = 100010;
    frame->Init({}, 0);
    // Hidden while the right is being asked.
    QVERIFY(frame->btnGenerieren->isHidden());
    QVERIFY(fworld->Idle());
    QCOMPARE(!frame->btnGenerieren->isHidden(), shown);
    if (!shown)
        return;
    // A number typed before becomes the quantity; the new serials come ticked.
    frame->ENewSerNr->setText(QStringLiteral("2"));
    frame->btnGenerieren->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->Menge(), 2);
    QCOMPARE(Rows(*frame), (QStringList{"SN100010-4", "SN100010-5"}));
    QVERIFY(frame->ENewSerNr->text().isEmpty());
}

void tst_SerialNrFr::generatingIsRefusedByTheServerWithoutTheRight()
{
    // Calls the server method directly, with no frame in between: hiding the button is not the
    // only barrier, the server has to refuse by itself.
    std::unique_ptr<TClientModule2> juergen
            = LoggedOnAs(*fserver, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    QVERIFY(juergen);
    try {
        juergen->GetArtikelMethodsDMClient()->GenerateSerialNumbers(100010, 1, nullptr);
        QFAIL("generating without the right was not refused");
    } catch (const EDSRestProtocolError &e) {
        QVERIFY2(e.Message().contains(QStringLiteral("Keine Berechtigung")),
                 qPrintable(e.Message()));
    }
}

// The goods-issue variant: the stock decides (exact letter case), the list test ignores case.
void tst_SerialNrFr::goodsIssueChecksTheStock_data()
{
    QTest::addColumn<int>("artnr");
    // The duty travels as int, so that the column needs no metatype for the enum; the test casts
    // it back.
    QTest::addColumn<int>("duty");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");

    QTest::newRow("duty at sale: anything, no stock asked")
            << 100007 << int(TSerNrPflicht::snpVerkauf) << QStringList{"frei"}
            << QStringList{"frei"} << "";
    QTest::newRow("kept in stock, empty stock list: refused")
            << 100001 << int(TSerNrPflicht::snpEinkaufVerkauf) << QStringList{"X"} << QStringList{}
            << "Seriennummern nicht auf Lager.";
    QTest::newRow("stock compared in exact case")
            << 100004 << int(TSerNrPflicht::snpEinkaufVerkauf) << QStringList{"sn100004-1"}
            << QStringList{} << "Seriennummern nicht auf Lager.";
    // The second input differs in case and would fail against the stock, as the row before shows.
    // It passes without a message because the listed row is found first.
    QTest::newRow("listed row found in any case")
            << 100004 << int(TSerNrPflicht::snpEinkaufVerkauf)
            << QStringList{"SN100004-1", "sn100004-1"} << QStringList{"SN100004-1"} << "";
}

void tst_SerialNrFr::goodsIssueChecksTheStock()
{
    QFETCH(int, artnr);
    QFETCH(int, duty);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);

    // Init runs in the set-up callback handed to Open, with copies of the row's values.
    auto *frame = fworld->Open<TSerialNrWarenAusgabeFr>(
            QStringLiteral("TSerialNrWarenAusgabeFr"), [=](TSerialNrWarenAusgabeFr &f) {
                f.Init(artnr, 1, QStringLiteral("Artikel"), TSerNrPflicht(duty));
            });
    QVERIFY(frame);
    QVERIFY(fworld->Idle());
    QVERIFY(frame->ButtonColumn->isHidden());
    QVERIFY(!frame->txtArtbez->isHidden());
    for (const QString &input : inputs)
        QVERIFY(fworld->Enter(frame->ENewSerNr, input));
    QCOMPARE(Rows(*frame), rows);
    QCOMPARE(fworld->DialogText(), message);
    // One stock query serves the whole frame: the row with two inputs also logs a single SerNr
    // call. With duty at sale there is none.
    QCOMPARE(fserver->LogOf(QStringLiteral("SerNr")).size(),
             duty == int(TSerNrPflicht::snpEinkaufVerkauf) ? 1 : 0);
    // The variant does without the IMEI check and does not ask for the right to generate.
    QCOMPARE(fserver->LogOf(QStringLiteral("IsCorrectIMEI")).size(), 0);
    QCOMPARE(fserver->LogOf(QStringLiteral("IsFormAccess")).size(), 0);
}

// The class has Q_OBJECT and is defined in a .cpp, so its moc file has to be included after it, or
// the test does not link.
VELKORA_TEST_MAIN(tst_SerialNrFr)
#include "tst_SerialNrFr.moc"
