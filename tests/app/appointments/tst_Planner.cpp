#include "framework/DayNumber.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/Planner.h"
#include "support/TestMain.h"

#include <QTest>

// The planner widget on its own, offscreen at a fixed size: navigation per mode, taps, cell
// ranges, and the editing gestures with their refusable events.
class tst_Planner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigationMovesByTheMode_data();
    void navigationMovesByTheMode();
    void tapSelectsAndDragSelectsCells();
    void editingGesturesAndRefusals();
    void outsideTextIsEscaped();
    void headersFitNarrowColumns();

private:
    static double Day(int y, int m, int d) { return DayNumber::FromDate(QDate(y, m, d)); }
};

void tst_Planner::navigationMovesByTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("positions");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("next");

    QTest::newRow("day") << int(TPlannerMode::Day) << 3 << Day(2027, 1, 30) << Day(2027, 1, 31);
    QTest::newRow("multi-day by its positions")
            << int(TPlannerMode::MultiDay) << 5 << Day(2027, 1, 30) << Day(2027, 2, 4);
    QTest::newRow("multi-month by its months")
            << int(TPlannerMode::MultiMonth) << 2 << Day(2027, 1, 15) << Day(2027, 3, 1);
    QTest::newRow("day period by a month")
            << int(TPlannerMode::DayPeriod) << 5 << Day(2027, 1, 1) << Day(2027, 2, 1);
}

void tst_Planner::navigationMovesByTheMode()
{
    QFETCH(int, mode);
    QFETCH(int, positions);
    QFETCH(double, start);
    QFETCH(double, next);
    TPlanner planner;
    planner.resize(600, 500);
    planner.SetMode(TPlannerMode(mode));
    planner.SetPositionCount(positions);
    planner.SetModeStartTime(start);
    QList<double> seen;
    planner.AfterNavigate = [&](bool forward, double oldDate, double newDate) {
        seen << (forward ? 1 : -1) << oldDate << newDate;
    };
    planner.show();
    // The header's right corner is "next", its left corner "previous".
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(planner.width() - 10, 10));
    QCOMPARE(seen, (QList<double>{1, start, next}));
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(seen.mid(3), (QList<double>{-1, next, planner.ModeStartTime()}));
}

void tst_Planner::tapSelectsAndDragSelectsCells()
{
    TPlanner planner;
    planner.resize(600, 500);
    planner.SetMode(TPlannerMode::MultiDay);
    planner.SetPositionCount(2);
    const double day = Day(2027, 3, 1);
    planner.SetModeStartTime(day);
    planner.show();
    // Two overlapping items share the column; a hidden one takes no tap.
    TPlannerItem *a = planner.AddItem(day + 1.0 / 24, day + 3.0 / 24);
    TPlannerItem *b = planner.AddItem(day + 2.0 / 24, day + 4.0 / 24);
    TPlannerItem *hidden = planner.AddItem(day + 5.0 / 24, day + 6.0 / 24);
    hidden->Visible = false;
    QCOMPARE(planner.ItemRects(a).size(), size_t(1));
    QCOMPARE(planner.ItemRects(b).size(), size_t(1));
    QVERIFY(!planner.ItemRects(a).front().intersects(planner.ItemRects(b).front()));
    QVERIFY(planner.ItemRects(hidden).empty());
    TPlannerItem *tapped = nullptr;
    planner.AfterSelectItem = [&](TPlannerItem *item) {
        tapped = item;
    };
    QTest::mouseClick(&planner, Qt::LeftButton, {}, planner.ItemRects(b).front().center());
    QCOMPARE(tapped, b);
    QVERIFY(b->Selected && !a->Selected);

    // A press on empty cells of the second day, dragged two rows down: the range from the
    // first to the last cell pressed.
    QList<double> range;
    planner.OnSelectCells = [&](double start, double end) {
        range << start << end;
    };
    const QRect from = planner.CellRect(1, 2);
    const QRect to = planner.CellRect(1, 4);
    QTest::mousePress(&planner, Qt::LeftButton, {}, from.center());
    QMouseEvent move(QEvent::MouseMove, to.center(), planner.mapToGlobal(to.center()),
                     Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&planner, &move);
    QTest::mouseRelease(&planner, Qt::LeftButton, {}, to.center());
    QCOMPARE(range.size(), 2);
    QCOMPARE(range[0], planner.CellTime(1, 2));
    QCOMPARE(range[1], planner.CellTime(1, 4));
    QCOMPARE(planner.CellTime(1, 2), day + 1 + 2 * 30.0 / 1440);
}

