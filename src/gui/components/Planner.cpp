/*
 * Draws a calendar grid of time rows and columns, places items on it and turns presses and drags
 * into selections, moved or resized items and navigation. Times are doubles counted in days, so a
 * row's length is a fraction of a day and the column's start plus rows times that length gives a
 * cell's time. Changes to items or the time scale mark the cached layout stale and ask for a
 * repaint; painting and hit tests both read that layout, rebuilt on demand, so what is drawn and
 * what is pressed agree. A drag begins at the press, changes scroll position, selection or item
 * times while moving, and reports to the owner's callbacks on release. The helpers at the top
 * parse item markup and fit header texts.
 */
#include "gui/components/Planner.h"

#include "framework/DayNumber.h"
#include "gui/components/ComponentsStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHeaderHeight = 48;
constexpr int kRowHeight = 40;
constexpr int kRightBand = 48; // the next arrow above, the scroll band below
// Layout() stretches shorter items to this height, so that a brief or zero-length item can still
// be seen and pressed.
constexpr int kMinItemHeight = 18;
// Pixels, as horizontal plus vertical distance from the press: below it a release on an item
// counts as a click, from it on as a drag.
constexpr int kDragThreshold = 8;
constexpr double kMsPerDay = 86400000.0;

double DayOf(double t)
{
    // Cuts the time of day off: 45000.75, which is 18:00, becomes 45000.0. ColumnStart() relies on
    // this, as the owner may set a start time within a day.
    return std::floor(t);
}

double MonthStart(double t, int addMonths)
{
    const QDate d = DayNumber::ToDate(t);
    // Goes to the first of the month before adding months, so that a short month cannot shift the
    // day: 31 January plus 1 gives 1 February, and December plus 1 rolls over into the next year.
    return DayNumber::FromDate(QDate(d.year(), d.month(), 1).addMonths(addMonths));
}

// One run of item text: its characters and whether they are italic; a line break is its own
// run with an empty text.
struct TRun
{
    QString text;
    bool italic = false;
    bool lineBreak = false;
};

QString DecodeEntities(QString text)
{
    // The ampersand must be decoded last. The text "&amp;lt;" stands for a literal "&lt;";
    // decoding "&amp;" first would turn it into "&lt;" and then wrongly into "<". Escape() does
    // the reverse in the opposite order.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The planner's own markup; any other "<" stays text.
std::vector<TRun> ParseMarkup(const QString &text)
{
    // Scans once from left to right and collects characters until a tag or line break ends the
    // run. Entities are decoded per finished run, after the tags were recognised, so an escaped
    // "&lt;i&gt;" comes out as visible text and does not switch to italic. "a<br><i>b</i>" gives
    // "a", a break and an italic "b".
    std::vector<TRun> runs;
    bool italic = false;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            runs.push_back({DecodeEntities(current), italic, false});
        current.clear();
    };
    static const QLatin1String kTags[]
            = {QLatin1String("<i>"), QLatin1String("</i>"), QLatin1String("<br>"),
               QLatin1String("<p>"), QLatin1String("</p>")};
    qsizetype i = 0;
    while (i < text.size()) {
        bool tag = false;
        if (text.at(i) == QLatin1Char('<')) {
            for (const QLatin1String &t : kTags) {
                if (QStringView(text).mid(i).startsWith(t, Qt::CaseInsensitive)) {
                    // The text before the tag must be stored first, while `italic` still holds the
                    // style it was written in.
                    flush();
                    if (t == QLatin1String("<i>"))
                        italic = true;
                    else if (t == QLatin1String("</i>"))
                        italic = false;
                    else if (t == QLatin1String("<br>") || t == QLatin1String("</p>"))
                        runs.push_back({QString(), false, true});
                    // Tags without a branch above, such as "<p>", are skipped here and leave no
                    // run behind.
                    i += t.size();
                    tag = true;
                    break;
                }
            }
        }
        if (!tag) {
            if (text.at(i) == QLatin1Char('\n')) {
                flush();
                runs.push_back({QString(), false, true});
            } else {
                current.append(text.at(i));
            }
            ++i;
        }
    }
    flush();
    return runs;
}

