#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

class QPainter;

// One bar, pie slice or rank segment as drawn, and the article it stands for.
struct TCardChartBar
{
    QString label;
    double value = 0;
    QColor color;
    int artnr = 0;
    // Drawn over its neighbours where a bar is narrower than a pixel (the shown article).
    bool onTop = false;
};

// A small comparison chart of the article card, painted straight onto the widget: bars side by
// side, a pie, or one bar of segments stacked to 100 %.
//
// A goods group can hold thousands of articles and the card draws seventeen of these charts on
// every swipe. A chart library that keeps an object, a label and a legend entry per bar took
// seconds for that; painting from the list of values takes milliseconds, and where bars or
// slices are finer than a pixel they are merged into what a pixel can show, the shown article
// always drawn on top.
//
// In its cell the chart is a picture and leaves presses to the card (swipes). Maximised over the
// card it shows its title, its value scale (unless secret) and the names where they fit, and
// reports a tap on a bar, slice or segment.
class TArtikelCardChartView : public QWidget
{
    Q_OBJECT

public:
    enum class TShape { Bars, Pie, Stacked };

    explicit TArtikelCardChartView(TShape shape, QWidget *parent = nullptr);

    void SetBars(QList<TCardChartBar> bars);
    const QList<TCardChartBar> &Bars() const { return fBars; }

    void SetMaximized(bool maximized, const QString &title, bool scaleVisible);

    // The bar, slice or segment under a point of the widget; -1 where there is none.
    int BarAt(QPointF point) const;

Q_SIGNALS:
    void BarTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct TPieGeometry
    {
        QPointF centre;
        double radius = 0;
    };

    QRectF PlotArea() const;
    int TitleHeight() const;
    int ScaleWidth() const;
    int NamesHeight() const;
    double Slot(const QRectF &plot) const { return plot.width() / double(fBars.size()); }
    TPieGeometry PieGeometry(const QRectF &plot) const;
    QRectF StackedBar(const QRectF &plot) const;
    double Positive(int index) const;
    int IndexOfShare(double share) const;

    void PaintBars(QPainter &painter, const QRectF &plot) const;
    void PaintBarNames(QPainter &painter, const QRectF &plot) const;
    void PaintScale(QPainter &painter, const QRectF &plot) const;
    void PaintPie(QPainter &painter, const QRectF &plot) const;
    void PaintPieNames(QPainter &painter, const TPieGeometry &pie) const;
    void PaintStacked(QPainter &painter, const QRectF &plot) const;

    TShape fShape;
    QList<TCardChartBar> fBars;
    // Pie and stacked bar: the running totals of the positive values, for taps and drawing.
    QList<double> fEnds;
    double fLow = 0, fHigh = 0; // the bars' value range, zero included
    bool fMaximized = false;
    bool fScaleVisible = false;
    QString fTitle;
    QPointF fPressedAt;
    bool fPressed = false;
};
