#include "ComponentsWorld.h"

#include "../framework/ScreenWorld.h"
#include "gui/components/Grids.h"
#include "gui/components/PagedLoader.h"
#include "gui/components/RichListView.h"
#include "support/TestMain.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kPageLength = 200;

// A search screen with one pageable control whose pages come from a background call of the
// screen; the "server" is a table of 450 articles cut into pages of 200 on the worker.
class TPagingScreen : public TServicesFr
{
    Q_OBJECT

public:
    enum Kind { Grid, RichList };

    TPagingScreen(Kind kind, const MemTable *source)
        : fsource(source)
    {
        auto *layout = new QVBoxLayout(this);
        if (kind == Grid) {
            ftable.CopyStructure(*source);
            auto *grid = new TZOQFGrid(this);
            grid->SetDataSource(&ftable);
            grid->ColumnsFromDataSource();
            fcontrol = grid;
            fview = grid;
            fill = [this](MemTable &page) {
                ftable.AppendRecords(page);
            };
        } else {
            auto *list = new TRichListView(this);
            for (const char *f : {"artnr", "bez", "preis"}) {
                TColumnItem &c = list->Columns().Add();
                c.fFieldName = QLatin1String(f);
                c.fSizeStyle = TSizeStyle::ssPercent;
                c.fSize = 33;
            }
            fcontrol = list;
            fview = list;
            fill = [list](MemTable &page) {
                list->Fill(page, false);
            };
        }
        layout->addWidget(fview);
        resize(600, 500);
    }

    // A new search: empties the shown rows and loads page 1.
    void Search()
    {
        ftable.EmptyTable();
        LoadComponent(
                this, fcontrol,
                [this](int page, bool &more) {
                    ++demands;
                    if (beforeDemand)
                        beforeDemand(page);
                    auto result = std::make_unique<MemTable>();
                    result->CopyStructure(*fsource);
                    result->AppendRecords(*fsource, (page - 1) * kPageLength + 1, kPageLength);
                    more = page * kPageLength < fsource->RecordCount();
                    return result;
                },
                QStringLiteral("Artikelsuche"), fill);
    }

    int Rows() const
    {
        if (auto *list = qobject_cast<TRichListView *>(fview)) {
            int n = list->ItemCount();
            return n > 0 && list->IsSpecialLastItem(n - 1) ? n - 1 : n;
        }
        return ftable.RecordCount();
    }
    bool Idle() const { return !fcontrol->GetIsWorking() && fcontrol->GetCurrentPage() > 0; }
    // The user swipes to the end of what is loaded.
    void ShowEnd()
    {
        fview->scrollToBottom();
        PaintNow(fview);
    }

    ILoadable *fcontrol = nullptr;
    QAbstractItemView *fview = nullptr;
    std::atomic_int demands{0};
    std::function<void(int page)> beforeDemand; // runs on the worker

private:
    const MemTable *fsource; // not owned; only read, on the workers
    MemTable ftable;
    TPageFinished fill;
};

} // namespace

class tst_Paging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesLoadAsTheViewScrolls_data();
    void pagesLoadAsTheViewScrolls();
    void aListWithoutFurtherRowsNeverAsksForPage2_data();
    void aListWithoutFurtherRowsNeverAsksForPage2();
    void aPageOfAnOlderSearchIsDropped();
    void aFailedPageIsShownAndRetriedOnTheNextDraw_data();
    void aFailedPageIsShownAndRetriedOnTheNextDraw();
    void theControlMustBelongToTheScreen();

private:
    std::unique_ptr<MemTable> fsource = ArticleTable(450);
};

void tst_Paging::pagesLoadAsTheViewScrolls_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("TZOQFGrid") << int(TPagingScreen::Grid);
    QTest::newRow("TRichListView") << int(TPagingScreen::RichList);
}

void tst_Paging::pagesLoadAsTheViewScrolls()
{
    QFETCH(int, kind);
    ScreenWorld world;
    auto *screen = new TPagingScreen(TPagingScreen::Kind(kind), fsource.get());
    screen->setParent(&world.mainForm);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    ILoadable *control = screen->fcontrol;

    screen->Search();
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle(), 10000);
    QCOMPARE(screen->Rows(), 200);
    QCOMPARE(control->GetCurrentPage(), 1);
    QVERIFY(!control->GetAllLoaded());
    for (int page = 2; page <= 3; ++page) {
        screen->ShowEnd();
        QTRY_VERIFY_WITH_TIMEOUT(control->GetCurrentPage() == page && screen->Idle(), 10000);
    }
    QCOMPARE(screen->Rows(), 450);
    QVERIFY(control->GetAllLoaded());
    screen->ShowEnd(); // all loaded: nothing more is asked
    QVERIFY(world.CallsEnded());
    QCOMPARE(screen->demands.load(), 3);

    // A new search after one further page: its page 1 ends on the same last row at which the
    // previous search asked for page 2, and must ask again.
    screen->Search();
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle() && screen->Rows() == 200, 10000);
    screen->ShowEnd();
    QTRY_VERIFY_WITH_TIMEOUT(control->GetCurrentPage() == 2 && screen->Idle(), 10000);
    screen->Search();
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle() && screen->Rows() == 200, 10000);
    screen->ShowEnd();
    QTRY_VERIFY_WITH_TIMEOUT(control->GetCurrentPage() == 2 && screen->Idle(), 10000);
    screen->ShowEnd();
    QTRY_VERIFY_WITH_TIMEOUT(control->GetAllLoaded() && screen->Idle(), 10000);
    QCOMPARE(screen->Rows(), 450);
    QVERIFY(world.CallsEnded());
    QCOMPARE(screen->demands.load(), 3 + 2 + 3);
    delete screen;
}

