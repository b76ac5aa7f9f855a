#include "app/tools/GanttChart.h"

#include "gui/components/ComponentsStyle.h"
#include "gui/framework/Style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Sizes of the chart; the colours come from the list palette of the style table.
struct TGanttMetrics
{
    int rowHeight = 44;     // room for a bar and its slanted mark
    int barHeight = 14;     // the bar itself, at the bottom of its row
    int titleHeight = 36;   // the title band
    int axisHeight = 30;    // tick labels below the plot
    int rowLabelWidth = 36; // row numbers left of the plot
    int rightMargin = 56;   // room for the marks of bars that end at the right edge
    int markAngle = 30;     // degrees the marks are turned upwards
    int markPadding = 2;    // space inside a mark's box
    int markPixelSize = 11;
    int axisPixelSize = 11;
    int minTickSpacing = 52; // pixels between two labelled ticks at least
};

const TGanttMetrics &Metrics()
{
    static const TGanttMetrics metrics;
    return metrics;
}

// Marks stand on a pale box so that they read over bars and grid lines.
constexpr QRgb kMarkFill = 0xFFFFE1E1;

QFont PixelFont(int pixelSize, bool bold = false)
{
    QFont font = ComponentsStyle::ListFont();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TGanttChart::TGanttChart(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ComponentsStyle::Palette().base);
    setPalette(pal);
}

void TGanttChart::SetTitle(const QString &title)
{
    ftitle = title;
    update();
}

void TGanttChart::SetBars(std::vector<TGanttBar> bars, int rows)
{
    fbars = std::move(bars);
    frows = rows;
    double last = 0.0;
    for (const TGanttBar &bar : fbars)
        last = std::max({last, bar.begin, bar.end});
    // At least one second, so a chart of quick calls still has its first tick and some room.
    fspan = std::max(1.0, last * 86400.0);
    updateGeometry();
    update();
}

QSize TGanttChart::sizeHint() const
{
    return minimumSizeHint();
}

QSize TGanttChart::minimumSizeHint() const
{
    const TGanttMetrics &m = Metrics();
    return {m.rowLabelWidth + m.rightMargin + 8 * m.minTickSpacing,
            m.titleHeight + (frows + 1) * m.rowHeight + m.axisHeight};
}

QRect TGanttChart::PlotRect() const
{
    const TGanttMetrics &m = Metrics();
    return QRect(m.rowLabelWidth, m.titleHeight, width() - m.rowLabelWidth - m.rightMargin,
                 (frows + 1) * m.rowHeight);
}

int TGanttChart::TickStepSeconds(double spanSeconds, int plotWidth) const
{
    const int maxTicks = std::max(1, plotWidth / Metrics().minTickSpacing);
    for (int step : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600})
        if (spanSeconds / step <= maxTicks)
            return step;
    return int(std::ceil(spanSeconds / maxTicks));
}

void TGanttChart::paintEvent(QPaintEvent *)
{
    const TGanttMetrics &m = Metrics();
    const ComponentsStyle::TListPalette &pal = ComponentsStyle::Palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(pal.text);
    p.setFont(PixelFont(Style::Metrics().captionPixelSize, true));
    p.drawText(QRect(0, 0, width(), m.titleHeight), Qt::AlignCenter, ftitle);

    const QRect plot = PlotRect();
    if (plot.width() <= 0)
        return;
    const auto xOf = [&](double days) {
        return plot.left() + days * 86400.0 / fspan * plot.width();
    };
    // Row r's band; row frows is the top one.
    const auto rowTop = [&](int row) {
        return plot.top() + (frows - row) * m.rowHeight;
    };

    // Rows: a light line under each, its number on the left.
    p.setFont(PixelFont(m.axisPixelSize));
    for (int row = 0; row <= frows; ++row) {
        const int bottom = rowTop(row) + m.rowHeight;
        p.setPen(pal.gridLine);
        p.drawLine(plot.left(), bottom, plot.right(), bottom);
        p.setPen(pal.hint);
        p.drawText(QRect(0, rowTop(row), m.rowLabelWidth - 6, m.rowHeight),
                   Qt::AlignRight | Qt::AlignBottom, QString::number(row));
    }

    // Time axis: vertical grid lines with their "ss:zzz" labels.
    const int step = TickStepSeconds(fspan, plot.width());
    for (int s = 0; s <= int(fspan); s += step) {
        const double x = xOf(s / 86400.0);
        p.setPen(pal.gridLine);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.setPen(pal.text);
        const QRectF label(x - m.minTickSpacing / 2.0, plot.bottom() + 4, m.minTickSpacing,
                           m.axisHeight - 4);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, RestLog::DurationText(s / 86400.0));
    }
    p.setPen(pal.text);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.topLeft(), plot.bottomLeft());

    // Bars in the order they were added (later ones over earlier ones), then all marks, so
    // no bar hides a mark.
    const QColor outline = pal.text;
    for (const TGanttBar &bar : fbars) {
        const double x1 = xOf(std::min(bar.begin, bar.end));
        const double x2 = xOf(std::max(bar.begin, bar.end));
        const QRectF r(x1, rowTop(bar.row) + m.rowHeight - m.barHeight - 4, std::max(2.0, x2 - x1),
                       m.barHeight);
        p.setPen(QPen(outline, 0.8));
        p.setBrush(QColor::fromRgba(bar.color));
        p.drawRect(r);
    }
    const QFont markFont = PixelFont(m.markPixelSize);
    const QFontMetrics fm(markFont);
    p.setFont(markFont);
    for (const TGanttBar &bar : fbars) {
        const double x1 = xOf(std::min(bar.begin, bar.end));
        const double x2 = xOf(std::max(bar.begin, bar.end));
        const double y = rowTop(bar.row) + m.rowHeight - m.barHeight - 6;
        p.save();
        p.translate((x1 + x2) / 2.0, y);
        p.rotate(-m.markAngle);
        QRectF box = fm.boundingRect(bar.label);
        box.moveTo(0, -box.height());
        box.adjust(-m.markPadding, -m.markPadding, m.markPadding, m.markPadding);
        p.setPen(QPen(pal.gridLine, 0.8));
        p.setBrush(QColor::fromRgba(kMarkFill));
        p.drawRect(box);
        p.setPen(pal.text);
        p.drawText(box, Qt::AlignCenter, bar.label);
        p.restore();
    }
}
