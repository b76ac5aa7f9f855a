/*
 * Keeps a focused field visible while the on-screen keyboard covers part of the form. Keyboard and
 * focus signals enter through Guard. A keyboard report goes first to the mover and then to the
 * registry in FList, while a focus change goes to the registry alone. The registry compares the
 * focused control with FKBBounds, the keyboard in form coordinates, and either scrolls a box or
 * restores it. FNeedOffset carries that decision into CalcContentBoundsProc, so it must be set
 * before the content is resized.
 */
#include "gui/framework/ScrollableF.h"

#include "framework/Exception.h"
#include "framework/GuiThread.h"
#include "framework/HelperDebug.h"
#include "gui/framework/ControlMover.h"
#include "gui/framework/VirtualKeyboard.h"

#include <QApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Keyboard and focus reports arrive in Qt's signal handlers, which an error must not leave.
template<class Fn>
void Guard(Fn fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        // The failed handler ends here, but the signal's other receivers still get their turn.
        GuiThread::HandleApplicationException(e);
    }
}

// The two editors share no multi-line base class, hence two casts; a null w gives false.
bool IsMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

} // namespace

TScrollableF::TScrollableF(QWidget *parent)
    : QWidget(parent)
{
    FFocusConnection
            = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
                  Guard([&] { FocusChanged(old, now); });
              });
    TVirtualKeyboard *keyboard = TVirtualKeyboard::Instance();
    connect(keyboard, &TVirtualKeyboard::Shown, this,
            [this](const QRect &bounds) { Guard([&] { KeyboardShown(bounds); }); });
    connect(keyboard, &TVirtualKeyboard::Hidden, this,
            [this](const QRect &bounds) { Guard([&] { KeyboardHidden(bounds); }); });
    FControlMover = std::make_unique<TControlMover>(this);
    FControlMover->SetOnGetMoveControl([this](QObject *sender, QWidget *focused, QWidget *&move) {
        GetMoveControl(sender, focused, move);
    });
}

TScrollableF::~TScrollableF()
{
    // Deleting a focused child also moves the focus, so the cut must come before the loop below,
    // or FocusChanged would run on a form being taken apart.
    disconnect(FFocusConnection);
    FControlMover.reset();
    // Looked up afresh each time, because deleting one child may delete or add others and a list
    // taken beforehand could hold dead pointers.
    while (QWidget *child = findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    FList.clear();
}

TScrollableF *TScrollableF::FormOf(const QWidget *w)
{
    // parentWidget crosses window borders, so a control in a dialog whose parent lies in a form
    // counts as that form's.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *form = qobject_cast<const TScrollableF *>(p))
            return const_cast<TScrollableF *>(form);
    return nullptr;
}

QWidget *TScrollableF::FocusedControl() const
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused == this || FormOf(focused) != this)
        return nullptr;
    return focused;
}

void TScrollableF::GetMoveControl(QObject *, QWidget *FocusedControl, QWidget *&MoveControl)
{
    MoveControl = fMoveWhenVK ? FocusedControl : nullptr;
}

float TScrollableF::GetKBHeight() const
{
    return FControlMover->GetVKHeight();
}

void TScrollableF::DoVKOnScreen(QObject *, bool, const QRect &) {}

void TScrollableF::DoVKOffScreen(QObject *, bool, const QRect &) {}

void TScrollableF::KeyboardShown(const QRect &bounds)
{
    FControlMover->FormVirtualKeyboardShown(this, true, bounds);
    fVKShown(bounds);
}

void TScrollableF::KeyboardHidden(const QRect &bounds)
{
    FControlMover->FormVirtualKeyboardHidden(this, false, bounds);
    fVKHidden(bounds);
}

void TScrollableF::fVKShown(const QRect &bounds)
{
    // The hook gets global coordinates, and KBBounds() still returns the previous rectangle while
    // it runs.
    DoVKOnScreen(this, true, bounds);
    // Converted only after the mover and the hook, so that a shift they give the form is taken
    // into account.
    FKBBounds = QRect(mapFromGlobal(bounds.topLeft()), bounds.size());
    UpdateKBBoundsAll();
}

void TScrollableF::fVKHidden(const QRect &bounds)
{
    DoVKOffScreen(this, false, bounds);
    FKBBounds = QRect();
    FNeedOffset = false;
    RestorePositions();
}

void TScrollableF::FocusChanged(QWidget *old, QWidget *now)
{
    // One side inside the form is enough: when the focus leaves, the boxes must be restored too. A
    // null widget belongs to no form.
    if (FormOf(old) != this && FormOf(now) != this)
        return;
    if (fFocusChanged)
        fFocusChanged();
    UpdateKBBoundsAll();
}

