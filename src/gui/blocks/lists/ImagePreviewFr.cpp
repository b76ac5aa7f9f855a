/*
 * Pairs a strip of thumbnails with one big picture that is rescaled to the space it has. A click
 * in the strip, a swipe or the initial index ends in LoadPreviewImage, which fetches the bytes and
 * hands them to ShowPicture. The unscaled picture stays in fpicture, so that resizeEvent can scale
 * from it anew. Mouse presses and releases on the big picture are caught by the event filter and
 * sorted into swipes and taps.
 */
#include "gui/blocks/lists/ImagePreviewFr.h"

#include "gui/blocks/lists/ImageListFr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

TImagePreviewFr::TImagePreviewFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ImageListFr1 = new TImageListFr(this);
    ImageListFr1->setObjectName(QStringLiteral("ImageListFr1"));
    ImageListFr1->setFixedWidth(kStripWidth);
    ImgBig = new QLabel(this);
    ImgBig->setObjectName(QStringLiteral("ImgBig"));
    ImgBig->setAlignment(Qt::AlignCenter);
    // The label must not take its size from its pixmap: the pixmap is scaled to the label, so the
    // layout could otherwise not shrink again once a large picture is set.
    ImgBig->setMinimumSize(1, 1);
    ImgBig->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ImgBig->installEventFilter(this);
    layout->addWidget(ImageListFr1);
    layout->addWidget(ImgBig, 1);
}

void TImagePreviewFr::InitImages(const QStringList &images, int AImageIndex)
{
    ImgBig->clear();
    fpicture = QPixmap();
    fpictureSize = 0;
    // An empty list keeps the pictures of the previous call, which are then listed again.
    if (!images.isEmpty())
        fImages = images;
    ImageListFr1->show();
    ImageListFr1->ImageSize = 100;
    // Must be set, and fImages filled, before the strip's InitImages below, because that call
    // already reports the starting picture through this handler.
    ImageListFr1->OnSelectItem = [this](int index, const QString &id) {
        LoadPreviewImage(index, id);
    };
    ImageListFr1->InitImages(fImages, AImageIndex);
}

void TImagePreviewFr::LoadPreviewImage(int aindex, const QString &)
{
    if (aindex < 0 || aindex >= fImages.size())
        return;
    fImageIndex = aindex;
    // Numbers the requests. After two quick swipes fload is two higher, so the bytes of the first
    // no longer match and are dropped, whichever arrives last.
    const quint64 load = ++fload;
    QPointer<TImagePreviewFr> self(this);
    GetImageStream(
            fImages.at(aindex), 400,
            [self, load](const QByteArray &bytes) {
                if (self && load == self->fload)
                    self->ShowPicture(bytes);
            },
            400);
    if (OnItemClicked)
        OnItemClicked(aindex);
}

void TImagePreviewFr::InitImage(const QByteArray &imgstream, int ASize)
{
    ImageListFr1->hide();
    // Set before ShowPicture, which scales by it.
    fpictureSize = ASize;
    ShowPicture(imgstream);
}

void TImagePreviewFr::ShowPicture(const QByteArray &bytes)
{
    QPixmap picture;
    // Bytes that cannot be decoded leave the previous picture standing.
    if (!picture.loadFromData(bytes))
        return;
    fpicture = picture;
    ImgBig->show();
    // Called directly to scale the new picture; the null event tells resizeEvent that no real
    // resize took place and the base is left out.
    resizeEvent(nullptr);
}

void TImagePreviewFr::resizeEvent(QResizeEvent *event)
{
    if (event)
        TVelkoraFr::resizeEvent(event);
    if (fpicture.isNull())
        return;
    // A fixed size wins over the label's: with fpictureSize 64 a 200x100 picture becomes 64x32.
    // The lower bound of 1x1 keeps the target from being empty while the label has no size.
    const QSize box = fpictureSize > 0 ? QSize(fpictureSize, fpictureSize) : ImgBig->size();
    ImgBig->setPixmap(fpicture.scaled(box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation));
}

void TImagePreviewFr::SetLayout(TMode AMode)
{
    fmode = AMode;
    ImgBig->setVisible(AMode == TMode::Full);
    if (AMode == TMode::OnlyList) {
        setMaximumWidth(kStripWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

void TImagePreviewFr::SwipeLeft()
{
    // SetSelection only moves the mark in the strip without reporting a click, so the picture is
    // loaded explicitly. At index 4 of five pictures next is 5, and LoadPreviewImage returns
    // without changing fImageIndex.
    const int next = fImageIndex + 1;
    if (next < fImages.size())
        ImageListFr1->SetSelection(next);
    LoadPreviewImage(next, next < fImages.size() ? fImages.at(next) : QString());
}

void TImagePreviewFr::SwipeRight()
{
    const int previous = fImageIndex - 1;
    if (previous >= 0)
        ImageListFr1->SetSelection(previous);
    LoadPreviewImage(previous, previous >= 0 ? fImages.value(previous) : QString());
}

void TImagePreviewFr::ImgBigTap()
{
    if (OnPreviewImageClicked)
        OnPreviewImageClicked();
}

bool TImagePreviewFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImgBig) {
        if (event->type() == QEvent::MouseButtonPress) {
            fpressed = true;
            fpressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
            return true;
        }
        // A release counts only after a press on the picture. Going from x 200 to 110 gives dx -90
        // and shows the next picture; a move to 121 gives -79 and is still a tap.
        if (event->type() == QEvent::MouseButtonRelease && fpressed) {
            fpressed = false;
            const int dx
                    = static_cast<QMouseEvent *>(event)->position().toPoint().x() - fpressedAt.x();
            if (dx <= -kSwipeSensitivity)
                SwipeLeft();
            else if (dx >= kSwipeSensitivity)
                SwipeRight();
            else
                ImgBigTap();
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}
