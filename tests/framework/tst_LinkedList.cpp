/*
 * Exercises a singly typed list of ints through removal by predicate, work at both ends and its
 * enumerator. The removal cases come from a table of start, removed and remaining values, and each
 * one goes on to append an element, which shows whether the ends still fit the chain. Errors are
 * checked through the exception types and texts that an empty list or an exhausted enumerator
 * raises.
 */
#include "framework/LinkedList.h"
#include "support/TestMain.h"

#include <QTest>

using IntList = TLinkedList<int>;

namespace {
// Collects the values by walking the chain from the front, so a broken link shows up even where
// Count() is right.
QList<int> Items(const IntList &list)
{
    QList<int> result;
    for (int v : list)
        result << v;
    return result;
}
} // namespace

class tst_LinkedList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removeByPredicate_data()
    {
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<QList<int>>("remove");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("head") << QList{1, 2, 3} << QList{1} << QList{2, 3};
        // Once 1 is gone, 2 is the new head and has to be tested in its turn.
        QTest::newRow("consecutive heads") << QList{1, 2, 3} << QList{1, 2} << QList{3};
        QTest::newRow("middle") << QList{1, 2, 3} << QList{2} << QList{1, 3};
        QTest::newRow("tail") << QList{1, 2, 3} << QList{3} << QList{1, 2};
        QTest::newRow("every other") << QList{1, 2, 3, 4, 5} << QList{2, 4} << QList{1, 3, 5};
        // Leaves an empty list, so the 99 appended afterwards must become both first and last
        // element.
        QTest::newRow("all") << QList{1, 2, 3} << QList{1, 2, 3} << QList<int>{};
        QTest::newRow("none") << QList{1, 2} << QList<int>{} << QList{1, 2};
    }

    // The tail must follow removals, or a later AddLast would append to a freed node.
    void removeByPredicate()
    {
        QFETCH(QList<int>, start);
        QFETCH(QList<int>, remove);
        QFETCH(QList<int>, left);
        IntList list(start);
        // The removed values come back in list order, which is why they can be compared with the
        // table directly.
        const std::vector<int> removed = list.Remove([&](int v) { return remove.contains(v); });
        QCOMPARE(QList<int>(removed.begin(), removed.end()), remove);
        QCOMPARE(Items(list), left);
        QCOMPARE(list.Count(), left.size());
        list.AddLast(99);
        QCOMPARE(list.PeekLast(), 99);
        QCOMPARE(list.PeekFirst(), left.isEmpty() ? 99 : left.first());
        QCOMPARE(Items(list), left + QList{99});
    }

    void endsAndErrors()
    {
        IntList list;
        QVERIFY_THROWS_EXCEPTION(Exception, list.PeekFirst());
        try {
            list.RemoveFirst();
            // Reached only if RemoveFirst() did not throw; it records the failure and leaves the
            // test.
            QFAIL("no error");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), "Failed to Dequeue item from TLinkedList: List is empty!");
        }
        list.AddFirst(2);
        list.AddFirst(1);
        list.AddLast(3);
        QCOMPARE(Items(list), (QList{1, 2, 3}));
        QVERIFY(list.Contains(2));
        QVERIFY(!list.Contains(7));
        QCOMPARE(list.RemoveFirst(), 1);
        QCOMPARE(list.RemoveFirst(), 2);
        QCOMPARE(list.RemoveFirst(), 3);
        QCOMPARE(list.Count(), 0);
        list.AddLast(4); // the tail was cleared with the last node
        QCOMPARE(list.PeekFirst(), 4);
        QCOMPARE(list.PeekLast(), 4);
    }

    void enumerator()
    {
        IntList list{5, 6};
        auto en = list.GetEnumerator();
        // A new enumerator stands before the first element, so MoveNext() has to succeed once
        // before Current() may be read.
        QCOMPARE(en.State(), TIteratorState::isBegin);
        QVERIFY(en.MoveNext());
        QCOMPARE(en.Current(), 5);
        QVERIFY(en.MoveNext());
        QCOMPARE(en.Current(), 6);
        QVERIFY(!en.MoveNext());
        QCOMPARE(en.State(), TIteratorState::isEnd);
        try {
            en.Current();
            QFAIL("no error");
        } catch (const EAssertionFailed &e) {
            // The text goes on with a line number of the header, so only the part before it is
            // compared.
            QVERIFY(e.Message().startsWith("End of list reached! (LinkedList.h, Zeile "));
        }
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_LinkedList)
#include "tst_LinkedList.moc"
