#include "core/CallInputs.h"

#include <QJsonArray>
#include <QJsonDocument>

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

} // namespace Support
