#pragma once

// Pictures and files attached to tasks, projects, sales documents ("beleg") and repair orders
// ("werkstatt"): checked, then stored under the server's own number and listed with the record
// they belong to. Pictures go to the file store's pictures (bilder), where the file service
// serves them by their number. A sent file name is kept only as the label the lists show,
// reduced to its base name; it never names anything on the server.

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace RecordFiles {

constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

struct Upload
{
    const char *art; // "aufgabe", "projekt", "beleg" or "werkstatt"
    qint64 recordnr;
    QVariant katnr; // null when none
    QString dateiname;
    QString bezeichnung;
    QString info;
};

// The JPEG in MIME Base64 (line breaks allowed, nothing else), refused with a German message
// when it is no strict Base64, no readable JPEG or larger than kMaxBytes. Returns the picture's
// number in the file store. Runs inside the caller's transaction.
qint64 StoreJpeg(Database &db, const Upload &upload, const QString &base64);

// Any file as bytes (empty and larger than kMaxBytes refused with a German message). The
// extension comes from the safe base name of the sent name. Returns the file's number.
qint64 StoreFile(Database &db, const Upload &upload, const QByteArray &bytes);

// The upload methods a record's server class offers, the same for every kind of record:
// UploadEingebundeneDokument (the picture in a payload {"data": ...} with a category) and
// UploadImage (the picture as an image object with a label and a note). `idParam` names the
// record's number; `require` refuses a record that does not exist.
struct Kind
{
    const char *art;
    const char *idParam;
    void (*require)(ServerCall &, qint64);
};
void RegisterUploads(MethodRegistry &registry, const char *serverClass, const Kind &kind);

// The "data" member of an image payload ({"data": "<Base64>"}); empty for {} or null.
QString PayloadData(const QByteArray &json);

// The files of a record: "nr", "Extensions", "dateiname", "bezeichnung".
TableResult List(Database &db, const char *art, qint64 recordnr);

void DeleteAll(Database &db, const char *art, qint64 recordnr);

} // namespace RecordFiles