// A header text laid into a narrow column: wrapped at its words, each line that still does not fit
// cut with an ellipsis, at most as many lines as the header holds. Qt's own wrapping would cut a
// long name or weekday in the middle on both sides.
QString FitIntoColumn(const QFontMetrics &fm, const QString &text, int width, int maxLines)
{
    QStringList lines;
    // Line breaks of the text itself (a holiday's name below the date) stay breaks.
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words
                = paragraph.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the column still gets a line of its own, since an empty line takes
            // whatever comes; the ellipsis step at the end shortens it.
            if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            lines << line;
            line = word;
        }
        if (!line.isEmpty())
            lines << line;
    }
    if (lines.size() > maxLines) {
        // Puts the lines that are too many together into the last allowed one, so the cut becomes
        // visible as an ellipsis if they do not fit: with two lines allowed, A, B and C become A
        // and "B C". HeaderText() looks for that ellipsis. Needs `maxLines` of at least 1.
        const QStringList rest = lines.mid(maxLines - 1);
        lines = lines.mid(0, maxLines - 1);
        lines << rest.join(QLatin1Char(' '));
    }
    for (QString &l : lines)
        l = fm.elidedText(l, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TPlanner::TPlanner(QWidget *owner)
    : QWidget(owner)
{
    // Qt then does not clear the background before painting, so paintEvent() has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setMinimumSize(120, 200);
}

TPlanner::~TPlanner() = default;

QString TPlanner::Escape(const QString &text)
{
    // The ampersand goes first; replaced last, it would also hit the entities just made and turn
    // "<" into "&amp;lt;".
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

// --- Mode and timeline ------------------------------------------------------------------------

void TPlanner::SetMode(TPlannerMode mode)
{
    fmode = mode;
    Changed();
}

void TPlanner::SetModeStartTime(double value)
{
    fstart = value;
    Changed();
}

void TPlanner::SetPositionCount(int count)
{
    fpositions = std::max(0, count);
    // A selection in a column that no longer exists is dropped; -1 stands for no selection.
    if (fselPos >= fpositions)
        fselPos = -1;
    Changed();
}

void TPlanner::SetPositionFormat(const QString &format)
{
    fpositionFormat = format;
    Changed();
}

void TPlanner::TimelineChanged()
{
    // A changed scale may have fewer rows than the old scroll position needs, so it is clamped
    // first. ScrollTo() does nothing when the position stays valid, hence the separate Changed().
    ScrollTo(ftimeline.ViewStart);
    Changed();
}

double TPlanner::UnitDays() const
{
    // At least 1, because Layout() and the time marker divide by the result. A display unit of 15
    // minutes gives 15 / 1440, about 0.0104 days.
    const double unit = std::max(1, ftimeline.DisplayUnit);
    switch (ftimeline.DisplayUnitType) {
    case TPlannerUnitType::Milliseconds:
        return unit / kMsPerDay;
    case TPlannerUnitType::Seconds:
        return unit / 86400.0;
    case TPlannerUnitType::Minutes:
        return unit / 1440.0;
    case TPlannerUnitType::Hours:
        return unit / 24.0;
    case TPlannerUnitType::Days:
        return unit;
    }
    return unit / 1440.0;
}

int TPlanner::RowCount() const
{
    // DisplayEnd is inclusive: 0 to 47 gives 48 rows. An end before the start gives no rows.
    return std::max(0, ftimeline.DisplayEnd - ftimeline.DisplayStart + 1);
}

// --- Resources and items ----------------------------------------------------------------------

int TPlanner::AddResource(const QString &name, int dataInteger)
{
    fresources.push_back({name, dataInteger});
    Changed();
    return int(fresources.size()) - 1;
}

void TPlanner::ClearResources()
{
    fresources.clear();
    Changed();
}

TPlannerItem *TPlanner::AddItem(double start, double end)
{
    // The planner owns the item; the returned pointer stays valid while other items are added,
    // because the list holds pointers, and ends with RemoveItem() or ClearItems(). The layout is
    // rebuilt at its next use, so the caller can still fill in the fields right after this call.
    fitems.push_back(std::make_unique<TPlannerItem>());
    TPlannerItem *item = fitems.back().get();
    item->StartTime = start;
    item->EndTime = end;
    Changed();
    return item;
}

void TPlanner::RemoveItem(TPlannerItem *item)
{
    // A drag in progress must let go of the item before it is destroyed, or the next mouse move
    // would write to freed memory.
    if (fdragItem == item) {
        fdragItem = nullptr;
        fdrag = TDrag::None;
    }
    const auto it = std::find_if(fitems.begin(), fitems.end(),
                                 [item](const auto &p) { return p.get() == item; });
    if (it != fitems.end())
        fitems.erase(it);
    Changed();
}

void TPlanner::ClearItems()
{
    fdragItem = nullptr;
    fdrag = TDrag::None;
    fitems.clear();
    Changed();
}

QString TPlanner::DisplayText(TPlannerItem *item)
{
    // Works on a copy: the handler can change what is shown without touching the item's stored
    // text.
    QString text = item->Text;
    if (OnGetItemText)
        OnGetItemText(item, text);
    return text;
}

void TPlanner::BeginUpdate()
{
    ++fupdating;
}

void TPlanner::EndUpdate()
{
    // Calls may be nested; the repaint comes with the outermost end. The floor at 0 keeps an
    // unmatched call from blocking or unbalancing later updates.
    if (fupdating > 0)
        --fupdating;
    Changed();
}

void TPlanner::Changed()
{
    // Marked stale even while updates are held back, since a hit test may ask for the layout
    // before the next repaint. The layout also keeps plain item pointers, so removing an item
    // without coming through here would leave them dangling.
    flayoutValid = false;
    if (fupdating == 0)
        update();
}

// --- Geometry ---------------------------------------------------------------------------------

QRect TPlanner::GridRect() const
{
    return QRect(ftimeline.LeftBand, kHeaderHeight,
                 std::max(0, width() - ftimeline.LeftBand - kRightBand),
                 std::max(0, height() - kHeaderHeight));
}

int TPlanner::ColumnWidth() const
{
    // Whole pixels, so a remainder stays free at the right: 500 pixels for 3 columns give 166 each
    // and 2 left over, for which PositionAt() returns -1. The minimum of 1 keeps the division
    // there valid in a very narrow widget.
    return fpositions > 0 ? std::max(1, GridRect().width() / fpositions) : 1;
}

int TPlanner::ColumnX(int position) const
{
    return GridRect().left() + position * ColumnWidth();
}

int TPlanner::PositionAt(int x) const
{
    if (fpositions <= 0 || x < GridRect().left())
        return -1;
    const int p = (x - GridRect().left()) / ColumnWidth();
    return p < fpositions ? p : -1;
}

int TPlanner::VisibleRows() const
{
    // Counts whole rows: 420 pixels give 10, and the cut-off eleventh is added by paintEvent(). At
    // least 1, also when the widget is lower than its header.
    return std::max(1, GridRect().height() / kRowHeight);
}

int TPlanner::RowAt(int y) const
{
    if (y < GridRect().top())
        return -1;
    // The result counts from the first row of the scale, not from the first visible one: 85 pixels
    // below the grid's top with ViewStart 16 is row 2 + 16 = 18.
    const int row = (y - GridRect().top()) / kRowHeight + ftimeline.ViewStart;
    return row < RowCount() ? row : -1;
}

double TPlanner::ColumnStart(int position) const
{
    // In the Day and DayPeriod modes the columns are resources and all start at the same time;
    // otherwise each column is a further day or month. DisplayStart then moves the start into the
    // day: 16 units of 30 minutes make it 08:00.
    double base = DayOf(fstart);
    if (fmode == TPlannerMode::MultiDay)
        base += position;
    else if (fmode == TPlannerMode::MultiMonth)
        base = MonthStart(fstart, position);
    return base + ftimeline.DisplayStart * UnitDays();
}

double TPlanner::ColumnEnd(int position) const
{
    // The end is exclusive. A month column is cut at the first of the next month, so with 31 day
    // rows February does not take in items of early March.
    const double end = ColumnStart(position) + RowCount() * UnitDays();
    if (fmode == TPlannerMode::MultiMonth)
        return std::min(end, MonthStart(fstart, position + 1));
    return end;
}

double TPlanner::CellTime(int position, int row) const
{
    return ColumnStart(position) + row * UnitDays();
}

QRect TPlanner::CellRect(int position, int row)
{
    return QRect(ColumnX(position), GridRect().top() + (row - ftimeline.ViewStart) * kRowHeight,
                 ColumnWidth(), kRowHeight);
}

bool TPlanner::ItemInColumn(const TPlannerItem *item, int position) const
{
    if ((fmode == TPlannerMode::Day || fmode == TPlannerMode::DayPeriod)
        && item->Resource != position)
        return false;
    // Both comparisons are strict, so an item that ends exactly where the column starts does not
    // appear in it. In the day and month modes an item that runs across a boundary appears in each
    // column it touches.
    return item->StartTime < ColumnEnd(position) && item->EndTime > ColumnStart(position);
}

QRect TPlanner::PrevArrowRect() const
{
    return QRect(0, 0, std::max(kRightBand, ftimeline.LeftBand), kHeaderHeight);
}

QRect TPlanner::NextArrowRect() const
{
    return QRect(width() - kRightBand, 0, kRightBand, kHeaderHeight);
}

QRect TPlanner::ScrollBandRect() const
{
    return QRect(width() - kRightBand, kHeaderHeight, kRightBand,
                 std::max(0, height() - kHeaderHeight));
}

QRect TPlanner::DeleteHandleRect(const QRect &itemRect) const
{
    // At most 24 pixels, smaller on a small item so that it stays inside. QRect::right() is the
    // last pixel within, hence the + 1. Painting and the press test both use this rectangle.
    const int side = std::min(24, std::min(itemRect.width(), itemRect.height()));
    return QRect(itemRect.right() - side + 1, itemRect.top(), side, side);
}

void TPlanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ScrollTo(ftimeline.ViewStart);
    // Column widths depend on the widget's width, so the layout is stale even when the scroll
    // position did not change.
    flayoutValid = false;
}

void TPlanner::ScrollTo(int viewStart)
{
    // The last position that still fills the view: 48 rows with 10 visible allow 0 to 38. When all
    // rows fit, it is 0.
    const int most = std::max(0, RowCount() - VisibleRows());
    const int value = std::clamp(viewStart, 0, most);
    if (value != ftimeline.ViewStart) {
        ftimeline.ViewStart = value;
        // The cached rectangles include the scroll offset, so scrolling makes them stale too.
        flayoutValid = false;
        update();
    }
}

// Items placed per position; items that overlap in a position share its width in lanes.
const std::vector<TPlanner::TLayoutRect> &TPlanner::Layout()
{
    if (flayoutValid)
        return flayout;
    flayout.clear();
    const double unit = UnitDays();
    const QRect grid = GridRect();
    for (int pos = 0; pos < fpositions; ++pos) {
        std::vector<TPlannerItem *> inColumn;
        for (const auto &item : fitems)
            if (item->Visible && ItemInColumn(item.get(), pos))
                inColumn.push_back(item.get());
        // The cluster loop below needs ascending start times. A stable sort keeps items with the
        // same start in their order of insertion, so they do not swap lanes from one rebuild to
        // the next.
        std::stable_sort(inColumn.begin(), inColumn.end(),
                         [](const TPlannerItem *a, const TPlannerItem *b) {
                             return a->StartTime < b->StartTime;
                         });
        const double colStart = ColumnStart(pos);
        const double colEnd = ColumnEnd(pos);
        // Clamping makes an item that began before the column start at its top edge. With
        // 30-minute rows from 08:00, unscrolled, 09:15 is 2.5 rows, 100 pixels below the grid's
        // top.
        const auto yOf = [&](double t) {
            return grid.top()
                   + int(std::lround(((std::clamp(t, colStart, colEnd) - colStart) / unit
                                      - ftimeline.ViewStart)
                                     * kRowHeight));
        };
        // Clusters of overlapping items, each with its lanes.
        size_t first = 0;
        while (first < inColumn.size()) {
            std::vector<double> laneEnds;
            std::vector<int> lanes;
            double clusterEnd = inColumn[first]->EndTime;
            size_t last = first;
            for (; last < inColumn.size(); ++last) {
                TPlannerItem *item = inColumn[last];
                // A cluster ends at the first item that starts no earlier than the latest end so
                // far; an item starting exactly then opens a new cluster and is not narrowed by
                // the earlier ones.
                if (last > first && item->StartTime >= clusterEnd)
                    break;
                clusterEnd = std::max(clusterEnd, item->EndTime);
                int lane = 0;
                // Takes the first lane that is free again. For 9-11, 10-12 and 11-13 the lanes are
                // 0, 1 and 0: the third item reuses the first lane, and the whole cluster shares
                // two lanes.
                while (lane < int(laneEnds.size()) && laneEnds[size_t(lane)] > item->StartTime)
                    ++lane;
                if (lane == int(laneEnds.size()))
                    laneEnds.push_back(item->EndTime);
                else
                    laneEnds[size_t(lane)] = item->EndTime;
                lanes.push_back(lane);
            }
            const int laneCount = std::max<int>(1, int(laneEnds.size()));
            // Each lane of a cluster gets the same width, with 2 pixels kept free at both sides of
            // the column: a column of 164 pixels with two lanes gives 80 each.
            const int laneWidth = std::max(1, (ColumnWidth() - 4) / laneCount);
            for (size_t i = first; i < last; ++i) {
                TPlannerItem *item = inColumn[i];
                const int top = yOf(item->StartTime);
                // Lanes go by time, not by pixels, so a short item stretched here can reach over
                // the one that follows it.
                const int bottom = std::max(yOf(item->EndTime), top + kMinItemHeight);
                const QRect r(ColumnX(pos) + 2 + lanes[i - first] * laneWidth, top, laneWidth - 1,
                              bottom - top - 1);
                if (r.intersects(grid))
                    flayout.push_back({item, r});
            }
            first = last;
        }
    }
    flayoutValid = true;
    return flayout;
}

std::vector<QRect> TPlanner::ItemRects(const TPlannerItem *item)
{
    // One rectangle for each column the item appears in; empty when it is hidden or scrolled out
    // of view.
    std::vector<QRect> rects;
    for (const TLayoutRect &r : Layout())
        if (r.item == item)
            rects.push_back(r.rect);
    return rects;
}

TPlanner::TLayoutRect *TPlanner::HitItem(const QPoint &pos)
{
    // Brings the cached layout up to date first. The returned pointer leads into that cache and is
    // valid until the next rebuild.
    Layout();
    // The last drawn lies on top.
    for (auto it = flayout.rbegin(); it != flayout.rend(); ++it)
        if (it->rect.contains(pos))
            return &*it;
    return nullptr;
}

QString TPlanner::PositionText(int position)
{
    QString text;
    // Takes the display offset out again, which leaves the column's date rather than the time of
    // its first row.
    const double date = ColumnStart(position) - ftimeline.DisplayStart * UnitDays();
    switch (fmode) {
    case TPlannerMode::Day:
    case TPlannerMode::DayPeriod:
        text = position < int(fresources.size()) ? fresources[size_t(position)].Name : QString();
        break;
    case TPlannerMode::MultiDay:
        text = QLocale(QLocale::German)
                       .toString(DayNumber::ToDate(date), fpositionFormat.isEmpty()
                                                                  ? QStringLiteral("ddd d.M.yyyy")
                                                                  : fpositionFormat);
        break;
    case TPlannerMode::MultiMonth:
        text = QLocale(QLocale::German)
                       .toString(DayNumber::ToDate(date), fpositionFormat.isEmpty()
                                                                  ? QStringLiteral("MM yyyy")
                                                                  : fpositionFormat);
        break;
    }
    if (OnGetPositionText)
        OnGetPositionText(position, date, text);
    return text;
}

QString TPlanner::HeaderText(int position)
{
    const QFontMetrics metrics(ComponentsStyle::HeaderFont());
    const int lines = std::max(1, kHeaderHeight / metrics.lineSpacing());
    // The same 2 pixels on each side that paintEvent() leaves free around the header text.
    const int room = ColumnWidth() - 4;
    QString text = PositionText(position).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A day's column too narrow for its weekday and full date (a week on a phone) gets the short
    // form, which still tells the days apart.
    if (fmode == TPlannerMode::MultiDay
        && FitIntoColumn(metrics, text, room, lines).contains(QChar(0x2026))) {
        const double date = ColumnStart(position) - ftimeline.DisplayStart * UnitDays();
        text = QLocale(QLocale::German)
                       .toString(DayNumber::ToDate(date), QStringLiteral("ddd d.M."));
    }
    return FitIntoColumn(metrics, text, room, lines);
}

bool TPlanner::IsCellInactive(int position, int row)
{
    // ActiveStart and ActiveEnd count on the full scale, like DisplayStart, so the row is moved to
    // that scale before comparing. ActiveEnd is exclusive.
    const int timelineRow = ftimeline.DisplayStart + row;
    bool inactive = false;
    // Month columns have the same number of rows; those past the month's end are greyed: with day
    // rows from the first, row 28 of a 28-day February is 1 March.
    if (fmode == TPlannerMode::MultiMonth)
        inactive = CellTime(position, row) >= ColumnEnd(position);
    else if (ftimeline.DisplayUnitType != TPlannerUnitType::Days)
        inactive = timelineRow < ftimeline.ActiveStart || timelineRow >= ftimeline.ActiveEnd;
    // The handler gets the planner's own verdict and has the last word.
    if (OnIsDateTimeInActive)
        OnIsDateTimeInActive(CellTime(position, row), inactive);
    return inactive;
}

// --- Selection, navigation, editing ----------------------------------------------------------

void TPlanner::SelectCells(int position, int fromRow, int toRow)
{
    if (position < 0 || position >= fpositions)
        return;
    fselPos = position;
    // The rows may come in either order, as a drag upwards delivers them reversed; stored, the
    // range is ascending and within the scale.
    fselFrom = std::clamp(std::min(fromRow, toRow), 0, std::max(0, RowCount() - 1));
    fselTo = std::clamp(std::max(fromRow, toRow), 0, std::max(0, RowCount() - 1));
    update();
    if (OnSelectCells)
        OnSelectCells(SelectionStart(), SelectionEnd());
}

double TPlanner::SelectionStart() const
{
    return fselPos >= 0 ? CellTime(fselPos, fselFrom) : fstart;
}

double TPlanner::SelectionEnd() const
{
    // The start of the last selected cell, not its end: with 09:00 and 09:30 selected in half-hour
    // rows this is 09:30. AcceptInsertDialog() adds one unit to get 10:00.
    return fselPos >= 0 ? CellTime(fselPos, fselTo) : fstart;
}

void TPlanner::Navigate(bool forward)
{
    // Day moves by one day and MultiDay by as many days as there are columns, so seven columns
    // turn a whole week. MultiMonth moves by its number of columns and DayPeriod by one month,
    // both landing on the first of a month.
    const double old = fstart;
    const int step = forward ? 1 : -1;
    switch (fmode) {
    case TPlannerMode::Day:
        fstart = old + step;
        break;
    case TPlannerMode::MultiDay:
        fstart = old + step * std::max(1, fpositions);
        break;
    case TPlannerMode::MultiMonth:
        fstart = MonthStart(old, step * std::max(1, fpositions));
        break;
    case TPlannerMode::DayPeriod:
        fstart = MonthStart(old, step);
        break;
    }
    // The selection is stored as column and rows, which would now mean other dates.
    fselPos = -1;
    Changed();
    if (AfterNavigate)
        AfterNavigate(forward, old, fstart);
}

bool TPlanner::DeleteItem(TPlannerItem *item)
{
    // Deletion goes ahead unless the handler clears `allow`. After a result of true the item is
    // destroyed and its pointer must not be used.
    bool allow = true;
    if (BeforeDeleteItem)
        BeforeDeleteItem(item, allow);
    if (!allow)
        return false;
    RemoveItem(item);
    return true;
}

void TPlanner::ClickItem(TPlannerItem *item)
{
    // Selects this item and deselects the others, so at most one is selected afterwards.
    for (const auto &other : fitems)
        other->Selected = other.get() == item;
    update();
    if (AfterSelectItem)
        AfterSelectItem(item);
}

void TPlanner::OpenInsertDialog()
{
    // One dialog at a time, and not without selected cells, from which the new item takes its
    // times.
    if (finsert || !HasSelection())
        return;
    bool allow = true;
    if (OnBeforeOpenInsertDialog)
        OnBeforeOpenInsertDialog(allow);
    if (!allow)
        return;
    // The dialog is a child frame, not a modal window: this method returns at once and the entry
    // arrives through the OK button.
    finsert = new QFrame(this);
    finsert->setObjectName(QStringLiteral("plannerInsert"));
    finsert->setAutoFillBackground(true);
    finsert->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(finsert);
    finsertTitle = new QLineEdit(finsert);
    finsertTitle->setPlaceholderText(QStringLiteral("Titel"));
    finsertTitle->setMinimumHeight(48);
    finsertText = new QLineEdit(finsert);
    finsertText->setPlaceholderText(QStringLiteral("Text"));
    finsertText->setMinimumHeight(48);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), finsert);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), finsert);
    for (QPushButton *b : {ok, cancel})
        b->setMinimumSize(96, 48);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(finsertTitle);
    layout->addWidget(finsertText);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this,
            [this] { AcceptInsertDialog(finsertTitle->text(), finsertText->text()); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseInsertDialog(); });
    const int w = std::min(width() - 16, 320);
    finsert->setGeometry((width() - w) / 2, kHeaderHeight + 8, w, 190);
    finsert->show();
    finsertTitle->setFocus();
}

