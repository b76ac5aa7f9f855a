/*
 * Computes where a popup box lies over the main form, builds its widgets and supplies the helpers
 * around it. The main form is first reduced to a TPopupArea, from which PopupBoxRect derives the
 * rectangle without touching a widget. BuildPopupBox creates header, content and footer and
 * returns pointers to them; FitHeaderButtons then balances the header and can be run again. The
 * veil turns clicks beside the box into a callback, and TFillParent keeps an overlay as large as
 * its parent.
 */
#include "gui/framework/PopupBox.h"

#include "gui/framework/Components.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The divisors of the size classes on a tablet.
constexpr double kSmallPortrait = 1.9;
constexpr double kSmallLandscapeWidth = 3.0;
constexpr double kSmallLandscapeHeight = 1.5;
constexpr double kMiddle = 1.5;

// Makes one of the two header buttons; the width given is a lower limit, and the height is fixed
// to that of the header bar.
QPushButton *HeaderButton(const QString &text, int width, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(Style::ButtonFont());
    button->setStyleSheet(Style::HeaderButtonStyleSheet());
    // At least width, wider where the text needs it.
    button->setMinimumWidth(width);
    button->setFixedHeight(Style::Metrics().touchTarget);
    // A tap on the button leaves the keyboard focus where it was, for instance in an input field
    // of the hosted frame.
    button->setFocusPolicy(Qt::NoFocus);
    // A hidden button keeps its room, so the caption stays in the middle.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

} // namespace

// Without a main form the defaults remain: not a tablet and all sizes 0, for which PopupBoxRect
// returns an empty rectangle.
TPopupArea TPopupArea::OfMainForm()
{
    TPopupArea area;
    if (!NewLoginF)
        return area;
    area.width = NewLoginF->RealWidth();
    area.height = NewLoginF->RealHeight();
    area.topBar = NewLoginF->TopBarHeight();
    area.tablet = NewLoginF->IsTablet();
    area.portrait = NewLoginF->IsPortrait();
    return area;
}

// Works in the main form's coordinates. For a landscape tablet of 1200 x 800 with a top bar of 50,
// Small gives 400 x 533.3 at x 400, y 158.3.
QRectF PopupBoxRect(const TPopupArea &area, TPopupBoxSize size)
{
    const Style::TMetrics &m = Style::Metrics();
    const double w = area.width;
    const double h = area.height;
    const double t = area.topBar;
    if (!area.tablet)
        return QRectF(0, t, w, h - t);

    QSizeF box;
    switch (size) {
    case TPopupBoxSize::Small:
        // The divisors apply to the full height, top bar included; the bar enters only when the
        // box is centred below. Large and the side classes subtract it here already.
        box = area.portrait ? QSizeF(w / kSmallPortrait, h / kSmallPortrait)
                            : QSizeF(w / kSmallLandscapeWidth, h / kSmallLandscapeHeight);
        break;
    case TPopupBoxSize::Middle:
        box = QSizeF(w / kMiddle, h / kMiddle);
        break;
    case TPopupBoxSize::Large:
        box = QSizeF(w - m.popupLargeInset, h - m.popupLargeInset - t);
        break;
    case TPopupBoxSize::AutoRight:
    case TPopupBoxSize::AutoLeft:
        box = QSizeF(m.popupSideWidth, h - m.popupLargeInset - t);
        break;
    }
    // Centres the box in the height left under the bar. With a height of 800, a bar of 50 and a
    // box 725 high, y is 50 + (750 - 725) / 2 = 62.5.
    const double y = t + (h - t - box.height()) / 2.0;
    double x = (w - box.width()) / 2.0;
    // The side classes replace the centred x. At a width of 1200, AutoRight starts at 1200 - 10 -
    // 350 = 840 and AutoLeft at 10.
    if (size == TPopupBoxSize::AutoRight)
        x = w - m.popupSideMargin - box.width();
    else if (size == TPopupBoxSize::AutoLeft)
        x = m.popupSideMargin;
    return QRectF(QPointF(x, y), box);
}

