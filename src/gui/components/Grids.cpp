/*
 * Draws and drives three kinds of table view: two over a MemTable through TFieldGridModel, one
 * over texts held in its own model. A delegate paints a cell's background and lines, then the text
 * layout is filled in, offered to a callback and drawn by RenderTextLayout. In the MemTable grids,
 * painting also reports the drawn cells to fpaging. An edit in a TZoqGridBase never goes into the
 * model: the delegate hands the text to the grid, which emits CellEdited once the editor has
 * closed. That grid's callbacks and signals count displayed rows and columns, the caption being
 * row 0, while its delegate counts model rows.
 */
#include "gui/components/Grids.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScroller>

#include <numeric>

// Scales the widths so that they fill targetsize in their old proportions: 100 and 300 stretched
// to 800 become 200 and 600. It only ever enlarges. When the target is smaller than the sum it
// returns false and resnew holds zeros, so the caller must fall back to the old widths. A zero
// width is a precondition failure.
bool THelp::CanGetExtendedWidths(const std::vector<float> &old, float targetsize,
                                 std::vector<float> &resnew)
{
    resnew.assign(old.size(), 0.0f);
    float sum = 0;
    for (float w : old) {
        VASSERT(w != 0);
        sum += w;
    }
    if (targetsize < sum)
        return false;
    for (size_t i = 0; i < old.size(); ++i)
        resnew[i] = targetsize * (old[i] / (sum / 100) / 100);
    return true;
}

void EnableKineticScrolling(QAbstractItemView *view)
{
    // Scrolling by pixel lets the list follow the finger smoothly; by item it would jump a whole
    // row or column at a time.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(view->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties props = QScroller::scroller(view->viewport())->scrollerProperties();
    // No bounce at the ends: the list stops where its rows stop.
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(view->viewport())->setScrollerProperties(props);
}

