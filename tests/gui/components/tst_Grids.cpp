/*
 * Checks how the grids show a table, ask for further pages, sort by header clicks and report
 * edited cells. Most tests bind a grid to a table from ArticleTable, change one of the two, and
 * read the result back through the model, the cell texts or the scroll and column state. The
 * paging test drives all three grid kinds through AnyGrid, painting at once and then letting the
 * event loop run before it counts calls. The two editing tests share EditableGrid, whose spies
 * record the signals from the start. Throughout, a table is bound before columns are taken from
 * its fields, and a window is exposed before its painting or widths are checked.
 */
#include "ComponentsWorld.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Widths = std::vector<float>;
// Lets the width lists travel in a QVariant, which is how addColumn, newRow and QFETCH pass test
// data.
Q_DECLARE_METATYPE(Widths)

namespace {

enum class GridKind { M, ZOQ, ZOQF };

// One grid of each kind bound to the same table, seen through what the paging needs.
struct AnyGrid
{
    // Owns the grid. The loadable pointer and both functions refer to the same object without
    // owning it, so they are valid only as long as the view is.
    std::unique_ptr<QTableView> view;
    ILoadable *loadable = nullptr;
    std::function<void()> reload; // the screen's step after refilling the table
    std::function<int()> lastRowIndex;

    static AnyGrid Make(GridKind kind, MemTable *table)
    {
        AnyGrid g;
        if (kind == GridKind::M) {
            // Kept under its own type because the functions below need members that QTableView
            // does not have. They capture the pointer by value, so they still work after the
            // struct is returned.
            auto *grid = new TMGrid;
            grid->SetDataSet(table);
            grid->AddColumn(QStringLiteral("artnr"), QStringLiteral("Nr."));
            grid->AddColumn(QStringLiteral("bez"), QStringLiteral("Bezeichnung"), 200);
            g.view.reset(grid);
            g.loadable = grid;
            g.reload = [grid] {
                // The kinds differ in how they take up a refilled table: TMGrid reloads its model,
                // the other two go through SetRealRowCount.
                grid->Model()->Reload();
            };
            g.lastRowIndex = [grid] {
                return grid->LastRowIndex();
            };
        } else {
            TZoqGridBase *grid = kind == GridKind::ZOQ ? static_cast<TZoqGridBase *>(new TZOQGrid)
                                                       : new TZOQFGrid;
            // The table comes first, since the columns are made from its fields.
            grid->SetDataSource(table);
            grid->ColumnsFromDataSource();
            g.view.reset(grid);
            g.loadable = grid;
            g.reload = [grid] {
                grid->SetRealRowCount();
            };
            g.lastRowIndex = [grid] {
                return grid->LastRowIndex();
            };
        }
        // Low enough that thirty articles do not fit, so the last row stays off screen until
        // ShowEnd scrolls to it.
        g.view->resize(600, 400);
        g.view->show();
        return g;
    }

    void ShowEnd()
    {
        // The grid notices its last row while drawing it, so scrolling alone is not enough; the
        // paint is forced at once instead of waiting for the event loop.
        view->scrollToBottom();
        PaintNow(view.get());
    }
};

} // namespace

class tst_Grids : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extendedWidths_data();
    void extendedWidths();
    void zeroDesignedWidthIsAnAssertion();
    void columnsStretchToWidthWithoutCompounding();
    void headerClicksToggleSortAndSkipUnsortableColumns();
    void zoqGridCellsFollowHeaderAndColumnMapping();
    void lastRowFiresOncePerRowAndAgainAfterReload_data();
    void lastRowFiresOncePerRowAndAgainAfterReload();
    void lastRowDoesNotFireWhileWorkingOrAllLoaded();
    void modelFollowsTableChanges();
    void tableFreedBeforeItsGrid();
    void appendingRowsKeepsTheUsersPlace();
    void clearedGridStaysEmptyUntilRefilled();
    void stringGridCellsAndAlignment();
    void cellEditsReportOnlyCommittedTexts();
    void refillWhileEditingReportsNothing();
    void iconCache();
    void picture();
};

