// The list picker: the default check, taps in single and multi mode, read-only lists, the buttons,
// the colour mark, the values it reads back, and its height.
#include "../components/ComponentsWorld.h"

#include "framework/Exception.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The tests share no state: each one builds its own pickers on the stack and sets callbacks that
// capture its local variables.
class tst_CustomSelFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstItemCheckedInSingleSelect();
    void tapsInSingleAndMultiMode_data();
    void tapsInSingleAndMultiMode();
    void readOnlyAndClickList();
    void allNoneAndConfirm();
    void colourMarkAndExtraKeys();
    void valuesReadBack();
    void heightAndSearch();
    void swipeToDelete_data();
    void swipeToDelete();
};

// The first item added gets a check by default, so that a single-select list has a value from the
// start. Three cases switch this off, as shown below.
void tst_CustomSelFr::firstItemCheckedInSingleSelect()
{
    TCustomSelFr single;
    single.AddItem("A", 1);
    single.AddItem("B", 2);
    QCOMPARE(single.SelectedIndexes(), QList<int>({0}));
    TCustomSelFr clicks;
    // The mere presence of the handler turns the picker into a click list, so an empty body will
    // do. It is set before AddItem, since the default check is decided while the item is added.
    clicks.OnItemClicked = [](const QVariant &) {
    };
    clicks.AddItem("A", 1);
    QVERIFY(clicks.SelectedIndexes().isEmpty());
    TCustomSelFr multi;
    multi.SetIsMultiSelectDisabled(false);
    multi.AddItem("A", 1);
    QVERIFY(multi.SelectedIndexes().isEmpty());
    // The form with extra keys runs the rule twice: its first item stays unchecked.
    TCustomSelFr extra;
    extra.AddItem("A", 1, {"kz"}, {QVariant("x")}, "Info");
    QVERIFY(extra.SelectedIndexes().isEmpty());
}

// The columns are the mode, the tapped indexes in order, and the indexes checked at the end. In
// single mode item 0 is already checked before the first tap.
void tst_CustomSelFr::tapsInSingleAndMultiMode_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("single: another item") << false << QList<int>{1} << QList<int>{1};
    // In single mode a tap on the checked item does not uncheck it, so the list keeps a value.
    QTest::newRow("single: checked item stays") << false << QList<int>{0} << QList<int>{0};
    QTest::newRow("single: twice") << false << QList<int>{2, 2} << QList<int>{2};
    QTest::newRow("multi: adds") << true << QList<int>{0, 2} << QList<int>{0, 2};
    QTest::newRow("multi: checked item unchecks") << true << QList<int>{1, 1} << QList<int>{};
}

void tst_CustomSelFr::tapsInSingleAndMultiMode()
{
    QFETCH(bool, multi);
    QFETCH(QList<int>, taps);
    QFETCH(QList<int>, checked);
    TCustomSelFr sel;
    // The mode comes before the items: in single mode item 0 would get the default check, and the
    // multi row with taps 0 and 2 would then uncheck it.
    sel.SetIsMultiSelectDisabled(!multi);
    for (int i = 0; i < 3; ++i)
        sel.AddItem(QStringLiteral("Item %1").arg(i), i * 10);
    QStringList events;
    int changes = 0;
    // Records index:value:state, with values ten times the index.
    sel.OnSingleItemSelected = [&](int index, const QVariant &value, bool on) {
        events << QStringLiteral("%1:%2:%3").arg(index).arg(value.toInt()).arg(on);
    };
    sel.OnSelChanged = [&] {
        ++changes;
    };
    for (int t : taps)
        sel.ListView1ItemClick(t);
    QCOMPARE(sel.SelectedIndexes(), checked);
    // One event of each kind per tap, even where the tap leaves the check as it was.
    QCOMPARE(events.size(), taps.size());
    QCOMPARE(changes, taps.size());
    // The last event carries the state after the tap: multi mode with taps 1, 1 ends in "1:10:0",
    // single mode with taps 2, 2 in "2:20:1".
    QCOMPARE(events.last(), QStringLiteral("%1:%2:%3")
                                    .arg(taps.last())
                                    .arg(taps.last() * 10)
                                    .arg(checked.contains(taps.last())));
}

