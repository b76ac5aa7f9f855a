#pragma once

#include <QColor>

// Colours and sizes of the goods-issue screens, next to the program's style table
// (gui/framework/Style.h), which they follow for everything else.
namespace LogisticsStyle {

// The texts of a pick-up line (the look's text colour: black in the light look) and of every
// other line (dark grey).
QColor PickupLineText();
QColor OtherLineText();
// The completion dialog's tiles: a toggle that is on, one that is off, and the fixed tile.
QColor ToggleOn();
QColor ToggleOff();
QColor FixedTile();

// The picking screen's selection tiles: light blue not selected, light green selected.
QColor TileUnselected();
QColor TileSelected();

// The height of a line of the goods-issue list and the point size of its quantity.
constexpr int kLineHeight = 80;
constexpr int kMengePointSize = 22;
// A state picture of the header and of the EAN check.
constexpr int kStatePicture = 40;

} // namespace LogisticsStyle