void tst_Grids::extendedWidths_data()
{
    QTest::addColumn<Widths>("old");
    QTest::addColumn<float>("target");
    QTest::addColumn<bool>("result");
    QTest::addColumn<Widths>("expected");
    // The designed widths add up to 320, so a target of 640 doubles each one.
    QTest::newRow("three columns in 640")
            << Widths{80, 120, 120} << 640.0f << true << Widths{160, 240, 240};
    QTest::newRow("exact fit") << Widths{100, 50} << 150.0f << true << Widths{100, 50};
    // 320 does not fit into 300: the answer is false, and the result list still has one entry per
    // column, all zero. A caller must therefore look at the answer before using the widths.
    QTest::newRow("narrower never shrinks")
            << Widths{80, 120, 120} << 300.0f << false << Widths{0, 0, 0};
}

void tst_Grids::extendedWidths()
{
    QFETCH(Widths, old);
    QFETCH(float, target);
    QFETCH(bool, result);
    QFETCH(Widths, expected);
    Widths got;
    QCOMPARE(THelp::CanGetExtendedWidths(old, target, got), result);
    // The sizes are compared first, so the loop stays within the expected list; the widths are
    // floats and get a small tolerance.
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        QVERIFY2(qAbs(got[i] - expected[i]) < 0.01f, qPrintable(QString::number(got[i])));
}

void tst_Grids::zeroDesignedWidthIsAnAssertion()
{
    Widths got;
    // A column designed with width 0 counts as a programming error and throws, even though the
    // other two could be stretched.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, THelp::CanGetExtendedWidths({80, 0, 120}, 640, got));
}

void tst_Grids::columnsStretchToWidthWithoutCompounding()
{
    auto table = ArticleTable(3);
    TMGrid grid;
    // Without scroll bars the viewport is as wide as the grid, so the expected widths can be
    // worked out from 640.
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetDataSet(table.get());
    grid.AddColumn(QStringLiteral("artnr"), QStringLiteral("Nr."), 80);
    grid.AddColumn(QStringLiteral("bez"), QStringLiteral("Bezeichnung"), 120);
    grid.AddColumn(QStringLiteral("preis"), QStringLiteral("Preis"), 120);
    // From here on each resize works the widths out again from the designed 80, 120 and 120.
    grid.SetAutoColumnResize(true);
    const auto widths = [&] {
        return QList<int>{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2)};
    };
    grid.resize(640, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.viewport()->width(), 640);
    QCOMPARE(widths(), (QList<int>{160, 240, 240}));
    grid.resize(300, 300); // narrower than the design: the designed widths come back
    QCOMPARE(widths(), (QList<int>{80, 120, 120}));
    grid.resize(640, 300);
    grid.resize(640, 301); // a second stretch starts from the design again
    QCOMPARE(widths(), (QList<int>{160, 240, 240}));
}