// Read-only blocks the change of checks, so item 0 keeps its default check. A click handler still
// gets the tapped value, here 2, because reporting a click changes nothing in the list.
void tst_CustomSelFr::readOnlyAndClickList()
{
    TCustomSelFr sel;
    sel.AddItem("A", 1);
    sel.AddItem("B", 2);
    sel.SetIsReadOnly(true);
    sel.ListView1ItemClick(1);
    QCOMPARE(sel.SelectedIndexes(), QList<int>({0}));
    QVariantList clicked;
    sel.OnItemClicked = [&](const QVariant &v) {
        clicked << v;
    };
    sel.ListView1ItemClick(1);
    QCOMPARE(clicked, (QVariantList{QVariant(2)}));
    QCOMPARE(sel.SelectedIndexes(), QList<int>({0}));
}

void tst_CustomSelFr::allNoneAndConfirm()
{
    TCustomSelFr sel;
    QVERIFY(sel.IsMultiSelectDisabled());
    QVERIFY(!sel.IsSelectConfirmNeeded());
    sel.SetIsMultiSelectDisabled(false);
    sel.SetIsSelectConfirmNeeded(true);
    // isHidden is asked because the picker is not shown here: isVisible would be false for all
    // buttons. The confirm button and the all/none pair replace each other.
    QVERIFY(!sel.btnOK->isHidden());
    QVERIFY(sel.btnAlles->isHidden() && sel.btnNone->isHidden());
    sel.SetIsSelectConfirmNeeded(false);
    QVERIFY(sel.btnOK->isHidden() && !sel.btnAlles->isHidden());
    for (int i = 0; i < 3; ++i)
        sel.AddItem(QStringLiteral("Item %1").arg(i), i);
    QStringList events;
    sel.OnSingleItemSelected = [&](int index, const QVariant &, bool on) {
        events << QStringLiteral("%1:%2").arg(index).arg(on);
    };
    sel.OnSelChanged = [&] {
        events << "changed";
    };
    sel.btnAlles->click();
    QVERIFY(sel.IsAllItemsSelected());
    // One event per item in list order, then a single change event for the whole action.
    QCOMPARE(events, QStringList({"0:1", "1:1", "2:1", "changed"}));
    sel.btnNone->click();
    QVERIFY(sel.SelectedIndexes().isEmpty());
    int confirmed = 0;
    sel.OnMultiItemsSelected = [&] {
        ++confirmed;
    };
    // The button was hidden again above, but click() from code works on a hidden button.
    sel.btnOK->click();
    QCOMPARE(confirmed, 1);
}

void tst_CustomSelFr::colourMarkAndExtraKeys()
{
    TCustomSelFr sel;
    // Taken before the first colour is added, because the mark moves the text to the right.
    const qreal textX = sel.ListView1->ItemAppearance()->Object("Text").offset.x();
    QVERIFY(!sel.ListView1->ItemAppearance()->Object("Image").visible);
    // The colour is an ARGB number held in 64 bits, since 0xFFFF0000 does not fit a signed 32-bit
    // integer. The first item with a colour makes the image visible and shifts the text by 40.
    sel.AddItem("Rot", 1, {"__color", "kz"}, {QVariant(qint64(0xFFFF0000)), QVariant("r")}, "");
    QVERIFY(sel.ListView1->ItemAppearance()->Object("Image").visible);
    QCOMPARE(sel.ListView1->ItemAppearance()->Object("Text").offset.x(), textX + 40);
    const QPixmap mark = sel.ListView1->ItemData(0, "Image").value<QPixmap>();
    QCOMPARE(mark.size(), QSize(200, 200));
    QCOMPARE(mark.toImage().pixelColor(5, 5), QColor(Qt::red));
    // A second colour moves the text no further.
    sel.AddItem("Grün", 2, {"__color"}, {QVariant(qint64(0xFF00FF00))}, "");
    QCOMPARE(sel.ListView1->ItemAppearance()->Object("Text").offset.x(), textX + 40);
    // The second item has no "kz" and adds nothing; the separator also follows the last value.
    QCOMPARE(sel.GetAllSpecValuesString("kz"), QStringLiteral("r, "));
    // Two key names with one value do not match, and the assertion comes before a row is added, so
    // the count stays at 2.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, sel.AddItem("X", 3, {"a", "b"}, {QVariant(1)}, ""));
    QCOMPARE(sel.ItemsCount(), 2);
}

