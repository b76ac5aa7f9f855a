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

    // Statements are kept prepared per connection and used again: a run must not see the values
    // or the state of the one before, on the readers and on the writer, after a failure too.
    void aStatementUsedAgainStartsClean()
    {
        QTemporaryDir dir;
        Database db;
        db.Open(dir.filePath(QStringLiteral("t.db")));
        const QByteArray pair = "SELECT ?, ?";
        QCOMPARE(db.Query(pair, std::vector<QVariant>{1, 2}).front().at(1).toInt(), 2);
        const auto fewer = db.Query(pair, std::vector<QVariant>{QVariant(3)});
        QCOMPARE(fewer.front().at(0).toInt(), 3);
        QVERIFY(fewer.front().at(1).isNull());

        db.ExecScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT NOT NULL)");
        const char *insert = "INSERT INTO t (k, v) VALUES (?, ?)";
        db.Exec(insert, {1, QStringLiteral("a")});
        bool refused = false;
        try {
            db.Exec(insert, {1, QStringLiteral("b")});
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        db.Exec(insert, {2, QStringLiteral("c")});
        const auto rows = db.Query("SELECT group_concat(v, '') FROM t ORDER BY k");
        QCOMPARE(rows.front().front().toString(), QStringLiteral("ac"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_Database.moc"
