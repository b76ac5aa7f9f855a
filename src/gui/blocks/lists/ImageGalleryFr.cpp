/*
 * Shows pictures as the cells of a table whose model knows only its size; the content lies in
 * fDict, from cell index to item, and PaintCell draws it. Painting also drives the loading: the
 * first paint of an item queues its index, FlushRequests then asks the picture source, and the
 * answer repaints that one cell. Each drawn cell is also reported to the grid's paging. A cell
 * index is column + row * columns, so after a change to the items UpdateLayout has to fit the
 * table to their number.
 */
#include "gui/blocks/lists/ImageGalleryFr.h"

#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Taken off on every side of a cell, so two neighbouring pictures stand at least 6 pixels apart.
constexpr int kCellGap = 3;

bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

// Rows x columns of empty cells: the gallery draws them itself.
class TCellModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and the cells of a table have no children.
        return parent.isValid() ? 0 : frows;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : fcolumns;
    }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    void SetSize(int rows, int columns)
    {
        // UpdateLayout runs at every resize, and a model reset makes the view drop its selection,
        // so an unchanged size must not cause one.
        if (rows == frows && columns == fcolumns)
            return;
        beginResetModel();
        frows = rows;
        fcolumns = columns;
        endResetModel();
    }

private:
    int frows = 0;
    int fcolumns = 0;
};

} // namespace

