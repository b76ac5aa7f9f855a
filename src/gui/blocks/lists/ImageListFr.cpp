/*
 * Shows pictures as list rows and fetches a row's picture when that row is first painted. Rows
 * come either page by page through LoadComponent or from a fixed id list, and carry their image id
 * as item data. PaintRow creates the row's entry in fImages and queues LoadImage, whose callback
 * stores the picture there and repaints the row. The entries are keyed by row index, so they have
 * to be dropped whenever the rows are replaced.
 */
#include "gui/blocks/lists/ImageListFr.h"

#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString kImage = QStringLiteral("image");
// ItemClicked and LoadImage read a row's id back under this key.
const QString kImageId = QStringLiteral("imageid");
} // namespace

// The list of the image list: rows drawn by the frame, cleared with it.
class TImageListView : public TMListView
{
public:
    explicit TImageListView(TImageListFr *frame)
        : TMListView(frame)
        , fframe(frame)
    {}
    void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index) override
    {
        // The special last row carries no picture, so the base draws it and no entry appears in
        // fImages for it.
        if (IsSpecialLastItem(index)) {
            TMListView::PaintItem(painter, option, index);
            return;
        }
        fframe->PaintRow(painter, option.rect, index, option.state & QStyle::State_Selected);
    }

protected:
    // Entries are found by row index: one that outlived its row would show the old picture in the
    // new row at that index.
    void DoClearList() override { fframe->fImages.clear(); }

private:
    TImageListFr *fframe; // not owned: the frame owns the list
};

TImageListFr::TImageListFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VirtualTable1(QStringLiteral("VirtualTable1"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MListView1 = new TImageListView(this);
    MListView1->setObjectName(QStringLiteral("MListView1"));
    layout->addWidget(MListView1);
    connect(MListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ItemClicked(index.row()); });
    // The default source; SetPictureSource can replace it before the first row is painted.
    fPictureSource = ServerPictureSource();
}

TImageListFr::~TImageListFr() = default;

TMListView *TImageListFr::ListView() const
{
    return MListView1;
}

TListImageItem *TImageListFr::ImageItem(int index) const
{
    // value() gives an empty pointer for a row not painted yet, so the result is null then, and
    // unlike operator[] it adds no entry.
    return fImages.value(index).get();
}

std::unique_ptr<MemTable> TImageListFr::GetImageData(int, bool &moreRes)
{
    moreRes = false;
    return nullptr;
}

QString TImageListFr::AddListTextItem(int)
{
    return QString();
}

void TImageListFr::InitImages(MemTable &) {}

// Set ImageSize before calling, as the row height is taken from it here.
void TImageListFr::InitImages()
{
    MListView1->SetItemHeight(ImageSize);
    LoadComponent(
            MListView1, [this](int page, bool &more) { return GetImageData(page, more); },
            [this](MemTable &ds) {
                // The virtual overload takes the page in first. The handler then receives
                // VirtualTable1, not ds, so it sees the page's rows only if the override has put
                // them there.
                InitImages(ds);
                if (OnNewPageLoaded)
                    OnNewPageLoaded(MListView1->GetCurrentPage(), VirtualTable1);
            },
            QStringLiteral("loadimagelist"));
}

int TImageListFr::AddImageRow(const QString &imageid)
{
    const int index = MListView1->AddItem();
    MListView1->SetItemData(index, kImage, imageid);
    MListView1->SetItemData(index, kImageId, imageid);
    return index;
}

void TImageListFr::InitImages(const QStringList &images, int AImageIndex)
{
    MListView1->SetItemHeight(ImageSize);
    MListView1->BeginUpdate();
    MListView1->ClearItems();
    fImages.clear();
    for (const QString &id : images)
        AddImageRow(id);
    MListView1->EndUpdate();
    // Setting the current index in code does not emit clicked, so ItemClicked is called by hand to
    // reach OnSelectItem. With an index of -1, or 3 in a list of three, nothing is selected or
    // reported.
    if (AImageIndex >= 0 && AImageIndex < MListView1->ItemCount()) {
        SetSelection(AImageIndex);
        ItemClicked(AImageIndex);
    }
}

void TImageListFr::SetSelection(int AItemIndex)
{
    if (AItemIndex >= 0 && AItemIndex < MListView1->ItemCount())
        MListView1->setCurrentIndex(MListView1->model()->index(AItemIndex, 0));
}

int TImageListFr::GetActuallSelectedIndex() const
{
    return MListView1->SelectedIndex() + 1;
}

void TImageListFr::ItemClicked(int index)
{
    // OnSelectItem is optional, and rows without an image id are skipped further down.
    if (!OnSelectItem || index < 0 || index >= MListView1->ItemCount())
        return;
    const QString id = MListView1->ItemData(index, kImageId).toString();
    if (!id.isEmpty())
        OnSelectItem(index, id);
}

void TImageListFr::PaintRow(QPainter *painter, const QRect &rect, int index, bool selected)
{
    const auto &pal = ComponentsStyle::Palette();
    painter->fillRect(rect, selected ? pal.selection : pal.base);
    // operator[] adds an empty entry on the first paint; later paints find the same item with its
    // picture and its IsLoaded flag.
    std::shared_ptr<TListImageItem> &image = fImages[index];
    if (!image) {
        image = std::make_shared<TListImageItem>();
        image->fOnItemShown = [this](int item) {
            LoadImage(item);
        };
    }
    const QRect pictureRect(rect.left(), rect.top(), ImageSize, ImageSize);
    if (!image->Bitmap.isNull()) {
        // Keeps the proportions inside the square: with ImageSize 150 a 300x200 picture is drawn
        // 150x100, with about 25 pixels free above and below.
        const QSize size = image->Bitmap.size().scaled(pictureRect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(pictureRect.center());
        painter->drawImage(target, image->Bitmap);
    }
    const QString text = AddListTextItem(index);
    if (!text.isEmpty()) {
        TTextLayout layout;
        layout.text = text;
        // The text starts 8 pixels right of the picture square and ends 8 pixels before the row's
        // edge.
        layout.rect = QRectF(rect).adjusted(ImageSize + 8, 0, -8, 0);
        layout.font = MListView1->font();
        layout.color = selected ? pal.selectionText : pal.text;
        RenderTextLayout(painter, layout);
    }
    if (!image->IsLoaded) {
        // Set before the request is even queued, so repaints in the meantime do not ask again. It
        // stays set when no picture comes, and the row then remains without one.
        image->IsLoaded = true;
        // Asked after the paint: the source may change the list.
        QMetaObject::invokeMethod(
                this,
                [this, image, index] {
                    // Rows replaced meanwhile (a new list) keep their own request.
                    if (fImages.value(index) == image)
                        image->fOnItemShown(index);
                },
                Qt::QueuedConnection);
    }
}

void TImageListFr::LoadImage(int AItem)
{
    if (AItem >= MListView1->ItemCount() || !fPictureSource)
        return;
    const QString id = MListView1->ItemData(AItem, kImageId).toString();
    if (id.isEmpty())
        return;
    // Held weakly, so a request under way does not keep the entry of a cleared list alive and
    // lock() can tell that it is gone.
    std::weak_ptr<TListImageItem> target = fImages.value(AItem);
    fPictureSource(*this, id, ImageSize, ImageSize, [this, target, AItem](const QImage &picture) {
        const std::shared_ptr<TListImageItem> image = target.lock();
        if (!image)
            return; // the list was cleared meanwhile
        image->Bitmap = picture;
        // Repaints this one row; PaintRow now finds the bitmap and draws it.
        MListView1->update(MListView1->model()->index(AItem, 0));
    });
}
