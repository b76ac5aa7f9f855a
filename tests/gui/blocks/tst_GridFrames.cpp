// The search filter editor and the grid screen base frame on the program's real main form: the
// clauses the editor writes (numbers, quoted texts, "in" lists), and the grid frame's side
// options, chooser, drags, margin columns and stored layouts on a SQLite file in a temporary
// home.
#include "MainFormWorld.h"

#include "../../services/TempAppFolder.h"
#include "../components/ComponentsWorld.h"

#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/GridFr.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/search/SuchFilterFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainOptionsFr.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

// A turnover screen in small: a grid of six columns, two of them margin figures.
class TTestGridFr : public TGridFr
{
    Q_OBJECT

public:
    // The fixed count is the number of leading columns that keep their places, 0 by default. It
    // goes to the grid before the columns are set.
    explicit TTestGridFr(int fixed = 0)
    {
        gridData = new TZOQFGrid(this);
        // The object name is part of the key layouts are stored under, "TTestGridFr_gridData".
        // storedLayoutWithAColumnMoreOrLessOpens writes rows under that literal key, so renaming
        // either half breaks it.
        gridData->setObjectName(QStringLiteral("gridData"));
        gridData->SetFixedCols(fixed);
        // Each pair is a column ID and its caption. The IDs match the table's fields below and are
        // what Shown() and the stored layouts report.
        gridData->SetColumns({{"name", "Gruppe"},
                              {"umsatz", "Umsatz (brutto)"},
                              {"umsatznetto", "Umsatz (netto)"},
                              {"rohertrag", "Rohertrag"},
                              {"db", "DB %"},
                              {"menge", "Menge"}});
        table = std::make_unique<MemTable>(QStringLiteral("vtUmsatz"));
        for (const auto &c : {"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"})
            table->AddField(QString::fromLatin1(c), FieldType::String, 20);
        table->BeginLoad();
        const QStringList rows[]
                = {{"Werkzeug", "12.480,00", "10.487,39", "3.120,00", "25,0", "412"},
                   {"Garten", "8.912,50", "7.489,50", "1.960,75", "22,0", "233"},
                   {"Elektro", "5.300,00", "4.453,78", "1.007,00", "19,0", "95"}};
        // Values go in column by column through the field index, so each row needs exactly six
        // values in the order of the fields. A shorter row would leave the columns with unequal
        // lengths.
        for (const QStringList &row : rows)
            for (int c = 0; c < row.size(); ++c)
                table->Field(c).Column().AppendString(row[c]);
        table->EndLoad();
        // The grid only gets a plain pointer; the frame keeps owning the table. It is attached
        // after EndLoad, when all three rows are complete.
        gridData->SetDataSource(table.get());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(gridData);
        // This comes last, so that Grid() already returns a grid with columns, data and a place in
        // the layout.
        FinishCreate();
    }
    ILoadable *Grid() override { return gridData; }

    // Captions of the grid as it shows: display order, hidden columns left out.
    QStringList Shown() const
    {
        // Walks the display positions and maps each to the real column, because hiding is asked by
        // real index while the order is the displayed one. After "menge" is dragged from 5 to 1 on
        // a fresh grid, position 1 maps to real column 5.
        QStringList out;
        for (int d = 0; d < gridData->ColumnCount(); ++d) {
            const int real = gridData->RealColumn(d);
            if (!gridData->isColumnHidden(real))
                out << gridData->Column(real).ID;
        }
        return out;
    }

    // Owned by the frame as its Qt parent, hence the raw pointer.
    TZOQFGrid *gridData;
    std::unique_ptr<MemTable> table;
};

