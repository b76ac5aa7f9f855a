/*
 * Chooses the folder for the upload browser by resolving the server's wish and testing it against
 * home.
 */
#include "app/sales/AttachmentUploadRules.h"

#include <QDir>
#include <QFileInfo>

namespace AttachmentUploadRules {

QString UploadFolder(const QString &serverFolder, const QString &home, const QString &downloads)
{
    const QString wanted = serverFolder.trimmed();
    if (wanted.isEmpty())
        return downloads;
    // Compared after links are resolved, so a link inside home that leads out is refused too.
    const QString canonical = QFileInfo(wanted).canonicalFilePath();
    const QString canonicalHome = QFileInfo(home).canonicalFilePath();
    // canonicalFilePath returns an empty string for a path that does not exist.
    if (canonical.isEmpty() || canonicalHome.isEmpty() || !QFileInfo(canonical).isDir())
        return downloads;
    // The closing slash keeps the match to whole folder names: with home /data/a, /data/a/b is
    // accepted and /data/ab refused.
    const QString homePrefix = canonicalHome.endsWith(QLatin1Char('/'))
                                       ? canonicalHome
                                       : canonicalHome + QLatin1Char('/');
    if (canonical != canonicalHome && !canonical.startsWith(homePrefix))
        return downloads;
    return canonical;
}

} // namespace AttachmentUploadRules
