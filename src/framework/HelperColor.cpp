/*
 * Converts colours by moving single bytes with masks and shifts, and builds a red-yellow-green
 * scale by adding to one channel at a time.
 */
#include "framework/HelperColor.h"

#include "framework/Exception.h"

namespace THelperColor {

quint32 ConvertColor(int color)
{
    // The top byte of the input is ignored: 0x000000FF (red) becomes 0xFFFF0000.
    const quint32 c = quint32(color);
    const quint32 red = c & 0xFF;
    const quint32 green = (c >> 8) & 0xFF;
    const quint32 blue = (c >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

quint32 Int2AlphaColor(int color)
{
    return ConvertColor(color);
}

int AlphaColor2IntBGR(quint32 color)
{
    const quint32 red = (color >> 16) & 0xFF;
    const quint32 green = (color >> 8) & 0xFF;
    const quint32 blue = color & 0xFF;
    return int((blue << 16) | (green << 8) | red);
}

int AlphaColor2IntRGB(quint32 color)
{
    return int(color & 0x00FFFFFFu);
}

quint32 Brighten(quint32 color)
{
    return (color & 0x00FFFFFFu) | 0xE2000000u;
}

void CalcConstColors(QList<quint32> &colors, int count)
{
    VASSERT(count >= 1);
    const int last = count - 1;
    const int mid = last / 2;
    colors.resize(count);
    // Written in this order on purpose: with one or two entries yellow overwrites red (and
    // green), so a single figure shows neutral.
    colors[0] = 0xFFFF0000u;
    colors[last] = 0xFF008000u;
    colors[mid] = 0xFFFFFF00u;
    // With one or two entries there is nothing to interpolate, and the division below would be by
    // zero.
    if (mid == 0)
        return;
    // Rounded down, so step times mid never exceeds 255 and no channel spills into its neighbour.
    // For 5 entries mid is 2 and step 127 (0x7F).
    const quint32 step = quint32(255 / mid);
    for (int i = 1; i < mid; ++i)
        colors[i] = colors[0] + step * quint32(i) * 256u;
    for (int k = 1; k < last - mid; ++k)
        colors[mid + k] = colors[mid] - step * quint32(k) * 65536u;
}

} // namespace THelperColor
