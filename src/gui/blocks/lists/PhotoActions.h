#pragma once

#include <QImage>
#include <QString>

#include <functional>

class TVelkoraFr;

// The camera and the photo library as sources of one photo, shared by the screens that take
// photos. A photo arrives fitted into the largest size the screen names; a library picture is
// decoded at that size already, so a huge file is never held at full size. A camera photo is also
// kept in the device's picture folder. GUI thread only.
namespace PhotoActions {

enum class TSource { Camera, Library };
// The largest sides the photo screens allow.
inline constexpr int kPhotoUploadMaxSide = 10240;
inline constexpr int kAttachmentMaxSide = 4096;

using TPhotoTaken = std::function<void(const QImage &photo)>;

// Runs the source for the screen; taken gets the photo on the GUI thread (only while the screen
// lives). Nothing arrives when the user cancels; a device without camera or a file that is no
// picture is told through the screen's error message.
void Take(TVelkoraFr &screen, TSource source, int maxSide, TPhotoTaken taken);

// The picture file decoded fitted into maxSide x maxSide (as it is when smaller); a null image
// when the file is no readable picture.
QImage ReadScaled(const QString &file, int maxSide);
// Keeps a camera photo as a JPEG in the device's picture folder; the path, empty on failure.
QString SaveToAlbum(const QImage &photo);

// Tests hand in photos: the provider replaces both sources (a null image acts as a cancel).
using TProvider = std::function<QImage(TSource source, int maxSide)>;
void SetProviderForTesting(TProvider provider);

} // namespace PhotoActions
