#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

// The soft shadow around a panel that lies over a screen (a popover, a side panel, a required
// edit's glow): a widget of its own, right below the panel, following the panel's place, size,
// visibility and stacking. Qt's drop-shadow effect draws the panel with all its children into an
// image and blurs that image again on every repaint, also when only a row inside the panel
// changed; a side panel of a full screen's height made every tap in it that slow. The panels here
// are opaque rectangles, so their shadow depends on their size alone: it is worked out once per
// size and kept, and the panel is drawn as if it had no shadow.
class TPanelShadow : public QWidget
{
public:
    // `blurRadius` is how far the shadow reaches beyond the panel's edges, `offset` how far it is
    // moved against the panel.
    explicit TPanelShadow(QWidget *panel, qreal blurRadius = 12, QPointF offset = {},
                          const QColor &color = QColor(63, 63, 63, 180));

    // Whether the shadow shows while its panel does.
    bool IsOn() const { return fon; }
    void SetOn(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Moves beside the panel's parent, takes the panel's place, size and visibility and lies
    // right below it.
    void Follow();
    // The shadow of a panel of `size`, with the panel's top left corner at (Margin(), Margin()).
    const QImage &Shadow(QSize size);
    int Margin() const;

    QPointer<QWidget> fpanel;
    qreal fblurRadius;
    QPointF foffset;
    QColor fcolor;
    bool fon = true;
    QImage fshadow; // the last size's shadow
    QSize fshadowFor;
};
