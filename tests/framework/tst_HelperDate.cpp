/*
 * Checks formatting, splitting, building and comparing of date values held as fractional day
 * numbers, where the whole part is the day and the fraction the time. The tests share the default
 * QLocale of the process: it is set to German once at the start, and a slot that needs another one
 * switches it and puts German back. Most slots take their input from rows, many of which sit
 * around day 0, where the fraction of a negative number still counts forwards.
 */
#include "framework/HelperDate.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

namespace {
// 2024-02-29, a leap day.
constexpr double kLeapDay = 45351.0;
// The unit of a day number is one day, so times are written as multiples of this: 13:05:09 is
// 47109 seconds.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kMinute = 1.0 / 1440.0;
} // namespace

class tst_HelperDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts depend on the ":" separator and the month names of this locale, so it is
    // fixed before the other slots run and does not follow the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void formats_data()
    {
        QTest::addColumn<double>("dateTime");
        QTest::addColumn<QString>("dateAndTime");
        QTest::addColumn<QString>("longerDate");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("isoDate");
        const double afternoon = kLeapDay + (13 * 3600 + 5 * 60 + 9) * kSecond;
        QTest::newRow("leap day") << afternoon << "29.02.2024 13:05:09"
                                  << "29.02.2024 13:05"
                                  << "13:05:09"
                                  << "2024-02-29";
        QTest::newRow("day number 0") << 0.0 << "30.12.1899 00:00:00"
                                      << "30.12.1899 00:00"
                                      << "00:00:00"
                                      << "1899-12-30";
        // -1.25 means day -1 plus a quarter day forwards, hence 06:00 on 29 December. Plain
        // arithmetic would give 18:00 on the 28th.
        QTest::newRow("before day 0") << -1.25 << "29.12.1899 06:00:00"
                                      << "29.12.1899 06:00"
                                      << "06:00:00"
                                      << "1899-12-29";
        QTest::newRow("after day 0") << 1.5 << "31.12.1899 12:00:00"
                                     << "31.12.1899 12:00"
                                     << "12:00:00"
                                     << "1899-12-31";
        // 1e-10 days are about 9 microseconds. Rounding has to come before the split into date and
        // time, or 00:00:00 would appear beside the old date.
        QTest::newRow("rounds to next midnight") << kLeapDay + 1.0 - 1e-10 << "01.03.2024 00:00:00"
                                                 << "01.03.2024 00:00"
                                                 << "00:00:00"
                                                 << "2024-03-01";
    }

    void formats()
    {
        QFETCH(double, dateTime);
        QFETCH(QString, dateAndTime);
        QFETCH(QString, longerDate);
        QFETCH(QString, time);
        QFETCH(QString, isoDate);
        QCOMPARE(THelperDate::DateAndTime(dateTime), dateAndTime);
        QCOMPARE(THelperDate::LongerDate(dateTime), longerDate);
        QCOMPARE(THelperDate::GetTime(dateTime), time);
        QCOMPARE(THelperDate::GetStrYYYY_MM_DD(dateTime), isoDate);
    }

    // The ":" of the patterns is the locale's time separator; Finnish writes 13.05.09.
    void timeSeparatorFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        const double afternoon = kLeapDay + (13 * 3600 + 5 * 60 + 9) * kSecond;
        // Both texts are fetched before German returns, and the comparisons come last. A failing
        // QCOMPARE leaves the function at once, which would otherwise keep Finnish set for the
        // slots that follow.
        const QString time = THelperDate::GetTime(afternoon);
        const QString dateAndTime = THelperDate::DateAndTime(afternoon);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(time, QStringLiteral("13.05.09"));
        QCOMPARE(dateAndTime, QStringLiteral("29.02.2024 13.05.09"));
    }

    void partsAndMinutes_data()
    {
        QTest::addColumn<double>("dateTime");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("hour");
        QTest::addColumn<float>("minutes");
        // ToMinutes counts from midnight of the same day, not from day 0: 0.75 * 1440 = 1080.
        QTest::newRow("leap day evening") << kLeapDay + 0.75 << 29 << 2 << 2024 << 18 << 1080.0f;
        QTest::newRow("half past six")
                << kLeapDay + 390 * kMinute << 29 << 2 << 2024 << 6 << 390.0f;
        QTest::newRow("before day 0") << -1.25 << 29 << 12 << 1899 << 6 << 360.0f;
        QTest::newRow("day 0") << 0.0 << 30 << 12 << 1899 << 0 << 0.0f;
    }

    void partsAndMinutes()
    {
        QFETCH(double, dateTime);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, hour);
        QFETCH(float, minutes);
        QCOMPARE(THelperDate::GetDay(dateTime), day);
        QCOMPARE(THelperDate::GetMonth(dateTime), month);
        QCOMPARE(THelperDate::GetYear(dateTime), year);
        QCOMPARE(THelperDate::GetHour(dateTime), hour);
        QCOMPARE(THelperDate::ToMinutes(dateTime), minutes);
    }

    void dateTimeFromMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("dateTime");
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero, so this
        // result must be exactly 0.
        QTest::newRow("zero") << 0 << 0.0;
        QTest::newRow("half past six") << 390 << 390 * kMinute;
        QTest::newRow("one day") << 1440 << 1.0;
        QTest::newRow("next day") << 1500 << 1.0 + 60 * kMinute;
        // One minute before day 0 is 1899-12-29 23:59, day -1 with the time counting forwards.
        QTest::newRow("negative") << -1 << -1.0 - 1439 * kMinute;
    }

    void dateTimeFromMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(double, dateTime);
        QCOMPARE(THelperDate::DateTimeFromMinutes(minutes), dateTime);
    }

    void dayBoundaries_data()
    {
        QTest::addColumn<double>("dateTime");
        QTest::addColumn<double>("firstDayInMonth");
        QTest::addColumn<double>("noTimeDate");
        // 29 February minus 28 days is 1 February; the half day must be gone from both results.
        QTest::newRow("leap day") << kLeapDay + 0.5 << kLeapDay - 28 << kLeapDay;
        QTest::newRow("day after leap day") << kLeapDay + 1.9 << kLeapDay + 1 << kLeapDay + 1;
        // Day 0 is 30 December 1899, so the first of its month is 29 days earlier and the result
        // is negative.
        QTest::newRow("day 0") << 0.0 << -29.0 << 0.0;
        // The time is cut towards zero, giving -1. Rounding down would give -2, which is the day
        // before.
        QTest::newRow("before day 0") << -1.25 << -29.0 << -1.0;
        QTest::newRow("first of january 1900") << 2.75 << 2.0 << 2.0;
    }

    void dayBoundaries()
    {
        QFETCH(double, dateTime);
        QFETCH(double, firstDayInMonth);
        QFETCH(double, noTimeDate);
        QCOMPARE(THelperDate::FirstDayInMonth(dateTime), firstDayInMonth);
        QCOMPARE(THelperDate::NoTimeDate(dateTime), noTimeDate);
    }

    // The three flags are independent questions: whether both values share a calendar date,
    // whether they are one day apart, and whether they are less than a day apart. A pair can fail
    // all three.
    void dayComparisons_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("sameDay");
        QTest::addColumn<bool>("oneDay");
        QTest::addColumn<bool>("lessThanDay");
        QTest::newRow("morning and evening")
                << kLeapDay + 0.1 << kLeapDay + 0.9 << true << false << true;
        // The gap is 0.2 days, or 288 minutes, so it is less than a day although the calendar date
        // changes.
        QTest::newRow("across midnight")
                << kLeapDay + 0.9 << kLeapDay + 1.1 << false << false << true;
        QTest::newRow("exactly a day")
                << kLeapDay + 0.5 << kLeapDay + 1.5 << false << true << false;
        // The extra half minute does not count: 1440.5 minutes still pass as one day, while the
        // 1441 minutes further down do not.
        QTest::newRow("a day and 30 seconds")
                << kLeapDay + 0.5 << kLeapDay + 1.5 + 30 * kSecond << false << true << false;
        // Swapping the arguments must not change the answer, so the sign of the difference plays
        // no part.
        QTest::newRow("reversed order")
                << kLeapDay + 1.5 + 30 * kSecond << kLeapDay + 0.5 << false << true << false;
        QTest::newRow("23 hours 59 minutes")
                << kLeapDay << kLeapDay + 1439 * kMinute << true << false << true;
        QTest::newRow("a day and a minute")
                << kLeapDay << kLeapDay + 1441 * kMinute << false << false << false;
        // 1899-12-29 12:00 and 1899-12-30 12:00 are one day apart although the day numbers differ
        // by two.
        QTest::newRow("across day 0") << -1.5 << 0.5 << false << true << false;
        // These are 06:00 and 18:00 on 29 December 1899. Below zero the smaller number is the
        // later time within a day.
        QTest::newRow("same day before day 0") << -1.25 << -1.75 << true << false << true;
    }

    void dayComparisons()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, sameDay);
        QFETCH(bool, oneDay);
        QFETCH(bool, lessThanDay);
        QCOMPARE(THelperDate::ZeroTimeComparison(a, b), sameDay);
        QCOMPARE(THelperDate::IsOneDayRange(a, b), oneDay);
        QCOMPARE(THelperDate::IsLessDayRange(a, b), lessThanDay);
    }

    // Months count from 1, and the name follows the default locale at the time of the call, as the
    // switch to English between two calls for month 3 shows.
    void monthNameIsTheLocaleAbbreviation()
    {
        QCOMPARE(THelperDate::MonthName(3), QStringLiteral("März"));
        QCOMPARE(THelperDate::MonthName(5), QStringLiteral("Mai"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(THelperDate::MonthName(3), QStringLiteral("Mar"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperDate)
#include "tst_HelperDate.moc"
