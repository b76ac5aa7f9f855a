#pragma once

#include "gui/blocks/lists/ImageGalleryFr.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "shared/VelkoraTypen.h"

#include <QImage>

class QStackedWidget;
class QPushButton;
class TCheckTreeSelFr;
class TIntegerArray;
class TStreamWrap;

// The pictures of a record grouped by picture categories, and a page to add a photo from the
// camera or the photo library, filed under the categories the user ticks. The caller hands over
// its table of pictures and categories (not owned) and the function that stores a new picture
// on the server; the screen shows the new picture at once.
class TRichGalleryFr : public TVelkoraFr, public IHandleBackButton, public IHasPlusButton
{
    Q_OBJECT

public:
    // Runs on a worker thread: stores the picture under the categories, returns its new id.
    using TUploadFunction
            = std::function<QString(const TStreamWrap &image, const TIntegerArray &categories)>;

    explicit TRichGalleryFr(QWidget *owner = nullptr);
    ~TRichGalleryFr() override;

    // Shows the table from its first row and loads the categories of the kind of record.
    void Init(MemTable *aimgAndCat, THierarchieTyp categoryType, const QString &AImageFieldName);
    bool IsReadOnly() const { return fIsReadOnly; }
    void SetIsReadOnly(bool value) { fIsReadOnly = value; }
    TUploadFunction UploadFunction;

    void BackButtonClicked(bool &handled, bool &closeMe) override;
    void PlusClicked() override;

    // The two sources of a photo (the shared photo actions): the camera and the photo library.
    void TakePhotoFromCamera();
    void TakePhotoFromLibrary();
    // A photo arrived from either source: it is uploaded in the background work "upload".
    void PhotoTaken(const QImage &bitmap);

    bool AddPageShown() const;
    TImgCatGalleryFr *Gallery() const { return ImgCatGalleryFr1; }
    TCheckTreeSelFr *Categories() const { return treeCats; }
    // Ticks the category node as a user's tap does.
    void SetCategoryChecked(int kategnr, bool checked);

private:
    void TakePhoto(PhotoActions::TSource source);
    void ShowGalleryPage();
    void LoadCategories();
    void FillCategories(MemTable &ds);
    QList<qint32> CheckedLeafCategories() const;

    QStackedWidget *tcMain;
    QWidget *tiGallery;
    QWidget *tiAddPhoto;
    TImgCatGalleryFr *ImgCatGalleryFr1;
    QPushButton *RTakePhoto;
    QPushButton *RTakeLib;
    TCheckTreeSelFr *treeCats;
    MemTable *FVTData = nullptr; // not owned: the caller's table
    THierarchieTyp FCatType = THierarchieTyp::htKunden;
    bool fIsReadOnly = false;
    bool fUploading = false;
};
