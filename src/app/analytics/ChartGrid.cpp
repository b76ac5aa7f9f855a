/*
 * Lays out chart frames of one size in one or two columns inside a fixed-size rectangle that
 * scrolls by dragging. The screen computes the sizes with ChartGridGeometry, usually from
 * ChartFormWidth, and passes them to Arrange, which places the frames AddFrame has collected.
 * Nothing is arranged on a resize by itself: resizeEvent only calls OnResized, and its receiver
 * has to call Arrange again.
 */
#include "app/analytics/ChartGrid.h"

#include "gui/framework/MainFormServices.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScroller>

#include <cmath>

namespace {

// Space between two rows (what the rectangle's height allows for) and between two columns.
constexpr int kRowGap = 2;
constexpr int kColumnGap = 8;

} // namespace

TChartGridGeometry ChartGridGeometry(int formWidth, bool twoColumns, int frameCount, int itemHeight)
{
    // With two columns, 1001 gives 500.5, rounded to 500, so 492 per frame; 1003 gives 501.5,
    // rounded to 502, so 494.
    TChartGridGeometry g;
    // Halves round to the even neighbour.
    g.itemWidth = twoColumns ? int(std::nearbyint(formWidth / 2.0)) - 8 : formWidth;
    const int rows = twoColumns ? frameCount / 2 : frameCount;
    // Four frames of height 300 in two columns make 2 rows: 600 + 4 = 604.
    g.containerHeight = rows * itemHeight + rows * kRowGap;
    return g;
}

int ChartFormWidth(const QWidget *fallback)
{
    // Without a main form fallback is dereferenced, so it must not be null then.
    return NewLoginF ? NewLoginF->RealWidth() : fallback->width();
}

TChartGrid::TChartGrid(QWidget *parent)
    : QScrollArea(parent)
    , frectangle(new QWidget)
    , flayout(new QGridLayout(frectangle))
{
    setObjectName(QStringLiteral("VertScrollBox1"));
    frectangle->setObjectName(QStringLiteral("Rectangle1"));
    flayout->setContentsMargins(0, 0, 0, 0);
    flayout->setHorizontalSpacing(kColumnGap);
    flayout->setVerticalSpacing(kRowGap);
    flayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(frectangle);
    // The rectangle keeps the size Arrange gave it instead of following the viewport.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // A finger drags the page; bars would take width from the charts and be too thin to drag.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
}

void TChartGrid::AddFrame(QWidget *frame)
{
    // The frame has no cell or size until the next Arrange.
    fframes.append(frame);
    frame->setParent(frectangle);
}

void TChartGrid::Arrange(bool twoColumns, const TChartGridGeometry &geometry, int itemHeight)
{
    const int columns = twoColumns ? 2 : 1;
    fitemWidth = geometry.itemWidth;
    // Changing the column count moves frames to other cells: frame 3 sits in row 1, column 1 of
    // two columns, but in row 3 of one.
    for (QWidget *frame : fframes)
        flayout->removeWidget(frame);
    for (int i = 0; i < fframes.size(); ++i) {
        fframes[i]->setFixedSize(geometry.itemWidth, itemHeight);
        flayout->addWidget(fframes[i], i / columns, i % columns);
    }
    frectangle->setFixedSize(columns * geometry.itemWidth + (columns - 1) * kColumnGap,
                             geometry.containerHeight);
}

void TChartGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Calling an empty std::function would throw, hence the test.
    if (OnResized && event->size() != event->oldSize())
        OnResized();
}
