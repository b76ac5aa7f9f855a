/*
 * Pulls an error text out of a server response: markup is passed through whole, otherwise the
 * top-level JSON member "error" is rendered as text whatever its type.
 */
#include "framework/HelperJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

namespace THelperJson {

bool TryGetErrorText(const QString &response, QString &text)
{
    text.clear();
    // Only the very first character decides, so markup behind a leading blank goes to the JSON
    // parser and is refused there.
    if (response.startsWith(QLatin1Char('<'))) {
        text = response;
        return true;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    const auto it = object.constFind(QLatin1String("error"));
    if (it == object.constEnd())
        return false;
    const QJsonValue value = it.value();
    // The result true only says that the member exists: an empty string gives true with an empty
    // text. {"error":404} gives "404", and an object or array is handed back as compact JSON.
    switch (value.type()) {
    case QJsonValue::String:
        text = value.toString();
        break;
    case QJsonValue::Double:
        text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QJsonValue::Bool:
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Null:
        text = QStringLiteral("null");
        break;
    case QJsonValue::Object:
        text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Array:
        text = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Undefined:
        break;
    }
    return true;
}

} // namespace THelperJson
