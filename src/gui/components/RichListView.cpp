/*
 * Shows a list whose rows are records and draws the caption panel above it. Fill copies the fields
 * named by the columns into the view's own store and gives each item a record number; texts are
 * read from the store when a row is painted. PaintItem makes a short-lived object per cell and
 * passes it through RenderListItem, where handlers may change it. RecalcColumnsDimensions sets the
 * positions and widths that rows and captions share, so it has to run after a column changes size
 * or visibility. On a change it calls back into the attached panel, which rebuilds its captions.
 */
#include "gui/components/RichListView.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Columns

TColumnItem::TColumnItem(int numberInCollection)
    : fFieldName(QStringLiteral("Item%1").arg(numberInCollection))
    , fFont(ComponentsStyle::ListFont())
{}

// Only sets flags: the other columns take up or give back the room at the next
// RecalcColumnsDimensions. Until SetVisibleDefault has been called, the default follows each
// change made here.
void TColumnItem::SetVisibility(bool value)
{
    fvisible = value;
    if (!fVisibleDefaultIsSet)
        fVisibleDefault = value;
}

// Pins the default: from here on SetVisibility changes the current state alone.
void TColumnItem::SetVisibleDefault(bool value)
{
    fVisibleDefault = value;
    fVisibleDefaultIsSet = true;
}

TColumnItem &TColumnsCollection::Add()
{
    // The first column is named "Item1". The collection holds pointers, so the returned reference
    // stays good while the vector grows.
    fitems.push_back(std::make_unique<TColumnItem>(Count() + 1));
    return *fitems.back();
}

TColumnItem &TColumnsCollection::Insert(int Index)
{
    // The name takes its number from the count and not from the index: inserting at 0 before three
    // columns gives "Item4".
    auto item = std::make_unique<TColumnItem>(Count() + 1);
    TColumnItem &ref = *item;
    fitems.insert(fitems.begin() + qBound(0, Index, Count()), std::move(item));
    return ref;
}

// Compares addresses and never reads through the pointer, so it can also be asked about a column
// that may be gone already; TColumnsPanel::Generate relies on that.
int TColumnsCollection::IndexOf(const TColumnItem *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (fitems[size_t(i)].get() == item)
            return i;
    return -1;
}

void TColumnsCollection::Assign(const TColumnsCollection &source)
{
    // Without this check, assigning a collection to itself would clear the source before it is
    // copied.
    if (&source == this)
        return;
    fitems.clear();
    for (int i = 0; i < source.Count(); ++i)
        Add().Assign(source.Items(i));
}

QString GetDataKey(int rowindex, const QString &item)
{
    // Row 12 and field "Name" give "12__Name", the form ItemsData takes apart.
    return QStringLiteral("%1__%2").arg(rowindex).arg(item);
}

// ---------------------------------------------------------------------------------------------
// TRichListView

TRichListView::TRichListView(QWidget *owner)
    : TMListView(owner)
    , FCollectionProp(std::make_unique<TColumnsCollection>(this))
{}

TRichListView::~TRichListView() = default;

// The name has to match in case too. An unknown name throws and never yields a null, and of two
// columns with one name the first wins.
TColumnItem &TRichListView::GetColumn(const QString &colname)
{
    for (int i = 0; i < Columns().Count(); ++i)
        if (Columns().Items(i).fFieldName == colname)
            return Columns().Items(i);
    throw Exception(QStringLiteral("Unknown Column name!"));
}

QString TRichListView::GetItemName(const QString &afieldname)
{
    return QStringLiteral("aaa_") + afieldname;
}

// Gives the store a field for each column, visible or not; fields of the data set without a column
// are not kept. A field the store has already keeps its first type and format, and CopyRecords
// converts when a later data set differs.
void TRichListView::EnsureStoreFields(const MemTable &ds)
{
    for (int i = 0; i < Columns().Count(); ++i) {
        const QString &name = Columns().Items(i).fFieldName;
        const MemField &source = ds.FieldByName(name); // EFieldNotFound before any change
        if (fstore.FindField(name))
            continue;
        MemField &f = fstore.AddField(source.FieldName(), source.DataType(), source.Size());
        f.SetDisplayFormat(source.DisplayFormat());
        f.SetCurrency(source.Currency());
        f.SetDisplayLabel(source.DisplayLabel());
    }
}

