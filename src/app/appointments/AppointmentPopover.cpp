/*
 * Provides fixed-size popovers that are children of the owner widget rather than windows of their
 * own. Create returns one hidden, and the show functions place it in the owner's coordinates, keep
 * it within the owner's area and raise it above its siblings. An application-wide event filter,
 * installed only while a popover is shown, closes it.
 */
#include "app/appointments/AppointmentPopover.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Hides itself on a press outside it while it is shown.
class TPopoverFrame : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void showEvent(QShowEvent *event) override
    {
        qApp->installEventFilter(this);
        QFrame::showEvent(event);
    }
    void hideEvent(QHideEvent *event) override
    {
        qApp->removeEventFilter(this);
        QFrame::hideEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *w = qobject_cast<QWidget *>(watched);
            // Presses on the popover's own children keep it open, and so do presses delivered to a
            // top-level widget. The press is not consumed and still reaches its target.
            if (w && w != this && !isAncestorOf(w) && !w->isWindow())
                hide();
        }
        return QFrame::eventFilter(watched, event);
    }
};

QPoint Inside(QWidget *screen, QPoint at, const QSize &size)
{
    // With an owner 800 wide and a popover 300 wide, x = 700 becomes 500. If the popover is the
    // larger one, the inner qMax makes the upper bound 0 and it starts at the edge.
    return QPoint(qBound(0, at.x(), qMax(0, screen->width() - size.width())),
                  qBound(0, at.y(), qMax(0, screen->height() - size.height())));
}

} // namespace

namespace AppointmentPopover {

QFrame *Create(QWidget *owner, const char *name, int width, int height)
{
    auto *frame = new TPopoverFrame(owner);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->setFixedSize(width, height);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    // Hidden explicitly, or Qt would show it together with its owner.
    frame->hide();
    return frame;
}

void ShowCentred(QFrame *popover, QWidget *area)
{
    QWidget *screen = popover->parentWidget();
    const QPoint centre = area->mapTo(screen, area->rect().center());
    popover->move(Inside(screen, centre - QPoint(popover->width() / 2, popover->height() / 2),
                         popover->size()));
    popover->raise();
    popover->show();
}

void ShowBelow(QFrame *popover, QWidget *anchor)
{
    QWidget *screen = popover->parentWidget();
    const QPoint at = anchor->mapTo(screen, QPoint(0, anchor->height()));
    popover->move(Inside(screen, at, popover->size()));
    popover->raise();
    popover->show();
}

} // namespace AppointmentPopover
