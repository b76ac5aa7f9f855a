/*
 * Checks the reading and writing of a column-wise JSON form of a table, in which "table" describes
 * the columns and one further array per column holds its values, and the date-time texts it
 * carries. QTest calls a slot ending in _data first and then runs its partner once for each row
 * added there, so a new case is usually just one more row. Table tests go through ReadTableForm
 * into a MemTable, some also through WriteTableForm and back. Date-time tests call WireDateTime
 * directly and compare with what QDate, DayNumber or DayParts give.
 */
#include "datasnap/TableForm.h"
#include "datasnap/WireDateTime.h"
#include "framework/DayNumber.h"
#include "platform/DayParts.h"
#include "support/TestMain.h"

#include <QTest>

#include <simdjson.h>

#include <bit>

namespace {

// The answer of the worked example: two branches, the second without a name.
const char *const kExample = R"({"table":[["filiale",6,0,0,0,4,4,0,false,false,0,false,false],)"
                             R"(["filialebez",26,1,0,0,40,40,0,true,false,0,false,false]],)"
                             R"("filiale":[1,2],"filialebez":["Zentrale",null]})";

// One column of the given type code holding one value.
QByteArray OneValue(int code, const QByteArray &value)
{
    // The column is described by name and type code alone; the further entries seen in kExample
    // may be left out. OneValue(6, "42.0") gives {"table":[["c",6]],"c":[42.0]}. The value is
    // pasted in as raw JSON, so a text must bring its own quotes.
    return R"({"table":[["c",)" + QByteArray::number(code) + R"(]],"c":[)" + value + "]}";
}

// Gives the message of the error that reading raises, or a null string when the read succeeds, so
// a test that expects an error fails on its first check of the text if none came. ETableFormError
// alone is caught; another exception type leaves the helper and fails the test.
QString ReadError(const QByteArray &json)
{
    try {
        ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
    } catch (const ETableFormError &e) {
        return e.Message();
    }
    return QString();
}

// Lets errors pass, unlike ReadError: an ETableFormError from here means that input meant to be
// valid was refused.
std::unique_ptr<MemTable> Read(const QByteArray &json)
{
    return ReadTableForm(std::string_view(json.constData(), size_t(json.size())));
}

} // namespace