namespace {

// The one descendant the system has, in small: price and quantity are typed, makes come from
// elsewhere and gather into an "in" list.
class TTestFilterFr : public TSuchFilterFr
{
public:
    // Counts the calls of SetFilterFinished, so a test can tell an OK that finished from an OK
    // that only added a typed value.
    int finished = 0;

protected:
    // The four lists belong together by position: index 2 reads "Marke", "fabrikat", "str",
    // "multiple" across them. A filter added to one list has to be added to all four at the same
    // place.
    void SetFilterName() override { FFilterName = {"Preis", "Menge", "Marke"}; }
    void SetFilterField() override { FFilterField = {"brutto", "menge", "fabrikat"}; }
    void SetFilterType() override { FFilterType = {"num", "num", "str"}; }
    // "multiple" lets a second value join the entry that is already there as an "in" list. With
    // "single" each value gets an entry of its own, so "brutto>=100" and "brutto<=500" can stand
    // side by side.
    void SetValueType() override { FValueType = {"single", "single", "multiple"}; }
    void PrepareFilterData() override {}
    void SetFilterFinished() override { ++finished; }
    // There are no tabs of its own here; Deliver() plays their part by calling AddNewStringItem
    // directly.
    void InitOtherTabs() override {}
};

// Two text filters whose display names begin alike.
class TPrefixFilterFr : public TTestFilterFr
{
protected:
    // "Marke" is the beginning of "Markenlinie", so a search for an existing entry that compared
    // only the start of its text would find the wrong one.
    void SetFilterName() override { FFilterName = {"Marke", "Markenlinie"}; }
    void SetFilterField() override { FFilterField = {"fabrikat", "linie"}; }
    void SetFilterType() override { FFilterType = {"str", "str"}; }
    void SetValueType() override { FValueType = {"multiple", "multiple"}; }
};

// Types a value of a number filter with a compare symbol and confirms it with Enter.
void Type(TSuchFilterFr &f, const QString &field, const QString &symbol, const QString &value)
{
    // The filter comes first, because choosing one presets the row's compare symbol and would
    // overwrite a symbol chosen earlier.
    f.FilterSelected(field);
    f.CompareSymbolSelected(symbol);
    f.editValue->setText(value);
    QTest::keyClick(f.editValue, Qt::Key_Return);
}

// A make delivered by the descendant's own tab.
void Deliver(TSuchFilterFr &f, const QString &make)
{
    // The filter is named by its field here, but by its display name in AddNewStringItem below.
    // Choosing it anew for each delivery also puts the compare symbol back to "=", which text
    // values need.
    f.FilterSelected(QStringLiteral("fabrikat"));
    f.lblValue->setText(make);
    f.AddNewStringItem(QStringLiteral("Marke"), make);
}

// Everything a grid test needs: a temporary home, the main form and the settings store. A test
// replaces the store to play a later start of the program, while home and form stay the same.
struct GridWorld
{
    GridWorld()
    {
        // Margin columns are shown only while this property is on, so the tests start with all six
        // columns.
        world.form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        store = std::make_unique<TGridSettingsDM>();
    }
    // Opens a grid screen on the main form, as a menu entry would.
    TTestGridFr *Open(int fixed = 0)
    {
        auto *screen = new TTestGridFr(fixed);
        world.form->ShowFrame(screen);
        return screen;
    }
    // The live layout in memory, looked up anew on each call so that it follows a replaced store.
    // The screen must have been opened on the current store first, since the value found is
    // dereferenced unchecked. Changes reach the grid only with UpdateColumns() and the file only
    // with a save.
    TColsDict &Layout(TTestGridFr *screen)
    {
        return *store->Grids().value(screen->GridSettingsName());
    }
    QString Db() const { return home.File(QStringLiteral("zoqvelkora.db")); }

