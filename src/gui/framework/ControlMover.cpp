/*
 * Lifts a control above the on-screen keyboard and brings it back afterwards. A keyboard report
 * asks the form's handler which control to move, takes that control out of its layout and slides
 * it up; the hide report slides it down, and the end of that slide returns it to the layout.
 * FSaveProps.Control is set only while the control is up, whereas fdetached stays set until the
 * control is back in place, so the two differ during the slide down.
 */
#include "gui/framework/ControlMover.h"

#include "gui/framework/ScrollableF.h"
#include "gui/framework/VirtualKeyboard.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextEdit>

TControlMover::TControlMover(TScrollableF *form)
    : FForm(form)
{}

TControlMover::~TControlMover()
{
    // The form goes; a moved control gets its place back rather than floating in the parent.
    RestoreNow();
}

QWidget *TControlMover::FocusedControl() const
{
    return FForm->FocusedControl();
}

void TControlMover::FormVirtualKeyboardShown(QObject *Sender, bool, const QRect &Bounds)
{
    FVKVisible = true;
    FVKBounds = Bounds;
    QWidget *focused = FocusedControl();
    if (!focused)
        return;
    QWidget *move = nullptr;
    if (FOnGetMoveControl)
        FOnGetMoveControl(Sender, focused, move);

    // The keyboard reports again while it changes its size. The control moved already keeps
    // the place it had before the first report, so hiding brings it all the way back.
    if (!move || FSaveProps.Control != move)
        RestoreNow();
    if (!move)
        return;
    if (FSaveProps.Control != move) {
        FSaveProps.Control = move;
        // If this control was still sliding back, RestoreNow has just put it at its old place, so
        // the position saved here is the resting one and not a point on the way.
        FSaveProps.Position = move->pos();
        Detach(move);
    }
    // Siblings later in the parent's stacking order would otherwise cover the control on its way
    // up.
    move->raise();
    SlideControl();
}

void TControlMover::FormVirtualKeyboardHidden(QObject *, bool, const QRect &)
{
    FVKVisible = false;
    QWidget *control = FSaveProps.Control;
    if (!control) {
        // Nothing moved, or the moved control was destroyed: then only its placeholder is left.
        if (!fdetached)
            Reattach();
        return;
    }
    // Cleared before the slide, so a keyboard that shows again meanwhile treats the control as
    // newly moved; fdetached still holds it for Reattach.
    FSaveProps.Control = nullptr;
    Animate(control, int(FSaveProps.Position.y()));
    // Connected after Animate, which creates a new animation each time. An animation stopped
    // halfway does not emit finished, so an interrupted slide never reattaches on its own.
    QObject::connect(fanimation, &QPropertyAnimation::finished, control, [this] { Reattach(); });
}

int TControlMover::GetFocusedControlOffset(const QRect &KeyboardRect) const
{
    QWidget *focused = FocusedControl();
    if (!focused)
        return 0;
    int y = focused->mapTo(focused->window(), QPoint(0, 0)).y();
    int h = focused->height();
    // In a memo the caret counts, not the whole box; cursorRect is already scrolled.
    QRect caret;
    QWidget *viewport = nullptr;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused)) {
        caret = plain->cursorRect();
        viewport = plain->viewport();
    } else if (auto *rich = qobject_cast<QTextEdit *>(focused)) {
        caret = rich->cursorRect();
        viewport = rich->viewport();
    }
    if (viewport) {
        y += viewport->mapTo(focused, QPoint(0, 0)).y() + caret.top();
        h = caret.height() + kCaretExtra;
    }
    const int workArea = TVirtualKeyboard::Instance()->WorkAreaHeight(FForm);
    // With a work area of 800 and a keyboard 300 high, the keyboard starts at 500. A control at
    // 480 with height 40 gives 480 + 40 + 2 - 500 = 22 to move up; one that already ends above
    // gives a negative value, cut to 0.
    const int offset = y + h + kGap - (workArea - KeyboardRect.height()) + GetStatusBarHeight();
    return qMax(0, offset);
}

void TControlMover::SlideControl()
{
    QWidget *control = FSaveProps.Control;
    if (!control)
        return;
    // The offset is measured from where the focused control is now, so a repeated report adds only
    // the distance still lacking.
    Animate(control, control->y() - GetFocusedControlOffset(FVKBounds));
}

void TControlMover::Animate(QWidget *control, int toY)
{
    // Two animations on the same pos would fight each other; deleting the old one also drops its
    // finished connection.
    if (fanimation) {
        fanimation->stop();
        delete fanimation;
    }
    fanimation = new QPropertyAnimation(control, "pos", control);
    fanimation->setDuration(kSlideMs);
    fanimation->setEasingCurve(QEasingCurve::Linear);
    fanimation->setStartValue(control->pos());
    fanimation->setEndValue(QPoint(control->x(), toY));
    fanimation->start();
}

void TControlMover::Detach(QWidget *control)
{
    // Set even when there is no layout, because RestoreNow finds the control to move back through
    // it.
    fdetached = control;
    QWidget *parent = control->parentWidget();
    QLayout *layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return;
    auto *placeholder = new QWidget(parent);
    // The fixed size keeps the gap exactly as large as the control was, so its neighbours stay
    // put.
    placeholder->setFixedSize(control->size());
    const QRect geometry = control->geometry();
    QLayoutItem *old = layout->replaceWidget(control, placeholder);
    if (!old) {
        // Not managed by a layout: the control moves freely as it is.
        delete placeholder;
        return;
    }
    // replaceWidget hands the old layout item to the caller; deleting it leaves the control itself
    // alive.
    delete old;
    control->setGeometry(geometry);
    FSaveProps.Align.layout = layout;
    FSaveProps.Align.placeholder = placeholder;
}

void TControlMover::RestoreNow()
{
    if (fanimation)
        fanimation->stop();
    // Uses fdetached, not FSaveProps.Control, so a control on its way back also jumps to its
    // place.
    if (QWidget *control = fdetached)
        control->move(control->x(), int(FSaveProps.Position.y()));
    FSaveProps.Control = nullptr;
    Reattach();
}

void TControlMover::Reattach()
{
    QWidget *placeholder = FSaveProps.Align.placeholder;
    QLayout *layout = FSaveProps.Align.layout;
    QWidget *control = fdetached;
    FSaveProps.Align.placeholder = nullptr;
    FSaveProps.Align.layout = nullptr;
    fdetached = nullptr;
    if (!placeholder)
        return;
    if (layout && control) {
        if (QLayoutItem *item = layout->replaceWidget(placeholder, control))
            delete item;
    }
    // Removed even when the control or the layout is gone, or the gap would remain.
    delete placeholder;
}
