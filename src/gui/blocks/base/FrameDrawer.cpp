/*
 * Covers its parent frame with a widget that paints the veil and carries the panel as a child at
 * the right or bottom edge. A press outside the panel closes the drawer. The geometry is worked
 * out on opening and again on each resize of the frame, which an event filter on the frame
 * reports.
 */
#include "gui/blocks/base/FrameDrawer.h"

#include "gui/framework/Style.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TFrameDrawer::TFrameDrawer(QWidget *frame)
    : QWidget(frame)
    , fpanel(new QWidget(this))
{
    setObjectName(QStringLiteral("FrameDrawer"));
    fpanel->setObjectName(QStringLiteral("FrameDrawerPanel"));
    fpanel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(fpanel);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->installEventFilter(this);
    hide();
}

TFrameDrawer::TFrameDrawer(QWidget *frame, Edge edge, int height)
    : TFrameDrawer(frame)
{
    fedge = edge;
    fheight = height;
}

void TFrameDrawer::SetContent(QWidget *content)
{
    fcontent = content;
    content->setParent(fpanel);
    fpanel->layout()->addWidget(content);
}

QRect TFrameDrawer::PanelRect() const
{
    // As wide as a docked popup, but never so wide that the veil has no room for a finger.
    const auto &m = Style::Metrics();
    if (fedge == Edge::Bottom) {
        // In a frame 300 high with a touch target of 40, a requested 400 is cut to 260; a frame
        // lower than the touch target gives 0 instead of a negative height.
        const int h = qMax(0, qMin(fheight, height() - m.touchTarget));
        return QRect(0, height() - h, width(), h);
    }
    const int w = qMax(0, qMin(m.popupSideWidth, width() - m.touchTarget));
    return QRect(width() - w, 0, w, height());
}

void TFrameDrawer::Place()
{
    if (QWidget *frame = parentWidget())
        setGeometry(frame->rect());
    fpanel->setGeometry(PanelRect());
}

void TFrameDrawer::Open()
{
    QPalette pal = fpanel->palette();
    pal.setColor(QPalette::Window, Style::Palette().window);
    fpanel->setPalette(pal);
    Place();
    show();
    raise();
}

void TFrameDrawer::Close()
{
    hide();
}

bool TFrameDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Place();
    return QWidget::eventFilter(watched, event);
}

void TFrameDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Style::Palette().overlay);
}

void TFrameDrawer::mousePressEvent(QMouseEvent *event)
{
    if (!fpanel->geometry().contains(event->position().toPoint())) {
        // Hidden before the signal goes out, so a connected slot already sees IsOpen() as false.
        Close();
        Q_EMIT ClosedByVeil();
    }
}