// Appends the data set's records as items, or replaces the list when clearitems is set. The data
// set's cursor is moved on the way and ends past the last record.
void TRichListView::Fill(MemTable &ds, bool clearitems)
{
    if (clearitems)
        ClearItems();
    // Fields and segments are dropped only when no item is left, as remaining items still point at
    // records in the store.
    if (ItemCount() == 0) {
        fstore.ClearFields();
        fsegments.clear();
    }
    EnsureStoreFields(ds);
    const int firstRecord = fstore.RecordCount();
    const int startRow = ItemCount();
    const int count = ds.Active() ? ds.RecordCount() : 0;
    CopyRecords(ds, count);
    // Ties row numbers to records for ItemsData. The rows count records from startRow and leave
    // out the headers added in between, so a row number is not always an item index.
    fsegments.push_back({startRow, firstRecord, count});

    // With automatic headers each record takes two items: 50 records ask for room for 101 more.
    ReserveItems(ItemCount() + count * (fallowAutoHeader ? 2 : 1) + 1);
    BeginUpdate();
    try {
        // The handler reads the current record, so the cursor starts at the first one and moves on
        // once per item, in step with k.
        if (OnAfterItemsDataBound)
            ds.First();
        if (!fallowAutoHeader && !OnAfterItemsDataBound) {
            // Nothing to do per record but point an item at it: one step for all.
            const int first = AddItems(count);
            for (int k = 0; k < count; ++k)
                Item(first + k).record = firstRecord + k;
        }
        for (int k = 0; (fallowAutoHeader || OnAfterItemsDataBound) && k < count; ++k) {
            // Stays -1 without automatic headers, which tells the handler that the item has none.
            int header = -1;
            if (fallowAutoHeader)
                header = AddItem(TItemPurpose::Header);
            const int item = AddItem();
            Item(item).record = firstRecord + k;
            if (OnAfterItemsDataBound) {
                OnAfterItemsDataBound(item, header, ds);
                ds.Next();
            }
        }
    } catch (...) {
        // A handler may throw; the update still has to be closed, or BeginUpdate would be left
        // without its EndUpdate.
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (ds.Active() && !ds.IsEmpty()) {
        ds.Last();
        ds.Next(); // past the last record, as a loop over the data set leaves it
    }
    RecalcColumnsDimensions();
}

void TRichListView::CopyRecords(const MemTable &ds, int count)
{
    // Values travel column by column in their native types into the view's own store; the
    // items only point at them. A hundred thousand records of ten columns copy in milliseconds.
    std::vector<std::pair<MemColumn *, const MemColumn *>> columns;
    // Types are compared before anything is written, so falling back to AppendRecords never leaves
    // a half-copied set. Each field of the store must exist in the data set, even one whose column
    // has been removed since.
    for (int i = 0; i < fstore.FieldCount(); ++i) {
        MemField &target = fstore.Field(i);
        const MemField &source = ds.FieldByName(target.FieldName());
        if (source.DataType() != target.DataType()) {
            fstore.AppendRecords(ds); // converts value by value
            return;
        }
        columns.emplace_back(&target.Column(), &source.Column());
    }
    // A store still empty takes the columns of a data set in its physical order as they are:
    // both share the values until one side changes them, so a first fill copies nothing.
    bool whole
            = fstore.RecordCount() == 0 && !columns.empty() && count == columns[0].second->Count();
    // One record out of place is enough: with the order 0, 2, 1 the test fails at position 1, and
    // the values are then copied in the data set's order.
    for (int pos = 0; whole && pos < count; ++pos)
        whole = ds.RowAt(pos) == pos;
    fstore.BeginLoad();
    for (auto [to, from] : columns) {
        if (whole && to->Count() == 0) {
            *to = *from;
            continue;
        }
        to->Reserve(to->Count() + count);
        // Text lengths vary, so a first pass adds up the bytes and the buffer is reserved once for
        // the whole load.
        if (to->Type() == FieldType::String) {
            qsizetype bytes = 0;
            for (int pos = 0; pos < count; ++pos)
                bytes += from->Utf8At(ds.RowAt(pos)).size();
            to->ReserveText(bytes);
        }
        for (int pos = 0; pos < count; ++pos) {
            // pos is the place in the data set's order, row the physical place in the column;
            // column reads need the latter.
            const int row = ds.RowAt(pos);
            // A null still appends an entry, which keeps the columns equally long and the record
            // numbers aligned across them.
            if (from->IsNull(row)) {
                to->AppendNull();
                continue;
            }
            switch (to->Type()) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Boolean:
                to->AppendInteger(from->IntegerAt(row));
                break;
            case FieldType::Float:
            case FieldType::DateTime:
                to->AppendFloat(from->FloatAt(row));
                break;
            case FieldType::String: {
                const QByteArrayView utf8 = from->Utf8At(row);
                to->AppendUtf8(std::string_view(utf8.data(), size_t(utf8.size())));
                break;
            }
            case FieldType::Blob:
                to->AppendBytes(from->BytesAt(row));
                break;
            }
        }
    }
    fstore.EndLoad();
}

