/*
 * Paints a box in which each corner can be round or square. The setters store a value and call
 * update(), which only schedules a repaint, so several changes in a row usually end in one paint.
 * paintEvent then builds the outline anew from the current size and settings.
 */
#include "gui/framework/Components.h"

#include "gui/framework/Style.h"

#include <QPainter>
#include <QPainterPath>

TMRoundRect::TMRoundRect(QWidget *parent)
    : QWidget(parent)
{}

void TMRoundRect::SetCorners(TCorners corners)
{
    fcorners = corners;
    update();
}

void TMRoundRect::SetFill(const QBrush &fill)
{
    ffill = fill;
    update();
}

void TMRoundRect::SetStroke(const QPen &stroke)
{
    fstroke = stroke;
    update();
}

void TMRoundRect::SetOpacity(qreal opacity)
{
    fopacity = opacity;
    update();
}

void TMRoundRect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fopacity);

    // Half the pen width inside, so the stroke is not clipped at the widget's edges.
    const qreal inset = fstroke.style() == Qt::NoPen ? 0.0 : fstroke.widthF() / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Half the shorter side caps the radius, so arcs at neighbouring corners cannot overlap: a box
    // 100 by 10 gets at most 5.
    const qreal radius
            = qMin<qreal>(Style::Metrics().cornerRadius, qMin(r.width(), r.height()) / 2.0);
    const qreal d = radius * 2.0;

    QPainterPath path;
    if (fcorners & TopLeft) {
        path.moveTo(r.left(), r.top() + radius);
        // Angles count counter-clockwise from three o'clock, so 180 with a sweep of -90 runs from
        // the left edge up to the top; the whole outline goes clockwise.
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180.0, -90.0);
    } else {
        path.moveTo(r.topLeft());
    }
    if (fcorners & TopRight)
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90.0, -90.0);
    else
        path.lineTo(r.topRight());
    if (fcorners & BottomRight)
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0.0, -90.0);
    else
        path.lineTo(r.bottomRight());
    if (fcorners & BottomLeft)
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270.0, -90.0);
    else
        path.lineTo(r.bottomLeft());
    // Closing draws the left edge back to the starting point.
    path.closeSubpath();

    painter.fillPath(path, ffill);
    if (fstroke.style() != Qt::NoPen)
        painter.strokePath(path, fstroke);
}
