#pragma once

// Puts the sales area's screens into the screen registry.
void RegisterSalesScreens();
