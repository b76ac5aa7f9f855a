#pragma once

#include <QString>

// The user's documents folder: the personal options, the two optional style files and the
// default-font file lie there. The style and font files are put there by hand, outside the
// program, so this is the ordinary, user-visible documents folder of the desktop, not the
// program's private folder.
namespace DocumentsFolder {

// The folder (not created here: reading needs none); the program's own folder when the desktop
// names none.
QString Path();
// Path of a file in the folder.
QString FilePath(const QString &fileName);

// Tests point the folder at a temporary one; empty = the desktop's folder again.
void SetPath(const QString &folder);

} // namespace DocumentsFolder
