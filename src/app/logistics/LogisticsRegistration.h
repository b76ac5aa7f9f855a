#pragma once

// Registers the screens of warehouse logistics and goods issue with the screen registry, and the
// serial-number frame and the camera and signature screens they open, where no other area has.
void RegisterLogisticsScreens();