bool TPlanner::IsInsertDialogOpen() const
{
    return finsert != nullptr;
}

void TPlanner::AcceptInsertDialog(const QString &title, const QString &text)
{
    if (!HasSelection())
        return;
    const int position = fselPos;
    const double start = SelectionStart();
    const double end = SelectionEnd() + UnitDays();
    CloseInsertDialog();
    TPlannerItem *item = AddItem(start, end);
    item->Title = title;
    // The text is drawn as markup, so typed characters such as "<" must be escaped; the title is
    // drawn as plain text and is kept as typed.
    item->Text = Escape(text);
    // In these modes the column is a resource and must be recorded; in the others it follows from
    // the start time.
    if (fmode == TPlannerMode::Day || fmode == TPlannerMode::DayPeriod)
        item->Resource = position;
    if (AfterInsertItem)
        AfterInsertItem(item);
}

void TPlanner::CloseInsertDialog()
{
    if (!finsert)
        return;
    finsert->hide();
    // Deferred, because this runs inside the click of a button that belongs to the frame. Clearing
    // the pointers right away lets a new dialog open before the old one is destroyed.
    finsert->deleteLater();
    finsert = nullptr;
    finsertTitle = nullptr;
    finsertText = nullptr;
}

// --- Input ------------------------------------------------------------------------------------

