/*
 * Lets the user pick a background and a text colour from a palette or with three sliders, and
 * hands both over on OK. The radio buttons decide which of the two the next colour goes to;
 * tapping a preview label checks its radio button through the event filter. Swatch taps and slider
 * moves meet in ColorChanged, which stores the value for the checked target and repaints its
 * preview. OnColorPicked then receives the two stored values.
 */
#include "app/customers/CustomColorPickerFr.h"

#include "gui/components/SmallControls.h"
#include "gui/framework/Style.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 8;
constexpr quint32 kStep = 342391; // 0x053977
constexpr quint32 kOpaque = 0xFF000000u;

// name() writes #rrggbb without alpha, so 0xFF053977 becomes "background-color: #053977;". The
// closing semicolon lets the constructor append its border rule.
QString SwatchStyle(quint32 argb)
{
    return QStringLiteral("background-color: %1;").arg(QColor::fromRgba(argb).name());
}

} // namespace

// Counts up in equal steps through the 24 colour bits: index 0 gives 0xFF053977, index 1 gives
// 0xFF0A72EE, and the last swatch is set to white. The product fits these bits up to index 48 (49
// * 342391 = 16777159, below 16777216); beyond that its upper bits would be lost in the alpha
// byte, which is already full.
quint32 TCustomColorPickerFr::SwatchColor(int index)
{
    if (index >= kSwatches - 1)
        return 0xFFFFFFFFu;
    return kOpaque | (quint32(index + 1) * kStep);
}

TCustomColorPickerFr::TCustomColorPickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    // Eight finger-wide swatches fill a phone's width: little margin at the sides.
    layout->setContentsMargins(2, pad, 2, pad);
    layout->addWidget(new QLabel(QStringLiteral("Grundfarben"), content));
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    for (int i = 0; i < kSwatches; ++i) {
        auto *swatch = new QPushButton(content);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setAccessibleName(QStringLiteral("Farbe %1").arg(i + 1));
        swatch->setMinimumSize(touch, touch);
        swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatch->setStyleSheet(SwatchStyle(SwatchColor(i))
                              + QStringLiteral("border: 1px solid #999;"));
        // Row and column follow from the index: swatch 10 lands in row 1, column 2.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
        swatches[size_t(i)] = swatch;
        connect(swatch, &QPushButton::clicked, this, [this, i] { SwatchClick(i); });
    }
    layout->addLayout(grid);

    auto *kinds = new QGridLayout;
    lblFarbenDefinieren = new QPushButton(QStringLiteral("Farben definieren"), content);
    lblFarbenDefinieren->setObjectName(QStringLiteral("lblFarbenDefinieren"));
    lblFarbenDefinieren->setFlat(true);
    lblFarbenDefinieren->setMinimumHeight(touch);
    kinds->addWidget(lblFarbenDefinieren, 0, 0, 1, 2);
    rctSelfDefined = new QLabel(content);
    rctSelfDefined->setObjectName(QStringLiteral("rctSelfDefined"));
    rctSelfDefined->setMinimumHeight(touch);
    // A QLabel has no clicked signal, so taps on it reach this class through eventFilter.
    rctSelfDefined->installEventFilter(this);
    rctSelfDefined->setStyleSheet(SwatchStyle(kOpaque));
    rbBackground = new TTouchRadio(QStringLiteral("Hintergrund"), content);
    rbBackground->setObjectName(QStringLiteral("rbBackground"));
    rbBackground->setMinimumHeight(touch);
    // Shows the background as the first target, in line with ColorChanged, which picks the
    // background whenever rbText is not checked.
    rbBackground->setChecked(true);
    kinds->addWidget(rctSelfDefined, 1, 0);
    kinds->addWidget(rbBackground, 1, 1);
    lblTextfarbe = new QLabel(QStringLiteral("Textfarbe"), content);
    lblTextfarbe->setObjectName(QStringLiteral("lblTextfarbe"));
    lblTextfarbe->setMinimumHeight(touch);
    lblTextfarbe->installEventFilter(this);
    rbText = new TTouchRadio(QStringLiteral("Textfarbe"), content);
    rbText->setObjectName(QStringLiteral("rbText"));
    rbText->setMinimumHeight(touch);
    kinds->addWidget(lblTextfarbe, 2, 0);
    kinds->addWidget(rbText, 2, 1);
    auto *group = new QButtonGroup(this);
    group->addButton(rbBackground);
    group->addButton(rbText);
    layout->addLayout(kinds);

    ColorPanel1 = new QWidget(content);
    ColorPanel1->setObjectName(QStringLiteral("ColorPanel1"));
    auto *panel = new QGridLayout(ColorPanel1);
    panel->setContentsMargins(0, 0, 0, 0);
    const char *const channels[] = {"Rot", "Grün", "Blau"};
    for (int c = 0; c < 3; ++c) {
        auto *slider = new QSlider(Qt::Horizontal, ColorPanel1);
        slider->setObjectName(QStringLiteral("slider%1").arg(c));
        slider->setRange(0, 255);
        slider->setMinimumHeight(touch);
        panel->addWidget(new QLabel(QString::fromUtf8(channels[c]), ColorPanel1), c, 0);
        panel->addWidget(slider, c, 1);
        sliders[size_t(c)] = slider;
        // Any move rebuilds the colour from all three values, so 255, 128 and 0 give #ff8000. The
        // handler reads the whole array, which is complete by the time the user can move a slider.
        connect(slider, &QSlider::valueChanged, this, [this] {
            ColorChanged(QColor(sliders[0]->value(), sliders[1]->value(), sliders[2]->value()));
        });
    }
    ColorPanel1->hide();
    layout->addWidget(ColorPanel1);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(touch);
    outer->addWidget(btnOK);

    connect(lblFarbenDefinieren, &QPushButton::clicked, this,
            [this] { ColorPanel1->setVisible(!ColorPanel1->isVisible()); });
    connect(btnOK, &QPushButton::clicked, this, &TCustomColorPickerFr::btnOKClick);
}

// Selects the target on release and changes no colour. The event still goes on to the base class,
// so the label's ordinary handling is not cut off.
bool TCustomColorPickerFr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == rctSelfDefined)
            rbBackground->setChecked(true);
        else if (watched == lblTextfarbe)
            rbText->setChecked(true);
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TCustomColorPickerFr::SwatchClick(int index)
{
    if (index >= 0 && index < kSwatches)
        ColorChanged(QColor::fromRgba(SwatchColor(index)));
}

// Both callers here deliver alpha 255, the swatches through SwatchColor and the sliders through
// the QColor constructor, so the stored value is opaque: #102030 is kept as 0xFF102030.
void TCustomColorPickerFr::ColorChanged(const QColor &color)
{
    const quint32 argb = color.rgba();
    if (rbText->isChecked()) {
        FColorText = argb;
        lblTextfarbe->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    } else {
        FColorBackground = argb;
        rctSelfDefined->setStyleSheet(SwatchStyle(argb));
    }
}

// Both colours are delivered even if just one was changed; without a handler the button does
// nothing.
void TCustomColorPickerFr::btnOKClick()
{
    if (OnColorPicked)
        OnColorPicked(FColorBackground, FColorText);
}
