// The search base frame through the make search, offscreen, against the reference server and
// its 500 sample makes: criteria, paging as the grid reaches its last row, sorting by caption,
// the hooks a descendant sees, the device layouts, and a stale page of an older search.
#include "../components/ComponentsWorld.h"
#include "../framework/ScreenWorld.h"
#include "../framework/StaffCaller.h"

#include "gui/blocks/search/FabrikatSucheFr.h"
#include "platform/SpeechRecognition.h"
#include "services/DeviceIdentity.h"
#include "shared/KriteriumAndSort.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The make search with its hooks recorded; optionally it offers the speech criterion as the
// third of its criteria.
class TTestSuche : public TFabrikatSucheFr
{
    Q_OBJECT

public:
    using TFabrikatSucheFr::TFabrikatSucheFr;
    using TSucheFr::FSearchText;

    // Gives the tests read access to the inherited error text, so they can check that an empty
    // result or a dropped page left it empty.
    QString LastError() const { return fLastErr; }

    // Counts finished results. The tests wait for exact values of it (1 after the first page, 2
    // after the next), so it doubles as their signal that a page is in place. A page without rows
    // counts too.
    int afterResultSet = 0;
    // Stays at 1 over several pages and header taps, because the fields are made with the first
    // rows and then kept. A search without hits on a new frame leaves it at 0.
    int fieldsCreated = 0;
    QStringList sortKeys;
    bool withSpeechKriterium = false;

protected:
    void DoAfterResultSet() override { ++afterResultSet; }
    void FieldsCreated(QObject *) override
    {
        // Counted before the check, because a failing QCOMPARE returns from this hook at once.
        ++fieldsCreated;
        QCOMPARE(VirtualTable1.RecordCount(), 0); // before the first page's rows
    }
    void SetSortKey(const QString &AFieldName, bool AIsDesc) override
    {
        // Records the key with its direction as one string, such as "fabrikat desc", so a test can
        // compare the whole sequence of taps with a single list.
        sortKeys << AFieldName + (AIsDesc ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    }
    std::unique_ptr<TKriteriumList> GetKriteriumList() override
    {
        // Extends the base's list instead of building its own. The base supplies three criteria,
        // so the insert at begin() + 2 puts the speech entry at index 2 and moves the former third
        // one to index 3. The list needs at least two entries for that position to exist.
        auto list = TFabrikatSucheFr::GetKriteriumList();
        if (withSpeechKriterium)
            list->items.insert(list->items.begin() + 2,
                               TKriteriumNameUndId(QStringLiteral("Sprache"),
                                                   QLatin1String(kSpeechKriteriumID)));
        return list;
    }
};

} // namespace

// The server lives for the whole run, while the main form and the caller are renewed for each
// test. The call counters fstarted and fended come from StaffCaller.
class tst_SucheFr : public QObject, private StaffCaller
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void initWithTextSearchesOnceCriteriaArrive();
    void initWithoutTextOnlyFocuses();
    void pagesLoadAsTheGridReachesItsLastRow();
    void headerTapReloadsFromPageOne();
    void emptyPageKeepsGridAndEndsWithHook();
    void speechKriteriumPosition();
    void getNextStr_data();
    void getNextStr();
    void cellTapReportsMake();
    void secondListenKeepsCommands();
    void stalePageOfOlderSearchIsDropped();
    void layoutByDevice();

private:
    TTestSuche *NewFrame(int width = 800, int height = 600);
    // The page numbers the server was asked for, in order.
    QList<int> PagesAsked() const;
    // True as soon as as many calls have ended as were started, false after 20 seconds. Equal
    // counters also mean true before a call has begun, so a test that expects a call must first
    // make sure that it was started.
    bool CallsEnded() const
    {
        return QTest::qWaitFor([this] { return fstarted == fended; }, 20000);
    }
    // Opens the search without a text and searches all makes; true once page 1 is shown.
    static bool SearchAll(TTestSuche *frame)
    {
        // Needs a new frame with the plain criteria: the waits below look for exactly three
        // entries and for the first result. With the speech criterium there would be four entries
        // and the wait would run out.
        frame->Init(QString());
        if (!QTest::qWaitFor([&] { return frame->cmbKriterium->count() == 3; }, 20000))
            return false;
        // Clicked only after the criteria have arrived, since the search sends the chosen
        // criterium to the server.
        frame->btnSuche->click();
        return QTest::qWaitFor([&] { return frame->afterResultSet == 1; }, 20000);
    }
    // Scrolls the grid to its end and paints it, as a finger flicking to the last row would.
    static void ShowLastRow(TTestSuche *frame)
    {
        // Scrolling alone may leave the painting to a later event. The immediate repaint makes the
        // grid draw its last row now, and that is what asks for the next page.
        frame->gridData->scrollToBottom();
        PaintNow(frame->gridData);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ScreenWorld> fworld;
};

