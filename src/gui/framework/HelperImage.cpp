/*
 * Recognises picture files by name, loads them and turns bitmaps into JPEG, either on a stream or,
 * through that same encoder, as encoded text in a JSON object.
 */
#include "gui/framework/HelperImage.h"

#include "framework/Exception.h"
#include "framework/HelperStrings.h"
#include "framework/HelperSystem.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace THelperImage {

bool IsImage(const QString &fileName)
{
    // The folder part is dropped first, so that a dot in a folder name is not taken for an
    // extension: "a.b/photo" has none.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot).toLower();
    return extension == QLatin1String(".jpg") || extension == QLatin1String(".png")
           || extension == QLatin1String(".bmp");
}

void SetImageFromRes(const QString &fileName, QImage &bitmap)
{
    // A failed load clears the image it is called on, so a temporary keeps bitmap intact.
    QImage loaded;
    if (loaded.load(THelperSystem::GetFullPath(fileName)))
        bitmap = loaded;
}

} // namespace THelperImage

namespace THelperGraphics {

void SaveToJPGStream(const QImage &bitmap, QIODevice &stream)
{
    QImageWriter writer(&stream, "jpg");
    if (!writer.write(bitmap)) {
        throw Exception(QStringLiteral("Das Bild konnte nicht als JPEG gespeichert werden: %1")
                                .arg(writer.errorString()));
    }
}

} // namespace THelperGraphics

namespace THelperJson {

QJsonObject GetFrom(const QImage &bitmap, TStreamTyp)
{
    QByteArray bytes;
    // Writes go straight into bytes; an Exception from the encoder passes on to the caller.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    THelperGraphics::SaveToJPGStream(bitmap, buffer);
    return QJsonObject{{QStringLiteral("data"), StreamToEncodedString(bytes)}};
}

} // namespace THelperJson