TPopupBoxParts BuildPopupBox(QWidget *parent, int buttonWidth, const QString &closeText,
                             const QString &saveText)
{
    const Style::TPalette &p = Style::Palette();
    const Style::TMetrics &m = Style::Metrics();
    TPopupBoxParts parts;

    parts.box = new TMRoundRect(parent);
    parts.box->SetFill(p.boxFrame);
    parts.box->setAttribute(Qt::WA_NoMousePropagation);

    parts.header = new TMRoundRect(parts.box);
    parts.header->SetCorners(TMRoundRect::TopLeft | TMRoundRect::TopRight);
    parts.header->SetFill(p.header);
    parts.header->setFixedHeight(m.touchTarget);
    parts.headerContent = new QWidget(parts.header);
    auto *headerLayout = new QVBoxLayout(parts.header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(parts.headerContent);

    parts.btnClose = HeaderButton(closeText, buttonWidth, parts.headerContent);
    parts.btnSave = HeaderButton(saveText, buttonWidth, parts.headerContent);
    parts.caption = new TElidedLabel(parts.headerContent);
    parts.caption->setAlignment(Qt::AlignCenter);
    parts.caption->setFont(Style::CaptionFont());
    parts.caption->setTextFormat(Qt::PlainText);
    // The caption's own text width is ignored, so a long caption is shortened instead of pushing
    // the buttons outwards.
    parts.caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette captionPalette = parts.caption->palette();
    captionPalette.setColor(QPalette::WindowText, p.captionText);
    parts.caption->setPalette(captionPalette);
    auto *grid = new QGridLayout(parts.headerContent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(parts.btnClose, 0, 0, Qt::AlignLeft);
    grid->addWidget(parts.caption, 0, 1);
    grid->addWidget(parts.btnSave, 0, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // Needs the grid in place, because it fetches it back as the layout of headerContent.
    FitHeaderButtons(parts, buttonWidth);

    parts.content = new TMRoundRect(parts.box);
    parts.content->SetCorners(TMRoundRect::NoCorners);
    parts.content->SetFill(p.content);
    parts.scroll = new QScrollArea(parts.content);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    parts.scroll->setWidgetResizable(true);
    parts.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts.scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    parts.scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(parts.scroll->viewport(), QScroller::LeftMouseButtonGesture);
    // Created without a parent; setWidget below hands it to the scroll area, which owns it from
    // then on.
    parts.layout = new QWidget;
    auto *layoutLayout = new QVBoxLayout(parts.layout);
    layoutLayout->setContentsMargins(0, 0, 0, 0);
    layoutLayout->setSpacing(0);
    parts.scroll->setWidget(parts.layout);
    // setWidget makes the content opaque in the window colour; the box's colour shows instead.
    parts.layout->setAutoFillBackground(false);
    // The scroll area is the first page, so it is the one shown until another page is added and
    // made current.
    parts.contentStack = new QStackedLayout(parts.content);
    parts.contentStack->addWidget(parts.scroll);

    parts.footer = new TMRoundRect(parts.box);
    parts.footer->SetCorners(TMRoundRect::BottomLeft | TMRoundRect::BottomRight);
    parts.footer->SetFill(p.content);
    parts.footer->setFixedHeight(m.popupFooterHeight);

    // The parts both popups name alike.
    parts.btnClose->setObjectName(QStringLiteral("btnClose"));
    parts.btnSave->setObjectName(QStringLiteral("btnSave"));
    parts.caption->setObjectName(QStringLiteral("LCaption"));
    parts.scroll->setObjectName(QStringLiteral("VertScrollBox1"));
    parts.layout->setObjectName(QStringLiteral("Layout1"));
    parts.footer->setObjectName(QStringLiteral("MRoFooter"));

    auto *boxLayout = new QVBoxLayout(parts.box);
    // The box's own colour shows as a thin outline around the parts.
    boxLayout->setContentsMargins(m.separator, m.separator, m.separator, m.separator);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(parts.header);
    boxLayout->addSpacing(m.separator);
    // The content takes the height that the fixed header and footer leave.
    boxLayout->addWidget(parts.content, 1);
    boxLayout->addWidget(parts.footer);
    return parts;
}

// Both side columns get the width of the wider button, which keeps the caption in the middle. If
// the close button needs 120 and the save button 80, each column becomes 120. A button's need is
// the larger of its text size and its minimum; closeWidth changes the minimum of the close button
// alone.
void FitHeaderButtons(const TPopupBoxParts &parts, int closeWidth)
{
    parts.btnClose->setMinimumWidth(closeWidth);
    // The cast is unchecked: headerContent must carry the grid that BuildPopupBox installed.
    auto *grid = static_cast<QGridLayout *>(parts.headerContent->layout());
    const int side
            = qMax(parts.btnClose->sizeHint().expandedTo(parts.btnClose->minimumSize()).width(),
                   parts.btnSave->sizeHint().expandedTo(parts.btnSave->minimumSize()).width());
    grid->setColumnMinimumWidth(0, side);
    grid->setColumnMinimumWidth(2, side);
}

TPopupVeil::TPopupVeil(TGradient gradient, QWidget *parent)
    : QWidget(parent)
    , fgradient(gradient)
{}

void TPopupVeil::paintEvent(QPaintEvent *)
{
    const Style::TPalette &p = Style::Palette();
    QPainter painter(this);
    if (fgradient == TGradient::Radial) {
        // The radius is half the longer side. On a veil of 800 x 600 it is 400, so the edge colour
        // is reached at the left and right borders; the corners, 500 away, keep that colour.
        QRadialGradient gradient(QRectF(rect()).center(), qMax(width(), height()) / 2.0);
        gradient.setColorAt(0.0, p.popupVeilCentre);
        gradient.setColorAt(1.0, p.popupVeilEdge);
        painter.fillRect(rect(), gradient);
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, p.popupFrameVeilTop);
        gradient.setColorAt(1.0, p.popupFrameVeilBottom);
        painter.fillRect(rect(), gradient);
    }
}

void TPopupVeil::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the left button went down on the veil. A press with another button clears
    // the flag.
    fpressed = event->button() == Qt::LeftButton;
    // An accepted event is not passed on to the parent widget, so the screens below do not react
    // to it.
    event->accept();
}

void TPopupVeil::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press, even outside it, so the position is
    // checked: dragging off the veil before letting go cancels the click.
    const bool click = fpressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    fpressed = false;
    event->accept();
    // Runs last, after flag and event are settled, because the handler may close the popup. An
    // unset onClick is skipped.
    if (click && onClick)
        onClick();
}

// A minimum width of 0 lets layouts make the label narrower than its text; the height still
// follows the font.
QSize TElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

// Replaces QLabel's own drawing, so the text is drawn as plain characters in one line. It is
// shortened for the current width at each paint, while text() keeps the full string.
void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

// Sizes the widget at once and then follows its parent. As a child of the widget, the filter goes
// away with it. A widget without a parent at this point is left alone, and a parent given later is
// not watched.
TFillParent::TFillParent(QWidget *widget)
    : QObject(widget)
    , fwidget(widget)
{
    if (QWidget *parent = widget->parentWidget()) {
        parent->installEventFilter(this);
        widget->setGeometry(parent->rect());
    }
}

bool TFillParent::eventFilter(QObject *watched, QEvent *event)
{
    // The parent's rect starts at 0, 0, which is the coordinate system of its children, so it can
    // be used unchanged.
    if (event->type() == QEvent::Resize && watched == fwidget->parentWidget())
        fwidget->setGeometry(fwidget->parentWidget()->rect());
    // The event is only observed: the base class returns false and the parent still handles its
    // own resize.
    return QObject::eventFilter(watched, event);
}
