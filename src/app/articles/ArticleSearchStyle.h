#pragma once

#include <QColor>
#include <QIcon>

// Colours of the article search's result grid, next to the program's style table
// (gui/framework/Style.h).
namespace ArticleSearchStyle {

// No stock available (zero or less), and a delisted article.
QColor AlertText();
// An article at its end of line.
QColor EndOfLineText();
// The background of the gross price column.
QColor PriceFill();
// The toolbar's pictures in the text colour: a list with ticks (multi-selection) and three
// sliders (the sort and filter options).
QIcon MultiSelIcon();
QIcon OptionsIcon();
// Width of the multi-selection panel.
constexpr int kSelectionPanelWidth = 200;

} // namespace ArticleSearchStyle
