#pragma once

// Registers the test screens (test manager screen, background-call and load tests) in the screen
// registry. The start-up of a developer build calls it; a release program never links it.
void RegisterDeveloperToolsScreens();
