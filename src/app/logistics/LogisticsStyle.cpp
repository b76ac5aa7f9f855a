/*
 * Supplies the goods-issue and picking colours as fixed opaque values, except the pick-up line's
 * text, which is read from the style palette at each call.
 */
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

QColor LogisticsStyle::TileUnselected()
{
    return QColor::fromRgba(0xFFADD8E6);
}

QColor LogisticsStyle::TileSelected()
{
    return QColor::fromRgba(0xFF90EE90);
}
