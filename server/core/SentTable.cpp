/*
 * Turns a table sent as JSON into columns found by name. ReadSentTable checks the shape and throws
 * on a mismatch; At then reads single cells, and Require refuses a table lacking a needed column.
 */
#include "core/SentTable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Support {

QJsonValue SentTable::At(const char *name, qsizetype i) const
{
    // Keys are stored in lower case, so case does not matter; an unknown column or a row past the
    // end gives null.
    const auto it = columns.find(QString::fromUtf8(name).toLower());
    return it == columns.end() || i >= it->size() ? QJsonValue() : it->at(i);
}

void SentTable::Require(std::initializer_list<const char *> names) const
{
    for (const char *name : names)
        if (!Has(name))
            throw ServerError(500, QStringLiteral("Der Datensatz hat keine Spalte \"%1\"")
                                           .arg(QString::fromUtf8(name)));
}

SentTable ReadSentTable(const QByteArray &json, const char *parameter)
{
    const ServerError bad(500, QStringLiteral("Der Parameter %1 ist kein gültiger Datensatz")
                                       .arg(QLatin1String(parameter)));
    // Unparsable JSON becomes an empty object and so fails the next check.
    const QJsonObject obj = QJsonDocument::fromJson(json).object();
    if (!obj.value(QStringLiteral("table")).isArray())
        throw bad;
    SentTable t;
    bool first = true;
    for (const QJsonValue &meta : obj.value(QStringLiteral("table")).toArray()) {
        const QString name = meta.toArray().at(0).toString();
        const QJsonArray values = obj.value(name).toArray();
        // The first column sets the row count: after one with 3 values, one with 2 is refused, and
        // a missing array counts as 0.
        if (name.isEmpty() || (!first && values.size() != t.rows))
            throw bad;
        t.columns.insert(name.toLower(), values);
        t.rows = values.size();
        first = false;
    }
    return t;
}

ServerError Refusal(const QString &text)
{
    // The marker the client's caller looks for in a server's message.
    static const QString kMarker = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");
    return ServerError(500, kMarker + text);
}

} // namespace Support
