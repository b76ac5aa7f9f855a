/*
 * Checks that an item model over an in-memory table shows the right rows, columns and texts and
 * reports each kind of table change with fitting signals. The tests build the same three-record
 * price list, put a model on its raw pointer and then change the table, not the model, so the
 * changes must travel from table to model to signal spies. In the tests a QAbstractItemModelTester
 * watches the model and turns inconsistent signals or indexes into test failures. The table is
 * declared before its model, so on leaving a test the model goes first; the last test reverses
 * that order on purpose.
 */
#include "platform/MemTableModel.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// A price list with a hidden key column, a formatted price and a date.
std::unique_ptr<MemTable> PriceList()
{
    auto t = std::make_unique<MemTable>();
    // Being hidden, this field takes no column: view column 0 is artbez, 1 is preis and 2 is
    // datum. The tests use these column numbers, so a new visible field before them shifts their
    // expectations.
    t->AddField("nr", FieldType::Integer).SetVisible(false);
    t->AddField("artbez", FieldType::String).SetDisplayLabel("Bezeichnung");
    t->AddField("preis", FieldType::Float).SetDisplayFormat("#,##0.00 €");
    t->AddField("datum", FieldType::DateTime).SetDisplayFormat("dd.MM.yyyy");
    t->Open();
    // Values go in by field order, and an empty QVariant makes a null. Dates are day numbers:
    // 45296 shows as 05.01.2024. The cursor ends on the third record, which the first test relies
    // on.
    t->AppendRecord({1, "Kabel", 1234.5, 45296.0});
    t->AppendRecord({2, "Adapter", QVariant(), 45297.0});
    t->AppendRecord({3, "Zange", 7.0, QVariant()});
    return t;
}

// Collects the display texts top to bottom, so one comparison covers row order, row count and
// formatting; a null value comes out as an empty string.
QStringList ColumnTexts(const QAbstractItemModel &m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, column).data().toString();
    return out;
}
} // namespace

