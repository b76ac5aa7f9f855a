/*
 * Fills, paints and pages a one-column list, and keeps two lists scrolled alike. Item changes go
 * into the model's vector, and an update counter decides when the view hears of them: a lone
 * change at once, a batch when the outermost EndUpdate runs. Painting goes from the delegate to
 * PaintItem, which picks one of several ways to draw the row. Drawing the extra last row queues a
 * callback asking for more; a further page then needs SetCurrentPage, its items and SetAllLoaded,
 * in that order. The scroll coupling at the end is independent and runs on a timer.
 */
#include "gui/components/ListView.h"

#include "framework/Exception.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// Rows are as wide as the viewport, and the view keeps the size it laid them out with: when the
// viewport's width changes (the list resized, the vertical scroll bar coming or going) they are
// laid out again, or they keep the old width and a sideways scroll bar appears.
class TRowWidthWatch : public QObject
{
public:
    explicit TRowWidthWatch(QAbstractItemView *view)
        : QObject(view)
        , fview(view)
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            // A change of height alone, such as 300x400 to 300x500, costs no layout. The viewport
            // already has its new width when this event arrives, so the layout measures the right
            // one.
            if (resize->size().width() != resize->oldSize().width())
                fview->doItemsLayout();
        }
        // False lets the event go on to the view, which has its own resize work to do.
        return false;
    }

private:
    QAbstractItemView *fview; // not owned: the view owns the watch
};

class TListViewDelegate : public QStyledItemDelegate
{
public:
    explicit TListViewDelegate(TMListView *view)
        : QStyledItemDelegate(view)
        , fview(view)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        fview->PaintItem(painter, option, index.row());
    }
    // With uniform item sizes the view applies one row's answer to the others, so a new width or
    // height takes effect only after another layout.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(fview->viewport()->width(), fview->ItemHeight());
    }

private:
    TMListView *fview; // not owned: the view owns the delegate
};

} // namespace

TListItemsModel::TListItemsModel(TMListView *view)
    : QAbstractListModel(view)
    , fview(view)
{}

// The list is flat, so a valid parent, being a row, has no children. During a reset the count is
// 0, which keeps readers away from a vector that is being changed.
int TListItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || fresetting ? 0 : fshown;
}

// The limit is the announced count, not the vector's size: with 3 rows shown and 5 stored inside
// an update, row 3 still gives an invalid value.
QVariant TListItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || fresetting || index.row() >= fshown)
        return QVariant();
    if (role == Qt::DisplayRole)
        return fitems[size_t(index.row())].text;
    return QVariant();
}

