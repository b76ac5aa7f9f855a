/*
 * Gets one photo from the camera or from a file dialog, fits it into a square of maxSide and
 * passes it to a callback. Take wraps the callback in a guard before choosing the source, so the
 * guard holds for both sources and for a test provider. The file dialog blocks until it is closed,
 * while the camera answers later through signals.
 */
#include "gui/blocks/lists/PhotoActions.h"

#include "gui/components/VelkoraFr.h"

#include <QCamera>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QImageCapture>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace PhotoActions {

namespace {

// The one shared slot for the test provider; while it is empty, Take uses the real sources.
TProvider &PhotoProvider()
{
    static TProvider provider;
    return provider;
}

// Only ever shrinks: with maxSide 1000 a 4000x3000 photo becomes 1000x750, and an 800x600 one is
// returned as it is. A null image also passes through unchanged.
QImage FittedPhoto(const QImage &photo, int maxSide)
{
    if (photo.width() <= maxSide && photo.height() <= maxSide)
        return photo;
    return photo.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void FromCamera(TVelkoraFr &screen, int maxSide, TPhotoTaken taken)
{
    if (QMediaDevices::videoInputs().isEmpty()) {
        screen.ShowError(QStringLiteral("Dieses Gerät hat keine Kamera."));
        return;
    }
    // One capture: camera, session and capture live until the photo or the failure arrived.
    auto *camera = new QCamera(QMediaDevices::defaultVideoInput(), &screen);
    // Session and capture hang below the camera as children, so deleting the camera frees all
    // three. The camera itself belongs to the screen and goes with it if the screen closes first.
    auto *session = new QMediaCaptureSession(camera);
    auto *capture = new QImageCapture(session);
    session->setCamera(camera);
    session->setImageCapture(capture);
    const QPointer<TVelkoraFr> owner(&screen);
    QObject::connect(capture, &QImageCapture::imageCaptured, camera,
                     [camera, maxSide, taken](int, const QImage &image) {
                         // deleteLater, because this runs inside a signal of an object that the
                         // camera owns.
                         camera->deleteLater();
                         // The album gets the photo at the size it was captured; the caller gets
                         // the fitted one.
                         SaveToAlbum(image);
                         taken(FittedPhoto(image, maxSide));
                     });
    QObject::connect(capture, &QImageCapture::errorOccurred, camera,
                     [camera, owner](int, QImageCapture::Error, const QString &text) {
                         camera->deleteLater();
                         if (owner)
                             owner->ShowError(
                                     QStringLiteral("Das Foto konnte nicht aufgenommen werden: ")
                                     + text);
                     });
    // The camera starts asynchronously and a capture is possible only once it reports ready, so
    // the shot is triggered from here and not after start().
    QObject::connect(capture, &QImageCapture::readyForCaptureChanged, capture,
                     [capture](bool ready) {
                         if (ready)
                             capture->capture();
                     });
    camera->start();
}

void FromLibrary(TVelkoraFr &screen, int maxSide, const TPhotoTaken &taken)
{
    const QString file = QFileDialog::getOpenFileName(
            &screen, QStringLiteral("Foto wählen"),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    // An empty name means that the dialog was cancelled.
    if (file.isEmpty())
        return;
    const QImage photo = ReadScaled(file, maxSide);
    if (photo.isNull()) {
        screen.ShowError(QStringLiteral("Die Datei ist kein lesbares Bild."));
        return;
    }
    taken(photo);
}

} // namespace

void Take(TVelkoraFr &screen, TSource source, int maxSide, TPhotoTaken taken)
{
    // The screen may be gone when a photo arrives, so the pointer is checked at delivery. Null
    // images end here too, and the callers' callbacks need not handle them.
    const QPointer<TVelkoraFr> owner(&screen);
    TPhotoTaken guarded = [owner, taken = std::move(taken)](const QImage &photo) {
        if (owner && !photo.isNull())
            taken(photo);
    };
    if (const TProvider &provider = PhotoProvider()) {
        guarded(FittedPhoto(provider(source, maxSide), maxSide));
        return;
    }
    if (source == TSource::Camera)
        FromCamera(screen, maxSide, std::move(guarded));
    else
        FromLibrary(screen, maxSide, guarded);
}

QImage ReadScaled(const QString &file, int maxSide)
{
    QImageReader reader(file);
    // Applies the orientation stored in the file. The size read below is the one before turning,
    // but as the limit is a square, a quarter turn still fits.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Decoded straight at the allowed size where the format can (JPEG scales while decoding).
    if (full.isValid() && (full.width() > maxSide || full.height() > maxSide))
        reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    // Catches formats that report no size before decoding. In the other case, such as 8000x6000
    // decoded to 4096x3072 for a maxSide of 4096, nothing is left to scale.
    return FittedPhoto(reader.read(), maxSide);
}

QString SaveToAlbum(const QImage &photo)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (photo.isNull() || folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    // The milliseconds keep photos taken in the same second apart.
    const QString path = QDir(folder).filePath(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))
            + QStringLiteral(".jpg"));
    // QSaveFile puts the file in place on commit, so a failed write leaves no half-written picture
    // in the folder.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !photo.save(&file, "JPG") || !file.commit())
        return QString();
    return path;
}

// An empty provider switches back to the real sources.
void SetProviderForTesting(TProvider provider)
{
    PhotoProvider() = std::move(provider);
}

} // namespace PhotoActions