void tst_Grids::headerClicksToggleSortAndSkipUnsortableColumns()
{
    TMGrid grid;
    // AddColumn returns the column itself, so its sort value can be set on the spot. The last
    // argument says whether the column can be sorted.
    grid.AddColumn(QStringLiteral("artnr"), QStringLiteral("Nr."), 80, true).fSortSpecValue = 7;
    grid.AddColumn(QStringLiteral("bez"), QStringLiteral("Bezeichnung"), 120, true);
    grid.AddColumn(QStringLiteral("preis"), QStringLiteral("Preis"), 120, false);
    int sorts = 0;
    int baseClicks = 0;
    grid.OnSort = [&](TMGrid *) {
        ++sorts;
    };
    grid.OnBaseHeaderClick = [&](TMColumn &) {
        ++baseClicks;
    };
    // No column is sorted yet, so the caller's default comes back.
    QCOMPARE(grid.TryGetSortSpecVal(-1), -1);

    // The first click on a column sorts ascending, the next on the same column turns the order
    // round.
    grid.HeaderClick(0);
    QCOMPARE(grid.SortColumn(), &grid.Column(0));
    QVERIFY(!grid.SortDesc());
    QCOMPARE(grid.TryGetSortSpecVal(-1), 7);
    grid.HeaderClick(0);
    QVERIFY(grid.SortDesc());
    grid.HeaderClick(1); // another column starts ascending
    QCOMPARE(grid.SortColumn(), &grid.Column(1));
    QVERIFY(!grid.SortDesc());
    // Column 1 was given no sort value and reports 0. The default of -1 is used only when no
    // column is sorted at all.
    QCOMPARE(grid.TryGetSortSpecVal(-1), 0);
    grid.HeaderClick(2); // not sortable: nothing at all
    QCOMPARE(grid.SortColumn(), &grid.Column(1));
    // Two clicks on column 0 and one on column 1; the click on the unsortable column reached
    // neither handler.
    QCOMPARE(sorts, 3);
    QCOMPARE(baseClicks, 3);
    // A real click on the header goes the same way.
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The point lies 10 pixels inside column 1, halfway down the header. That column was sorted
    // ascending, so this click turns it to descending, and the header's arrow follows.
    QHeaderView *header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QVERIFY(grid.SortDesc());
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void tst_Grids::zoqGridCellsFollowHeaderAndColumnMapping()
{
    auto table = ArticleTable(10);
    TZOQFGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    // With the header shown, row 0 is the caption row and the ten records are rows 1 to 10.
    QCOMPARE(grid.RowCount(), 11);
    // CellText takes the column first, then the row.
    QCOMPARE(grid.CellText(0, 0), QStringLiteral("Nr."));
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("Gartenschlauch 20 m"));
    QCOMPARE(grid.CellText(2, 1), QStringLiteral("4,95 €"));
    // A column out of range gives this text instead of an exception.
    QCOMPARE(grid.CellText(9, 0), QStringLiteral("<error>"));
    QCOMPARE(grid.RealColumnByID(QStringLiteral("bez")), 1);
    // The ID is compared with its letter case; a column that is not found gives -1.
    QCOMPARE(grid.RealColumnByID(QStringLiteral("BEZ")), -1);
    QCOMPARE(grid.RealColumnByName(QStringLiteral("Preis")), 2);
    QCOMPARE(grid.RealColumnByName(QStringLiteral("fehlt")), -1);

    grid.horizontalHeader()->moveSection(2, 0); // price shown first
    // Moving a section changes only the display order, not the model's. RealColumn translates: the
    // column displayed at 0 is model column 2, and CellText counts columns as displayed.
    QCOMPARE(grid.RealColumn(0), 2);
    QCOMPARE(grid.CellText(0, 0), QStringLiteral("Preis"));
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("4,95 €"));

    grid.SetShowColumnHeader(false);
    QCOMPARE(grid.RowCount(), 10);
    // The article number is displayed at 1 since the price was moved to the front.
    QCOMPARE(grid.CellText(1, 0), QStringLiteral("100000")); // row 0 is the first record
    // The current cell is set by model row. Selected counts rows as displayed, so the same record
    // is row 3 without the header and row 4 with it.
    grid.setCurrentIndex(grid.Model()->index(3, 0));
    QCOMPARE(grid.Selected(), 3);
    grid.SetShowColumnHeader(true);
    QCOMPARE(grid.Selected(), 4);

    // A column naming no field fails when the columns are set, not while painting.
    QVERIFY_THROWS_EXCEPTION(EFieldNotFound, grid.SetColumns({{"fehlt", "Fehlt"}}));
}

