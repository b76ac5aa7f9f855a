#pragma once

#include "gui/blocks/lists/PictureSource.h"
#include "gui/components/VelkoraFr.h"

#include <QImage>

#include <map>
#include <memory>

class TGalleryGrid;
class QTableView;
class QPainter;

// One picture of a gallery: the server's id, two text lines and the picture once it arrived.
class TImageItem
{
public:
    static std::unique_ptr<TImageItem> CreateFrom(const QString &imageid);
    static std::unique_ptr<TImageItem> CreateFrom(const QString &imageid, const QString &imagename,
                                                  const QString &imageinfo);

    QString ImageID;
    QString ImageName;
    QString ImageInfo;
    QImage Image;               // empty until loaded
    bool IsImageLoaded = false; // the picture was asked for
};

// Pictures as a grid of cells, each a picture with up to two text lines under it: 3 columns on
// a tablet, 2 on a phone. A cell asks for its picture only when the grid first draws it, and
// only once. Descendants supply pages (GetImageData) or a whole table (InitImages(ds)); a plain
// list of ids becomes one horizontal strip.
class TImageGalleryFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectCellEvent = std::function<void(int index, const QString &ImageID)>;
    using TNewPageLoadEvent = std::function<void(int APage, MemTable &ADS)>;

    explicit TImageGalleryFr(QWidget *owner = nullptr);
    ~TImageGalleryFr() override;

    int ImageSize() const { return fImageSize; }
    void SetImageSize(int value);
    // The last clicked cell's index plus 1; 0 for none.
    int SelectedIndex() const { return FActuallSelectedIndex; }
    QString ImageFieldName() const;
    void SetImageFieldName(const QString &value) { fImageFieldName = value; }
    TSelectCellEvent OnSelectCell;
    TNewPageLoadEvent OnNewPageLoaded;

    // Paged loading in background works named "loadimagegrid"; the next page when the grid
    // draws its last row.
    void InitImages();
    // Takes one page of rows: their image ids are appended as new cells.
    virtual void InitImages(MemTable &ds);
    // The strip: one row of one cell per id.
    void InitImages(const QStringList &images);
    void SetSelection(int ACellIndex);

    // A click on the cell (row, column).
    void CellClicked(int row, int column);

    int ColumnCount() const;
    int RowCount() const;
    int ItemCount() const { return int(fDict.size()); }
    // The item of a cell index; null for an empty cell.
    TImageItem *Item(int index) const;
    QTableView *GridImage() const;
    bool IsStrip() const { return fStrip; }
    MemTable &Rows() { return VirtualTable1; }

    // Where the pictures come from; the server's by default.
    void SetPictureSource(TPictureSource source) { fPictureSource = std::move(source); }
    // Draws one cell (the grid's delegate calls it).
    void PaintCell(QPainter *painter, const QRect &rect, int row, int column, bool selected);

protected:
    // One page of image rows (worker thread: no widgets); none in the base.
    virtual std::unique_ptr<MemTable> GetImageData(int page, bool &moreRes);
    virtual QString GetImageFieldName() const { return QStringLiteral("imageid"); }
    // The base step of InitImages(ds): copies the rows into VirtualTable1 and appends a cell
    // per row that the dictionary does not have yet.
    void TakeRows(MemTable &ds);
    void ClearItems() { fDict.clear(); }
    // Puts an item at a cell index, replacing what was there; call Relayout after a batch.
    void SetItem(int index, std::unique_ptr<TImageItem> item) { fDict[index] = std::move(item); }
    void Relayout() { UpdateLayout(); }
    // The height of a grid row: the picture, plus room for text lines where a gallery has them.
    virtual int CellHeight() const { return fImageSize; }
    void resizeEvent(QResizeEvent *event) override;

    MemTable VirtualTable1;

private:
    friend class TGalleryGrid;
    void UpdateLayout();
    void RequestPicture(int index);
    void FlushRequests();

    TGalleryGrid *gridImage;
    QString fImageID;
    QString fImageFieldName;
    int fImageSize = 150;
    int FActuallSelectedIndex = 0;
    bool fStrip = false;
    std::map<int, std::unique_ptr<TImageItem>> fDict;
    TPictureSource fPictureSource;
    std::vector<int> fPendingRequests;
};

// The gallery of the rich gallery: every InitImages(ds) replaces all cells by the rows of ds.
class TImgCatGalleryFr : public TImageGalleryFr
{
    Q_OBJECT

public:
    using TImageGalleryFr::InitImages;
    using TImageGalleryFr::TImageGalleryFr;
    void InitImages(MemTable &ds) override;

private:
    MemTable vtImgCat;
};
