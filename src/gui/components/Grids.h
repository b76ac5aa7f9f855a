#pragma once

#include "gui/components/FieldGridModel.h"
#include "gui/components/Loadable.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// Stretches designed column widths to a target width.
namespace THelp {
// False (and all zeros) when the target is narrower than the sum of the widths: columns are
// never shrunk. Otherwise every width grows in proportion: 80, 120, 120 in 640 give 160, 240,
// 240. A zero width is an assertion failure.
bool CanGetExtendedWidths(const std::vector<float> &old, float targetsize,
                          std::vector<float> &resnew);
} // namespace THelp

// Kinetic scrolling by finger or mouse drag, pixel-wise, on any list or grid.
void EnableKineticScrolling(QAbstractItemView *view);

// How a grid cell's text is drawn; handlers may change it before the text is drawn.
struct TTextLayout
{
    QString text;
    QRectF rect;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
    bool wordWrap = false;
    qreal opacity = 1.0;
    Qt::TextElideMode trimming = Qt::ElideRight; // cut by character with an ellipsis
};

// Draws a text layout; the one drawing routine of the grids' cells.
void RenderTextLayout(QPainter *painter, const TTextLayout &layout);

// ---------------------------------------------------------------------------------------------
// TMGrid

// A grid column bound to a data field, with a sortable flag and a value for the screen's sort.
class IMColumn
{
public:
    virtual ~IMColumn() = default;
    virtual QString GetFieldName() const = 0;
    virtual int GetSortSpecValue() const = 0;
    virtual bool GetSortable() const = 0;
};

class TMColumn : public IMColumn
{
public:
    QString Header;
    int Width = 100;
    qreal Opacity = 1.0;
    QString fFieldName;
    int fSortSpecValue = 0;
    bool fSortable = false;

    QString GetFieldName() const override { return fFieldName; }
    int GetSortSpecValue() const override { return fSortSpecValue; }
    bool GetSortable() const override { return fSortable; }
};

class TMGrid : public QTableView, public TPagingLoadable
{
    Q_OBJECT

public:
    using TOnBeforeRenderCell = std::function<void(TMColumn &Column, TTextLayout &textLayout)>;
    using THeaderClick = std::function<void(TMColumn &Column)>;
    using TOnSort = std::function<void(TMGrid *Sender)>;
    using TOnDrawColumnCell
            = std::function<void(QPainter *Canvas, TMColumn &Column, const QRectF &Bounds, int Row,
                                 const QString &Value, QStyle::State State)>;

    explicit TMGrid(QWidget *owner = nullptr);
    ~TMGrid() override;

    // Binding: the columns name fields of the data set (not owned).
    MemTable *DataSet() const { return fmodel->Table(); }
    void SetDataSet(MemTable *table);
    TMColumn &AddColumn(const QString &fieldName, const QString &header, int width = 100,
                        bool sortable = false);
    int ColumnCount() const { return int(fcolumns.size()); }
    TMColumn &Column(int index) { return *fcolumns[size_t(index)]; }
    int RowCount() const { return fmodel->rowCount(); }
    TFieldGridModel *Model() const { return fmodel; }

    bool AutoColumnResize() const { return FAutoColumnResize; }
    void SetAutoColumnResize(bool value) { FAutoColumnResize = value; }
    void ColumnSizeByWidth();

    // Draws one cell's text through the grid's one shared text layout.
    void RenderColumn(QPainter *Canvas, TMColumn &Column, const QString &Value,
                      const QRectF &Bounds);
    // A click on a column's caption: sort state and events.
    void HeaderClick(int column);
    TMColumn *SortColumn() const { return FSortColumn; }
    bool SortDesc() const { return FSortDesc; }
    int TryGetSortSpecVal(int DefaultSpecVal) const;

    // Icon cache by image index; the grid owns the pictures. An index may be stored without a
    // picture while it loads.
    void SetIcon(int imageindex, std::optional<QPixmap> bitmap);
    bool TryGetIcon(int imageindex, QPixmap &bitmap) const;
    bool IsLoadingIcon(int imageindex) const;