void tst_Grids::lastRowFiresOncePerRowAndAgainAfterReload_data()
{
    QTest::addColumn<GridKind>("kind");
    QTest::newRow("TMGrid") << GridKind::M;
    QTest::newRow("TZOQGrid") << GridKind::ZOQ;
    QTest::newRow("TZOQFGrid") << GridKind::ZOQF;
}

void tst_Grids::lastRowFiresOncePerRowAndAgainAfterReload()
{
    QFETCH(GridKind, kind);
    auto table = ArticleTable(30);
    AnyGrid g = AnyGrid::Make(kind, table.get());
    int fired = 0;
    g.loadable->SetOnLastRawDraw([&] { ++fired; });
    g.loadable->SetCurrentPage(1);
    QVERIFY(QTest::qWaitForWindowExposed(g.view.get()));

    g.view->scrollToTop();
    PaintNow(g.view.get());
    // Lets a waiting call through, so that a wrong one would be counted before the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(fired, 0); // the last row is not on screen yet
    g.ShowEnd();
    // Waits for the call, which need not have arrived by the time the paint returns.
    QTRY_COMPARE(fired, 1);
    g.ShowEnd();
    QCoreApplication::processEvents();
    QCOMPARE(fired, 1); // the same last row does not ask twice

    // A new search: cleared, and the table refilled with as many rows as before. The last row
    // has the same index as before and must ask for its next page again.
    g.loadable->ClearComponent();
    // Clearing also forgets which row asked last; without that, the refilled table with its equal
    // row count would look as if it had already asked.
    QCOMPARE(g.lastRowIndex(), -1);
    table->EmptyTable();
    auto again = ArticleTable(30);
    table->AppendRecords(*again);
    g.reload();
    // ClearComponent set the page number back, so the first page is announced again as after a
    // fresh search.
    g.loadable->SetCurrentPage(1);
    g.ShowEnd();
    QTRY_COMPARE(fired, 2);
}

void tst_Grids::lastRowDoesNotFireWhileWorkingOrAllLoaded()
{
    auto table = ArticleTable(5);
    TZOQFGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    // Five records fit into this height, so the last row is drawn on each paint and only the flags
    // hold the call back.
    grid.resize(600, 500);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    int fired = 0;
    grid.SetOnLastRawDraw([&] { ++fired; });
    // Each flag is tried alone. No events run between the two changes, so no other paint can fall
    // into the gap.
    grid.SetIsWorking(true);
    PaintNow(&grid);
    grid.SetIsWorking(false);
    grid.SetAllLoaded(true);
    PaintNow(&grid);
    QCoreApplication::processEvents();
    QCOMPARE(fired, 0);
    // A draw that was held back does not use up the row's one call: with both flags off the next
    // paint asks.
    grid.SetAllLoaded(false);
    PaintNow(&grid);
    QTRY_COMPARE(fired, 1);
    QCOMPARE(grid.LastRowIndex(), 5); // header row 0, records 1..5
}

void tst_Grids::modelFollowsTableChanges()
{
    auto table = ArticleTable(20);
    TFieldGridModel model;
    // The tester follows the model from before the table is set and fails the test if a change is
    // announced wrongly, so the steps below check more than the row counts.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetTable(table.get());
    model.SetColumns({{"artnr", "Nr."}, {"PREIS", "Preis"}}); // field names in any case
    QCOMPARE(model.rowCount(), 20);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preis"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("4,95 €"));
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignTrailing,
             Qt::AlignTrailing);

    table->Append();
    table->FieldByName(QStringLiteral("artnr")).SetAsInteger(7);
    table->Post();
    QCOMPARE(model.rowCount(), 21);
    table->First();
    table->Delete();
    QCOMPARE(model.rowCount(), 20);
    // The new article 7 is smaller than the numbers from ArticleTable, so sorting brings it to the
    // top.
    table->SetIndexFieldNames(QStringLiteral("artnr"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("7"));
    // Changing the second record's key to 5 puts it before 7, so on Post the row changes its place
    // as well as its text.
    table->SetRecNo(2);
    table->Edit();
    table->FieldByName(QStringLiteral("artnr")).SetAsInteger(5);
    table->Post();
    auto more = ArticleTable(100);
    table->AppendRecords(*more);
    QCOMPARE(model.rowCount(), 120);
    // Clear empties only the model; the table keeps its 120 records and Reload shows them again.
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    model.Reload();
    QCOMPARE(model.rowCount(), 120);
    table->ClearFields(); // the columns' fields are gone: empty, not a crash
    QCOMPARE(model.rowCount(), 0);
}

