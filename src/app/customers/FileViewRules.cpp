#include "app/customers/FileViewRules.h"

#include <QDir>
#include <QRegularExpression>

namespace FileViewRules {

std::optional<QString> CachePath(const QString &folder, const QString &fileID,
                                 const QString &extension)
{
    static const QRegularExpression id(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression ext(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    if (!id.match(fileID).hasMatch() || !ext.match(extension).hasMatch())
        return std::nullopt;
    const QString root = QDir(folder).absolutePath();
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + fileID + extension);
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(root))
        return std::nullopt;
    return path;
}

QDateTime PeriodStart(const QDateTime &now)
{
    return now.addSecs(-3600);
}

QList<QFileInfo> FilesSince(const QString &folder, const QDateTime &since, QString *error)
{
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        if (error)
            *error = QStringLiteral("Der Ordner \"%1\" kann nicht gelesen werden.").arg(folder);
        return {};
    }
    QList<QFileInfo> files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time))
        if (info.lastModified() > since)
            files << info;
    return files;
}

} // namespace FileViewRules
