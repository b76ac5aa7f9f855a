// The scan check of a document's positions against the reference server.
//
// Sample document 990001 (an order, written 25 hours before the database was made): 100003 (EAN
// 4006381000031) twice and 100005 (EAN 4006381000055) once have gone out; a text line and 100006,
// which has not gone out, are not checked. 100009 (EAN 4006381000093) is not on it.

#include "TillWorld.h"
#include "app/till/PositionKontrolleFr.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QLabel>

namespace {

// Drives the scan check through its input field and buttons and compares what it shows with what
// it sends to the server. One server serves all tests, while each test gets a new TillWorld with
// its own login. A test opens the screen, types the document number first and the article codes
// after it, and waits with Idle() before it reads counts, states or the log, because the codes are
// worked off while the event loop runs. The log belongs to the shared server, so it is cleared
// before each test and again where only later requests may count.
const QString kA = QStringLiteral("4006381000031");
const QString kB = QStringLiteral("4006381000055");
const QString kOther = QStringLiteral("4006381000093");

// "artnr:belegmenge:scanmenge" of every row.
QStringList Counts(TPositionKontrolleFr *check)
{
    QStringList rows;
    // Reads through the screen's own table and leaves its last row current. Record numbers start
    // at 1.
    MemTable &t = check->Artikel();
    for (int row = 1; row <= t.RecordCount(); ++row) {
        t.SetRecNo(row);
        rows << QStringLiteral("%1:%2:%3")
                        .arg(t.FieldByName(QStringLiteral("artnr")).AsInteger())
                        .arg(t.FieldByName(QStringLiteral("belegmenge")).AsInteger())
                        .arg(t.FieldByName(QStringLiteral("scanmenge")).AsInteger());
    }
    return rows;
}

QList<int> Signals(const TRefServer &server)
{
    // Takes the first parameter of each logged request in the order of the log, so a repeated or
    // swapped signal shows up in the comparison.
    QList<int> states;
    for (const QJsonValue &entry : server.LogOf(QStringLiteral("SteuernPH")))
        states << TRefServer::Params(entry)[0].toInt();
    return states;
}

} // namespace

class tst_PositionKontrolle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void documentCodes_data();
    void documentCodes();
    void headerAndPositions();
    void countingAndStates();
    void unknownArticleAndReset();
    void finishRecordsOnce_data();
    void finishRecordsOnce();
    void thousandScansAddUp();
    void screenshots();

private:
    TPositionKontrolleFr *Open();
    void Type(TPositionKontrolleFr *check, const QStringList &codes);
    bool Idle(TPositionKontrolleFr *check);

    std::unique_ptr<TRefServer> fserver;
    // Declared after the server so that it would be destroyed before it; normally cleanup() has
    // freed it by then.
    std::unique_ptr<TillWorld> fworld;
};

void tst_PositionKontrolle::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_PositionKontrolle::init()
{
    // The constructor logs in at once, so the server must be running already.
    fworld = std::make_unique<TillWorld>(*fserver);
    QVERIFY(fworld->ok);
    // The world asks only for the rights of the till and the article search. The list is loaded
    // again with the scan check added, before a test opens that screen.
    fworld->rights.LoadAccessRights({QStringLiteral("TSuperkasseFr"),
                                     QStringLiteral("TArtikelSucheFr"),
                                     QStringLiteral("TPositionKontrolleFr")});
    // A delay set by one test must not reach the next. The log is emptied after the login, so that
    // its requests are not counted.
    fserver->ClearFaults();
    fserver->ClearLog();
}

void tst_PositionKontrolle::cleanup()
{
    // The old world has to go before init() makes the next one. The assignment there builds the
    // new world first and destroys the old one after it, and that destructor would set ThreadDM
    // and FrReleaserDM to null under the new world.
    fworld.reset();
}

TPositionKontrolleFr *tst_PositionKontrolle::Open()
{
    TServicesFr::Host().Open<IInitScreen>(kPositionKontrolleScreen,
                                          [](IInitScreen &s) { s.Init(); });
    fworld->Release();
    // Gives null when another screen is in front, so each caller checks the result before using
    // it.
    return fworld->Current<TPositionKontrolleFr>();
}

void tst_PositionKontrolle::Type(TPositionKontrolleFr *check, const QStringList &codes)
{
    for (const QString &code : codes) {
        check->Edit1->setText(code);
        // The signal is emitted at once in the same thread and nothing is waited for, so the codes
        // follow each other faster than the server can answer.
        QMetaObject::invokeMethod(check->Edit1, "returnPressed");
    }
}

bool tst_PositionKontrolle::Idle(TPositionKontrolleFr *check)
{
    // The world's Idle() knows nothing of this screen's waiting codes, so the queue is checked as
    // well. The last call after that lets the work started by the final code finish and its answer
    // be shown.
    return QTest::qWaitFor(
                   [&] {
                       fworld->Idle();
                       return check->CodesWaiting() == 0;
                   },
                   120000)
           && fworld->Idle();
}