void tst_SucheFr::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
}

void tst_SucheFr::init()
{
    fserver->ClearFaults();
    fworld = std::make_unique<ScreenWorld>();
    StartCaller(*fserver);
    // Emptied last, so that the log a test reads begins with the test's own calls.
    fserver->ClearLog();
}

void tst_SucheFr::cleanup()
{
    // Waits for open calls before the caller stops and the world goes, because the frames that
    // receive the answers are children of the main form and are destroyed with it.
    QVERIFY(CallsEnded());
    StopCaller();
    fworld.reset();
}

TTestSuche *tst_SucheFr::NewFrame(int width, int height)
{
    fworld->mainForm.resize(width, height);
    // The main form owns the frame, so tests don't delete it unless they need the room for another
    // one.
    auto *frame = new TTestSuche(&fworld->mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, width, height - TestMainForm::kTopBarHeight);
    frame->show();
    fworld->mainForm.activateWindow();
    return frame;
}

QList<int> tst_SucheFr::PagesAsked() const
{
    QList<int> pages;
    // The page is the fourth parameter: ["fabrikat", "Alpen", 200, 1] gives 1. The log lists calls
    // in the order they ended, which differs from the order of sending when one is delayed.
    for (const QJsonValue &entry : fserver->LogOf(QStringLiteral("SearchFabrikat")))
        pages << TRefServer::Params(entry).at(3).toInt();
    return pages;
}

void tst_SucheFr::initWithTextSearchesOnceCriteriaArrive()
{
    TTestSuche *frame = NewFrame();
    frame->Init(QStringLiteral("Alpen"));
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 1; }, 20000));
    QVERIFY(CallsEnded());
    QCOMPARE(frame->cmbKriterium->count(), 3);
    QCOMPARE(frame->cmbKriterium->currentText(), QStringLiteral("Fabrikat"));
    const QJsonArray log = fserver->LogOf(QStringLiteral("SearchFabrikat"));
    QCOMPARE(log.size(), 1);
    // Criterium, text, rows per page and page number. The 20 hits fit into one page of 200, so a
    // single call is enough.
    QCOMPARE(TRefServer::Params(log[0]), QJsonArray({"fabrikat", "Alpen", 200, 1}));
    QCOMPARE(frame->VirtualTable1.RecordCount(), 20);
    QCOMPARE(frame->gridData->Model()->rowCount(), 20);
    QCOMPARE(frame->fieldsCreated, 1);
    // The table holds two fields, but the grid shows just the name; the number stays in the table
    // for the selection.
    QCOMPARE(frame->gridData->ColumnCount(), 1);
    QCOMPARE(frame->gridData->Column(0).Name, QStringLiteral("Fabrikat"));
    QVERIFY(!frame->editSearch->hasFocus());
    QVERIFY(!frame->TabControl1->tabBar()->isVisible());
}

void tst_SucheFr::initWithoutTextOnlyFocuses()
{
    TTestSuche *frame = NewFrame();
    // A widget reports focus only while its window is active, so this has to come before the focus
    // check.
    QVERIFY(QTest::qWaitForWindowActive(&fworld->mainForm));
    frame->Init(QString());
    QVERIFY(QTest::qWaitFor([&] { return frame->cmbKriterium->count() == 3; }, 20000));
    QVERIFY(CallsEnded());
    QVERIFY(frame->editSearch->hasFocus());
    QVERIFY(fserver->LogOf(QStringLiteral("SearchFabrikat")).isEmpty());
    QCOMPARE(frame->afterResultSet, 0);
    // The focus is given once only.
    frame->editSearch->clearFocus();
    frame->EditSearchFocusOnce();
    QVERIFY(!frame->editSearch->hasFocus());
}

