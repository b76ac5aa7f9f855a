#pragma once

// Registers the shell's screens (the main frame and the main menu) with the screen registry.
void RegisterShellScreens();
