/*
 * Builds the paths of the app's files and does simple work on folder contents. The path getters
 * all build on GetHomeDir, which creates the app folder as it goes, so merely asking for a path
 * already touches the disk. The shared folder and its files are only named below it, not created.
 */
#include "framework/HelperSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kAppFolder = QStringLiteral("VelkoraMobile");
const QString kSharedFolder = QStringLiteral("A07C51FFD19F4982BA179552DAB00BF1");

QString Join(const QString &folder, const QString &name)
{
    return folder + QDir::separator() + name;
}

} // namespace

namespace THelperSystem {

QString GetHomeDir()
{
#if defined(Q_OS_WIN)
    const QString base = qEnvironmentVariable("APPDATA", QDir::homePath());
#else
    const QString base = QDir::homePath();
#endif
    const QString path = QDir::toNativeSeparators(QDir(base).filePath(kAppFolder));
    QDir().mkpath(path);
#if !defined(Q_OS_WIN)
    // Connection profiles, settings and documents lie here; other users have no business in
    // it, also when an older version created the folder.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // Qt reports the owner's bits and the current user's bits separately, so the mask names both;
    // the rights are written only when they differ.
    if (QFile::permissions(path) != ownerOnly)
        QFile::setPermissions(path, ownerOnly);
#endif
    return path;
}

QString GetFullPath(const QString &fileName)
{
    return Join(GetHomeDir(), fileName);
}

QString GetFolderPath()
{
    return Join(GetHomeDir(), kSharedFolder);
}

QString GetFilePath(const QString &fileId)
{
    return Join(GetFolderPath(), fileId);
}

QString GetFileURL(const QString &fileId)
{
    return QUrl::fromLocalFile(GetFilePath(fileId)).toString();
}

QString ExtractUrlFileName(const QString &url)
{
    // Without a "/" lastIndexOf gives -1, and the cut at 0 keeps the whole text.
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList FilesPaths(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    // An empty path would make QDir mean the current directory; caught here, it also keeps
    // DeleteAllFiles from working there.
    if (folder.isEmpty() || !dir.exists())
        return paths;
    const bool endsWithSeparator
            = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    const QString prefix = endsWithSeparator ? folder : folder + QDir::separator();
    const QStringList names
            = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        paths << prefix + name;
    return paths;
}

void DeleteAllFiles(const QString &folder)
{
    for (const QString &path : FilesPaths(folder)) {
        // FilesPaths also lists sub-folders, "." and "..", which isFile filters out.
        const QFileInfo info(path);
        if (info.isFile())
            QFile::remove(path);
    }
}

bool VarNotNullOrEmpty(const QVariant &value)
{
    // An empty text still counts as a value.
    return value.isValid() && !value.isNull();
}

} // namespace THelperSystem