void tst_SucheFr::pagesLoadAsTheGridReachesItsLastRow()
{
    TTestSuche *frame = NewFrame();
    QVERIFY(SearchAll(frame));
    PaintNow(frame->gridData); // the first rows only: no further page
    // Lets a page request that the painting might have queued start first. Otherwise CallsEnded()
    // could find equal counters too early and the check would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(CallsEnded());
    QCOMPARE(PagesAsked(), QList<int>({1}));
    QCOMPARE(frame->VirtualTable1.RecordCount(), 200);

    ShowLastRow(frame);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 2; }, 20000));
    QCOMPARE(frame->VirtualTable1.RecordCount(), 400);
    ShowLastRow(frame);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 3; }, 20000));
    const int total = frame->VirtualTable1.RecordCount();
    // Two full pages make 400 rows, and the third brings fewer than 200. That short page ends the
    // list.
    QVERIFY2(total > 450 && total < 600, qPrintable(QString::number(total)));
    QVERIFY(frame->gridData->GetAllLoaded());
    // The server said there is no more: the end of the list asks for nothing.
    ShowLastRow(frame);
    QCoreApplication::processEvents();
    QVERIFY(CallsEnded());
    QCOMPARE(PagesAsked(), QList<int>({1, 2, 3}));
    QCOMPARE(frame->fieldsCreated, 1);
    // Pages keep the server's order: by name, without a gap or a repeat.
    QStringList names;
    for (frame->VirtualTable1.First(); !frame->VirtualTable1.Eof(); frame->VirtualTable1.Next())
        names << frame->VirtualTable1.FieldByName("fabrikat").AsString();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), total);
    QVERIFY(names.indexOf(QStringLiteral("Alpenbild")) < names.indexOf(QStringLiteral("Bosch")));
}

void tst_SucheFr::headerTapReloadsFromPageOne()
{
    TTestSuche *frame = NewFrame();
    QVERIFY(SearchAll(frame));
    ShowLastRow(frame);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 2; }, 20000));
    QVERIFY(CallsEnded());
    QCOMPARE(PagesAsked(), QList<int>({1, 2}));

    QHeaderView *header = frame->gridData->horizontalHeader();
    // Ten pixels inside the first caption and at half its height, in the coordinates of the
    // header's viewport, which is where the click is sent.
    const QPoint caption(header->sectionViewportPosition(0) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 3; }, 20000));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 4; }, 20000));
    QVERIFY(CallsEnded());
    QCOMPARE(frame->sortKeys, QStringList({"fabrikat asc", "fabrikat desc"}));
    // Each tap asks for page 1 again and drops the rows loaded so far, so the count falls from 400
    // to 200 and the next page would be 2 again.
    QCOMPARE(PagesAsked(), QList<int>({1, 2, 1, 1}));
    QCOMPARE(frame->VirtualTable1.RecordCount(), 200);
    QCOMPARE(frame->gridData->GetCurrentPage(), 1);
}

void tst_SucheFr::emptyPageKeepsGridAndEndsWithHook()
{
    TTestSuche *frame = NewFrame();
    frame->Init(QStringLiteral("Gibtsnicht"));
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 1; }, 20000));
    QCOMPARE(frame->fieldsCreated, 0);
    QCOMPARE(frame->gridData->Model()->rowCount(), 0);
    QVERIFY(frame->LastError().isEmpty());
    // The next search fills the grid as usual.
    frame->editSearch->setText(QStringLiteral("Stern"));
    QTest::keyClick(frame->editSearch, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 2; }, 20000));
    QCOMPARE(frame->gridData->Model()->rowCount(), 20);
    // And a search without hits after it empties the grid and keeps its columns.
    frame->editSearch->setText(QStringLiteral("Gibtsnicht"));
    frame->btnSuche->click();
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 3; }, 20000));
    QCOMPARE(frame->gridData->Model()->rowCount(), 0);
    QCOMPARE(frame->gridData->ColumnCount(), 1);
    // The fields also outlive the empty result: number and name, though only one column is
    // visible.
    QCOMPARE(frame->VirtualTable1.FieldCount(), 2);
}

