#pragma once

#include "gui/components/ListView.h"
#include "platform/MemTable.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TRichListView;

enum class TSizeStyle { ssAbsolute, ssPercent };
enum class TColumnType { Text, Image };

// One column of a rich list view: the data field it shows, its width in pixels or as a share of
// the width left by the pixel columns, its text look and whether it is shown.
class TColumnItem
{
public:
    explicit TColumnItem(int numberInCollection);

    // Takes only the field name of another column.
    void Assign(const TColumnItem &Source) { fFieldName = Source.fFieldName; }
    QString DisplayName() const { return fFieldName; }
    bool IsVisible() const { return fvisible; }
    // Sets the visibility and, until a default was set explicitly, the default visibility too.
    void SetVisibility(bool value);
    bool VisibleDefault() const { return fVisibleDefault; }
    void SetVisibleDefault(bool value);
    float XPos() const { return fxpos; }
    float RealWidth() const { return frealwidth; }

    QString fFieldName;
    bool fIsNumber = false;
    QString fCaption;
    float fSize = 0;
    TSizeStyle fSizeStyle = TSizeStyle::ssAbsolute;
    TColumnType fType = TColumnType::Text;
    bool fvisible = true;
    bool fVisibleDefault = true;
    bool fVisibleDefaultIsSet = false;
    float fxpos = 0;
    float frealwidth = 0;
    QFont fFont;
    Qt::Alignment fTextVertAlign = Qt::AlignVCenter;
    bool fIsSortable = false;
    bool fWordWrap = false;
    bool fsortasc = false;
};

// The columns of a rich list view, owned.
class TColumnsCollection
{
public:
    explicit TColumnsCollection(TRichListView *owner)
        : FOwner(owner)
    {}
    TRichListView *Owner() const { return FOwner; }
    int Count() const { return int(fitems.size()); }
    TColumnItem &Add();
    TColumnItem &Insert(int Index);
    TColumnItem &Items(int index) { return *fitems[size_t(index)]; }
    const TColumnItem &Items(int index) const { return *fitems[size_t(index)]; }
    int IndexOf(const TColumnItem *item) const;
    void Clear() { fitems.clear(); }
    // As many columns as the source, each taking the source column's field name.
    void Assign(const TColumnsCollection &source);

private:
    TRichListView *FOwner; // not owned
    std::vector<std::unique_ptr<TColumnItem>> fitems;
};

// What is drawn for one column of one item: made for the paint, handed to the render hooks, then
// drawn. Hooks may change text, font, alignment or (for image columns) the picture.
class IMListItem
{
public:
    virtual ~IMListItem() = default;
    virtual TColumnItem *GetColumn() const = 0;
    virtual int GetListViewItem() const = 0;
};

// What the objects of both column types share.
class TRichListObject : public IMListItem
{
public:
    TColumnItem *GetColumn() const override { return Col; }
    int GetListViewItem() const override { return fListViewItem; }

    int fListViewItem = -1;
    TRichListView *Parent = nullptr; // not owned
    TColumnItem *Col = nullptr;      // not owned
    QString Name;
};

class TRichListItemText : public TRichListObject
{
public:
    QString Text;
    QFont Font;
    QColor TextColor;
    Qt::Alignment Alignment;
    bool WordWrap = false;
};

class TRichListItemImage : public TRichListObject
{
public:
    QPixmap Bitmap;
};

// "%d__%s": the key of a record's field value in the view's data (3 and "menge" give 3__menge).
QString GetDataKey(int rowindex, const QString &item);

// A multi-column list: Fill copies the records of a data set into items, one per record, and
// every item shows one cell per visible column at the computed column positions. The records'
// values are kept in a columnar copy, and cell texts are made only for the items drawn, so a
// list of a hundred thousand records fills and scrolls without building per-item objects.
class TRichListView : public TMListView
{
    Q_OBJECT

public:
    using TOnItemRender = std::function<void(
            IMListItem *item, TColumnItem *col, QPainter *canvas, const QRectF &rectf,
            bool IsSelectedItem, const QString &Value, int rowindex, bool &skipTextAssign)>;
    using TOnAfterItemsDataBound = std::function<void(int item, int headeritem, MemTable &ds)>;
    using TOnAfterTextAssigned = std::function<void(TRichListItemText *AItem, TColumnItem *ACol)>;
    using TOnColumnsChanged = std::function<void()>;

    explicit TRichListView(QWidget *owner = nullptr);
    ~TRichListView() override;

    TColumnsCollection &Columns() { return *FCollectionProp; }
    void SetColumns(const TColumnsCollection &columns) { FCollectionProp->Assign(columns); }
    // The first column showing the field (exact case); "Unknown Column name!" otherwise.
    TColumnItem &GetColumn(const QString &colname);
    static QString GetItemName(const QString &afieldname);