void RenderTextLayout(QPainter *painter, const TTextLayout &layout)
{
    painter->save();
    // Multiplied with the painter's own opacity, so a cell drawn on an already translucent painter
    // stays translucent. The save and restore around the drawing keep this from reaching the next
    // cell.
    painter->setOpacity(painter->opacity() * layout.opacity);
    painter->setFont(layout.font);
    painter->setPen(layout.color);
    const QRectF r = layout.rect;
    if (layout.wordWrap) {
        painter->drawText(r, int(layout.alignment) | Qt::TextWordWrap, layout.text);
    } else {
        // drawText does not shorten text by itself, so the ellipsis is put in beforehand, measured
        // with the font set above. Wrapped text skips this step and ignores layout.trimming.
        const QString shown
                = painter->fontMetrics().elidedText(layout.text, layout.trimming, int(r.width()));
        painter->drawText(r, int(layout.alignment) | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

namespace {

// Background of a data cell: alternate rows and the selected row, then the grid lines right and
// below.
void PaintCellBackground(QPainter *painter, const QStyleOptionViewItem &option, int row,
                         const QColor *fill = nullptr)
{
    const auto &pal = ComponentsStyle::Palette();
    // Later choices win: the row stripe is the default, a valid fill replaces it, and the
    // selection colour replaces both.
    QColor back = fill && fill->isValid() ? *fill : (row % 2 ? pal.alternate : pal.base);
    if (option.state & QStyle::State_Selected)
        back = pal.selection;
    painter->fillRect(option.rect, back);
    painter->setPen(QPen(pal.gridLine, ComponentsStyle::Metrics().gridLine));
    const QRect r = option.rect;
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
}

void StyleHeader(QHeaderView *header)
{
    const auto &pal = ComponentsStyle::Palette();
    const auto &m = ComponentsStyle::Metrics();
    header->setFont(ComponentsStyle::HeaderFont());
    header->setMinimumHeight(m.headerHeight);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    // The bottom border is drawn outside min-height, so the grid line is subtracted from it to
    // make the whole section headerHeight tall.
    header->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: %1; color: %2;"
                           " border: none; border-right: %3px solid %4;"
                           " border-bottom: %3px solid %4; padding: 0 %5px; min-height: %6px; }")
                    .arg(pal.headerFill.name(), pal.headerText.name())
                    .arg(m.gridLine)
                    .arg(pal.gridLine.name())
                    .arg(m.cellPadding)
                    .arg(m.headerHeight - m.gridLine));
}

// Common set-up of every grid: kinetic scrolling, uniform touch-sized rows, whole-row selection.
void SetUpGrid(QTableView *grid)
{
    const auto &m = ComponentsStyle::Metrics();
    grid->setFont(ComponentsStyle::ListFont());
    grid->setShowGrid(false); // the delegates draw the lines
    grid->setWordWrap(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing is off until TZoqGridBase::SetColumnEditable turns the triggers on.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(m.rowHeight);
    // Limits how many rows resizeColumnsToContents looks at for a column, so its cost does not
    // grow with the table. A wider value beyond those rows may therefore be shown elided.
    grid->horizontalHeader()->setResizeContentsPrecision(200);
    StyleHeader(grid->horizontalHeader());
    grid->setFrameShape(QFrame::NoFrame);
    EnableKineticScrolling(grid);
}

// A reset of the table (a page appended, a refill) keeps the user's place: the current record
// stays current when it is still there, and the scroll position stays where it was.
void KeepPlaceAcrossResets(QTableView *view, TFieldGridModel *model)
{
    struct Place
    {
        int record = -1; // physical row of the current record
        int column = 0;
        int scrollY = 0;
        int scrollX = 0;
    };
    // Shared by the two handlers below, which each hold a copy of the pointer, so it lives as long
    // as their connections do.
    auto place = std::make_shared<Place>();
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, view, [=] {
        const QModelIndex current = view->currentIndex();
        // The physical row is saved rather than the model row, because a new order or filter can
        // give the same record another position in the view.
        place->record = current.isValid() && model->Table() ? model->TableRow(current.row()) : -1;
        place->column = current.isValid() ? current.column() : 0;
        place->scrollY = view->verticalScrollBar()->value();
        place->scrollX = view->horizontalScrollBar()->value();
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [=] {
        const int rows = model->rowCount();
        // With no rows there is nothing to return to. The next reset saves a new place first, so
        // this one is not used later.
        if (rows == 0)
            return;
        view->doItemsLayout(); // the scroll ranges follow the new row count now
        if (place->record >= 0) {
            for (int pos = 0; pos < rows; ++pos)
                if (model->TableRow(pos) == place->record) {
                    view->selectionModel()->setCurrentIndex(model->index(pos, place->column),
                                                            QItemSelectionModel::ClearAndSelect
                                                                    | QItemSelectionModel::Rows);
                    break;
                }
        }
        // Set after the current index, since making an index current can itself scroll the view to
        // that cell.
        view->verticalScrollBar()->setValue(place->scrollY);
        view->horizontalScrollBar()->setValue(place->scrollX);
    });
}

// Whether a cell lies in the leftmost column that is painted: the last-row trigger looks at that
// column, so a grid scrolled sideways still asks for its next page.
bool IsFirstPaintedColumn(const QTableView *grid, int logicalColumn)
{
    // columnAt gives the model column under the left edge of the viewport, or -1 when none lies
    // there. In that case the first column in displayed order stands in for it.
    const int first = grid->columnAt(0);
    return first < 0 ? grid->horizontalHeader()->visualIndex(logicalColumn) == 0
                     : logicalColumn == first;
}

// Paints the row background itself and leaves the text, paging and callbacks to the grid, which
// knows its columns.
class TMGridDelegate : public QStyledItemDelegate
{
public:
    explicit TMGridDelegate(TMGrid *grid)
        : QStyledItemDelegate(grid)
        , fgrid(grid)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        PaintCellBackground(painter, option, index.row());
        fgrid->InternalDoDrawColumnCell(painter, index.column(), option.rect, index.row(),
                                        index.data().toString(), option.state);
    }

private:
    TMGrid *fgrid; // not owned: the grid owns the delegate
};

// Paints in layers: background, the grid's before-draw callback, the text, then the after-draw
// callback, which may thus draw over the text. For editing it only creates and fills the line edit
// and passes the result to the grid.
class TZoqGridDelegate : public QStyledItemDelegate
{
public:
    explicit TZoqGridDelegate(TZoqGridBase *grid)
        : QStyledItemDelegate(grid)
        , fgrid(grid)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const TCellLayout layout = fgrid->CellLayout(index.column(), index.row());
        PaintCellBackground(painter, option, index.row(), &layout.fill);
        fgrid->CellBackgroundDrawn(painter, option.rect, index.column(), index.row());
        const int pad = ComponentsStyle::Metrics().cellPadding;
        TTextLayout text;
        text.text = index.data().toString();
        text.rect = QRectF(option.rect).adjusted(pad, 0, -pad, 0);
        text.font = layout.font;
        // The selection's text colour overrides one chosen by OnGetCellLayout, just as the
        // selection colour overrides its fill, so the text and its background stay a matching
        // pair.
        text.color = option.state & QStyle::State_Selected
                             ? ComponentsStyle::Palette().selectionText
                             : layout.textColor;
        text.alignment = layout.alignment;
        RenderTextLayout(painter, text);
        fgrid->CellDrawn(painter, option.rect, index.column(), index.row());
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        // A null editor makes the view open none, so the grid-wide edit triggers have no effect on
        // the other columns.
        if (!fgrid->IsColumnEditable(index.column()))
            return nullptr;
        auto *editor = new QLineEdit(parent);
        editor->setFont(fgrid->CellLayout(index.column(), index.row()).font);
        editor->setInputMethodHints(fgrid->EditHints(index.column()));
        fgrid->EditStarted(index);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The text as the cell shows it, so the user edits what they see.
        auto *edit = static_cast<QLineEdit *>(editor);
        edit->setText(index.data().toString());
        edit->selectAll();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // The model parameter is left unused on purpose: the text waits in the grid until
        // closeEditor reports it.
        fgrid->EditCommitted(index, static_cast<QLineEdit *>(editor)->text());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto &m = ComponentsStyle::Metrics();
        // Measures with the font the cell is painted in, so OnGetCellLayout runs during sizing too
        // and not only while painting. Both side paddings are added because paint takes them off
        // the text's rectangle.
        const QFontMetrics fm(fgrid->CellLayout(index.column(), index.row()).font);
        return QSize(fm.horizontalAdvance(index.data().toString()) + 2 * m.cellPadding
                             + m.autoSizePadding,
                     qMax(m.rowHeight, fm.height() + 2 * m.autoSizePadding));
    }

private:
    TZoqGridBase *fgrid; // not owned: the grid owns the delegate
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TMGrid

TMGrid::TMGrid(QWidget *owner)
    : QTableView(owner)
    , fmodel(new TFieldGridModel(this))
{
    setModel(fmodel);
    // Must follow setModel: the view connects its own reset handling there, and handlers run in
    // the order of connection. The view has thus already dropped its old state when the saved
    // place is restored.
    KeepPlaceAcrossResets(this, fmodel);
    setItemDelegate(new TMGridDelegate(this));
    SetUpGrid(this);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TMGrid::HeaderClick);
    FTextLayout.font = ComponentsStyle::ListFont();
}

TMGrid::~TMGrid() = default;

void TMGrid::SetDataSet(MemTable *table)
{
    // The columns are passed to the model again after the table changes, which also puts their
    // stored widths back into the view.
    fmodel->SetTable(table);
    SyncColumns();
}

TMColumn &TMGrid::AddColumn(const QString &fieldName, const QString &header, int width,
                            bool sortable)
{
    // Each column is allocated on its own, so the returned reference and the pointer in
    // FSortColumn stay valid when the list grows.
    auto column = std::make_unique<TMColumn>();
    column->fFieldName = fieldName;
    column->Header = header;
    column->Width = width;
    column->fSortable = sortable;
    fcolumns.push_back(std::move(column));
    SyncColumns();
    return *fcolumns.back();
}

void TMGrid::SyncColumns()
{
    std::vector<TFieldColumnDef> defs;
    defs.reserve(fcolumns.size());
    for (const auto &c : fcolumns)
        defs.push_back({c->fFieldName, c->Header});
    fmodel->SetColumns(std::move(defs));
    // The stored widths replace whatever the view had, including widths that ColumnSizeByWidth
    // stretched.
    for (int i = 0; i < ColumnCount(); ++i)
        setColumnWidth(i, fcolumns[size_t(i)]->Width);
    // Forgets the base widths, so the next ColumnSizeByWidth starts from those just set instead of
    // stretching the former ones.
    FColSizeOriginal.clear();
}

void TMGrid::ClearComponent()
{
    // Drops the paging state and the shown rows together. The table's records are not touched.
    fpaging.Clear();
    fmodel->Clear();
    scrollToTop();
}

void TMGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (FAutoColumnResize)
        ColumnSizeByWidth();
}

