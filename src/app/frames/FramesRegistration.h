#pragma once

// Registers the small shell screens (PDF viewer, web page, picture viewer, notifications) with
// the screen registry; the program calls it once at start-up.
void RegisterFramesScreens();