void tst_Grids::tableFreedBeforeItsGrid()
{
    // A screen whose table member dies before its grid child: the model forgets the table and
    // shows nothing; painting and freeing the grid afterwards must not touch the freed table.
    auto table = ArticleTable(20);
    TZOQFGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    auto *model = qobject_cast<QAbstractItemModel *>(grid.model());
    QVERIFY(model);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.resize(600, 500);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(model->rowCount(), 20);
    // Normally the grid, declared later, would be freed first. The reset reverses that order while
    // the model is still being watched by the tester.
    table.reset();
    QCOMPARE(model->rowCount(), 0);
    PaintNow(&grid);
}

void tst_Grids::appendingRowsKeepsTheUsersPlace()
{
    auto table = ArticleTable(200);
    TZOQFGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.Model()->index(150, 1));
    grid.scrollTo(grid.Model()->index(150, 1), QAbstractItemView::PositionAtTop);
    const int scroll = grid.verticalScrollBar()->value();
    // A position of 0 would also be kept by a grid that jumps to the top, so the test makes sure
    // it starts further down.
    QVERIFY(scroll > 0);

    auto page = ArticleTable(200);
    table->AppendRecords(*page); // the next page arrives
    QCOMPARE(grid.Model()->rowCount(), 400);
    // A model reset would clear the view's current cell, so the grid has to keep row 150 through
    // the append.
    QCOMPARE(grid.currentIndex().row(), 150);
    QCOMPARE(grid.verticalScrollBar()->value(), scroll);
}

void tst_Grids::clearedGridStaysEmptyUntilRefilled()
{
    auto table = ArticleTable(50);
    TZOQGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    grid.SetCurrentPage(3);
    grid.SetAllLoaded(true);
    // The table still holds its 50 records at this point; the grid nevertheless shows none and
    // starts over with its page number and its all-loaded flag.
    grid.ClearComponent();
    QCOMPARE(grid.RowCount(), 1); // only the header
    QCOMPARE(grid.GetCurrentPage(), 0);
    QVERIFY(!grid.GetAllLoaded());
    table->EmptyTable();
    QCOMPARE(grid.RowCount(), 1);
    auto page = ArticleTable(20);
    // New records end the cleared state without a reload call: 20 records and the header row.
    table->AppendRecords(*page);
    QCOMPARE(grid.RowCount(), 21);
}

