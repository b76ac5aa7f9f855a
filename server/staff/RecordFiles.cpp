/*
 * Stores, lists and deletes the files attached to a record, which is identified by its kind (art)
 * and number together. A picture is split in two under one number: its bytes in bilder and its
 * description in eingebundene_dokumente, with data left null. Any other file keeps its bytes in
 * the data column of its description row, and DeleteAll tells the two apart by that null. The
 * upload handlers check the record, take the Base64 text from the payload and then run StoreJpeg
 * in a transaction, which must also cover the choice of number.
 */
#include "staff/RecordFiles.h"

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "core/Tables.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace RecordFiles {

using namespace Decl;

namespace {

// Pictures and other files share one row of numbers: a picture's number is its number in the
// file store, another file takes the next one free in both.
qint64 NextNumber(Database &db)
{
    // The highest number in either table plus one: 12 and 15 give 16, two empty tables give 1. The
    // coalesce is needed because SQLite's max of several values is NULL as soon as one is. Nothing
    // reserves the number, so the insert must follow in the same transaction.
    return db
            .QueryOne("SELECT max(coalesce((SELECT max(bildnr) FROM bilder), 0), "
                      "coalesce((SELECT max(nr) FROM eingebundene_dokumente), 0)) + 1")
            ->at(0)
            .toLongLong();
}

} // namespace

qint64 StoreJpeg(Database &db, const Upload &upload, const QString &base64)
{
    QByteArray text = base64.toLatin1();
    text.replace("\r", "").replace("\n", "");
    // Turns away oversized text before it is decoded. Four characters carry three bytes, so the
    // limit is 13981016 characters; those can still hold 10485762 bytes, two too many, which is
    // why the decoded size is tested again.
    if (text.size() > (kMaxBytes / 3 + 1) * 4)
        throw Support::Refusal(QStringLiteral("Das Bild ist größer als 10 MB."));
    const auto decoded
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // The two encodings agree only for pure ASCII, so this catches characters that toLatin1 would
    // have altered before decoding.
    if (!decoded || base64.toLatin1() != base64.toUtf8())
        throw Support::Refusal(QStringLiteral("Die Bilddaten sind kein gültiges Base64."));
    const QByteArray &bytes = *decoded;
    if (bytes.size() > kMaxBytes)
        throw Support::Refusal(QStringLiteral("Das Bild ist größer als 10 MB."));
    // Empty data decodes without error and is refused here, which is how an upload without a
    // picture ends.
    if (!bytes.startsWith("\xFF\xD8\xFF"))
        throw Support::Refusal(QStringLiteral("Die Datei ist kein JPEG-Bild."));
    // QBuffer takes a pointer to a modifiable array, hence the copy of the const bytes.
    QByteArray reading = bytes;
    QBuffer buffer(&reading);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer, "jpeg").size();
    if (!size.isValid())
        throw Support::Refusal(QStringLiteral("Die Datei ist kein lesbares JPEG-Bild."));
    const qint64 bildnr = NextNumber(db);
    // Encoded anew, so the stored text is free of the line breaks the sender may have used.
    db.Exec("INSERT INTO bilder (bildnr, data, breite, hoehe) VALUES (?, ?, ?, ?)",
            {bildnr, QString::fromLatin1(bytes.toBase64()), size.width(), size.height()});
    // Leaves out the data column on purpose of the split storage: its null marks the row as a
    // picture for DeleteAll.
    db.Exec("INSERT INTO eingebundene_dokumente (nr, art, recordnr, katnr, dateiname, "
            "bezeichnung, info, extension, anlagedatum) VALUES (?, ?, ?, ?, ?, ?, ?, 'jpg', ?)",
            {bildnr, QString::fromLatin1(upload.art), upload.recordnr, upload.katnr,
             upload.dateiname.trimmed().isEmpty() ? QStringLiteral("bild.jpg")
                                                  : Support::SafeBaseName(upload.dateiname),
             upload.bezeichnung, upload.info, Support::NowDay()});
    return bildnr;
}

