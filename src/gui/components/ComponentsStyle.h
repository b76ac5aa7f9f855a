#pragma once

#include <QColor>
#include <QFont>

// Colours and sizes of the program's own lists, grids and small controls, in the light and the
// dark variant of the style table (gui/framework/Style.h decides which one is current).
namespace ComponentsStyle {

struct TListPalette
{
    QColor base;          // background of rows
    QColor alternate;     // every second data row
    QColor text;          // cell text
    QColor headerFill;    // header row and caption cells
    QColor headerText;    // header captions
    QColor gridLine;      // lines between cells and columns
    QColor selection;     // the selected row
    QColor selectionText; // text in the selected row
    QColor hint;          // the "load next" row's text
    QColor sortArrow;     // fill of the sort triangle
    QColor sortArrowLine; // outline of the sort triangle
    QColor pressed;       // a pressed toggle rectangle
    QColor notPressed;    // a released toggle rectangle
    QColor required;      // the shadow of a required edit in edit mode
};

struct TListMetrics
{
    int rowHeight = 48;      // data rows: a row is a touch target
    int headerHeight = 48;   // header row and columns panel
    int cellPadding = 8;     // space between a cell's text and its left and right edges
    int autoSizePadding = 5; // extra width and height when columns and rows size to content
    int gridLine = 1;        // width of grid lines
    int sortArrowWidth = 18; // room right of a sorted caption for its triangle
    int gridFontPointSize = 11;
    int listTextPixelSize = 16;
    int headerTextPixelSize = 15;
    int requiredShadowBlur = 12;
};

const TListPalette &Palette();
const TListMetrics &Metrics();

// Cell text of the grids and lists; header captions are bold.
QFont ListFont();
QFont HeaderFont();

} // namespace ComponentsStyle
