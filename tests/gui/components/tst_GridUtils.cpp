// The table copies, sorting, display formats and table helpers, and the grid fills on top of
// them: pages appended to a screen's table, columns from fields and column widths.
#include "ComponentsWorld.h"

#include "gui/components/GridUtils.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A server page: number, name, price; rows numbered from `first`.
std::unique_ptr<MemTable> Page(int first, int rows)
{
    // Fields are added before Open and in the order in which AppendRecord takes its values.
    // Page(4, 2) gives the records (4, "Artikel 4", 6.0) and (5, "Artikel 5", 7.5).
    auto t = std::make_unique<MemTable>(QStringLiteral("page"));
    t->AddField(QStringLiteral("nr"), FieldType::Integer);
    t->AddField(QStringLiteral("name"), FieldType::String, 40);
    t->AddField(QStringLiteral("preis"), FieldType::Float);
    t->Open();
    // With zero rows the loop does not run and the page is open, has its three fields and holds no
    // record, which copyOfNothingOpensTarget relies on.
    for (int r = 0; r < rows; ++r)
        t->AppendRecord(
                {first + r, QStringLiteral("Artikel %1").arg(first + r), 1.5 * (first + r)});
    // CopyRecords starts at the source's cursor, so a page is handed out standing on its first
    // record.
    t->First();
    return t;
}

// Reads one field of each visible record, so filter and sort order show in the result; a null
// value gives an empty text. The walk leaves the table's cursor behind the last record, so a test
// that needs a current record afterwards has to set it again.
QStringList Column(MemTable &t, const QString &field)
{
    QStringList values;
    for (t.First(); !t.Eof(); t.Next())
        values << t.FieldByName(field).AsString();
    return values;
}

} // namespace

// Each slot builds its own tables and grids, so the tests do not depend on each other's order. The
// slots ending in _data supply the rows that QFETCH reads in the slot of the same name.
class tst_GridUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsCreateFieldsThenAppend_data();
    void fillsCreateFieldsThenAppend();
    void ignoredFieldsOnlyOnFirstFill();
    void copyOfNothingOpensTarget();
    void missingSourceFieldKeepsRowsAndReenables();
    void copyStartsAtSourceCursor();
    void replaceRecordsOverwritesCurrent();
    void sortRecordsTogglesOrder();
    void displayFormats_data();
    void displayFormats();
    void formatHelpersSkipMissingAndOtherTypes();
    void sumsListsAndEmptying();
    void valueWithoutChangeKeepsHandler();
    void typedSetters();
    void createColsAndShowHide();
    void columnWidensToWidestValue();
    void pagesAreSizedByAppendedRowsOnly();
    void logWritesNothingWithoutDebugger();
};

// Every grid kind's fill: the first page gives the table its fields, the second is appended; the
// grid shows both pages after one model reset per page.
void tst_GridUtils::fillsCreateFieldsThenAppend_data()
{
    // The number picks both the grid and the fill function. Kinds 2 and 3 share the TZOQFGrid and
    // differ only in calling Fill or FillEx.
    QTest::addColumn<int>("kind");
    QTest::newRow("TMGrid") << 0;
    QTest::newRow("TZOQGrid") << 1;
    QTest::newRow("TZOQFGrid") << 2;
    QTest::newRow("TZOQFGrid FillEx") << 3;
}

