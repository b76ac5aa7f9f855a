#pragma once

#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QStringList>

#include <functional>

class QLabel;
class TImageListFr;

// A picture viewer: the big picture with a strip of thumbnails beside it. A swipe over the big
// picture pages through the pictures (nothing happens beyond either end), a tap tells the owner.
// Also shows a single picture without the strip (InitImage). The base of the article's picture
// preview.
class TImagePreviewFr : public TVelkoraFr, public IImageScreen
{
    Q_OBJECT

public:
    enum class TMode { Full, OnlyList };
    using TItemClickEvent = std::function<void(int AIndex)>;
    using TPreviewImageClickEvent = std::function<void()>;

    explicit TImagePreviewFr(QWidget *owner = nullptr);

    // The pictures by id, starting with the one at AImageIndex.
    void InitImages(const QStringList &images, int AImageIndex);
    // Shows the picture at aindex (an index outside the pictures does nothing) and tells
    // OnItemClicked at once; the picture follows when it arrives.
    void LoadPreviewImage(int aindex, const QString &ImageID);
    // IImageScreen: one picture from its bytes, without the strip; with ASize > 0 centred at
    // ASize x ASize.
    void InitImage(const QByteArray &imgstream, int ASize) override;
    // OnlyList: the strip alone at its width; Full: the big picture too, filling the parent.
    void SetLayout(TMode AMode);
    TMode Layout() const { return fmode; }

    // A swipe to the left shows the next picture, to the right the previous one.
    void SwipeLeft();
    void SwipeRight();
    // A tap on the big picture.
    virtual void ImgBigTap();

    int ImageIndex() const { return fImageIndex; }
    const QStringList &Images() const { return fImages; }

    TItemClickEvent OnItemClicked;
    TPreviewImageClickEvent OnPreviewImageClicked;

    QLabel *ImgBig = nullptr;
    TImageListFr *ImageListFr1 = nullptr;

    // A swipe is a stroke at least this long (pixels); a shorter one is a tap.
    static constexpr int kSwipeSensitivity = 80;
    static constexpr int kStripWidth = 110;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowPicture(const QByteArray &bytes);

    QStringList fImages;
    int fImageIndex = -1;
    TMode fmode = TMode::Full;
    QPixmap fpicture;
    int fpictureSize = 0; // InitImage's size; 0 to fill
    QPoint fpressedAt;
    bool fpressed = false;
    // Each request carries the index it was made for; an earlier one arriving late is dropped.
    quint64 fload = 0;
};
