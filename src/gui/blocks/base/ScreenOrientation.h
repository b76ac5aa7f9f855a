#pragma once

#include <Qt>

// The screen orientations the program allows the device to turn to. Desktop windows do not
// turn, so this is the program's own record, which a device port hands to its platform and
// tests read. All four are allowed until a screen narrows them.
namespace ScreenOrientation {

inline constexpr Qt::ScreenOrientations kAll
        = Qt::PortraitOrientation | Qt::InvertedPortraitOrientation | Qt::LandscapeOrientation
          | Qt::InvertedLandscapeOrientation;
inline constexpr Qt::ScreenOrientations kLandscape
        = Qt::LandscapeOrientation | Qt::InvertedLandscapeOrientation;

Qt::ScreenOrientations Allowed();
void SetAllowed(Qt::ScreenOrientations orientations);

} // namespace ScreenOrientation
