/*
 * Chooses the documents folder anew on each call: the path given to SetPath, else the desktop's
 * documents location, else the program's own folder.
 */
#include "services/DocumentsFolder.h"

#include "services/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString &Override()
{
    // Built on first use, so it is ready however early it is called.
    static QString folder;
    return folder;
}

} // namespace

namespace DocumentsFolder {

QString Path()
{
    if (!Override().isEmpty())
        return Override();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? AppFolder::Ensure() : folder;
}

QString FilePath(const QString &fileName)
{
    return QDir(Path()).filePath(fileName);
}

void SetPath(const QString &folder)
{
    Override() = folder;
}

} // namespace DocumentsFolder
