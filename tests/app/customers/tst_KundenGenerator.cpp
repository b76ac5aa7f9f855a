// The customer generator of the reference server: a new store with the sample's customers and
// the asked number more, numbered on from the sample's; the server started on it serves them to
// the customer search; an existing file, a count out of range and no number are refused and
// leave nothing behind.
#include "api/ClientModule2.h"
#include "api/SearchKundeMethodsDMClient.h"
#include "platform/MemTable.h"
#include "support/LoggedOnModule.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Runs the server program to its end and returns its exit code. QProcess::execute gives a negative
// value when the program cannot start or crashes, so the 0 expected in moreCustomersAreServed also
// shows that it ran at all.
int Generate(const QString &db, const QString &count)
{
    return QProcess::execute(
            QStringLiteral(VELKORA_REFSERVER_PATH),
            {QStringLiteral("--generate-customers"), count, QStringLiteral("--db"), db});
}
} // namespace

// The tests share one temporary folder, which is deleted with the test object. Each store gets a
// file name of its own there, so no test meets another's file.
class tst_KundenGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moreCustomersAreServed();
    void refusalsLeaveNothing_data();
    void refusalsLeaveNothing();

private:
    QTemporaryDir fdir;
};

void tst_KundenGenerator::moreCustomersAreServed()
{
    const QString db = fdir.filePath(QStringLiteral("kunden.db"));
    QCOMPARE(Generate(db, QStringLiteral("3000")), 0);
    {
        // The block ends the life of the connection and the query before removeDatabase() is
        // called; Qt warns about a connection still in use otherwise.
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "gen");
        sql.setDatabaseName(db);
        QVERIFY(sql.open());
        QSqlQuery q(sql);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), count(DISTINCT kundnr), min(kundnr), "
                                      "max(kundnr) FROM suchkunden")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 450 + 3000);
        // As many different numbers as rows means none is given twice. From 20001 to 23450 there
        // are exactly 3450 numbers, so there is no gap between the sample and the generated
        // customers either.
        QCOMPARE(q.value(1).toInt(), 450 + 3000);
        QCOMPARE(q.value(2).toInt(), 20001);
        QCOMPARE(q.value(3).toInt(), 20450 + 3000);
        // The street is kept whole and split, as the record reads it.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM suchkunden WHERE strasse <> "
                                      "strassenname || ' ' || hausnummer")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));

    TRefServer server(TRefServer::Options{.database = db});
    std::unique_ptr<TClientModule2> module = LoggedOnModule(server);
    QVERIFY(module);
    bool more = false;
    std::unique_ptr<MemTable> rare = module->GetSearchKundeMethodsDMClient()->SearchKunde(
            QStringLiteral("name"), QStringLiteral("Quastenberg"), nullptr, 200, 1, more);
    // Integer division: 3000 / 997 is 3, since 3 * 997 = 2991 and the remaining 9 customers don't
    // reach a fourth. The name thus occurs once per full 997 generated customers.
    QCOMPARE(rare->RecordCount(), 3000 / 997);
    QVERIFY(!more);
    // 23450 is the highest number, 20450 + 3000, so this finds the last generated customer.
    std::unique_ptr<MemTable> number = module->GetSearchKundeMethodsDMClient()->SearchKunde(
            QStringLiteral("{12BED87B-3C4E-44C0-A854-9DF5632BB0C5}14"), QStringLiteral("23450"),
            nullptr, 200, 1, more);
    QCOMPARE(number->RecordCount(), 1);
}

void tst_KundenGenerator::refusalsLeaveNothing_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("existing");
    // The count 10 is an ordinary one, which leaves the existing file as the reason for the
    // refusal. The other rows start without a file.
    QTest::newRow("existing file") << "10" << true;
    QTest::newRow("none") << "0" << false;
    QTest::newRow("too many") << "10000001" << false;
    QTest::newRow("no number") << "viele" << false;
}

void tst_KundenGenerator::refusalsLeaveNothing()
{
    QFETCH(QString, count);
    QFETCH(bool, existing);
    // The row's name goes into the file name, so a file left by one row cannot affect the next.
    const QString db = fdir.filePath(QStringLiteral("refused-%1.db").arg(QTest::currentDataTag()));
    if (existing) {
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so its content is on disk before the
        // generator runs.
        f.write("mine");
    }
    QVERIFY(Generate(db, count) != 0);
    if (existing) {
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The refusal must leave the old content byte for byte, neither emptied nor added to.
        QCOMPARE(f.readAll(), QByteArray("mine"));
    } else {
        QVERIFY(!QFile::exists(db));
    }
}

VELKORA_TEST_GUILESS_MAIN(tst_KundenGenerator)
#include "tst_KundenGenerator.moc"
