#include "app/articlecard/ArtikelCardChartView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A bar takes this share of its slot, leaving a gap to the next.
constexpr double kBarWidth = 0.9;
// The pie fills this share of its cell, as the card's pies always did.
constexpr double kPieSize = 0.7;
// The stacked rank bar takes this share of its cell's height.
constexpr double kStackedHeight = 0.6;
constexpr double kStackedHeightMaximized = 0.3;
// White borders between slices or segments lie at least this far apart (pixels along the rim).
constexpr double kBorderMin = 3;
// The shown article stays visible at least this wide, however small its share.
constexpr double kOnTopMin = 2;
// The same for a slice, measured along the rim: its smoothed edges need the room.
constexpr double kOnTopMinArc = 4;
// A maximised pie names the slices of at least this many degrees.
constexpr double kNamedSliceDegrees = 4;
// Names are cut to this width.
constexpr int kNameWidth = 140;
// Below this slot width names are written upright under the bars.
constexpr double kLevelNamesSlot = 60;
constexpr int kScaleSteps = 4;
constexpr int kFullCircle = 360 * 16; // QPainter's angles are sixteenths of a degree
constexpr int kTwelveOClock = 90 * 16;

const QColor kText(0x40, 0x40, 0x40);
const QColor kGrid(0xE4, 0xE4, 0xE4);

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QString ScaleText(double value, double step)
{
    const int decimals = step >= 10 ? 0 : step >= 1 ? 1 : 2;
    return QLocale().toString(value, 'f', decimals);
}

// Calls draw(first, last, colour) for each run of neighbours of one colour: a thousand slices
// of the same colour are one shape to fill.
template<class Draw>
void ForEachColourRun(const QList<TCardChartBar> &bars, Draw draw)
{
    int first = 0;
    for (int i = 1; i <= bars.size(); ++i)
        if (i == bars.size() || bars[i].color != bars[first].color) {
            draw(first, i - 1, bars[first].color);
            first = i;
        }
}

// Calls border(share, gap) for the borders between neighbouring slices or segments (share: where
// the border lies, 0 to 1 of the whole; gap: its distance to the border before, in pixels along
// `length`), leaving out those closer than kBorderMin to the last one drawn or to the end: a
// thousand thin slices would otherwise be a white smear, and a run of them drawn without borders
// would look like one large slice.
template<class Border>
void ForEachSpacedBorder(const QList<double> &ends, double length, Border border)
{
    if (ends.size() < 2 || ends.last() <= 0)
        return;
    const double total = ends.last();
    double last = 0;
    border(0.0, length - ends[ends.size() - 2] / total * length);
    for (int i = 0; i + 1 < ends.size(); ++i) {
        const double at = ends[i] / total * length;
        if (at - last >= kBorderMin && length - at >= kBorderMin) {
            border(ends[i] / total, at - last);
            last = at;
        }
    }
}

} // namespace

TArtikelCardChartView::TArtikelCardChartView(TShape shape, QWidget *parent)
    : QWidget(parent)
    , fShape(shape)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TArtikelCardChartView::SetBars(QList<TCardChartBar> bars)
{
    fBars = std::move(bars);
    fEnds.clear();
    fEnds.reserve(fBars.size());
    double total = 0;
    fLow = 0;
    fHigh = 0;
    for (int i = 0; i < fBars.size(); ++i) {
        total += Positive(i);
        fEnds << total;
        fLow = std::min(fLow, Finite(fBars[i].value));
        fHigh = std::max(fHigh, Finite(fBars[i].value));
    }
    if (fHigh <= fLow)
        fHigh = fLow + 1;
    update();
}

void TArtikelCardChartView::SetMaximized(bool maximized, const QString &title, bool scaleVisible)
{
    fMaximized = maximized;
    fTitle = title;
    fScaleVisible = scaleVisible;
    fPressed = false;
    update();
}

double TArtikelCardChartView::Positive(int index) const
{
    return std::max(0.0, Finite(fBars[index].value));
}

int TArtikelCardChartView::TitleHeight() const
{
    if (!fMaximized || fTitle.isEmpty())
        return 0;
    return QFontMetrics(font()).height() * 3 / 2;
}

int TArtikelCardChartView::ScaleWidth() const
{
    if (fShape != TShape::Bars || !fMaximized || !fScaleVisible)
        return 0;
    const QFontMetrics metrics(font());
    const double step = (fHigh - fLow) / kScaleSteps;
    int widest = 0;
    for (int k = 0; k <= kScaleSteps; ++k)
        widest = std::max(widest, metrics.horizontalAdvance(ScaleText(fLow + k * step, step)));
    return widest + 8;
}

