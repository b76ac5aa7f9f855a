#pragma once

#include <QJsonObject>
#include <QString>

class QIODevice;
class QImage;

// Picture encodings for THelperJson::GetFrom.
enum class TStreamTyp { JPEG };

namespace THelperImage {

// True for the extensions .jpg, .png and .bmp in any letter case.
bool IsImage(const QString &fileName);
// Loads the picture from the file of that name in the app folder; when it cannot be loaded the
// bitmap stays as it was (a missing picture is no error).
void SetImageFromRes(const QString &fileName, QImage &bitmap);

} // namespace THelperImage

namespace THelperGraphics {

// Encodes the bitmap as JPEG (the codec's default quality) and writes it at the stream's
// current position. Raises Exception when the picture cannot be encoded or written.
void SaveToJPGStream(const QImage &bitmap, QIODevice &stream);

} // namespace THelperGraphics

namespace THelperJson {

// The bitmap as JPEG in the server's picture form: {"data": Base64 text ending in CR LF}.
// Only JPEG exists, so typ is not consulted.
QJsonObject GetFrom(const QImage &bitmap, TStreamTyp typ);

} // namespace THelperJson