void tst_Grids::stringGridCellsAndAlignment()
{
    TMStringGrid grid;
    grid.AddColumn(QStringLiteral("Artikel"), 200);
    grid.AddColumn(QStringLiteral("Menge"), 80, Qt::AlignTrailing);
    grid.SetRowCount(3);
    // Cells are addressed by column first, then row.
    grid.SetCells(0, 1, QStringLiteral("Holzleim"));
    grid.SetCells(1, 1, QStringLiteral("12"));
    grid.SetCells(5, 1, QStringLiteral("außerhalb")); // ignored
    QCOMPARE(grid.Cells(0, 1), QStringLiteral("Holzleim"));
    grid.AddColumn(QStringLiteral("Preis"), 80, Qt::AlignTrailing); // texts stay
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("12"));
    // The column was given only a horizontal alignment; the centring from top to bottom is added
    // to it.
    QCOMPARE(grid.model()->index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignTrailing | Qt::AlignVCenter);
    QAbstractItemModelTester tester(grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.SetRowCount(1);
    // This cell was never set and reads as an empty text. The rows from 1 on were dropped by the
    // smaller row count.
    QCOMPARE(grid.Cells(0, 0), QString());

    QImage image(100, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // A white image and a red brush make the filling of the cell visible in a single pixel.
    QPainter p(&image);
    p.setBrush(Qt::red);
    Qt::Alignment seen;
    // The callback gets the layout with the column's alignment filled in, which is how the test
    // sees it.
    TMStringGrid::RenderColumn(&p, &grid.Column(1), QStringLiteral("12"), QRectF(0, 0, 100, 40),
                               [&](TTextLayout &l) { seen = l.alignment; });
    p.end();
    QCOMPARE(seen, Qt::AlignTrailing | Qt::AlignVCenter);
    // The text stands at the trailing side and is centred from top to bottom, so this corner pixel
    // shows only the background.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red)); // the cell was filled first
}

void tst_Grids::iconCache()
{
    TMGrid grid;
    QPixmap pic(16, 16);
    pic.fill(Qt::green);
    QPixmap got;
    QVERIFY(!grid.TryGetIcon(3, got));
    QVERIFY(!grid.IsLoadingIcon(3));
    // An icon is unknown, loading or there. Setting it to nullopt marks it as loading, so it is
    // not requested twice, while TryGetIcon still finds nothing; the pixmap then replaces the
    // mark.
    grid.SetIcon(3, std::nullopt);
    QVERIFY(grid.IsLoadingIcon(3));
    QVERIFY(!grid.TryGetIcon(3, got));
    grid.SetIcon(3, pic);
    QVERIFY(!grid.IsLoadingIcon(3));
    QVERIFY(grid.TryGetIcon(3, got));
    QCOMPARE(got.size(), QSize(16, 16));
}

void tst_Grids::picture()
{
    auto table = ArticleTable(40);
    TZOQFGrid grid;
    grid.SetDataSource(table.get());
    grid.ColumnsFromDataSource();
    // The widths are fitted to the texts before the window is shown, and the loop below checks
    // them against the first record.
    grid.AutoSize();
    grid.resize(640, 420);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.Model()->index(2, 0));
    // Every column is at least as wide as its widest text, and the header shows.
    for (int c = 0; c < grid.ColumnCount(); ++c)
        QVERIFY(grid.columnWidth(c) >= grid.fontMetrics().horizontalAdvance(grid.CellText(c, 1)));
    QVERIFY(grid.horizontalHeader()->height() >= 48);
    QVERIFY(grid.rowHeight(0) >= 48);
    GrabIfAsked(&grid, QStringLiteral("zoqfgrid"));
}

namespace {

// A ZOQF grid on ten articles whose description column is editable, shown and focused.
struct EditableGrid
{
    // Declared before the grid, so the grid is destroyed first. The spies follow the grid because
    // they need its address, and exist before the constructor body runs.
    std::unique_ptr<MemTable> table = ArticleTable(10);
    TZOQFGrid grid;
    QSignalSpy started{&grid, &TZoqGridBase::CellEditStarted};
    QSignalSpy edited{&grid, &TZoqGridBase::CellEdited};

    EditableGrid()
    {
        grid.SetDataSource(table.get());
        grid.ColumnsFromDataSource();
        // Comes after the columns are made, since it looks one of them up by its ID.
        grid.SetColumnEditable(QStringLiteral("bez"), Qt::ImhNoPredictiveText);
        grid.resize(640, 420);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
    }
    // The open editor; a closed one is hidden at once and freed later.
    QLineEdit *Editor()
    {
        // Editors are children of the viewport. A closed one may still be there until it is
        // deleted, so hidden ones are skipped; without an open editor the result is null.
        for (QLineEdit *e : grid.viewport()->findChildren<QLineEdit *>())
            if (!e->isHidden())
                return e;
        return nullptr;
    }
    // F2 on the cell of model row and column.
    QLineEdit *OpenWithKey(int row, int col)
    {
        grid.setCurrentIndex(grid.Model()->index(row, col));
        QTest::keyClick(&grid, Qt::Key_F2);
        return Editor();
    }
};

} // namespace

