#include "core/Database.h"

#include <QTemporaryDir>
#include <QTest>

// The search gives a walk in sort order a bounded amount of engine work and falls back to its
// other plan when the bound runs out; a bound that cuts short must say so, never answer a
// partial result, and must not stay on the connection for later statements.
class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryWithinStopsOnlyWhenTheWorkRunsOut()
    {
        QTemporaryDir dir;
        Database db;
        db.Open(dir.filePath(QStringLiteral("t.db")));
        const QByteArray count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < ?) SELECT count(*) FROM n";

        const auto small = db.QueryWithin(count, {QVariant(100)}, 1'000'000);
        QVERIFY(small.has_value());
        QCOMPARE(small->front().front().toLongLong(), 100);

        QVERIFY(!db.QueryWithin(count, {QVariant(10'000'000)}, 10'000).has_value());

        // The connection forgets the bound: the same long query runs to its end afterwards.
        const auto rows = db.Query(count, std::vector<QVariant>{QVariant(200'000)});
        QCOMPARE(rows.front().front().toLongLong(), 200'000);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_Database.moc"
