/*
 * Small clickable and text controls built on Qt widgets, set up with the shared style's fonts,
 * colours and touch sizes. A rectangle remembers a left press, and a left release inside it runs
 * Click, which calls DoClickOrTap and then OnClickOrTap. Derived rectangles hook in at
 * DoClickOrTap, either to toggle a pressed state or to forward to the tap and click handlers.
 * Controls with those handlers note on release whether a touch screen was used, and must do so
 * before the base class reacts. The edits' left margin and the popup handler are static, so one
 * value serves every instance.
 */
#include "gui/components/SmallControls.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/PanelShadow.h"
#include "gui/framework/Style.h"

#include "gui/components/Grids.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool IsTouch(const QMouseEvent *event)
{
    // An event without a device counts as not touched.
    return event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TMRectangle::TMRectangle(QWidget *owner)
    : QWidget(owner)
    , ffill(ComponentsStyle::Palette().notPressed)
{
    setMinimumHeight(Style::Metrics().touchTarget);
}

void TMRectangle::SetFillColor(const QColor &color)
{
    ffill = color;
    update();
}

void TMRectangle::SetStrokeColor(const QColor &color)
{
    fstroke = color;
    update();
}

void TMRectangle::Click()
{
    DoClickOrTap();
    if (OnClickOrTap)
        OnClickOrTap(this);
}

void TMRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ffill);
    if (fstroke.isValid()) {
        p.setPen(fstroke);
        // The one-pixel pen is centred on the path, so the half-pixel inset keeps the outline
        // inside: a width of 100 gives edges at 0.5 and 99.5, while an edge at 100 would be
        // clipped.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TMRectangle::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so the left release that
    // follows is no click.
    fpressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TMRectangle::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = fpressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    // Cleared before Click runs, so handlers find the press already finished.
    fpressed = false;
    event->accept();
    if (click)
        Click();
}

// ---------------------------------------------------------------------------------------------

TMRecPress::TMRecPress(QWidget *owner)
    : TMRectangle(owner)
    , fPressedCol(ComponentsStyle::Palette().pressed)
    , fNotPressedCol(ComponentsStyle::Palette().notPressed)
    , fLbl(new QLabel(QStringLiteral("Caption"), this))
{
    fLbl->setAlignment(Qt::AlignCenter);
    fLbl->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the rectangle
    fLbl->setFont(Style::ButtonFont());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fLbl);
}

void TMRecPress::SetIsPressed(bool value)
{
    fIsPRessed = value;
    SetFillColor(value ? fPressedCol : fNotPressedCol);
}

// Flips the state on each click, except that with fStaysPressed a pressed control stays pressed
// until SetIsPressed(false). Click calls OnClickOrTap afterwards, so that handler sees the new
// state.
void TMRecPress::DoClickOrTap()
{
    TMRectangle::DoClickOrTap();
    if (!(fStaysPressed && fIsPRessed))
        SetIsPressed(!fIsPRessed);
}

// ---------------------------------------------------------------------------------------------

void TTapToClick::MoveTapToClick(QObject *self)
{
    // An existing click handler wins, and OnTap then stays where it is.
    if (!OnTap || OnClick)
        return;
    fTapEv = std::move(OnTap);
    // A moved-from function has an unspecified state. Emptying it makes a touch run the handler
    // once, through OnClick, and not a second time as a tap.
    OnTap = nullptr;
    OnClick = [this](QObject *Sender) {
        // A click has no position; the handler gets the origin.
        if (fTapEv)
            fTapEv(Sender, QPointF());
    };
}

// A touch runs OnTap and then OnClick if both are set; other clicks run only OnClick.
void TTapToClick::Clicked(QObject *self, bool byTouch)
{
    if (byTouch && OnTap)
        OnTap(self, QPointF());
    if (OnClick)
        OnClick(self);
}

TZoqButton::TZoqButton(QWidget *owner)
    : QToolButton(owner)
{
    setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    connect(this, &QToolButton::clicked, this, [this] { Clicked(this, flastByTouch); });
}

void TZoqButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Must precede the base call, which emits clicked and so reads the flag in Clicked.
    flastByTouch = IsTouch(event);
    QToolButton::mouseReleaseEvent(event);
}

TZoqRectangle::TZoqRectangle(QWidget *owner)
    : TMRectangle(owner)
{}

void TZoqRectangle::DoClickOrTap()
{
    // OnClickOrTap still follows, because Click calls it after this method.
    Clicked(this, flastByTouch);
}

void TZoqRectangle::mouseReleaseEvent(QMouseEvent *event)
{
    flastByTouch = IsTouch(event);
    TMRectangle::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------

float TLBEdit::FLeftMargin = 0;

TLBEdit::TLBEdit(QWidget *owner)
    : QLineEdit(owner)
    , FEffect(new TPanelShadow(this, ComponentsStyle::Metrics().requiredShadowBlur, {},
                               ComponentsStyle::Palette().required))
{
    setMinimumHeight(Style::Metrics().touchTarget);
    setFont(Style::TextFont());
    // Read only at construction, so a later change of the margin reaches only new edits; fractions
    // are cut, 7.9 giving 7.
    setContentsMargins(int(FLeftMargin), 0, 0, 0);
    FEffect->SetOn(false);
}

bool TLBEdit::IsRequiredEffect() const
{
    return FEffect->IsOn();
}

void TLBEdit::SetIsRequiredEffect(bool value)
{
    FEffect->SetOn(value);
}

// ---------------------------------------------------------------------------------------------

TNotifyEvent TMPopupEdit::fEnterEvent;

TMPopupEdit::TMPopupEdit(QWidget *owner)
    : QLineEdit(owner)
{
    setFocusPolicy(Qt::NoFocus);
    setReadOnly(true);
    setMinimumHeight(Style::Metrics().touchTarget);
    setFont(Style::TextFont());
}

void TMPopupEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        DoMClick(this);
}

void TMPopupEdit::DoMClick(QObject *Sender)
{
    if (fEnterEvent)
        fEnterEvent(Sender);
}

void TMPopupEdit::TestMe()
{
    // Set before the handler runs and left set afterwards.
    fIsTest = true;
    DoMClick(this);
}

// ---------------------------------------------------------------------------------------------

TMLabel::TMLabel(QWidget *owner)
    : QLabel(owner)
{
    setFont(Style::TextFont());
}

void TMLabel::SetText(const QString &text)
{
    setText(text);
    // Setting the text alone would keep the old size when no layout manages the label.
    adjustSize();
}

TMEdit::TMEdit(QWidget *owner)
    : QLineEdit(owner)
{
    setMinimumHeight(Style::Metrics().touchTarget);
    setFont(Style::TextFont());
}

TTouchSwitch::TTouchSwitch(const QString &text, QWidget *owner)
    : QCheckBox(text, owner)
{
    const Style::TMetrics &m = Style::Metrics();
    setMinimumSize(m.touchTarget, m.touchTarget);
    // Each placeholder is replaced wherever it occurs: a spacing of 8 sets both the gap and the
    // side padding to 8px.
    setStyleSheet(QStringLiteral("QCheckBox { spacing: %1px; padding: 0 %1px; }"
                                 " QCheckBox::indicator { width: %2px; height: %2px; }")
                          .arg(m.spacing)
                          .arg(m.imageSize));
}

bool TTouchSwitch::hitButton(const QPoint &pos) const
{
    // Qt's own test can leave out empty space beside the text; here the whole widget reacts.
    return rect().contains(pos);
}

bool TTouchRadio::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

TLBOnlyEditButton::TLBOnlyEditButton(QWidget *owner)
    : QPushButton(owner)
{
    setStyleSheet(Style::ButtonStyleSheet());
}

TMListBox::TMListBox(QWidget *owner)
    : QListWidget(owner)
{
    setFont(Style::TextFont());
    EnableKineticScrolling(this);
}

// ---------------------------------------------------------------------------------------------

void TZoqVirtualTable::RecalcAll()
{
    // A recalculation must not start while the table is in the CalcFields state.
    VASSERT(State() != TableState::CalcFields);
    MemTable::RecalcAll();
}
