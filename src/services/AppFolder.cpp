#include "services/AppFolder.h"

#include "framework/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <mutex>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex gBaseLock;
QString gBase; // empty: the home folder

} // namespace

namespace AppFolder {

void SetBaseFolder(const QString &base)
{
    std::lock_guard lock(gBaseLock);
    gBase = base;
}

QString BaseFolder()
{
    std::lock_guard lock(gBaseLock);
    return gBase.isEmpty() ? QDir::homePath() : gBase;
}

QString Ensure()
{
    const QString folder = BaseFolder() + QLatin1String("/VelkoraMobile");
    if (!QDir().mkpath(folder))
        throw Exception(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder));
    // Tightened every time: a folder made by an older version may be readable by others.
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString FilePath(const QString &fileName)
{
    return Ensure() + QLatin1Char('/') + fileName;
}

void WriteFileAtomically(const QString &path, const QByteArray &content)
{
    const auto fail = [&path](const QString &why) {
        return Exception(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                 .arg(path, why));
    };
    // QTemporaryFile creates its file with 0600, which the renamed file keeps.
    QTemporaryFile temp(path + QLatin1String(".XXXXXX"));
    if (!temp.open())
        throw fail(temp.errorString());
    if (temp.write(content) != content.size() || !temp.flush())
        throw fail(temp.errorString());
    if (::fsync(temp.handle()) != 0)
        throw fail(QStringLiteral("fsync fehlgeschlagen"));
    // QFile::rename refuses to replace an existing file; POSIX rename replaces it atomically.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(path).constData())
        != 0)
        throw fail(QString::fromLocal8Bit(std::strerror(errno)));
    temp.setAutoRemove(false);
}

} // namespace AppFolder
