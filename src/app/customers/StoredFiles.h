#pragma once

#include <QByteArray>
#include <QString>

class TVelkoraFr;

// Files the server stores for records, fetched by their id.
namespace StoredFiles {

// The file's bytes (TFileMethodsDM.GetFile, Base64 on the wire). Worker thread only.
QByteArray GetFileStream(const QString &fileID);

// Fetches the PDF with this id into the viewer's cache folder and opens it in the PDF viewer.
// The id names a local file, so only digits are taken; the file is written beside and renamed
// when complete. A failure is shown by the screen.
void DownloadOpenPDF(TVelkoraFr &screen, const QString &fileID);

} // namespace StoredFiles