void TMGrid::ColumnSizeByWidth()
{
    std::vector<float> widths;
    for (int i = 0; i < ColumnCount(); ++i)
        widths.push_back(float(columnWidth(i)));
    // Stretching always starts from the remembered widths, not from the last result. With a base
    // of 100 and 100, a viewport of 300 gives 150 each, and shrinking it to 240 gives 120 each;
    // starting from 150 and 150 would find no room and stay too wide. A changed number of columns
    // takes a new base.
    if (FColSizeOriginal.empty() || FColSizeOriginal.size() != widths.size())
        FColSizeOriginal = widths;
    else
        widths = FColSizeOriginal;
    if (widths.empty())
        return;
    std::vector<float> stretched;
    // When the viewport is narrower than the base widths, these are applied unchanged and the grid
    // scrolls sideways.
    const bool extend = THelp::CanGetExtendedWidths(widths, float(viewport()->width()), stretched);
    const std::vector<float> &apply = extend ? stretched : widths;
    setUpdatesEnabled(false);
    // Rounding each width down would leave a gap at the right edge: carry the fractions.
    float carried = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        // Two widths of 50.5 become 50 and 51: the first leaves 0.5, which lifts the second to 51.
        const float exact = apply[size_t(i)] + carried;
        const int w = int(exact);
        carried = exact - float(w);
        setColumnWidth(i, w);
    }
    setUpdatesEnabled(true);
}

