/*
 * Holds two colour tables and one set of sizes for lists, grids and small controls, and chooses
 * the table anew at each Palette() call. The getters return references to constants, so a
 * reference kept across a change of style variant still shows the old colours.
 */
#include "gui/components/ComponentsStyle.h"

#include "gui/framework/Style.h"

namespace ComponentsStyle {
namespace {

// Designated initialisers must follow the order of the members in TListPalette. A colour left out
// would be a default QColor, which is invalid, so a new member needs an entry in both tables.
const TListPalette kLight{
        .base = QColor(0xFF, 0xFF, 0xFF),
        .alternate = QColor(0xF6, 0xF8, 0xFA),
        .text = QColor(0x21, 0x21, 0x21),
        .headerFill = QColor(0xEC, 0xEF, 0xF3),
        .headerText = QColor(0x30, 0x36, 0x3D),
        .gridLine = QColor(0xC0, 0xC0, 0xC0),
        .selection = QColor(0xCF, 0xE3, 0xF7),
        .selectionText = QColor(0x10, 0x10, 0x10),
        .hint = QColor(0x6B, 0x72, 0x7A),
        .sortArrow = QColor(0xC0, 0xC0, 0xC0),
        .sortArrowLine = QColor(0x00, 0x00, 0x00),
        .pressed = QColor(0xAD, 0xD8, 0xE6),
        .notPressed = QColor(0xFF, 0xFF, 0xFF),
        .required = QColor(0xFF, 0x00, 0x00),
};

const TListPalette kDark{
        .base = QColor(0x2A, 0x2A, 0x2A),
        .alternate = QColor(0x31, 0x33, 0x36),
        .text = QColor(0xEE, 0xEE, 0xEE),
        .headerFill = QColor(0x3A, 0x3D, 0x42),
        .headerText = QColor(0xF0, 0xF0, 0xF0),
        .gridLine = QColor(0x55, 0x55, 0x55),
        .selection = QColor(0x2C, 0x5A, 0x8C),
        .selectionText = QColor(0xFF, 0xFF, 0xFF),
        .hint = QColor(0xA8, 0xAE, 0xB5),
        .sortArrow = QColor(0x9A, 0x9A, 0x9A),
        .sortArrowLine = QColor(0xEE, 0xEE, 0xEE),
        .pressed = QColor(0x35, 0x6F, 0x85),
        .notPressed = QColor(0x3A, 0x3A, 0x3A),
        .required = QColor(0xFF, 0x45, 0x45),
};

// All sizes come from the defaults in the header and serve both variants.
const TListMetrics kMetrics{};

} // namespace

const TListPalette &Palette()
{
    return Style::Variant() == Style::TVariant::Dark ? kDark : kLight;
}

const TListMetrics &Metrics()
{
    return kMetrics;
}

QFont ListFont()
{
    // A default QFont takes the application's font, so only size and weight are fixed here.
    QFont font;
    font.setPixelSize(kMetrics.listTextPixelSize);
    return font;
}

QFont HeaderFont()
{
    QFont font;
    font.setPixelSize(kMetrics.headerTextPixelSize);
    font.setBold(true);
    return font;
}

} // namespace ComponentsStyle
