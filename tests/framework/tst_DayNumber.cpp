/*
 * Checks the conversion between fractional day numbers and QDateTime in both directions, including
 * the ends of the supported years. Qt Test runs a slot once for each row of its _data partner, and
 * the slot fetches the columns by name. Numbers outside the range must give invalid Qt values and
 * zero milliseconds instead of an error.
 */
#include "framework/DayNumber.h"
#include "support/TestMain.h"

#include <QTest>

#include <limits>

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

    void numbersOutsideTheYears1To9999HaveNoDate_data()
    {
        QTest::addColumn<double>("days");
        QTest::newRow("year 10000") << 2958466.0;
        // This number lies about 0.04 ms before midnight, so rounding to whole milliseconds
        // carries it into year 10000, and it must be refused like the row above.
        QTest::newRow("last millisecond rounds into 10000") << 2958465.9999999995;
        QTest::newRow("year 0") << -693594.0;
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }

    void numbersOutsideTheYears1To9999HaveNoDate()
    {
        QFETCH(double, days);
        QVERIFY(!DayNumber::ToDateTime(days).isValid());
        QVERIFY(!DayNumber::ToDate(days).isValid());
        QVERIFY(!DayNumber::ToTime(days).isValid());
        QCOMPARE(DayNumber::ToMsecs(days), qint64(0));
    }

    void endsOfTheYears1To9999()
    {
        QCOMPARE(DayNumber::ToDateTime(-693593.0), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
        // The fraction ends 2e-8 days, or 1.728 ms, before midnight. That is 23:59:59.998272,
        // which becomes 998 ms and stays within the last valid day.
        QCOMPARE(DayNumber::ToDateTime(2958465.99999998),
                 QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 998)));
        // The largest difference fits the milliseconds without overflow.
        QCOMPARE(DayNumber::ToMsecs(2958465.0) - DayNumber::ToMsecs(-693593.0),
                 qint64(2958465 + 693593) * 86400000);
    }

    void nowMatchesTheLocalClock()
    {
        // The expected value is built from local time. If Now() counted in UTC, the two would
        // differ by the zone's offset, far more than the tolerance below.
        const double expected = DayNumber::FromDateTime(QDateTime::currentDateTime());
        const double now = DayNumber::Now();
        QVERIFY(qAbs(now - expected) < 2.0 / 86400); // within two seconds
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_DayNumber)
#include "tst_DayNumber.moc"
