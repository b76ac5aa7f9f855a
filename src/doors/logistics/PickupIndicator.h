#pragma once

#include "gui/framework/ScreenHost.h"

#include <QColor>

// The header's pickup indicator: the main frame's poll and picking (after a booked handover) both
// paint the top bar with it, so the two can never disagree on the colours.
namespace PickupIndicator {

// The top bar while customer pick-ups wait at the counter (tomato), and while none do.
inline QColor Ready()
{
    return QColor::fromRgba(0xFFFF6347);
}

inline QColor NoneReady()
{
    return QColor::fromRgba(0xFFE8E8E8);
}

inline void Show(IScreenHost &host, bool isready)
{
    host.SetHeaderFill(isready ? Ready() : NoneReady());
}

} // namespace PickupIndicator