// The model, the delegate and the width watch are children of the view and are destroyed with it.
TMListView::TMListView(QWidget *owner)
    : QListView(owner)
    , fmodel(new TListItemsModel(this))
{
    setModel(fmodel);
    setItemDelegate(new TListViewDelegate(this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFont(ComponentsStyle::ListFont());
    EnableKineticScrolling(this);
    new TRowWidthWatch(this);
}

TMListView::~TMListView() = default;

// Updates nest, and each call needs its own EndUpdate. AddItem inside an outer update only moves
// the counter from 1 to 2 and back, so nothing is announced for it.
void TMListView::BeginUpdate()
{
    ++fmodel->fupdating;
}

// Must come before the items change and inside an update, because only EndUpdate closes the reset.
// Further calls in the same update do nothing, so one begin is matched by one end.
void TMListView::StartReset()
{
    if (fmodel->fresetting)
        return;
    fmodel->beginResetModel();
    fmodel->fresetting = true;
}

// Turns what happened since the outermost BeginUpdate into model signals. The shown count is
// raised between the begin and end calls, where Qt expects the row count to change.
void TMListView::EndUpdate()
{
    VASSERT(fmodel->fupdating > 0);
    if (--fmodel->fupdating > 0)
        return;
    const int count = ItemCount();
    if (fmodel->fshown == 0 && count > 0)
        StartReset(); // nothing shown yet, no place to keep: a reset is the cheaper news
    if (fmodel->fresetting) {
        fmodel->fshown = count;
        fmodel->fresetting = false;
        fmodel->endResetModel();
    } else if (count > fmodel->fshown) {
        // The last row is inclusive: with 20 rows shown and 50 stored, rows 20 to 49 are inserted.
        fmodel->beginInsertRows(QModelIndex(), fmodel->fshown, count - 1);
        fmodel->fshown = count;
        fmodel->endInsertRows();
    }
    // Single changes were only flagged during the update, not recorded by row, so the whole range
    // is repainted. It comes after the insertion or reset, when the indexes are valid again; an
    // empty list has no first index and is skipped.
    if (fmodel->fchanged && fmodel->fshown > 0)
        Q_EMIT fmodel->dataChanged(fmodel->index(0), fmodel->index(fmodel->fshown - 1));
    fmodel->fchanged = false;
}

// Growing the vector may move the items, so a reference obtained earlier from Item() must not be
// used after this call.
int TMListView::AddItem(TItemPurpose purpose, const QString &text)
{
    const int row = ItemCount();
    BeginUpdate();
    TListItem item;
    item.purpose = purpose;
    item.text = text;
    fmodel->fitems.push_back(std::move(item));
    EndUpdate();
    return row;
}

// A negative count counts as 0: nothing is added, and the result is the current item count, which
// is then not the index of an item.
int TMListView::AddItems(int count, TItemPurpose purpose)
{
    const int first = ItemCount();
    BeginUpdate();
    fmodel->fitems.resize(fmodel->fitems.size() + size_t(std::max(count, 0)));
    for (size_t k = size_t(first); k < fmodel->fitems.size(); ++k)
        fmodel->fitems[k].purpose = purpose;
    EndUpdate();
    return first;
}

// Outside an update the row is removed on its own, which keeps the scroll position and selection.
// Inside one, removing a row the view knows turns the update into a reset, while a row appended in
// the same update vanishes unannounced: with 3 shown and 2 appended, deleting row 4 leaves one row
// to insert.
void TMListView::DeleteItem(int index)
{
    VASSERT(index >= 0 && index < ItemCount());
    if (fmodel->fupdating == 0 && index < fmodel->fshown) {
        fmodel->beginRemoveRows(QModelIndex(), index, index);
        fmodel->fitems.erase(fmodel->fitems.begin() + index);
        --fmodel->fshown;
        fmodel->endRemoveRows();
        return;
    }
    if (index < fmodel->fshown)
        StartReset();
    fmodel->fitems.erase(fmodel->fitems.begin() + index);
}

// The reset is started by hand because EndUpdate recognises only growth by itself and would not
// announce a smaller count.
void TMListView::ClearItems()
{
    BeginUpdate();
    StartReset();
    fmodel->fitems.clear();
    EndUpdate();
}

QVariant TMListView::ItemData(int index, const QString &key) const
{
    const TListItem &item = Item(index);
    return item.data ? item.data->value(key) : QVariant();
}

// The dictionary is created on first use, so items without own data cost only a null pointer. An
// existing value under the key is replaced.
void TMListView::SetItemData(int index, const QString &key, const QVariant &value)
{
    TListItem &item = Item(index);
    if (!item.data)
        item.data = std::make_unique<QHash<QString, QVariant>>();
    item.data->insert(key, value);
    ItemChanged(index);
}

// Outside an update one row is repainted at once; inside one the change is only flagged for
// EndUpdate.
void TMListView::ItemChanged(int index)
{
    if (index >= fmodel->fshown)
        return; // not yet known to the views
    if (fmodel->fupdating == 0)
        Q_EMIT fmodel->dataChanged(fmodel->index(index), fmodel->index(index));
    else
        fmodel->fchanged = true;
}

void TMListView::SetItemAppearance(const QString &registeredName)
{
    const QWidget *parent = parentWidget();
    const float w = float(parent ? parent->width() : width());
    SetItemAppearance(TItemAppearanceRegistry::Instance().Create(registeredName, w));
}

void TMListView::SetItemAppearance(std::unique_ptr<TListItemAppearance> appearance)
{
    fappearance = std::move(appearance);
    AppearanceChanged();
}

void TMListView::AppearanceChanged()
{
    // Items share one height, which the view caches: lay them out again.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// An appearance wins over a height set by hand, and a set height of 0 or less falls back to the
// style's row height.
int TMListView::ItemHeight() const
{
    if (fappearance)
        return fappearance->ItemHeight();
    return fItemHeight > 0 ? fItemHeight : ComponentsStyle::Metrics().rowHeight;
}

void TMListView::SetItemHeight(int value)
{
    fItemHeight = value;
    AppearanceChanged();
}

// An own entry decides even when it is false. Without one, a name the appearance doesn't have, or
// a list without appearance, gives false.
bool TMListView::ItemObjectVisible(int index, const QString &name) const
{
    const TListItem &item = Item(index);
    if (item.shown) {
        const auto it = item.shown->constFind(name);
        if (it != item.shown->constEnd())
            return it.value();
    }
    const TListItemObject *o = fappearance ? fappearance->Find(name) : nullptr;
    return o && o->visible;
}

void TMListView::SetItemObjectVisible(int index, const QString &name, bool visible)
{
    TListItem &item = Item(index);
    if (!item.shown)
        item.shown = std::make_unique<QHash<QString, bool>>();
    item.shown->insert(name, visible);
    ItemChanged(index);
}

std::vector<TPlacedObject> TMListView::ItemObjects(int index, const QRectF &itemRect) const
{
    if (!fappearance)
        return {};
    return fappearance->Layout(itemRect, Item(index).shown.get());
}

bool TMListView::IsSpecialLastItem(int index) const
{
    // An absent key reads as false.
    return index >= 0 && index < ItemCount()
           && ItemData(index, QLatin1String(kLastItemKey)).toBool();
}

// This is the current row, not the selection, so it can name a row even after the selection was
// cleared.
int TMListView::SelectedIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TMListView::AddSpecialLastItem()
{
    const int index = AddItem();
    SetItemData(index, QLatin1String(kLastItemKey), true);
    return index;
}

void TMListView::RemoveSpecialLastItem()
{
    VASSERT(ItemCount() > 0);
    VASSERT(IsSpecialLastItem(ItemCount() - 1));
    DeleteItem(ItemCount() - 1);
}

// Above 1, the last item must be the extra one or the assertion fails, so call this before
// appending the new page's items. Pages 0 and 1 leave the items alone.
void TMListView::SetCurrentPage(int value)
{
    fCurrentPage = value;
    if (value > 1)
        RemoveSpecialLastItem();
}

// Each call with false appends an extra row to a filled list, so call it once per page, after the
// page's items are in. An empty list gets none.
void TMListView::SetAllLoaded(bool value)
{
    fAllLoaded = value;
    if (!value && ItemCount() > 0)
        AddSpecialLastItem();
}

int TMListView::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void TMListView::SetScrollPosition(int value)
{
    verticalScrollBar()->setValue(value);
}

// The items go first: SetAllLoaded(false) then finds an empty list and adds no extra row. Page 0
// likewise keeps SetCurrentPage from looking for one to remove.
void TMListView::ClearComponent()
{
    ClearItems();
    SetCurrentPage(0);
    SetAllLoaded(false);
    DoClearList();
    SetScrollPosition(0);
}

// Three paints of the extra row before the event loop runs again lead to one callback, because the
// flag stays set until the queued call starts. With the view as context, Qt drops the call if the
// view is destroyed first.
void TMListView::ItemDrawn(int index)
{
    if (!IsSpecialLastItem(index) || fLastItemPosted)
        return;
    // Raised after the paint, once per burst of paints: the handler may start a call that
    // changes the list.
    fLastItemPosted = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the handler runs, so that a paint during or after it can ask
                // again.
                fLastItemPosted = false;
                DoLastItemVisible();
            },
            Qt::QueuedConnection);
}

void TMListView::DoLastItemVisible()
{
    // Raised after the paint that drew the last row: a page that arrived in between may have
    // taken that row away or loaded the rest, and then nothing more is to be asked for.
    if (fAllLoaded || ItemCount() == 0 || !IsSpecialLastItem(ItemCount() - 1))
        return;
    if (fOnLastRawDraw)
        fOnLastRawDraw();
}

// Background and grid line are drawn first in every case. Then the first match wins: the extra
// last row, OnDrawItem, the appearance, and finally the plain text. A header keeps its own colours
// even when selected.
void TMListView::PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index)
{
    const auto &pal = ComponentsStyle::Palette();
    const auto &m = ComponentsStyle::Metrics();
    const bool selected = option.state & QStyle::State_Selected;
    const TListItem &item = Item(index);
    const bool header = item.purpose == TItemPurpose::Header;
    painter->fillRect(option.rect, header ? pal.headerFill : selected ? pal.selection : pal.base);
    painter->setPen(QPen(pal.gridLine, m.gridLine));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (IsSpecialLastItem(index)) {
        painter->setPen(pal.hint);
        painter->drawText(option.rect, Qt::AlignCenter,
                          QStringLiteral("Weitere Einträge werden geladen …"));
        ItemDrawn(index);
        return;
    }
    if (OnDrawItem) {
        OnDrawItem(painter, option.rect, index, selected);
        return;
    }
    if (fappearance) {
        PaintAppearanceItem(painter, option, index);
        return;
    }
    TTextLayout text;
    text.text = item.text;
    text.rect = QRectF(option.rect).adjusted(m.cellPadding, 0, -m.cellPadding, 0);
    text.font = header ? ComponentsStyle::HeaderFont() : font();
    text.color = header ? pal.headerText : selected ? pal.selectionText : pal.text;
    RenderTextLayout(painter, text);
}

