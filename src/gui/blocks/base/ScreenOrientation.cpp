/*
 * Holds one process-wide orientation mask, starting at kAll; SetAllowed replaces it whole and
 * Allowed returns it.
 */
#include "gui/blocks/base/ScreenOrientation.h"

namespace ScreenOrientation {
namespace {
Qt::ScreenOrientations gAllowed = kAll; // GUI thread only
}

Qt::ScreenOrientations Allowed()
{
    return gAllowed;
}

void SetAllowed(Qt::ScreenOrientations orientations)
{
    gAllowed = orientations;
}

} // namespace ScreenOrientation