// Gives the raw value as text with asValue, otherwise the text in the field's display format. An
// index out of range, an item without a record and an unknown field all give an empty string.
QString TRichListView::ItemValue(int index, const QString &fieldName, bool asValue) const
{
    if (index < 0 || index >= ItemCount())
        return QString();
    const int record = Item(index).record;
    const MemField *field = record >= 0 ? fstore.FindField(fieldName) : nullptr;
    if (!field)
        return QString();
    return asValue ? field->StringAt(record) : field->DisplayTextAt(record);
}

QVariant TRichListView::ItemData(int index, const QString &key) const
{
    // A value set on the item itself goes before the record's field of the same name.
    const QVariant own = TMListView::ItemData(index, key);
    if (own.isValid())
        return own;
    const int record = Item(index).record;
    const MemField *field = record >= 0 ? fstore.FindField(key) : nullptr;
    return field ? QVariant(field->DisplayTextAt(record)) : QVariant();
}

QString TRichListView::ItemsData(const QString &key) const
{
    // Splits at the first "__", so a field name may itself hold that mark. A key with nothing
    // before it, or with something other than a number there, gives an empty string.
    const int sep = key.indexOf(QLatin1String("__"));
    bool ok = false;
    const int row = sep > 0 ? key.left(sep).toInt(&ok) : -1;
    if (!ok)
        return QString();
    const QString field = key.mid(sep + 2);
    const MemField *f = fstore.FindField(field);
    // Asks for the field's exact spelling, whatever looser match FindField may accept.
    if (!f || f->FieldName() != field)
        return QString();
    // The latest fill that bound this row number wins, as a later write to the key would.
    for (auto it = fsegments.rbegin(); it != fsegments.rend(); ++it)
        if (row >= it->startRow && row < it->startRow + it->count)
            return f->StringAt(it->firstRecord + row - it->startRow);
    // An example of the mapping: three records filled with headers make six items, so a second
    // fill of two records starts at row 6 and record 3. Row 7 then reads record 3 + 7 - 6 = 4.
    return QString();
}

