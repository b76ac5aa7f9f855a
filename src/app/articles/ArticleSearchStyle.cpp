#include "app/articles/ArticleSearchStyle.h"

QColor ArticleSearchStyle::AlertText()
{
    return QColor(0xFF, 0x00, 0x00);
}

QColor ArticleSearchStyle::EndOfLineText()
{
    return QColor(0x00, 0x00, 0xFF);
}

QColor ArticleSearchStyle::PriceFill()
{
    return QColor(0xC8, 0xE3, 0xF4);
}