    // The order of these members matters: the home is there before the form and the store are
    // built, and is destroyed after both.
    TempAppFolder home;
    ShellWorld world;
    std::unique_ptr<TGridSettingsDM> store;
};

// Reads the column IDs of a settings table in stored order, with "-" after a hidden one, as in
// "menge-". It goes to the file over a connection of its own, so it sees what was saved and not
// what is in memory. A failed query, for instance on a table that does not exist yet, gives an
// empty list.
QStringList StoredOrder(const QString &db, const QString &table)
{
    QStringList out;
    {
        // The inner block ends the database and query objects before removeDatabase() runs; Qt
        // warns that the connection is still in use otherwise.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        d.setDatabaseName(db);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("select id, visible from %1 order by nr").arg(table));
        while (q.next())
            out << q.value(0).toString() + (q.value(1).toInt() ? QString() : QStringLiteral("-"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return out;
}

} // namespace

// Each test builds its own world, so none depends on what another has stored and they can run
// singly or in a different order.
class tst_GridFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The typed numbers are German: "1,5" has to be read as one and a half. With another default
    // locale the accepted and the ignored rows would change.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // --- The filter editor ----------------------------------------------------------------------

    void typedNumbersBecomeClausesInInvariantForm_data();
    void typedNumbersBecomeClausesInInvariantForm();
    void makesGatherIntoOneInList();
    void quotesAndBracketsInValuesKeepTheClauseWellFormed();
    void deliveredValueNeedsEquals();
    void choosingAFilterPresetsTheRow();
    void resetAndOk();
    void entriesOfFiltersWithAlikeNamesStayApart();

    // --- The grid frame ---------------------------------------------------------------------

    void firstOpeningHidesNothingAndStoresDefaults();
    void sideOptionsWhileShown();
    void chooserListsHiddenColumnsAndSavesOnConfirm();
    void dragRewritesEveryPositionAndReopens();
    void dragIntoFixedColumnsRecordsNothing();
    void marginColumnsFollowTheProperty();
    void resetRestoresDefaults();
    void storedLayoutWithAColumnMoreOrLessOpens();
    void lookOnPhoneAndTablet();
};

void tst_GridFrames::typedNumbersBecomeClausesInInvariantForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clause"); // empty: ignored
    QTest::newRow("whole") << "100"
                           << "brutto>=100";
    QTest::newRow("decimal comma") << "1,5"
                                   << "brutto>=1.5";
    // The clause carries the parsed value written out, not the text as typed, so 1e3 turns into
    // 1000.
    QTest::newRow("exponent") << "1e3"
                              << "brutto>=1000";
    QTest::newRow("negative") << "-2,25"
                              << "brutto>=-2.25";
    // In German the point separates groups of three digits, so "1.5" is not a number at all,
    // rather than one and a half or fifteen.
    QTest::newRow("decimal point is no German number") << "1.5"
                                                       << "";
    QTest::newRow("text") << "abc"
                          << "";
    // The text as a whole has to be a number; the 1 at its start is not enough.
    QTest::newRow("clause smuggled in") << "1 or 1=1"
                                        << "";
    // Qt's number parsing can read "inf" as a valid double, so a successful parse alone does not
    // make a usable clause.
    QTest::newRow("infinity") << "inf"
                              << "";
}

void tst_GridFrames::typedNumbersBecomeClausesInInvariantForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, clause);
    // The form is declared before the filter frame, so it outlives the frame.
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    Type(f, "brutto", ">=", typed);
    if (clause.isEmpty()) {
        QCOMPARE(f.EntryCount(), 0);
        QCOMPARE(f.editValue->text(), typed); // left for the user to mend
        return;
    }
    // Two forms of one value are kept: for "1,5" the clause says "brutto>=1.5", while the entry
    // below still reads "Preis >= 1,5".
    QCOMPARE(f.GetFilters(), QStringList{clause});
    // The entry shows what was typed.
    QCOMPARE(f.EntryText(0), "Preis >= " + typed);
    QCOMPARE(f.EntryData(0, "__value").toString(), typed);
    QCOMPARE(f.EntryData(0, "__condition").toString(), ">=");
    QCOMPARE(f.EntryData(0, "__field").toString(), "brutto");
    // Only a delivered text carries an item value; a typed number leaves it null.
    QVERIFY(f.EntryData(0, "__itemval").isNull());
    QVERIFY(f.editValue->text().isEmpty());
}