void TMGrid::RenderColumn(QPainter *Canvas, TMColumn &Column, const QString &Value,
                          const QRectF &Bounds)
{
    // One layout object is reused for all cells. Each field that RenderTextLayout reads is
    // assigned again below, so a change made by the callback for one cell does not carry over to
    // the next.
    TTextLayout &layout = FTextLayout;
    layout.rect = Bounds.adjusted(2, 1, -2, -1);
    layout.wordWrap = false;
    layout.opacity = Column.Opacity;
    layout.alignment = Qt::AlignLeading | Qt::AlignVCenter;
    layout.trimming = Qt::ElideRight;
    layout.text = Value;
    layout.font = font();
    layout.color = ComponentsStyle::Palette().text;
    // Comes after the defaults and before the drawing, so the callback can replace anything, the
    // text included.
    if (OnBeforeRenderCell)
        OnBeforeRenderCell(Column, layout);
    RenderTextLayout(Canvas, layout);
}

void TMGrid::InternalDoDrawColumnCell(QPainter *Canvas, int column, const QRectF &Bounds, int Row,
                                      const QString &Value, QStyle::State State)
{
    if (column < 0 || column >= ColumnCount())
        return;
    TMColumn &col = Column(column);
    RenderColumn(Canvas, col, Value, Bounds);
    // Painting is what drives paging. A cell in the leftmost painted column is reported as column
    // 0 and the others as 1, whatever their real index.
    fpaging.CellDrawn(this, Row, IsFirstPaintedColumn(this, column) ? 0 : 1, RowCount());
    if (OnDrawColumnCell)
        OnDrawColumnCell(Canvas, col, Bounds, Row, Value, State);
}

