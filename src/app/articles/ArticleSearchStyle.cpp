/*
 * Supplies the fixed colours of the result grid and draws the two toolbar icons at run time. Drawn
 * prepares a transparent square and a pen in the text colour, and the icon functions paint into it
 * with coordinates given as fractions of the side, so the pictures follow the style's image size.
 * An icon is drawn afresh on each call.
 */
#include "app/articles/ArticleSearchStyle.h"

#include "gui/framework/Style.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon Drawn(const std::function<void(QPainter &, qreal)> &draw)
{
    const int size = Style::Metrics().imageSize;
    QPixmap picture(size, size);
    // A new pixmap has undefined content, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The line width grows with the icon: 2 pixels at a size of 24.
    p.setPen(QPen(Style::Palette().text, size / 12.0, Qt::SolidLine, Qt::RoundCap));
    draw(p, size);
    return QIcon(picture);
}

} // namespace

QIcon ArticleSearchStyle::MultiSelIcon()
{
    return Drawn([](QPainter &p, qreal s) {
        for (int i = 0; i < 3; ++i) {
            // The three lines sit at a quarter, half and three quarters of the height, or 6, 12
            // and 18 at a size of 24.
            const qreal y = s * (0.25 + 0.25 * i);
            p.drawLine(QPointF(s * 0.15, y), QPointF(s * 0.22, y + s * 0.07));
            p.drawLine(QPointF(s * 0.22, y + s * 0.07), QPointF(s * 0.34, y - s * 0.07));
            p.drawLine(QPointF(s * 0.45, y), QPointF(s * 0.85, y));
        }
    });
}

QIcon ArticleSearchStyle::OptionsIcon()
{
    return Drawn([](QPainter &p, qreal s) {
        const qreal knobs[] = {0.35, 0.65, 0.5};
        for (int i = 0; i < 3; ++i) {
            const qreal y = s * (0.25 + 0.25 * i);
            p.drawLine(QPointF(s * 0.15, y), QPointF(s * 0.85, y));
            // No brush is set, so the knobs are outlines and the slider line shows through them.
            p.drawEllipse(QPointF(s * knobs[i], y), s * 0.07, s * 0.07);
        }
    });
}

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