void tst_PositionKontrolle::documentCodes_data()
{
    QTest::addColumn<QString>("code");
    // A rechnr of 0 means that no document was loaded.
    QTest::addColumn<int>("rechnr");
    QTest::newRow("typed number") << "990001" << 990001;
    QTest::newRow("MMMM code") << "MMMM990001" << 990001;
    // The number ends at the next parameter, so the &f=1 must not become part of it; in the
    // following row it runs to the end of the text.
    QTest::newRow("link with further parameters") << "https://x/b?rechnr=990001&f=1" << 990001;
    QTest::newRow("link ending with the number") << "https://x/b?rechnr=990001" << 990001;
    // This is refused as not being a number, while 4711 is well formed but not found; the two
    // cases show different messages.
    QTest::newRow("letter in the number") << "12a" << 0;
    QTest::newRow("unknown document") << "4711" << 0;
}

void tst_PositionKontrolle::documentCodes()
{
    QFETCH(QString, code);
    QFETCH(int, rechnr);
    QCOMPARE(TPositionKontrolleFr::GetRealBelegNr(QStringLiteral("MMMM4711")),
             QStringLiteral("4711"));
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    Type(check, {code});
    QVERIFY(Idle(check));
    QCOMPARE(check->RechNr(), rechnr);
    if (rechnr == 0) {
        QCOMPARE(fworld->DialogText(), code == QLatin1String("12a")
                                               ? QStringLiteral("Bitte geben Sie eine gültige "
                                                                "Rechnungsnummer ein!")
                                               : QStringLiteral("Beleg kann nicht identifiziert "
                                                                "werden."));
        // The placeholder tells what the next code is taken for: after a failure the screen still
        // waits for a document, after a success for articles.
        QCOMPARE(check->Edit1->placeholderText(), QStringLiteral("Beleg-Nr."));
    } else {
        QCOMPARE(check->Edit1->placeholderText(), QStringLiteral("EAN"));
    }
}

void tst_PositionKontrolle::headerAndPositions()
{
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    Type(check, {QStringLiteral("990001")});
    QVERIFY(Idle(check));
    QCOMPARE(check->lblName->text(), QStringLiteral("Emma Weber"));
    // Written 25 hours before: all the minutes count, not those of the time of day.
    const QRegularExpressionMatch m
            = QRegularExpression(
                      QStringLiteral("^U - 990001 - \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d "
                                     "\\(vor: (\\d+) Min\\.\\)$"))
                      .match(check->lblRechNr->text());
    QVERIFY2(m.hasMatch(), qPrintable(check->lblRechNr->text()));
    // 25 hours are 1500 minutes; the two above that allow for the time between making the database
    // and reading the label. Counting only the time of day would give about 60.
    QVERIFY(m.captured(1).toInt() >= 1500 && m.captured(1).toInt() <= 1502);
    QCOMPARE(check->lblBezahlt->text(), QStringLiteral("nicht Bezahlt"));
    QCOMPARE(check->lblArbPlatz->text(), QStringLiteral("12"));
    QVERIFY(check->rctIcon->isVisible());
    QCOMPARE(Counts(check), (QStringList{"100003:2:0", "100005:1:0"}));
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kFehlt));
}

void tst_PositionKontrolle::countingAndStates()
{
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    Type(check, {QStringLiteral("990001")});
    QVERIFY(Idle(check));
    // The load has sent a signal of its own. The first scan below leaves the state at kFehlt and
    // sends none, so only the two later changes remain in the log.
    fserver->ClearLog();
    Type(check, {kA});
    QVERIFY(Idle(check));
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kFehlt));
    // One of two pieces is scanned: begun but not complete.
    QCOMPARE(check->lvArtikels->ItemData(0, QStringLiteral("Icon")).toString(),
             QStringLiteral("yellow 64x64"));
    // The article number counts as its EAN does; an empty Enter counts nothing.
    Type(check, {QStringLiteral("100003"), QString(), kB});
    QVERIFY(Idle(check));
    QCOMPARE(Counts(check), (QStringList{"100003:2:2", "100005:1:1"}));
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kAlleDa));
    QCOMPARE(check->StateGlyph(), 291);
    QCOMPARE(check->lvArtikels->ItemData(1, QStringLiteral("ScanMenge")).toString(),
             QStringLiteral("Scanmenge 1"));
    // The third scan of an article that is on the document twice. It is counted and not refused,
    // which turns the state to kZuViel.
    Type(check, {kA});
    QVERIFY(Idle(check));
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kZuViel));
    QCOMPARE(check->lvArtikels->ItemData(0, QStringLiteral("Icon")).toString(),
             QStringLiteral("red 64x64"));
    // One signal per change, in the order of the changes (the load signalled 18 already).
    QCOMPARE(Signals(*fserver), (QList<int>{16, 17}));
    // Each code belongs to a position that is already loaded, so it is matched on the screen
    // without asking the server.
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchEAN")).size(), 0);
}