void tst_GridUtils::fillsCreateFieldsThenAppend()
{
    QFETCH(int, kind);
    MemTable vt(QStringLiteral("vt"));
    TMGrid mgrid;
    TZOQGrid zgrid;
    TZOQFGrid fgrid;
    // The cast to the base class gives all branches of the conditional one common pointer type.
    QAbstractItemModel *model = kind == 0   ? static_cast<QAbstractItemModel *>(mgrid.Model())
                                : kind == 1 ? zgrid.Model()
                                            : fgrid.Model();
    int filled = 0;
    int created = 0;
    // Kinds 2 and 3 count their finished pages in `filled`; only FillEx also takes a callback for
    // the creation of the fields, counted in `created`.
    auto fill = [&](MemTable &page) {
        switch (kind) {
        case 0:
            Fill(&mgrid, vt, page);
            break;
        case 1:
            Fill(&zgrid, vt, page);
            break;
        case 2:
            Fill(&fgrid, vt, page, [&](QObject *) { ++filled; });
            break;
        default:
            FillEx(
                    &fgrid, vt, page, [&](QObject *) { ++filled; }, {},
                    [&](QObject *) { ++created; });
        }
    };

    auto first = Page(1, 3);
    fill(*first);
    // The table began without fields, so these three can only have come from the first page.
    QCOMPARE(vt.FieldNames(), QStringList({"nr", "name", "preis"}));
    // The columns are made after the first fill because the table has no fields to name before it.
    if (kind == 0)
        mgrid.AddColumn(QStringLiteral("name"), QStringLiteral("Name"));
    else if (kind == 1)
        zgrid.ColumnsFromDataSource();
    else
        CreateCols(&fgrid, vt);
    if (kind == 0)
        mgrid.SetDataSet(&vt);
    else if (kind == 1)
        zgrid.SetDataSource(&vt);
    else
        fgrid.SetDataSource(&vt);

    // The spies start once columns and table are bound, so they count the signals of the second
    // page only.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    auto second = Page(4, 2);
    fill(*second);
    QCOMPARE(Column(vt, "nr"), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(model->rowCount(), 5);
    // An appended page reaches the model as a reset, not as inserted rows.
    QCOMPARE(inserts.count(), 0);
    QVERIFY(resets.count() >= 1 && resets.count() <= 2); // the copy, and the grid's own reload
    QVERIFY(!vt.ControlsDisabled());
    // The page callback ran for each of the two pages. The creation callback ran once, as the
    // second page found the fields already there.
    QCOMPARE(filled, kind >= 2 ? 2 : 0);
    QCOMPARE(created, kind == 3 ? 1 : 0);
}

// The list of ignored fields counts only while the table still gets its fields. An ignored field
// is created all the same, but its values stay empty.
void tst_GridUtils::ignoredFieldsOnlyOnFirstFill()
{
    MemTable vt;
    TZOQFGrid grid;
    grid.SetDataSource(&vt);
    // Starts at -1, so a callback that never ran cannot pass for one that saw an empty table.
    int fieldsAtCallback = -1;
    auto first = Page(1, 2);
    // The list says NAME and the field is called name: ignored fields are matched without regard
    // to letter case.
    FillEx(&grid, vt, *first, nullptr, {QStringLiteral("NAME")},
           [&](QObject *) { fieldsAtCallback = vt.FieldCount(); });
    QCOMPARE(fieldsAtCallback, 3);
    // After the fill the table stands on its first record, not behind the appended ones.
    QCOMPARE(vt.RecNo(), 1);
    QCOMPARE(Column(vt, "name"), QStringList({"", ""}));
    QCOMPARE(Column(vt, "nr"), QStringList({"1", "2"}));
    auto second = Page(3, 1);
    FillEx(&grid, vt, *second, nullptr, {QStringLiteral("name")}, nullptr);
    // The table had its fields by the second fill, so the same list no longer holds back the
    // value: row 3 has its name, rows 1 and 2 stay empty.
    QCOMPARE(Column(vt, "name"), QStringList({"", "", "Artikel 3"}));
}

void tst_GridUtils::copyOfNothingOpensTarget()
{
    auto source = Page(1, 3);
    MemTable target;
    target.CopyStructure(*source);
    // CopyStructure brings over the fields but leaves the target closed. The copy that follows
    // opens it even though its limit of 0 lets no record through.
    QVERIFY(!target.Active());
    QCOMPARE(CopyRecords(*source, target, 0), 0);
    QVERIFY(target.Active());
    QVERIFY(target.IsEmpty());

    // A page without records still has to leave a usable table: all three fields, open and empty.
    auto empty = Page(1, 0);
    MemTable fresh;
    CopyStructureAndRecordsToVirtualTable(*empty, fresh);
    QCOMPARE(fresh.FieldCount(), 3);
    QVERIFY(fresh.Active());
    QCOMPARE(fresh.RecordCount(), 0);
}

void tst_GridUtils::missingSourceFieldKeepsRowsAndReenables()
{
    MemTable vt;
    auto first = Page(1, 2);
    CopyStructureAndRecordsToVirtualTable(*first, vt);
    // Only the target has this field, so the second page cannot supply a value for it.
    vt.AddField(QStringLiteral("extra"), FieldType::String);
    TZOQFGrid grid;
    grid.SetDataSource(&vt);
    grid.ColumnsFromDataSource();
    auto second = Page(3, 2);
    // The exception is caught by hand because its field name is checked too; QFAIL ends the test
    // if nothing is thrown.
    try {
        Fill(&grid, vt, *second);
        QFAIL("no error");
    } catch (const EFieldNotFound &e) {
        QCOMPARE(e.FieldName(), QStringLiteral("extra"));
    }
    // The failed page left no rows behind: the two of the first page remain. The controls are
    // enabled again despite the exception; otherwise the grid would stay cut off from later
    // changes.
    QCOMPARE(vt.RecordCount(), 2);
    QVERIFY(!vt.ControlsDisabled());
    QCOMPARE(grid.Model()->rowCount(), 2);
}

void tst_GridUtils::copyStartsAtSourceCursor()
{
    auto source = Page(1, 5);
    MemTable target;
    target.CopyStructure(*source);
    // From record 2 with a limit of 2 the copy takes numbers 2 and 3 and stops before 4.
    source->SetRecNo(2);
    QCOMPARE(CopyRecords(*source, target, 2), 2);
    QCOMPARE(Column(target, "nr"), QStringList({"2", "3"}));
    // The source waits behind the copied records for the next copy, which takes the rest.
    QCOMPARE(CopyRecords(*source, target), 2);
    QCOMPARE(Column(target, "nr"), QStringList({"2", "3", "4", "5"}));
    QVERIFY(source->Eof());
    // At the end of the source there is nothing left to take. CopyAllRecords does not depend on
    // the cursor and copies all five again, so the target holds 4 + 5 = 9 records.
    QCOMPARE(CopyRecords(*source, target), 0);
    QCOMPARE(CopyAllRecords(*source, target), 5);
    QCOMPARE(target.RecordCount(), 9);
}

void tst_GridUtils::replaceRecordsOverwritesCurrent()
{
    auto vt = Page(1, 3);
    vt->AddField(QStringLiteral("Name2"), FieldType::String);
    // The current record of the target is the one that gets overwritten, here the second.
    vt->SetRecNo(2);
    MemTable one;
    one.AddField(QStringLiteral("name"), FieldType::String);
    one.AddField(QStringLiteral("name2"), FieldType::String); // other letter case: not copied
    one.AddField(QStringLiteral("unknown"), FieldType::Integer);
    one.Open();
    one.AppendRecord({QStringLiteral("Neu"), QStringLiteral("x"), 7});
    // Values go over by exact field name. The name is replaced, name2 does not match Name2, and
    // the unknown field is passed over without an error.
    ReplaceRecords(one, *vt);
    // Checked before Column is called, since Column moves the cursor.
    QCOMPARE(vt->RecNo(), 2);
    QCOMPARE(Column(*vt, "name"), QStringList({"Artikel 1", "Neu", "Artikel 3"}));
    QCOMPARE(Column(*vt, "Name2"), QStringList({"", "", ""}));
    QCOMPARE(Column(*vt, "nr"), QStringList({"1", "2", "3"}));
    QVERIFY(HasFieldname(QStringLiteral("name"), one));
    QVERIFY(!HasFieldname(QStringLiteral("Name"), one));
}

// Without a given order, SortRecords reads the table's current index: a field sorted ascending
// turns descending and the other way round, and a field not yet in it starts ascending.
void tst_GridUtils::sortRecordsTogglesOrder()
{
    auto vt = Page(1, 3);
    SortRecords(*vt, QStringLiteral("nr"));
    QCOMPARE(vt->IndexFieldNames(), QStringLiteral("nr asc"));
    SortRecords(*vt, QStringLiteral("nr"));
    QCOMPARE(vt->IndexFieldNames(), QStringLiteral("nr desc"));
    // The index does more than change its text: the records are now read in descending order.
    QCOMPARE(Column(*vt, "nr"), QStringList({"3", "2", "1"}));
    SortRecords(*vt, QStringLiteral("nr"));
    QCOMPARE(vt->IndexFieldNames(), QStringLiteral("nr asc"));
    // Orders that are given are taken as they are, whatever the index was before.
    SortRecords(*vt, QStringLiteral("name"), TSort::asc, QStringLiteral("preis"), TSort::desc);
    QCOMPARE(vt->IndexFieldNames(), QStringLiteral("name asc;preis desc"));
    // The second field's order is completed from the current order as well.
    SortRecords(*vt, QStringLiteral("nr"), TSort::desc, QStringLiteral("name"));
    // The previous index was "name asc;preis desc". The order for nr is given, while name has none
    // and flips from asc to desc.
    QCOMPARE(vt->IndexFieldNames(), QStringLiteral("nr desc;name desc"));
}

void tst_GridUtils::displayFormats_data()
{
    QTest::addColumn<int>("helper");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("round, grouped") << 0 << 1234.4 << "1.234";
    // The pair 1234.4 and 1234.5 sits on either side of the rounding limit. The expected texts use
    // a point for thousands and a comma for decimals.
    QTest::newRow("round up") << 0 << 1234.5 << "1.235";
    // The value is a percentage already: 12.34 becomes 12,3% and is not multiplied by 100.
    QTest::newRow("percent, not scaled") << 1 << 12.34 << "12,3%";
    QTest::newRow("percent, grouped") << 1 << 1234.56 << "1.234,6%";
    QTest::newRow("percentage") << 2 << 7.5 << "7,50 %";
    QTest::newRow("currency") << 3 << 1234.5 << "1.234,50 €";
}

void tst_GridUtils::displayFormats()
{
    QFETCH(int, helper);
    QFETCH(double, value);
    QFETCH(QString, text);
    MemTable vt;
    // A Float field, because the helpers leave fields of other types alone, as
    // formatHelpersSkipMissingAndOtherTypes shows.
    vt.AddField(QStringLiteral("wert"), FieldType::Float);
    vt.Open();
    vt.AppendRecord({value});
    const QStringList names{QStringLiteral("wert")};
    switch (helper) {
    case 0:
        RoundOneDecFormat(vt, names);
        break;
    case 1:
        PercFormat(vt, names);
        break;
    case 2:
        TrySetPercentage(vt, names[0]);
        break;
    default:
        TrySetCurrency(vt, names[0]);
    }
    // The format touches only the text for display; the field keeps its value.
    QCOMPARE(vt.FieldByName("wert").DisplayText(), text);
}

void tst_GridUtils::formatHelpersSkipMissingAndOtherTypes()
{
    // A table without fields that was never opened: the helpers must return quietly, because
    // screens may name fields that a query did not deliver.
    MemTable empty;
    TrySetCurrency(empty, QStringLiteral("x"));
    PercFormat(empty, {QStringLiteral("x")});

    MemTable vt;
    vt.AddField(QStringLiteral("datum"), FieldType::DateTime);
    vt.AddField(QStringLiteral("menge"), FieldType::Integer);
    vt.Open();
    // In the date value the whole part is the day and the fraction the time of day, so .5 is noon.
    vt.AppendRecord({45000.5, 3});
    TrySetDateTimeShort(vt, QStringLiteral("datum"));
    // An integer is no date, currency or rounded float to these helpers, so its format and
    // currency flag must stay unset. The missing field in the last call must not stop it either.
    TrySetDateTimeShort(vt, QStringLiteral("menge"));
    TrySetCurrency(vt, QStringLiteral("menge"));
    RoundOneDecFormat(vt, {QStringLiteral("menge"), QStringLiteral("fehlt")});
    QCOMPARE(vt.FieldByName("datum").DisplayText(), QStringLiteral("15.03.2023 12:00"));
    QCOMPARE(vt.FieldByName("menge").DisplayFormat(), QString());
    QVERIFY(!vt.FieldByName("menge").Currency());
}

void tst_GridUtils::sumsListsAndEmptying()
{
    auto vt = Page(1, 4);
    // The prices are 1.5, 3, 4.5 and 6, together 15.
    QCOMPARE(SumFields(*vt, QStringLiteral("preis")), 15.0);
    QCOMPARE(FieldsIntToArray(*vt, QStringLiteral("nr")), std::vector<qint32>({1, 2, 3, 4}));
    // The numbers are added up rather than the calls counted: 1 + 2 + 3 + 4 = 10 comes out only if
    // the cursor moved on between the calls.
    int visits = 0;
    ForEachRecordInDataset(*vt, [&] { visits += vt->FieldByName("nr").AsInteger(); });
    QCOMPARE(visits, 10);
    QVERIFY(!vt->ControlsDisabled());
    // ForEachRecordInDataset disables the controls while it walks, and has to enable them again
    // when the callback throws; the exception itself reaches the caller.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             ForEachRecordInDataset(*vt, [] { throw std::runtime_error("x"); }));
    QVERIFY(!vt->ControlsDisabled());

    // The filter shows only even numbers. EmptyVT deletes what is visible, so 2 and 4 go, and 1
    // and 3 come back once the filter is off.
    vt->SetOnFilterRecord([](MemTable &t) { return t.FieldByName("nr").AsInteger() % 2 == 0; });
    vt->SetFiltered(true);
    EmptyVT(*vt);
    QVERIFY(vt->IsEmpty());
    vt->SetFiltered(false);
    QCOMPARE(Column(*vt, "nr"), QStringList({"1", "3"}));
    // Without a filter all records go, but the fields stay, so the sum is 0 and the list empty
    // instead of an error. VTClear goes further: it removes the fields and closes the table.
    EmptyVT(*vt);
    QCOMPARE(vt->FieldCount(), 3);
    QCOMPARE(SumFields(*vt, QStringLiteral("preis")), 0.0);
    QVERIFY(FieldsIntToArray(*vt, QStringLiteral("nr")).empty());
    VTClear(*vt);
    QCOMPARE(vt->FieldCount(), 0);
    QVERIFY(!vt->Active());
}

void tst_GridUtils::valueWithoutChangeKeepsHandler()
{
    auto vt = Page(1, 1);
    int changes = 0;
    MemField &preis = vt->FieldByName("preis");
    preis.SetOnChange([&](MemField &) { ++changes; });
    vt->Edit();
    // The value is stored without a call to the handler. The plain setter below then raises the
    // count to 1, which proves that the handler was put back afterwards.
    ValueWithoutChange(preis, 9.5);
    QCOMPARE(changes, 0);
    QCOMPARE(preis.AsFloat(), 9.5);
    preis.SetAsFloat(10);
    QCOMPARE(changes, 1);
    vt->Post();
}

void tst_GridUtils::typedSetters()
{
    auto vt = Page(1, 2);
    // The field is added to a table that already holds two records; their value for it is null
    // until it is set.
    TVTHelper::AddFloatFieldDef(*vt, QStringLiteral("rabatt"));
    vt->SetRecNo(2);
    // Each setter changes the current record and finishes the edit itself, so the table is
    // browsing afterwards without any Edit or Post here.
    TVTHelper::EditFloatVal(*vt, QStringLiteral("rabatt"), 2.5);
    TVTHelper::EditIntVal(*vt, QStringLiteral("nr"), 20);
    TVTHelper::EditStringVal(*vt, QStringLiteral("name"), QStringLiteral("B"));
    // An invalid QVariant stores a null.
    TVTHelper::EditVarVal(*vt, QStringLiteral("preis"), QVariant());
    QCOMPARE(vt->State(), TableState::Browse);
    QCOMPARE(Column(*vt, "rabatt"), QStringList({"", "2,5"}));
    QCOMPARE(Column(*vt, "nr"), QStringList({"1", "20"}));
    // Column left the cursor behind the last record, so the table goes back to the record that was
    // edited.
    vt->SetRecNo(2);
    QVERIFY(vt->FieldByName("preis").IsNull());
    // A value that does not fit leaves the record as it was and the table browsing.
    QVERIFY_THROWS_EXCEPTION(EMemTableError,
                             TVTHelper::EditVarVal(*vt, QStringLiteral("nr"), QStringLiteral("x")));
    QCOMPARE(vt->State(), TableState::Browse);
    QCOMPARE(vt->FieldByName("nr").AsInteger(), 20);
}

void tst_GridUtils::createColsAndShowHide()
{
    auto vt = Page(1, 2);
    // CreateCols leaves out hidden fields, so name becomes column 0 and preis column 1; the
    // display label becomes the caption.
    vt->FieldByName("nr").SetVisible(false);
    vt->FieldByName("name").SetDisplayLabel(QStringLiteral("Bezeichnung"));
    TZOQFGrid grid;
    grid.SetDataSource(vt.get());
    QCOMPARE(CreateCols(&grid, *vt), 2);
    QCOMPARE(grid.Column(0).ID, QStringLiteral("name"));
    QCOMPARE(grid.Column(0).Name, QStringLiteral("Bezeichnung"));
    // The model adds vertical bits to the alignment, so only the horizontal part is compared. Text
    // is leading, numbers are trailing.
    QCOMPARE(grid.Model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignHorizontal_Mask,
             Qt::AlignLeading);
    QCOMPARE(grid.Model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignHorizontal_Mask,
             Qt::AlignTrailing);
    // The first list is shown, the second hidden. A column that is in neither keeps its state, and
    // an unknown ID is passed over.
    ShowHideCols(&grid, {}, {QStringLiteral("preis"), QStringLiteral("gibtsnicht")});
    QVERIFY(grid.isColumnHidden(1));
    ShowHideCols(&grid, {QStringLiteral("preis")}, {QStringLiteral("name")});
    QVERIFY(!grid.isColumnHidden(1));
    QVERIFY(grid.isColumnHidden(0));

    // The caption is lowered before the search but the search words are not: "vorjahr" is found,
    // "Vorjahr" is not. One matching word is enough, as "menge" does not occur.
    TMColumn col;
    col.Header = QStringLiteral("Umsatz Vorjahr");
    QVERIFY(ColumnContains(col, {QStringLiteral("menge"), QStringLiteral("vorjahr")}));
    QVERIFY(!ColumnContains(col, {QStringLiteral("Vorjahr")}));
}

void tst_GridUtils::columnWidensToWidestValue()
{
    MemTable vt;
    TMGrid grid;
    auto page = Page(1, 3);
    CopyStructureAndRecordsToVirtualTable(*page, vt);
    // The widest value sits in the last record, so the measuring has to look at the whole table.
    vt.Last();
    vt.Edit();
    vt.FieldByName("name").SetAsString(QStringLiteral("Ein sehr langer Artikelname mit Zusatz"));
    vt.Post();
    grid.SetDataSet(&vt);
    grid.AddColumn(QStringLiteral("name"), QStringLiteral("Name"));
    grid.AddColumn(QStringLiteral("nr"), QStringLiteral("Nummer der Position"));
    ResizeColumnsWidthByValues(&grid, vt);
    // A column is as wide as its widest text plus 10. Column 0 gets its width from a value, column
    // 1 from the caption, since the numbers 1 to 3 are narrower.
    const QFontMetrics fm = grid.fontMetrics();
    QCOMPARE(grid.columnWidth(0),
             fm.horizontalAdvance(QStringLiteral("Ein sehr langer Artikelname mit Zusatz")) + 10);
    QCOMPARE(grid.Column(0).Width, grid.columnWidth(0));
    QCOMPARE(grid.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Nummer der Position")) + 10);
    // The table stands at its end afterwards; a caller that needs a certain record has to move
    // there.
    QVERIFY(vt.Eof());
}

// A further page is measured alone: columns keep what earlier pages needed and grow for wider
// values, and a new first page starts again from the captions.
void tst_GridUtils::pagesAreSizedByAppendedRowsOnly()
{
    MemTable vt;
    TZOQFGrid grid;
    grid.SetDataSource(&vt);
    auto first = Page(1, 2);
    first->Last();
    first->Edit();
    first->FieldByName("name").SetAsString(QStringLiteral("Ein sehr langer Artikelname"));
    first->Post();
    // The edit moved the page to its last record; back at the first, a copy that starts at the
    // cursor takes both rows.
    first->First();
    FillEx(&grid, vt, *first, nullptr, {}, [&](QObject *) {});
    CreateCols(&grid, vt);
    RefreshGrid(&grid);
    // Column 1 is the name, as the page's fields are nr, name and preis.
    const int wide = grid.columnWidth(1);
    auto second = Page(3, 2);
    Fill(&grid, vt, *second);
    // The names of this page are short, and the column keeps the width that page one needed.
    QCOMPARE(grid.columnWidth(1), wide);
    auto third = Page(5, 1);
    third->Edit();
    third->FieldByName("name").SetAsString(QStringLiteral("Ein noch viel längerer Artikelname"));
    third->Post();
    Fill(&grid, vt, *third);
    QVERIFY(grid.columnWidth(1) > wide);
    // The pages brought 2 + 2 + 1 rows.
    QCOMPARE(grid.Model()->rowCount(), 5);

    // The pages are measured: a value of an appended row widens its column.
    grid.AutoSizeRows(0);
    // Only a lower limit is checked, since the column may add padding to the text.
    const QFontMetrics fm(grid.font());
    QVERIFY(grid.columnWidth(1)
            >= fm.horizontalAdvance(QStringLiteral("Ein noch viel längerer Artikelname")));
}

void tst_GridUtils::logWritesNothingWithoutDebugger()
{
    auto vt = Page(1, 2);
    // The log has an empty line and a title, one numbered line for each record and an empty line
    // to close. Each value is followed by two blanks, so the record lines end in blanks as well.
    QCOMPARE(DSLogLines(*vt, QStringLiteral("vt")),
             QStringList({"", "******vt******", "1.  nr:1  name:Artikel 1  preis:1,5  ",
                          "2.  nr:2  name:Artikel 2  preis:3  ", ""}));
    // Static because a message handler is a plain function pointer: the lambda may capture nothing
    // and can reach only a variable of static duration.
    static int messages = 0;
    QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &) { ++messages; });
    LogDS(*vt, QStringLiteral("vt"));
    // The old handler is back before the comparison, so a failure is reported in the normal way.
    qInstallMessageHandler(old);
    QCOMPARE(messages, 0);
}

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// at the end.
VELKORA_TEST_MAIN(tst_GridUtils)
#include "tst_GridUtils.moc"
