/*
 * Supplies fixed colours and ready-made controls for the screen blocks. Cell and DateEdit take
 * their sizes from the style metrics. Paint replaces a button's style sheet and stores the fill on
 * the button itself, where PaintedFill finds it again, so no table of painted buttons has to be
 * kept.
 */
#include "gui/blocks/base/BlocksStyle.h"

#include "gui/framework/Style.h"

#include <QDateEdit>
#include <QPushButton>

namespace BlocksStyle {

namespace {
// The name of the dynamic property that Paint writes and PaintedFill reads.
constexpr auto kFillProperty = "velkoraFill";
}

QColor SteelBlue()
{
    return QColor::fromRgba(0xFF4682B4);
}

QColor ModeChosen()
{
    return QColor::fromRgba(0xFFFBDA09);
}

QColor TileChosen()
{
    // The first byte is the alpha value (0x34 of 255, about 20 %). It takes fromRgba to keep it;
    // the QColor constructor for a QRgb ignores alpha.
    return QColor::fromRgba(0x345CBAFD);
}

QColor TileCleared()
{
    return QColor(Qt::white);
}

QColor Warning()
{
    return QColor::fromRgba(0xFFFF0000);
}

QColor ValueText()
{
    return QColor::fromRgba(0xFF000000);
}

QColor AvailableStock()
{
    return QColor::fromRgba(0xFF90EE90);
}

QColor StockAgeBar()
{
    return QColor::fromRgba(0xFFFF0000);
}

QPushButton *Cell(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(Style::Metrics().touchTarget);
    // Grids of cells fill the width; on a tall tablet they stop growing at a comfortable size.
    b->setMaximumHeight(2 * Style::Metrics().touchTarget);
    b->setStyleSheet(Style::ButtonStyleSheet());
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

QDateEdit *DateEdit(QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setMinimumHeight(Style::Metrics().touchTarget);
    return e;
}

void Paint(QAbstractButton *button, const QColor &fill)
{
    // Stored before the check below, so an invalid fill also overwrites the earlier one and
    // PaintedFill reports the plain look.
    button->setProperty(kFillProperty, fill);
    if (!fill.isValid()) {
        button->setStyleSheet(Style::ButtonStyleSheet());
        return;
    }
    const Style::TMetrics &m = Style::Metrics();
    // A translucent fill lies on the screen's background, so the text is chosen for the mix.
    const QColor shown
            = fill.alpha() == 255
                      ? fill
                      : QColor::fromRgbF(
                              fill.redF() * fill.alphaF()
                                      + Style::Palette().window.redF() * (1 - fill.alphaF()),
                              fill.greenF() * fill.alphaF()
                                      + Style::Palette().window.greenF() * (1 - fill.alphaF()),
                              fill.blueF() * fill.alphaF()
                                      + Style::Palette().window.blueF() * (1 - fill.alphaF()));
    // The texts fill %1 to %3 in one step and the numbers then take %4 to %6 in order. The height
    // in a style sheet excludes the border, so 2 is taken off for the 1px lines at top and bottom:
    // a touch target of 44 gives 42 + 2.
    button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                           " border-radius: %4px; min-height: %5px; padding: 0 %6px; }")
                    .arg(fill.name(QColor::HexArgb),
                         Style::ReadableTextOn(shown).name(QColor::HexArgb),
                         Style::Palette().buttonBorder.name(QColor::HexArgb))
                    .arg(m.buttonRadius)
                    .arg(m.touchTarget - 2)
                    .arg(m.spacing));
}

QColor PaintedFill(const QAbstractButton *button)
{
    // A button that was never painted has no such property, which reads as an invalid colour.
    return button->property(kFillProperty).value<QColor>();
}

} // namespace BlocksStyle