void TScrollableF::RegisterScrollable(QObject *obj, QScrollArea *scrollBox, QWidget *mainLayout)
{
    if (IsRegistered(obj))
        return;
    ConsoleLog(QStringLiteral("Scroll: reg ")
               + QString::fromLatin1(obj->metaObject()->className()));
    FList.push_back({obj, {scrollBox, mainLayout}});
    // Without this a new object at the same address would pass for registered. By now obj is only
    // an address to compare; after an earlier manual unregistration nothing is found and nothing
    // happens.
    connect(obj, &QObject::destroyed, this, [this](QObject *gone) { UnregisterScrollable(gone); });
}

void TScrollableF::UnregisterScrollable(QObject *obj)
{
    std::erase_if(FList, [obj](const TRegistration &r) { return r.obj == obj; });
}

bool TScrollableF::IsRegistered(const QObject *obj) const
{
    return std::any_of(FList.begin(), FList.end(),
                       [obj](const TRegistration &r) { return r.obj == obj; });
}

void TScrollableF::RestorePositions()
{
    ConsoleLog(QStringLiteral("restoring positions"));
    for (TRegistration &r : FList)
        RestorePosition(r.data);
}

void TScrollableF::RestorePosition(TScrollableData &data)
{
    QScrollArea *box = data.VertScroll;
    // The scroll area may die before the object it was registered under; the QPointer is then
    // null.
    if (!box)
        return;
    ConsoleLog(QStringLiteral("Scroll: restore pos"));
    box->verticalScrollBar()->setValue(0);
    // Undoes the fixed content height that ApplyContentBounds or the memo case set.
    box->setWidgetResizable(true);
}

void TScrollableF::UpdateKBBoundsAll()
{
    // A handler may register or unregister while the loop runs: walk a copy, look each up.
    const std::vector<TRegistration> snapshot = FList;
    for (const TRegistration &r : snapshot) {
        // An entry dropped meanwhile is skipped; one added during the loop waits for the next
        // update.
        auto it = std::find_if(FList.begin(), FList.end(),
                               [&r](const TRegistration &x) { return x.obj == r.obj; });
        if (it != FList.end())
            UpdateKBBounds(it->data);
    }
}

// Works out the scroll position from the field's place in the unscrolled content. Example: a field
// at top 500, height 40, with the keyboard top at 400 gives fBottom 540 and a scroll value of 140,
// which puts the field's bottom edge at 400.
void TScrollableF::UpdateKBBounds(TScrollableData &data)
{
    FNeedOffset = false;
    if (QWidget *focused = FocusedControl()) {
        QScrollArea *box = data.VertScroll;
        VASSERT(box != nullptr);
        QRect f(focused->mapTo(this, QPoint(0, 0)), focused->size());
        const QRect s(box->mapTo(this, QPoint(0, 0)), box->size());
        // Adding the scroll offset makes a repeated call give the same result: at scroll 140 the
        // field maps to 360, and 360 + 140 is 500 again.
        f.translate(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value());
        const int fBottom = f.top() + f.height();
        const int kbTop = FKBBounds.top();
        // With no keyboard FKBBounds is a null rectangle, which intersects nothing, so the box is
        // restored below.
        if (f.intersects(FKBBounds) && kbTop < fBottom) {
            FNeedOffset = true;
            // Must come before setValue, which clamps to the scroll range; content that is too
            // short would stop the scroll early.
            ApplyContentBounds(data);
            const int d = kbTop - s.top();
            // A memo taller than the gap between box top and keyboard cannot be scrolled clear.
            // With the box top at 100 and the keyboard top at 400 the gap is 300, so for a memo of
            // 350 the content is cut to 300 instead.
            if (IsMemo(focused) && focused->height() > d) {
                if (data.MainLayout)
                    data.MainLayout->resize(data.MainLayout->width(), d);
                return;
            }
            box->verticalScrollBar()->setValue(fBottom - kbTop);
        }
    }
    if (!FNeedOffset)
        RestorePosition(data);
}

void TScrollableF::ApplyContentBounds(TScrollableData &data)
{
    QScrollArea *box = data.VertScroll;
    QWidget *content = data.MainLayout;
    if (!content)
        return;
    // The content keeps its own height and follows the box's width only.
    box->setWidgetResizable(false);
    // The viewport's width leaves out a visible vertical scroll bar, which the box's own width
    // would include.
    QRectF bounds(QPointF(0, 0), QSizeF(box->viewport()->width(), content->height()));
    CalcContentBoundsProc(box, bounds);
    content->resize(int(bounds.width()), int(bounds.bottom()));
    // Does a pending layout now, not at the next pass of the event loop.
    if (QLayout *layout = content->layout())
        layout->activate();
}

void TScrollableF::CalcContentBoundsProc(QObject *, QRectF &ContentBounds)
{
    const int kbTop = FKBBounds.top();
    // Makes the content at least one form height plus the strip from the keyboard top down. With
    // height 800 and keyboard top 400 that is 1200, so content of 1000 grows to 1200 and content
    // of 1500 stays.
    if (FNeedOffset && kbTop > 0)
        ContentBounds.setBottom(qMax<qreal>(ContentBounds.bottom(), 2.0 * height() - kbTop));
}
