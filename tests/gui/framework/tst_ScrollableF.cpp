/*
 * Exercises how a form keeps the focused field visible above the on-screen keyboard. KeyboardWorld
 * builds the form and reports shown and hidden rectangles to the TVirtualKeyboard instance, so no
 * real keyboard is involved. Two reactions are covered: with SetMoveWhenVK the field itself slides
 * up and returns to its layout place, while a registered scroll box scrolls its content. Show must
 * come before ShowKeyboard, because the offset is worked out for the focused control. Slides take
 * time, so their positions are awaited with the QTRY macros, whereas scroll values are compared at
 * once.
 */
#include "gui/framework/ControlMover.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/VirtualKeyboard.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kFormHeight = 600;
constexpr int kKeyboardHeight = 250;
// 600 - 250 = 350, in form coordinates.
constexpr int kKeyboardTop = kFormHeight - kKeyboardHeight;
constexpr int kEditHeight = 30;

// Global because a Qt message handler is a plain function pointer and cannot capture anything.
QStringList gScrollDebugLines;

// While this is installed, messages of other types are dropped, so it should stay in place only
// briefly.
void CollectScrollDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        gScrollDebugLines << text;
}

// A form 800 x 600 that fills the work area: a spacer of the given height, then a field, then
// the rest. The keyboard is 250 high at the bottom, so its top is at 350.
class KeyboardWorld
{
public:
    explicit KeyboardWorld(int fieldTop, bool memo = false)
    {
        // The keyboard object is shared by all cases; the destructor sets the height back to 0 for
        // the next one.
        TVirtualKeyboard::Instance()->SetWorkAreaHeight(kFormHeight);
        form.resize(800, kFormHeight);
        layout = new QVBoxLayout(&form);
        // Without margins and spacing the field's y equals fieldTop exactly, which the position
        // checks rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *spacer = new QWidget(&form);
        spacer->setFixedHeight(fieldTop);
        layout->addWidget(spacer);
        if (memo) {
            auto *edit = new QPlainTextEdit(&form);
            edit->setFixedHeight(200);
            field = edit;
        } else {
            field = new QLineEdit(&form);
            field->setFixedHeight(kEditHeight);
        }
        layout->addWidget(field);
        // The stretch is the third layout item after spacer and field, and InLayout counts on
        // that.
        layout->addStretch(1);
    }
    ~KeyboardWorld() { TVirtualKeyboard::Instance()->SetWorkAreaHeight(0); }

    // Returns false if the window does not become active or the focus ends up elsewhere, so a test
    // fails here rather than with a puzzling offset later. Without an argument the world's own
    // field gets the focus.
    bool Show(QWidget *focus = nullptr)
    {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        focus = focus ? focus : field.data();
        focus->setFocus();
        return QApplication::focusWidget() == focus;
    }
    // Global coordinates, as for a keyboard on the screen. Call it after Show, since the form's
    // position enters the result.
    QRect Keyboard(int height = kKeyboardHeight) const
    {
        return QRect(form.mapToGlobal(QPoint(0, kFormHeight - height)), QSize(800, height));
    }
    void ShowKeyboard(int height = kKeyboardHeight)
    {
        TVirtualKeyboard::Instance()->ReportShown(Keyboard(height));
    }
    void HideKeyboard() { TVirtualKeyboard::Instance()->ReportHidden(Keyboard()); }
    // Whether the field has its place in the layout again and no placeholder is left.
    bool InLayout() const
    {
        // Index 1 is between spacer and stretch. The stretch is no widget, so the form has two
        // direct child widgets; a leftover placeholder would make three.
        return layout->indexOf(field) == 1 && layout->count() == 3
               && form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size() == 2;
    }

    TScrollableF form;
    QVBoxLayout *layout;
    // A QPointer because one case deletes the field while it is moved.
    QPointer<QWidget> field;
};

} // namespace