// Enter reports the typed text with the displayed column and row once the editor is gone,
// Escape reports nothing, a column that is not editable opens no editor, and the grid writes
// nothing into its table.
void tst_Grids::cellEditsReportOnlyCommittedTexts()
{
    EditableGrid g;
    // Column 0 was not made editable, so F2 opens nothing and no start is reported.
    QVERIFY(!g.OpenWithKey(2, 0));
    QCOMPARE(g.started.count(), 0);

    QLineEdit *editor = g.OpenWithKey(2, 1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Holzleim 500 g"));
    QCOMPARE(editor->inputMethodHints(), Qt::InputMethodHints(Qt::ImhNoPredictiveText));
    QCOMPARE(g.started.count(), 1);
    // The cell was opened as model row 2. The signal counts rows as displayed, with the header as
    // row 0, and so reports row 3.
    QCOMPARE(g.started.at(0), (QVariantList{1, 3}));
    QTest::keyClicks(editor, QStringLiteral("Leim"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!g.Editor());
    // The report comes after the editor has closed, so the events run first; only then does a
    // count of 0 mean something.
    QCoreApplication::processEvents();
    QCOMPARE(g.edited.count(), 0);

    // The description shown first: the reported column is the displayed one.
    g.grid.horizontalHeader()->moveSection(1, 0);
    editor = g.OpenWithKey(4, 1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("LED-Leuchtmittel E27"));
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("Lampe"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g.edited.count(), 1);
    QVERIFY(!g.Editor());
    // The cell was opened as model column 1, row 4. The description is now displayed first, so the
    // report says column 0, and row 5 because of the header.
    QCOMPARE(g.edited.at(0), (QVariantList{0, 5, QStringLiteral("Lampe")}));
    // The table still has the old text: storing the new one is left to whoever receives the
    // signal.
    QCOMPARE(g.grid.CellText(0, 5), QStringLiteral("LED-Leuchtmittel E27"));

    // An emptied editor reports an empty text; the screen decides what it means.
    editor = g.OpenWithKey(0, 1);
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Enter);
    QTRY_COMPARE(g.edited.count(), 2);
    QCOMPARE(g.edited.at(1), (QVariantList{0, 1, QString()}));
}

// A handler that refills the grid on a report, and a refill while an editor is open: the editor
// goes without a report for a row that may have moved, and nothing is touched after it is gone.
void tst_Grids::refillWhileEditingReportsNothing()
{
    EditableGrid g;
    // The spy was connected earlier and is called first, so the report is counted before this
    // handler changes the table.
    QObject::connect(&g.grid, &TZoqGridBase::CellEdited, &g.grid, [&g] {
        g.table->First();
        g.table->Delete();
        g.grid.SetRealRowCount();
    });
    QLineEdit *editor = g.OpenWithKey(1, 1);
    QVERIFY(editor);
    // Nothing was typed; Return commits all the same and the unchanged text is reported once.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g.edited.count(), 1);
    // The handler deleted one of the ten records.
    QCOMPARE(g.grid.Model()->rowCount(), 9);

    editor = g.OpenWithKey(3, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("x"));
    // This refill comes from outside while the typed text is not yet committed. The editor must
    // close and drop the text, since its row may now belong to another record.
    g.grid.SetRealRowCount();
    QTRY_VERIFY(!g.Editor());
    QCoreApplication::processEvents();
    // The count is still that of the first edit. The nine rows confirm it: a second report would
    // have made the handler delete another record.
    QCOMPARE(g.edited.count(), 1);
    QCOMPARE(g.grid.Model()->rowCount(), 9);
}

VELKORA_TEST_MAIN(tst_Grids)
#include "tst_Grids.moc"
