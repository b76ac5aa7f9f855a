/*
 * Qt Test cases for widget helpers that walk object trees up and down, look up combo box items by
 * their data, join selected list entries, host a frame on a list item, place a button caption and
 * tell small screens from large ones. The tree tests build named objects and record the names
 * passed to a callback, so comparing string lists checks the visited set and its order together.
 * Slots ending in _data fill a table; Qt Test runs the slot of the same name once per row, and
 * QFETCH reads the columns. The class has no fields, so the cases share no state through it.
 */
#include "gui/framework/HelperControls.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Passing the parent to the constructor also fixes the place among the siblings, because QObject
// appends children in creation order. The expected visiting orders below rest on that.
QObject *Named(QObject *parent, const char *name)
{
    auto *o = new QObject(parent); // owned by parent
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

// T needs a constructor that takes just the parent widget.
template<class T>
T *NamedWidget(QWidget *parent, const char *name)
{
    auto *w = new T(parent); // owned by parent
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

class tst_HelperControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getClosestComponent()
    {
        // Builds the chain outer > inner > plain > button. Only outer lives on the stack; its
        // destructor deletes the rest.
        QFrame outer;
        outer.setObjectName("outer");
        auto *inner = NamedWidget<QFrame>(&outer, "inner");
        auto *plain = NamedWidget<QWidget>(inner, "plain");
        auto *button = NamedWidget<QPushButton>(plain, "button");

        // Collects into a list rather than a single string, so no callback, one callback and
        // several callbacks give different results.
        auto closest = [](QObject *start, const QMetaObject &cls) {
            QStringList seen;
            THelperControls::GetClosestComponent(
                    start, [&](QObject *o) { seen << o->objectName(); }, cls);
            return seen;
        };
        // The walk from button passes plain, which is a QWidget but no QFrame, and stops at inner.
        // It must not go on to outer, although that matches as well.
        QCOMPARE(closest(button, QFrame::staticMetaObject), QStringList{"inner"});
        QCOMPARE(closest(inner, QFrame::staticMetaObject), QStringList{"outer"});
        // A derived class matches too, so inner and outer would also qualify here; plain wins
        // because it is nearest.
        QCOMPARE(closest(button, QWidget::staticMetaObject), QStringList{"plain"});
        QCOMPARE(closest(&outer, QFrame::staticMetaObject), QStringList{});
        // The start itself does not count.
        QCOMPARE(closest(button, QPushButton::staticMetaObject), QStringList{});
        // A null start is expected to end without a callback.
        QCOMPARE(closest(nullptr, QFrame::staticMetaObject), QStringList{});
    }

    void searchComponentVisitsChildrenFirst_data()
    {
        QTest::addColumn<bool>("excludeTimers");
        QTest::addColumn<QStringList>("order");
        // Children come before their parent and siblings in creation order: a1 and a2, then a,
        // then b1 and b, then c, and root last.
        QTest::newRow("all") << false << QStringList{"a1", "a2", "a", "b1", "b", "c", "root"};
        QTest::newRow("timers excluded with their children")
                << true << QStringList{"a1", "a2", "a", "c", "root"};
    }

    void searchComponentVisitsChildrenFirst()
    {
        // The QFETCH types and names have to match the columns added in the _data slot, or the
        // test aborts.
        QFETCH(bool, excludeTimers);
        QFETCH(QStringList, order);
        QObject root;
        root.setObjectName("root");
        QObject *a = Named(&root, "a");
        Named(a, "a1");
        Named(a, "a2");
        // b is the only QTimer in the tree. Its child b1 is a plain QObject, so b1 missing from
        // the second row shows that the whole branch is skipped, not just the timer.
        auto *b = new QTimer(&root); // owned by root
        b->setObjectName("b");
        Named(b, "b1");
        Named(&root, "c");

        QStringList seen;
        THelperControls::SearchComponent(
                &root, [&](QObject *o) { seen << o->objectName(); },
                excludeTimers ? &QTimer::staticMetaObject : nullptr);
        QCOMPARE(seen, order);

        // Without clearing, the names from the first search would still be there and the check for
        // an empty list after a null root would fail.
        seen.clear();
        THelperControls::SearchComponent(nullptr, [&](QObject *o) { seen << o->objectName(); });
        QVERIFY(seen.isEmpty());
    }

    // Only widgets are visited; an excluded widget class hides its whole subtree.
    void searchControl()
    {
        QWidget root;
        root.setObjectName("root");
        auto *box = NamedWidget<QGroupBox>(&root, "box");
        NamedWidget<QLabel>(box, "inBox");
        NamedWidget<QLabel>(&root, "label");
        (new QTimer(&root))->setObjectName("timer"); // owned by root

        // The timer is a child of root too, but it is no QWidget and so must not appear in the
        // list.
        QStringList seen;
        THelperControls::SearchControl(&root, [&](QWidget *w) { seen << w->objectName(); });
        QCOMPARE(seen, (QStringList{"inBox", "box", "label", "root"}));

        seen.clear();
        // QLabel is not the excluded class, so label stays. inBox is also a QLabel and disappears
        // only because it sits inside the excluded box.
        THelperControls::SearchControl(
                &root, [&](QWidget *w) { seen << w->objectName(); }, &QGroupBox::staticMetaObject);
        QCOMPARE(seen, (QStringList{"label", "root"}));
    }

    void comboDataSlot_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("found");
        // The index column serves two checks: the result of the lookup and the combo's current
        // index after selecting. For values not found it is 3, the value both start with, so a
        // failed call must leave them alone.
        QTest::addColumn<int>("index");
        // The value 5 is stored at indexes 0 and 2, and the later one is expected.
        QTest::newRow("last of two equal wins") << 5 << true << 2;
        QTest::newRow("single") << 7 << true << 1;
        QTest::newRow("missing") << 9 << false << 3;
        // Item "d" has an invalid QVariant, whose toInt() gives 0. A search comparing only the
        // converted numbers would report a match at index 3, so the found flag is what tells the
        // cases apart here.
        QTest::newRow("item without data is no 0") << 0 << false << 3;
    }

    void comboDataSlot()
    {
        QFETCH(int, value);
        QFETCH(bool, found);
        QFETCH(int, index);
        QComboBox combo;
        combo.addItem("a", 5);
        combo.addItem("b", 7);
        combo.addItem("c", 5);
        combo.addItem("d");
        // Starts on "d", an index that no successful row expects, so each successful selection is
        // a visible change.
        combo.setCurrentIndex(3);

        int result = 3;
        QCOMPARE(THelperControls::TryGetItemIndexByVal(&combo, value, result), found);
        QCOMPARE(result, index);
        QCOMPARE(THelperControls::TrySelectItemByVal(&combo, value), found);
        QCOMPARE(combo.currentIndex(), index);
    }

    void selectedToString()
    {
        QListWidget list;
        // In this mode selections add up. With single selection, selecting row 0 below would drop
        // row 2.
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        for (int v : {10, 20, 30}) {
            auto *item = new QListWidgetItem(QString::number(v), &list); // owned by list
            item->setData(Qt::UserRole, v);
        }
        // No selection gives an empty string, without a stray separator.
        QCOMPARE(THelperStrings::SelectedToString(&list, ";"), QString());
        // Row 2 is selected before row 0, yet "10;30" is expected: the text follows the row order,
        // not the order of selecting.
        list.item(2)->setSelected(true);
        list.item(0)->setSelected(true);
        QCOMPARE(THelperStrings::SelectedToString(&list, ";"), QStringLiteral("10;30"));
        QCOMPARE(THelperStrings::SelectedToString(&list, ", "), QStringLiteral("10, 30"));
    }

    // The second call finds the frame of the first instead of stacking a new one on the item.
    void frame2ItemKeepsOneFramePerItem()
    {
        QListWidget list;
        auto *item = new QListWidgetItem(&list); // owned by list
        int created = 0;
        // Counts its calls, so the test can tell a reused frame from a newly made one. The
        // unique_ptr hands ownership to the caller.
        auto factory = [&] {
            ++created;
            auto frame = std::make_unique<QFrame>();
            frame->setObjectName("TKundeFr");
            return frame;
        };
        QWidget *first = nullptr;
        THelperControls::Frame2Item(item, factory, [&](QWidget *f) { first = f; });
        QVERIFY(first);
        QCOMPARE(created, 1);
        // The factory named the frame "TKundeFr"; Frame2Item is expected to clear that name.
        QVERIFY(first->objectName().isEmpty());
        // The frame is not set on the item directly but sits in a container widget. The
        // container's fixed object name and its margin of one pixel at the bottom are compared
        // exactly, so changing either in the helper breaks this test.
        QWidget *container = list.itemWidget(item);
        QCOMPARE(container->objectName(), QStringLiteral("{B4BF1BC9-CA99-4C95-A07B-C60D663921B1}"));
        QCOMPARE(first->parentWidget(), container);
        QCOMPARE(container->layout()->contentsMargins(), QMargins(0, 0, 0, 1));

        QWidget *second = nullptr;
        // The callback must run on a reused frame as well, otherwise second would stay null.
        THelperControls::Frame2Item(item, factory, [&](QWidget *f) { second = f; });
        QCOMPARE(created, 1);
        QCOMPARE(second, first);
        // The callback may be left out; the factory must still not run again.
        THelperControls::Frame2Item(item, factory);
        QCOMPARE(created, 1);
    }

    void imageButtonCaptionPos_data()
    {
        // The flags travel through the table as int and are cast back to Qt::Alignment when the
        // image label is set up.
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<bool>("moved");
        // Only the centred image leads to a moved caption. The four single edges raise an error
        // instead.
        QTest::newRow("centre") << int(Qt::AlignCenter) << true << false << true;
        QTest::newRow("top") << int(Qt::AlignTop) << true << true << false;
        QTest::newRow("left") << int(Qt::AlignLeft) << true << true << false;
        QTest::newRow("right") << int(Qt::AlignRight) << true << true << false;
        QTest::newRow("bottom") << int(Qt::AlignBottom) << true << true << false;
        // The combined flags equal none of the single values, so neither an error nor a move is
        // expected.
        QTest::newRow("other") << int(Qt::AlignTop | Qt::AlignLeft) << true << false << false;
        // Without a label carrying a pixmap the caption stays where it is, even though the
        // alignment column says centre.
        QTest::newRow("no image") << int(Qt::AlignCenter) << false << false << false;
    }

    void imageButtonCaptionPos()
    {
        QFETCH(int, alignment);
        QFETCH(bool, withImage);
        QFETCH(bool, raises);
        QFETCH(bool, moved);
        QPushButton button;
        // The button is never shown, so this explicit size is the one the caption rectangle below
        // is derived from.
        button.resize(120, 80);
        if (withImage) {
            auto *image = new QLabel(&button); // owned by button
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::red);
            image->setPixmap(pixmap);
            image->setAlignment(Qt::Alignment(alignment));
        }
        auto *caption = new QLabel("Kunde", &button); // owned by button
        caption->setGeometry(5, 5, 50, 20);
        // Taken before the call so that the rows without a move can prove the caption was left
        // untouched.
        const QRect before = caption->geometry();

        if (raises) {
            try {
                THelperStyles::ImageButtonCaptionPos(&button);
                QFAIL("no error");
            } catch (const Exception &e) {
                QCOMPARE(e.Message(), QStringLiteral("not implemented yet !"));
            }
        } else {
            THelperStyles::ImageButtonCaptionPos(&button);
        }
        if (moved) {
            // The caption takes the full width of 120 and ends flush with the bottom of the
            // button: 66 + 14 = 80.
            QCOMPARE(caption->geometry(), QRect(0, 66, 120, 14));
            QCOMPARE(caption->font().pointSize(), 11);
            QCOMPARE(caption->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
        } else {
            QCOMPARE(caption->geometry(), before);
        }
    }

    void isSmallDevice_data()
    {
        QTest::addColumn<QSize>("screen");
        // A screen counts as small as soon as either side is below 768, whatever the orientation:
        // 1024 x 767 and 767 x 1024 are both small, while 768 x 768 is not.
        QTest::addColumn<bool>("small");
        QTest::newRow("tablet landscape") << QSize(1024, 768) << false;
        QTest::newRow("one pixel too low") << QSize(1024, 767) << true;
        QTest::newRow("one pixel too narrow") << QSize(767, 1024) << true;
        QTest::newRow("square limit") << QSize(768, 768) << false;
        QTest::newRow("phone") << QSize(412, 915) << true;
    }

    void isSmallDevice()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, small);
        QCOMPARE(THelperDevice::IsSmallDevice(screen), small);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that the Q_OBJECT members would have no definitions at link time.
VELKORA_TEST_MAIN(tst_HelperControls)
#include "tst_HelperControls.moc"