    TOnBeforeRenderCell OnBeforeRenderCell;
    THeaderClick OnBaseHeaderClick;
    TOnSort OnSort;
    TOnDrawColumnCell OnDrawColumnCell;

    // ILoadable: the paging state lives in TPagingLoadable.
    void ClearComponent() override;
    QWidget *LoadableWidget() override { return this; }

    // The model's draw step for one cell: text, last-row trigger, then the screen's handler.
    void InternalDoDrawColumnCell(QPainter *Canvas, int column, const QRectF &Bounds, int Row,
                                  const QString &Value, QStyle::State State);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SyncColumns();

    TFieldGridModel *fmodel;
    std::vector<std::unique_ptr<TMColumn>> fcolumns;
    QHash<int, std::optional<QPixmap>> FIcons;
    std::vector<float> FColSizeOriginal;
    bool FAutoColumnResize = false;
    TTextLayout FTextLayout;
    TMColumn *FSortColumn = nullptr;
    bool FSortDesc = false;
};

// ---------------------------------------------------------------------------------------------
// TMStringGrid

struct TMStringColumn
{
    QString Header;
    int Width = 100;
    Qt::Alignment TextAlign = Qt::AlignLeading;
};

// A grid of plain texts that the screen sets cell by cell.
class TMStringGrid : public QTableView
{
    Q_OBJECT

public:
    using TDoWithTextLayout = std::function<void(TTextLayout &textLayout)>;

    explicit TMStringGrid(QWidget *owner = nullptr);

    TMStringColumn &AddColumn(const QString &header, int width = 100,
                              Qt::Alignment align = Qt::AlignLeading);
    int ColumnCount() const { return int(fcolumns.size()); }
    TMStringColumn &Column(int index) { return fcolumns[size_t(index)]; }
    int RowCount() const;
    void SetRowCount(int rows);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);

    // Fills the cell with the painter's brush, then draws the value in the column's alignment.
    static void RenderColumn(QPainter *Canvas, const TMStringColumn *Column, const QString &Value,
                             const QRectF &Bounds, const TDoWithTextLayout &DoWithTextLayout);

    // Called for every cell before its text is drawn.
    TDoWithTextLayout OnRenderCell;

private:
    class Model;
    Model *fmodel;
    std::vector<TMStringColumn> fcolumns;
};

// ---------------------------------------------------------------------------------------------
// TZOQGrid, TZOQFGrid

// A grid column: ID is the data set field it shows, Name its header caption.
struct TZoqColumn
{
    QString ID;
    QString Name;
};

// The look of one cell, which the screen's layout handler may change.
struct TCellLayout
{
    QFont font;
    QColor textColor;
    QColor fill;
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
};

// The data grids of the screens: one row per record of the bound data set below a fixed header
// row, paging through ILoadable. Row numbers follow the header row: with ShowColumnHeader
// displayed row 0 is the header and the records start at row 1.
class TZoqGridBase : public QTableView, public TPagingLoadable
{
    Q_OBJECT

public:
    using TOnCellAfterDraw
            = std::function<void(QPainter *painter, const QRectF &rect, int col, int row)>;
    using TOnGetCellLayout = std::function<void(int col, int row, TCellLayout &layout)>;

    explicit TZoqGridBase(QWidget *owner = nullptr);
    ~TZoqGridBase() override;

    MemTable *DataSource() const { return fmodel->Table(); }
    void SetDataSource(MemTable *table);
    void SetColumns(std::vector<TZoqColumn> columns);
    // One column per visible field of the data source, captioned with its display label.
    void ColumnsFromDataSource();
    int ColumnCount() const { return int(fcolumns.size()); }
    const TZoqColumn &Column(int index) const { return fcolumns[size_t(index)]; }
    TFieldGridModel *Model() const { return fmodel; }

