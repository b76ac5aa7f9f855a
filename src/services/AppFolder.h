#pragma once

#include <QByteArray>
#include <QString>

// The program's own folder "VelkoraMobile" under the home folder: connection profiles, the
// last-used profile and the local settings database live there. It holds passwords (encrypted)
// and user state, so the folder is kept 0700 and every file in it 0600.
namespace AppFolder {

// The folder, created with all missing parents and set to 0700. Raises Exception when it cannot
// be created.
QString Ensure();

// Path of a file in the folder (the folder is created first).
QString FilePath(const QString &fileName);

// Tests point the base (normally the home folder) at a temporary folder; empty = home again.
void SetBaseFolder(const QString &base);
QString BaseFolder();

// Replaces the file's content as a whole: written to a temporary file (0600) next to it, flushed
// to disk and renamed over the old one, so a crash leaves either the old or the new content.
// Raises Exception with a German text on failure.
void WriteFileAtomically(const QString &path, const QByteArray &content);

} // namespace AppFolder