void tst_CustomSelFr::valuesReadBack()
{
    TCustomSelFr sel;
    sel.SetIsMultiSelectDisabled(false);
    sel.AddItem("Bosch", QVariant("B"), "Hersteller");
    sel.AddItem("Miele", QVariant("M"), "");
    sel.AddItem("Sony", QVariant("S"), "");
    // The repeated "S" does not toggle its item off again, and the results come back in list
    // order, not in the order asked for.
    QVERIFY(sel.SetSelectedStringValues({"S", "B", "S"}));
    QCOMPARE(sel.SelectedNames(), QStringList({"Bosch", "Sony"}));
    QCOMPARE(sel.SelectedStringValues(), QStringList({"B", "S"}));
    // An unknown value returns false, and the earlier checks are gone all the same.
    QVERIFY(!sel.SetSelectedStringValues({"X"}));
    QVERIFY(sel.SelectedIndexes().isEmpty());
    QCOMPARE(sel.SelectedValue(), QVariant());
    sel.SetSelectedValue("M");
    QCOMPARE(sel.SelectedIndex(), 1);
    QCOMPARE(sel.SelectedName(), QStringLiteral("Miele"));
    QCOMPARE(sel.GetAllStringValues(), QStringList({"B", "M", "S"}));

    TCustomSelFr ints;
    ints.SetIsMultiSelectDisabled(false);
    for (int i = 1; i <= 4; ++i)
        ints.AddItem(QStringLiteral("Filiale %1").arg(i), i * 2);
    // The items hold 2, 4, 6 and 8; 99 matches none of them and is passed over.
    ints.SetSelectedIntegerValues({4, 8, 99});
    QCOMPARE(ints.SelectedIntegerValues(), QList<int>({4, 8}));
    // Looks up by value, not by index: 6 belongs to the third item. A value that is not in the
    // list gives an empty string.
    QCOMPARE(ints.TextByVal(6), QStringLiteral("Filiale 3"));
    QCOMPARE(ints.TextByVal(7), QString());
    ints.SetSelectedIndexes({0, 3});
    QCOMPARE(ints.SelectedIndexes(), QList<int>({0, 3}));
    TSelectedItems items{{{"a", 3}, {"b", 5}}};
    QCOMPARE(items.Count(), 2);
    // Values takes the second part of each pair, in the same order.
    QCOMPARE(items.CreateSelectedItems()->Values, std::vector<qint32>({3, 5}));
}

void tst_CustomSelFr::heightAndSearch()
{
    TCustomSelFr sel;
    sel.SetIsMultiSelectDisabled(false);
    sel.resize(400, 600);
    sel.show();
    // The height grows by 55 per item on top of a base of 105: no items give 105, two items give
    // 55 * 3 + 50 = 215.
    QCOMPARE(sel.RealHeight(), 105);
    sel.AddItem("Bosch", 1);
    sel.AddItem("Miele", 2);
    QCOMPARE(sel.RealHeight(), 55 * 3 + 50);
    // The search ignores case and looks at the name: "mie" keeps Miele and hides the Bosch row.
    sel.editSearch->setText("mie");
    QVERIFY(sel.ListView1->isRowHidden(0));
    QVERIFY(!sel.ListView1->isRowHidden(1));
    sel.SetIsSearchVisible(false);
    QVERIFY(!sel.IsSearchVisible());
    sel.editSearch->clear();
    sel.ListView1ItemClick(1);
    QVERIFY(QTest::qWaitForWindowExposed(&sel));
    PaintNow(sel.ListView1);
    GrabIfAsked(&sel, QStringLiteral("customselfr"));
}