// Works in three passes: fixed widths come off the viewport first, percent columns share what is
// left, then positions are added up from the left. Hidden columns take no room and keep their old
// geometry.
void TRichListView::RecalcColumnsDimensions()
{
    float widthLeft = float(viewport()->width());
    double percentSum = 0;
    int percentCount = 0;
    const int count = Columns().Count();
    for (int i = 0; i < count; ++i) {
        TColumnItem &c = Columns().Items(i);
        if (!c.fvisible)
            continue;
        if (c.fSizeStyle == TSizeStyle::ssAbsolute) {
            c.frealwidth = c.fSize;
            widthLeft -= c.fSize;
        } else {
            percentSum += c.fSize;
            ++percentCount;
        }
    }
    float rest = widthLeft;
    for (int i = 0; i < count; ++i) {
        TColumnItem &c = Columns().Items(i);
        if (!c.fvisible || c.fSizeStyle != TSizeStyle::ssPercent)
            continue;
        // Shares are scaled to add up to 100 and written back to the column. In a 500 wide
        // viewport with a fixed column of 100, shares of 30 and 10 become 75 and 25, or 300 and
        // 100 wide. If the shares add up to zero, the columns split the room evenly.
        if (percentSum == 0)
            c.fSize = 100.0f / float(percentCount);
        else
            c.fSize = float(c.fSize / percentSum * 100);
        c.frealwidth = c.fSize / 100 * widthLeft;
        rest -= c.frealwidth;
        // What rounding leaves over goes to the last column, but only if that one is visible and
        // sized in percent.
        if (rest > 0 && i == count - 1)
            c.frealwidth += rest;
    }
    float pos = LeftInParent();
    std::vector<float> geometry;
    for (int i = 0; i < count; ++i) {
        TColumnItem &c = Columns().Items(i);
        // The flag keeps a hidden column distinct from a visible one, so a change of visibility
        // alone is noticed as well.
        geometry.push_back(c.fvisible ? 1 : 0);
        if (!c.fvisible)
            continue;
        c.fxpos = pos;
        pos += c.frealwidth;
        geometry.push_back(c.fxpos);
        geometry.push_back(c.frealwidth);
    }
    // Announce only a change: every item update used to rebuild the columns panel.
    if (geometry == fannouncedGeometry)
        return;
    // Stored before the callback runs, so a recalculation made from inside it with the same result
    // stops at the comparison. Only geometry counts here: a new caption text alone does not reach
    // the panel.
    fannouncedGeometry = std::move(geometry);
    if (fOnColumnsChanged)
        fOnColumnsChanged();
}

void TRichListView::UpdateItemsPosition()
{
    // Cells are laid out from the column geometry when they are drawn; a repaint applies it.
    viewport()->update();
}

// Wraps at the full width of the viewport and in the list's own font; a column's width and fFont
// play no part.
float TRichListView::MeasureTextHeight(const QString &text, Qt::Alignment align) const
{
    const QFontMetrics fm(font());
    const QRect r = fm.boundingRect(QRect(0, 0, viewport()->width(), 10000),
                                    int(align | Qt::AlignVCenter) | Qt::TextWordWrap, text);
    return float(r.height());
}

void TRichListView::SetShowGridLines(bool value)
{
    fshowgridlines = value;
    viewport()->update();
}

void TRichListView::InsertObj(int index, std::shared_ptr<void> ii)
{
    // An index below zero inserts at the front, one past the end appends. The objects have their
    // own indexes, and inserting one does not add an item.
    frowdata.insert(frowdata.begin() + qBound(0, index, ObjCount()), std::move(ii));
}

void TRichListView::RemoveObj(int index)
{
    VASSERT(index >= 0 && index < ObjCount());
    frowdata.erase(frowdata.begin() + index);
}

void TRichListView::DoClearList()
{
    TMListView::DoClearList();
    frowdata.clear();
}

void TRichListView::resizeEvent(QResizeEvent *event)
{
    // The width shared out comes from the viewport, so a new size means new columns even when no
    // item changed.
    TMListView::resizeEvent(event);
    RecalcColumnsDimensions();
    UpdateItemsPosition();
}

