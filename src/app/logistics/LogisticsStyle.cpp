#include "app/logistics/LogisticsStyle.h"

#include "gui/framework/Style.h"

namespace LogisticsStyle {

QColor PickupLineText()
{
    return Style::Palette().text;
}

QColor OtherLineText()
{
    return QColor::fromRgba(0xFFA9A9A9);
}

QColor ToggleOn()
{
    return QColor::fromRgba(0xFFD3D3D3);
}

QColor ToggleOff()
{
    return QColor::fromRgba(0xFFFFFFFF);
}

QColor FixedTile()
{
    return QColor::fromRgba(0xFFD3D3D3);
}

} // namespace LogisticsStyle
