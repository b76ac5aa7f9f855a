#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class TControlMover;

// A registered scroll box: the scroll area and the widget inside it that holds the content.
struct TScrollableData
{
    QPointer<QScrollArea> VertScroll; // not owned
    QPointer<QWidget> MainLayout;     // not owned
};

// The base of the forms that cope with the on-screen keyboard: the main form and the popup form.
//
// It owns a TControlMover, which slides the focused control above the keyboard while it shows
// (only while MoveWhenVK is set), and it keeps a registry of scroll boxes (those of the popup
// frames) that it scrolls so that a focused field under the keyboard comes into view, and
// scrolls back when the keyboard hides or the focus leaves such a field. The keyboard reaches
// every form through TVirtualKeyboard; on each report the mover acts first, then the form's
// hooks (DoVKOnScreen / DoVKOffScreen) and the registry. A form handles the controls whose
// nearest enclosing form it is, so a popup form inside the main form handles its own.
//
// GUI thread only.
class TScrollableF : public QWidget
{
    Q_OBJECT

public:
    explicit TScrollableF(QWidget *parent = nullptr);
    // Frees the child widgets first, while the registry they may unregister from still exists.
    ~TScrollableF() override;

    // The nearest form that encloses w (w itself when it is one), or null.
    static TScrollableF *FormOf(const QWidget *w);

    // The focused widget when this form is the form that handles it, else null.
    QWidget *FocusedControl() const;
    // Whether the mover moves the focused control; false by default.
    bool MoveWhenVK() const { return fMoveWhenVK; }
    void SetMoveWhenVK(bool value) { fMoveWhenVK = value; }
    // Names the control to move: the focused control while MoveWhenVK is set.
    virtual void GetMoveControl(QObject *Sender, QWidget *FocusedControl, QWidget *&MoveControl);
    // Height of the last keyboard reported; it keeps its value after the keyboard hides and is 0
    // before one was ever shown. Screens size content above the keyboard with it.
    float GetKBHeight() const;
    TControlMover *ControlMover() const { return FControlMover.get(); }

    // Registers a scroll box under obj; an object already registered keeps its first
    // registration. The registration goes when obj is destroyed.
    void RegisterScrollable(QObject *obj, QScrollArea *scrollBox, QWidget *mainLayout);
    void UnregisterScrollable(QObject *obj);
    bool IsRegistered(const QObject *obj) const;
    int RegisteredCount() const { return int(FList.size()); }

    // Scrolls every registered scroll box back to the top and lets its content fill it again.
    void RestorePositions();
    void RestorePosition(TScrollableData &data);
    // Scrolls each registered scroll box so that the focused control clears the keyboard, or
    // restores it when the focused control is not under the keyboard.
    void UpdateKBBoundsAll();
    void UpdateKBBounds(TScrollableData &data);
    // The least content height of a scroll box while a field is scrolled above the keyboard.
    void CalcContentBoundsProc(QObject *Sender, QRectF &ContentBounds);

    // The keyboard rectangle in this form's coordinates; empty while none shows.
    QRect KBBounds() const { return FKBBounds; }
    bool NeedOffset() const { return FNeedOffset; }

    // An extra handler of a descendant, called first on each focus change of the form.
    void SetFocusChanged(std::function<void()> handler) { fFocusChanged = std::move(handler); }

protected:
    // Hooks for descendants, called on every keyboard report after the mover; empty here.
    virtual void DoVKOnScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);
    virtual void DoVKOffScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);

private:
    struct TRegistration
    {
        QObject *obj; // identity only
        TScrollableData data;
    };

    void KeyboardShown(const QRect &bounds);
    void KeyboardHidden(const QRect &bounds);
    void FocusChanged(QWidget *old, QWidget *now);
    // The registry's handling of the keyboard, after the hooks.
    void fVKShown(const QRect &bounds);
    void fVKHidden(const QRect &bounds);
    // Gives a scroll box's content its height while a field is scrolled above the keyboard.
    void ApplyContentBounds(TScrollableData &data);

    std::unique_ptr<TControlMover> FControlMover;
    // Cut in the destructor: QWidget's own destructor clears the focus, and the application's
    // focus signal would otherwise reach this form after its own part is gone.
    QMetaObject::Connection FFocusConnection;
    std::vector<TRegistration> FList; // in registration order
    QRect FKBBounds;
    bool FNeedOffset = false;
    std::function<void()> fFocusChanged;
    bool fMoveWhenVK = false;
};