class tst_ScrollableF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusedFieldEndsAboveTheKeyboard_data()
    {
        QTest::addColumn<int>("fieldTop");
        QTest::addColumn<int>("offset");
        // The field must end 2 above the keyboard: 400 + 30 + 2 - 350 = 82.
        QTest::newRow("under the keyboard") << 400 << 400 + kEditHeight + 2 - kKeyboardTop;
        // The limit case: the top is 350 - 30 - 2 = 318, so the bottom at 348 already leaves the
        // gap of 2 and nothing moves.
        QTest::newRow("bottom 2 above the keyboard") << kKeyboardTop - kEditHeight - 2 << 0;
        QTest::newRow("far above") << 100 << 0;
    }
    void focusedFieldEndsAboveTheKeyboard()
    {
        QFETCH(int, fieldTop);
        QFETCH(int, offset);
        KeyboardWorld world(fieldTop);
        world.form.SetMoveWhenVK(true);
        QVERIFY(world.Show());
        QCOMPARE(world.field->y(), fieldTop);
        TControlMover *mover = world.form.ControlMover();
        // The offset can be asked for with a given rectangle before any keyboard is reported, and
        // asking does not move the field.
        QCOMPARE(mover->GetFocusedControlOffset(world.Keyboard()), offset);

        world.ShowKeyboard();
        QCOMPARE(mover->MovedControl(), world.field.data());
        // With a top of 400 the field slides to 400 - 82 = 318, and 318 + 30 + 2 gives the
        // keyboard top of 350.
        QTRY_COMPARE(world.field->y(), fieldTop - offset);
        if (offset > 0)
            QCOMPARE(world.field->y() + kEditHeight + 2, kKeyboardTop);

        world.HideKeyboard();
        QTRY_COMPARE(world.field->y(), fieldTop);
        QTRY_VERIFY(world.InLayout());
        // The layout places it as before.
        world.form.resize(800, kFormHeight + 1);
        // Changing the height by one and back forces new layout passes, which would expose a field
        // no longer managed by the layout.
        world.form.resize(800, kFormHeight);
        QTRY_COMPARE(world.field->y(), fieldTop);
    }

    void memoCountsItsCaret()
    {
        KeyboardWorld world(300, true);
        world.form.SetMoveWhenVK(true);
        QVERIFY(world.Show());
        auto *memo = static_cast<QPlainTextEdit *>(world.field.data());
        const QRect caret = memo->cursorRect();
        // cursorRect() is relative to the viewport, so the viewport's place in the memo and the
        // memo's top of 300 are added.
        const int caretTop = 300 + memo->viewport()->y() + caret.top();
        const int offset = world.form.ControlMover()->GetFocusedControlOffset(world.Keyboard(300));
        // The keyboard is 300 high here, so its top is at 300. The caret's bottom plus 4 and the
        // usual gap of 2 has to stay above that, while the memo's full height would give 500 + 2 -
        // 300 = 202.
        QCOMPARE(offset, caretTop + caret.height() + 4 + 2 - (kFormHeight - 300));
        // The box's own bottom (500) would ask for much more.
        QVERIFY(offset < 500 + 2 - (kFormHeight - 300));
    }

    void withoutMoveWhenVKOnlyTheKeyboardIsRecorded()
    {
        KeyboardWorld world(400);
        QVERIFY(world.Show());
        // No keyboard has been reported yet, so the height is still 0.
        QCOMPARE(world.form.GetKBHeight(), 0.0f);
        world.ShowKeyboard();
        QVERIFY(world.form.ControlMover()->VKVisible());
        QVERIFY(world.form.ControlMover()->MovedControl() == nullptr);
        QCOMPARE(world.form.GetKBHeight(), float(kKeyboardHeight));
        // Waits twice the length of a slide, so an unwanted move would have happened by now.
        QTest::qWait(2 * TControlMover::kSlideMs);
        QCOMPARE(world.field->y(), 400);
        world.HideKeyboard();
        QVERIFY(!world.form.ControlMover()->VKVisible());
        // The last height is kept after hiding; visibility is tracked separately by VKVisible.
        QCOMPARE(world.form.GetKBHeight(), float(kKeyboardHeight));
        QVERIFY(world.InLayout());
    }

    // The keyboard reports again while it grows: hiding still brings the field all the way back.
    void repeatedReportsKeepTheFirstPlace()
    {
        KeyboardWorld world(400);
        world.form.SetMoveWhenVK(true);
        QVERIFY(world.Show());
        world.ShowKeyboard(200);
        // A keyboard 200 high has its top at 400, so the offset is 400 + 30 + 2 - 400 = 32 and the
        // field goes to 368.
        QTRY_COMPARE(world.field->y(), 400 - (400 + kEditHeight + 2 - (kFormHeight - 200)));
        world.ShowKeyboard(kKeyboardHeight);
        // The second report brings it to 318. Hiding must then return it to 400 and not to 368,
        // where it stood when that report came.
        QTRY_COMPARE(world.field->y(), kKeyboardTop - kEditHeight - 2);
        world.HideKeyboard();
        QTRY_COMPARE(world.field->y(), 400);
        QTRY_VERIFY(world.InLayout());
    }

    void fieldDestroyedWhileMovedIsNotTouched()
    {
        KeyboardWorld world(400);
        world.form.SetMoveWhenVK(true);
        QVERIFY(world.Show());
        world.ShowKeyboard();
        QVERIFY(world.form.ControlMover()->MovedControl() != nullptr);
        // Deletes the field while the mover still refers to it. MovedControl must turn null by
        // itself, and the later hide must cope with having nothing to put back.
        delete world.field.data();
        QVERIFY(world.form.ControlMover()->MovedControl() == nullptr);
        world.HideKeyboard();
        QTest::qWait(2 * TControlMover::kSlideMs);
        // Its placeholder is gone too: only the spacer and the stretch are left.
        QCOMPARE(world.layout->count(), 2);
        // The one remaining child widget is the spacer; the stretch is not a widget.
        QCOMPARE(world.form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1);
    }

    void registryKeepsFirstRegistrationAndForgetsFreedObjects()
    {
        TScrollableF form;
        auto *owner = new QObject;
        QScrollArea first(&form);
        QScrollArea second(&form);
        form.RegisterScrollable(owner, &first, nullptr);
        // Entries are kept per owner, so a second scroll box for the same owner does not raise the
        // count.
        form.RegisterScrollable(owner, &second, nullptr);
        QCOMPARE(form.RegisteredCount(), 1);
        QVERIFY(form.IsRegistered(owner));
        // Destroying the owner is enough to drop the entry; nobody has to unregister it.
        delete owner;
        QCOMPARE(form.RegisteredCount(), 0);
    }

    void focusChangeWithoutKeyboardRestoresEveryScrollBox()
    {
        KeyboardWorld world(100);
        auto *boxes = new QWidget(&world.form);
        world.layout->addWidget(boxes);
        QObject a, b;
        QList<QScrollArea *> areas;
        for (QObject *owner : {&a, &b}) {
            auto *area = new QScrollArea(boxes);
            auto *content = new QWidget;
            // A content of 1000 in a box 100 high gives the scroll bar enough range for the value
            // 50 set below.
            content->setMinimumHeight(1000);
            area->setWidget(content);
            area->setFixedHeight(100);
            area->setWidgetResizable(true);
            world.form.RegisterScrollable(owner, area, content);
            areas << area;
        }
        QVERIFY(world.Show());
        for (QScrollArea *area : areas)
            area->verticalScrollBar()->setValue(50);
        gScrollDebugLines.clear();
        // Installed only around the focus change, so the collected lines come from that one step.
        QtMessageHandler previous = qInstallMessageHandler(CollectScrollDebug);
        world.field->clearFocus();
        qInstallMessageHandler(previous);
        // Expects one debug line per registered box. The wording is part of the check, so changing
        // the message in the form breaks this test.
        QCOMPARE(gScrollDebugLines.filter(QStringLiteral("Scroll: restore pos")).size(), 2);
        for (QScrollArea *area : areas) {
            QCOMPARE(area->verticalScrollBar()->value(), 0);
            QVERIFY(area->widgetResizable());
        }
    }

    void keyboardScrollsAFocusedFieldIntoView()
    {
        // A popup frame's scroll box from 50 to 550 with a field far down in its content.
        KeyboardWorld world(0);
        // Hidden, the default field takes no room in the layout and does not shift the scroll box.
        world.field->hide();
        auto *area = new QScrollArea(&world.form);
        area->setFixedHeight(500);
        world.layout->insertWidget(0, area);
        // Inserted at index 0 after the area, so it pushes the box down to start at 50.
        world.layout->insertSpacing(0, 50);
        auto *content = new QWidget;
        auto *contentLayout = new QVBoxLayout(content);
        // Puts the field at least 400 down in the content, thus at 450 or lower in the form, below
        // the keyboard top of 350.
        contentLayout->addSpacing(400);
        auto *edit = new QLineEdit(content);
        edit->setFixedHeight(kEditHeight);
        contentLayout->addWidget(edit);
        contentLayout->addStretch(1);
        area->setWidget(content);
        area->setWidgetResizable(true);
        QObject owner;
        world.form.RegisterScrollable(&owner, area, content);
        // Focus goes to the field inside the scroll box, not to the world's own field.
        QVERIFY(world.Show(edit));

        world.ShowKeyboard();
        QVERIFY(world.form.NeedOffset());
        QVERIFY(area->verticalScrollBar()->value() > 0);
        const int bottom = edit->mapTo(&world.form, QPoint(0, 0)).y() + edit->height();
        // The scrolled field ends exactly at the keyboard top, without the gap of 2 that the
        // sliding field keeps.
        QCOMPARE(bottom, kKeyboardTop);
        // The content became tall enough to scroll that far.
        QVERIFY(content->height() >= 2 * kFormHeight - kKeyboardTop);

        // Hiding must undo all of it: no offset needed, scroll position back at 0 and the content
        // resizable again.
        world.HideKeyboard();
        QVERIFY(!world.form.NeedOffset());
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QVERIFY(area->widgetResizable());
    }
};

VELKORA_TEST_MAIN(tst_ScrollableF)
#include "tst_ScrollableF.moc"
