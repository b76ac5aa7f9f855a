#include "core/CallInputs.h"

#include "core/ByteBudget.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace Support {

namespace {

QJsonArray Values(const ServerCall &c, const char *name)
{
    return Fields(c, name).value(QStringLiteral("Values")).toArray();
}

} // namespace

QJsonObject Fields(const QByteArray &json, const char *parameter)
{
    if (json.isEmpty() || json == "null")
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || !doc.object().value(QStringLiteral("fields")).isObject())
        throw ServerError(500, QStringLiteral("Parameter %1 ist kein gültiges Objekt")
                                       .arg(QLatin1String(parameter)));
    return doc.object().value(QStringLiteral("fields")).toObject();
}

QJsonObject Fields(const ServerCall &c, const char *name)
{
    return Fields(c.Json(name), name);
}

std::vector<int> IntList(const ServerCall &c, const char *name)
{
    std::vector<int> out;
    for (const QJsonValue v : Values(c, name))
        out.push_back(v.toInt());
    return out;
}

QByteArray IntListJson(const ServerCall &c, const char *name)
{
    QJsonArray out;
    for (const QJsonValue v : Values(c, name))
        out.append(v.toInt());
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QByteArray StrListJson(const ServerCall &c, const char *name)
{
    QJsonArray out;
    for (const QJsonValue v : Values(c, name))
        out.append(v.toString());
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

std::optional<int> NullableInt(const ServerCall &c, const char *name)
{
    const QJsonObject f = Fields(c, name);
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return std::nullopt;
    return f.value(QStringLiteral("fvalue")).toInt();
}

QByteArray StreamText(const ServerCall &c, const char *name)
{
    const QByteArray json = c.Json(name);
    if (json.isEmpty() || json == "null")
        return {};
    // Kept per thread like the body's minifier: a parser sized for a photo is reused by the next
    // one instead of being allocated afresh; grown past 1 MB it is given back.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::object fields;
    const simdjson::error_code error = parser.parse(json.constData(), size_t(json.size()))
                                               .get_object()["fields"]
                                               .get_object()
                                               .get(fields);
    if (error != simdjson::SUCCESS)
        throw ServerError(
                500,
                QStringLiteral("Parameter %1 ist kein gültiges Objekt").arg(QLatin1String(name)));
    std::string_view text;
    QByteArray out;
    if (fields["fdata"].get_string().get(text) == simdjson::SUCCESS)
        out = QByteArray(text.data(), qsizetype(text.size()));
    if (parser.capacity() > 1024 * 1024)
        parser = simdjson::dom::parser();
    return out;
}

namespace {
// A photo from a device camera is a few megabytes; the bounds keep an upload from filling the
// store or making the server decode a picture of any size.
constexpr qsizetype kMaxUploadBytes = 10 * 1024 * 1024;
// The app fits camera and library photos into 10240 x 10240, so a side may be that long; the
// points of one picture stay within 8192 x 8192, which bounds what decoding it takes.
constexpr int kMaxUploadSide = 10240;
constexpr qint64 kMaxUploadPoints = qint64(8192) * 8192;
} // namespace

UploadedPicture PictureUpload(const QByteArray &text)
{
    if (text.size() > kMaxUploadBytes / 3 * 4 + 4)
        throw ServerError(500, QStringLiteral("Das Bild ist zu groß (höchstens %1 MB)")
                                       .arg(kMaxUploadBytes / (1024 * 1024)));
    const auto decoded
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    UploadedPicture picture{decoded.decoded, {}, {}};
    if (!decoded || picture.bytes.isEmpty())
        throw ServerError(500, QStringLiteral("Das Bild ist kein gültiger Base64-Text"));
    if (picture.bytes.size() > kMaxUploadBytes)
        throw ServerError(500, QStringLiteral("Das Bild ist zu groß (höchstens %1 MB)")
                                       .arg(kMaxUploadBytes / (1024 * 1024)));
    picture.base64 = text.size() % 4 == 0 ? text : picture.bytes.toBase64();
    const ServerError unreadable(500, QStringLiteral("Die Daten sind kein lesbares Bild"));
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > kMaxUploadSide || size.height() > kMaxUploadSide)
        throw ServerError(500, QStringLiteral("Das Bild ist zu groß (höchstens %1 x %1 Bildpunkte)")
                                       .arg(kMaxUploadSide));
    if (qint64(size.width()) * size.height() > kMaxUploadPoints)
        throw ServerError(500,
                          QStringLiteral("Das Bild ist zu groß (höchstens %1 Millionen Bildpunkte)")
                                  .arg(kMaxUploadPoints / 1000000));
    QSize decodedSize = size;
    if (reader.format() == "jpeg" && size.isValid()) {
        // The JPEG decoder fills a cut-off picture with grey and only warns, so a photo that
        // lost its end on the way would be stored as if whole; its end marker tells.
        if (!picture.bytes.endsWith("\xFF\xD9"))
            throw unreadable;
        // Decoded at an eighth of its size, a JPEG still has every coded byte read, so damaged
        // data is refused as by a full decode, in a fraction of the time and memory.
        decodedSize = QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8));
        reader.setScaledSize(decodedSize);
    }
    // A decoded picture takes four bytes a point: eight uploads of 4000 x 4000 points at once
    // would take half a gigabyte. Decoding waits for its share of the budget.
    size_t share = size_t(std::max(decodedSize.width(), 1))
                   * size_t(std::max(decodedSize.height(), 1)) * 4;
    if (!PictureDecodeBudget().Take(share, std::chrono::seconds(30)))
        throw ServerError(503, QString::fromUtf8(kBusyText));
    const BudgetShare decoding(PictureDecodeBudget(), share);
    if (reader.read().isNull())
        throw unreadable;
    picture.size = size;
    return picture;
}

QString SafeBaseName(const QString &name)
{
    QString base = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    base.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f<>:\"|?*]")));
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.isEmpty())
        throw ServerError(500, QStringLiteral("Ungültiger Dateiname \"%1\"").arg(name));
    return base.left(200);
}

void SentTable::Require(std::initializer_list<const char *> required) const
{
    for (const char *name : required)
        if (!Has(QLatin1String(name)))
            throw ServerError(500, QStringLiteral("Der Datensatz hat keine Spalte \"%1\"")
                                           .arg(QLatin1String(name)));
}

SentTable ReadSentTable(const QByteArray &json, const char *parameter)
{
    const ServerError bad(500, QStringLiteral("Der Parameter %1 ist kein gültiger Datensatz")
                                       .arg(QLatin1String(parameter)));
    const QJsonObject obj = QJsonDocument::fromJson(json).object();
    if (!obj.value(QStringLiteral("table")).isArray())
        throw bad;
    SentTable t;
    bool first = true;
    for (const QJsonValue &meta : obj.value(QStringLiteral("table")).toArray()) {
        const QString name = meta.toArray().at(0).toString();
        const QJsonValue column = obj.value(name);
        const QJsonArray values = column.toArray();
        if (name.isEmpty() || !column.isArray() || t.columns.contains(name.toLower())
            || (!first && values.size() != t.rows))
            throw bad;
        t.columns.insert(name.toLower(), values);
        t.names << name;
        t.rows = values.size();
        first = false;
    }
    return t;
}

} // namespace Support
