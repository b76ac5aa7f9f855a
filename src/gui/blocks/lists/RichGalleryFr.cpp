/*
 * Shows a gallery of pictures with their categories and a second page for adding a photo. Init
 * links the table with the gallery and loads the category tree in the background. A photo goes
 * from PhotoActions to PhotoTaken, is encoded as PNG and uploaded on a worker, and comes back as
 * an image id. That id is appended to the table, once per checked category, and the gallery is
 * rebuilt from the table. FVTData is shared with the caller and fUploading blocks a second upload
 * until the first has ended.
 */
#include "gui/blocks/lists/RichGalleryFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QBuffer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wraps the id, as the result of a background call is handed over as an object behind a pointer.
struct TUploadResult
{
    QString id;
};

QPushButton *PageButton(QWidget *owner, const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(name);
    // Keeps the buttons large enough for a finger.
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

} // namespace

TRichGalleryFr::TRichGalleryFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tcMain = new QStackedWidget(this);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    layout->addWidget(tcMain);

    tiGallery = new QWidget(tcMain);
    tiGallery->setObjectName(QStringLiteral("tiGallery"));
    auto *galleryLayout = new QVBoxLayout(tiGallery);
    galleryLayout->setContentsMargins(0, 0, 0, 0);
    ImgCatGalleryFr1 = new TImgCatGalleryFr(tiGallery);
    ImgCatGalleryFr1->setObjectName(QStringLiteral("ImgCatGalleryFr1"));
    galleryLayout->addWidget(ImgCatGalleryFr1);
    tcMain->addWidget(tiGallery);

    tiAddPhoto = new QWidget(tcMain);
    tiAddPhoto->setObjectName(QStringLiteral("tiAddPhoto"));
    auto *addLayout = new QVBoxLayout(tiAddPhoto);
    RTakePhoto = PageButton(tiAddPhoto, QStringLiteral("Foto aufnehmen"),
                            QStringLiteral("RTakePhoto"));
    RTakeLib = PageButton(tiAddPhoto, QStringLiteral("Foto aus der Galerie"),
                          QStringLiteral("RTakeLib"));
    treeCats = new TCheckTreeSelFr(tiAddPhoto);
    treeCats->setObjectName(QStringLiteral("treeCats"));
    treeCats->SetMultiSelectionAllowed(true);
    addLayout->addWidget(RTakePhoto);
    addLayout->addWidget(RTakeLib);
    addLayout->addWidget(treeCats, 1);
    tcMain->addWidget(tiAddPhoto);

    connect(RTakePhoto, &QPushButton::clicked, this, &TRichGalleryFr::TakePhotoFromCamera);
    connect(RTakeLib, &QPushButton::clicked, this, &TRichGalleryFr::TakePhotoFromLibrary);
    ShowGalleryPage();
}

TRichGalleryFr::~TRichGalleryFr() = default;

// The table is kept as a plain pointer and written to after uploads, so it has to stay alive as
// long as the gallery may use it. It may be null: the gallery is then not filled and uploads add
// no rows.
void TRichGalleryFr::Init(MemTable *aimgAndCat, THierarchieTyp categoryType,
                          const QString &AImageFieldName)
{
    FVTData = aimgAndCat;
    FCatType = categoryType;
    // Named before InitImages reads the table; the upload result later writes the id into the same
    // field.
    ImgCatGalleryFr1->SetImageFieldName(AImageFieldName);
    if (FVTData)
        ImgCatGalleryFr1->InitImages(*FVTData);
    LoadCategories();
}

void TRichGalleryFr::LoadCategories()
{
    // Copied into a local, so the worker does not touch the frame's fields.
    const int kind = int(FCatType);
    Call<MemTable>(
            [kind](int) {
                return CurrentClientModule2().GetFileMethodsDMClient()->ImagesCategories(kind);
            },
            [this](MemTable *ds) {
                // Without categories the tree is hidden, and CheckedLeafCategories takes that as
                // nothing checked.
                treeCats->setVisible(ds && ds->RecordCount() > 0);
                if (ds && ds->RecordCount() > 0)
                    FillCategories(*ds);
            },
            QStringLiteral("imgcat"));
}

void TRichGalleryFr::FillCategories(MemTable &ds)
{
    // kategnr identifies a node and oberkategnr names its parent, which is how flat rows become a
    // tree.
    treeCats->LoadFrom(ds, QStringLiteral("name"), QStringLiteral("kategnr"),
                       QStringLiteral("oberkategnr"));
}

void TRichGalleryFr::SetCategoryChecked(int kategnr, bool checked)
{
    // An unknown number gives a null node and is ignored.
    if (QStandardItem *node = treeCats->LDictItems.value(kategnr))
        treeCats->UserCheck(node, checked);
}

