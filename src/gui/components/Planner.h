#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QFrame;

// How the planner lays out its positions (columns) and its timeline (rows).
enum class TPlannerMode {
    Day,        // one day; every position is a resource
    MultiDay,   // one day per position
    MultiMonth, // one month per position, one row per day of the month
    DayPeriod,  // every position a resource, one row per day of a period
};

// The unit of one timeline row.
enum class TPlannerUnitType { Milliseconds, Seconds, Minutes, Hours, Days };

// Whatever a screen keeps with an item; the item owns it.
class TPlannerItemData
{
public:
    virtual ~TPlannerItemData() = default;
};

// One appointment on the planner. Dates are day numbers. The text may hold only the planner's
// own markup: "<i>", "</i>", "<br>", "<p>", "</p>" and the entities "&lt;", "&gt;", "&amp;";
// whatever else it holds is shown as it stands, so callers escape outside text first
// (TPlanner::Escape).
class TPlannerItem
{
public:
    double StartTime = 0;
    double EndTime = 0;
    QString Title;
    QString Text;
    QColor TitleColor;
    QColor Color;
    int DataInteger = 0;
    QString DBKey;
    int Resource = 0; // the position of the item's resource in the resource modes
    bool Visible = true;
    bool Movable = false;
    bool Sizeable = false;
    bool Deletable = false;
    bool Editable = false;
    bool Selected = false;
    std::unique_ptr<TPlannerItemData> DataObject;
};

struct TPlannerResource
{
    QString Name;
    int DataInteger = 0;
};

struct TPlannerTimeline
{
    int DisplayUnit = 30; // rows are this many units long
    TPlannerUnitType DisplayUnitType = TPlannerUnitType::Minutes;
    int DisplayStart = 0; // first row of the timeline
    int DisplayEnd = 47;  // last row of the timeline
    int ViewStart = 0;    // the row shown at the top
    int ActiveStart = 0;  // first row of working time (other rows are drawn greyed)
    int ActiveEnd = 48;   // the row after the last of working time
    bool CurrentTimeMarker = true;
    QString UnitFormat; // the text of a row's label; empty: the mode's default
    int LeftBand = 56;  // width of the row labels left of the cells
};

// A custom-painted appointment planner: positions side by side (days, months or resources),
// a timeline of rows down each position, and the items drawn over the cells. Nothing is a
// widget of its own but the scroll bar and the insert dialog, so thousands of items cost only
// their paint. Taps select an item; a press on empty cells selects a range of cells; an editable
// item can be moved (drag), resized (drag its lower edge) and deleted (its corner cross). The
// header's arrows move the view by its position count, or, in the resource modes, only tell
// the owner (AfterNavigate). GUI thread only.
class TPlanner : public QWidget
{
    Q_OBJECT

public:
    using TItemEvent = std::function<void(TPlannerItem *item)>;
    using TAllowItemEvent = std::function<void(TPlannerItem *item, bool &allow)>;
    using TItemTextEvent = std::function<void(TPlannerItem *item, QString &text)>;
    using TPositionTextEvent = std::function<void(int position, double date, QString &text)>;
    using TInActiveEvent = std::function<void(double dateTime, bool &inactive)>;
    using TNavigateEvent = std::function<void(bool forward, double oldDate, double newDate)>;
    using TSelectCellsEvent = std::function<void(double startTime, double endTime)>;
    using TAllowEvent = std::function<void(bool &allow)>;

    explicit TPlanner(QWidget *owner = nullptr);
    ~TPlanner() override;

    // Escapes outside text for an item's markup.
    static QString Escape(const QString &text);

    // --- Mode and timeline ------------------------------------------------------------------
    TPlannerMode Mode() const { return fmode; }
    void SetMode(TPlannerMode mode);
    double ModeStartTime() const { return fstart; }
    void SetModeStartTime(double value);
    double ModeEndTime() const { return fend; }
    void SetModeEndTime(double value) { fend = value; }
    int PositionCount() const { return fpositions; }
    void SetPositionCount(int count);
    QString PositionFormat() const { return fpositionFormat; }
    void SetPositionFormat(const QString &format);
    TPlannerTimeline &Timeline() { return ftimeline; }
    // After changing the timeline in place.
    void TimelineChanged();
    // The length of one row in days.
    double UnitDays() const;
    int RowCount() const;

    // --- Resources --------------------------------------------------------------------------
    const std::vector<TPlannerResource> &Resources() const { return fresources; }
    int AddResource(const QString &name, int dataInteger);
    void ClearResources();