void TPlanner::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    fpressAt = at;
    fdrag = TDrag::None;
    // The arrows are tested before the items, because the rectangle of an item scrolled partly out
    // of view reaches up into the header.
    if (PrevArrowRect().contains(at)) {
        Navigate(false);
        return;
    }
    if (NextArrowRect().contains(at)) {
        Navigate(true);
        return;
    }
    if (ScrollBandRect().contains(at)) {
        fdrag = TDrag::Scroll;
        fscrollGrab = ftimeline.ViewStart;
        return;
    }
    if (TLayoutRect *hit = HitItem(at)) {
        // The item pointer is copied out, as `hit` leads into the cached layout, which deleting
        // the item makes stale.
        TPlannerItem *item = hit->item;
        if (item->Selected && item->Deletable && DeleteHandleRect(hit->rect).contains(at)) {
            DeleteItem(item);
            return;
        }
        fdragItem = item;
        // The times at the press are kept as the base for each later move.
        fdragStart = item->StartTime;
        fdragEnd = item->EndTime;
        // The lowest pixels of the item take hold of its end; elsewhere a movable item is moved.
        // An item that allows neither still takes the press, so that it can be clicked.
        if (item->Sizeable && at.y() >= hit->rect.bottom() - 8)
            fdrag = TDrag::Size;
        else if (item->Movable)
            fdrag = TDrag::Move;
        else
            fdrag = TDrag::Item;
        return;
    }
    const int pos = PositionAt(at.x());
    const int row = RowAt(at.y());
    if (pos >= 0 && row >= 0) {
        fdrag = TDrag::Cells;
        // Shown at once but not yet reported: OnSelectCells is called on release, through
        // SelectCells().
        fselPos = pos;
        fselFrom = fselTo = row;
        update();
    }
}

