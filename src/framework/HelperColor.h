#pragma once

#include <QList>
#include <QtGlobal>

// Colour conversions. An alpha colour is 0xAARRGGBB; an integer colour is the classic 24-bit
// value with red in the lowest byte, 0x00BBGGRR, as the server stores colours.
namespace THelperColor {

// Opaque alpha colour from an integer colour.
quint32 ConvertColor(int color);
quint32 Int2AlphaColor(int color);
// The inverse of ConvertColor: 0xAARRGGBB becomes 0x00BBGGRR.
int AlphaColor2IntBGR(quint32 color);
// The alpha byte dropped: 0x00RRGGBB.
int AlphaColor2IntRGB(quint32 color);
// The same colour with alpha 0xE2, slightly see-through.
quint32 Brighten(quint32 color);
// Fills colors with count (at least 1) entries running from red over yellow to green, for
// grids that colour figures from bad to good. For 5: FFFF0000 FFFF7F00 FFFFFF00 FF80FF00
// FF008000.
void CalcConstColors(QList<quint32> &colors, int count);

} // namespace THelperColor