    // --- Items ------------------------------------------------------------------------------
    TPlannerItem *AddItem(double start, double end);
    void RemoveItem(TPlannerItem *item);
    void ClearItems();
    int ItemCount() const { return int(fitems.size()); }
    TPlannerItem *Item(int index) const { return fitems[size_t(index)].get(); }
    // The text as drawn: the item's text with what OnGetItemText adds.
    QString DisplayText(TPlannerItem *item);
    // The item's rectangles (one per position it covers); empty while hidden or out of view.
    std::vector<QRect> ItemRects(const TPlannerItem *item);
    // The text of a position's header as drawn.
    QString PositionText(int position);
    // That text as the header paints it: wrapped and cut to fit the column, a day in short form
    // where its full date does not fit.
    QString HeaderText(int position);
    // Whether a cell is drawn greyed (outside working time, or inactive by OnIsDateTimeInActive).
    bool IsCellInactive(int position, int row);

    void BeginUpdate();
    void EndUpdate();

    // --- Cells and navigation ---------------------------------------------------------------
    // The date-time a cell starts at; invalid cells of a short month give the next month's.
    double CellTime(int position, int row) const;
    QRect CellRect(int position, int row);
    // Selects the cells of one position from row to row and reports the range.
    void SelectCells(int position, int fromRow, int toRow);
    bool HasSelection() const { return fselPos >= 0; }
    // The position of the selected cells; -1 without a selection.
    int SelectionPosition() const { return fselPos; }
    double SelectionStart() const;
    double SelectionEnd() const; // the start of the last selected cell
    void Navigate(bool forward);
    // Asks OnBeforeOpenInsertDialog, then shows the dialog for the selected cells; its "OK" adds
    // an item with its title and text and reports AfterInsertItem.
    void OpenInsertDialog();
    bool IsInsertDialogOpen() const;
    void AcceptInsertDialog(const QString &title, const QString &text);
    // Deletes after OnBeforeDeleteItem allowed it.
    bool DeleteItem(TPlannerItem *item);
    // A tap on the item as a finger would give it.
    void ClickItem(TPlannerItem *item);

    // --- Events -----------------------------------------------------------------------------
    TItemEvent AfterSelectItem;
    TItemEvent AfterMoveItem;
    TItemEvent AfterSizeItem;
    TItemEvent AfterInsertItem;
    TAllowItemEvent BeforeDeleteItem;
    TItemTextEvent OnGetItemText;
    TPositionTextEvent OnGetPositionText;
    TInActiveEvent OnIsDateTimeInActive;
    TNavigateEvent AfterNavigate;
    TSelectCellsEvent OnSelectCells;
    TAllowEvent OnBeforeOpenInsertDialog;

    QSize sizeHint() const override { return QSize(400, 500); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class TDrag { None, Cells, Move, Size, Item, Scroll };
    struct TLayoutRect
    {
        TPlannerItem *item;
        QRect rect;
    };

    void Changed();
    void ScrollTo(int viewStart);
    int VisibleRows() const;
    QRect ScrollBandRect() const;
    const std::vector<TLayoutRect> &Layout();
    QRect GridRect() const;
    int ColumnWidth() const;
    int ColumnX(int position) const;
    int PositionAt(int x) const;
    int RowAt(int y) const;
    double ColumnStart(int position) const;
    double ColumnEnd(int position) const;
    bool ItemInColumn(const TPlannerItem *item, int position) const;
    QRect PrevArrowRect() const;
    QRect NextArrowRect() const;
    QRect DeleteHandleRect(const QRect &itemRect) const;
    TLayoutRect *HitItem(const QPoint &pos);
    void PaintItem(QPainter &p, const TLayoutRect &r);
    void CloseInsertDialog();

    TPlannerMode fmode = TPlannerMode::MultiDay;
    double fstart = 0;
    double fend = 0;
    int fpositions = 1;
    QString fpositionFormat;
    TPlannerTimeline ftimeline;
    std::vector<TPlannerResource> fresources;
    std::vector<std::unique_ptr<TPlannerItem>> fitems;
    int fupdating = 0;
    bool flayoutValid = false;
    std::vector<TLayoutRect> flayout;

    // Cell selection.
    int fselPos = -1;
    int fselFrom = 0;
    int fselTo = 0;

    TDrag fdrag = TDrag::None;
    QPoint fpressAt;
    TPlannerItem *fdragItem = nullptr;
    double fdragStart = 0;
    double fdragEnd = 0;

    int fscrollGrab = -1;      // the view start row while the scroll band is dragged
    QFrame *finsert = nullptr; // the insert dialog while it shows
    QLineEdit *finsertTitle = nullptr;
    QLineEdit *finsertText = nullptr;
};