void TPlanner::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Integer division rounds towards zero, so less than 40 pixels up or down moves nothing and
    // items move in whole rows.
    const int rowsMoved = (at.y() - fpressAt.y()) / kRowHeight;
    switch (fdrag) {
    case TDrag::Scroll:
        // The content follows the finger: 80 pixels down from ViewStart 10 scrolls to 8, towards
        // earlier rows.
        ScrollTo(fscrollGrab - rowsMoved);
        break;
    case TDrag::Cells:
        if (RowAt(at.y()) >= 0) {
            fselTo = RowAt(at.y());
            update();
        }
        break;
    case TDrag::Move:
        if (fdragItem && (at - fpressAt).manhattanLength() >= kDragThreshold) {
            // Worked out from the times at the press, not from the previous move, so the steps do
            // not add up over many events. Both ends shift alike, which keeps the duration; the
            // column does not change.
            fdragItem->StartTime = fdragStart + rowsMoved * UnitDays();
            fdragItem->EndTime = fdragEnd + rowsMoved * UnitDays();
            Changed();
        }
        break;
    case TDrag::Size:
        if (fdragItem && (at - fpressAt).manhattanLength() >= kDragThreshold) {
            // The end cannot come closer to the start than one display unit, so resizing never
            // leaves an empty or reversed item.
            fdragItem->EndTime
                    = std::max(fdragStart + UnitDays(), fdragEnd + rowsMoved * UnitDays());
            Changed();
        }
        break;
    default:
        break;
    }
}

