/*
 * Decides on photo sizes, file kinds, file names and upload categories from its arguments alone;
 * callers pass in the time.
 */
#include "app/customers/DocumentRules.h"

#include <QFileInfo>

#include <cmath>

namespace DocumentRules {

QSize ScaledToMaxHeight(const QSize &size)
{
    if (size.height() <= kMaxPhotoHeight)
        return size;
    // Dividing as double keeps the proportion: 4000 x 3000 has a factor of about 2.78 and becomes
    // 1440 x 1080.
    const double factor = double(size.height()) / kMaxPhotoHeight;
    return QSize(int(std::lround(size.width() / factor)), kMaxPhotoHeight);
}

bool IsImage(const QString &fileName)
{
    for (const char *ending : {".jpg", ".png", ".bmp"})
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

TShowKind ShowKindOf(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String("pdf")))
        return TShowKind::Pdf;
    if (fileName.endsWith(QLatin1String("png")) || fileName.endsWith(QLatin1String("jpg")))
        return TShowKind::Picture;
    return TShowKind::OtherFile;
}

QString ExtensionWithDot(const QString &fileName)
{
    // Only the part after the last dot counts: "a.tar.gz" gives ".gz".
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString PhotoFileName(const QDateTime &now)
{
    // Hyphens separate the time because Windows allows no colons in file names.
    return now.toString(QStringLiteral("dd.MM.yyyy_HH-mm-ss")) + QStringLiteral(".jpg");
}

QString AttachmentFileName(const QDateTime &now, std::optional<int> recordNr)
{
    const QString name = now.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".jpg");
    // Record 42 at 09:30 on 1 May 2024 gives "42-2024-05-01-0930.jpg".
    return recordNr ? QString::number(*recordNr) + QLatin1Char('-') + name : name;
}

int PhotoCategoryIndex(const QStringList &extensions)
{
    // For the lists "pdf" and "PNG;JPG" the result is 1.
    for (int i = 0; i < extensions.size(); ++i)
        if (extensions.at(i).toLower().contains(QLatin1String("jpg")))
            return i;
    return extensions.isEmpty() ? -1 : 0;
}

} // namespace DocumentRules
