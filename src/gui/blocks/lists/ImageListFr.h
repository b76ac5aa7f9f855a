#pragma once

#include "gui/blocks/lists/PictureSource.h"
#include "gui/components/VelkoraFr.h"

#include <QHash>
#include <QImage>

#include <memory>

class TImageListView;
class TMListView;

// The picture drawable of one row: owns its picture and tells once, when it is first drawn.
class TListImageItem
{
public:
    using TListViewItemShownEvent = std::function<void(int AItem)>;

    QImage Bitmap;
    bool IsLoaded = false;
    TListViewItemShownEvent fOnItemShown;
};

// Pictures as the rows of a list, one per row, loaded page by page and drawn lazily: a row
// asks for its picture the first time it is drawn. Descendants supply the pages and take them
// in; the image preview hands over a fixed list of ids.
class TImageListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectItemEvent = std::function<void(int index, const QString &ImageID)>;
    using TNewPageLoadEvent = std::function<void(int APage, MemTable &ADS)>;

    explicit TImageListFr(QWidget *owner = nullptr);
    ~TImageListFr() override;

    // Picture size and row height in pixels.
    int ImageSize = 150;
    TSelectItemEvent OnSelectItem;
    TNewPageLoadEvent OnNewPageLoaded;

    // Paged loading in background works named "loadimagelist".
    void InitImages();
    // A fixed list of ids; the item at AImageIndex counts as clicked.
    void InitImages(const QStringList &images, int AImageIndex);
    void SetSelection(int AItemIndex);
    // The selected item's index plus 1; 0 when none is selected.
    int GetActuallSelectedIndex() const;
    void ItemClicked(int index);

    TMListView *ListView() const;
    // The picture drawable of a row, once it was drawn.
    TListImageItem *ImageItem(int index) const;
    void SetPictureSource(TPictureSource source) { fPictureSource = std::move(source); }

protected:
    // One page (worker thread: no widgets); none in the base.
    virtual std::unique_ptr<MemTable> GetImageData(int page, bool &moreRes);
    // The text shown beside a row's picture; none in the base.
    virtual QString AddListTextItem(int AItem);
    // Takes one page into the list; nothing in the base.
    virtual void InitImages(MemTable &ds);
    // Appends a row for an image id.
    int AddImageRow(const QString &imageid);

    MemTable VirtualTable1;

private:
    friend class TImageListView;
    void PaintRow(QPainter *painter, const QRect &rect, int index, bool selected);
    void LoadImage(int AItem);

    TImageListView *MListView1;
    QHash<int, std::shared_ptr<TListImageItem>> fImages;
    TPictureSource fPictureSource;
};