int TArtikelCardChartView::NamesHeight() const
{
    if (fShape != TShape::Bars || !fMaximized || fBars.isEmpty())
        return 0;
    const QFontMetrics metrics(font());
    const double slot = (width() - ScaleWidth() - 8) / double(fBars.size());
    if (slot >= kLevelNamesSlot)
        return metrics.height() + 4;
    if (slot < metrics.height())
        return 0; // no room for names: a tap opens the article
    int widest = 0;
    for (const TCardChartBar &bar : fBars)
        widest = std::max(widest, metrics.horizontalAdvance(bar.label));
    return std::min(widest, kNameWidth) + 8;
}

QRectF TArtikelCardChartView::PlotArea() const
{
    if (!fMaximized)
        return QRectF(rect()).adjusted(4, 2, -4, -2);
    // The scale's top number is written centred on the top line: half a line of room above it.
    const int top = TitleHeight() + QFontMetrics(font()).height() / 2 + 4;
    return QRectF(rect()).adjusted(ScaleWidth() + 4, top, -4, -NamesHeight() - 4);
}

TArtikelCardChartView::TPieGeometry TArtikelCardChartView::PieGeometry(const QRectF &plot) const
{
    const double half = std::min(plot.width(), plot.height()) / 2;
    if (!fMaximized)
        return {plot.center(), half * kPieSize};
    // Room beside the pie for the names of its larger slices.
    const double withNames = std::min(plot.width() / 2 - kNameWidth - 8,
                                      plot.height() / 2 - QFontMetrics(font()).height() - 4);
    return {plot.center(), std::max(withNames, half / 2)};
}

QRectF TArtikelCardChartView::StackedBar(const QRectF &plot) const
{
    const double height = plot.height() * (fMaximized ? kStackedHeightMaximized : kStackedHeight);
    return {plot.left(), plot.center().y() - height / 2, plot.width(), height};
}

int TArtikelCardChartView::IndexOfShare(double share) const
{
    if (fEnds.isEmpty() || fEnds.last() <= 0)
        return -1;
    const double target = share * fEnds.last();
    // The first bar whose running total passes the point: bars of no value take no room.
    const auto it = std::upper_bound(fEnds.begin(), fEnds.end(), target);
    return std::min(int(it - fEnds.begin()), int(fEnds.size()) - 1);
}

int TArtikelCardChartView::BarAt(QPointF point) const
{
    if (fBars.isEmpty())
        return -1;
    const QRectF plot = PlotArea();
    switch (fShape) {
    case TShape::Bars: {
        if (!plot.contains(point))
            return -1;
        const int index = int((point.x() - plot.left()) / Slot(plot));
        return std::clamp(index, 0, int(fBars.size()) - 1);
    }
    case TShape::Pie: {
        const TPieGeometry pie = PieGeometry(plot);
        const QPointF d = point - pie.centre;
        if (std::hypot(d.x(), d.y()) > pie.radius)
            return -1;
        // Clockwise from twelve o'clock, as the slices are laid out.
        double angle = std::atan2(d.x(), -d.y());
        if (angle < 0)
            angle += 2 * std::numbers::pi;
        return IndexOfShare(angle / (2 * std::numbers::pi));
    }
    case TShape::Stacked: {
        const QRectF bar = StackedBar(plot);
        if (!bar.contains(point))
            return -1;
        return IndexOfShare((point.x() - bar.left()) / bar.width());
    }
    }
    return -1;
}

void TArtikelCardChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot = PlotArea();
    if (TitleHeight() > 0) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(kText);
        const QRect titleRect(0, 2, width(), TitleHeight());
        painter.drawText(titleRect, Qt::AlignCenter,
                         QFontMetrics(bold).elidedText(fTitle, Qt::ElideRight, width() - 8));
        painter.setFont(font());
    }
    if (fBars.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return;
    switch (fShape) {
    case TShape::Bars:
        if (fMaximized)
            PaintScale(painter, plot);
        PaintBars(painter, plot);
        if (fMaximized)
            PaintBarNames(painter, plot);
        break;
    case TShape::Pie:
        PaintPie(painter, plot);
        break;
    case TShape::Stacked:
        PaintStacked(painter, plot);
        break;
    }
}