QList<qint32> TRichGalleryFr::CheckedLeafCategories() const
{
    // isHidden tells whether the tree itself was hidden. isVisible would also be false while the
    // gallery page is in front, and checked categories would then be lost.
    if (treeCats->isHidden())
        return {};
    std::vector<qint32> leafs = treeCats->CheckedLeafs();
    // The tree hands them in no particular order; the new rows follow the category numbers.
    std::sort(leafs.begin(), leafs.end());
    return QList<qint32>(leafs.begin(), leafs.end());
}

bool TRichGalleryFr::AddPageShown() const
{
    return tcMain->currentWidget() == tiAddPhoto;
}

void TRichGalleryFr::ShowGalleryPage()
{
    tcMain->setCurrentWidget(tiGallery);
}

// Back first leaves the add page and reports the step as handled; on the gallery page it asks for
// the frame to be closed instead.
void TRichGalleryFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (AddPageShown()) {
        ShowGalleryPage();
        handled = true;
        closeMe = false;
        return;
    }
    handled = false;
    closeMe = true;
}

void TRichGalleryFr::PlusClicked()
{
    // A read-only gallery never reaches the add page from here; the user gets a message.
    if (fIsReadOnly) {
        Questions().ShowMessage(QStringLiteral("Nicht im editmode."), QStringLiteral("Info"));
        return;
    }
    tcMain->setCurrentWidget(tiAddPhoto);
}

void TRichGalleryFr::TakePhotoFromCamera()
{
    TakePhoto(PhotoActions::TSource::Camera);
}

void TRichGalleryFr::TakePhotoFromLibrary()
{
    TakePhoto(PhotoActions::TSource::Library);
}

void TRichGalleryFr::TakePhoto(PhotoActions::TSource source)
{
    // The gallery's photos come through the same photo actions as the photo upload's; they
    // arrive only while the gallery lives.
    PhotoActions::Take(*this, source, PhotoActions::kPhotoUploadMaxSide,
                       [this](const QImage &photo) { PhotoTaken(photo); });
}

void TRichGalleryFr::PhotoTaken(const QImage &bitmap)
{
    // Drops the photo when there is nothing to upload it with or when an upload is still running.
    if (bitmap.isNull() || !UploadFunction || fUploading)
        return;
    // Encoded here, on the GUI thread, so the worker gets plain bytes. The inner block ends the
    // buffer's life before png is copied into the call.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        bitmap.save(&buffer, "PNG");
    }
    // Taken at the moment of the photo: ticks changed during the upload do not affect the new
    // rows.
    const QList<qint32> categories = CheckedLeafCategories();
    // A copy, so the worker does not read the member while the GUI thread might replace it.
    const TUploadFunction upload = UploadFunction;
    // One upload at a time: a second photo while one is on its way would be a second picture.
    fUploading = true;
    Call<TUploadResult>(
            [png, categories, upload](int) {
                // Declared before the wrap, which is built over it, so it is destroyed after it.
                QBuffer buffer;
                buffer.setData(png);
                buffer.open(QIODevice::ReadOnly);
                const TStreamWrap wrap(buffer);
                const std::unique_ptr<TIntegerArray> cats = TIntegerArray::CreateFrom(
                        std::vector<qint32>(categories.begin(), categories.end()));
                auto result = std::make_unique<TUploadResult>();
                result->id = upload(wrap, *cats);
                return result;
            },
            [this, categories](TUploadResult *result) {
                fUploading = false;
                // The table gets one row per category with the same image id: categories 3 and 7
                // give two rows. With none checked a single row is added, its kategnr left unset.
                if (FVTData) {
                    const QString field = ImgCatGalleryFr1->ImageFieldName();
                    auto append = [&](const QVariant &kategnr) {
                        FVTData->Append();
                        FVTData->FieldByName(field).SetAsString(result->id);
                        if (!kategnr.isNull())
                            FVTData->FieldByName(QStringLiteral("kategnr"))
                                    .SetAsInteger(kategnr.toInt());
                        FVTData->Post();
                    };
                    if (categories.isEmpty())
                        append(QVariant());
                    for (qint32 k : categories)
                        append(k);
                    // Rebuilt after the last row is posted, so the new picture appears together
                    // with its categories.
                    ImgCatGalleryFr1->InitImages(*FVTData);
                }
                ShowGalleryPage();
            },
            [this](const Exception &e) {
                // Cleared on failure as well, otherwise PhotoTaken would ignore later photos. The
                // add page stays open, so the user can try again.
                fUploading = false;
                ExceptionHandling(e);
            },
            QStringLiteral("upload"));
}