void TPlanner::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool moved = (at - fpressAt).manhattanLength() >= kDragThreshold;
    // The drag state is copied and reset before any callback runs, so a handler that removes items
    // or navigates finds no drag in progress.
    const TDrag drag = fdrag;
    TPlannerItem *item = fdragItem;
    fdrag = TDrag::None;
    fdragItem = nullptr;
    switch (drag) {
    case TDrag::Cells:
        SelectCells(fselPos, fselFrom, fselTo);
        break;
    case TDrag::Move:
    case TDrag::Size:
        if (!item)
            break;
        if (!moved) {
            ClickItem(item);
        } else if (drag == TDrag::Move) {
            // Also called when the pointer moved but the times did not, for example after 20
            // pixels, which is over the threshold yet under one row.
            if (AfterMoveItem)
                AfterMoveItem(item);
        } else if (AfterSizeItem) {
            AfterSizeItem(item);
        }
        break;
    case TDrag::Item:
        if (item && !moved)
            ClickItem(item);
        break;
    default:
        break;
    }
}

void TPlanner::wheelEvent(QWheelEvent *event)
{
    // One notch of a usual wheel reports 120 and scrolls two rows; turning it up goes to earlier
    // rows.
    const int steps = event->angleDelta().y() / 120;
    ScrollTo(ftimeline.ViewStart - steps * 2);
    event->accept();
}