void TArtikelCardChartView::PaintScale(QPainter &painter, const QRectF &plot) const
{
    const double step = (fHigh - fLow) / kScaleSteps;
    for (int k = 0; k <= kScaleSteps; ++k) {
        const double y = plot.bottom() - k * plot.height() / kScaleSteps;
        painter.setPen(kGrid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (!fScaleVisible)
            continue;
        painter.setPen(kText);
        const QRectF label(0, y - 10, plot.left() - 6, 20);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         ScaleText(fLow + k * step, step));
    }
}

void TArtikelCardChartView::PaintBars(QPainter &painter, const QRectF &plot) const
{
    const int count = int(fBars.size());
    const double slot = Slot(plot);
    const auto y = [&](double value) {
        return plot.bottom() - (Finite(value) - fLow) / (fHigh - fLow) * plot.height();
    };
    const double base = y(0);
    const auto bar = [&](double left, double width, const TCardChartBar &b) {
        const double top = y(b.value);
        painter.fillRect(QRectF(left, std::min(top, base), width, std::abs(top - base)), b.color);
    };
    if (slot >= 1) {
        for (int i = 0; i < count; ++i)
            bar(plot.left() + i * slot + slot * (1 - kBarWidth) / 2, slot * kBarWidth, fBars[i]);
        return;
    }
    // More bars than pixels: each pixel column shows the bar that reaches furthest from zero,
    // then the bars drawn on top (the shown article) go over their neighbours.
    const int columns = std::max(1, int(std::ceil(plot.width())));
    std::vector<int> furthest(size_t(columns), -1);
    const auto column = [&](int i) {
        return std::min(columns - 1, int(i * slot));
    };
    for (int i = 0; i < count; ++i) {
        int &best = furthest[size_t(column(i))];
        if (best < 0 || std::abs(Finite(fBars[i].value)) > std::abs(Finite(fBars[best].value)))
            best = i;
    }
    for (int c = 0; c < columns; ++c)
        if (furthest[size_t(c)] >= 0)
            bar(plot.left() + c, 1, fBars[furthest[size_t(c)]]);
    for (int i = 0; i < count; ++i)
        if (fBars[i].onTop)
            bar(plot.left() + column(i) - kOnTopMin / 2, kOnTopMin, fBars[i]);
}