void TMListView::PaintAppearanceItem(QPainter *painter, const QStyleOptionViewItem &option,
                                     int index)
{
    const auto &pal = ComponentsStyle::Palette();
    const auto &m = ComponentsStyle::Metrics();
    const bool selected = option.state & QStyle::State_Selected;
    const QRectF itemRect = QRectF(option.rect).adjusted(m.cellPadding / 2.0, 0, 0, 0);
    for (const TPlacedObject &placed : ItemObjects(index, itemRect)) {
        const TListItemObject &o = placed.object;
        if (o.kind == TItemObjectKind::Accessory) {
            DrawAccessory(painter, placed.rect, o.accessoryKind,
                          selected ? pal.selectionText : pal.hint);
            continue;
        }
        // Goes through the virtual ItemData, so a derived view can supply values that are not in
        // the item's dictionary.
        QVariant value = ItemData(index, o.name);
        if (o.kind == TItemObjectKind::Image) {
            // A colour is a badge: the object's rectangle filled, no picture per item.
            if (value.typeId() == QMetaType::QColor) {
                painter->fillRect(placed.rect, value.value<QColor>());
                continue;
            }
            QPixmap pixmap = value.typeId() == QMetaType::QImage
                                     ? QPixmap::fromImage(value.value<QImage>())
                                     : value.value<QPixmap>();
            if (pixmap.isNull())
                continue;
            const QSize room = placed.rect.size().toSize();
            // A picture already fitted to the object (scaled where it was decoded) is drawn as
            // it is, so a scrolling list never scales.
            if (pixmap.size().boundedTo(room) == pixmap.size()
                && (pixmap.width() == room.width() || pixmap.height() == room.height())) {
                QRect target(QPoint(0, 0), pixmap.size());
                target.moveCenter(placed.rect.toRect().center());
                painter->drawPixmap(target, pixmap);
            } else {
                painter->drawPixmap(placed.rect.toRect(), pixmap.scaled(room, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
            }
            continue;
        }
        // Only an absent value falls back to the item's text; a stored empty string is valid and
        // leaves the object blank.
        if (!value.isValid() && o.name == QLatin1String("Text"))
            value = Item(index).text;
        TTextLayout text;
        text.text = value.toString();
        if (text.text.isEmpty())
            continue;
        text.rect = placed.rect;
        text.font = ObjectFont(o, font());
        // An item may colour one of its texts itself ("<object>#color").
        const QVariant own = ItemData(index, o.name + QStringLiteral("#color"));
        const QColor color = own.typeId() == QMetaType::QColor ? own.value<QColor>() : o.color;
        // Selection overrides every colour, so the text stays readable on the selection fill. Next
        // come the item's own colour or the object's, then the hint colour for detail texts.
        text.color = selected          ? pal.selectionText
                     : color.isValid() ? color
                     : o.isDetailText  ? pal.hint
                                       : pal.text;
        text.alignment = TextAlignment(o);
        text.wordWrap = o.wordWrap;
        RenderTextLayout(painter, text);
    }
}

void DrawAccessory(QPainter *painter, const QRectF &rect, TAccessoryKind kind, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = rect.center();
    // A quarter of the shorter side: a 40x20 rectangle gives s = 5 around (20, 10), so the chevron
    // runs (17.5, 5), (22.5, 10), (17.5, 15). y grows downwards.
    const qreal s = std::min(rect.width(), rect.height()) / 4;
    if (kind == TAccessoryKind::More)
        painter->drawPolyline(QPolygonF({QPointF(c.x() - s / 2, c.y() - s), c + QPointF(s / 2, 0),
                                         QPointF(c.x() - s / 2, c.y() + s)}));
    else
        painter->drawPolyline(
                QPolygonF({QPointF(c.x() - s, c.y()), QPointF(c.x() - s / 3, c.y() + s * 2 / 3),
                           QPointF(c.x() + s, c.y() - s * 2 / 3)}));
    painter->restore();
}

// ---------------------------------------------------------------------------------------------

TListViewSync::TListViewSync(QObject *owner)
    : QObject(owner)
{}

// The timer doubles as the mark that following has begun, so a second call changes nothing.
void TListViewSync::Loaded()
{
    if (!fListA || !fListB || FTimer)
        return;
    FTimer = new QTimer(this);
    FTimer->setInterval(200);
    connect(FTimer, &QTimer::timeout, this, &TListViewSync::OnTimer);
    FTimer->start();
    fListA->viewport()->installEventFilter(this);
    fListB->viewport()->installEventFilter(this);
}

bool TListViewSync::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (fListA && watched == fListA->viewport())
            MouseDown(fListA);
        else if (fListB && watched == fListB->viewport())
            MouseDown(fListB);
    }
    return false;
}

// Restarting the timer gives the pressed list a full 200 ms before the next comparison. The filter
// is installed only after the timer exists, so FTimer is set here.
void TListViewSync::MouseDown(QAbstractItemView *list)
{
    FTimer->stop();
    FActiveList = list;
    FTimer->start();
}

// Before any press there is no active list, and ListA is returned.
QAbstractItemView *TListViewSync::InactiveList() const
{
    return FActiveList == fListA ? fListB : fListA;
}

// Nothing moves until one list has been pressed. After that, scrolling the other list without
// pressing it, for example by wheel, is undone at the next tick. A shorter list stops at its own
// maximum, as the scroll bar limits the value.
void TListViewSync::OnTimer()
{
    if (!FActiveList)
        return;
    QAbstractItemView *other = InactiveList();
    if (other && other->verticalScrollBar()->value() != FActiveList->verticalScrollBar()->value())
        other->verticalScrollBar()->setValue(FActiveList->verticalScrollBar()->value());
}