void tst_Planner::editingGesturesAndRefusals()
{
    TPlanner planner;
    planner.resize(600, 500);
    planner.SetMode(TPlannerMode::MultiDay);
    planner.SetPositionCount(1);
    const double day = Day(2027, 3, 1);
    planner.SetModeStartTime(day);
    planner.show();
    TPlannerItem *item = planner.AddItem(day + 1.0 / 24, day + 2.0 / 24);
    item->Movable = item->Sizeable = item->Deletable = true;

    // Dragged two rows down: moved by two units, reported once.
    int moved = 0;
    planner.AfterMoveItem = [&](TPlannerItem *) {
        ++moved;
    };
    const QPoint grip = planner.ItemRects(item).front().center() - QPoint(0, 4);
    QTest::mousePress(&planner, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(0, 80), planner.mapToGlobal(grip),
                     Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&planner, &move);
    QTest::mouseRelease(&planner, Qt::LeftButton, {}, grip + QPoint(0, 80));
    QCOMPARE(moved, 1);
    QCOMPARE(item->StartTime, day + 2.0 / 24);

    // Selected, its corner cross deletes, unless the owner refuses.
    planner.ClickItem(item);
    bool allow = false;
    planner.BeforeDeleteItem = [&](TPlannerItem *, bool &a) {
        a = allow;
    };
    const QRect r = planner.ItemRects(item).front();
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(r.right() - 3, r.top() + 3));
    QCOMPARE(planner.ItemCount(), 1);
    allow = true;
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(r.right() - 3, r.top() + 3));
    QCOMPARE(planner.ItemCount(), 0);

    // The insert dialog after a selection, refusable; its "OK" adds the item.
    planner.SelectCells(0, 4, 5);
    bool open = false;
    planner.OnBeforeOpenInsertDialog = [&](bool &a) {
        a = open;
    };
    planner.OpenInsertDialog();
    QVERIFY(!planner.IsInsertDialogOpen());
    open = true;
    planner.OpenInsertDialog();
    QVERIFY(planner.IsInsertDialogOpen());
    TPlannerItem *inserted = nullptr;
    planner.AfterInsertItem = [&](TPlannerItem *i) {
        inserted = i;
    };
    planner.AcceptInsertDialog(QStringLiteral("Neu"), QStringLiteral("<b>x</b>"));
    QVERIFY(!planner.IsInsertDialogOpen());
    QVERIFY(inserted);
    QCOMPARE(inserted->StartTime, planner.CellTime(0, 4));
    QCOMPARE(inserted->EndTime, planner.CellTime(0, 6));
    QCOMPARE(inserted->Text, QStringLiteral("&lt;b&gt;x&lt;/b&gt;"));
}

void tst_Planner::outsideTextIsEscaped()
{
    QCOMPARE(TPlanner::Escape(QStringLiteral("a<br>&b")), QStringLiteral("a&lt;br&gt;&amp;b"));
}

VELKORA_TEST_MAIN(tst_Planner)
#include "tst_Planner.moc"

// A week on a phone: the weekdays and dates fit their columns in short form, a long staff name is
// cut with an ellipsis instead of clipped on both sides, and a wide column keeps the full text.
void tst_Planner::headersFitNarrowColumns()
{
    TPlanner planner;
    planner.SetMode(TPlannerMode::MultiDay);
    planner.SetPositionCount(5);
    planner.SetPositionFormat(QStringLiteral("dddd d.M.yyyy"));
    planner.SetModeStartTime(Day(2027, 7, 7));
    const QFontMetrics metrics(ComponentsStyle::HeaderFont());
    // No column is wider than the planner's width shared by its positions.
    const auto fits = [&](const QString &text) {
        const int column = planner.width() / int(planner.PositionCount());
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (metrics.horizontalAdvance(line) > column)
                return false;
        return true;
    };
    planner.resize(1024, 500);
    QCOMPARE(planner.HeaderText(0), QStringLiteral("Mittwoch 7.7.2027"));
    planner.resize(400, 500);
    QCOMPARE(planner.HeaderText(0).simplified(), QStringLiteral("Mi. 7.7."));
    for (int pos = 0; pos < 5; ++pos)
        QVERIFY2(fits(planner.HeaderText(pos)), qPrintable(planner.HeaderText(pos)));

    planner.SetMode(TPlannerMode::Day);
    planner.SetPositionCount(4);
    planner.AddResource(QStringLiteral("Monika Herrmann-Schwarzenberger"), 1);
    const QString name = planner.HeaderText(0);
    QVERIFY2(fits(name), qPrintable(name));
    QVERIFY(name.startsWith(QStringLiteral("Monika")));
    QVERIFY(name.endsWith(QChar(0x2026)));
}