qint64 StoreFile(Database &db, const Upload &upload, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        throw Support::Refusal(QStringLiteral("Die Datei ist leer."));
    if (bytes.size() > kMaxBytes)
        throw Support::Refusal(QStringLiteral("Die Datei ist größer als 10 MB."));
    const QString name = Support::SafeBaseName(upload.dateiname);
    // A leading dot starts no extension: ".profile" has none, while "Plan.PDF" gives "pdf" and
    // "a.tar.gz" gives "gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    // An overlong or odd ending is dropped from the extension only; the file is still stored and
    // keeps its full name.
    if (extension.size() > 10 || std::any_of(extension.begin(), extension.end(), [](QChar ch) {
            return !ch.isLetterOrNumber();
        }))
        extension.clear();
    const qint64 nr = NextNumber(db);
    db.Exec("INSERT INTO eingebundene_dokumente (nr, art, recordnr, katnr, dateiname, "
            "bezeichnung, info, extension, data, anlagedatum) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {nr, QString::fromLatin1(upload.art), upload.recordnr, upload.katnr, name,
             upload.bezeichnung, upload.info, extension, QString::fromLatin1(bytes.toBase64()),
             Support::NowDay()});
    return nr;
}

QString PayloadData(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Tested before isObject, because neither null nor empty input parses to an object and both
    // would be refused instead of counting as no data.
    if (json.trimmed() == "null" || json.trimmed().isEmpty())
        return {};
    if (!doc.isObject())
        throw Support::Refusal(QStringLiteral("Die Bilddaten sind kein JSON-Objekt."));
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
    // A missing member passes and becomes an empty string; a number or a list is refused.
    if (!data.isUndefined() && !data.isString())
        throw Support::Refusal(QStringLiteral("Die Bilddaten sind kein gültiges Base64."));
    return data.toString();
}

TableResult List(Database &db, const char *art, qint64 recordnr)
{
    return Support::All(db,
                        "SELECT nr, extension, dateiname, bezeichnung FROM eingebundene_dokumente "
                        "WHERE art = ? AND recordnr = ? ORDER BY nr",
                        {QString::fromLatin1(art), recordnr},
                        Support::Columns({{"nr", Int},
                                          {"Extensions", Text},
                                          {"dateiname", Text},
                                          {"bezeichnung", Text}}));
}

void DeleteAll(Database &db, const char *art, qint64 recordnr)
{
    // The links first: they refer to the pictures.
    const auto pictures = db.Query("DELETE FROM eingebundene_dokumente WHERE art = ? AND "
                                   "recordnr = ? RETURNING nr, data IS NULL",
                                   {QString::fromLatin1(art), recordnr});
    for (const Database::Row &row : pictures)
        if (row.at(1).toBool()) // a picture, kept in the file store
            db.Exec("DELETE FROM bilder WHERE bildnr = ?", {row.at(0)});
}

// The handlers hold `kind` by reference, so the caller must pass an object that outlives the
// registry.
void RegisterUploads(MethodRegistry &r, const char *cls, const Kind &kind)
{
    r.Add({cls,
           "UploadEingebundeneDokument",
           {{kind.idParam, In, Int},
            {"katnr", In, Int},
            {"dateiname", In, Text},
            {"bezeichnung", In, Text},
            {"jsondata", In, Json},
            {"", Ret, Int}},
           Access::User,
           [&kind](ServerCall &c) {
               const qint64 nr = c.Int(kind.idParam);
               kind.require(c, nr);
               const QString data = PayloadData(c.Json("jsondata"));
               // Number, picture row and description row are written in one transaction, so no
               // picture is left without its description.
               c.Set("", InTransaction(c.Db(), [&] {
                         return StoreJpeg(c.Db(),
                                          {kind.art,
                                           nr,
                                           c.Int("katnr"),
                                           c.Text("dateiname"),
                                           c.Text("bezeichnung"),
                                           {}},
                                          data);
                     }));
           }});
    r.Add({cls,
           "UploadImage",
           {{kind.idParam, In, Int},
            {"dateiname", In, Text},
            {"bezeichnung", In, Text},
            {"info", In, Text},
            {"data", In, Json},
            {"", Ret, Int}},
           Access::User,
           [&kind](ServerCall &c) {
               const qint64 nr = c.Int(kind.idParam);
               kind.require(c, nr);
               // A missing or non-text "fdata" becomes an empty string, which StoreJpeg refuses.
               const QString data
                       = Support::Fields(c, "data").value(QStringLiteral("fdata")).toString();
               c.Set("", InTransaction(c.Db(), [&] {
                         return StoreJpeg(c.Db(),
                                          {kind.art,
                                           nr,
                                           {},
                                           c.Text("dateiname"),
                                           c.Text("bezeichnung"),
                                           c.Text("info")},
                                          data);
                     }));
           }});
}

} // namespace RecordFiles
