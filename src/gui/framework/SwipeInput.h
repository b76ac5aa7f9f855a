#pragma once

#include <optional>

class QEvent;
class QWidget;

// Swipes from a finger, a mouse or the keyboard, read as one. A tablet delivers a swipe as a
// touch gesture; on a PC the same turn is a drag with the left mouse button or an arrow key, so
// every screen that turns on a swipe turns the same way there.
namespace SwipeInput {

// Left: the finger (or mouse) moved to the left, which shows what comes next.
enum class TDirection { Left, Right, Up, Down };

// Asks for swipes over the widget and its children: touch swipes and mouse drags.
void Grab(QWidget *widget);

// The swipe a gesture event finishes, by finger or by mouse; nothing for every other event.
std::optional<TDirection> Finished(QEvent *event);

// A left or right arrow key without modifiers: true for the right arrow, which turns forward,
// false for the left one; nothing for every other event.
std::optional<bool> ArrowTurn(QEvent *event);

// Tells the gesture event whether the swipe it carried was used; a key event is accepted or
// ignored the same way, so an unused arrow key goes on to the widget's parent.
void SetUsed(QEvent *event, bool used);

} // namespace SwipeInput
