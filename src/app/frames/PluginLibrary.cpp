/*
 * Finds shared libraries by name, loads each on first use and hands out the addresses of their
 * functions. Resolve keeps the loaded libraries in a map that lasts for the whole run and walks
 * SearchFolders only for a name not yet in it.
 */
#include "app/frames/PluginLibrary.h"

#include "framework/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>

namespace PluginLibrary {

QStringList SearchFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // For a program in /opt/app/bin the second folder becomes /opt/app/lib/velkoramobile.
    QStringList folders{programFolder,
                        QDir::cleanPath(programFolder + QStringLiteral("/../lib/velkoramobile"))};
#ifdef VELKORA_PLUGIN_BUILD_DIR
    folders << QStringLiteral(VELKORA_PLUGIN_BUILD_DIR);
#endif
    // Keeps the first of equal entries, so the search order stays as built.
    folders.removeDuplicates();
    return folders;
}

QFunctionPointer Resolve(const QString &name, const char *symbol)
{
    // Loaded libraries are kept for the run: code and objects of them may live until the end.
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        const QString fileName = QStringLiteral("lib%1.so").arg(name);
        QString path;
        for (const QString &folder : SearchFolders()) {
            const QFileInfo candidate(QDir(folder).filePath(fileName));
            // The first folder that has the file decides; if that file fails to load, later
            // folders are not tried.
            if (candidate.isFile()) {
                path = candidate.absoluteFilePath();
                break;
            }
        }
        if (path.isEmpty())
            throw Exception(QStringLiteral("Die Programmbibliothek \"%1\" fehlt (gesucht in %2).")
                                    .arg(fileName, SearchFolders().join(QStringLiteral(", "))));
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load())
            throw Exception(QStringLiteral("Die Programmbibliothek \"%1\" kann nicht geladen "
                                           "werden: %2")
                                    .arg(path, library->errorString()));
        // Stored only after a successful load, so a failed attempt is not remembered and the next
        // call searches again.
        found = loaded.emplace(name, std::move(library)).first;
    }
    // Looked up on each call, so one library can serve several symbols.
    QFunctionPointer function = found->second->resolve(symbol);
    if (!function)
        throw Exception(QStringLiteral("Die Programmbibliothek \"%1\" hat keinen Einstieg \"%2\".")
                                .arg(found->second->fileName(), QString::fromLatin1(symbol)));
    return function;
}

} // namespace PluginLibrary
