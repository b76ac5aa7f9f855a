#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// Libraries of the program that only one screen needs (such as the web view with its browser
// engine) are loaded when that screen first opens, so the program starts without them.
//
// A library is looked for in the program's own folder, then in lib/velkoramobile beside the
// installed program's folder, then in the build folder it was made in (development runs and
// tests). Once loaded it stays loaded for the rest of the run. GUI thread only.
namespace PluginLibrary {

// The folders looked in, in order.
QStringList SearchFolders();

// The address of symbol in the library name (the file lib<name>.so). Raises Exception with a
// German text naming the library when it or the symbol cannot be found.
QFunctionPointer Resolve(const QString &name, const char *symbol);

} // namespace PluginLibrary
