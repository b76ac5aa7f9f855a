#include "gui/framework/SwipeInput.h"

#include <QGestureEvent>
#include <QGestureRecognizer>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QSwipeGesture>
#include <QWidget>

#include <cmath>

namespace {

// How far a mouse drag has to go, and how much further along one axis than along the other, to
// count as a swipe rather than a click or a slanted scroll.
constexpr qreal kMinDistance = 60;
constexpr qreal kAxisRatio = 2;
// How much longer than the distance between its ends a stroke may be and still count as straight.
constexpr qreal kStraightness = 1.5;

class TMouseSwipe : public QGesture
{
public:
    using QGesture::QGesture;
    QPointF start;
    QPointF last;
    qreal travelled = 0; // the length of the stroke so far
    bool pressed = false;
    SwipeInput::TDirection direction = SwipeInput::TDirection::Left;
};

// A drag with the left mouse button that ends far enough along one axis. Touch input that the
// platform also synthesises as mouse events is left to the touch swipe, so a finger never
// turns twice.
class TMouseSwipeRecognizer : public QGestureRecognizer
{
public:
    // Registration asks for a gesture without a target, to see that the recognizer works.
    QGesture *create(QObject *) override { return new TMouseSwipe; }

    Result recognize(QGesture *gesture, QObject *, QEvent *event) override
    {
        auto *swipe = static_cast<TMouseSwipe *>(gesture);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton
                || mouse->source() != Qt::MouseEventNotSynthesized)
                return Ignore;
            swipe->start = mouse->globalPosition();
            swipe->last = swipe->start;
            swipe->travelled = 0;
            swipe->pressed = true;
            return MayBeGesture;
        }
        case QEvent::MouseMove: {
            if (!swipe->pressed)
                return Ignore;
            const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
            swipe->travelled += QLineF(swipe->last, at).length();
            swipe->last = at;
            return MayBeGesture;
        }
        case QEvent::MouseButtonRelease: {
            if (!swipe->pressed)
                return Ignore;
            swipe->pressed = false;
            const QPointF end = static_cast<QMouseEvent *>(event)->globalPosition();
            const QPointF delta = end - swipe->start;
            const qreal dx = std::abs(delta.x());
            const qreal dy = std::abs(delta.y());
            // A stroke that turns back (a zig-zag, a scribble) is some other gesture.
            const qreal travelled = swipe->travelled + QLineF(swipe->last, end).length();
            using D = SwipeInput::TDirection;
            if (travelled > kStraightness * std::hypot(dx, dy))
                return CancelGesture;
            if (dx >= kMinDistance && dx >= kAxisRatio * dy)
                swipe->direction = delta.x() < 0 ? D::Left : D::Right;
            else if (dy >= kMinDistance && dy >= kAxisRatio * dx)
                swipe->direction = delta.y() < 0 ? D::Up : D::Down;
            else
                return CancelGesture;
            // The release that ends a swipe is no click on the control it ends over.
            return FinishGesture | ConsumeEventHint;
        }
        default:
            return Ignore;
        }
    }

    void reset(QGesture *gesture) override
    {
        auto *swipe = static_cast<TMouseSwipe *>(gesture);
        swipe->pressed = false;
        QGestureRecognizer::reset(gesture);
    }
};

Qt::GestureType MouseSwipeType()
{
    static const Qt::GestureType type
            = QGestureRecognizer::registerRecognizer(new TMouseSwipeRecognizer);
    return type;
}

std::optional<SwipeInput::TDirection> TouchDirection(const QSwipeGesture &swipe)
{
    using D = SwipeInput::TDirection;
    if (swipe.verticalDirection() == QSwipeGesture::Up)
        return D::Up;
    if (swipe.verticalDirection() == QSwipeGesture::Down)
        return D::Down;
    if (swipe.horizontalDirection() == QSwipeGesture::Left)
        return D::Left;
    if (swipe.horizontalDirection() == QSwipeGesture::Right)
        return D::Right;
    return std::nullopt;
}

} // namespace

void SwipeInput::Grab(QWidget *widget)
{
    widget->grabGesture(Qt::SwipeGesture);
    widget->grabGesture(MouseSwipeType());
}

std::optional<bool> SwipeInput::ArrowTurn(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    if (key->key() == Qt::Key_Right)
        return true;
    if (key->key() == Qt::Key_Left)
        return false;
    return std::nullopt;
}

std::optional<SwipeInput::TDirection> SwipeInput::Finished(QEvent *event)
{
    if (event->type() != QEvent::Gesture)
        return std::nullopt;
    auto *gestures = static_cast<QGestureEvent *>(event);
    if (auto *touch = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture));
        touch && touch->state() == Qt::GestureFinished)
        return TouchDirection(*touch);
    if (auto *mouse = static_cast<TMouseSwipe *>(gestures->gesture(MouseSwipeType()));
        mouse && mouse->state() == Qt::GestureFinished)
        return mouse->direction;
    return std::nullopt;
}

void SwipeInput::SetUsed(QEvent *event, bool used)
{
    if (event->type() != QEvent::Gesture) {
        event->setAccepted(used);
        return;
    }
    auto *gestures = static_cast<QGestureEvent *>(event);
    for (QGesture *gesture : gestures->gestures())
        gestures->setAccepted(gesture, used);
}