void tst_SucheFr::speechKriteriumPosition()
{
    TTestSuche *plain = NewFrame();
    plain->Init(QString());
    TTestSuche *speech = NewFrame();
    speech->withSpeechKriterium = true;
    speech->Init(QString());
    QVERIFY(QTest::qWaitFor([&] { return plain->cmbKriterium->count() == 3; }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return speech->cmbKriterium->count() == 4; }, 20000));
    QCOMPARE(plain->SpeechKritIndex, -1);
    QCOMPARE(speech->SpeechKritIndex, 2);
    QCOMPARE(speech->cmbKriterium->itemText(2), QStringLiteral("Sprache"));
    // The entry's data is its index in the extended list, so the criterium pushed back by the
    // speech entry now carries 3 instead of 2.
    QCOMPARE(speech->cmbKriterium->itemData(3).toInt(), 3);
    QCOMPARE(speech->cmbKriterium->currentIndex(), 0);
}

void tst_SucheFr::getNextStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    // A comma with a blank after it is one separator, as is a blank alone. The closing "" in each
    // row is the answer once the text is used up.
    QTest::newRow("comma blank, then blank") << "a, b c" << QStringList({"a", "b", "c", ""});
    QTest::newRow("bare comma") << "a,b" << QStringList({"a", "b", ""});
    QTest::newRow("one term") << "Bosch" << QStringList({"Bosch", ""});
    // After "x" the first ", " is taken whole. The rest, ", y", starts with a separator and so
    // gives an empty term before "y". An empty term therefore doesn't always mean the end.
    QTest::newRow("separators whole") << "x, , y" << QStringList({"x", "", "y", ""});
}

void tst_SucheFr::getNextStr()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    TTestSuche frame;
    frame.FSearchText = text;
    QStringList got;
    // GetNextStr() moves on through the text with each call, so the calls must run in order; for
    // "a,b" they give "a", "b" and "".
    for (int i = 0; i < terms.size(); ++i)
        got << frame.GetNextStr();
    QCOMPARE(got, terms);
}