    bool ShowColumnHeader() const { return FShowColumnHeader; }
    void SetShowColumnHeader(bool value);
    bool AutoSizeCols() const { return FAutoSizeColumns; }
    void SetAutoSizeCols(bool value) { FAutoSizeColumns = value; }
    bool AutoSizeRaws() const { return FAutoSizeRows; }
    void SetAutoSizeRaws(bool value) { FAutoSizeRows = value; }
    // Sizes columns and rows to their content, as far as the two flags allow. Screens call it
    // after filling.
    void AutoSize();
    // AutoSize after rows were appended: only the rows from firstRow on (model rows) are
    // measured and columns only grow, so sizing a further page of a long list costs as much as
    // the page and not the whole list. From row 0 the columns start again at their captions.
    void AutoSizeRows(int firstRow);
    // Shows the bound data set's records again (after the screen filled it).
    void SetRealRowCount();
    // Data rows plus the header row.
    int RowCount() const;
    // The real column at a displayed column position, -1 outside.
    int RealColumn(int displayedCol) const;
    // The leading columns that stay in place when the user drags columns (the fixed and the
    // frozen ones together); 0 by default.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int value) { FFixedCols = value; }
    // The text of a displayed cell: the header caption in header row 0, else the field's display
    // text of the record; "<error>" for a header beyond the columns.
    QString CellText(int displayedCol, int displayedRow) const;

    // Cell editing. A cell of an editable column (by ID) opens a line editor with its text and
    // the given keyboard hints on a tap of the current row's cell, a double tap or F2. Enter, or
    // leaving the editor, reports the text through CellEdited once the editor has closed, so a
    // handler may refill the grid; Escape closes it and reports nothing. The grid writes nothing
    // into the data source: the screen decides what a text means.
    void SetColumnEditable(const QString &id, Qt::InputMethodHints hints = Qt::ImhNone);
    bool IsColumnEditable(int realCol) const;
    Qt::InputMethodHints EditHints(int realCol) const;
    // The delegate's steps of an edit (model row and column).
    void EditStarted(const QModelIndex &index);
    void EditCommitted(const QModelIndex &index, const QString &text);

    // Drawn over a data cell's fill and under its text (a bar behind the value).
    TOnCellAfterDraw OnCellBeforeDraw;
    TOnCellAfterDraw OnCellAfterDraw;
    TOnGetCellLayout OnGetCellLayout;

    // ILoadable: the paging state lives in TPagingLoadable.
    void ClearComponent() override;
    QWidget *LoadableWidget() override { return this; }

    // The delegate's steps for a data cell (model row and column).
    TCellLayout CellLayout(int modelCol, int modelRow) const;
    void CellBackgroundDrawn(QPainter *painter, const QRectF &rect, int modelCol, int modelRow);
    void CellDrawn(QPainter *painter, const QRectF &rect, int modelCol, int modelRow);

Q_SIGNALS:
    // Column and row count as for the layout handlers: the displayed column, and the displayed
    // row (records from 1 under a header).
    void CellEditStarted(int col, int row);
    void CellEdited(int col, int row, const QString &text);

protected:
    virtual QFont CellFont() const;
    void UpdateRowHeight();
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    struct TPendingEdit
    {
        int col = 0;
        int row = 0;
        QString text;
    };

    TFieldGridModel *fmodel;
    std::vector<TZoqColumn> fcolumns;
    QHash<QString, Qt::InputMethodHints> feditable; // column ID -> keyboard hints
    std::optional<TPendingEdit> fpendingEdit;
    bool FShowColumnHeader = true;
    bool FAutoSizeColumns = true;
    bool FAutoSizeRows = true;
    int FFixedCols = 0;
};

class TZOQGrid : public TZoqGridBase
{
    Q_OBJECT

public:
    explicit TZOQGrid(QWidget *owner = nullptr);
};

class TZOQFGrid : public TZoqGridBase
{
    Q_OBJECT

public:
    explicit TZOQFGrid(QWidget *owner = nullptr);

    // Font size (points) of every cell.
    int FontSize() const { return FFontSize; }
    void SetFontSize(int value);
    // The row of the focused cell, counted as displayed (data rows start at 1 under a header);
    // -1 without a focused cell.
    int Selected() const;
    // The first real column whose ID (Name) equals the argument exactly, -1 for none.
    int RealColumnByID(const QString &AID) const;
    int RealColumnByName(const QString &AName) const;

protected:
    QFont CellFont() const override;

private:
    int FFontSize;
};
