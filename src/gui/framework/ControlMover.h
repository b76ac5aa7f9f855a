#pragma once

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QLayout;
class QPropertyAnimation;
class TScrollableF;

// What the mover remembers of the control it moved. Align is the control's place in its
// parent's layout: while the control is moved, a placeholder of its size holds that place, so
// the layout neither moves the control back nor closes the gap.
struct TSaveProperties
{
    QPointer<QWidget> Control; // not owned; null once the control is destroyed
    struct
    {
        QPointer<QLayout> layout;      // the layout the control was taken out of; not owned
        QPointer<QWidget> placeholder; // owned by the layout's widget, freed on restore
    } Align;
    QPointF Position; // only y is used
};

// Asks the form which control to move above the keyboard; MoveControl left null moves nothing.
using TGetMoveControlEvent
        = std::function<void(QObject *Sender, QWidget *FocusedControl, QWidget *&MoveControl)>;

// Slides the focused control of a form up above the on-screen keyboard while the keyboard shows
// and back when it hides. It holds the moved control through a guarded pointer: a control
// destroyed while moved is never touched again.
//
// Owned by its form (TScrollableF), which hands it the keyboard reports. GUI thread only.
class TControlMover
{
public:
    static constexpr int kSlideMs = 100;
    // Space kept between the bottom of the control (or caret) and the top of the keyboard.
    static constexpr int kGap = 2;
    // Added below a memo's caret.
    static constexpr int kCaretExtra = 4;

    explicit TControlMover(TScrollableF *form);
    ~TControlMover();

    void FormVirtualKeyboardShown(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);
    void FormVirtualKeyboardHidden(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);

    // The form's focused control, or null.
    QWidget *FocusedControl() const;
    // How far the focused control must move up so that its bottom (a memo: its caret's) ends
    // kGap above the keyboard; never negative.
    int GetFocusedControlOffset(const QRect &KeyboardRect) const;
    // Moves the saved control up by the offset for the last keyboard, animated.
    void SlideControl();
    float GetVKHeight() const { return float(FVKBounds.height()); }
    bool VKVisible() const { return FVKVisible; }
    QRect VKBounds() const { return FVKBounds; }
    // The control moved now, or null.
    QWidget *MovedControl() const { return FSaveProps.Control; }

    TGetMoveControlEvent OnGetMoveControl() const { return FOnGetMoveControl; }
    void SetOnGetMoveControl(TGetMoveControlEvent handler)
    {
        FOnGetMoveControl = std::move(handler);
    }

private:
    static int GetStatusBarHeight() { return 0; }
    void Animate(QWidget *control, int toY);
    // Takes the control out of its layout, leaving a placeholder in its place.
    void Detach(QWidget *control);
    // Puts a moved control back at its saved place at once and forgets it.
    void RestoreNow();
    // Puts the control back into its layout; removes the placeholder in any case.
    void Reattach();

    TScrollableF *FForm; // not owned
    TSaveProperties FSaveProps;
    QRect FVKBounds;
    bool FVKVisible = false;
    TGetMoveControlEvent FOnGetMoveControl;
    // The control out of its layout: the moved one, or the one sliding back after the keyboard
    // hid. Its placeholder is FSaveProps.Align.placeholder.
    QPointer<QWidget> fdetached;
    QPointer<QPropertyAnimation> fanimation; // a child of the control it slides
};
