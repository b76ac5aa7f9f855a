/*
 * Fetches stored files by id and opens PDFs from a local copy. DownloadOpenPDF settles the target
 * path first, then downloads and writes on the worker, and opens the file back in the screen's
 * callback.
 */
#include "app/customers/StoredFiles.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "app/customers/FileViewFr.h"
#include "app/customers/FileViewRules.h"
#include "framework/Exception.h"

#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <memory>

namespace StoredFiles {

namespace {

// Carries the path from the worker step to the callback.
struct TDownloadedPdf
{
    QString path;
};

} // namespace

QByteArray GetFileStream(const QString &fileID)
{
    return QByteArray::fromBase64(
            CurrentClientModule2().GetFileMethodsDMClient()->GetFile(fileID).toLatin1());
}

void DownloadOpenPDF(TVelkoraFr &screen, const QString &fileID)
{
    const std::optional<QString> path
            = FileViewRules::CachePath(TFileViewFr::LocalFolder(), fileID, QStringLiteral(".pdf"));
    // An id that yields no path ends here, before the server is asked.
    if (!path) {
        screen.ShowError(
                QStringLiteral("Die Datei \"%1.pdf\" kann nicht angezeigt werden.").arg(fileID));
        return;
    }
    const QString target = *path;
    QPointer<TVelkoraFr> self(&screen);
    screen.Call<TDownloadedPdf>(
            [fileID, target](int) {
                const QByteArray data = GetFileStream(fileID);
                // Leaving without commit discards the partial data, so an earlier copy under this
                // name survives a failed write.
                QSaveFile file(target);
                if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
                    || !file.commit())
                    throw Exception(
                            QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.")
                                    .arg(QFileInfo(target).fileName()));
                auto done = std::make_unique<TDownloadedPdf>();
                done->path = target;
                return done;
            },
            [self](TDownloadedPdf *done) {
                // The screen may be gone by now; the file then stays in the folder unopened.
                if (self && done)
                    self->OpenLocalFile(done->path);
            },
            QStringLiteral("DownloadOpenPDF"));
}

} // namespace StoredFiles
