#pragma once

#include "gui/components/VelkoraFr.h"

#include <QColor>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// Chooses a background and a text colour: 48 swatches (47 steps through the colour range and
// white) and a free colour panel (red, green and blue) set the colour of the chosen kind; "OK"
// reports both, 0 for a kind not chosen. GUI thread only.
class TCustomColorPickerFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TPickColorEvent = std::function<void(quint32 colorBackground, quint32 colorText)>;
    static constexpr int kSwatches = 48;

    explicit TCustomColorPickerFr(QWidget *owner = nullptr);

    // The opaque ARGB colour of swatch i: (i + 1) x 342391 for 0 to 46, white for 47.
    static quint32 SwatchColor(int index);

    void SwatchClick(int index);
    void ColorChanged(const QColor &color);
    void btnOKClick();

    quint32 ColorBackground() const { return FColorBackground; }
    quint32 ColorText() const { return FColorText; }

    TPickColorEvent OnColorPicked;

    std::array<QPushButton *, kSwatches> swatches{};
    QPushButton *lblFarbenDefinieren;
    // The free colour panel: red, green and blue.
    QWidget *ColorPanel1;
    std::array<QSlider *, 3> sliders{};
    // The background sample and the text colour's label: a tap chooses their kind.
    QLabel *rctSelfDefined;
    QRadioButton *rbBackground;
    QLabel *lblTextfarbe;
    QRadioButton *rbText;
    QPushButton *btnOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    quint32 FColorBackground = 0;
    quint32 FColorText = 0;
};