// Prepares one cell: the grid line, then OnItemRender, then the text from the store, then
// OnAfterTextAssigned. PaintItem draws the result afterwards, so what handlers set on the item
// shows up. The item needs its column and row bound before the call.
void TRichListView::RenderListItem(IMListItem *item, QPainter *canvas, int row,
                                   const QRectF &LocalRect)
{
    TColumnItem *col = item->GetColumn();
    const int colIndex = Columns().IndexOf(col);
    // Header rows get no column lines, and the last column has none on its right.
    const bool regular = Item(item->GetListViewItem()).purpose != TItemPurpose::Header;
    if (fshowgridlines && regular && Columns().Count() > 0 && colIndex != Columns().Count() - 1)
        canvas->fillRect(QRectF(LocalRect.right(), LocalRect.top(), 1, LocalRect.height()),
                         ComponentsStyle::Palette().gridLine);
    bool skipTextAssign = false;
    if (OnItemRender)
        OnItemRender(item, col, canvas, LocalRect.adjusted(1, 1, 0, -1),
                     SelectedIndex() >= 0 && SelectedIndex() == row, QString(), row,
                     skipTextAssign);
    if (auto *text = dynamic_cast<TRichListItemText *>(item)) {
        // A handler that has put in its own text sets skipTextAssign, or the field's text would
        // overwrite it here.
        if (!skipTextAssign)
            text->Text = ItemValue(item->GetListViewItem(), col->fFieldName, false);
        if (OnAfterTextAssigned)
            OnAfterTextAssigned(text, col);
    }
}

void TRichListView::PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index)
{
    const TListItem &item = Item(index);
    // Items that have no record and are no headers are drawn by the base class. Headers go on
    // below, where a header without a record gets empty field texts but still passes through the
    // handlers.
    if (IsSpecialLastItem(index) || (item.record < 0 && item.purpose != TItemPurpose::Header)) {
        TMListView::PaintItem(painter, option, index);
        return;
    }
    const auto &pal = ComponentsStyle::Palette();
    const auto &m = ComponentsStyle::Metrics();
    const bool selected = option.state & QStyle::State_Selected;
    const bool header = item.purpose == TItemPurpose::Header;
    // The header colour goes before the selection, and the selection before the striping, in which
    // odd rows take the alternate colour.
    const QColor back = header     ? pal.headerFill
                        : selected ? pal.selection
                                   : (index % 2 ? pal.alternate : pal.base);
    painter->fillRect(option.rect, back);
    painter->setPen(QPen(pal.gridLine, m.gridLine));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (header && !item.text.isEmpty()) {
        TTextLayout layout;
        layout.text = item.text;
        layout.rect = QRectF(option.rect).adjusted(m.cellPadding, 0, -m.cellPadding, 0);
        layout.font = ComponentsStyle::HeaderFont();
        layout.color = pal.headerText;
        RenderTextLayout(painter, layout);
    }
    const auto bind = [&](TRichListObject &object, TColumnItem &col) {
        object.fListViewItem = index;
        object.Parent = this;
        object.Col = &col;
        object.Name = GetItemName(col.fFieldName);
    };
    const float left = LeftInParent();
    for (int i = 0; i < Columns().Count(); ++i) {
        TColumnItem &col = Columns().Items(i);
        if (!col.fvisible || col.frealwidth <= 0)
            continue;
        // fxpos includes the list's left offset in its parent, while the painter works in the
        // list's own coordinates, so the offset comes off again.
        const QRectF cell(col.fxpos - left, option.rect.top(), col.frealwidth,
                          option.rect.height());
        if (col.fType == TColumnType::Image) {
            // The object lives only for this cell, so a handler must not keep a pointer to it. The
            // picture has to come from a handler; without one the cell stays blank.
            TRichListItemImage image;
            bind(image, col);
            RenderListItem(&image, painter, index, cell);
            if (!image.Bitmap.isNull()) {
                // Fits the picture into the padded cell without distortion. If the padding were 2,
                // a 200 by 100 picture in a 104 by 44 cell would be drawn 80 by 40.
                const QSizeF size = QSizeF(image.Bitmap.size())
                                            .scaled(cell.size()
                                                            - QSizeF(2 * m.autoSizePadding,
                                                                     2 * m.autoSizePadding),
                                                    Qt::KeepAspectRatio);
                QRectF target(QPointF(), size);
                target.moveCenter(cell.center());
                painter->drawPixmap(target, image.Bitmap, image.Bitmap.rect());
            }
            continue;
        }
        TRichListItemText text;
        bind(text, col);
        // The column's settings go in before RenderListItem and are read back after it, which lets
        // handlers change font, colour, alignment or wrapping for a single cell.
        text.Font = col.fFont;
        text.TextColor = selected && !header ? pal.selectionText : pal.text;
        text.Alignment
                = col.fTextVertAlign | (col.fIsNumber ? Qt::AlignTrailing : Qt::AlignLeading);
        text.WordWrap = col.fWordWrap;
        RenderListItem(&text, painter, index, cell);
        TTextLayout layout;
        layout.text = text.Text;
        layout.rect = cell.adjusted(m.cellPadding, 0, -m.cellPadding, 0);
        layout.font = text.Font;
        layout.color = text.TextColor;
        layout.alignment = text.Alignment;
        layout.wordWrap = text.WordWrap;
        RenderTextLayout(painter, layout);
    }
}

