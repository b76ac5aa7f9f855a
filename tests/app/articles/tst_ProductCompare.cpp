// The product comparison offscreen against the reference server, logged in as anna: six articles
// side by side with each head above its column, removing products down to none, and pictures
// asked for only where an article has one.
#include "gui/blocks/BlocksWorld.h"
#include "gui/framework/StaffCaller.h"

#include "app/articles/ProductCompareFr.h"
#include "app/articles/ProductCompareItemFr.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Drives the comparison frame by its own methods and buttons and sets what it shows against the
// request log of a reference server shared by both tests. Each test starts with a new world and an
// emptied log, so its request counts begin at zero. Ended() ties the two sides together: it is
// awaited after a step that starts calls, before heads, columns or log entries are read. cleanup
// awaits it again, so no call is under way when the caller stops and the world goes.
class tst_ProductCompare : public QObject, private StaffCaller
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        SetDebugComputerName(QStringLiteral("KASSE-01"));
    }
    void init();
    void cleanup();

    void sixArticlesSideBySide();
    void removingDownToNoneAsksNoMore();

private:
    TProductCompareFr *NewCompare(int width, int height);
    bool Ended()
    {
        // Equal counters mean that no call is under way. After 10000 ms the wait gives up with
        // false, which the callers turn into a failed check.
        return QTest::qWaitFor([this] { return fstarted == fended; }, 10000);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<BlocksWorld> fworld;
};

void tst_ProductCompare::init()
{
    fworld = std::make_unique<BlocksWorld>(1024, 768);
    StartCaller(*fserver);
    // Cleared after StartCaller, so that requests of the start itself do not enter the counts.
    fserver->ClearLog();
}

void tst_ProductCompare::cleanup()
{
    QVERIFY(Ended());
    StopCaller();
    fworld.reset();
}

TProductCompareFr *tst_ProductCompare::NewCompare(int width, int height)
{
    // Sized before the frame is placed, so that it is laid out at the tested width from the start.
    fworld->mainForm.resize(width, height);
    auto *compare = new TProductCompareFr;
    fworld->Place(compare);
    return compare;
}

void tst_ProductCompare::sixArticlesSideBySide()
{
    auto *compare = NewCompare(1024, 768);
    const QList<int> six{100001, 100002, 100003, 100004, 100005, 100006};
    compare->AddItems(six);
    QVERIFY(Ended());
    // One request carries all six numbers.
    QCOMPARE(fserver->LogOf("ProductCompare").size(), 1);

    const QList<TProductCompareItemFr *> heads = compare->Heads();
    QList<int> shown;
    for (TProductCompareItemFr *h : heads)
        shown << h->GetArtNr();
    QCOMPARE(shown, six);
    QCOMPARE(compare->treeData->columnCount(), 7);
    // 1500 wide in a window of 1024 leaves at least 476 to scroll, enough for the 250 below.
    QCOMPARE(compare->RMain->width(), 300 + 6 * 200);
    QVERIFY(compare->treeData->topLevelItemCount() > 0);
    QVERIFY(compare->treeData->topLevelItem(0)->childCount() > 0);

    // Each head sits over its own column, also once the comparison is scrolled sideways.
    compare->HorzScrollBox1->horizontalScrollBar()->setValue(250);
    QApplication::processEvents();
    for (int i = 0; i < heads.size(); ++i) {
        // Head and column have different parents, so both positions are mapped into the frame
        // before they are compared. Column 0 belongs to no article, hence i + 1.
        const int headX = heads[i]->mapTo(compare, QPoint(0, 0)).x();
        const int columnX
                = compare->treeData->viewport()
                          ->mapTo(compare,
                                  QPoint(compare->treeData->columnViewportPosition(i + 1), 0))
                          .x();
        QCOMPARE(headX, columnX);
        QCOMPARE(heads[i]->width(), compare->treeData->columnWidth(i + 1));
        QVERIFY(!heads[i]->LPrice->text().isEmpty());
    }

    // Pictures only for the articles that have one (every third sample article).
    QVERIFY(Ended());
    const QJsonArray pictures = fserver->LogOf("GetImageStream");
    int withPicture = 0;
    // 100002 and 100005 divide by three, so two pictures are expected.
    for (int nr : six)
        withPicture += nr % 3 == 0;
    QCOMPARE(int(pictures.size()), withPicture);
    compare->HorzScrollBox1->horizontalScrollBar()->setValue(0);
    GrabIfAsked(&fworld->mainForm, QStringLiteral("compare-six-tablet"));
}

void tst_ProductCompare::removingDownToNoneAsksNoMore()
{
    auto *compare = NewCompare(400, 720);
    compare->AddItems({100001, 100002});
    QVERIFY(Ended());
    GrabIfAsked(&fworld->mainForm, QStringLiteral("compare-two-phone"));
    compare->Heads().at(0)->BRemove->click();
    QVERIFY(Ended());
    QCOMPARE(compare->Items(), QList<int>({100002}));
    // The removal asks anew for the article that is left.
    QCOMPARE(fserver->LogOf("ProductCompare").size(), 2);
    QCOMPARE(compare->Heads().size(), 1);
    QCOMPARE(compare->Heads().at(0)->GetArtNr(), 100002);

    compare->Heads().at(0)->BRemove->click();
    QVERIFY(Ended());
    QVERIFY(compare->Items().isEmpty());
    // With no article left there is nothing to ask for, so the count stays at 2.
    QCOMPARE(fserver->LogOf("ProductCompare").size(), 2);
    QCOMPARE(compare->Heads().size(), 0);
    QCOMPARE(compare->treeData->topLevelItemCount(), 0);
}

VELKORA_TEST_MAIN(tst_ProductCompare)
#include "tst_ProductCompare.moc"
