#pragma once

// Registers the till's screens with the screen registry, and the camera and serial-number
// screens it opens or embeds, where no other area has.
void RegisterTillScreens();