// ---------------------------------------------------------------------------------------------
// TColumnsPanel

namespace {

// One caption cell of the panel.
class TColumnCaption : public QWidget
{
public:
    // Draws its caption with the panel's colours and font and hands clicks back with its column
    // index. The index holds only until the columns change, when Generate replaces the captions.
    TColumnCaption(TColumnsPanel *panel, int columnIndex, const QString &caption, bool sorted)
        : QWidget(panel)
        , fpanel(panel)
        , findex(columnIndex)
        , fcaption(caption)
        , fsorted(sorted)
    {
        setProperty("tag", columnIndex);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A frame drawn on the full rectangle would put its right and bottom lines just outside
        // the widget, where they are cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (fpanel->FillCols().style() != Qt::NoBrush)
            p.fillRect(rect(), fpanel->FillCols());
        p.setPen(fpanel->StrokeCol());
        p.drawRect(r);
        const auto &m = ComponentsStyle::Metrics();
        QRectF textRect = QRectF(rect()).adjusted(m.cellPadding, 0, -m.cellPadding, 0);
        // Keeps a long caption from running under the triangle.
        if (fsorted)
            textRect.setRight(textRect.right() - m.sortArrowWidth);
        TTextLayout layout;
        layout.text = fcaption;
        layout.rect = textRect;
        layout.font = fpanel->Font();
        layout.color = fpanel->FontColor();
        layout.alignment = fpanel->CaptionAlign() | Qt::AlignVCenter;
        RenderTextLayout(&p, layout);
        if (fsorted)
            fpanel->DrawArrow(&p, QRectF(rect()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the caption does nothing, so a press can be called off by dragging
        // away.
        if (rect().contains(event->position().toPoint()))
            fpanel->ClickX(findex);
    }

private:
    TColumnsPanel *fpanel; // not owned: the panel owns the caption
    int findex;
    QString fcaption;
    bool fsorted;
};

} // namespace

TColumnsPanel::TColumnsPanel(QWidget *owner)
    : QWidget(owner)
    , fbrush(Qt::NoBrush)
    , fFont(ComponentsStyle::HeaderFont())
    , fFontColor(ComponentsStyle::Palette().headerText)
    , fstrokecol(ComponentsStyle::Palette().gridLine)
{
    setMinimumHeight(ComponentsStyle::Metrics().headerHeight);
    // With no brush set, captions paint no background and the panel's header colour shows through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ComponentsStyle::Palette().headerFill);
    setPalette(pal);
}

TColumnsPanel::~TColumnsPanel() = default;

void TColumnsPanel::SetRichListView(TRichListView *list)
{
    // A list holds a single callback; clearing it keeps the former list from rebuilding this
    // panel.
    if (FLV && FLV != list)
        FLV->fOnColumnsChanged = nullptr;
    FLV = list;
    if (FLV) {
        // The list may outlive the panel, and the guarded pointer then turns the callback into a
        // no-op.
        FLV->fOnColumnsChanged = [self = QPointer<TColumnsPanel>(this)] {
            if (self)
                self->Generate();
        };
        Generate();
    }
}

void TColumnsPanel::Generate()
{
    // Takes direct children only: deeper ones are deleted along with their parents, and their
    // pointers in this list would dangle. Any other widget placed directly in the panel is deleted
    // too.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    if (!FLV)
        return;
    // Has to come before the loop, which reads the sort column's name.
    if (fSortColumn && FLV->Columns().IndexOf(fSortColumn) < 0)
        fSortColumn = nullptr; // the list's columns were replaced
    setUpdatesEnabled(false);
    const float left = FLV->LeftInParent();
    for (int i = 0; i < FLV->Columns().Count(); ++i) {
        TColumnItem &col = FLV->Columns().Items(i);
        if (!col.fvisible)
            continue;
        const bool sorted = fSortColumn && fSortColumn->fFieldName == col.fFieldName;
        auto *cell = new TColumnCaption(this, i, col.fCaption, sorted);
        // Both edges are rounded, not the width, so neighbours meet without a gap: two columns of
        // 33.4 get the edges 0, 33 and 67 and are 33 and 34 wide.
        const int x0 = int(std::lround(col.fxpos - left));
        const int x1 = int(std::lround(col.fxpos - left + col.frealwidth));
        cell->setGeometry(x0, 0, x1 - x0, height());
        cell->show();
    }
    setUpdatesEnabled(true);
    fisgenerated = true;
}

void TColumnsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only heights follow the panel; positions and widths come from the list's columns through
    // Generate.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(child->x(), 0, child->width(), height());
}

void TColumnsPanel::ClickX(int columnIndex)
{
    if (!FLV || columnIndex < 0 || columnIndex >= FLV->Columns().Count())
        return;
    TColumnItem &col = FLV->Columns().Items(columnIndex);
    if (!col.fIsSortable)
        return;
    fisgenerated = false;
    // The first click on a column takes the direction it already has, and a further click turns
    // it. A column thus keeps its direction while another one is sorted.
    if (!fSortColumn || fSortColumn->fFieldName != col.fFieldName)
        fSortColumn = &col;
    else
        fSortColumn->fsortasc = !fSortColumn->fsortasc;
    Generate(); // the triangle moves or turns
    // The panel only shows the order; sorting is up to the handler. It is called last because it
    // may replace the columns, after which col must not be used.
    if (OnSortEvent)
        OnSortEvent(&col);
}

void TColumnsPanel::DrawArrow(QPainter *Canvas, const QRectF &ARect)
{
    // Holds because only captions built as sorted call this, and Generate builds those only while
    // a sort column is set.
    VASSERT(fSortColumn != nullptr);
    // Rounded half to even, as the positions were always computed.
    const double a = std::nearbyint(ARect.right());
    const double b = std::nearbyint(ARect.height() / 2);
    QPolygonF triangle;
    // Ascending points down, descending up. For a caption 100 wide and 24 high, a is 100 and b is
    // 12: ascending has its base from 87 to 95 at height 7 and its tip at 91, 15.
    if (fSortColumn->fsortasc)
        triangle << QPointF(a - 13, b - 5) << QPointF(a - 5, b - 5) << QPointF(a - 9, b + 3);
    else
        triangle << QPointF(a - 13, b + 5) << QPointF(a - 5, b + 5) << QPointF(a - 9, b - 3);
    triangle << triangle.first();
    Canvas->save();
    Canvas->setRenderHint(QPainter::Antialiasing);
    Canvas->setPen(QPen(ComponentsStyle::Palette().sortArrowLine, 1));
    Canvas->setBrush(ComponentsStyle::Palette().sortArrow);
    Canvas->drawPolygon(triangle);
    Canvas->restore();
}

// Takes the mark away without calling OnSortEvent, so the records keep their order, and the column
// keeps its last direction.
void TColumnsPanel::ResetSort()
{
    fSortColumn = nullptr;
    fisgenerated = false;
    Generate();
}