void tst_GridFrames::makesGatherIntoOneInList()
{
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    Type(f, "brutto", ">=", "100");
    // A second condition on the same number field stays an entry of its own, which is how a range
    // from 100 to 500 is expressed.
    Type(f, "brutto", "<=", "500");
    Deliver(f, "A");
    QCOMPARE(f.EntryText(2), "Marke = A");
    // A single make is written with "="; the "in" form begins with the second one.
    QCOMPARE(f.GetFilters().last(), "fabrikat='A'");
    Deliver(f, "B");
    Deliver(f, "C");
    // The makes share the third entry instead of adding a fourth and a fifth, so the count stays
    // at 3.
    QCOMPARE(f.GetFilters(),
             QStringList({"brutto>=100", "brutto<=500", "fabrikat in ('A', 'B', 'C')"}));
    QCOMPARE(f.EntryCount(), 3);
    // The spacing is compared exactly: the entry text has ", " between the first two makes and " ,
    // " before the third, while the clause uses ", " throughout.
    QCOMPARE(f.EntryText(2), "Marke in (A, B , C)");
    QCOMPARE(f.EntryData(2, "__value").toString(), "A,B,C");
    QCOMPARE(f.EntryData(2, "__condition").toString(), "in");
    QCOMPARE(f.EntryData(2, "__itemval").toString(), "A"); // the first delivery's
}

void tst_GridFrames::quotesAndBracketsInValuesKeepTheClauseWellFormed()
{
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    Deliver(f, "O'Neill");
    // An apostrophe inside an SQL text literal is written twice, so O'Neill becomes 'O''Neill'.
    QCOMPARE(f.GetFilters(), QStringList{"fabrikat='O''Neill'"});
    Deliver(f, "X) or (1=1");
    // This make contains the comma that also joins the entry's values. It has to come out as one
    // literal, so the list has three members and not four.
    Deliver(f, "a,b");
    QCOMPARE(f.GetFilters(), QStringList{"fabrikat in ('O''Neill', 'X) or (1=1', 'a,b')"});
    // The entry text shows the makes as delivered, without the doubled apostrophe or any quotes.
    QCOMPARE(f.EntryText(0), "Marke in (O'Neill, X) or (1=1 , a,b)");
}

void tst_GridFrames::deliveredValueNeedsEquals()
{
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    Deliver(f, "A");
    // The symbol is set on the label directly and Deliver() is not used for the second make,
    // because choosing the filter again would bring back "=".
    f.lblCompareType->setText(">");
    f.lblValue->setText("B");
    f.AddNewStringItem("Marke", "B");
    // QTRY_COMPARE keeps the event loop running until the text appears, so the message need not be
    // up at once.
    QTRY_COMPARE(world.form->GetDialog()->Text(), "Bitte für dieses Feld nur '=' benutzen!");
    QCOMPARE(f.GetFilters(), QStringList{"fabrikat='A'"});
}