void TMGrid::HeaderClick(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    TMColumn &col = Column(column);
    // A click on a column that is not sortable ends here: neither callback runs and the sort state
    // stays as it is.
    if (!col.GetSortable())
        return;
    if (OnBaseHeaderClick)
        OnBaseHeaderClick(col);
    // A repeated click on the same column turns the direction round, and a click on another starts
    // ascending again. OnBaseHeaderClick has run before this change and sees the old state; OnSort
    // runs after it and sees the new one. No rows are reordered here, so that is left to OnSort.
    if (FSortColumn == &col) {
        FSortDesc = !FSortDesc;
    } else {
        FSortColumn = &col;
        FSortDesc = false;
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column,
                                         FSortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (OnSort)
        OnSort(this);
}

int TMGrid::TryGetSortSpecVal(int DefaultSpecVal) const
{
    return FSortColumn ? FSortColumn->GetSortSpecValue() : DefaultSpecVal;
}

void TMGrid::SetIcon(int imageindex, std::optional<QPixmap> bitmap)
{
    // An entry has two states: an empty optional means the icon is still loading, a pixmap means
    // it is ready. An index without an entry was never set, and neither TryGetIcon nor
    // IsLoadingIcon returns true for it.
    FIcons.insert(imageindex, std::move(bitmap));
}

bool TMGrid::TryGetIcon(int imageindex, QPixmap &bitmap) const
{
    auto it = FIcons.constFind(imageindex);
    if (it == FIcons.constEnd() || !it->has_value())
        return false;
    bitmap = **it;
    return true;
}

bool TMGrid::IsLoadingIcon(int imageindex) const
{
    auto it = FIcons.constFind(imageindex);
    return it != FIcons.constEnd() && !it->has_value();
}

// ---------------------------------------------------------------------------------------------
// TMStringGrid

class TMStringGrid::Model : public QAbstractTableModel
{
public:
    explicit Model(TMStringGrid *grid)
        : QAbstractTableModel(grid)
        , fgrid(grid)
    {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : frows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : fgrid->ColumnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return Cell(index.column(), index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(fgrid->Column(index.column()).TextAlign | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= fgrid->ColumnCount())
            return QVariant();
        return fgrid->Column(section).Header;
    }
    QString Cell(int col, int row) const
    {
        // Cells lie row by row. The column needs its own check, because one too far right would
        // land in the next row: with 3 columns, column 3 of row 1 gives index 6, which is column 0
        // of row 2.
        const size_t i = size_t(row) * size_t(fcols) + size_t(col);
        return col < fcols && i < fcells.size() ? fcells[i] : QString();
    }
    void SetCell(int col, int row, const QString &text)
    {
        // Writing outside the grid is ignored and does not enlarge it; SetRowCount or AddColumn
        // has to make room first.
        if (col < 0 || row < 0 || col >= fcols || row >= frows)
            return;
        fcells[size_t(row) * size_t(fcols) + size_t(col)] = text;
        Q_EMIT dataChanged(index(row, col), index(row, col));
    }
    // Keeps the texts of the rows and columns that remain.
    void Reshape(int rows, int cols)
    {
        beginResetModel();
        // A new array is needed because a cell's index depends on the column count: going from 2
        // to 3 columns moves row 1, column 0 from index 2 to 3. New cells start out empty.
        std::vector<QString> cells(size_t(rows) * size_t(cols));
        for (int r = 0; r < qMin(rows, frows); ++r)
            for (int c = 0; c < qMin(cols, fcols); ++c)
                cells[size_t(r) * size_t(cols) + size_t(c)]
                        = std::move(fcells[size_t(r) * size_t(fcols) + size_t(c)]);
        fcells = std::move(cells);
        frows = rows;
        fcols = cols;
        endResetModel();
    }
    int frows = 0;
    int fcols = 0;

private:
    TMStringGrid *fgrid;
    std::vector<QString> fcells; // row by row
};

namespace {

class TMStringGridDelegate : public QStyledItemDelegate
{
public:
    explicit TMStringGridDelegate(TMStringGrid *grid)
        : QStyledItemDelegate(grid)
        , fgrid(grid)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        PaintCellBackground(painter, option, index.row());
        // RenderColumn fills the cell with the painter's brush if there is one, which would cover
        // the background just painted.
        painter->setBrush(Qt::NoBrush);
        TMStringGrid::RenderColumn(painter, &fgrid->Column(index.column()), index.data().toString(),
                                   option.rect, fgrid->OnRenderCell);
    }

private:
    TMStringGrid *fgrid;
};

} // namespace

TMStringGrid::TMStringGrid(QWidget *owner)
    : QTableView(owner)
    , fmodel(new Model(this))
{
    setModel(fmodel);
    setItemDelegate(new TMStringGridDelegate(this));
    SetUpGrid(this);
}

TMStringColumn &TMStringGrid::AddColumn(const QString &header, int width, Qt::Alignment align)
{
    // The column is added first, because Reshape takes the new column count from the grid. The
    // reset is followed by setting the widths of all columns again.
    fcolumns.push_back({header, width, align});
    fmodel->Reshape(fmodel->frows, ColumnCount());
    for (int i = 0; i < ColumnCount(); ++i)
        setColumnWidth(i, fcolumns[size_t(i)].Width);
    return fcolumns.back();
}

int TMStringGrid::RowCount() const
{
    return fmodel->frows;
}

void TMStringGrid::SetRowCount(int rows)
{
    // A negative count is taken as 0. Each call resets the model, so the selection is lost while
    // the texts of the remaining rows stay.
    fmodel->Reshape(qMax(0, rows), ColumnCount());
}

QString TMStringGrid::Cells(int col, int row) const
{
    return fmodel->Cell(col, row);
}

void TMStringGrid::SetCells(int col, int row, const QString &text)
{
    fmodel->SetCell(col, row, text);
}

void TMStringGrid::RenderColumn(QPainter *Canvas, const TMStringColumn *Column,
                                const QString &Value, const QRectF &Bounds,
                                const TDoWithTextLayout &DoWithTextLayout)
{
    // A caller with its own painter can pass a background through the brush. Column may be null,
    // in which case the text is aligned leading.
    if (Canvas->brush().style() != Qt::NoBrush)
        Canvas->fillRect(Bounds, Canvas->brush());
    TTextLayout layout;
    layout.rect = Bounds.adjusted(2, 1, -2, -1);
    layout.text = Value;
    layout.font = Canvas->font();
    layout.color = ComponentsStyle::Palette().text;
    layout.alignment = (Column ? Column->TextAlign : Qt::AlignLeading) | Qt::AlignVCenter;
    if (DoWithTextLayout)
        DoWithTextLayout(layout);
    RenderTextLayout(Canvas, layout);
}

// ---------------------------------------------------------------------------------------------
// TZoqGridBase

TZoqGridBase::TZoqGridBase(QWidget *owner)
    : QTableView(owner)
    , fmodel(new TFieldGridModel(this))
{
    setModel(fmodel);
    KeepPlaceAcrossResets(this, fmodel);
    setItemDelegate(new TZoqGridDelegate(this));
    SetUpGrid(this);
    horizontalHeader()->setStretchLastSection(true); // no empty band at the right
}

TZoqGridBase::~TZoqGridBase() = default;

void TZoqGridBase::SetDataSource(MemTable *table)
{
    fmodel->SetTable(table);
}

void TZoqGridBase::SetColumns(std::vector<TZoqColumn> columns)
{
    std::vector<TFieldColumnDef> defs;
    for (const auto &c : columns)
        defs.push_back({c.ID, c.Name});
    // The model goes first because it raises an error for a field the table lacks; fcolumns then
    // still holds the previous list.
    fmodel->SetColumns(std::move(defs));
    fcolumns = std::move(columns);
}

void TZoqGridBase::ColumnsFromDataSource()
{
    std::vector<TZoqColumn> columns;
    // Without a table the list stays empty, and the grid ends up with no columns.
    if (MemTable *t = DataSource())
        for (int i = 0; i < t->FieldCount(); ++i)
            if (t->Field(i).Visible())
                columns.push_back({t->Field(i).FieldName(), t->Field(i).DisplayLabel()});
    SetColumns(std::move(columns));
}

void TZoqGridBase::SetShowColumnHeader(bool value)
{
    FShowColumnHeader = value;
    horizontalHeader()->setVisible(value);
}

void TZoqGridBase::AutoSize()
{
    // Fits columns to header and contents and so may also narrow them, unlike AutoSizeRows with a
    // positive firstRow.
    if (FAutoSizeColumns)
        resizeColumnsToContents();
    if (FAutoSizeRows)
        UpdateRowHeight();
}

void TZoqGridBase::AutoSizeRows(int firstRow)
{
    if (FAutoSizeColumns) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QAbstractItemDelegate *delegate = itemDelegate();
        const int rows = fmodel->rowCount();
        for (int c = 0; c < fmodel->columnCount(); ++c) {
            if (isColumnHidden(c))
                continue;
            // For appended rows the present width is the starting point, so a column can only
            // grow. With firstRow at 150 and 200 rows, just rows 150 to 199 are measured. From row
            // 0 on, the header's own width is the start, so a column may shrink.
            int width = firstRow <= 0 ? horizontalHeader()->sectionSizeHint(c) : columnWidth(c);
            for (int r = qMax(firstRow, 0); r < rows; ++r)
                width = qMax(width, delegate->sizeHint(option, fmodel->index(r, c)).width());
            if (width != columnWidth(c))
                setColumnWidth(c, width);
        }
    }
    if (FAutoSizeRows)
        UpdateRowHeight();
}

