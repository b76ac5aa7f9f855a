/*
 * Checks how numbers and dates become German text and how such text is read back. Each test
 * function runs once per row of its matching _data function, so a new case needs only a new row.
 * Dates are day numbers with the time as a fraction: 45296.5625 is day 45296 plus 13.5 of 24
 * hours. Formats and results use opposite signs: a point in the format prints as a comma, and a
 * grouping comma prints as points.
 */
#include "platform/ValueText.h"
#include "support/TestMain.h"

#include <QTest>

class tst_ValueText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 2.5 << "2,5";
        QTest::newRow("whole") << 7.0 << "7";
        QTest::newRow("negative") << -0.75 << "-0,75";
        // The sum is 0.30000000000000004 as a double; the text must drop the noise beyond 15
        // digits.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("small") << 0.0001 << "0,0001";
        // Between 0.0001 and 0.00001 the text changes from plain digits to an exponent.
        QTest::newRow("tiny") << 0.00001 << "1E-5";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("huge") << 1e20 << "1E20";
        QTest::newRow("zero") << 0.0 << "0";
    }

    void fromFloat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ValueText::FromFloat(value), text);
    }

    void formatFloat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << "0.00" << 1234.5 << "1234,50";
        QTest::newRow("grouping") << "#,##0.00" << 1234567.891 << "1.234.567,89";
        // The half is rounded up before grouping, so 1234567.5 ends in 568.
        QTest::newRow("whole with grouping") << ",0" << 1234567.5 << "1.234.568";
        // The percent sign is only printed; 12.345 is not multiplied by 100.
        QTest::newRow("percent is literal") << ",0.0%" << 12.345 << "12,3%";
        QTest::newRow("percent with blank") << "0.00 %" << 0.5 << "0,50 %";
        // An optional digit before the decimal sign drops even the leading zero.
        QTest::newRow("optional digits") << "#.##" << 0.5 << ",5";
        QTest::newRow("optional decimals dropped") << "0.##" << 3.0 << "3";
        QTest::newRow("negative") << "0.00" << -1.5 << "-1,50";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative rounds to zero") << "0" << -0.2 << "0";
        QTest::newRow("half away from zero") << "0" << 2.5 << "3";
        // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
        // 1,00. The result has to follow the decimal digits.
        QTest::newRow("decimal rounding") << "0.00" << 1.005 << "1,01";
        // Rounding 9.96 to one decimal carries into a digit the format does not name.
        QTest::newRow("carry") << "0.0" << 9.96 << "10,0";
        QTest::newRow("negative section") << "0.00;(0.00)" << -1.5 << "(1,50)";
        // The zero section is chosen after rounding: 0.001 becomes 0.00 in the first section, so
        // the third one is printed.
        QTest::newRow("zero section") << "0.00;-0.00;'-'" << 0.001 << "-";
        QTest::newRow("quoted text") << "0 'Stk.'" << 3.0 << "3 Stk.";
        QTest::newRow("money") << "#,##0.00 €" << 1234.5 << "1.234,50 €";
        // An empty format gives the same text as FromFloat.
        QTest::newRow("empty format") << "" << 2.5 << "2,5";
    }

    void formatFloat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ValueText::FormatFloat(format, value), text);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 45296.5625 is 2024-01-05 (a Friday) 13:30.
        QTest::newRow("short") << "dd.MM.yyyy hh:nn" << 45296.5625 << "05.01.2024 13:30";
        // The letters mm mean minutes only after an hour; in the quoted row below they mean the
        // month.
        QTest::newRow("m after hour is minutes") << "hh:mm" << 45296.5625 << "13:30";
        // The slash stands for the date separator and prints as a point.
        QTest::newRow("date separator") << "d/m/yy" << 45296.5625 << "5.1.24";
        QTest::newRow("names") << "dddd, d. mmmm" << 45296.5625 << "Freitag, 5. Januar";
        QTest::newRow("default with time") << "" << 45296.5625 << "05.01.2024 13:30:00";
        // The default format leaves the time out at exactly midnight.
        QTest::newRow("default at midnight") << "" << 45296.0 << "05.01.2024";
        // Half a day is noon, and 1.5 / 86400 adds one and a half seconds.
        QTest::newRow("milliseconds") << "hh:nn:ss.zzz" << 45296.5 + 1.5 / 86400 << "12:00:01.500";
        QTest::newRow("quoted") << "'am' dd.mm." << 45296.0 << "am 05.01.";
        QTest::newRow("epoch") << "c" << 0.0 << "30.12.1899";
    }

    void formatDateTime()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ValueText::FormatDateTime(format, value), text);
    }

    // Each text goes through both parsers; an invalid variant means that the parser must refuse
    // it.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("dateTime");
        QTest::newRow("comma") << "2,5" << QVariant(2.5) << QVariant();
        // A lone point is read as the decimal sign, but with a comma present, as in the next row,
        // it separates thousands.
        QTest::newRow("point") << "2.5" << QVariant(2.5) << QVariant();
        QTest::newRow("thousands and comma") << "1.234,5" << QVariant(1234.5) << QVariant();
        QTest::newRow("german date") << "05.01.2024" << QVariant() << QVariant(45296.0);
        QTest::newRow("german date-time")
                << "05.01.2024 13:30" << QVariant() << QVariant(45296.5625);
        QTest::newRow("iso") << "2024-01-05T13:30:00.000" << QVariant() << QVariant(45296.5625);
        // Shaped like a date, but February has no 31st day; it must not roll over into March.
        QTest::newRow("no date") << "31.02.2024" << QVariant() << QVariant();
        QTest::newRow("words") << "abc" << QVariant() << QVariant();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, number);
        QFETCH(QVariant, dateTime);
        const auto n = ValueText::ToFloat(text);
        QCOMPARE(n.has_value(), number.isValid());
        // Presence has been compared already, so a refused text simply has no value to check.
        if (n)
            QCOMPARE(*n, number.toDouble());
        const auto d = ValueText::ToDateTime(text);
        QCOMPARE(d.has_value(), dateTime.isValid());
        if (d)
            QCOMPARE(*d, dateTime.toDouble());
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_ValueText)
#include "tst_ValueText.moc"