// The class has no fields, so the tests share no state: each builds its own tables and can run
// alone or in another order.
class tst_TableForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExampleReadsAndWritesBack()
    {
        // As the transport hands it over: an element of the parsed answer.
        const QByteArray answer = QByteArray(R"({"result":[)") + kExample + "]}";
        // The parser owns the memory that root points into, so it has to live until ReadTableForm
        // has returned.
        simdjson::dom::parser parser;
        simdjson::dom::element root = parser.parse(answer.constData(), size_t(answer.size()));
        auto t = ReadTableForm(root["result"].at(0).value());

        QVERIFY(t->Active());
        QVERIFY(t->ReadOnly());
        QCOMPARE(t->RecNo(), 1);
        QCOMPARE(t->RecordCount(), 2);
        // The example spells the column in small letters; asking for it in capitals shows that the
        // lookup ignores case.
        QCOMPARE(t->FieldByName("FILIALE").DataType(), FieldType::Integer);
        QCOMPARE(t->FieldByName("filialebez").Size(), 40);
        QCOMPARE(t->FieldByName("filiale").AsInteger(), 1);
        QCOMPARE(t->FieldByName("filialebez").AsString(), QStringLiteral("Zentrale"));
        t->Next();
        QCOMPARE(t->FieldByName("filiale").AsInteger(), 2);
        QVERIFY(t->FieldByName("filialebez").IsNull());

        // The cursor stands on row 2 by now, yet the text must hold both rows: writing does not
        // start at the current record.
        QCOMPARE(WriteTableForm(*t), QByteArray(kExample));
    }

    // Three inputs without a record, which all give an open table instead of an error: no columns,
    // a column with an empty array, and a JSON null.
    void emptyForms()
    {
        auto none = Read(R"({"table":[]})");
        QVERIFY(none->Active());
        QCOMPARE(none->FieldCount(), 0);
        // Without records the cursor is at both ends at once.
        QVERIFY(none->Eof() && none->Bof());

        auto noRows = Read(R"({"table":[["a",6,0,0,0,4,4,0,true,false,0,false,false]],"a":[]})");
        QVERIFY(noRows->Active());
        QCOMPARE(noRows->FieldCount(), 1);
        QCOMPARE(noRows->RecordCount(), 0);
        // With no current record a field still answers, as null, rather than raising an error.
        QVERIFY(noRows->FieldByName("a").IsNull());

        auto null = Read("null");
        QVERIFY(null->Active());
        QCOMPARE(null->FieldCount(), 0);
    }

    // Every type through a write and a read, nulls included, members in any order.
    void roundTripKeepsEveryType()
    {
        MemTable t;
        t.AddField("s", FieldType::String);
        t.AddField("i", FieldType::Integer);
        t.AddField("l", FieldType::LargeInt);
        t.AddField("f", FieldType::Float);
        t.AddField("b", FieldType::Boolean);
        t.AddField("d", FieldType::DateTime);
        t.AddField("x", FieldType::Blob);
        // The calculated field is not written, so the table read back has seven fields instead of
        // eight. It stands last so that indexes 0 to 6 mean the same column in both tables in the
        // loop below, and the records give values for those seven only.
        t.AddField("calc", FieldType::Integer, 0, FieldKind::Calculated);
        t.Open();
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a large integer that took a
        // detour through double would come back changed. The blob is given with its length because
        // its first byte is zero and would end a plain C string. The smallest int is written as a
        // subtraction because 2147483648 by itself does not fit in an int.
        t.AppendRecord({"Ä \"q\" \\ \n\t\x01 €", -2147483647 - 1, qint64(9007199254740993), 0.1,
                        true, 45296.5625, QByteArray("\x00\xff", 2)});
        t.AppendRecord({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant()});
        // Empty text and an empty blob follow the row of nulls. Whatever the first table answers
        // to IsNull for them, the copy has to answer too, which is why the loop compares IsNull as
        // well as the value.
        t.AppendRecord({"", 2147483647, qint64(-1), -1e-300, false, -1.25, QByteArray()});

        auto back = Read(WriteTableForm(t));
        QCOMPARE(back->FieldNames(), (QStringList{"s", "i", "l", "f", "b", "d", "x"}));
        for (int r = 1; r <= 3; ++r) {
            // Field(f) reads the current record, so both cursors have to move together.
            t.SetRecNo(r);
            back->SetRecNo(r);
            for (int f = 0; f < back->FieldCount(); ++f) {
                QCOMPARE(back->Field(f).DataType(), t.Field(f).DataType());
                QCOMPARE(back->Field(f).IsNull(), t.Field(f).IsNull());
                QCOMPARE(back->Field(f).AsVariant(), t.Field(f).AsVariant());
            }
        }
    }

    // A stored table is written again after every read: the second writing must give the same
    // bytes as the first, also for a zero that arrived with a sign.
    void writingWhatWasReadGivesTheSameText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("negative zero, exponent")
                << QByteArray(R"({"table":[["d",27]],"d":[0,100,-0e3]})");
        QTest::newRow("negative zero, decimal")
                << QByteArray(R"({"table":[["d",7]],"d":[-0.0,0.0,-0]})");
        // 1e19 lies above the largest signed 64-bit integer (about 9.22e18) and -9.3e18 below the
        // smallest, so neither can be written by way of a qint64.
        QTest::newRow("whole numbers beyond 64 bits")
                << QByteArray(R"({"table":[["d",27]],"d":[-88222222888888880e3,1e19,-9.3e18]})");
        // The ends of the double range: 5e-324 reads as the smallest value above zero, and
        // 1.7976931348623157e308 is the largest finite one.
        QTest::newRow("small and large numbers")
                << QByteArray(R"({"table":[["d",7]],"d":[-1e-300,5e-324,1.7976931348623157e308]})");
    }
    void writingWhatWasReadGivesTheSameText()
    {
        QFETCH(QByteArray, json);
        // The given JSON is not compared with the first writing, because one value can be spelt in
        // several ways (1e2 and 100, for example). Only text that came from the writer has to come
        // out unchanged.
        const QByteArray written = WriteTableForm(*Read(json));
        QCOMPARE(WriteTableForm(*Read(written)), written);
    }

    void dateTimesWithoutAFourDigitYearAreWrittenAsNull()
    {
        // A stored table (the personal options file) must read back after it was written: a
        // five-digit year would make the whole file unreadable.
        MemTable t;
        t.AddField("d", FieldType::DateTime);
        t.Open();
        // Day 2958465 is 9999-12-31 and day -693593 is 0001-01-01, so each end is tested with a
        // day that still has a four-digit year and with the next one beyond it. 2958465.5 is noon
        // of the last day and has to survive.
        for (const double d : {2958465.5, 2958466.0, 1e300, -693593.0, -693594.0})
            t.AppendRecord({d});
        auto back = Read(WriteTableForm(t));
        // A date that cannot be written costs only its own value: the row stays, so the rows after
        // it keep their numbers.
        QCOMPARE(back->RecordCount(), 5);
        const QVariantList expected{2958465.5, QVariant(), QVariant(), -693593.0, QVariant()};
        for (int r = 1; r <= 5; ++r) {
            back->SetRecNo(r);
            QCOMPARE(back->Field(0).AsVariant(), expected[r - 1]);
        }
    }

    // The code is the type number from the column's description, and several codes may lead to one
    // kind of value: 7 and 8 both give a double here, 11 and 24 both a day number with a time.
    void tolerances_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("int as text") << 6 << QByteArray(R"("42")") << QVariant(42);
        QTest::newRow("int as decimal text") << 6 << QByteArray(R"("42,0")") << QVariant(42);
        QTest::newRow("int as whole double") << 6 << QByteArray("42.0") << QVariant(42);
        QTest::newRow("int64 above 2^53")
                << 18 << QByteArray("9007199254740993") << QVariant(qint64(9007199254740993));
        // The text must be read as an integer as well; by way of a double the last digit would be
        // lost.
        QTest::newRow("int64 text above 2^53")
                << 18 << QByteArray(R"("9007199254740993")") << QVariant(qint64(9007199254740993));
        QTest::newRow("double") << 7 << QByteArray("2.75") << QVariant(2.75);
        QTest::newRow("double as int") << 7 << QByteArray("3") << QVariant(3.0);
        QTest::newRow("double text point") << 7 << QByteArray(R"("2.75")") << QVariant(2.75);
        QTest::newRow("double text comma") << 7 << QByteArray(R"("2,75")") << QVariant(2.75);
        QTest::newRow("bcd") << 8 << QByteArray("12.5") << QVariant(12.5);
        QTest::newRow("bool") << 4 << QByteArray("true") << QVariant(true);
        QTest::newRow("bool as text") << 4 << QByteArray(R"("false")") << QVariant(false);
        // Days count from 1899-12-30, which makes 2024-01-05 day 45296. 13:30 is 13.5 of 24 hours,
        // or 0.5625 of a day, and the sum is 45296.5625.
        QTest::newRow("date-time full")
                << 11 << QByteArray(R"("2024-01-05 13:30:00.000")") << QVariant(45296.5625);
        QTest::newRow("date-time T")
                << 11 << QByteArray(R"("2024-01-05T13:30:00")") << QVariant(45296.5625);
        QTest::newRow("date-time minutes")
                << 24 << QByteArray(R"("2024-01-05 13:30")") << QVariant(45296.5625);
        QTest::newRow("date-time day number")
                << 11 << QByteArray("45296.5625") << QVariant(45296.5625);
        QTest::newRow("date") << 2 << QByteArray(R"("2024-01-05")") << QVariant(45296.0);
        // A time without a date falls on day 0, so just the fraction is left.
        QTest::newRow("time") << 10 << QByteArray(R"("13:30:00.000")") << QVariant(0.5625);
        QTest::newRow("epoch") << 11 << QByteArray(R"("1899-12-30 00:00:00.000")") << QVariant(0.0);
        // Before the epoch the fraction is subtracted from the day: 1899-12-29 is day -1 and 06:00
        // is a quarter, which gives -1.25 and not -0.75.
        QTest::newRow("before epoch")
                << 11 << QByteArray(R"("1899-12-29 06:00:00.000")") << QVariant(-1.25);
        // 104 and 105 are the character codes of "h" and "i", so the list of bytes and the plain
        // text in the next row give the same blob.
        QTest::newRow("blob bytes") << 3 << QByteArray("[104,105]") << QVariant(QByteArray("hi"));
        QTest::newRow("memo in blob") << 3 << QByteArray(R"("hi")") << QVariant(QByteArray("hi"));
        // The trailing space belongs to the value and must survive, whereas spaces around a
        // date-time text are skipped.
        QTest::newRow("char array") << 31 << QByteArray(R"("AB ")") << QVariant("AB ");
        QTest::newRow("null") << 6 << QByteArray("null") << QVariant();
    }

    void tolerances()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, value);
        QFETCH(QVariant, expected);
        auto t = Read(OneValue(code, value));
        QCOMPARE(t->RecordCount(), 1);
        QCOMPARE(t->Field(0).AsVariant(), expected);
    }

    // Each message is a fragment that the full text has to contain. The messages count columns
    // from 0 but rows from 1.
    void conversionErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray(R"({"table":[)") << "ungültiges JSON";
        QTest::newRow("no table") << QByteArray(R"({"result":[]})") << "\"table\" fehlt";
        QTest::newRow("short metadata")
                << QByteArray(R"({"table":[["a"]],"a":[]})") << "Beschreibung der Spalte 0";
        QTest::newRow("unequal lengths")
                << QByteArray(R"({"table":[["a",6],["b",26]],"a":[1,2],"b":["x"]})")
                << "Spalte \"b\" hat 1 Werte, Spalte \"a\" aber 2";
        // Names that differ only in case collide, because fields are looked up without regard to
        // case. The message uses the later spelling.
        QTest::newRow("duplicate name")
                << QByteArray(R"({"table":[["a",6],["A",6]],"a":[1],"A":[2]})")
                << "Spalte \"A\" ist mehrfach vorhanden";
        // The JSON parser accepts an object that repeats a member name, so the table reader itself
        // has to notice the second array.
        QTest::newRow("duplicate member") << QByteArray(R"({"table":[["a",6]],"a":[1],"a":[2]})")
                                          << "Spalte \"a\" ist mehrfach vorhanden";
        QTest::newRow("missing column")
                << QByteArray(R"({"table":[["a",6]]})") << "Werte der Spalte \"a\" fehlen";
        QTest::newRow("not an array") << QByteArray(R"({"table":[["a",6]],"a":5})")
                                      << "Werte der Spalte \"a\" sind keine Liste";
        QTest::newRow("unsupported type") << OneValue(21, "1") << "nicht unterstützten Typ 21";
        QTest::newRow("text in int") << OneValue(6, R"("zwölf")")
                                     << "Spalte \"c\", Zeile 1: \"zwölf\" ist kein gültiger Wert";
        // One more than the largest int, 2147483647.
        QTest::newRow("int32 overflow") << OneValue(6, "2147483648") << "Spalte \"c\", Zeile 1";
        // 2^64 - 1 still fits an unsigned 64-bit integer, so the text is valid JSON with a whole
        // number, but it is too large for a signed column.
        QTest::newRow("int64 overflow")
                << OneValue(18, "18446744073709551615") << "Spalte \"c\", Zeile 1";
        QTest::newRow("fraction in int") << OneValue(6, "1.5") << "Spalte \"c\", Zeile 1";
        // The tolerance goes one way: a text may stand for a number or a boolean, but a number is
        // taken neither for a text here nor for a boolean in the next row.
        QTest::newRow("number in text") << OneValue(26, "1") << "Spalte \"c\", Zeile 1";
        QTest::newRow("bool as number") << OneValue(4, "1") << "Spalte \"c\", Zeile 1";
        QTest::newRow("bad date") << OneValue(11, R"("2024-02-30 00:00:00.000")")
                                  << "Spalte \"c\", Zeile 1";
        QTest::newRow("object in double") << OneValue(7, "{}") << "Spalte \"c\", Zeile 1";
        // Each entry of a byte list has to fit in one byte, and 256 is the first number above that
        // range.
        QTest::newRow("byte out of range") << OneValue(3, "[256]") << "Spalte \"c\", Zeile 1";
        QTest::newRow("column without a name")
                << QByteArray(R"({"table":[["",6]],"":[1]})") << "die Spalte 0 hat keinen Namen";
        // Day numbers without a four-digit year would break the first display or write.
        QTest::newRow("day number of the year 10000")
                << OneValue(11, "2958466") << "Spalte \"c\", Zeile 1";
        QTest::newRow("day number before the year 1")
                << OneValue(11, "-693594") << "Spalte \"c\", Zeile 1";
        QTest::newRow("day number far out") << OneValue(11, "1e300") << "Spalte \"c\", Zeile 1";
        // The first value is valid, which shows that the row in the message is counted and not
        // fixed at 1.
        QTest::newRow("second row")
                << QByteArray(R"({"table":[["n",7]],"n":[1,"x"]})") << "Spalte \"n\", Zeile 2";
    }

    void conversionErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const QString text = ReadError(json);
        QVERIFY2(text.startsWith("Datenmenge: "), qPrintable(text));
        QVERIFY2(text.contains(message), qPrintable(text));
    }

    // The wire's date-time reader agrees with the program's one conversion pair.
    void wireDateTimeAgreesWithDayNumber_data()
    {
        QTest::addColumn<QDateTime>("dt");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("before epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
        QTest::newRow("long before") << QDateTime(QDate(1601, 3, 1), QTime(23, 59, 59, 999));
        QTest::newRow("ordinary") << QDateTime(QDate(2024, 1, 5), QTime(13, 30, 0, 120));
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 1));
    }

    void wireDateTimeAgreesWithDayNumber()
    {
        QFETCH(QDateTime, dt);
        const double days = DayNumber::FromDateTime(dt);
        const QByteArray text = WireDateTime::Format(days);
        // The text is checked against Qt's own formatting before it is parsed, so that a mistake
        // made alike by Format and Parse cannot cancel itself out in the round trip.
        QCOMPARE(text, dt.toString("yyyy-MM-dd hh:mm:ss.zzz").toLatin1());
        const auto back = WireDateTime::Parse(std::string_view(text.constData(), text.size()));
        QVERIFY(back.has_value());
        QCOMPARE(*back, days);
    }

    // The reader counts days itself: every day of years with and without leap rules, and the
    // first and last representable years, reads as QDate counts it; dates that do not exist
    // (QDate has no year 0) are refused.
    void wireDatesAgreeWithQDateOnEveryDay_data()
    {
        QTest::addColumn<int>("year");
        // 4, 400, 1600, 2000 and 2024 are leap years, while 100, 1900 and 2100 are not although 4
        // divides them. 1899 holds day 0 and the step to negative days; 1 and 9999 are the ends of
        // the range.
        for (const int year : {1, 4, 100, 400, 1600, 1899, 1900, 2000, 2023, 2024, 2100, 9999})
            QTest::newRow(qPrintable(QString::number(year))) << year;
    }

    void wireDatesAgreeWithQDateOnEveryDay()
    {
        QFETCH(int, year);
        // QDate continues past 9999-12-31, so the comparison of the year is what ends the loop for
        // the last year.
        for (QDate d(year, 1, 1); d.isValid() && d.year() == year; d = d.addDays(1)) {
            // 06:00 is exactly a quarter of a day, which a double holds without rounding. On days
            // before the epoch it also shows whether the fraction is subtracted.
            const QByteArray text = d.toString("yyyy-MM-dd").toLatin1() + " 06:00:00.000";
            const auto read = WireDateTime::Parse(std::string_view(text.constData(), text.size()));
            QVERIFY2(read.has_value(), text.constData());
            QCOMPARE(*read, DayNumber::FromDateTime(QDateTime(d, QTime(6, 0))));
        }
        // These texts do not depend on the year, so they are tried again for each data row.
        for (const char *missing :
             {"0000-01-01", "2023-02-29", "1900-02-29", "2024-02-30", "2024-04-31", "2024-13-01",
              "2024-00-10", "2024-01-00", "2024-01-32", "2024-02-30 10:00:00.000",
              "2024-01-01 24:00:00.000", "2024-01-01 10:60:00.000", "2024-01-01 10:00:60.000",
              "2024-01-01 10:00:00.0a0", "2024-01-01X10:00:00.000", "2024-01-01 10:00:00:000"})
            QVERIFY2(!WireDateTime::Parse(missing), missing);
    }

    // The fixed-place reading of the usual shapes gives the very bits that joining the parts
    // gives, and every text it does not take is read or refused as the tolerant reader does:
    // leap days, the first and last years, fractions of one to three digits, both separators,
    // and texts that are nearly right. Expected values are built from the parts, not read.
    void wireDateTimeOddTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::addColumn<int>("msecs");
        // Milliseconds since midnight: ms(13, 30, 0, 120) is ((13 * 60 + 30) * 60 + 0) * 1000 +
        // 120 = 48600120.
        const auto ms = [](int h, int m, int s, int z) {
            return ((h * 60 + m) * 60 + s) * 1000 + z;
        };
        // The date and msecs are the parts that the test hands to DayParts::Join. For a refused
        // text msecs has no meaning and is left at 0.
        const struct
        {
            const char *text;
            QDate date;
            int msecs;
        } rows[] = {
                {"0001-01-01", QDate(1, 1, 1), 0},
                {"0001-01-01T00:00:00.001", QDate(1, 1, 1), 1},
                {"9999-12-31 23:59:59.999", QDate(9999, 12, 31), ms(23, 59, 59, 999)},
                {"9999-12-31", QDate(9999, 12, 31), 0},
                {"2024-02-29", QDate(2024, 2, 29), 0},
                {"2000-02-29 12:00", QDate(2000, 2, 29), ms(12, 0, 0, 0)},
                {"1600-02-29T06:30:15", QDate(1600, 2, 29), ms(6, 30, 15, 0)},
                {"1900-03-01 00:00:00.000", QDate(1900, 3, 1), 0},
                {"1899-12-30 00:00:00.000", QDate(1899, 12, 30), 0},
                {"1899-12-29 23:59:59.999", QDate(1899, 12, 29), ms(23, 59, 59, 999)},
                {"1899-12-29 00:00:00.001", QDate(1899, 12, 29), 1},
                {"2024-01-05 13:30:00.1", QDate(2024, 1, 5), ms(13, 30, 0, 100)},
                {"2024-01-05 13:30:00.12", QDate(2024, 1, 5), ms(13, 30, 0, 120)},
                {"2024-01-05T13:30:00,123", QDate(2024, 1, 5), ms(13, 30, 0, 123)},
                {"2024-12-31 23:59:59,9", QDate(2024, 12, 31), ms(23, 59, 59, 900)},
                {" 2024-01-05 13:30", QDate(2024, 1, 5), ms(13, 30, 0, 0)},
                {"2024-01-05 13:30:00.120 ", QDate(2024, 1, 5), ms(13, 30, 0, 120)},
                {"13:30:00.5", QDate(1899, 12, 30), ms(13, 30, 0, 500)},
                {"", QDate(), 0},
                {"0000-01-01", QDate(), 0},
                {"10000-01-01", QDate(), 0},
                {"2023-02-29", QDate(), 0},
                {"1900-02-29 00:00", QDate(), 0},
                {"2100-02-29", QDate(), 0},
                {"2024-04-31", QDate(), 0},
                {"2024-00-10", QDate(), 0},
                {"2024-13-01", QDate(), 0},
                {"2024-01-00", QDate(), 0},
                {"2024-01-32", QDate(), 0},
                {"2024-01-05 24:00", QDate(), 0},
                {"2024-01-05 24:00:00.000", QDate(), 0},
                {"2024-01-05 13:60", QDate(), 0},
                {"2024-01-05 13:30:60", QDate(), 0},
                {"2024-01-05 13:30:00.1234", QDate(), 0},
                {"2024-01-05 13:30:00.", QDate(), 0},
                {"2024-01-05 13:30:00.12a", QDate(), 0},
                {"2024-01-05 13:30:00.000Z", QDate(), 0},
                {"2024-01-05x", QDate(), 0},
                {"2024-01-05T", QDate(), 0},
                {"2024-01-05 13", QDate(), 0},
                {"2024-01-05 13:30:0", QDate(), 0},
                {"2024-01-05\t13:30", QDate(), 0},
                {"2024-01-05X13:30:00.000", QDate(), 0},
                {"2024/01/05", QDate(), 0},
                {"2024-1-05 13:30", QDate(), 0},
                {"+024-01-05", QDate(), 0},
                {"2024-01-05 13:30:00:000", QDate(), 0},
                {"2O24-01-05 13:30:00.000", QDate(), 0},
                // Characters next to the digits, in each place of the first sixteen.
                {"20:4-01-05 13:30:00.000", QDate(), 0},
                {"2024-0/-05", QDate(), 0},
                {"2024-01-0:", QDate(), 0},
                {"2024-01-05 1::30", QDate(), 0},
                {"2024-01-05 13:3:", QDate(), 0},
                {"2024-01-05 13:\xc3\xa4", QDate(), 0},
                {"2024-01-05 13-30", QDate(), 0},
                {"2024-01-05 13.30:00.000", QDate(), 0},
                {"2024_01-05", QDate(), 0},
                {"2024-01_05 13:30", QDate(), 0},
        };
        // The text doubles as the name of the row, so a failure shows which spelling caused it.
        for (const auto &row : rows)
            QTest::newRow(row.text) << QByteArray(row.text) << row.date << row.msecs;
    }

    void wireDateTimeOddTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDate, date);
        QFETCH(int, msecs);
        const std::string_view view(text.constData(), size_t(text.size()));
        // -7 would be 1899-12-23, a date that no row holds, so a refusal that still wrote a result
        // would be noticed.
        double read = -7;
        const bool ok = WireDateTime::Parse(view, read);
        QCOMPARE(ok, date.isValid());
        // The form that fills a double and the form that returns an optional must agree on what
        // they accept.
        QCOMPARE(WireDateTime::Parse(view).has_value(), ok);
        // Leaving here also keeps the last comparison from dereferencing an empty optional.
        if (!ok) {
            QCOMPARE(read, -7.0); // left as it was
            return;
        }
        const double expected = DayParts::Join(date, msecs);
        // QCOMPARE takes two doubles as equal when they are merely close. Comparing the 64-bit
        // patterns demands the same value to the last bit, and it also tells 0.0 from -0.0.
        QCOMPARE(std::bit_cast<quint64>(read), std::bit_cast<quint64>(expected));
        QCOMPARE(std::bit_cast<quint64>(*WireDateTime::Parse(view)),
                 std::bit_cast<quint64>(expected));
    }

    // Times of day across the whole day, on days after the epoch and before it (where the
    // fraction is subtracted), in the full form and with 'T' and a comma: the same bits as joining
    // the parts. Next to the epoch the day number is little more than the fraction, so there
    // every bit of the fraction shows (a multiplication by the reciprocal instead of the division
    // differs in one of eight).
    void wireTimesOfDayReadToTheBitsOfJoin()
    {
        // Days 0 and -1 lie on either side of the epoch; the dates in 2024 and 1850 lie far from
        // it on each side, where the whole days take up more of the double's precision.
        for (const QDate date :
             {QDate(1899, 12, 30), QDate(1899, 12, 29), QDate(2024, 7, 1), QDate(1850, 7, 1)}) {
            for (int msecs = 0; msecs < 86400000; msecs += msecs < 86399000 ? 7919 : 1) {
                const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
                const double expected = DayParts::Join(date, msecs);
                // Both spellings are made from the same date and time, so one expected value
                // serves for the two.
                for (const char *format : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss,zzz"}) {
                    const QByteArray text = QDateTime(date, time).toString(format).toLatin1();
                    double read = 0;
                    QVERIFY2(WireDateTime::Parse(std::string_view(text.constData(), text.size()),
                                                 read),
                             text.constData());
                    QVERIFY2(std::bit_cast<quint64>(read) == std::bit_cast<quint64>(expected),
                             text.constData());
                }
            }
        }
    }

    // A long column mixes the usual wire form with nulls and the tolerated spellings; each value
    // lands in its own row, and a bad value is named by its row also after nulls.
    void mixedColumnsReadEveryRow_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QVariantList>("expected");
        const QVariant null;
        QTest::newRow("integer") << 6
                                 << QByteArray(R"(1,null,"7",-2147483648,null,42.0,2147483647)")
                                 << QVariantList{1, null, 7, -2147483647 - 1, null, 42, 2147483647};
        QTest::newRow("large integer")
                << 18 << QByteArray(R"(null,9007199254740993,"-5",null)")
                << QVariantList{null, qint64(9007199254740993), qint64(-5), null};
        QTest::newRow("float") << 7 << QByteArray(R"(1.5,null,"2,25",3,null)")
                               << QVariantList{1.5, null, 2.25, 3.0, null};
        // Text for a boolean is read without regard to case and to spaces around it.
        QTest::newRow("boolean") << 4 << QByteArray(R"(true,null,"false",false," TRUE ")")
                                 << QVariantList{true, null, false, false, true};
        // "13:30" has no date and gives 0.5625; " 2024-01-05" has no time and gives the whole day
        // 45296.
        QTest::newRow("date-time")
                << 11
                << QByteArray(R"("2024-01-05 13:30:00.000",null,45296.5,"13:30"," 2024-01-05",)"
                              R"("2024-01-05T13:30")")
                << QVariantList{45296.5625, null, 45296.5, 0.5625, 45296.0, 45296.5625};
        // An empty text is a value of its own and must not turn into null.
        QTest::newRow("text") << 26 << QByteArray(R"("a",null,"","äöü")")
                              << QVariantList{"a", null, "", "äöü"};
    }

    void mixedColumnsReadEveryRow()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, values);
        QFETCH(QVariantList, expected);
        const QByteArray json
                = R"({"table":[["c",)" + QByteArray::number(code) + R"(]],"c":[)" + values + "]}";
        auto t = Read(json);
        QCOMPARE(t->RecordCount(), expected.size());
        // The list of expected values counts from 0 and SetRecNo from 1.
        for (int r = 0; r < expected.size(); ++r) {
            t->SetRecNo(r + 1);
            QCOMPARE(t->Field(0).IsNull(), expected[r].isNull());
            QCOMPARE(t->Field(0).AsVariant(), expected[r]);
        }
        // The same column with a bad value after them names the row after the last.
        const QByteArray bad = R"({"table":[["c",)" + QByteArray::number(code) + R"(]],"c":[)"
                               + values + R"(,{}]})";
        // An object fits none of the types used here, so the added {} is refused. The integer
        // column has seven values, nulls among them, so its message must say "Zeile 8:". A row
        // count that skipped nulls would name an earlier row.
        const QString text = ReadError(bad);
        // The colon belongs to the pattern: without it "Zeile 8" would also match "Zeile 80".
        QVERIFY2(text.contains(QStringLiteral("Zeile %1:").arg(expected.size() + 1)),
                 qPrintable(text));
    }

    // The server's full form and its tolerated spellings read alike.
    void wireDateTimeSpellingsReadAlike_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("full form") << QByteArray("2024-01-05 13:30:00.120");
        QTest::newRow("T and comma") << QByteArray("2024-01-05T13:30:00,120");
        // The digits are a decimal fraction of the second, so .12 means 120 milliseconds and not
        // 12.
        QTest::newRow("two digits of milliseconds") << QByteArray("2024-01-05 13:30:00.12");
        QTest::newRow("spaces around") << QByteArray(" 2024-01-05 13:30:00.120 ");
    }

    void wireDateTimeSpellingsReadAlike()
    {
        QFETCH(QByteArray, text);
        const auto read = WireDateTime::Parse(std::string_view(text.constData(), text.size()));
        QVERIFY(read.has_value());
        QCOMPARE(*read,
                 DayNumber::FromDateTime(QDateTime(QDate(2024, 1, 5), QTime(13, 30, 0, 120))));
    }
};

// The .moc include has to come after the class because its code refers to the full definition. It
// supplies the meta-object through which QTest finds the slots.
VELKORA_TEST_GUILESS_MAIN(tst_TableForm)
#include "tst_TableForm.moc"
