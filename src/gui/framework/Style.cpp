#include "gui/framework/Style.h"

namespace Style {
namespace {

const TPalette kLight{
        .overlay = QColor(0, 0, 0, 90),
        .boxFrame = QColor(0xC0, 0xC0, 0xC0),
        .header = QColor(0xF5, 0xF5, 0xF5),
        .content = QColor(0xEA, 0xEA, 0xEA),
        .text = QColor(0x21, 0x21, 0x21),
        .captionText = QColor(0x21, 0x21, 0x21),
        .button = QColor(0xFF, 0xFF, 0xFF),
        .buttonPressed = QColor(0xD6, 0xD6, 0xD6),
        .buttonText = QColor(0x21, 0x21, 0x21),
        .buttonBorder = QColor(0xB0, 0xB0, 0xB0),
        .primary = QColor(0x1E, 0x63, 0xB4),
        .primaryPressed = QColor(0x15, 0x4A, 0x88),
        .primaryText = QColor(0xFF, 0xFF, 0xFF),
};

const TPalette kDark{
        .overlay = QColor(0, 0, 0, 140),
        .boxFrame = QColor(0x55, 0x55, 0x55),
        .header = QColor(0x2E, 0x2E, 0x2E),
        .content = QColor(0x3A, 0x3A, 0x3A),
        .text = QColor(0xEE, 0xEE, 0xEE),
        .captionText = QColor(0xFF, 0xFF, 0xFF),
        .button = QColor(0x4A, 0x4A, 0x4A),
        .buttonPressed = QColor(0x5E, 0x5E, 0x5E),
        .buttonText = QColor(0xEE, 0xEE, 0xEE),
        .buttonBorder = QColor(0x66, 0x66, 0x66),
        .primary = QColor(0x3D, 0x8B, 0xE0),
        .primaryPressed = QColor(0x2C, 0x6E, 0xB8),
        .primaryText = QColor(0xFF, 0xFF, 0xFF),
};

const TMetrics kMetrics{};

TVariant gvariant = TVariant::Light;

QFont MakeFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QString ButtonSheet(const QColor &fill, const QColor &pressed, const QColor &text,
                    const QColor &border)
{
    const TMetrics &m = Metrics();
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                          " border-radius: %4px; min-height: %5px; padding: 0 %6px; }"
                          " QPushButton:pressed { background-color: %7; }")
            .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb),
                 border.name(QColor::HexArgb))
            .arg(m.buttonRadius)
            .arg(m.touchTarget - 2) // the border adds one pixel above and below
            .arg(m.spacing)
            .arg(pressed.name(QColor::HexArgb));
}

} // namespace

void SetVariant(TVariant variant)
{
    gvariant = variant;
}

TVariant Variant()
{
    return gvariant;
}

const TPalette &Palette()
{
    return gvariant == TVariant::Dark ? kDark : kLight;
}

const TMetrics &Metrics()
{
    return kMetrics;
}

QFont CaptionFont()
{
    return MakeFont(Metrics().captionPixelSize, true);
}

QFont TextFont()
{
    return MakeFont(Metrics().textPixelSize, false);
}

QFont ButtonFont()
{
    return MakeFont(Metrics().buttonPixelSize, true);
}

QString ButtonStyleSheet()
{
    const TPalette &p = Palette();
    return ButtonSheet(p.button, p.buttonPressed, p.buttonText, p.buttonBorder);
}

QString PrimaryButtonStyleSheet()
{
    const TPalette &p = Palette();
    return ButtonSheet(p.primary, p.primaryPressed, p.primaryText, p.primary);
}

} // namespace Style
