#include "app/appointments/TerminContCellFr.h"

#include "platform/ValueText.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLightGreen = QColor::fromRgba(0xFF90EE90);
const QColor kYellow = QColor::fromRgba(0xFFFFFF00);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kOwnBar = QColor::fromRgba(0xFF4682B4);

void Paint(QWidget *w, const QColor &color)
{
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name(QColor::HexArgb)));
}

// Below 90 % (or no ratio at all) the slot has room; from 100 % on it is full.
QColor ColorOfRatio(double percent)
{
    if (std::isnan(percent) || percent < 90)
        return kLightGreen;
    if (percent < 100)
        return kYellow;
    return kRed;
}

} // namespace

TTerminContCellFr::TTerminContCellFr(TTerTypen innerTyp, QWidget *owner)
    : QWidget(owner)
    , fInnerTyp(innerTyp)
    , fColor(kLightGreen)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    txtCaption = new QLabel(this);
    txtCaption->setAlignment(Qt::AlignCenter);
    txtCaption->setVisible(false);
    layout->addWidget(txtCaption);

    RMain = new QWidget(this);
    RMain->setAttribute(Qt::WA_StyledBackground);
    RMain->setMinimumHeight(24);
    RMain->installEventFilter(this);
    layout->addWidget(RMain, 1);
    RUsed = new QWidget(RMain);
    RUsed->setAttribute(Qt::WA_StyledBackground);
    RZeitDauer = new QWidget(RMain);
    RZeitDauer->setAttribute(Qt::WA_StyledBackground);
    Paint(RZeitDauer, kOwnBar);
    // The text lies over the bars and lets taps through to the bar area.
    txtAmount = new QLabel(QStringLiteral("0 %"), RMain);
    txtAmount->setAlignment(Qt::AlignCenter);
    txtAmount->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar area's background rule reaches its children too; the text would paint it over the
    // bars it lies on.
    txtAmount->setStyleSheet(QStringLiteral("background: transparent;"));

    RSelected = new QWidget(this);
    RSelected->setAttribute(Qt::WA_StyledBackground);
    RSelected->setFixedHeight(4);
    Paint(RSelected, QColor(Qt::black));
    layout->addWidget(RSelected);
    RSelected->setVisible(false);
    // Keep the row's height whether the mark shows or not.
    QSizePolicy keep = RSelected->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    RSelected->setSizePolicy(keep);

    Paint(RMain, kWhite);
    Paint(RUsed, fColor);
}

void TTerminContCellFr::Init(const QVariant &aZeitRaumNR, double aTotal, double aUsed, double aFrom,
                             double aTo, float aOtherPaketsUsed, bool aIsInteractive)
{
    fZeitRaumNR = aZeitRaumNR;
    fTotal = aTotal;
    fUsed = aUsed;
    fFrom = aFrom;
    fTo = aTo;
    fOtherPaketsUsed = aOtherPaketsUsed;
    fIsInteractive = aIsInteractive;
    RMain->setCursor(aIsInteractive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    UpdateLayout();
}

void TTerminContCellFr::UpdateWith(double aUsed)
{
    fUsed = aUsed;
    UpdateLayout();
}

void TTerminContCellFr::SetZeitDauer(double minutes)
{
    fZeitDauer = minutes;
    UpdateLayout();
}

void TTerminContCellFr::SetSelected(bool on)
{
    RSelected->setVisible(on);
}

bool TTerminContCellFr::IsSelected() const
{
    return !RSelected->isHidden();
}

void TTerminContCellFr::SetCaption(const QString &text)
{
    txtCaption->setText(text);
    txtCaption->setVisible(!text.isEmpty());
}

QString TTerminContCellFr::Caption() const
{
    return txtCaption->text();
}

void TTerminContCellFr::SetColor(const QColor &color)
{
    fColor = color;
    Paint(RUsed, color);
}

void TTerminContCellFr::UpdateLayout()
{
    const double area = RMain->height();
    const double others = double(fOtherPaketsUsed) / 60 / 24;
    FTotalUsed = others + fUsed;
    const double own = double(float(fZeitDauer / 60 / 24));
    FTotalUsed += own;

    // A slot without capacity has no ratio to draw: no bars, and the red background says why.
    double usedHeight = 0;
    double ownHeight = 0;
    if (fTotal != 0) {
        usedHeight = std::clamp(area * (others + fUsed) / fTotal, 0.0, area);
        ownHeight = std::max(0.0, own * area / fTotal);
        if (usedHeight + ownHeight > area)
            ownHeight = area - usedHeight;
    }
    const int width = RMain->width();
    const int usedPx = int(std::lround(usedHeight));
    const int ownPx = int(std::lround(ownHeight));
    RUsed->setGeometry(0, int(area) - usedPx, width, usedPx);
    RZeitDauer->setGeometry(0, int(area) - usedPx - ownPx, width, ownPx);
    txtAmount->setGeometry(0, 0, width, int(area));

    const double hours = own * 24 + (others + fUsed) * 24;
    txtAmount->setText(QStringLiteral("%1 von %2")
                               .arg(ValueText::FormatFloat(QStringLiteral("0.#"), hours))
                               .arg(std::lround(fTotal * 24)));

    Paint(RMain, fTotal != 0 ? kWhite : kRed);
    // The other packages fill the bar but are not this slot's choice: they stay out of its ratio.
    // Without capacity any booking fills it; nothing booked leaves no ratio at all.
    const double booked = own + fUsed;
    const double percent = fTotal != 0  ? booked / fTotal * 100
                           : booked > 0 ? HUGE_VAL
                                        : std::nan("");
    SetColor(ColorOfRatio(percent));

    if (fOnRecalculated)
        fOnRecalculated(this);
}

bool TTerminContCellFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RMain) {
        if (event->type() == QEvent::Resize)
            UpdateLayout();
        else if (event->type() == QEvent::MouseButtonRelease && fIsInteractive
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (fOnItemSelect)
                fOnItemSelect(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