void TZoqGridBase::UpdateRowHeight()
{
    // Rows share one height, which keeps scrolling through tens of thousands of rows cheap; it
    // is the tallest a single line of the cell font needs, and never below a touch target.
    const auto &m = ComponentsStyle::Metrics();
    const QFontMetrics fm(CellFont());
    verticalHeader()->setDefaultSectionSize(qMax(m.rowHeight, fm.height() + 2 * m.autoSizePadding));
}

void TZoqGridBase::SetRealRowCount()
{
    // Reloading also ends the empty state that ClearComponent left behind. Without a table there
    // is nothing to show.
    if (DataSource())
        fmodel->Reload();
}

int TZoqGridBase::RowCount() const
{
    // Counts displayed rows: 10 records give 11 with the caption shown and 10 without.
    return fmodel->rowCount() + (FShowColumnHeader ? 1 : 0);
}

int TZoqGridBase::RealColumn(int displayedCol) const
{
    // Translates a position on screen into a model column, which differ once columns have been
    // moved: with model column 2 dragged to the front, position 0 gives 2.
    if (displayedCol < 0 || displayedCol >= horizontalHeader()->count())
        return -1;
    return horizontalHeader()->logicalIndex(displayedCol);
}

QString TZoqGridBase::CellText(int displayedCol, int displayedRow) const
{
    // A position past the last column is kept as it is and then fails the range checks below. That
    // yields "<error>" in the caption row and an empty text elsewhere.
    const int col = displayedCol < horizontalHeader()->count()
                            ? horizontalHeader()->logicalIndex(displayedCol)
                            : displayedCol;
    if (displayedRow == 0 && FShowColumnHeader) {
        if (col < 0 || col >= ColumnCount())
            return QStringLiteral("<error>");
        return fcolumns[size_t(col)].Name;
    }
    // With the caption shown, displayed row 1 is model row 0.
    const int row = displayedRow - (FShowColumnHeader ? 1 : 0);
    if (row < 0 || row >= fmodel->rowCount() || col < 0 || col >= ColumnCount())
        return QString();
    return fmodel->index(row, col).data().toString();
}

