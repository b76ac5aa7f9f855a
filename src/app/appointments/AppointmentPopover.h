#pragma once

class QFrame;
class QWidget;

// The small panels that open over a screen of the appointments (the document kinds of a card,
// the documents of a repair order): a framed box of a fixed size, hidden until shown, that hides
// itself when the user taps outside it.
namespace AppointmentPopover {

// A hidden popover on owner with a vertical layout for its content.
QFrame *Create(QWidget *owner, const char *name, int width, int height);
// Shows it in the middle of area (a widget of the same screen), kept inside the screen.
void ShowCentred(QFrame *popover, QWidget *area);
// Shows it below anchor, kept inside the screen.
void ShowBelow(QFrame *popover, QWidget *anchor);

} // namespace AppointmentPopover
