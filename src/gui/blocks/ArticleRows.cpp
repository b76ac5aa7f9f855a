/*
 * Builds the shared look of an article row and converts quantities between double and the text of
 * Qt's default locale. Formatting and parsing go through the same locale settings, so a text
 * written here has no group separators and can be read back by the parser.
 */
#include "gui/blocks/ArticleRows.h"

#include "gui/components/ItemAppearance.h"

#include <QLocale>

namespace ArticleRows {

std::unique_ptr<TListItemAppearance> Appearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(kItemHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.height = 30;
    text.width = 0;
    text.textVerticalAlign = TItemAlign::Leading;
    text.offset = QPointF(0, 4);
    a->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.isDetailText = true;
    detail.fontSize = 11;
    detail.height = 22;
    detail.verticalAlign = TItemAlign::Trailing;
    detail.offset = QPointF(0, -4);
    a->Add(detail);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.width = 110;
    right.align = TItemAlign::Trailing;
    right.textAlign = TItemAlign::Trailing;
    a->Add(right);
    TListItemObject left;
    left.name = QStringLiteral("TextLeft");
    left.fontSize = 14;
    a->Add(left);
    return a;
}

namespace {
QLocale NumberLocale()
{
    QLocale locale;
    // Omit acts on output, Reject on input: under a German locale 1234.5 is written "1234,5", and
    // a typed "1.234" is refused instead of being read as 1234.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}
} // namespace

QString QuantityText(double value)
{
    return NumberLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

bool ParseQuantity(const QString &text, double &value)
{
    bool ok = false;
    value = NumberLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace ArticleRows
