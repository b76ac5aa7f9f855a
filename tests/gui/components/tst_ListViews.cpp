/*
 * Tests the list view's paging, model and column layout, the filling of a rich list from a table,
 * and the columns panel with its captions and sort clicks. A typical test adds columns, calls Fill
 * with an ArticleTable, shows the window and then checks item counts, stored values, geometry or
 * pixels. Columns are set up before Fill because Fill looks up their field names in the table.
 * RichListScreen puts panel and list together for tests that need both; the others use a bare
 * list. Paging follows a fixed order: SetAllLoaded(false) appends an extra last item, and
 * SetCurrentPage with the next page takes it away again.
 */
#include "ComponentsWorld.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/RichListView.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QVBoxLayout>

using Floats = QList<float>;

namespace {

struct ColumnSpec
{
    TSizeStyle style;
    float size;
    bool visible = true;
};

// A rich list view with its columns panel above it, as the sales document editor lays them out.
struct RichListScreen
{
    // Owns panel and list as Qt children, so both pointers stay valid for as long as the struct
    // lives and must not be deleted by hand.
    QWidget screen;
    TColumnsPanel *panel;
    TRichListView *list;

    RichListScreen()
    {
        auto *layout = new QVBoxLayout(&screen);
        // Without margins and spacing, panel and list start at the same x and have the same width.
        // The tests rely on this when they compare a caption's x() with a column's XPos().
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        panel = new TColumnsPanel(&screen);
        list = new TRichListView(&screen);
        // A scroll bar would take its width from the columns, and the expected numbers would then
        // depend on the style and the number of items.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(panel);
        layout->addWidget(list);
    }
    TColumnItem &AddColumn(const QString &field, const QString &caption, TSizeStyle style,
                           float size)
    {
        // Callers keep the returned reference while they add further columns, so Add() must not
        // move the items that are already there.
        TColumnItem &c = list->Columns().Add();
        c.fFieldName = field;
        c.fCaption = caption;
        c.fSizeStyle = style;
        c.fSize = size;
        return c;
    }
    void Show(int width = 640, int height = 480)
    {
        // Sized before showing, so the first layout already uses the final width.
        screen.resize(width, height);
        screen.show();
        // On failure QVERIFY only leaves Show(); the calling test goes on with its next statement.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }
    QList<QWidget *> Captions() const
    {
        // Invisible columns have no caption, so an index into this list is not always a column
        // index. The widgets are replaced when the panel rebuilds; fetch the list again after a
        // change instead of keeping pointers.
        return panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

class tst_ListViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extraLastItemFollowsPaging();
    void removingAMissingExtraItemIsAnAssertion();
    void drawingTheExtraItemAsksForTheNextPage();
    void listModelStaysConsistent();
    void columnDimensions_data();
    void columnDimensions();
    void invisibleColumnKeepsItsGeometry();
    void fillBindsRecordsWithAutoHeaders();
    void filledValuesOutliveChangesOfTheSource();
    void fillWithAnUnknownFieldAddsNothing();
    void renderHooksAndTextAssignment();
    void gridLinesStopBeforeTheLastColumn();
    void panelRebuildsOnlyWhenTheColumnsChange();
    void panelSortClicks();
    void picture();
};

void tst_ListViews::extraLastItemFollowsPaging()
{
    TMListView list;
    // The extra item stands for "more to come" and needs at least one real item above it.
    list.SetAllLoaded(false); // empty: no extra item
    QCOMPARE(list.ItemCount(), 0);
    list.AddItem(TItemPurpose::None, QStringLiteral("a"));
    list.AddItem(TItemPurpose::None, QStringLiteral("b"));
    list.SetCurrentPage(1);
    list.SetAllLoaded(false);
    QCOMPARE(list.ItemCount(), 3);
    QVERIFY(list.IsSpecialLastItem(2));
    QVERIFY(!list.IsSpecialLastItem(1)); // an absent key reads as false
    list.SetCurrentPage(1);              // page 1 never removes
    QCOMPARE(list.ItemCount(), 3);
    list.SetCurrentPage(2); // the next page replaces the extra item
    QCOMPARE(list.ItemCount(), 2);
    list.AddItem(TItemPurpose::None, QStringLiteral("c"));
    list.SetAllLoaded(true);
    QCOMPARE(list.ItemCount(), 3);
    QVERIFY(!list.IsSpecialLastItem(2));

    // Clearing resets the paging state with the items: page 0 and not all loaded, as before a
    // first page.
    list.ClearComponent();
    QCOMPARE(list.ItemCount(), 0);
    QCOMPARE(list.GetCurrentPage(), 0);
    QVERIFY(!list.GetAllLoaded());
}

void tst_ListViews::removingAMissingExtraItemIsAnAssertion()
{
    TMListView list;
    // There must be an extra item to remove. Both an empty list and one whose last item is an
    // ordinary one count as misuse.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, list.RemoveSpecialLastItem());
    list.AddItem(TItemPurpose::None, QStringLiteral("a"));
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, list.SetCurrentPage(2));
    // The failed page change must not have taken the ordinary last item in place of the extra one.
    QCOMPARE(list.ItemCount(), 1);
}

void tst_ListViews::drawingTheExtraItemAsksForTheNextPage()
{
    TMListView list;
    list.resize(400, 600);
    int fired = 0;
    list.SetOnLastRawDraw([&] { ++fired; });
    // Forty items are meant to be more than 600 pixels can show, so the extra item starts out of
    // sight.
    for (int i = 0; i < 40; ++i)
        list.AddItem(TItemPurpose::None, QStringLiteral("Artikel %1").arg(i));
    list.SetCurrentPage(1);
    list.SetAllLoaded(false);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    PaintNow(&list);
    // Gives a queued notification the chance to arrive; without it the check for 0 could pass
    // simply because the call was still waiting.
    QCoreApplication::processEvents();
    QCOMPARE(fired, 0); // the extra item is below the visible rows
    list.scrollToBottom();
    PaintNow(&list);
    // Waits because the call may come through the event loop, and accepts more than one because
    // the item may be painted repeatedly.
    QTRY_VERIFY(fired >= 1);
}

void tst_ListViews::listModelStaysConsistent()
{
    auto table = ArticleTable(30);
    TRichListView list;
    // Follows the model's signals from here on and reports a broken insert, remove or reset as a
    // failure of this test, so it has to be attached before the first Fill.
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    TColumnItem &c = list.Columns().Add();
    c.fFieldName = QStringLiteral("bez");
    list.Fill(*table, true);
    QCOMPARE(list.model()->rowCount(), 30);
    list.SetAllLoaded(false);
    // Takes the extra item away first, so the second page follows the first directly: 30 + 1 - 1 +
    // 30, and one new extra item makes 61.
    list.SetCurrentPage(2);
    list.Fill(*table, false); // a second page is appended, not reset
    list.SetAllLoaded(false);
    QCOMPARE(list.model()->rowCount(), 61);
    list.DeleteItem(0);
    // A removal and an insertion inside one update block. The count stays at 60, and the model
    // tester sees whatever signals the block sends.
    list.BeginUpdate();
    list.DeleteItem(0);
    list.AddItem();
    list.EndUpdate();
    QCOMPARE(list.model()->rowCount(), 60);
    list.ClearComponent();
    QCOMPARE(list.model()->rowCount(), 0);
}

void tst_ListViews::columnDimensions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Floats>("percents");
    QTest::addColumn<float>("absolute");
    QTest::addColumn<Floats>("sizes");
    QTest::addColumn<Floats>("widths");
    // The percentages add up to 102 and are scaled to 100: 40 / 102 gives 39.2. They share what
    // the fixed column leaves, 600 - 35 = 565, so the first one gets 565 * 40 / 102 = 221.6.
    QTest::newRow("worked example") << 600 << Floats{40, 15, 17, 15, 15} << 35.0f
                                    << Floats{39.2f, 14.7f, 16.7f, 14.7f, 14.7f}
                                    << Floats{221.6f, 83.1f, 94.2f, 83.1f, 83.1f};
    // With a sum of zero there is nothing to scale by, so the columns share equally: 50 percent
    // each of 500 - 100 = 400.
    QTest::newRow("percent sum zero")
            << 500 << Floats{0, 0} << 100.0f << Floats{50, 50} << Floats{200, 200};
}

void tst_ListViews::columnDimensions()
{
    QFETCH(int, width);
    QFETCH(Floats, percents);
    QFETCH(float, absolute);
    QFETCH(Floats, sizes);
    QFETCH(Floats, widths);
    TRichListView list;
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (float p : percents) {
        TColumnItem &c = list.Columns().Add();
        c.fSizeStyle = TSizeStyle::ssPercent;
        c.fSize = p;
    }
    TColumnItem &fixed = list.Columns().Add();
    // No size style is set here; the default takes fSize as pixels, which the check of RealWidth()
    // below confirms.
    fixed.fSize = absolute;
    list.resize(width, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.RecalcColumnsDimensions();
    float x = 0;
    for (int i = 0; i < percents.size(); ++i) {
        const TColumnItem &c = list.Columns().Items(i);
        // The recalculation writes the scaled percentage back into fSize. The tolerance covers the
        // table's single decimal: 17 / 102 is 16.67, written there as 16.7.
        QVERIFY2(qAbs(c.fSize - sizes[i]) < 0.05f, qPrintable(QString::number(c.fSize)));
        QVERIFY2(qAbs(c.RealWidth() - widths[i]) < 0.1f,
                 qPrintable(QString::number(c.RealWidth())));
        // Columns lie side by side without gaps: each one starts where the widths before it end.
        QVERIFY(qAbs(c.XPos() - x) < 0.01f);
        x += c.RealWidth();
    }
    QCOMPARE(fixed.RealWidth(), absolute);
    QVERIFY(qAbs(fixed.XPos() - x) < 0.01f);
}

void tst_ListViews::invisibleColumnKeepsItsGeometry()
{
    RichListScreen s;
    s.AddColumn("artnr", "Nr.", TSizeStyle::ssAbsolute, 100);
    TColumnItem &hidden = s.AddColumn("bez", "Bezeichnung", TSizeStyle::ssAbsolute, 150);
    s.AddColumn("preis", "Preis", TSizeStyle::ssPercent, 100);
    // Values no layout would produce for this column, so finding them again shows that the
    // calculation passed it by.
    hidden.fxpos = 11;
    hidden.frealwidth = 22;
    hidden.SetVisibility(false);
    QVERIFY(!hidden.VisibleDefault()); // follows until set explicitly
    s.panel->SetRichListView(s.list);
    s.Show(600);
    QCOMPARE(hidden.XPos(), 11.0f);
    QCOMPARE(hidden.RealWidth(), 22.0f);
    QCOMPARE(s.list->Columns().Items(2).XPos(), 100.0f);
    // The hidden column's 150 pixels are not set aside: 600 - 100 leaves 500 for the percentage
    // column, which starts directly after the first.
    QCOMPARE(s.list->Columns().Items(2).RealWidth(), 500.0f);
    QCOMPARE(s.Captions().size(), 2);
}

void tst_ListViews::fillBindsRecordsWithAutoHeaders()
{
    auto table = ArticleTable(3);
    TRichListView list;
    list.Columns().Add().fFieldName = QStringLiteral("bez");
    list.Columns().Add().fFieldName = QStringLiteral("preis");
    list.SetShowAutoHeader(true);
    QList<QPair<int, int>> bound;
    QList<int> recNos;
    // Assigned before Fill, which calls it once per record, while the table still stands on that
    // record.
    list.OnAfterItemsDataBound = [&](int item, int header, MemTable &ds) {
        bound.append({item, header});
        recNos.append(ds.RecNo());
    };
    list.Fill(*table, true);
    QCOMPARE(list.ItemCount(), 6);
    // Each record adds two items, the header first, so the records sit at 1, 3 and 5 with their
    // headers at 0, 2 and 4. RecNo() counts from 1.
    QCOMPARE(bound, (QList<QPair<int, int>>{{1, 0}, {3, 2}, {5, 4}}));
    QCOMPARE(recNos, (QList<int>{1, 2, 3}));
    QVERIFY(table->Eof());
    QCOMPARE(list.Item(0).purpose, TItemPurpose::Header);
    QCOMPARE(list.ItemData(3, QStringLiteral("preis")).toString(), QStringLiteral("8,45 €"));
    QVERIFY(!list.ItemData(2, QStringLiteral("preis")).isValid()); // a header has no record
    // The value store counts one row per record, starting at the items before the fill.
    QCOMPARE(GetDataKey(3, QStringLiteral("menge")), QStringLiteral("3__menge"));
    // Row 1 of the store is the second record, which is item 3 in the list. The store holds the
    // plain value, ItemData the formatted one with the currency sign.
    QCOMPARE(list.ItemsData(GetDataKey(1, QStringLiteral("preis"))), QStringLiteral("8,45"));
    list.Fill(*table, false);
    QCOMPARE(list.ItemCount(), 12);
    // Six items were there before this fill, so its first record goes to row 6. With headers on,
    // rows 3 to 5 stay unused.
    QCOMPARE(list.ItemsData(GetDataKey(6, QStringLiteral("bez"))),
             QStringLiteral("Gartenschlauch 20 m"));
    // A key that is not in the store yields an empty string instead of an exception.
    QCOMPARE(list.ItemsData(QStringLiteral("99__bez")), QString());
    QCOMPARE(list.GetColumn(QStringLiteral("bez")).fFieldName, QStringLiteral("bez"));
    // Column names are case-sensitive, and an unknown one throws; there is no fallback column.
    QVERIFY_THROWS_EXCEPTION(Exception, list.GetColumn(QStringLiteral("BEZ")));
    try {
        list.GetColumn(QStringLiteral("fehlt"));
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unknown Column name!"));
    }
}

// A first fill takes the source's values without copying them; what the source does afterwards
// (an edit, a second page, being emptied, a sort) never changes what the list shows.
void tst_ListViews::filledValuesOutliveChangesOfTheSource()
{
    auto table = ArticleTable(3);
    TRichListView list;
    list.Columns().Add().fFieldName = QStringLiteral("bez");
    list.Columns().Add().fFieldName = QStringLiteral("artnr");
    list.Fill(*table, true);
    const QString first = list.ItemsData(GetDataKey(0, QStringLiteral("bez")));
    QCOMPARE(list.ItemCount(), 3);
    QCOMPARE(list.Item(2).record, 2);

    // Fill leaves the table at its end, so the test has to go back to the first record before
    // editing it.
    table->First();
    table->Edit();
    table->FieldByName(QStringLiteral("bez")).SetAsString(QStringLiteral("geändert"));
    table->Post();
    QCOMPARE(list.ItemsData(GetDataKey(0, QStringLiteral("bez"))), first);

    table->SetIndexFieldNames(QStringLiteral("artnr desc"));
    list.Fill(*table, false); // a second page, in the source's new order, is copied
    QCOMPARE(list.ItemCount(), 6);
    QCOMPARE(list.ItemsData(GetDataKey(0, QStringLiteral("bez"))), first);
    // Sorted by descending number, the edited first record comes last. The second page fills rows
    // 3 to 5, so it is found at row 5, while row 0 keeps the old text from the first page.
    QCOMPARE(list.ItemsData(GetDataKey(5, QStringLiteral("bez"))), QStringLiteral("geändert"));

    table->ClearFields();
    QCOMPARE(list.ItemsData(GetDataKey(0, QStringLiteral("bez"))), first);
    QCOMPARE(list.ItemsData(GetDataKey(5, QStringLiteral("bez"))), QStringLiteral("geändert"));
}

void tst_ListViews::fillWithAnUnknownFieldAddsNothing()
{
    auto table = ArticleTable(3);
    TRichListView list;
    list.Columns().Add().fFieldName = QStringLiteral("bez");
    list.Columns().Add().fFieldName = QStringLiteral("fehlt");
    QVERIFY_THROWS_EXCEPTION(EFieldNotFound, list.Fill(*table, true));
    // Although "bez" exists in the table, no item remains from the failed fill.
    QCOMPARE(list.ItemCount(), 0);
}

void tst_ListViews::renderHooksAndTextAssignment()
{
    auto table = ArticleTable(2);
    RichListScreen s;
    s.AddColumn("artnr", "Nr.", TSizeStyle::ssAbsolute, 100);
    s.AddColumn("bez", "Bezeichnung", TSizeStyle::ssPercent, 100);
    QMap<QString, QString> assigned;
    s.list->OnItemRender = [](IMListItem *item, TColumnItem *col, QPainter *, const QRectF &, bool,
                              const QString &, int row, bool &skip) {
        if (col->fFieldName == QLatin1String("artnr") && row == 1) {
            static_cast<TRichListItemText *>(item)->Text = QStringLiteral("eigener Text");
            // With skip set the list leaves the hook's text alone. OnAfterTextAssigned is still
            // called for that cell and sees the replaced text.
            skip = true;
        }
    };
    s.list->OnAfterTextAssigned = [&](TRichListItemText *item, TColumnItem *col) {
        // Keyed by item and field, so a repeated paint overwrites its entry instead of adding a
        // second one.
        assigned.insert(QStringLiteral("%1/%2").arg(item->GetListViewItem()).arg(col->fFieldName),
                        item->Text);
    };
    s.list->Fill(*table, true);
    s.Show();
    PaintNow(s.list);
    QCOMPARE(assigned.value(QStringLiteral("0/artnr")), QStringLiteral("100000"));
    QCOMPARE(assigned.value(QStringLiteral("1/artnr")), QStringLiteral("eigener Text"));
    QCOMPARE(assigned.value(QStringLiteral("1/bez")), QStringLiteral("Akkuschrauber 18 V"));
}

void tst_ListViews::gridLinesStopBeforeTheLastColumn()
{
    auto table = ArticleTable(3);
    TRichListView list;
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char *f : {"artnr", "bez"}) {
        TColumnItem &c = list.Columns().Add();
        c.fFieldName = QLatin1String(f);
        c.fSize = 100;
    }
    list.SetShowGridLines(true);
    list.Fill(*table, true);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QImage image = list.viewport()->grab().toImage();
    // Half a row down, in the middle of the first row and away from its borders.
    const int y = ComponentsStyle::Metrics().rowHeight / 2;
    const QColor line = ComponentsStyle::Palette().gridLine;
    // Two columns of 100 pixels: x = 100 is the border between them, x = 200 the right end of the
    // last, where no line is drawn although the list goes on to 400.
    QCOMPARE(image.pixelColor(100, y), line);
    QVERIFY(image.pixelColor(200, y) != line);
}

void tst_ListViews::panelRebuildsOnlyWhenTheColumnsChange()
{
    auto table = ArticleTable(500);
    RichListScreen s;
    s.AddColumn("artnr", "Nr.", TSizeStyle::ssAbsolute, 100);
    s.AddColumn("bez", "Bezeichnung", TSizeStyle::ssPercent, 70);
    s.AddColumn("preis", "Preis", TSizeStyle::ssPercent, 30).fIsNumber = true;
    s.panel->SetRichListView(s.list);
    s.Show(640);
    // QPointer turns null when its widget is deleted, which is how the test notices a rebuild.
    QPointer<QWidget> caption = s.Captions().value(0);
    QVERIFY(caption);
    // Items arrive and are drawn: the columns stay as they are, so do the captions.
    s.list->Fill(*table, true);
    s.list->Fill(*table, false);
    s.list->scrollToBottom();
    PaintNow(s.list);
    QVERIFY(caption);
    // The list gets wider: new geometry, new captions at the new places.
    s.screen.resize(800, 480);
    // Waits because the resize and the deletion of old captions may need the event loop.
    QTRY_VERIFY(!caption);
    QCOMPARE(s.Captions().size(), 3);
    QWidget *price = s.Captions().at(2);
    QCOMPARE(price->x(), qRound(s.list->Columns().Items(2).XPos()));
    // The last caption ends at the window's edge. At 800 the percentage columns share 700: 490 for
    // the second, so the price starts at 590 and takes 210.
    QCOMPARE(price->x() + price->width(), 800);
}

void tst_ListViews::panelSortClicks()
{
    RichListScreen s;
    TColumnItem &nr = s.AddColumn("artnr", "Nr.", TSizeStyle::ssAbsolute, 100);
    TColumnItem &bez = s.AddColumn("bez", "Bezeichnung", TSizeStyle::ssPercent, 100);
    TColumnItem &fixed = s.AddColumn("preis", "Preis", TSizeStyle::ssAbsolute, 100);
    nr.fIsSortable = true;
    bez.fIsSortable = true;
    bez.fsortasc = true;
    s.panel->SetRichListView(s.list);
    s.Show();
    QList<TColumnItem *> events;
    s.panel->OnSortEvent = [&](TColumnItem *c) {
        events.append(c);
    };
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, s.panel->DrawArrow(nullptr, QRectF()));
    const auto click = [&](int index) {
        // Looked up again for each click, since a rebuild of the panel would leave an earlier
        // pointer dangling.
        QWidget *caption = s.Captions().at(index);
        QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
    };
    click(0);
    QCOMPARE(s.panel->SortColumn(), &nr);
    QVERIFY(!nr.fsortasc); // becoming the sort column keeps the direction
    click(0);
    // Only a click on the column that is already the sort column turns its direction round.
    QVERIFY(nr.fsortasc);
    click(1);
    QCOMPARE(s.panel->SortColumn(), &bez);
    // Each column keeps its own direction: bez starts ascending as set above, and nr is still
    // ascending after losing the sort.
    QVERIFY(bez.fsortasc);
    QVERIFY(nr.fsortasc);
    click(2); // not sortable
    QCOMPARE(s.panel->SortColumn(), &bez);
    // One event per accepted click; the click on the column that is not sortable leaves neither an
    // event nor a change of sort column.
    QCOMPARE(events, (QList<TColumnItem *>{&nr, &nr, &bez}));
    Q_UNUSED(fixed);
    s.panel->ResetSort();
    QCOMPARE(s.panel->SortColumn(), nullptr);
}

