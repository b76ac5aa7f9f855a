// The picture loaders of the screen base. Kept apart from VelkoraFr.cpp because they reach the
// server proxies, whose error types must not meet the string helpers' in one file.

#include "api/ClientModule2.h"
#include "gui/components/ScaledPicture.h"
#include "gui/components/VelkoraFr.h"

#include <QImage>

namespace {

// Call passes its result on as a pointer to an object, so the bytes travel inside a struct.
struct TBytesHolder
{
    QByteArray bytes;
};

struct TImageHolder
{
    QImage picture;
};

QByteArray FetchPicture(const QString &id)
{
    // The answer is Base64 text, which is pure ASCII, so toLatin1 loses nothing.
    return QByteArray::fromBase64(
            CurrentClientModule2().GetFileMethodsDMClient()->GetImageStream(id).toLatin1());
}

} // namespace

QImage FetchScaledPicture(const QString &id, int width, int height)
{
    QImage picture;
    // Empty or undecodable bytes end here, before any size is compared.
    if (!picture.loadFromData(FetchPicture(id)))
        return QImage();
    // Pictures are only ever shrunk: 800 x 600 fitted into 400 x 400 becomes 400 x 300, while 200
    // x 100 stays as it is.
    if (picture.width() > width || picture.height() > height)
        picture = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // QPainter draws this format efficiently, and converting here spares the drawing side that
    // work.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TVelkoraFr::GetImageStream(const QString &id, int, TStreamCallBack doWithStream, int)
{
    // The id is captured by value because the work may outlast the caller's string.
    Call<TBytesHolder>(
            [id](int) {
                auto holder = std::make_unique<TBytesHolder>();
                holder->bytes = FetchPicture(id);
                return holder;
            },
            [doWithStream](TBytesHolder *holder) {
                if (doWithStream)
                    doWithStream(holder->bytes);
            },
            QStringLiteral("GetImageStream"));
}

void TVelkoraFr::GetScaledImage(const QString &id, int width, int height, TImageCallBack done)
{
    Call<TImageHolder>(
            [id, width, height](int) {
                auto holder = std::make_unique<TImageHolder>();
                holder->picture = FetchScaledPicture(id, width, height);
                return holder;
            },
            [done](TImageHolder *holder) {
                if (done)
                    done(holder->picture);
            },
            QStringLiteral("GetImageStream"));
}
