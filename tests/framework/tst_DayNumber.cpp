#include "framework/DayNumber.h"

#include <QTest>

class tst_DayNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::newRow("day 0") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("noon 2000-01-01") << 36526.5 << QDateTime(QDate(2000, 1, 1), QTime(12, 0));
        QTest::newRow("leap day") << 43890.75 << QDateTime(QDate(2020, 2, 29), QTime(18, 0));
        // Before the epoch the time of day still counts forwards from midnight.
        QTest::newRow("before day 0") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    }

    void conversions()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(DayNumber::FromDateTime(dateTime), days);
        QCOMPARE(DayNumber::ToDateTime(days), dateTime);
    }

    void nowMatchesTheLocalClock()
    {
        const double expected = DayNumber::FromDateTime(QDateTime::currentDateTime());
        const double now = DayNumber::Now();
        QVERIFY(qAbs(now - expected) < 2.0 / 86400); // within two seconds
    }
};

QTEST_GUILESS_MAIN(tst_DayNumber)
#include "tst_DayNumber.moc"
