#pragma once

// Registers the screens of the tools area (the call-duration log) in the screen registry.
// Called once at start-up.
void RegisterToolsScreens();
