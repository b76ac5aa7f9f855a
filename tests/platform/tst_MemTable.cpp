/*
 * Checks the in-memory table and its columns from outside: cursor movement, edit states, typed
 * conversion, sorting, filtering, lookup, calculated fields, copying and bulk loading. Many tests
 * get their rows from Articles, change the table, then read it back through Column, which walks
 * the cursor and leaves it at the end. Expected errors are turned into text by ErrorText, where an
 * empty result stands for no error. The tests build their own tables, so they share no state and
 * do not depend on their order.
 */
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QTest>

#include <functional>
#include <stdexcept>

// Makes the function type known to QVariant, so that it can travel through the data table of
// copiedColumnsStayIndependent. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::function<void(MemColumn &, MemColumn &)>)

namespace {

// Articles with a number, a name and a price: the shape of most lists.
std::unique_ptr<MemTable> Articles(const QList<QVariantList> &rows)
{
    // The name is part of the message that fieldByNameIgnoresCaseAndNamesAMissingField compares
    // word for word, so changing it breaks that test.
    auto t = std::make_unique<MemTable>(QStringLiteral("vtArtikel"));
    // AppendRecord takes values by position, so the order of these fields has to match the row
    // lists of the callers: number, name, price.
    t->AddField(QStringLiteral("artnr"), FieldType::Integer);
    t->AddField(QStringLiteral("artbez"), FieldType::String, 200);
    t->AddField(QStringLiteral("preis"), FieldType::Float);
    t->Open();
    for (const QVariantList &r : rows)
        t->AppendRecord(r);
    // Callers count on starting at record 1 with Bof set.
    t->First();
    return t;
}

// Returns the field in the order the cursor sees, so an active sort or filter shows in the result.
// The cursor is left at Eof: a test that needs a certain record afterwards has to move there
// again.
QList<int> Column(MemTable &t, const QString &field)
{
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(field).AsInteger();
    return out;
}

// Runs the call and gives the message of an EMemTableError, or an empty string when it returns
// normally. Exceptions not caught by that type pass through and fail the test.
QString ErrorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EMemTableError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data fills the rows for the slot named like the rest, which then runs once per
// row.
class tst_MemTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An open table without rows is usable: both ends reached, no record number, null values.
    void emptyOpenTableReadsNullsAtBothEnds()
    {
        auto t = Articles({});
        QVERIFY(t->Active());
        QVERIFY(t->Bof());
        QVERIFY(t->Eof());
        QVERIFY(t->IsEmpty());
        QCOMPARE(t->RecNo(), 0);
        QVERIFY(t->FieldByName("artbez").IsNull());
        QCOMPARE(t->FieldByName("artbez").AsString(), QString());
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 0);
        // Moving without any record must neither throw nor leave one of the two ends.
        t->Next();
        t->Prior();
        QVERIFY(t->Eof() && t->Bof());
    }

    void closedTableRefusesFieldAccess()
    {
        // Fields can be defined before Open, but reading a value throws, with the table name in
        // parentheses.
        MemTable t(QStringLiteral("vtLeer"));
        t.AddField("a", FieldType::Integer);
        QCOMPARE(ErrorText([&] { t.FieldByName("a").AsInteger(); }),
                 QStringLiteral("Operation bei geschlossener Datenmenge nicht möglich (vtLeer)"));
    }

    void cursorWalksLikeTheDataSets()
    {
        auto t = Articles({{1, "a", 1.0}, {2, "b", 2.0}, {3, "c", 3.0}});
        QVERIFY(t->Bof());
        QVERIFY(!t->Eof());
        QCOMPARE(t->RecNo(), 1);
        t->Next();
        QVERIFY(!t->Bof());
        QCOMPARE(t->RecNo(), 2);
        t->Next();
        t->Next(); // past the last: Eof, still on the last record
        QVERIFY(t->Eof());
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 3);
        t->Last();
        QVERIFY(t->Eof());
        // Eof is a state of the cursor, not a place behind the last record: from record 3 one step
        // back gives 2, not 3.
        t->Prior();
        QCOMPARE(t->RecNo(), 2);
        t->SetRecNo(1);
        // The mirror case of Next at the end: the cursor stays on record 1 and only Bof changes.
        t->Prior();
        QVERIFY(t->Bof());
        QCOMPARE(t->RecNo(), 1);
        QCOMPARE(Column(*t, "artnr"), (QList<int>{1, 2, 3}));
        // Record numbers run from 1 to RecordCount. With three records, 4 is an error and is not
        // cut to the last one, unlike the step count of MoveBy.
        QVERIFY(!ErrorText([&] { t->SetRecNo(4); }).isEmpty());
    }

    void fieldByNameIgnoresCaseAndNamesAMissingField()
    {
        auto t = Articles({{7, "Kabel", 9.5}});
        QCOMPARE(t->FieldByName("ARTNR").AsInteger(), 7);
        // The lookup ignores case, but the field keeps the spelling given to AddField.
        QCOMPARE(t->FieldByName("ArtBez").FieldName(), QStringLiteral("artbez"));
        // FindField answers a missing name with null, FieldByName with an exception.
        QVERIFY(t->FindField("vorname") == nullptr);
        try {
            t->FieldByName("vorname");
            QFAIL("no error");
        } catch (const EFieldNotFound &e) {
            // The exception carries the bare field name besides the message, so a handler need not
            // take the text apart.
            QCOMPARE(e.FieldName(), QStringLiteral("vorname"));
            QCOMPARE(e.Message(), QStringLiteral("vtArtikel: Feld \"vorname\" nicht gefunden"));
        }
        // The check for duplicates ignores case like the lookup does; otherwise one name could
        // mean two fields.
        QVERIFY(!ErrorText([&] { t->AddField("ARTNR", FieldType::String); }).isEmpty());
    }

    void editPostAndCancel()
    {
        auto t = Articles({{1, "a", 1.0}, {2, "b", 2.0}});
        // Writing needs edit or insert state.
        QVERIFY(ErrorText([&] { t->FieldByName("artbez").SetAsString("x"); }).contains("artbez"));
        t->Edit();
        t->FieldByName("artbez").SetAsString("neu");
        // During an edit, reads return the buffer with the new text, although nothing is posted
        // yet.
        QCOMPARE(t->FieldByName("artbez").AsString(), QStringLiteral("neu"));
        t->Cancel();
        QCOMPARE(t->FieldByName("artbez").AsString(), QStringLiteral("a"));

        t->Edit();
        t->FieldByName("artbez").SetAsString("neu");
        t->Next(); // moving posts the pending edit
        // Browse state without a call to Post shows that Next did the posting.
        QCOMPARE(t->State(), TableState::Browse);
        t->First();
        QCOMPARE(t->FieldByName("artbez").AsString(), QStringLiteral("neu"));

        // Insert goes before the current record; a cancelled insert leaves nothing behind.
        t->SetRecNo(2);
        t->Insert();
        t->FieldByName("artnr").SetAsInteger(9);
        t->Post();
        // The new record takes number 2 and the old record 2 moves to 3, so the articles read 1,
        // 9, 2.
        QCOMPARE(t->RecNo(), 2);
        QCOMPARE(Column(*t, "artnr"), (QList<int>{1, 9, 2}));
        // Column left the cursor at the end. Starting from record 2 shows that a cancelled Append
        // returns to where it came from and not to the last record.
        t->SetRecNo(2);
        t->Append();
        t->FieldByName("artnr").SetAsInteger(10);
        t->Cancel();
        QCOMPARE(t->RecNo(), 2);
        QCOMPARE(t->RecordCount(), 3);

        // Delete moves to the following record, or to the new last one.
        t->Delete();
        // Deleting article 9 at record 2 brings article 2 into its place. That one is last, so the
        // next Delete falls back to article 1, and the third empties the table.
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 2);
        t->Delete();
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 1);
        t->Delete();
        QVERIFY(t->IsEmpty() && t->Eof() && t->Bof());
        QVERIFY(!ErrorText([&] { t->Delete(); }).isEmpty());

        // Edit on an empty table appends.
        t->Edit();
        QCOMPARE(t->State(), TableState::Insert);
        t->FieldByName("artnr").SetAsInteger(5);
        t->Post();
        QCOMPARE(t->RecordCount(), 1);
    }

    void typedAccess_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<double>("asFloat");
        QTest::addColumn<QVariant>("asVariant");
        // The enumeration travels as int and typedAccess casts it back.
        const auto I = int(FieldType::Integer), L = int(FieldType::LargeInt),
                   F = int(FieldType::Float), S = int(FieldType::String),
                   B = int(FieldType::Boolean), D = int(FieldType::DateTime);
        QTest::newRow("int from int") << I << QVariant(42) << "42" << 42.0 << QVariant(42);
        QTest::newRow("int from text") << I << QVariant("-7") << "-7" << -7.0 << QVariant(-7);
        // 2.5 has to become 3: cutting off the fraction or rounding halves to even would both give
        // 2.
        QTest::newRow("int rounds a float") << I << QVariant(2.5) << "3" << 3.0 << QVariant(3);
        // Far beyond 32 bits. As a power of two, 2^60 also has an exact double, so the comparison
        // as a float loses nothing.
        QTest::newRow("large int keeps 2^60")
                << L << QVariant(qint64(1) << 60) << "1152921504606846976"
                << double(qint64(1) << 60) << QVariant(qint64(1) << 60);
        // The decimal comma holds in both directions, for parsing and for output. A whole number,
        // as in the next row, is written without decimals.
        QTest::newRow("float with comma text")
                << F << QVariant("2,75") << "2,75" << 2.75 << QVariant(2.75);
        QTest::newRow("float whole") << F << QVariant(7.0) << "7" << 7.0 << QVariant(7.0);
        // AsVariant answers in the type of the field, not of the value written: the number 12
        // comes back as the text "12".
        QTest::newRow("text from number") << S << QVariant(12) << "12" << 12.0 << QVariant("12");
        QTest::newRow("bool from text") << B << QVariant("true") << "True" << 1.0 << QVariant(true);
        QTest::newRow("bool false") << B << QVariant(false) << "False" << 0.0 << QVariant(false);
        // Dates are doubles counting days from 30 December 1899, with the time as the fraction:
        // 45296 is 5 January 2024 and .5 is noon. A value without a fraction, as in the next row,
        // is written without a time.
        QTest::newRow("date-time day number")
                << D << QVariant(45296.5) << "05.01.2024 12:00:00" << 45296.5 << QVariant(45296.5);
        QTest::newRow("date-time from text")
                << D << QVariant("05.01.2024") << "05.01.2024" << 45296.0 << QVariant(45296.0);
        QTest::newRow("null") << F << QVariant() << "" << 0.0 << QVariant();
    }

    void typedAccess()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, asString);
        QFETCH(double, asFloat);
        QFETCH(QVariant, asVariant);
        MemTable t;
        // The reference is used after Open and Append, so a field has to keep its address through
        // both.
        MemField &f = t.AddField("f", FieldType(type));
        t.Open();
        t.Append();
        f.SetAsVariant(value);
        t.Post();
        QCOMPARE(f.AsString(), asString);
        // The null row belongs to a Float field, so it is compared as well: null reads as 0.
        if (FieldType(type) != FieldType::String || !asString.isEmpty())
            QCOMPARE(f.AsFloat(), asFloat);
        QCOMPARE(f.AsVariant(), asVariant);
        // An invalid QVariant is the way to write null.
        QCOMPARE(f.IsNull(), !value.isValid());
    }

    void invalidValuesNameTheField_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text into int") << int(FieldType::Integer) << QVariant("zwölf");
        // 2^40 does not fit into 32 bits and must be refused. A plain cast would keep the low 32
        // bits and silently store 0.
        QTest::newRow("int out of range") << int(FieldType::Integer) << QVariant(qint64(1) << 40);
        // The start "1,2" would be a valid number, so the parser has to judge the whole text and
        // not stop at the first character it cannot use.
        QTest::newRow("text into float") << int(FieldType::Float) << QVariant("1,2,3x");
        QTest::newRow("text into bool") << int(FieldType::Boolean) << QVariant("vielleicht");
        QTest::newRow("text into date") << int(FieldType::DateTime) << QVariant("morgen");
    }

    void invalidValuesNameTheField()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        MemTable t;
        MemField &f = t.AddField("menge", FieldType(type));
        t.Open();
        t.Append();
        const QString text = ErrorText([&] { f.SetAsVariant(value); });
        QVERIFY2(text.contains("\"menge\""), qPrintable(text));
        QVERIFY(f.IsNull()); // the buffer keeps its value
    }

    void indexFieldNamesSort()
    {
        auto t = Articles({{1, "Zange", 5.0},
                           {2, "äpfel", 1.0},
                           {3, "Apfel", 1.0},
                           {4, QVariant(), 3.0},
                           {5, "birne", 1.0}});
        t->SetRecNo(3); // artnr 3 stays current through the re-order
        t->SetIndexFieldNames("artbez");
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 3);
        // Nulls first, then German collation ignoring case: Apfel, äpfel, birne, Zange.
        QCOMPARE(Column(*t, "artnr"), (QList<int>{4, 3, 2, 5, 1}));
        // Semicolons separate the keys, the first one weighs most, and names ignore case here too.
        // Prices 5 and 3 put articles 1 and 4 in front; 2, 3 and 5 share price 1 and follow by
        // number.
        t->SetIndexFieldNames("PREIS desc; artnr asc");
        QCOMPARE(Column(*t, "artnr"), (QList<int>{1, 4, 2, 3, 5}));
        // A key without a direction sorts ascending. The three articles at price 1 come first, now
        // by falling number: 5, 3, 2.
        t->SetIndexFieldNames("preis;artnr DESC");
        QCOMPARE(Column(*t, "artnr"), (QList<int>{5, 3, 2, 4, 1}));

        // A posted change moves the record to its place and the cursor follows it.
        t->Locate("artnr", 1);
        t->Edit();
        t->FieldByName("preis").SetAsFloat(0.5);
        t->Post();
        // 0.5 is below the other prices, so the record moves from the fifth place to the first.
        QCOMPARE(t->RecNo(), 1);
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 1);
        t->Append();
        t->FieldByName("artnr").SetAsInteger(6);
        t->FieldByName("preis").SetAsFloat(2.0);
        t->Post();
        // While a sort is set, Append does not mean the last place: 2.0 falls behind 0.5 and the
        // three prices of 1 but before 3.0, which is place 5.
        QCOMPARE(t->RecNo(), 5);
        QCOMPARE(Column(*t, "artnr"), (QList<int>{1, 5, 3, 2, 6, 4}));

        t->SetIndexFieldNames(QString()); // back to the order of insertion
        QCOMPARE(Column(*t, "artnr"), (QList<int>{1, 2, 3, 4, 5, 6}));

        try {
            t->SetIndexFieldNames("artnr;bestand desc");
            QFAIL("no error");
        } catch (const EFieldNotFound &e) {
            QCOMPARE(e.FieldName(), QStringLiteral("bestand"));
        }
        // An unknown direction is an error whose message quotes the key as it was written.
        QVERIFY(ErrorText([&] { t->SetIndexFieldNames("artnr up"); }).contains("artnr up"));
        // Neither failed call may leave its text behind; the setting from before, no sort at all,
        // still holds.
        QCOMPARE(t->IndexFieldNames(), QString());
    }

    void filterHook()
    {
        auto t = Articles({{1, "a", 1.0}, {2, "b", 2.0}, {3, "c", 3.0}, {4, "d", 4.0}});
        // Setting the handler hides nothing yet; it takes SetFiltered to apply it.
        t->SetOnFilterRecord([](MemTable &m) { return m.FieldByName("preis").AsFloat() > 1.5; });
        QCOMPARE(t->RecordCount(), 4); // not yet filtered
        t->SetFiltered(true);
        QCOMPARE(Column(*t, "artnr"), (QList<int>{2, 3, 4}));
        // A posted record that leaves the filter disappears.
        t->First();
        t->Edit();
        t->FieldByName("preis").SetAsFloat(0);
        t->Post();
        QCOMPARE(Column(*t, "artnr"), (QList<int>{3, 4}));
        // The record that left the filter was only hidden, so all four count again.
        t->SetFiltered(false);
        QCOMPARE(t->RecordCount(), 4);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("found"); // artnr, 0 for none
        QTest::newRow("int") << "artnr" << QVariantList{3} << 0 << 3;
        // The key is compared in the type of the field, so the text "2" finds the number 2.
        QTest::newRow("int as text") << "ARTNR" << QVariantList{"2"} << 0 << 2;
        // Every listed field has to match: the name alone would stop at article 2, and only the
        // price leads to 3.
        QTest::newRow("two fields") << "artbez;preis" << QVariantList{"Kabel", 2.0} << 0 << 3;
        QTest::newRow("case matters") << "artbez" << QVariantList{"kabel"} << 0 << 0;
        // Articles 2 and 3 both match; the first in table order wins.
        QTest::newRow("case ignored")
                << "artbez" << QVariantList{"kabel"} << int(LocateCaseInsensitive) << 2;
        QTest::newRow("partial") << "artbez" << QVariantList{"Kab"} << int(LocatePartialKey) << 2;
        // A null key finds the record whose field is null.
        QTest::newRow("null") << "artbez" << QVariantList{QVariant()} << 0 << 4;
        QTest::newRow("none") << "artnr" << QVariantList{99} << 0 << 0;
    }

    void locate()
    {
        QFETCH(QString, fields);
        QFETCH(QVariantList, values);
        QFETCH(int, options);
        QFETCH(int, found);
        auto t = Articles(
                {{1, "Stecker", 1.0}, {2, "Kabel", 1.0}, {3, "Kabel", 2.0}, {4, QVariant(), 0.0}});
        t->SetRecNo(1);
        QCOMPARE(t->Locate(fields, values, options), found != 0);
        // A hit moves the cursor to the record found, a miss leaves it on record 1, where it
        // stood.
        QCOMPARE(t->FieldByName("artnr").AsInteger(), found ? found : 1);
    }

    void calculatedFieldsAndRecalcAll()
    {
        MemTable t;
        t.AddField("menge", FieldType::Float);
        t.AddField("preis", FieldType::Float);
        t.AddField("summe", FieldType::Float, 0, FieldKind::Calculated);
        double factor = 1;
        // The factor is captured by reference. Changing it later raises no event in the table, so
        // stored sums stay old until RecalcAll runs.
        t.SetOnCalcFields([&](MemTable &m) {
            m.FieldByName("summe").SetAsFloat(m.FieldByName("menge").AsFloat()
                                              * m.FieldByName("preis").AsFloat() * factor);
        });
        t.Open();
        // Two values for three fields: the calculated one gets its value from the handler, 2 * 3 =
        // 6 here.
        t.AppendRecord({2.0, 3.0});
        t.AppendRecord({4.0, 0.5});
        t.First();
        QCOMPARE(t.FieldByName("summe").AsFloat(), 6.0);
        t.Edit();
        t.FieldByName("menge").SetAsFloat(3);
        t.Post();
        // Post runs the handler again for the changed record: 3 * 3 = 9.
        QCOMPARE(t.FieldByName("summe").AsFloat(), 9.0);

        factor = 10;
        t.Next();
        t.RecalcAll();
        QCOMPARE(t.RecNo(), 2); // the cursor stays
        // 4 * 0.5 * 10 = 20. The first record below gives 3 * 3 * 10 = 90, so RecalcAll has
        // reached records other than the current one.
        QCOMPARE(t.FieldByName("summe").AsFloat(), 20.0);
        t.First();
        QCOMPARE(t.FieldByName("summe").AsFloat(), 90.0);

        // The handler may not change data fields nor start a recalculation of its own.
        t.SetOnCalcFields([](MemTable &m) { m.RecalcAll(); });
        QVERIFY(ErrorText([&] { t.RecalcAll(); }).contains("berechnet"));
        t.SetOnCalcFields([](MemTable &m) { m.FieldByName("menge").SetAsFloat(1); });
        QVERIFY(ErrorText([&] { t.RecalcAll(); }).contains("\"menge\""));
        // An exception from the handler must not leave the table in a calculating state, or later
        // edits would be refused.
        QCOMPARE(t.State(), TableState::Browse);
    }

    // Once BeforePost has passed, the record is stored even when the calculated-fields handler
    // fails on it; the error still reaches the caller.
    void failingCalcHandlerKeepsThePostedRecord()
    {
        auto t = Articles({{1, "a", 1.0}});
        // A field can be added while the table is open and already has rows.
        t->AddField("summe", FieldType::Float, 0, FieldKind::Calculated);
        t->SetOnCalcFields([](MemTable &m) {
            if (m.FieldByName("preis").AsFloat() < 0)
                throw EMemTableError("negativer Preis");
            m.FieldByName("summe").SetAsFloat(m.FieldByName("preis").AsFloat());
        });
        t->Append();
        t->FieldByName("artnr").SetAsInteger(2);
        t->FieldByName("preis").SetAsFloat(-1);
        QCOMPARE(ErrorText([&] { t->Post(); }), QStringLiteral("negativer Preis"));
        QCOMPARE(t->State(), TableState::Browse);
        QCOMPARE(t->RecordCount(), 2);
        // The cursor stands on the stored record, not on the one that was current before Append.
        QCOMPARE(t->FieldByName("artnr").AsInteger(), 2);
    }

    void postEvents()
    {
        auto t = Articles({{1, "a", 1.0}});
        int afterPost = 0, scrolls = 0;
        // Throwing here is how a handler refuses a record: Post stops before anything is stored.
        t->SetBeforePost([](MemTable &m) {
            if (m.FieldByName("artbez").IsNull())
                throw EMemTableError("Bezeichnung fehlt");
        });
        t->SetAfterPost([&](MemTable &) { ++afterPost; });
        t->SetAfterScroll([&](MemTable &) { ++scrolls; });
        t->Append();
        QCOMPARE(ErrorText([&] { t->Post(); }), QStringLiteral("Bezeichnung fehlt"));
        QCOMPARE(t->State(), TableState::Insert); // the input is not lost
        t->FieldByName("artbez").SetAsString("b");
        // After the correction the same insert can be posted. AfterPost has counted only this
        // successful attempt.
        t->Post();
        QCOMPARE(afterPost, 1);
        QCOMPARE(t->RecordCount(), 2);
        t->First();
        t->First();
        // Only the step from record 2 to record 1 counts. The second First does not move, and
        // neither Append nor Post raised the event.
        QCOMPARE(scrolls, 1);

        int changes = 0;
        // The handler belongs to one field, so writing artbez below does not count.
        t->FieldByName("preis").SetOnChange([&](MemField &) { ++changes; });
        t->Edit();
        t->FieldByName("preis").SetAsFloat(3);
        t->FieldByName("artbez").SetAsString("x");
        QCOMPARE(changes, 1);
    }

    void readOnlyTableRefusesChanges()
    {
        auto t = Articles({{1, "a", 1.0}});
        // Edit and Append are refused at the call itself, before a value can be entered, and not
        // only at Post.
        t->SetReadOnly(true);
        QVERIFY(ErrorText([&] { t->Edit(); }).contains("schreibgeschützt"));
        QVERIFY(ErrorText([&] { t->Append(); }).contains("schreibgeschützt"));
        QVERIFY(ErrorText([&] { t->Delete(); }).contains("schreibgeschützt"));
        QCOMPARE(t->RecordCount(), 1);
    }

    void copyStructureAndRecords()
    {
        auto source = Articles({{1, "a", 1.5}, {2, QVariant(), 2.5}, {3, "c", 3.5}});
        source->AddField("calc", FieldType::Integer, 0, FieldKind::Calculated);
        source->SetIndexFieldNames("artnr desc");

        MemTable target;
        // CopyFrom creates the fields and opens the target. Calculated fields such as calc are
        // left out.
        target.CopyFrom(*source);
        QCOMPARE(target.FieldNames(), (QStringList{"artnr", "artbez", "preis"}));
        QCOMPARE(Column(target, "artnr"), (QList<int>{3, 2, 1})); // the source's order
        target.SetRecNo(2);
        QVERIFY(target.FieldByName("artbez").IsNull());

        // Later pages append; fields match by name whatever the case, types convert.
        MemTable page;
        page.AddField("ARTNR", FieldType::String);
        page.AddField("Artbez", FieldType::String);
        page.AddField("preis", FieldType::Integer);
        page.Open();
        page.AppendRecord({"4", "d", 4});
        // The result is the number of records appended, not the new total.
        QCOMPARE(target.AppendRecords(page), 1);
        target.Last();
        QCOMPARE(target.FieldByName("artnr").AsInteger(), 4);
        QCOMPARE(target.FieldByName("preis").AsFloat(), 4.0);

        // A field the source lacks stops the copy before anything is appended.
        MemTable narrow;
        narrow.AddField("artnr", FieldType::Integer);
        narrow.Open();
        narrow.AppendRecord({5});
        // artbez and preis are missing in the source. The count after it stays at 4, the three
        // copied records plus the one from the page.
        QVERIFY_THROWS_EXCEPTION(EFieldNotFound, target.AppendRecords(narrow));
        QCOMPARE(target.RecordCount(), 4);

        // The start is a record number in the order of the source, here 3, 2, 1. A limit beyond
        // the end is no error: ten are asked for, one is left.
        QCOMPARE(target.AppendRecords(*source, 3, 10), 1); // from record 3 on: artnr 1
        QCOMPARE(target.AppendRecords(*source, 1, 0), 0);
        QCOMPARE(target.RecordCount(), 5);
    }

    // A value that does not convert stops the copy with nothing of it kept.
    void failedCopyKeepsNoPartialRows()
    {
        auto target = Articles({{1, "a", 1.0}});
        MemTable page;
        page.AddField("artnr", FieldType::Integer);
        page.AddField("artbez", FieldType::String);
        // A text field lets the copy fail late: "2,5" converts to Float, "teuer" does not. By then
        // the first row has been read without trouble and has to be taken back.
        page.AddField("preis", FieldType::String);
        page.Open();
        page.AppendRecord({2, "b", "2,5"});
        page.AppendRecord({3, "c", "teuer"});
        QVERIFY(ErrorText([&] { target->AppendRecords(page); }).contains("\"preis\""));
        QCOMPARE(target->RecordCount(), 1);
        // The record count alone would not show a value left in a single column. Such a leftover
        // would shift that column against the others for each later row.
        for (int f = 0; f < target->FieldCount(); ++f)
            QCOMPARE(target->Field(f).Column().Count(), 1);
        target->AppendRecord({4, "d", 4.0});
        QCOMPARE(Column(*target, "artnr"), (QList<int>{1, 4}));
    }

    void bulkLoadChecksColumnLengths()
    {
        MemTable t;
        MemField &a = t.AddField("a", FieldType::Integer);
        MemField &b = t.AddField("b", FieldType::String);
        // Between BeginLoad and EndLoad the columns are filled directly, without records or edit
        // states. EndLoad compares their lengths and opens the table when they agree.
        t.BeginLoad();
        a.Column().AppendInteger(1);
        a.Column().AppendInteger(2);
        b.Column().AppendString(u"x");
        QCOMPARE(ErrorText([&] { t.EndLoad(); }),
                 QStringLiteral("Das Feld \"b\" hat 1 Werte, das Feld \"a\" aber 2"));
        QCOMPARE(t.RecordCount(), 0);

        // A new load starts with empty columns: with the values of the failed one still there, the
        // lengths would be 3 and 2.
        t.BeginLoad();
        a.Column().AppendInteger(1);
        b.Column().AppendNull();
        t.EndLoad();
        QVERIFY(t.Active());
        QCOMPARE(t.RecordCount(), 1);
        QVERIFY(b.IsNull());
    }

    // Texts share one buffer per column; edits, inserts and deletes must never mix them up, also
    // when the buffer is rewritten to drop what no row uses any more.
    void textEditsKeepEveryRowsText()
    {
        MemTable t;
        MemField &f = t.AddField("text", FieldType::String);
        t.Open();
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            // The umlauts take two bytes each in UTF-8, so mixing up byte and character counts
            // would show in the texts.
            t.AppendRecord({QStringLiteral("Zeile %1 äöü").arg(i)});
            expected << QStringLiteral("Zeile %1 äöü").arg(i);
        }
        for (int round = 0; round < 20; ++round) {
            // Rewrites every third row, 67 of 200, in each of 20 rounds. The rows between are
            // never written again and would reveal a wrong move in the shared buffer.
            for (int i = 0; i < 200; i += 3) {
                t.SetRecNo(i + 1);
                t.Edit();
                // Long and short texts alternate: round 0 writes 40 times "a", round 1 writes
                // "k0", "k3" and so on. Each rewrite leaves the old text unused in the buffer.
                const QString text = round % 2 ? QStringLiteral("k%1").arg(i)
                                               : QString(40 + round, QChar(u'a' + round));
                f.SetAsString(text);
                t.Post();
                expected[i] = text;
            }
        }
        // Record numbers start at 1 and list positions at 0: record 5 is expected[4], and the
        // insert before record 7 goes to position 6.
        t.SetRecNo(5);
        t.Delete();
        expected.removeAt(4);
        t.SetRecNo(7);
        t.Insert();
        f.SetAsString("neu");
        t.Post();
        expected.insert(6, "neu");
        QStringList actual;
        for (t.First(); !t.Eof(); t.Next())
            actual << f.AsString();
        QCOMPARE(actual, expected);
    }

    // Copies of a column share their values until one changes: whatever the change, the other
    // copy keeps exactly what it had, texts, numbers and nulls alike.
    void copiedColumnsStayIndependent_data()
    {
        // The handler gets the copy first and the original second. Rows that change the original
        // need a tag named in the condition of copiedColumnsStayIndependent, or the wrong column
        // is checked.
        QTest::addColumn<std::function<void(MemColumn &, MemColumn &)>>("change");
        using Change = std::function<void(MemColumn &, MemColumn &)>;
        QTest::newRow("append") << Change([](MemColumn &t, MemColumn &) { t.AppendUtf8("neu"); });
        QTest::newRow("set") << Change([](MemColumn &t, MemColumn &) {
            MemValue v;
            v.null = false;
            v.text = QStringLiteral("geändert, und zwar länger als vorher");
            t.Set(1, v);
        });
        QTest::newRow("insert") << Change(
                [](MemColumn &t, MemColumn &) { t.Insert(0, MemValue()); });
        QTest::newRow("erase") << Change([](MemColumn &t, MemColumn &) { t.Erase(1); });
        QTest::newRow("clear") << Change([](MemColumn &t, MemColumn &) { t.Clear(); });
        QTest::newRow("resize") << Change([](MemColumn &t, MemColumn &) { t.Resize(5); });
        // The original changing leaves the copy as it was, too.
        QTest::newRow("original clears") << Change([](MemColumn &, MemColumn &o) { o.Clear(); });
        QTest::newRow("original sets") << Change([](MemColumn &, MemColumn &o) {
            MemValue v;
            v.null = false;
            v.text = QStringLiteral("x");
            o.Set(0, v);
        });
    }
    void copiedColumnsStayIndependent()
    {
        QFETCH(std::function<void(MemColumn &, MemColumn &)>, change);
        MemColumn original(FieldType::String);
        original.AppendUtf8("eins");
        original.AppendNull();
        original.AppendUtf8("drei äöü");
        // Null gets a mark of its own, so that a null turning into an empty text counts as a
        // difference.
        const auto texts = [](const MemColumn &c) {
            QStringList out;
            for (int r = 0; r < c.Count(); ++r)
                out << (c.IsNull(r) ? QStringLiteral("<null>") : c.StringAt(r));
            return out;
        };
        const QStringList before = texts(original);
        MemColumn copy = original;
        QCOMPARE(texts(copy), before);
        change(copy, original);
        if (QTest::currentDataTag() == QByteArrayLiteral("original clears")
            || QTest::currentDataTag() == QByteArrayLiteral("original sets")) {
            QCOMPARE(texts(copy), before);
            // The changed side is checked too; a change without effect would make the comparison
            // above prove nothing.
            QVERIFY(texts(original) != before);
        } else {
            QCOMPARE(texts(original), before);
            QVERIFY(texts(copy) != before);
        }
    }

    // A long fill sizes its stores for the rows announced and writes in place: however it ends,
    // early by an error or beyond what was announced, the column holds exactly the rows given,
    // after the rows it had.
    void fillKeepsExactlyTheRowsGiven()
    {
        MemColumn numbers(FieldType::Float);
        numbers.AppendFloat(1.5);
        try {
            MemColumn::Fill fill(numbers, 10);
            double *out = fill.Floats();
            // The pointer and the null flags count from the first new row, not from the start of
            // the column: out[0] is row 1 and flag 1 belongs to row 2, behind the 1.5 already
            // there.
            out[0] = 2.5;
            fill.NullFlags()[1] = 1;
            // Only rows reported here count. Ten were announced and two reported, so after the
            // exception the column holds 1 + 2 = 3.
            fill.Filled(2);
            throw std::runtime_error("stopped");
        } catch (const std::runtime_error &) {
        }
        QCOMPARE(numbers.Count(), 3);
        QCOMPARE(numbers.FloatAt(0), 1.5);
        QCOMPARE(numbers.FloatAt(1), 2.5);
        QVERIFY(numbers.IsNull(2));
        // The flag of this row was never written, so the flags have to start out as not null.
        QVERIFY(!numbers.IsNull(1));

        MemColumn texts(FieldType::String);
        {
            // The end of the block ends the fill, and only then is the column read. Three rows
            // follow where one was announced.
            MemColumn::Fill fill(texts, 1);
            fill.Utf8("eins");
            fill.Null();
            fill.Utf8("drei");
        }
        QCOMPARE(texts.Count(), 3);
        QCOMPARE(texts.StringAt(0), QStringLiteral("eins"));
        QVERIFY(texts.IsNull(1));
        QCOMPARE(texts.StringAt(2), QStringLiteral("drei"));
        QVERIFY(!texts.IsNull(2));
        // An ordinary append right after a fill has to find the text store in order.
        texts.AppendUtf8("vier");
        QCOMPARE(texts.StringAt(3), QStringLiteral("vier"));
    }

    void closeKeepsRowsForTheNextOpen()
    {
        auto t = Articles({{1, "a", 1.0}, {2, "b", 2.0}});
        int opened = 0;
        t->SetAfterOpen([&](MemTable &m) { opened = m.RecordCount(); });
        t->Last();
        t->Close();
        // A closed table counts no records, although it still holds them.
        QCOMPARE(t->RecordCount(), 0);
        t->Open();
        // The handler runs when the rows can already be counted, not before.
        QCOMPARE(opened, 2);
        // The cursor was on the last record at Close, so 1 shows that Open starts at the first
        // again.
        QCOMPARE(t->RecNo(), 1);
        // Five steps from record 1 of 2 stop at the last record and set Eof, without an error.
        t->MoveBy(5);
        QVERIFY(t->Eof());
        QCOMPARE(t->RecNo(), 2);
    }

    void emptyTableKeepsFieldsClearFieldsDropsThem()
    {
        auto t = Articles({{1, "a", 1.0}});
        t->EmptyTable();
        QCOMPARE(t->RecordCount(), 0);
        QCOMPARE(t->FieldCount(), 3);
        // Dropping the fields also closes the table, which EmptyTable does not need to do to
        // remove the rows.
        t->ClearFields();
        QCOMPARE(t->FieldCount(), 0);
        QVERIFY(!t->Active());
    }
};

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class;
// without it the meta-object that lists the tests is missing at link time.
VELKORA_TEST_GUILESS_MAIN(tst_MemTable)
#include "tst_MemTable.moc"
