#pragma once

// Registers the article area's screens with the screen registry; main.cpp calls it once at
// start-up.
void RegisterArticlesScreens();
