#pragma once

// Registers the article area's screens with the screen registry; start-up calls it once.
void RegisterArticlesScreens();