class tst_MemTableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsVisibleFieldsWithLabelsAndFormats()
    {
        auto t = PriceList();
        MemTableModel model(t.get());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Bezeichnung"));
        // Without a display label the header falls back to the field name.
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("preis"));
        QCOMPARE(ColumnTexts(model, 1), (QStringList{"1.234,50 €", "", "7,00 €"}));
        QCOMPARE(ColumnTexts(model, 2), (QStringList{"05.01.2024", "06.01.2024", ""}));
        // The edit role gives the bare number rather than the formatted text, and an invalid
        // variant for a null, so null and zero stay distinct.
        QCOMPARE(model.index(0, 1).data(Qt::EditRole), QVariant(1234.5));
        QVERIFY(!model.index(1, 1).data(Qt::EditRole).isValid());
        // The mask drops the vertical alignment bits, which this test leaves open. Text is
        // expected at the leading edge and numbers at the trailing one.
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                         & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeading);
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                         & Qt::AlignHorizontal_Mask,
                 Qt::AlignTrailing);
        QCOMPARE(model.FieldAt(0)->FieldName(), QStringLiteral("artbez"));
        QCOMPARE(t->RecNo(), 3); // reading the view did not move the cursor
    }

    // Every change of the table reaches the view with the matching signals; the tester checks
    // their consistency after each step.
    void followsTableChanges()
    {
        auto t = PriceList();
        MemTableModel model(t.get());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Insert places the new record before the current one: with the cursor on record 2,
        // Adapter, it lands in row 1 counted from zero.
        t->SetRecNo(2);
        t->Insert();
        t->FieldByName("artbez").SetAsString("Stecker");
        t->Post();
        QCOMPARE(inserted.count(), 1);
        // The arguments of rowsInserted are parent, first and last, so index 1 is the first new
        // row.
        QCOMPARE(inserted.first().at(1).toInt(), 1);
        QCOMPARE(ColumnTexts(model, 0), (QStringList{"Kabel", "Stecker", "Adapter", "Zange"}));

        // The cursor still stands on the record just posted, so no search is needed. The count of
        // one dataChanged below also proves that the earlier insert raised none.
        t->Edit();
        t->FieldByName("artbez").SetAsString("Stecker 2");
        t->Post();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Stecker 2"));

        t->Delete();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 3);

        t->SetIndexFieldNames("artbez");
        QCOMPARE(ColumnTexts(model, 0), (QStringList{"Adapter", "Kabel", "Zange"}));
        // Sorting through the model is handed on to the table, whose index field names then carry
        // the direction.
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(t->IndexFieldNames(), QStringLiteral("artbez desc"));
        QCOMPARE(ColumnTexts(model, 0), (QStringList{"Zange", "Kabel", "Adapter"}));

        // Posting a sorted record to another place, hiding a field, filtering, emptying.
        t->Locate("artbez", "Adapter");
        t->Edit();
        t->FieldByName("artbez").SetAsString("Zwinge");
        t->Post();
        // Renaming Adapter to Zwinge moves it from the last row to the first in descending order,
        // so the post has to re-sort and not just repaint one row.
        QCOMPARE(ColumnTexts(model, 0), (QStringList{"Zwinge", "Zange", "Kabel"}));
        t->FieldByName("datum").SetVisible(false);
        QCOMPARE(model.columnCount(), 2);
        // The handler reads nr although it is hidden, since filtering works on the table's fields
        // and not on view columns. It drops Kabel and leaves two rows.
        t->SetOnFilterRecord([](MemTable &m) { return m.FieldByName("nr").AsInteger() != 1; });
        t->SetFiltered(true);
        QCOMPARE(model.rowCount(), 2);
        t->EmptyTable();
        QCOMPARE(model.rowCount(), 0);
        // A lower bound, so a step that resets more than once does not fail the test.
        QVERIFY(reset.count() >= 5);
    }

    // With controls disabled the view hears nothing until one reset at the end.
    void disabledControlsGiveOneReset()
    {
        auto t = PriceList();
        MemTableModel model(t.get());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        t->DisableControls();
        for (int i = 0; i < 5; ++i)
            t->AppendRecord({10 + i, "x", 1.0, 45296.0});
        // The model keeps answering with the old count although the table already has five more
        // records; views must not see rows that no signal announced.
        QCOMPARE(model.rowCount(), 3);
        t->EnableControls();
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 8);
    }

    // A filter handler that throws still ends the view's reset; the table keeps its rows.
    void throwingFilterEndsTheReset()
    {
        auto t = PriceList();
        MemTableModel model(t.get());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        t->SetOnFilterRecord([](MemTable &m) -> bool {
            if (m.FieldByName("nr").AsInteger() == 2)
                throw EMemTableError("Filter kaputt");
            return true;
        });
        // The handler throws on the second record, midway through the pass. The exception has to
        // reach the caller, with the filter switched off again and all three rows still there.
        QVERIFY_THROWS_EXCEPTION(EMemTableError, t->SetFiltered(true));
        QVERIFY(!t->Filtered());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Zange"));
        // A later delete shows that the model still follows the table after the failed filter.
        t->SetRecNo(3);
        t->Delete();
        QCOMPARE(model.rowCount(), 2);
    }

    // Covers both ways of parting: the model lets go of a living table, and a table is destroyed
    // under a living model.
    void detachesFromTable()
    {
        auto t = PriceList();
        MemTableModel model(t.get());
        model.SetTable(nullptr);
        QCOMPARE(model.rowCount(), 0);
        t->AppendRecord({9, "y", 1.0, 45296.0}); // no observer left to call

        // A table that goes first leaves the model empty instead of dangling.
        auto other = PriceList();
        MemTableModel second(other.get());
        QAbstractItemModelTester tester(&second,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        other.reset();
        QCOMPARE(second.rowCount(), 0);
        QCOMPARE(second.Table(), nullptr);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_MemTableModel)
#include "tst_MemTableModel.moc"
