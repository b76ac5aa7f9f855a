#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QDateEdit;
class QPushButton;
class QWidget;

// Colours and helpers of the screen building blocks, next to the program's style table
// (gui/framework/Style.h), which they follow for everything else. The fills of the tiles are the
// system's own marks, the same in the light and the dark look.
namespace BlocksStyle {

// The mode cells of the date-range selector and its chosen end.
QColor SteelBlue();
// A chosen mode cell.
QColor ModeChosen();
// A chosen tile (its translucent blue).
QColor TileChosen();
// A cleared tile.
QColor TileCleared();
// A value that warns (a compulsory packing unit).
QColor Warning();
// The usual text colour of a value.
QColor ValueText();
// A stock figure that can be sold at once (light green).
QColor AvailableStock();
// The bar of a stock's age behind its figure.
QColor StockAgeBar();

// A finger-sized button in the program's look.
QPushButton *Cell(const QString &text, QWidget *parent);
// A finger-sized date edit showing "dd.MM.yyyy" with its calendar popup.
QDateEdit *DateEdit(QWidget *parent);
// Paints a button with a fill and text that reads on it; an invalid colour gives the look's
// plain button back.
void Paint(QAbstractButton *button, const QColor &fill);
// The fill a button was painted with by Paint (invalid for the plain look).
QColor PaintedFill(const QAbstractButton *button);

} // namespace BlocksStyle