void TArtikelCardChartView::PaintBarNames(QPainter &painter, const QRectF &plot) const
{
    const int height = NamesHeight();
    if (height == 0)
        return;
    const QFontMetrics metrics(font());
    const double slot = Slot(plot);
    painter.setPen(kText);
    for (int i = 0; i < fBars.size(); ++i) {
        const double centre = plot.left() + (i + 0.5) * slot;
        if (slot >= kLevelNamesSlot) {
            const QRectF cell(centre - slot / 2, plot.bottom() + 2, slot, metrics.height());
            painter.drawText(cell, Qt::AlignCenter,
                             metrics.elidedText(fBars[i].label, Qt::ElideRight, int(slot) - 4));
            continue;
        }
        // Upright, ending at the axis.
        painter.save();
        painter.translate(centre, plot.bottom() + 4);
        painter.rotate(-90);
        const double length = height - 8;
        painter.drawText(QRectF(-length, -metrics.height() / 2.0, length, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(fBars[i].label, Qt::ElideRight, int(length)));
        painter.restore();
    }
}

void TArtikelCardChartView::PaintPie(QPainter &painter, const QRectF &plot) const
{
    const double total = fEnds.last();
    if (total <= 0)
        return;
    const TPieGeometry pie = PieGeometry(plot);
    const QRectF box(pie.centre.x() - pie.radius, pie.centre.y() - pie.radius, 2 * pie.radius,
                     2 * pie.radius);
    const auto start = [&](int i) {
        return i == 0 ? 0.0 : fEnds[i - 1] / total;
    };
    // Sixteenths of a degree, counted clockwise from twelve o'clock; rounded at the ends of runs
    // so that neighbouring runs meet exactly.
    const auto sixteenths = [](double share) {
        return int(std::lround(share * kFullCircle));
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    ForEachColourRun(fBars, [&](int first, int last, const QColor &colour) {
        const int from = sixteenths(start(first));
        const int to = sixteenths(fEnds[last] / total);
        if (to <= from)
            return;
        painter.setBrush(colour);
        painter.drawPie(box, kTwelveOClock - from, -(to - from));
    });
    // White borders between the slices, at least kBorderMin apart along the rim.
    const double rim = 2 * std::numbers::pi * pie.radius;
    painter.setPen(QPen(Qt::white, 1));
    ForEachSpacedBorder(fEnds, rim, [&](double share, double gap) {
        // Borders meet in the centre: each starts where it is still kBorderMin / 2 from the last.
        const double inner = pie.radius * std::min(1.0, kBorderMin / 2 / gap);
        const double angle = share * 2 * std::numbers::pi;
        const QPointF towards(std::sin(angle), -std::cos(angle));
        painter.drawLine(pie.centre + towards * inner, pie.centre + towards * pie.radius);
    });
    painter.setPen(Qt::NoPen);
    const int onTopMin = sixteenths(kOnTopMinArc / rim);
    for (int i = 0; i < fBars.size(); ++i)
        if (fBars[i].onTop && Positive(i) > 0) {
            const int from = sixteenths(start(i));
            painter.setBrush(fBars[i].color);
            painter.drawPie(box, kTwelveOClock - from,
                            -std::max(sixteenths(fEnds[i] / total) - from, onTopMin));
        }
    if (fMaximized)
        PaintPieNames(painter, pie);
}

void TArtikelCardChartView::PaintPieNames(QPainter &painter, const TPieGeometry &pie) const
{
    const double total = fEnds.last();
    const QFontMetrics metrics(font());
    painter.setPen(kText);
    // A name that would cover one already written is left out.
    QList<QRectF> written;
    for (int i = 0; i < fBars.size(); ++i) {
        const double share = Positive(i) / total;
        if (share * 360 < kNamedSliceDegrees)
            continue;
        const double middle
                = ((i == 0 ? 0.0 : fEnds[i - 1] / total) + share / 2) * 2 * std::numbers::pi;
        const QPointF at
                = pie.centre + QPointF(std::sin(middle), -std::cos(middle)) * (pie.radius + 6);
        const QString name = metrics.elidedText(fBars[i].label, Qt::ElideRight, kNameWidth);
        const bool right = std::sin(middle) >= 0;
        const QRectF box(right ? at.x() : at.x() - kNameWidth, at.y() - metrics.height() / 2.0,
                         kNameWidth, metrics.height());
        const QRectF used = box.adjusted(0, 1, 0, -1);
        if (std::any_of(written.begin(), written.end(),
                        [&used](const QRectF &r) { return r.intersects(used); }))
            continue;
        written << used;
        painter.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, name);
    }
}

void TArtikelCardChartView::PaintStacked(QPainter &painter, const QRectF &plot) const
{
    const double total = fEnds.last();
    if (total <= 0)
        return;
    const QRectF bar = StackedBar(plot);
    const auto x = [&](int i) {
        return bar.left() + (i == 0 ? 0.0 : fEnds[i - 1] / total) * bar.width();
    };
    const auto end = [&](int i) {
        return bar.left() + fEnds[i] / total * bar.width();
    };
    ForEachColourRun(fBars, [&](int first, int last, const QColor &colour) {
        painter.fillRect(QRectF(x(first), bar.top(), end(last) - x(first), bar.height()), colour);
    });
    painter.setPen(QPen(Qt::white, 1));
    ForEachSpacedBorder(fEnds, bar.width(), [&](double share, double) {
        const double at = bar.left() + share * bar.width();
        if (share > 0)
            painter.drawLine(QPointF(at, bar.top()), QPointF(at, bar.bottom()));
    });
    for (int i = 0; i < fBars.size(); ++i)
        if (fBars[i].onTop && Positive(i) > 0)
            painter.fillRect(
                    QRectF(x(i), bar.top(), std::max(end(i) - x(i), kOnTopMin), bar.height()),
                    fBars[i].color);
}

void TArtikelCardChartView::mousePressEvent(QMouseEvent *event)
{
    // In its cell the chart is a picture: the press belongs to the card's swipes.
    if (!fMaximized) {
        event->ignore();
        return;
    }
    fPressed = true;
    fPressedAt = event->position();
    event->accept();
}

void TArtikelCardChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!fPressed) {
        event->ignore();
        return;
    }
    fPressed = false;
    event->accept();
    // A tap, not a drag: the finger stayed where it went down.
    if ((event->position() - fPressedAt).manhattanLength() > QApplication::startDragDistance())
        return;
    const int index = BarAt(event->position());
    if (index >= 0)
        Q_EMIT BarTapped(index);
}