void tst_SucheFr::cellTapReportsMake()
{
    TTestSuche *frame = NewFrame();
    frame->Init(QStringLiteral("Gold"));
    QVERIFY(QTest::qWaitFor([&] { return frame->afterResultSet == 1; }, 20000));
    PaintNow(frame->gridData);
    const QRect cell = frame->gridData->visualRect(frame->gridData->Model()->index(1, 0));
    // Without a handler a tap does nothing.
    QTest::mouseClick(frame->gridData->viewport(), Qt::LeftButton, {}, cell.center());
    QList<TFoundData> reported;
    frame->SetOnSelectedEvent([&](const TFoundData &d) { reported << d; });
    QTest::mouseClick(frame->gridData->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(reported.size(), 1);
    // Record numbers start at 1 and model rows at 0, so the tapped row 1 is record 2.
    frame->VirtualTable1.SetRecNo(2);
    QCOMPARE(reported[0].nr, frame->VirtualTable1.FieldByName("fabrikatnr").AsInteger());
    QCOMPARE(reported[0].name, frame->VirtualTable1.FieldByName("fabrikat").AsString());
    QVERIFY(reported[0].name.startsWith(QStringLiteral("Gold")));
    QVERIFY(reported[0].nr > 0);
    QVERIFY(reported[0].data1.isEmpty());
}

void tst_SucheFr::secondListenKeepsCommands()
{
    TSpeechRecognition sr;
    QCOMPARE(sr.Prompt(), QStringLiteral("Speak now"));
    QCOMPARE(sr.Language(), QStringLiteral("de-DE"));
    QVERIFY(sr.AlwaysGuesses());
    QVERIFY(!sr.Listening());
    sr.ListenFor(QStringList{QStringLiteral("suchen"), QStringLiteral("zurück")});
    QVERIFY(sr.Listening());
    sr.Listen();
    sr.ListenFor(nullptr);
    // Neither starting again nor passing a null list while listening clears the commands set
    // first.
    QCOMPARE(sr.Commands(), QStringList({"suchen", "zurück"}));
}

// A new search while a page of the previous one is still on its way: the late page never shows
// under the new search, the new search starts at page 1, and nothing fails.
void tst_SucheFr::stalePageOfOlderSearchIsDropped()
{
    TTestSuche *frame = NewFrame();
    QVERIFY(SearchAll(frame));
    QVERIFY(CallsEnded());
    // Holds back just one call, the one for page 2 with 200 rows per page, by 1.5 seconds. Page 1
    // of the new search doesn't match and overtakes it.
    fserver->AddFault({{"class", "TSearchFabrikatMethodsDM"},
                       {"method", "SearchFabrikat"},
                       {"match", "/200/2/"},
                       {"delayMs", 1500},
                       {"times", 1}});
    ShowLastRow(frame);
    // The new search may start only when page 2 is under way; otherwise there would be no late
    // page to drop.
    QVERIFY(QTest::qWaitFor([&] { return frame->gridData->GetIsWorking(); }, 20000));

    frame->editSearch->setText(QStringLiteral("Alpen"));
    QTest::keyClick(frame->editSearch, Qt::Key_Return);
    QVERIFY(CallsEnded()); // the late page 2 has arrived meanwhile
    // The log lists calls as they end: the late page 2 of the first search comes last.
    QCOMPARE(PagesAsked(), QList<int>({1, 1, 2}));
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchFabrikat"))[1].toObject()["params"].toArray()[1],
             QJsonValue("Alpen"));
    // One for page 1 of all makes and one for "Alpen".
    QCOMPARE(frame->afterResultSet, 2); // the late page reached no hook
    QCOMPARE(frame->VirtualTable1.RecordCount(), 20);
    for (frame->VirtualTable1.First(); !frame->VirtualTable1.Eof(); frame->VirtualTable1.Next())
        QVERIFY(frame->VirtualTable1.FieldByName("fabrikat").AsString().startsWith("Alpen"));
    QCOMPARE(frame->gridData->GetCurrentPage(), 1);
    // The grid must not stay busy after the dropped page, or it could not be seen as ready for
    // further pages.
    QVERIFY(!frame->gridData->GetIsWorking());
    QVERIFY2(frame->LastError().isEmpty(), qPrintable(frame->LastError()));
}

void tst_SucheFr::layoutByDevice()
{
    const int touch = Style::Metrics().touchTarget;
    TTestSuche *tablet = NewFrame(1024, 700);
    tablet->Init(QStringLiteral("Nord"));
    QVERIFY(QTest::qWaitFor([&] { return tablet->afterResultSet == 1; }, 20000));
    QCOMPARE(tablet->pnlTop->height(), touch);
    QCOMPARE(tablet->pnlRight->width(), touch);
    QCOMPARE(tablet->pnlLeft->geometry().top(), 0);
    PaintNow(tablet->gridData);
    GrabIfAsked(tablet, QStringLiteral("fabrikatsuche-tablet"));
    // Removed before NewFrame() resizes the shared main form for the phone.
    delete tablet;

    TTestSuche *phone = NewFrame(400, 700);
    phone->Init(QStringLiteral("Nord"));
    QVERIFY(QTest::qWaitFor([&] { return phone->afterResultSet == 1; }, 20000));
    // On the narrow form the panels stand one below the other: with a touch height of 48 the top
    // would be 96 high and the right panel would begin at 48. On the tablet both share one row.
    QCOMPARE(phone->pnlTop->height(), 2 * touch);
    QCOMPARE(phone->pnlLeft->height(), touch);
    QCOMPARE(phone->pnlRight->geometry().top(), touch);
    QVERIFY(phone->editSearch->height() >= touch);
    PaintNow(phone->gridData);
    GrabIfAsked(phone, QStringLiteral("fabrikatsuche-phone"));
}

VELKORA_TEST_MAIN(tst_SucheFr)
#include "tst_SucheFr.moc"