void TZoqGridBase::SetColumnEditable(const QString &id, Qt::InputMethodHints hints)
{
    // Kept by ID and not by position, so the setting still applies after SetColumns replaces or
    // reorders the columns. Calling it again for the same ID replaces the hints.
    feditable.insert(id, hints);
    fmodel->SetFieldEditable(id, true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
}

bool TZoqGridBase::IsColumnEditable(int realCol) const
{
    return realCol >= 0 && realCol < ColumnCount()
           && feditable.contains(fcolumns[size_t(realCol)].ID);
}

Qt::InputMethodHints TZoqGridBase::EditHints(int realCol) const
{
    return IsColumnEditable(realCol) ? feditable.value(fcolumns[size_t(realCol)].ID) : Qt::ImhNone;
}

void TZoqGridBase::EditStarted(const QModelIndex &index)
{
    // Clears any text left from an earlier edit, so it cannot be reported for the cell now being
    // opened.
    fpendingEdit.reset();
    Q_EMIT CellEditStarted(horizontalHeader()->visualIndex(index.column()),
                           index.row() + (FShowColumnHeader ? 1 : 0));
}

void TZoqGridBase::EditCommitted(const QModelIndex &index, const QString &text)
{
    // Only stored here, because the editor is still open at this point; closeEditor sends it on.
    fpendingEdit = TPendingEdit{horizontalHeader()->visualIndex(index.column()),
                                index.row() + (FShowColumnHeader ? 1 : 0), text};
}

void TZoqGridBase::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape closes without a commit, so nothing is pending then. A refill of the grid while
    // the editor is open drops the editor without closing it here: its text is not reported
    // for a row that may have moved.
    QTableView::closeEditor(editor, hint);
    if (!fpendingEdit)
        return;
    // Taken out and cleared before the signal, so a handler that refills the grid or opens another
    // editor does not meet the same edit again. The editor has already been closed by then.
    const TPendingEdit edit = std::move(*fpendingEdit);
    fpendingEdit.reset();
    Q_EMIT CellEdited(edit.col, edit.row, edit.text);
}

