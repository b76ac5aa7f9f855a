/*
 * Supplies the article card's colours and header sizes; the colours are asked from the style table
 * at each call, so none is kept here across a change of look.
 */
#include "app/articlecard/ArticleCardStyle.h"

#include "gui/framework/Style.h"

namespace ArticleCardStyle {

QColor NegativeText()
{
    // Both reach 4.5:1 against their look's screen background.
    return Style::Variant() == Style::TVariant::Dark ? QColor(0xFF, 0x8A, 0x80)
                                                     : QColor(0xC6, 0x28, 0x28);
}

QColor CellFrame()
{
    return Style::Palette().listSeparator;
}

THeaderMetrics Tablet()
{
    return {30, 145, 32, 0};
}

THeaderMetrics Phone()
{
    return {30, 125, 14, 14};
}

} // namespace ArticleCardStyle
