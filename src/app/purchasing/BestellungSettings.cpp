/*
 * Both store functions open a short-lived TSettingsDM over the same table description, so reads
 * and writes agree on column names, types and defaults. A store that throws never reaches the
 * caller as an Exception: Value answers with the described default and SetValue with false.
 * GlobalFlag leaves the database alone and asks the screen host.
 */
#include "app/purchasing/BestellungSettings.h"

#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "services/GlobalProperties.h"
#include "services/SettingsDM.h"

namespace BestellungSettings {

namespace {

TSettingsTable Table()
{
    return {QStringLiteral("bestellungsettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QLatin1String(kEditMenge), QStringLiteral("bit"), false},
             {QLatin1String(kViewMode), QStringLiteral("integer"), 0},
             {QLatin1String(kShowInfoPnl), QStringLiteral("boolean"), false},
             {QLatin1String(kUseBVBR), QStringLiteral("boolean"), false}}};
}

} // namespace

QVariant Value(const char *column)
{
    try {
        TSettingsDM store(Table());
        return store.Value(QLatin1String(column));
    } catch (const Exception &) {
        // A column name that is not in the description ends in an invalid QVariant, which converts
        // to false or 0.
        for (const TSettingColumn &c : Table().Columns)
            if (c.Name == QLatin1String(column))
                return c.Default;
        return {};
    }
}

bool SetValue(const char *column, const QVariant &value)
{
    try {
        TSettingsDM store(Table());
        store.SetValue(QLatin1String(column), value);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace BestellungSettings

bool BestellungSettings::GlobalFlag(IScreenHost &host, const char *key)
{
    // Just the missing property counts as off; any other exception passes on to the caller.
    try {
        return host.GetGlobalProperty(QLatin1String(key)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
        return false;
    }
}