// --- Painting ---------------------------------------------------------------------------------

void TPlanner::paintEvent(QPaintEvent *)
{
    const ComponentsStyle::TListPalette &pal = ComponentsStyle::Palette();
    QPainter p(this);
    p.fillRect(rect(), pal.base);
    const QRect grid = GridRect();
    const QFont font = ComponentsStyle::ListFont();
    QFont small = font;
    small.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.85));
    p.setFont(small);

    // Cells, greyed where inactive, and the selection.
    const QColor inactive = pal.headerFill;
    const int firstRow = ftimeline.ViewStart;
    // One row more than fits whole, for the partly visible row at the bottom edge.
    const int lastRow = std::min(RowCount(), firstRow + VisibleRows() + 1);
    for (int pos = 0; pos < fpositions; ++pos)
        for (int row = firstRow; row < lastRow; ++row) {
            const QRect cell = CellRect(pos, row);
            // While the user drags upwards, fselTo lies before fselFrom; the order is settled on
            // release, so both are sorted here.
            if (fselPos == pos && row >= std::min(fselFrom, fselTo)
                && row <= std::max(fselFrom, fselTo))
                p.fillRect(cell, pal.selection);
            else if (IsCellInactive(pos, row))
                p.fillRect(cell, inactive);
            p.setPen(pal.gridLine);
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.drawLine(cell.topLeft(), cell.bottomLeft());
        }

    // Row labels.
    p.setPen(pal.text);
    for (int row = firstRow; row < lastRow; ++row) {
        // The labels take their times from the first column. With several months a row is a
        // different date in each column, so without a format of the owner's the row's number is
        // shown instead.
        const double t = CellTime(0, row);
        QString label;
        if (!ftimeline.UnitFormat.isEmpty())
            label = QLocale(QLocale::German)
                            .toString(DayNumber::ToDateTime(t), ftimeline.UnitFormat);
        else if (fmode == TPlannerMode::MultiMonth)
            label = QString::number(row + 1);
        else if (ftimeline.DisplayUnitType == TPlannerUnitType::Days)
            label = QLocale(QLocale::German)
                            .toString(DayNumber::ToDate(t), QStringLiteral("dd.MM."));
        else
            label = DayNumber::ToTime(t).toString(QStringLiteral("hh:mm"));
        const QRect r(0, grid.top() + (row - firstRow) * kRowHeight, ftimeline.LeftBand - 4,
                      kRowHeight);
        p.drawText(r, Qt::AlignRight | Qt::AlignTop, label);
    }

    // Items.
    p.save();
    // Keeps items that are scrolled partly out of view from painting over the row labels and the
    // scroll band.
    p.setClipRect(grid);
    for (const TLayoutRect &r : Layout())
        PaintItem(p, r);
    p.restore();

    // The current time.
    if (ftimeline.CurrentTimeMarker) {
        const double now = DayNumber::Now();
        // Columns that share the same day, as with resources, each get the line; the others are
        // skipped by the time test.
        for (int pos = 0; pos < fpositions; ++pos)
            if (now >= ColumnStart(pos) && now < ColumnEnd(pos)) {
                const int y
                        = grid.top()
                          + int(((now - ColumnStart(pos)) / UnitDays() - firstRow) * kRowHeight);
                // A current time that is scrolled out above the grid is not drawn into the header.
                if (y >= grid.top()) {
                    p.setPen(QPen(QColor(220, 40, 40), 2));
                    p.drawLine(ColumnX(pos), y, ColumnX(pos) + ColumnWidth(), y);
                }
            }
    }

    // Header, arrows and the scroll band.
    p.fillRect(QRect(0, 0, width(), kHeaderHeight), pal.headerFill);
    p.setPen(pal.headerText);
    p.setFont(ComponentsStyle::HeaderFont());
    for (int pos = 0; pos < fpositions; ++pos)
        p.drawText(QRect(ColumnX(pos) + 2, 0, ColumnWidth() - 4, kHeaderHeight), Qt::AlignCenter,
                   HeaderText(pos));
    p.drawText(PrevArrowRect(), Qt::AlignCenter, QStringLiteral("‹"));
    p.drawText(NextArrowRect(), Qt::AlignCenter, QStringLiteral("›"));
    const QRect band = ScrollBandRect();
    p.fillRect(band, pal.alternate);
    if (RowCount() > VisibleRows() && band.height() > 0) {
        // The thumb has the share of the band that the visible rows have of all rows: 10 of 48
        // rows on 400 pixels give 83. At ViewStart 38, the last position, its lower edge meets the
        // end of the band.
        const int thumb = std::max(24, band.height() * VisibleRows() / RowCount());
        const int top = band.top()
                        + (band.height() - thumb) * ftimeline.ViewStart
                                  / std::max(1, RowCount() - VisibleRows());
        p.fillRect(QRect(band.left() + 16, top, band.width() - 32, thumb), pal.gridLine);
    }
}