void tst_GridFrames::choosingAFilterPresetsTheRow()
{
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    // isVisible() is false for every child of a window that is not shown, so without this the
    // checks for visible widgets would fail and those for hidden ones would prove nothing.
    f.show();
    QVERIFY(!f.btnBack->isVisible());
    f.rctFilterClick();
    QCOMPARE(f.TabControl1->currentWidget(), f.tabFilterName);
    QVERIFY(f.btnBack->isVisible());
    QCOMPARE(f.CustSelFilter->GetAllStringValues(), QStringList({"brutto", "menge", "fabrikat"}));
    // Index 2 is "fabrikat" in the list checked above. A text filter swaps the edit field for the
    // label, as its values are delivered and not typed.
    f.CustSelFilter->ListView1ItemClick(2);
    QCOMPARE(f.TabControl1->currentWidget(), f.tabOptions);
    QCOMPARE(f.lblFilterName->text(), "Marke");
    QCOMPARE(f.lblCompareType->text(), "=");
    QVERIFY(!f.editValue->isVisible());
    QVERIFY(f.lblValue->isVisible());
    f.rctCompareTypeClick(); // a text filter has no other symbol
    QCOMPARE(f.TabControl1->currentWidget(), f.tabOptions);
    f.CustSelFilter->ListView1ItemClick(0);
    QCOMPARE(f.lblCompareType->text(), ">");
    QVERIFY(f.editValue->isVisible());
    f.rctCompareTypeClick();
    QCOMPARE(f.TabControl1->currentWidget(), f.tabCompareSymbols);
    QCOMPARE(f.CustSelCompare->GetAllStringValues(), QStringList({">", ">=", "=", "<=", "<"}));
    // Index 3 of the symbols above is "<=". The choice also leads back to the options tab.
    f.CustSelCompare->ListView1ItemClick(3);
    QCOMPARE(f.lblCompareType->text(), "<=");
    QCOMPARE(f.TabControl1->currentWidget(), f.tabOptions);
    // A key found in neither list gives an empty string.
    QCOMPARE(TSuchFilterFr::FindFilterProperty({"a"}, {"b"}, "x"), QString());
}

void tst_GridFrames::resetAndOk()
{
    ShellWorld world;
    TTestFilterFr f;
    f.Init();
    // A number typed before any filter was chosen has no field to go with.
    f.editValue->setText("5");
    QTest::keyClick(f.editValue, Qt::Key_Return);
    QCOMPARE(f.EntryCount(), 0);
    Type(f, "menge", ">", "3");
    // OK with a typed value adds it instead of finishing.
    f.FilterSelected(QStringLiteral("menge"));
    f.editValue->setText("7");
    f.btnOK->click();
    QCOMPARE(f.GetFilters(), QStringList({"menge>3", "menge>7"}));
    QCOMPARE(f.finished, 0);
    // The first OK turned the 7 into an entry and left nothing typed, so this one finishes.
    f.btnOK->click();
    QCOMPARE(f.finished, 1);
    f.btnReset->click();
    QVERIFY(f.GetFilters().isEmpty());
}

void tst_GridFrames::entriesOfFiltersWithAlikeNamesStayApart()
{
    ShellWorld world;
    TPrefixFilterFr f;
    f.Init();
    // The longer name is entered first on purpose: "Marke" then has to be added while an entry
    // beginning with "Markenlinie" exists, and must not join it.
    f.FilterSelected(QStringLiteral("linie"));
    f.lblValue->setText("Pro");
    f.AddNewStringItem("Markenlinie", "Pro");
    f.FilterSelected(QStringLiteral("fabrikat"));
    f.lblValue->setText("A");
    f.AddNewStringItem("Marke", "A");
    QCOMPARE(f.GetFilters(), QStringList({"linie='Pro'", "fabrikat='A'"}));
}

// --- Grid frame ----------------------------------------------------------------------------------

