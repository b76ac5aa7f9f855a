#include "app/sales/InvoiceSettings.h"

#include "framework/Exception.h"
#include "services/SettingsDM.h"

#include <QSqlDatabase>

#include <memory>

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

// Opens the store for one read or write and closes its connection afterwards.
template<class Fn>
bool WithStore(Fn fn)
{
    QString connection;
    bool ok = false;
    try {
        auto store = std::make_unique<TSettingsDM>(BelegSettingsTable());
        connection = store->Connection().connectionName();
        fn(*store);
        ok = true;
    } catch (const Exception &) {
        ok = false;
    }
    if (!connection.isEmpty())
        QSqlDatabase::removeDatabase(connection);
    return ok;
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