void TPlanner::PaintItem(QPainter &p, const TLayoutRect &r)
{
    const ComponentsStyle::TListPalette &pal = ComponentsStyle::Palette();
    TPlannerItem *item = r.item;
    const QColor fill = item->Color.isValid() ? item->Color : pal.alternate;
    const QColor line = item->TitleColor.isValid() ? item->TitleColor : pal.text;
    p.fillRect(r.rect, fill);
    p.setPen(QPen(item->Selected ? pal.selection.darker(160) : line, item->Selected ? 2 : 1));
    p.drawRect(r.rect);
    const QRect inner = r.rect.adjusted(3, 1, -3, -1);
    QFont bold = ComponentsStyle::ListFont();
    bold.setBold(true);
    bold.setPointSizeF(std::max(7.0, bold.pointSizeF() * 0.85));
    const QFontMetrics bm(bold);
    p.setFont(bold);
    p.setPen(pal.text);
    int y = inner.top();
    p.drawText(QRect(inner.left(), y, inner.width(), bm.height()), Qt::AlignLeft,
               bm.elidedText(item->Title, Qt::ElideRight, inner.width()));
    y += bm.height();
    QFont normal = bold;
    normal.setBold(false);
    QFont italic = normal;
    italic.setItalic(true);
    const QFontMetrics nm(normal);
    int x = inner.left();
    for (const TRun &run : ParseMarkup(DisplayText(item))) {
        // Stops at the first line that would not fit whole. QRect::bottom() is the last pixel
        // within, hence the + 1.
        if (y + nm.height() > inner.bottom() + 1)
            break;
        if (run.lineBreak) {
            // A break on a line that is still empty does nothing, so a leading break or several in
            // a row, such as "</p><br>", leave no blank lines.
            if (x > inner.left()) {
                x = inner.left();
                y += nm.height();
            }
            continue;
        }
        p.setFont(run.italic ? italic : normal);
        const QFontMetrics fm(p.font());
        const QString shown = fm.elidedText(run.text, Qt::ElideRight, inner.right() - x);
        // This form of drawText() takes the baseline, so the ascent is added to the top of the
        // line.
        p.drawText(QPoint(x, y + fm.ascent()), shown);
        x += fm.horizontalAdvance(shown);
    }
    if (item->Selected && item->Deletable) {
        const QRect handle = DeleteHandleRect(r.rect);
        p.fillRect(handle, QColor(200, 50, 50));
        p.setPen(Qt::white);
        p.drawText(handle, Qt::AlignCenter, QStringLiteral("×"));
    }
}
