#pragma once

// Puts the workshop's screens into the screen registry.
void RegisterWorkshopScreens();