void tst_PositionKontrolle::unknownArticleAndReset()
{
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    Type(check, {QStringLiteral("990001")});
    QVERIFY(Idle(check));
    // Two quick scans of an article not on the document: appended once, counted twice; then a
    // code nobody knows.
    fserver->AddFault({{"method", "SearchArtikel"}, {"delayMs", 300}});
    // The delay keeps the search for the first kOther open while the second one waits. The second
    // must then find the row just appended instead of adding another.
    Type(check, {kA, kOther, kOther, QStringLiteral("999999999")});
    QVERIFY(Idle(check));
    QCOMPARE(Counts(check), (QStringList{"100003:2:1", "100005:1:0", "100009:0:2"}));
    QCOMPARE(check->lvArtikels->ItemData(2, QStringLiteral("Icon")).toString(),
             QStringLiteral("red 64x64"));
    // A surplus outweighs what is missing: 100003 and 100005 are still short, but the article with
    // a document quantity of 0 decides the state.
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kZuViel));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Artikel kann nicht identifiziert werden."));
    fworld->Answer(true);
    // The three codes that are not on the document lead to a single SearchArtikel request in all.
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchArtikel")).size(), 1);

    check->btnResetScan->click();
    QVERIFY(Idle(check));
    // The reset sets the counts to 0 and also drops the row that only a scan had added.
    QCOMPARE(Counts(check), (QStringList{"100003:2:0", "100005:1:0"}));
    QCOMPARE(check->lvArtikels->ItemCount(), 2);
    QCOMPARE(check->CurrentState(), int(TPositionKontrolleFr::kFehlt));
}

void tst_PositionKontrolle::finishRecordsOnce_data()
{
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<bool>("erfolgreich");
    QTest::newRow("all there") << QStringList{kA, kA, kB} << true;
    // With kA scanned once, 100003 stands at one of two, so the check is recorded as not
    // successful.
    QTest::newRow("one missing") << QStringList{kA, kB} << false;
}

void tst_PositionKontrolle::finishRecordsOnce()
{
    QFETCH(QStringList, scans);
    QFETCH(bool, erfolgreich);
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    // The article codes arrive while the document is still loading; they have to wait for it and
    // must not be taken for document numbers.
    Type(check, QStringList{QStringLiteral("990001")} + scans);
    QVERIFY(Idle(check));
    // The delay keeps the first request open when the second click comes, so a missing guard would
    // show as two log entries.
    fserver->AddFault({{"method", "PositionskontrolleAnlegen"}, {"delayMs", 300}});
    check->btnFinish->click();
    check->btnFinish->click();
    QVERIFY(Idle(check));
    const QJsonArray calls = fserver->LogOf(QStringLiteral("PositionskontrolleAnlegen"));
    QCOMPARE(calls.size(), 1);
    const QJsonArray params = TRefServer::Params(calls[0]);
    QCOMPARE(params[0].toInt(), 990001);
    QCOMPARE(params[1].toBool(), erfolgreich);
    // Recording ends the work on this document: the number goes back to 0 and no state is shown.
    QCOMPARE(check->RechNr(), 0);
    QCOMPARE(check->StateGlyph(), -1);
    // Without a document the button closes the screen.
    check->btnFinish->click();
    fworld->Release();
    QVERIFY(!fworld->Current<TPositionKontrolleFr>());
}

void tst_PositionKontrolle::thousandScansAddUp()
{
    TPositionKontrolleFr *check = Open();
    QVERIFY(check);
    Type(check, {QStringLiteral("990001")});
    QVERIFY(Idle(check));
    QStringList codes;
    // Every third code is kB: the indexes 2, 5 and so on up to 998 are 333 codes, which leaves 667
    // for kA.
    for (int i = 0; i < 1000; ++i)
        codes << (i % 3 == 2 ? kB : kA);
    Type(check, codes);
    QVERIFY(Idle(check));
    // The counts run on far beyond the document's quantities of 2 and 1; no scan is lost or
    // capped.
    QCOMPARE(Counts(check), (QStringList{"100003:2:667", "100005:1:333"}));
}

void tst_PositionKontrolle::screenshots()
{
    // Without this variable the test still opens and fills the screen in both sizes but saves no
    // picture.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        // Resized before the screen opens, so that it is built at this size from the start.
        fworld->form->resize(size);
        TPositionKontrolleFr *check = Open();
        QVERIFY(check);
        Type(check, {QStringLiteral("990001"), kA, kOther});
        QVERIFY(Idle(check));
        fworld->Release();
        // Lets pending layout and paint events run, so the picture shows the finished screen.
        QCoreApplication::processEvents();
        if (!dir.isEmpty())
            fworld->form->grab().save(
                    dir
                    + QStringLiteral("/scancheck-%1x%2.png").arg(size.width()).arg(size.height()));
        // Closes the screen so that the next size starts without a document; otherwise 990001
        // would be taken as an article code.
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_PositionKontrolle)
#include "tst_PositionKontrolle.moc"