    // Appends one item per record of the data set (after a header item per record with
    // ShowAutoHeader), from its first record; the data set is left past its last record. A
    // column naming a field the data set lacks raises EFieldNotFound before any item is added.
    void Fill(MemTable &ds, bool clearitems);
    // Display text of a field of an item's record; an item's own data under the key wins.
    QVariant ItemData(int index, const QString &key) const override;
    // The value (as text) bound by Fill under GetDataKey(row, field); empty when absent.
    QString ItemsData(const QString &key) const;

    // The list's left edge in its parent, where the first column starts (0 for a window).
    float LeftInParent() const { return isWindow() ? 0.0f : float(x()); }
    // Column geometry from the list's width; the columns panel follows when it changed.
    void RecalcColumnsDimensions();
    void UpdateItemsPosition();
    // The height a text takes wrapped in the list's width.
    float MeasureTextHeight(const QString &text, Qt::Alignment align) const;

    bool ShowGridLines() const { return fshowgridlines; }
    void SetShowGridLines(bool value);
    bool ShowAutoHeader() const { return fallowAutoHeader; }
    void SetShowAutoHeader(bool value) { fallowAutoHeader = value; }
    bool ColumnsByWidth() const { return fColumnsByWidth; }
    void SetColumnsByWidth(bool value) { fColumnsByWidth = value; }
    int CustomVal() const { return FCustomVal; }
    void SetCustomVal(int value) { FCustomVal = value; }

    // Row objects kept for the screen.
    void AddObj(std::shared_ptr<void> ii) { frowdata.push_back(std::move(ii)); }
    void InsertObj(int index, std::shared_ptr<void> ii);
    void RemoveObj(int index);
    int ObjCount() const { return int(frowdata.size()); }
    const std::shared_ptr<void> &Obj(int index) const { return frowdata[size_t(index)]; }

    TOnAfterTextAssigned OnAfterTextAssigned;
    TOnAfterItemsDataBound OnAfterItemsDataBound;
    TOnItemRender OnItemRender;
    // Set by the columns panel.
    TOnColumnsChanged fOnColumnsChanged;

    // Called for every column object just before it is drawn: grid line, render hook, text.
    void RenderListItem(IMListItem *item, QPainter *canvas, int row, const QRectF &LocalRect);
    void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index) override;

protected:
    void DoClearList() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString ItemValue(int index, const QString &fieldName, bool asValue) const;
    void EnsureStoreFields(const MemTable &ds);
    void CopyRecords(const MemTable &ds, int count);

    bool fallowAutoHeader = false;
    bool fColumnsByWidth = false;
    bool fshowgridlines = false;
    std::unique_ptr<TColumnsCollection> FCollectionProp;
    int FCustomVal = 0;
    std::vector<std::shared_ptr<void>> frowdata;
    // The records bound by Fill: one field per column field, values copied column by column.
    MemTable fstore;
    // Which records of the store each Fill bound to which row numbers of GetDataKey.
    struct TFillSegment
    {
        int startRow;
        int firstRecord;
        int count;
    };
    std::vector<TFillSegment> fsegments;
    // The geometry last announced through fOnColumnsChanged (x, width, visibility per column).
    std::vector<float> fannouncedGeometry;
};

// A header strip above a rich list view: one caption per visible column at the list's column
// positions; clicking a sortable caption reports a sort request and marks the column with a
// triangle. Rebuilt when the list's column geometry changes.
class TColumnsPanel : public QWidget
{
    Q_OBJECT

public:
    using TOnSortEvent = std::function<void(TColumnItem *sortcol)>;

    explicit TColumnsPanel(QWidget *owner = nullptr);
    ~TColumnsPanel() override;

    TRichListView *ListView() const { return FLV; }
    void SetRichListView(TRichListView *list);
    void Generate();
    // A click on the caption of the column with this collection index.
    void ClickX(int columnIndex);
    // Draws the sort triangle at the right of a caption cell.
    void DrawArrow(QPainter *Canvas, const QRectF &ARect);
    void ResetSort();
    TColumnItem *SortColumn() const { return fSortColumn; }

    QFont Font() const { return fFont; }
    void SetFont(const QFont &font) { fFont = font; }
    QColor FontColor() const { return fFontColor; }
    void SetFontColor(const QColor &color) { fFontColor = color; }
    QBrush FillCols() const { return fbrush; }
    void SetFillCols(const QBrush &brush) { fbrush = brush; }
    Qt::Alignment CaptionAlign() const { return fCaptionAlign; }
    void SetCaptionAlign(Qt::Alignment align) { fCaptionAlign = align; }
    QColor StrokeCol() const { return fstrokecol; }
    void SetStrokeCol(const QColor &color) { fstrokecol = color; }

    TOnSortEvent OnSortEvent;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fisgenerated = false;
    QBrush fbrush;
    QFont fFont;
    QColor fFontColor;
    Qt::Alignment fCaptionAlign = Qt::AlignCenter;
    QPointer<TRichListView> FLV;
    QColor fstrokecol;
    TColumnItem *fSortColumn = nullptr; // not owned: a column of the list
};
