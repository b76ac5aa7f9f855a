#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The app folder and file-system helpers. Paths use the platform's separator.
namespace THelperSystem {

// The app folder "VelkoraMobile" in the user's home folder (on Windows in the roaming
// application-data folder). It is created, with any missing parents, on every call, and is
// readable by its owner only.
QString GetHomeDir();
// A file in the app folder.
QString GetFullPath(const QString &fileName);
// The shared folder for files received from the server, inside the app folder. Not created
// here.
QString GetFolderPath();
// A file in the shared folder, and its file:// URL.
QString GetFilePath(const QString &fileId);
QString GetFileURL(const QString &fileId);
// The text after the last "/" (all of it if there is none, empty if it ends in "/").
QString ExtractUrlFileName(const QString &url);
// Every entry of the folder, hidden ones and "." and ".." included, as full paths. A missing
// folder gives an empty list.
QStringList FilesPaths(const QString &folder);
// Deletes the files directly in the folder; sub-folders and their content stay.
void DeleteAllFiles(const QString &folder);
// True unless the variant is null or holds nothing.
bool VarNotNullOrEmpty(const QVariant &value);

} // namespace THelperSystem
