/*
 * Looks up session values by exact key, raising an exception that names a missing one, and derives
 * the webshop number from its setting.
 */
#include "services/GlobalProperties.h"

EGlobalPropertyNotFound::EGlobalPropertyNotFound(const QString &key)
    : Exception(QStringLiteral("Globale Eigenschaft \"%1\" ist nicht gesetzt.").arg(key))
{}

QVariant TGlobalProperties::Get(const QString &key) const
{
    const auto it = fvalues.constFind(key);
    if (it == fvalues.constEnd())
        throw EGlobalPropertyNotFound(key);
    return it.value();
}

int TGlobalProperties::WebshopFromSetting(const QString &setting)
{
    bool ok = false;
    // "12" gives 12; an empty text or "12a" clears ok and gives 0.
    const int value = setting.toInt(&ok);
    return ok ? value : 0;
}