void tst_ListViews::picture()
{
    auto table = ArticleTable(40);
    RichListScreen s;
    s.AddColumn("artnr", "Nr.", TSizeStyle::ssAbsolute, 90);
    TColumnItem &bez = s.AddColumn("bez", "Bezeichnung", TSizeStyle::ssPercent, 60);
    s.AddColumn("preis", "Preis", TSizeStyle::ssPercent, 20).fIsNumber = true;
    s.AddColumn("bestand", "Bestand", TSizeStyle::ssPercent, 20).fIsNumber = true;
    bez.fIsSortable = true;
    s.list->SetShowGridLines(true);
    s.panel->SetRichListView(s.list);
    s.list->Fill(*table, true);
    s.list->SetCurrentPage(1);
    // Appends the extra item below the 40 records, so the second picture, taken at the bottom,
    // includes it.
    s.list->SetAllLoaded(false);
    s.Show(640, 480);
    s.panel->ClickX(1);
    s.list->setCurrentIndex(s.list->model()->index(1, 0));
    GrabIfAsked(&s.screen, QStringLiteral("richlistview"));
    s.list->scrollToBottom();
    GrabIfAsked(&s.screen, QStringLiteral("richlistview-end"));
}

// As with any Q_OBJECT class defined in a .cpp, the moc include has to stay below the class.
VELKORA_TEST_MAIN(tst_ListViews)
#include "tst_ListViews.moc"
