#pragma once

// The program's web page screen for a test that otherwise opens a recording stand-in of it.
// Both are named TWebpageFr, so the real one is reached through this file only.

class QWidget;

namespace RealWebpage {

// Registers the real screen under its name in place of whatever is registered there.
void Register();
// How many pages the screen finished loading; -1 when it is not the real screen.
int FinishedLoads(QWidget *screen);
// The widget of the browser engine that takes taps; null when it is not the real screen.
QWidget *TapTarget(QWidget *screen);

} // namespace RealWebpage
