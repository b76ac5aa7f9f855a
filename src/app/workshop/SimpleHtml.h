#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QPainter;
class QFont;
class QRectF;

// The little formatting status texts carry (bold, italic, a font colour and line breaks),
// read by our own small reader and painted by the grid. Nothing else of HTML takes effect:
// other tags are dropped, so no picture or link is ever fetched.
namespace SimpleHtml {

struct TRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    QColor color;           // invalid: the cell's colour
    bool lineBreak = false; // a break before the text
};

std::vector<TRun> Parse(const QString &html);
// The text without its formatting; breaks as "\n".
QString PlainText(const QString &html);
// Paints the runs into rect, line by line, with font as the base.
void Paint(QPainter *painter, const QRectF &rect, const QString &html, const QFont &font,
           const QColor &color);

} // namespace SimpleHtml
