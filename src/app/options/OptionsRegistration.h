#pragma once

// Registers the options area's screens with the screen registry; main.cpp calls it once at
// start-up.
void RegisterOptionsScreens();
