#pragma once

#include <QList>
#include <QScrollArea>

#include <functional>

class QGridLayout;

// The size of the chart frames of a chart page and of the rectangle that holds them: with two
// columns each frame is half the main form wide (rounded) less 8, with one column the main form's
// width; the rectangle is rows x item height + rows x 2 high, where rows is half the frames
// (integer division) with two columns, else all of them.
struct TChartGridGeometry
{
    int itemWidth = 0;
    int containerHeight = 0;

    bool operator==(const TChartGridGeometry &) const = default;
};

TChartGridGeometry ChartGridGeometry(int formWidth, bool twoColumns, int frameCount,
                                     int itemHeight);

// A vertical scroll box with a rectangle that places chart frames left to right in rows, each as
// large as the last Arrange said. Tells OnResized when its own size changes, so that its screen
// arranges again. GUI thread only.
class TChartGrid : public QScrollArea
{
    Q_OBJECT

public:
    explicit TChartGrid(QWidget *parent);

    // The frame goes into the next cell; the rectangle owns it.
    void AddFrame(QWidget *frame);
    void Arrange(bool twoColumns, const TChartGridGeometry &geometry, int itemHeight);
    QWidget *Rectangle1() const { return frectangle; }
    int ItemWidth() const { return fitemWidth; }

    std::function<void()> OnResized;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *frectangle;
    QGridLayout *flayout;
    QList<QWidget *> fframes;
    int fitemWidth = 0;
};

// The main form's client width, the width the chart pages lay out for (the given widget's own
// width where no main form is there).
int ChartFormWidth(const QWidget *fallback);
