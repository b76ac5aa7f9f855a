#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the doors between the areas promise and what the program keeps of it. Every screen name
// a door declares is either registered by the real program's areas or waits on one list here
// for the area that will register it; the list shrinks to empty as the areas land (an area that
// registers a waiting name takes it off). Call after the program's RegisterScreens().
namespace DoorReport {

// The class names of door entries that no area registers yet, by the area they wait for. Every
// area has landed, so the list is empty; the door tests add a name of their own to it.
QStringList &WaitingForTheirArea();

// What does not hold: a declared name that is neither registered nor waiting, a waiting name
// that is registered by now or that no door declares. Empty when the doors and the program
// agree.
QStringList Mismatches();

// Logs the waiting names, one line, for the tour's output.
void ReportWaiting();

// The visible entries under root that lead to an unregistered name, each as a problem text
// beginning with at.
QStringList EntriesLeadingNowhere(const QWidget *root, const QString &at);

} // namespace DoorReport