// Each row is one drag: whether deleting is allowed, how far the pointer moves, and whether the
// delete button should appear.
void tst_CustomSelFr::swipeToDelete_data()
{
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QPoint>("move"); // from the right half of the second row
    QTest::addColumn<bool>("offered");
    // A few pixels of vertical drift are tolerated.
    QTest::newRow("swipe left") << true << QPoint(-120, 4) << true;
    QTest::newRow("too short") << true << QPoint(-30, 0) << false;
    // Far enough to the left, but 60 down outweighs 50 across.
    QTest::newRow("mostly vertical: a scroll") << true << QPoint(-50, 60) << false;
    QTest::newRow("to the right") << true << QPoint(120, 0) << false;
    QTest::newRow("not allowed") << false << QPoint(-120, 0) << false;
}

void tst_CustomSelFr::swipeToDelete()
{
    QFETCH(bool, allow);
    QFETCH(QPoint, move);
    QFETCH(bool, offered);
    TCustomSelFr sel;
    sel.SetIsMultiSelectDisabled(false);
    sel.SetIsSearchVisible(false);
    sel.SetAllowDelete(allow);
    sel.resize(400, 400);
    for (const char *name : {"Bosch", "Miele", "Siemens"})
        sel.AddItem(name, name);
    int deleted = 0;
    sel.OnItemDeleted = [&] {
        ++deleted;
    };
    sel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sel));
    QWidget *viewport = sel.ListView1->viewport();
    const QRect row = sel.ListView1->visualRect(sel.ListView1->model()->index(1, 0));
    // 150 pixels in from the right edge, which leaves room for the drags of 120 in either
    // direction inside the 400 pixel wide picker.
    const QPoint start(row.right() - 150, row.center().y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The drag goes in two steps, as a finger would: first half the way, then the whole.
    QTest::mouseMove(viewport, start + move / 2);
    QTest::mouseMove(viewport, start + move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + move);
    // The button is a child of the viewport and is found by its object name. It may not exist when
    // no swipe was accepted, so the pointer is tested before isVisible.
    QPushButton *button = viewport->findChild<QPushButton *>("btnSwipeDelete");
    const bool shown = button && button->isVisible();
    QCOMPARE(shown, offered);
    // The swipe is no tap: no item changed its check.
    QVERIFY(sel.SelectedIndexes().isEmpty() || !offered);
    if (!offered)
        return;
    GrabIfAsked(&sel, QStringLiteral("customselfr-swipe"));
    QVERIFY(button->geometry().intersects(row));
    QVERIFY(button->height() >= 48);
    // A tap beside the button only puts it away.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, row.center().y()));
    // Putting the button away uses up the tap: the row beneath it is not checked and nothing is
    // deleted.
    QVERIFY(!button->isVisible());
    QVERIFY(sel.SelectedIndexes().isEmpty());
    QCOMPARE(sel.ItemsCount(), 3);
    // Swiped again and tapped: the row goes.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + move);
    // The pointer found above is still good, because the second swipe shows the same button again.
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // The swiped row was index 1, so Miele goes and its neighbours keep their order; OnItemDeleted
    // fires once.
    QCOMPARE(sel.GetAllStringValues(), QStringList({"Bosch", "Siemens"}));
    QCOMPARE(deleted, 1);
    QVERIFY(!button->isVisible());
}

VELKORA_TEST_MAIN(tst_CustomSelFr)
#include "tst_CustomSelFr.moc"