void TZoqGridBase::ClearComponent()
{
    fpaging.Clear();
    fmodel->Clear();
    scrollToTop();
}

QFont TZoqGridBase::CellFont() const
{
    return font();
}

// Gives the look of one cell for painting, measuring and editing alike. The defaults come first,
// then OnGetCellLayout may change them, being passed the displayed position instead of the
// model's.
TCellLayout TZoqGridBase::CellLayout(int modelCol, int modelRow) const
{
    TCellLayout layout;
    layout.font = CellFont();
    layout.textColor = ComponentsStyle::Palette().text;
    layout.alignment
            = fmodel->index(modelRow, modelCol).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    if (OnGetCellLayout)
        OnGetCellLayout(horizontalHeader()->visualIndex(modelCol),
                        modelRow + (FShowColumnHeader ? 1 : 0), layout);
    return layout;
}

void TZoqGridBase::CellBackgroundDrawn(QPainter *painter, const QRectF &rect, int modelCol,
                                       int modelRow)
{
    // Runs on top of the background and below the text, so what it draws stays behind the cell's
    // words.
    if (OnCellBeforeDraw)
        OnCellBeforeDraw(painter, rect, horizontalHeader()->visualIndex(modelCol),
                         modelRow + (FShowColumnHeader ? 1 : 0));
}

void TZoqGridBase::CellDrawn(QPainter *painter, const QRectF &rect, int modelCol, int modelRow)
{
    const int row = modelRow + (FShowColumnHeader ? 1 : 0);
    if (OnCellAfterDraw)
        OnCellAfterDraw(painter, rect, horizontalHeader()->visualIndex(modelCol), row);
    // The row and the count both include the caption, so they match: of 10 records the last is
    // reported as row 10 with a count of 11.
    fpaging.CellDrawn(this, row, IsFirstPaintedColumn(this, modelCol) ? 0 : 1, RowCount());
}

TZOQGrid::TZOQGrid(QWidget *owner)
    : TZoqGridBase(owner)
{
    UpdateRowHeight();
}

TZOQFGrid::TZOQFGrid(QWidget *owner)
    : TZoqGridBase(owner)
    , FFontSize(ComponentsStyle::Metrics().gridFontPointSize)
{
    // Called here and not in the base constructor, where a virtual call would not reach this
    // class's CellFont and FFontSize would not be set yet.
    UpdateRowHeight();
}

void TZOQFGrid::SetFontSize(int value)
{
    FFontSize = value;
    // The shared row height depends on the cell font, so it has to be worked out again before the
    // repaint.
    UpdateRowHeight();
    viewport()->update();
}

QFont TZOQFGrid::CellFont() const
{
    QFont f = font();
    f.setPointSize(FFontSize);
    return f;
}

int TZOQFGrid::Selected() const
{
    // Returns the displayed row of the current cell: the first record is 1 with the caption shown
    // and 0 without, and -1 means there is no current cell.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    return current.row() + (ShowColumnHeader() ? 1 : 0);
}

int TZOQFGrid::RealColumnByID(const QString &AID) const
{
    // Searches in displayed order but returns the model column. Hidden columns are searched too,
    // which lets ShowHideCols find a column in order to show it again.
    for (int d = 0; d < ColumnCount(); ++d) {
        const int real = RealColumn(d);
        if (real >= 0 && Column(real).ID == AID)
            return real;
    }
    return -1;
}

int TZOQFGrid::RealColumnByName(const QString &AName) const
{
    // Captions may repeat; the leftmost displayed match wins, so the result can change when
    // columns are moved.
    for (int d = 0; d < ColumnCount(); ++d) {
        const int real = RealColumn(d);
        if (real >= 0 && Column(real).Name == AName)
            return real;
    }
    return -1;
}
