#include "staff/RecordFiles.h"

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "core/Tables.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace RecordFiles {

using namespace Decl;

qint64 StoreJpeg(Database &db, const Upload &upload, const QString &base64)
{
    QByteArray text = base64.toLatin1();
    text.replace("\r", "").replace("\n", "");
    if (text.size() > (kMaxBytes / 3 + 1) * 4)
        throw Support::Refusal(QStringLiteral("Das Bild ist größer als 10 MB."));
    const auto decoded
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || base64.toLatin1() != base64.toUtf8())
        throw Support::Refusal(QStringLiteral("Die Bilddaten sind kein gültiges Base64."));
    const QByteArray &bytes = *decoded;
    if (bytes.size() > kMaxBytes)
        throw Support::Refusal(QStringLiteral("Das Bild ist größer als 10 MB."));
    if (!bytes.startsWith("\xFF\xD8\xFF"))
        throw Support::Refusal(QStringLiteral("Die Datei ist kein JPEG-Bild."));
    return db.Exec("INSERT INTO eingebundene_dokumente (art, recordnr, katnr, dateiname, "
                   "bezeichnung, info, extension, data, anlagedatum) "
                   "VALUES (?, ?, ?, ?, ?, ?, 'jpg', ?, ?)",
                   {QString::fromLatin1(upload.art), upload.recordnr, upload.katnr,
                    upload.dateiname.trimmed().isEmpty() ? QStringLiteral("bild.jpg")
                                                         : Support::SafeBaseName(upload.dateiname),
                    upload.bezeichnung, upload.info, QString::fromLatin1(bytes.toBase64()),
                    Support::NowDay()});
}

qint64 StoreFile(Database &db, const Upload &upload, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        throw Support::Refusal(QStringLiteral("Die Datei ist leer."));
    if (bytes.size() > kMaxBytes)
        throw Support::Refusal(QStringLiteral("Die Datei ist größer als 10 MB."));
    const QString name = Support::SafeBaseName(upload.dateiname);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (extension.size() > 10 || std::any_of(extension.begin(), extension.end(), [](QChar ch) {
            return !ch.isLetterOrNumber();
        }))
        extension.clear();
    return db.Exec("INSERT INTO eingebundene_dokumente (art, recordnr, katnr, dateiname, "
                   "bezeichnung, info, extension, data, anlagedatum) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {QString::fromLatin1(upload.art), upload.recordnr, upload.katnr, name,
                    upload.bezeichnung, upload.info, extension,
                    QString::fromLatin1(bytes.toBase64()), Support::NowDay()});
}

QString PayloadData(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (json.trimmed() == "null" || json.trimmed().isEmpty())
        return {};
    if (!doc.isObject())
        throw Support::Refusal(QStringLiteral("Die Bilddaten sind kein JSON-Objekt."));
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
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
    db.Exec("DELETE FROM eingebundene_dokumente WHERE art = ? AND recordnr = ?",
            {QString::fromLatin1(art), recordnr});
}

} // namespace RecordFiles