void tst_Paging::aListWithoutFurtherRowsNeverAsksForPage2_data()
{
    pagesLoadAsTheViewScrolls_data();
}

// The server answers the first page with "no more rows": scrolling to its end asks nothing.
void tst_Paging::aListWithoutFurtherRowsNeverAsksForPage2()
{
    QFETCH(int, kind);
    ScreenWorld world;
    const std::unique_ptr<MemTable> few = ArticleTable(150);
    auto *screen = new TPagingScreen(TPagingScreen::Kind(kind), few.get());
    screen->setParent(&world.mainForm);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->Search();
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle(), 10000);
    QVERIFY(screen->fcontrol->GetAllLoaded());
    screen->ShowEnd();
    screen->ShowEnd();
    // A list that hands its own last row's draw on to this control's loader (the card index's
    // lists do) may report it after the loader has everything.
    const TOnLastRawDraw forwarded = screen->fcontrol->GetOnLastRawDraw();
    QVERIFY(forwarded);
    forwarded();
    QCoreApplication::processEvents();
    QVERIFY(world.CallsEnded());
    QCOMPARE(screen->demands.load(), 1);
    QCOMPARE(screen->Rows(), 150);
    delete screen;
}

void tst_Paging::aPageOfAnOlderSearchIsDropped()
{
    ScreenWorld world;
    auto *screen = new TPagingScreen(TPagingScreen::Grid, fsource.get());
    screen->setParent(&world.mainForm);
    Gate gate;
    std::atomic_bool first{true};
    screen->beforeDemand = [&](int) {
        if (first.exchange(false))
            gate.Pass();
    };
    screen->Search();
    QVERIFY(gate.WaitEntered());
    screen->Search(); // the user searched again before the first answer came
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle(), 10000);
    gate.Open();
    QVERIFY(world.CallsEnded());
    QCOMPARE(screen->Rows(), 200);
    QCOMPARE(screen->fcontrol->GetCurrentPage(), 1);
    delete screen;
}

void tst_Paging::aFailedPageIsShownAndRetriedOnTheNextDraw_data()
{
    pagesLoadAsTheViewScrolls_data();
}

void tst_Paging::aFailedPageIsShownAndRetriedOnTheNextDraw()
{
    QFETCH(int, kind);
    ScreenWorld world;
    auto *screen = new TPagingScreen(TPagingScreen::Kind(kind), fsource.get());
    screen->setParent(&world.mainForm);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    std::atomic_bool failPage2{true};
    std::atomic_int page2Demands{0};
    screen->beforeDemand = [&](int page) {
        if (page == 2)
            ++page2Demands;
        if (page == 2 && failPage2)
            throw Exception(QStringLiteral("Server nicht erreichbar"));
    };
    screen->Search();
    QTRY_VERIFY_WITH_TIMEOUT(screen->Idle(), 10000);
    screen->ShowEnd();
    QTRY_VERIFY_WITH_TIMEOUT(world.Dialog()->isVisible(), 10000);
    QVERIFY(world.CallsEnded());
    QVERIFY(!screen->fcontrol->GetIsWorking());
    QCOMPARE(screen->fcontrol->GetCurrentPage(), 1);
    QCOMPARE(screen->Rows(), 200);
    world.Dialog()->HideDialog();

    // Showing the failure repainted the list, which asked nothing.
    QCOMPARE(page2Demands.load(), 1);
    // The user swipes up a little and back to the end: the same page is asked for once more.
    failPage2 = false;
    screen->fview->verticalScrollBar()->setValue(screen->fview->verticalScrollBar()->value() - 40);
    screen->ShowEnd();
    QTRY_VERIFY_WITH_TIMEOUT(screen->fcontrol->GetCurrentPage() >= 2 && screen->Idle(), 10000);
    QVERIFY(world.CallsEnded());
    QVERIFY(screen->Rows() >= 400);
    QCOMPARE(page2Demands.load(), 2);
    delete screen;
}

void tst_Paging::theControlMustBelongToTheScreen()
{
    ScreenWorld world;
    TPagingScreen screen(TPagingScreen::Grid, fsource.get());
    TZOQFGrid stranger;
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                             LoadComponent(&screen, &stranger, nullptr, QString(), nullptr));
}

VELKORA_TEST_MAIN(tst_Paging)
#include "tst_Paging.moc"