void tst_GridFrames::firstOpeningHidesNothingAndStoresDefaults()
{
    GridWorld w;
    // A user layout with a hidden column is already stored.
    TTestGridFr *first = w.Open();
    QCOMPARE(first->GridSettingsName(), "TTestGridFr_gridData");
    w.Layout(first).AddOrSetValue("umsatz", TCols::Create(1, "Umsatz (brutto)", false));
    // Saves the user's layout with "umsatz" hidden. The defaults written at the opening stay
    // untouched, which is why "umsatz" has no "-" in the list below.
    w.store->SaveGridSettings(first->GridSettingsName(), false);
    QCOMPARE(StoredOrder(w.Db(), "griddefaultsettings"),
             QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"}));

    w.store = std::make_unique<TGridSettingsDM>(); // a later start of the program
    TTestGridFr *screen = w.Open();
    // Opening alone shows all six columns although the stored layout hides one; UpdateColumns() is
    // what applies the layout. Other tests call it after Open() for the same reason.
    QCOMPARE(screen->Shown().size(), 6);
    screen->UpdateColumns();
    QVERIFY(!screen->Shown().contains("umsatz"));
}

void tst_GridFrames::sideOptionsWhileShown()
{
    GridWorld w;
    TTestGridFr *screen = w.Open();
    QListWidget *list = w.world.form->GetMainOptions()->LBMainOptions;
    // row() answers -1 for an item that is not in the list, so both items are checked by their
    // row, here and after the frame is hidden.
    QVERIFY(list->row(screen->GridColSettingItem()) >= 0);
    QCOMPARE(list->row(screen->ResetGridColSettingItem()),
             list->row(screen->GridColSettingItem()) + 1);
    QCOMPARE(screen->GridColSettingItem()->text(), "Spalteneinstellung");
    QCOMPARE(screen->ResetGridColSettingItem()->text(), "Spalteneinstellung zurücksetzen");
    // A tap opens the chooser in the frame's drawer.
    Q_EMIT w.world.form->GetMainOptions()->ItemClicked(screen->GridColSettingItem());
    QVERIFY(screen->ColSelDrawer()->IsOpen());
    QCOMPARE(screen->ColSelFrame()->objectName(), "GridColSelFr");
    screen->OnHideFrame();
    QCOMPARE(list->row(screen->GridColSettingItem()), -1);
    QCOMPARE(list->row(screen->ResetGridColSettingItem()), -1);
}

void tst_GridFrames::chooserListsHiddenColumnsAndSavesOnConfirm()
{
    GridWorld w;
    TTestGridFr *screen = w.Open();
    // Hides the column in memory only; UpdateColumns() carries it over to the grid.
    w.Layout(screen).AddOrSetValue("umsatznetto", TCols::Create(2, "Umsatz (netto)", false));
    screen->UpdateColumns();
    QVERIFY(!screen->Shown().contains("umsatznetto"));

    screen->OpenGridColSettings();
    TCustomSelFr *chooser = screen->ColSelFrame();
    QCOMPARE(chooser->GetAllStringValues(),
             QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"}));
    // The indexes count through the full list, hidden columns included, so the hidden
    // "umsatznetto" is the missing 2.
    QCOMPARE(chooser->SelectedIndexes(), QList<int>({0, 1, 3, 4, 5}));
    QVERIFY(!screen->Shown().contains("umsatznetto")); // hidden again while choosing
    QVERIFY(!chooser->btnAlles->isVisible() && chooser->btnOK->isVisible());

    chooser->ListView1ItemClick(2);                           // show the net turnover
    chooser->ListView1ItemClick(5);                           // hide the quantity
    QVERIFY(w.Layout(screen).Value("umsatznetto").IsVisible); // in memory at once
    QVERIFY(StoredOrder(w.Db(), "gridsettings").isEmpty());   // stored only on OK
    // Confirming closes the drawer and writes the layout. The hidden "menge" keeps its row and its
    // last place, stored as "menge-".
    chooser->btnOK->click();
    QVERIFY(!screen->ColSelDrawer()->IsOpen());
    QCOMPARE(screen->Shown(), QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db"}));
    QCOMPARE(StoredOrder(w.Db(), "gridsettings"),
             QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge-"}));
}

void tst_GridFrames::dragRewritesEveryPositionAndReopens()
{
    GridWorld w;
    TTestGridFr *screen = w.Open();
    QHeaderView *header = screen->gridData->horizontalHeader();
    QVERIFY(header->sectionsMovable());
    // moveSection() takes display positions and raises the same signal as a drag with the mouse.
    // Moving 5 to 1 pushes "umsatz" to "db" one place to the right each.
    header->moveSection(5, 1); // "menge" to the second place
    const QStringList dragged{"name", "menge", "umsatz", "umsatznetto", "rohertrag", "db"};
    QCOMPARE(StoredOrder(w.Db(), "gridsettings"), dragged);
    // Every column's index is rewritten, not just the dragged one's: "umsatz" goes from 1 to 2,
    // for example.
    for (int i = 0; i < dragged.size(); ++i)
        QCOMPARE(w.Layout(screen).Value(dragged[i]).Index, i);

    // Reopened after a new start: the stored order is laid out, real and display alike.
    w.store = std::make_unique<TGridSettingsDM>();
    TTestGridFr *again = w.Open();
    again->UpdateColumns();
    QCOMPARE(again->Shown(), dragged);
    // After reopening, the columns themselves are created in the stored order, so real and display
    // index agree. Right after the drag, display position 1 still stood for real column 5.
    QCOMPARE(again->gridData->Column(1).ID, "menge");
    QCOMPARE(again->gridData->RealColumn(1), 1);
    QCOMPARE(StoredOrder(w.Db(), "griddefaultsettings"),
             QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"}));
}

void tst_GridFrames::dragIntoFixedColumnsRecordsNothing()
{
    GridWorld w;
    TTestGridFr *screen = w.Open(2);
    QHeaderView *header = screen->gridData->horizontalHeader();
    // Position 1 lies within the two fixed columns, so the move is undone and the old order is
    // what gets saved.
    header->moveSection(4, 1);
    // The layout is saved as it was, and the fixed columns keep their places.
    QCOMPARE(StoredOrder(w.Db(), "gridsettings"),
             QStringList({"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"}));
    QCOMPARE(screen->Shown(), StoredOrder(w.Db(), "gridsettings"));
    // "umsatznetto" goes from 2 to the end and the three behind it move up. The expected order
    // also depends on the refused move having been taken back completely.
    header->moveSection(2, 5); // outside the fixed ones: recorded
    QCOMPARE(StoredOrder(w.Db(), "gridsettings"),
             QStringList({"name", "umsatz", "rohertrag", "db", "menge", "umsatznetto"}));
}

void tst_GridFrames::marginColumnsFollowTheProperty()
{
    GridWorld w;
    TTestGridFr *screen = w.Open();
    // With the property off, "rohertrag" and "db" disappear while the other four stay.
    w.world.form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, false);
    screen->UpdateColumns();
    QCOMPARE(screen->Shown(), QStringList({"name", "umsatz", "umsatznetto", "menge"}));
    w.world.form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
    screen->ToggleSecrets(false); // the property decides, not the argument
    QCOMPARE(screen->Shown().size(), 6);
    // A margin column the user hid stays hidden either way.
    w.Layout(screen).AddOrSetValue("db", TCols::Create(4, "DB %", false));
    screen->ToggleSecrets(true);
    QVERIFY(!screen->Shown().contains("db"));
}

void tst_GridFrames::resetRestoresDefaults()
{
    GridWorld w;
    TTestGridFr *screen = w.Open();
    screen->gridData->horizontalHeader()->moveSection(0, 5);
    // After the drag "umsatz" stands at 0 and "name" at 5. Hiding "umsatz" as well means the reset
    // has to undo both a changed order and a hidden column.
    w.Layout(screen).AddOrSetValue("umsatz", TCols::Create(0, "Umsatz (brutto)", false));
    screen->UpdateColumns();
    QVERIFY(screen->Shown().first() != "name");
    Q_EMIT w.world.form->GetMainOptions()->ItemClicked(screen->ResetGridColSettingItem());
    // The grid is laid out again from the layout in memory, so this shows that the reset restored
    // that as well as the stored rows.
    screen->UpdateColumns();
    const QStringList defaults{"name", "umsatz", "umsatznetto", "rohertrag", "db", "menge"};
    QCOMPARE(screen->Shown(), defaults);
    QCOMPARE(StoredOrder(w.Db(), "gridsettings"), defaults);
}

void tst_GridFrames::storedLayoutWithAColumnMoreOrLessOpens()
{
    GridWorld w;
    {
        // An older form of the screen: "menge" was not there, "marge" was, "db" came first.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "poke");
        d.setDatabaseName(w.Db());
        QVERIFY(d.open());
        QSqlQuery q(d);
        // The table is made with the program's own statement, so its shape fits the store. The
        // store already exists at this point; the rows count because it reads a grid's layout no
        // earlier than the opening.
        QVERIFY(q.exec(TGridSettingsDM::CreateStatement("gridsettings")));
        int nr = 0;
        // The rows hold the grid key, ID, caption, position from 0 and visibility, where -1 means
        // visible. The ID doubles as caption, so "db" instead of "DB %" later shows that the
        // stored caption was used.
        for (const char *id : {"db", "name", "marge", "umsatz", "umsatznetto", "rohertrag"})
            QVERIFY(q.exec(QStringLiteral("insert into gridsettings values "
                                          "('TTestGridFr_gridData', '%1', '%1', %2, -1)")
                                   .arg(QLatin1String(id))
                                   .arg(nr++)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    TTestGridFr *screen = w.Open();
    screen->UpdateColumns();
    // The unknown "marge" is passed over and the new "menge" goes to the end; the other five keep
    // their stored order.
    QCOMPARE(screen->Shown(),
             QStringList({"db", "name", "umsatz", "umsatznetto", "rohertrag", "menge"}));
    QCOMPARE(screen->gridData->Column(0).Name, "db"); // the stored caption
    // A chooser opens over all six and a drag records all six.
    screen->OpenGridColSettings();
    QCOMPARE(screen->ColSelFrame()->ItemsCount(), 6);
    screen->gridData->horizontalHeader()->moveSection(5, 0);
    // The drag gives "name" position 2, the number "marge" had from the start. Rows with equal
    // numbers have no fixed order, so "marge" is taken out before comparing.
    QStringList stored = StoredOrder(w.Db(), "gridsettings");
    stored.removeOne("marge"); // a row of the old form stays stored, unused
    QCOMPARE(stored, QStringList({"menge", "db", "name", "umsatz", "umsatznetto", "rohertrag"}));
    QVERIFY(!w.Layout(screen).Contains("marge"));
}

void tst_GridFrames::lookOnPhoneAndTablet()
{
    GridWorld w;
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        // The width of 700 only picks the name for the pictures; the frames see nothing but their
        // size.
        const QString device = size.width() < 700 ? "phone" : "tablet";
        w.world.form->resize(size);
        TTestGridFr *screen = w.Open();
        screen->OpenGridColSettings();
        // Lets pending layout and paint events run, so the geometry read next is the final one.
        QApplication::processEvents();
        const QRect panel = screen->ColSelDrawer()->PanelRect();
        QVERIFY(panel.width() >= 300);
        QVERIFY(panel.left() >= Style::Metrics().touchTarget); // room left to tap the veil
        QVERIFY(screen->ColSelFrame()->btnOK->height() >= Style::Metrics().touchTarget);
        GrabIfAsked(w.world.form, "grid-chooser-" + device);
        screen->ColSelDrawer()->Close();

        // The editor has no parent here and is a window of its own, so it is sized separately from
        // the main form.
        TTestFilterFr filter;
        filter.resize(size);
        filter.Init();
        Type(filter, "brutto", ">=", "100");
        Deliver(filter, "Alpenwerk");
        Deliver(filter, "Bergmann");
        filter.show();
        QApplication::processEvents();
        QVERIFY(filter.lblFilterName->width() > 100);
        QVERIFY(filter.editValue->height() >= Style::Metrics().touchTarget);
        GrabIfAsked(&filter, "filter-editor-" + device);
        filter.rctFilterClick();
        GrabIfAsked(&filter, "filter-editor-list-" + device);
    }
}

// Supplies the program's entry point for this test class. The moc file included after it is needed
// because the Q_OBJECT classes are defined in a source file and not in a header.
VELKORA_TEST_MAIN(tst_GridFrames)
#include "tst_GridFrames.moc"
