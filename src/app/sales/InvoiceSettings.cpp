#include "app/sales/InvoiceSettings.h"

#include "framework/Exception.h"
#include "services/SettingsDM.h"

namespace InvoiceSettings {

namespace {

TSettingsTable BelegSettingsTable()
{
    const QString bit = QStringLiteral("bit");
    return {QStringLiteral("belegsettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QStringLiteral("gesamtvisible"), bit, true},
             {QStringLiteral("rohdbvisible"), bit, true},
             {QLatin1String(kEditPosition), bit, false},
             {QLatin1String(kEditMenge), bit, false},
             {QStringLiteral("stdzahlbednr"), QStringLiteral("integer"), 0},
             {QStringLiteral("stdzahlbed"), QStringLiteral("string"), QString()},
             {QLatin1String(kScanModeActive), bit, false}}};
}

// Opens the store (which reads the row) for one read or write; its connection goes with it.
template<class Fn>
bool WithStore(Fn fn)
{
    try {
        TSettingsDM store(BelegSettingsTable());
        fn(store);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

bool Value(const char *column)
{
    bool value = false;
    WithStore([&](TSettingsDM &store) { value = store.Value(QLatin1String(column)).toBool(); });
    return value;
}

bool SetValue(const char *column, bool value)
{
    return WithStore([&](TSettingsDM &store) { store.SetValue(QLatin1String(column), value); });
}

} // namespace InvoiceSettings
