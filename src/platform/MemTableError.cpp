/*
 * Builds the error texts once, at construction, so later reads only return stored text.
 */
#include "platform/MemTableError.h"

// fmessage is declared first, so futf8 converts the member and not the moved-from parameter.
EMemTableError::EMemTableError(QString message)
    : fmessage(std::move(message))
    , futf8(fmessage.toUtf8())
{}

namespace {
QString FieldNotFoundText(const QString &tableName, const QString &fieldName)
{
    const QString text = QStringLiteral("Feld \"%1\" nicht gefunden").arg(fieldName);
    return tableName.isEmpty() ? text : tableName + QStringLiteral(": ") + text;
}
} // namespace

EFieldNotFound::EFieldNotFound(const QString &tableName, const QString &fieldName)
    : EMemTableError(FieldNotFoundText(tableName, fieldName))
    , ffieldName(fieldName)
{}
