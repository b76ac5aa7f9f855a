/*
 * Breaks items into lines in one routine, Arrange, which serves both the height query and the real
 * placement, so the two agree on where lines wrap. The layout owns its items and deletes them at
 * its end.
 */
#include "gui/components/FlowLayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , fspacing(spacing)
{}

TFlowLayout::~TFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    fitems.append(item);
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < fitems.size() ? fitems.takeAt(index) : nullptr;
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : fitems)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : fitems) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // right() is the last pixel inside, hence the + 1. With a width of 100 and a gap of 5,
        // items of 60 and 40 wrap, since 65 + 40 exceeds 100. The first test keeps an item wider
        // than the area from leaving an empty line above it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + fspacing;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + fspacing;
        lineHeight = qMax(lineHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + lineHeight - rect.y() + m.bottom();
}