// The program's data grid showing the gallery's cells: the gallery's model and painting, the
// grid's paging state and last-row trigger.
class TGalleryGrid : public TZOQGrid
{
public:
    // The gallery's gridImage is set only after this constructor returns, so nothing in here may
    // call gallery methods that use it.
    explicit TGalleryGrid(TImageGalleryFr *gallery)
        : TZOQGrid(gallery)
        , fgallery(gallery)
        , fcells(new TCellModel(this))
    {
        setModel(fcells);
        setItemDelegate(new Delegate(this));
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setShowGrid(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    TCellModel *Cells() const { return fcells; }
    void ClearComponent() override
    {
        // Paging state, items and table size are reset together, so that no cells remain without
        // their items.
        fpaging.Clear();
        fgallery->ClearItems();
        fgallery->UpdateLayout();
    }
    void CellDrawn(int row, int column)
    {
        fpaging.CellDrawn(this, row, column, fcells->rowCount());
    }

protected:
    // Also called when only the viewport changes: the vertical scroll bar takes its width from
    // the columns, which follow it, so that no sideways scroll bar appears.
    void resizeEvent(QResizeEvent *event) override
    {
        TZOQGrid::resizeEvent(event);
        // A strip has columns of fixed width and sets the grid's height itself, so its layout does
        // not depend on the viewport.
        if (!fgallery->IsStrip())
            fgallery->UpdateLayout();
    }

private:
    class Delegate : public QStyledItemDelegate
    {
    public:
        explicit Delegate(TGalleryGrid *grid)
            : QStyledItemDelegate(grid)
            , fgrid(grid)
        {}
        void paint(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const override
        {
            // The base class's paint is not called: the gallery draws background, text and picture
            // itself. Reporting the cell comes after the drawing.
            fgrid->fgallery->PaintCell(painter, option.rect, index.row(), index.column(),
                                       option.state & QStyle::State_Selected);
            fgrid->CellDrawn(index.row(), index.column());
        }

    private:
        TGalleryGrid *fgrid; // not owned: the grid owns the delegate
    };

    TImageGalleryFr *fgallery; // not owned: the gallery owns the grid
    TCellModel *fcells;        // owned through the QObject tree
};

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TImageItem> TImageItem::CreateFrom(const QString &imageid)
{
    auto item = std::make_unique<TImageItem>();
    item->ImageID = imageid;
    return item;
}

std::unique_ptr<TImageItem> TImageItem::CreateFrom(const QString &imageid, const QString &imagename,
                                                   const QString &imageinfo)
{
    auto item = CreateFrom(imageid);
    item->ImageName = imagename;
    item->ImageInfo = imageinfo;
    return item;
}

TImageGalleryFr::TImageGalleryFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VirtualTable1(QStringLiteral("VirtualTable1"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridImage = new TGalleryGrid(this);
    gridImage->setObjectName(QStringLiteral("gridImage"));
    layout->addWidget(gridImage);
    connect(gridImage, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { CellClicked(index.row(), index.column()); });
    fPictureSource = ServerPictureSource();
    // Needs gridImage. Inside this constructor CellHeight is still the base version; a
    // descendant's own height takes effect at the next layout.
    UpdateLayout();
}

TImageGalleryFr::~TImageGalleryFr() = default;

QString TImageGalleryFr::ImageFieldName() const
{
    // A name set from outside goes before the one the class supplies.
    return fImageFieldName.isEmpty() ? GetImageFieldName() : fImageFieldName;
}

void TImageGalleryFr::SetImageSize(int value)
{
    fImageSize = value;
    UpdateLayout();
}

QTableView *TImageGalleryFr::GridImage() const
{
    return gridImage;
}

int TImageGalleryFr::ColumnCount() const
{
    return gridImage->Cells()->columnCount();
}

int TImageGalleryFr::RowCount() const
{
    return gridImage->Cells()->rowCount();
}

TImageItem *TImageGalleryFr::Item(int index) const
{
    // Looks up without creating an entry: an entry made by mere reading would raise ItemCount,
    // which fixes the row count and the place of the next page.
    const auto it = fDict.find(index);
    return it == fDict.end() ? nullptr : it->second.get();
}

std::unique_ptr<MemTable> TImageGalleryFr::GetImageData(int, bool &moreRes)
{
    moreRes = false;
    return nullptr;
}

void TImageGalleryFr::UpdateLayout()
{
    const int items = ItemCount();
    // A strip is one row with a column per item, or no row at all when it is empty. The height
    // leaves room for the sideways scroll bar under the pictures.
    if (fStrip) {
        gridImage->Cells()->SetSize(items > 0 ? 1 : 0, items);
        for (int c = 0; c < items; ++c)
            gridImage->setColumnWidth(c, fImageSize);
        gridImage->setFixedHeight(fImageSize
                                  + gridImage->horizontalScrollBar()->sizeHint().height());
    } else {
        const int columns = IsTablet() ? 3 : 2;
        // Rounded up so that a part-filled last row counts: 7 items make 3 rows on a tablet with 2
        // empty cells, and 4 rows on a phone with 1.
        gridImage->Cells()->SetSize(int(std::ceil(double(items) / columns)), columns);
        // The division rounds down, so the columns together are never wider than the viewport: 400
        // pixels give three columns of 133.
        const int width = gridImage->viewport()->width() / columns;
        for (int c = 0; c < columns; ++c)
            gridImage->setColumnWidth(c, width);
    }
    gridImage->verticalHeader()->setDefaultSectionSize(CellHeight());
    gridImage->verticalHeader()->setMinimumSectionSize(1);
}

void TImageGalleryFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    UpdateLayout();
}

void TImageGalleryFr::InitImages()
{
    fStrip = false;
    // Lifts the fixed height that a strip's layout may have set on the grid.
    gridImage->setMinimumHeight(0);
    gridImage->setMaximumHeight(QWIDGETSIZE_MAX);
    LoadComponent(
            gridImage, [this](int page, bool &more) { return GetImageData(page, more); },
            [this](MemTable &ds) {
                // Goes through the virtual method, so a descendant can handle each page its own
                // way. The callback comes afterwards, when the cells of the page exist.
                InitImages(ds);
                if (OnNewPageLoaded)
                    OnNewPageLoaded(gridImage->GetCurrentPage(), VirtualTable1);
            },
            QStringLiteral("loadimagegrid"));
}

void TImageGalleryFr::InitImages(MemTable &ds)
{
    TakeRows(ds);
}

void TImageGalleryFr::TakeRows(MemTable &ds)
{
    VirtualTable1.CopyFrom(ds);
    const QString field = ImageFieldName();
    // New cells follow those already there: with 20 items the first row of this page becomes cell
    // 20. An index that SetItem has already filled keeps its item, and its row adds none.
    int index = ItemCount();
    for (VirtualTable1.First(); !VirtualTable1.Eof(); VirtualTable1.Next(), ++index)
        if (fDict.count(index) == 0)
            fDict[index] = TImageItem::CreateFrom(VirtualTable1.FieldByName(field).AsString());
    UpdateLayout();
}

void TImageGalleryFr::InitImages(const QStringList &images)
{
    // Replaces all cells, also those of loaded pages. The new items count as not yet asked for, so
    // their pictures are requested when they are drawn.
    fDict.clear();
    fStrip = true;
    for (int i = 0; i < images.size(); ++i)
        fDict[i] = TImageItem::CreateFrom(images[i]);
    UpdateLayout();
    // The old selection belonged to a picture that is no longer at that index.
    gridImage->clearSelection();
}

void TImageGalleryFr::SetSelection(int ACellIndex)
{
    const int columns = ColumnCount();
    // An empty strip has no columns, and the division below would fail.
    if (columns == 0)
        return;
    // With 3 columns index 7 is row 2, column 1. An index outside the table gives an invalid model
    // index, so no cell becomes current. SelectedIndex does not change here.
    gridImage->setCurrentIndex(
            gridImage->Cells()->index(ACellIndex / columns, ACellIndex % columns));
}

void TImageGalleryFr::CellClicked(int row, int column)
{
    // Row 1, column 2 of 3 columns is index 5, which is stored as 6. The callback gets the 5, with
    // an empty id if the cell has no item.
    const int index = column + row * ColumnCount();
    FActuallSelectedIndex = index + 1;
    SetSelection(index);
    if (OnSelectCell) {
        const TImageItem *item = Item(index);
        OnSelectCell(index, item ? item->ImageID : QString());
    }
}

void TImageGalleryFr::PaintCell(QPainter *painter, const QRect &rect, int row, int column,
                                bool selected)
{
    const auto &pal = ComponentsStyle::Palette();
    // Filled before the item is looked up, so that empty cells get their background too.
    painter->fillRect(rect, selected ? pal.selection : pal.base);
    const int index = column + row * ColumnCount();
    TImageItem *item = Item(index);
    if (!item)
        return;
    // A small gap keeps neighbouring pictures apart.
    const QRect cell = rect.adjusted(kCellGap, kCellGap, -kCellGap, -kCellGap);
    QRect pictureRect(cell.left(), cell.top(), cell.width(), std::min(cell.height(), fImageSize));
    // The name decides whether there is text: without it the info line is not drawn either.
    if (!item->ImageName.isEmpty()) {
        const QString text = item->ImageInfo + QStringLiteral("\r\n") + item->ImageName;
        painter->setPen(selected ? pal.selectionText : pal.text);
        const QRect textRect = cell;
        const QRect used = painter->boundingRect(
                textRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
        painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
        // The text stands at the bottom and the picture gives way: if the text starts at y 117,
        // the picture area ends at 115.
        pictureRect.setBottom(std::min(pictureRect.bottom(), used.top() - 2));
    }
    if (!item->Image.isNull()) {
        // Scaled up or down with its proportions kept: 800 x 600 in an area of 144 x 144 becomes
        // 144 x 108, centred sideways and set at the top.
        const QSize size = item->Image.size().scaled(pictureRect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(pictureRect.center());
        target.moveTop(pictureRect.top());
        painter->drawImage(target, item->Image);
    }
    if (!item->IsImageLoaded && !item->ImageID.isEmpty()) {
        // Marked when asked for, not when the picture arrives, so repaints in between send no
        // second request.
        item->IsImageLoaded = true;
        RequestPicture(index);
    }
}

void TImageGalleryFr::RequestPicture(int index)
{
    // Asked after the paint, all cells of one paint together: a source may touch the grid.
    if (fPendingRequests.empty())
        QMetaObject::invokeMethod(this, &TImageGalleryFr::FlushRequests, Qt::QueuedConnection);
    // The queued call runs from the event loop, so it finds this index and those that the same
    // paint still adds.
    fPendingRequests.push_back(index);
}

void TImageGalleryFr::FlushRequests()
{
    // The list is taken over first: a request that comes up while the source is at work then finds
    // an empty list and queues a new call.
    const std::vector<int> requests = std::move(fPendingRequests);
    fPendingRequests.clear();
    if (!fPictureSource)
        return;
    for (int index : requests) {
        const TImageItem *item = Item(index);
        // The cells may have been cleared between the paint and this call.
        if (!item)
            continue;
        fImageID = item->ImageID;
        // The answer carries index and id instead of a pointer to the item, which may be gone by
        // the time it comes.
        const QString id = item->ImageID;
        fPictureSource(*this, id, fImageSize, fImageSize, [this, index, id](const QImage &picture) {
            TImageItem *target = Item(index);
            // The cells may have been replaced meanwhile.
            if (!target || target->ImageID != id)
                return;
            target->Image = picture;
            // Read again here, because the number of columns may have changed since the request.
            const int columns = ColumnCount();
            if (columns > 0)
                gridImage->update(gridImage->Cells()->index(index / columns, index % columns));
        });
    }
}

void TImgCatGalleryFr::InitImages(MemTable &ds)
{
    ds.First();
    // Must come before TakeRows, which appends at ItemCount: with no items left the rows start
    // again at cell 0.
    ClearItems();
    vtImgCat.CopyFrom(ds);
    TakeRows(vtImgCat);
}
