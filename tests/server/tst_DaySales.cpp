#include "api/AuswertungMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "support/LoggedOnModule.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

// The demonstration store: a database made with a day's sales, and the server started on it,
// whose turnover comparison of that day against the same weekday and the same date a year
// earlier shows the changes of the day's prices at every group level, whether the sample sold on
// the days a year earlier or not.
class tst_DaySales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayComparesWithTheDaysAYearEarlier_data();
    void dayComparesWithTheDaysAYearEarlier();
    void refusalsLeaveFilesAlone();

private:
    QTemporaryDir fdir;
};

namespace {

int GenerateDay(const QString &db, const QString &day)
{
    QStringList args{QStringLiteral("--generate-day-sales"), QStringLiteral("--db"), db};
    if (!day.isEmpty())
        args << QStringLiteral("--day") << day;
    return QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH), args);
}

double DayNumber(const QDate &day)
{
    return double(QDate(1899, 12, 30).daysTo(day));
}

// Each keyed row's turnover change in percent, by key.
std::map<QString, double> Changes(MemTable &t)
{
    std::map<QString, double> out;
    for (t.First(); !t.Eof(); t.Next())
        if (!t.FieldByName("keyvalue").IsNull())
            out[t.FieldByName("keyvalue").AsString()] = t.FieldByName("umsatzproz").AsFloat();
    return out;
}

// The server started on a database, logged on to.
struct Store
{
    explicit Store(const QString &db)
    {
        server.start(QStringLiteral(VELKORA_REFSERVER_PATH),
                     {QStringLiteral("--db"), db, QStringLiteral("--port"), QStringLiteral("0")});
        QByteArray line;
        while (!line.startsWith("LISTENING ") && server.waitForReadyRead(30000))
            line = server.readLine().trimmed();
        if (line.startsWith("LISTENING "))
            module = LoggedOnModule(QStringLiteral("http://127.0.0.1:%1/rrest/velkoradss.dll")
                                            .arg(QString::fromLatin1(line.mid(10))));
    }
    ~Store()
    {
        module.reset();
        server.kill();
        server.waitForFinished();
    }
    // The day against the day a year earlier, below the group id of the level (0: all).
    std::unique_ptr<MemTable> Compare(int level, int id, double day, double yearEarlier)
    {
        return module->GetAuswertungMethodsDMClient()->Umsatzvergleich(
                -1, level, id, all.get(), all.get(), nullptr, day, day + 1, yearEarlier,
                yearEarlier + 1);
    }

    QProcess server;
    std::unique_ptr<TClientModule2> module;
    // No firm and no branch named: all of them.
    const std::unique_ptr<TIntegerArray> all = TIntegerArray::CreateFrom({});
};

} // namespace

void tst_DaySales::dayComparesWithTheDaysAYearEarlier_data()
{
    QTest::addColumn<QString>("day"); // empty: today
    QTest::newRow("today") << QString();
    // A day of 2028 compares with days the sample never sold on.
    QTest::newRow("after the sample") << "2028-03-15";
}

void tst_DaySales::dayComparesWithTheDaysAYearEarlier()
{
    QFETCH(QString, day);
    const QString db = fdir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".db");
    QCOMPARE(GenerateDay(db, day), 0);
    // Without a day the tool takes its own today; a run across midnight takes the file's day.
    const QDate date = day.isEmpty() ? QFileInfo(db).lastModified().date()
                                     : QDate::fromString(day, Qt::ISODate);
    Store store(db);
    QVERIFY2(store.module, "the server does not start on the day's sales");
    const double today = DayNumber(date);
    const double weekdayBefore = today - 364, dateBefore = DayNumber(date.addYears(-1));

    // The total without a key, then the two business areas with sales, on both comparisons.
    for (const double before : {weekdayBefore, dateBefore}) {
        std::unique_ptr<MemTable> t = store.Compare(0, -1, today, before);
        QCOMPARE(t->RecordCount(), 3);
        t->First();
        QVERIFY(t->FieldByName("keyvalue").IsNull());
        QVERIFY(t->FieldByName("umsatzjahr").AsFloat() > 0);
        QVERIFY(t->FieldByName("umsatzvj").AsFloat() > 0);
    }
    // The day sells what the weekday a year before sold, at other prices.
    std::unique_ptr<MemTable> total = store.Compare(0, -1, today, weekdayBefore);
    total->First();
    QCOMPARE(total->FieldByName("anzahljahr").AsFloat(), total->FieldByName("anzahlvj").AsFloat());
    QVERIFY(total->FieldByName("umsatzproz").AsFloat() != 0);

    // Down the four levels to the sofas and armchairs: area 4, main group 10, sub-group 100.
    QCOMPARE(Changes(*store.Compare(1, 4, today, weekdayBefore)).size(), size_t(1));
    QCOMPARE(Changes(*store.Compare(2, 10, today, weekdayBefore)).size(), size_t(2));
    const auto groups = Changes(*store.Compare(3, 100, today, weekdayBefore));
    QCOMPARE(groups.size(), size_t(2));
    QCOMPARE(groups.at(QStringLiteral("1001")), 5.0);
    // The sofas: unchanged, half a percent and one and a half percent down.
    const auto sofas = Changes(*store.Compare(4, 1000, today, weekdayBefore));
    QCOMPARE(sofas.size(), size_t(3));
    QCOMPARE(sofas.at(QStringLiteral("1")), 0.0);
    QCOMPARE(sofas.at(QStringLiteral("2")), -0.5);
    QCOMPARE(sofas.at(QStringLiteral("3")), -1.5);
}

void tst_DaySales::refusalsLeaveFilesAlone()
{
    const QString other = fdir.filePath(QStringLiteral("vorhanden.db"));
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kein SQLite");
    file.close();
    QCOMPARE(GenerateDay(other, QString()), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kein SQLite"));

    // No date, and a day the sample sold on (every day of 2025): no file.
    const QString none = fdir.filePath(QStringLiteral("kein-tag.db"));
    QCOMPARE(GenerateDay(none, QStringLiteral("15.03.2028")), 2);
    QVERIFY(!QFileInfo::exists(none));
    QCOMPARE(GenerateDay(none, QStringLiteral("2025-06-11")), 1);
    QVERIFY(!QFileInfo::exists(none));
}

VELKORA_TEST_GUILESS_MAIN(tst_DaySales)
#include "tst_DaySales.moc"
