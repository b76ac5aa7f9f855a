/*
 * Follows a left press from the part it hits to the release, and emits clicked when both are on
 * the same part.
 */
#include "app/analytics/PartPainting.h"

#include <QChart>
#include <QGraphicsSceneMouseEvent>

#include <utility>

TPartPainting::TPartPainting(QChart *chart)
    : QGraphicsObject(chart)
    , fChart(chart)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setZValue(5);
}

void TPartPainting::SetValues(const std::vector<double> &values)
{
    fScale = TShareScale(values);
    fPressed = -1;
    update();
}

void TPartPainting::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    fPressed = PartAt(mapToParent(event->pos()));
    if (fPressed < 0)
        event->ignore();
}

void TPartPainting::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The press is cleared before clicked goes out, so a slot that sets new values finds no press
    // pending.
    const int pressed = std::exchange(fPressed, -1);
    if (pressed >= 0 && PartAt(mapToParent(event->pos())) == pressed)
        Q_EMIT clicked(pressed);
}
