/*
 * Builds the error text, either taken as given or composed from class, member and detail.
 */
#include "framework/ConversionError.h"

EConversionError::EConversionError(const QString &message)
    : Exception(message)
{}

// An empty member selects the shorter text without the field part, but is still stored.
EConversionError::EConversionError(const QString &classname, const QString &member,
                                   const QString &detail)
    : Exception(
            member.isEmpty()
                    ? QStringLiteral("JSON-Konvertierungsfehler bei %1: %2").arg(classname, detail)
                    : QStringLiteral("JSON-Konvertierungsfehler bei %1, Feld \"%2\": %3")
                              .arg(classname, member, detail))
    , fclassname(classname)
    , fmember(member)
{}
