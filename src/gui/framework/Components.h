#pragma once

#include <QBrush>
#include <QPen>
#include <QWidget>

// The rounded box of the dialog and the popups: fills, then strokes its rectangle with the
// style's corner radius on the selected corners. The radius does not grow with the size.
class TMRoundRect : public QWidget
{
    Q_OBJECT

public:
    enum TCorner {
        TopLeft = 0x1,
        TopRight = 0x2,
        BottomLeft = 0x4,
        BottomRight = 0x8,
        AllCorners = TopLeft | TopRight | BottomLeft | BottomRight,
        NoCorners = 0,
    };
    Q_DECLARE_FLAGS(TCorners, TCorner)

    explicit TMRoundRect(QWidget *parent = nullptr);

    TCorners Corners() const { return fcorners; }
    void SetCorners(TCorners corners);
    QBrush Fill() const { return ffill; }
    void SetFill(const QBrush &fill);
    // Qt::NoPen for no border.
    QPen Stroke() const { return fstroke; }
    void SetStroke(const QPen &stroke);
    qreal Opacity() const { return fopacity; }
    void SetOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TCorners fcorners = AllCorners;
    QBrush ffill;
    QPen fstroke = Qt::NoPen;
    qreal fopacity = 1.0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TMRoundRect::TCorners)
