/*
 * Checks comparison of doubles with a tolerance, rounding to two decimals with ties going to the
 * even digit, and the test for texts that are not an int. The rows sit close to the limits on both
 * sides, so a changed tolerance or rounding mode shows up as a failure.
 */
#include "framework/HelperNumber.h"
#include "support/TestMain.h"

#include <QTest>

#include <cmath>

class tst_HelperNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fuzzyComparison_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("equalOrGreater");
        QTest::addColumn<bool>("equalOrLess");
        // Near zero a relative tolerance would shrink to nothing, so a fixed floor applies. These
        // two rows place it between 1e-13 and 2e-12.
        QTest::newRow("absolute floor near zero") << 1e-13 << 0.0 << true << true << true;
        QTest::newRow("just above the floor") << 2e-12 << 0.0 << false << true << false;
        // The difference of 1e-7 is far above that floor but only 1e-13 of the value, so the
        // tolerance has to grow with the operands.
        QTest::newRow("relative at a million") << 1e6 << 1e6 + 1e-7 << true << true << true;
        QTest::newRow("clearly apart") << 1.0 << 1.000001 << false << false << true;
        // Here a is slightly smaller than b, yet it still passes as equal or greater, because
        // equality within the tolerance counts for both directions.
        QTest::newRow("greater within tolerance") << 1.0 << 1.0 + 1e-13 << true << true << true;
        QTest::newRow("sum of cents") << 0.1 + 0.2 << 0.3 << true << true << true;
        QTest::newRow("negative") << -5.0 << -4.0 << false << false << true;
    }

    void fuzzyComparison()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, equal);
        QFETCH(bool, equalOrGreater);
        QFETCH(bool, equalOrLess);
        QCOMPARE(THelperNumber::FloatsEqual(a, b), equal);
        // Equality must not depend on the order of the arguments.
        QCOMPARE(THelperNumber::FloatsEqual(b, a), equal);
        QCOMPARE(THelperNumber::FloatsEqualOrGreater(a, b), equalOrGreater);
        QCOMPARE(THelperNumber::FloatsEqualOrLess(a, b), equalOrLess);
    }

    void roundTo2Dec_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("zero") << 0.0 << 0.0;
        // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to
        // 38, the even neighbours.
        QTest::newRow("tie down to even") << 0.125 << 0.12;
        QTest::newRow("tie up to even") << 0.375 << 0.38;
        QTest::newRow("negative tie") << -0.125 << -0.12;
        QTest::newRow("negative tie up") << -0.375 << -0.38;
        QTest::newRow("below half") << 2.344 << 2.34;
        QTest::newRow("above half") << 2.346 << 2.35;
        QTest::newRow("already two decimals") << 19.99 << 19.99;
        QTest::newRow("large amount") << 1234567.891 << 1234567.89;
    }

    void roundTo2Dec()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(THelperNumber::RoundTo2Dec(value), rounded);
    }

    // A tiny negative amount must not come back as -0, which would print as "-0,00".
    void roundTo2DecNeverGivesNegativeZero()
    {
        const double r = THelperNumber::RoundTo2Dec(-0.001);
        QCOMPARE(r, 0.0);
        // The sign bit needs its own check, since -0.0 == 0.0 holds and the comparison above would
        // pass for both.
        QVERIFY(!std::signbit(r));
    }

    void isNotInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("notInteger");
        QTest::newRow("plain") << "42" << false;
        QTest::newRow("negative") << "-7" << false;
        QTest::newRow("int max") << "2147483647" << false;
        // One more than the largest int: digits alone are not enough, the value must also fit.
        QTest::newRow("beyond int") << "2147483648" << true;
        QTest::newRow("decimal") << "1.5" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters") << "12a" << true;
    }

    void isNotInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, notInteger);
        QCOMPARE(THelperNumber::IsNotInteger(text), notInteger);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperNumber)
#include "tst_HelperNumber.moc"
