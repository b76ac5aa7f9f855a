#include "core/Database.h"
#include "core/KeyRanges.h"
#include "core/ReadCache.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <latch>
#include <thread>

namespace {

// Runs one changing statement on a connection of its own, as another program on the file would.
void WriteFromOutside(const QString &file, const char *sql)
{
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 5000);
    const int rc = sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(rc, SQLITE_OK);
}

QList<qint64> Keys(const std::vector<Database::Row> &rows)
{
    QList<qint64> keys;
    for (const Database::Row &row : rows)
        keys << row.at(0).toLongLong();
    return keys;
}

} // namespace

// The search gives a walk in sort order a bounded amount of engine work and falls back to its
// other plan when the bound runs out; a bound that cuts short must say so, never answer a
// partial result, and must not stay on the connection for later statements.
class tst_Database : public QObject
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

    // Byte arrays are stored as text: plain ASCII such as a picture's Base64 goes in as it is,
    // any other bytes as their UTF-8 reading, with a leading byte-order mark dropped and broken
    // sequences replaced.
    void byteArraysAreStoredAsTheirText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("Base64") << QByteArray("SGFsbG8gV2VsdA==") << QByteArray("SGFsbG8gV2VsdA==");
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f")
                               << QByteArray("Gr\xc3\xbc\xc3\x9f");
        QTest::newRow("byte-order mark")
                << QByteArray::fromHex("efbbbf616263") << QByteArray("abc");
        QTest::newRow("broken UTF-8")
                << QByteArray::fromHex("61ff62") << QByteArray::fromHex("61efbfbd62");
    }
    void byteArraysAreStoredAsTheirText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        Database db;
        db.Open(dir.filePath(QStringLiteral("t.db")));
        db.ExecScript("CREATE TABLE t (v)");
        db.Exec("INSERT INTO t (v) VALUES (?)", {bytes});
        const auto rows = db.Query("SELECT hex(v), typeof(v) FROM t");
        QCOMPARE(rows.front().at(0).toString().toLatin1(), stored.toHex().toUpper());
        QCOMPARE(rows.front().at(1).toString(), QStringLiteral("text"));
    }

    // The first rows of each key range, put in order once more, give the pages of the whole
    // statement: many equal prices (the key decides among them), a filter that leaves ranges
    // empty or puts every match into one, pages at the end, more parts than keys.
    void leadingKeysGiveTheWholeStatementsPages_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("pagelength");
        QTest::newRow("ties, 4 parts") << QByteArray("1 = 1") << 4 << 7;
        QTest::newRow("ties, 3 uneven parts") << QByteArray("1 = 1") << 3 << 10;
        QTest::newRow("filter empties ranges")
                << QByteArray("(k < 40 OR k > 180) AND price < 9") << 4 << 5;
        QTest::newRow("every match in one range") << QByteArray("k > 150") << 4 << 6;
        QTest::newRow("more parts than keys") << QByteArray("k % 50 = 3") << 64 << 2;
    }
    void leadingKeysGiveTheWholeStatementsPages()
    {
        QFETCH(QByteArray, filter);
        QFETCH(int, parts);
        QFETCH(int, pagelength);
        QTemporaryDir dir;
        Database db;
        db.Open(dir.filePath(QStringLiteral("t.db")), 8);
        db.ExecScript(
                "CREATE TABLE t (k INTEGER PRIMARY KEY, price REAL NOT NULL);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                " INSERT INTO t SELECT i, (i * 7) % 10 FROM n");
        const QByteArray order = " ORDER BY price DESC, k";
        const auto whole
                = db.Query("SELECT k FROM t WHERE " + filter + order, std::vector<QVariant>{});
        QVERIFY(!whole.empty());
        const Support::RangeStatement range = [&](qint64 first, qint64 last) {
            return std::make_pair(QByteArray("SELECT k FROM t WHERE " + filter
                                             + " AND k BETWEEN ? AND ?" + order),
                                  std::vector<QVariant>{first, last});
        };
        const qint64 pages = qint64(whole.size()) / pagelength + 1;
        for (qint64 page = 1; page <= pages; ++page) {
            const std::vector<qint64> leading
                    = Support::LeadingKeys(db, range, 1, 200, parts, page * pagelength + 1);
            QJsonArray list;
            for (qint64 k : leading)
                list.append(k);
            const auto chosen
                    = db.Query("SELECT k FROM t WHERE k IN (SELECT value FROM json_each(?))" + order
                                       + " LIMIT ? OFFSET ?",
                               {QString::fromUtf8(QJsonDocument(list).toJson()), pagelength + 1,
                                (page - 1) * pagelength});
            const auto expected
                    = db.Query("SELECT k FROM t WHERE " + filter + order + " LIMIT ? OFFSET ?",
                               std::vector<QVariant>{pagelength + 1, (page - 1) * pagelength});
            QCOMPARE(Keys(chosen), Keys(expected));
        }
    }

    // The change mark moves with every committed change, the server's own and another
    // program's, and stays while only reads happen; inside a transaction there is none, since
    // what that thread reads may yet be rolled back.
    void changeMarkFollowsCommittedChanges()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.db"));
        Database db;
        db.Open(file, 2);
        db.ExecScript("CREATE TABLE t (k INTEGER PRIMARY KEY, v INTEGER)");
        const auto before = db.ChangeMark();
        QVERIFY(before.has_value());
        db.Query("SELECT count(*) FROM t");
        QCOMPARE(db.ChangeMark(), before);

        db.Exec("INSERT INTO t (k, v) VALUES (1, 1)");
        const auto afterOwn = db.ChangeMark();
        QVERIFY(afterOwn != before);

        WriteFromOutside(file, "UPDATE t SET v = 2 WHERE k = 1");
        const auto afterOther = db.ChangeMark();
        QVERIFY(afterOther != afterOwn);

        {
            std::lock_guard lock(db.Lock());
            QVERIFY(!db.ChangeMark().has_value());
        }
        Database memory;
        memory.Open(QStringLiteral(":memory:"));
        QVERIFY(!memory.ChangeMark().has_value());
    }

    // A kept result is given while the data stays unchanged, read anew after a change, never
    // kept from a failed read, and callers of the same key at once share one read.
    void readCacheKeepsOnlyWhileNothingChanged()
    {
        std::atomic<qint64> mark{1};
        std::atomic<bool> keeping{true};
        ReadCache cache(2, [&]() -> std::optional<qint64> {
            return keeping ? std::optional<qint64>(mark.load()) : std::nullopt;
        });
        std::atomic<int> reads{0};
        const auto counted = [&](int value) {
            return std::function<int()>([&, value] {
                ++reads;
                return value;
            });
        };
        QCOMPARE(cache.Get<int>("a", counted(1)), 1);
        QCOMPARE(cache.Get<int>("a", counted(2)), 1);
        QCOMPARE(reads.load(), 1);
        QCOMPARE(cache.Get<int>("b", counted(3)), 3);

        ++mark;
        QCOMPARE(cache.Get<int>("a", counted(4)), 4);
        QCOMPARE(reads.load(), 3);

        keeping = false;
        QCOMPARE(cache.Get<int>("a", counted(5)), 5);
        QCOMPARE(cache.Get<int>("a", counted(6)), 6);
        keeping = true;

        bool refused = false;
        try {
            cache.Get<int>("c",
                           std::function<int()>([]() -> int { throw std::runtime_error("x"); }));
        } catch (const std::runtime_error &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(cache.Get<int>("c", counted(7)), 7);

        // One caller reads while the others ask for the same key: they get its result.
        ++mark;
        reads = 0;
        std::latch reading(1);
        std::latch release(1);
        std::thread first([&] {
            cache.Get<int>("d", std::function<int()>([&] {
                               ++reads;
                               reading.count_down();
                               release.wait();
                               return 8;
                           }));
        });
        reading.wait();
        std::vector<std::thread> others;
        std::atomic<int> eights{0};
        for (int i = 0; i < 4; ++i)
            others.emplace_back([&] { eights += cache.Get<int>("d", counted(9)) == 8; });
        release.count_down();
        first.join();
        for (std::thread &t : others)
            t.join();
        QCOMPARE(reads.load(), 1);
        QCOMPARE(eights.load(), 4);
    }
    // The readers read the file through one mapping that outlives commits: after every kind of
    // change (rows rewritten, the log copied into the file, the file grown past the mapped
    // length, cut shorter by VACUUM) they see what the writer sees.
    void readersSeeEveryCommittedStateOfTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.db"));
        WriteFromOutside(file, "PRAGMA journal_mode = WAL; CREATE TABLE t (k INTEGER PRIMARY KEY, "
                               "v BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                               "FROM n WHERE i < 300) INSERT INTO t (v) SELECT randomblob(900) "
                               "FROM n");
        Database db;
        db.Open(file, 4);
        const char *check = "SELECT count(*), sum(k * length(v)), group_concat(hex(substr(v, 1, "
                            "8)), '') FROM t";
        const char *changes[] = {
                "UPDATE t SET v = randomblob(900)",
                "PRAGMA wal_checkpoint(TRUNCATE)",
                ("INSERT INTO t (v) SELECT randomblob(1200) FROM t; INSERT INTO t (v) SELECT "
                 "randomblob(700) FROM t"),
                "PRAGMA wal_checkpoint(TRUNCATE)",
                "DELETE FROM t WHERE k % 3 > 0; VACUUM",
                "PRAGMA wal_checkpoint(TRUNCATE)",
                "UPDATE t SET v = randomblob(300) WHERE k % 2 = 0",
        };
        for (const char *change : changes) {
            db.ExecScript(change);
            std::vector<Database::Row> written;
            {
                std::lock_guard lock(db.Lock());
                written = db.Query(check);
            }
            // Every reader in turn, several at once.
            std::vector<std::thread> readers;
            std::atomic<int> wrong{0};
            for (int i = 0; i < 8; ++i)
                readers.emplace_back([&] {
                    if (db.Query(check) != written)
                        ++wrong;
                });
            for (std::thread &t : readers)
                t.join();
            QVERIFY2(wrong == 0, change);
        }
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
