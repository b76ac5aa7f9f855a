/*
 * Watches the mouse events of a list's viewport and turns a leftward drag into a delete button
 * laid over the row. A press notes the start point, later moves are measured against it, and
 * ShowButton places the one button that is reused from row to row. fbuttonRow ties the parts
 * together: it is the row the button stands for, and -1 while the button is hidden. The filter
 * consumes the move that completes a swipe and the release after it, and passes ordinary taps and
 * scrolls on to the view.
 */
#include "gui/blocks/lists/SwipeToDelete.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "gui/framework/Style.h"

namespace {

constexpr int kButtonWidth = 100;

} // namespace

TSwipeToDelete::TSwipeToDelete(QAbstractItemView *view, std::function<void(int row)> onDelete)
    : QObject(view)
    , fview(view)
    , fviewport(view->viewport())
    , fonDelete(std::move(onDelete))
    , fbutton(new QPushButton(QStringLiteral("Löschen"), view->viewport()))
{
    fbutton->setObjectName(QStringLiteral("btnSwipeDelete"));
    fbutton->hide();
    connect(fbutton, &QPushButton::clicked, this, [this] {
        // HideButton resets fbuttonRow to -1, so the row is copied first. The range check covers
        // rows that left the model while the button was showing.
        const int row = fbuttonRow;
        HideButton();
        if (row >= 0 && row < fview->model()->rowCount() && fonDelete)
            fonDelete(row);
    });
    // A scroll moves the rows away from under the button.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TSwipeToDelete::HideButton);
    view->viewport()->installEventFilter(this);
}

TSwipeToDelete::~TSwipeToDelete() = default;

void TSwipeToDelete::SetEnabled(bool value)
{
    fenabled = value;
    ftracking = false;
    if (!value)
        HideButton();
}

void TSwipeToDelete::HideButton()
{
    fbuttonRow = -1;
    fbutton->hide();
}

void TSwipeToDelete::ShowButton(int row)
{
    const QRect item = fview->visualRect(fview->model()->index(row, 0));
    const int height = qMax(item.height(), Style::Metrics().touchTarget);
    // visualRect uses viewport coordinates, and the button is a child of the viewport, so they fit
    // as they are. QRect::right() is the last pixel inside, hence the + 1: a row 400 wide at x 0
    // has right() 399, and the button starts at 300.
    fbutton->setGeometry(item.right() + 1 - kButtonWidth, item.top(), kButtonWidth, height);
    fbuttonRow = row;
    fbutton->show();
    fbutton->raise();
}

bool TSwipeToDelete::eventFilter(QObject *watched, QEvent *event)
{
    if (!fenabled || watched != fviewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A press beside the shown button puts it away; that press does nothing else.
        if (fbuttonRow >= 0) {
            HideButton();
            ftracking = false;
            fswallowRelease = true;
            return true;
        }
        ftracking = me->button() == Qt::LeftButton;
        fstart = me->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!(me->buttons() & Qt::LeftButton))
            break;
        const QPoint pos = me->position().toPoint();
        if (!ftracking) {
            // No press was seen, so this move becomes the start point, unless a button is already
            // showing.
            ftracking = fbuttonRow < 0;
            fstart = pos;
            break;
        }
        const int dx = fstart.x() - pos.x();
        const int dy = qAbs(pos.y() - fstart.y());
        // With dy 20 a dx of 50 is a swipe; with dy 25 it is not, because 50 > 50 fails.
        if (dx >= kSwipeDistance && dx > 2 * dy) {
            ftracking = false;
            // The row is looked up where the finger started, since it may have drifted onto a
            // neighbour.
            const QModelIndex index = fview->indexAt(fstart);
            if (index.isValid())
                ShowButton(index.row());
            fswallowRelease = true;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The release that ends a swipe, or a press that only put the button away, is no tap
        // on the row.
        ftracking = false;
        if (fswallowRelease) {
            fswallowRelease = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
