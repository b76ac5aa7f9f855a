#pragma once

#include <QColor>
#include <QFont>

// Colours and sizes of the article card, next to the program's style table
// (gui/framework/Style.h), which it follows for everything else.
namespace ArticleCardStyle {

// A negative stock or margin figure, readable on the screens' background of the current look.
QColor NegativeText();
// The frame of a figure cell.
QColor CellFrame();

// Header heights and the big price's point size, by device.
struct THeaderMetrics
{
    int searchBarHeight;
    int headerHeight;
    int bigPricePointSize;
    int namePointSize; // 0: the default font
};
THeaderMetrics Tablet();
THeaderMetrics Phone();

// Width of the signpost and the command popover; the signpost's height.
constexpr int kPopoverWidth = 180;
constexpr int kSignPostHeight = 220;
// The size of the header's small icons and of the stock picture.
constexpr int kIconSize = 40;
constexpr int kStockPictureSize = 16;
// A quintile or age-class badge.
constexpr int kBadgeWidth = 28;

} // namespace ArticleCardStyle
