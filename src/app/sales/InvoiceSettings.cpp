/*
 * Keeps the document settings in a local table and serves them from one object held in memory.
 * Reads and writes open a store that lasts for that one piece of work. The free functions work on
 * the table by column name and turn a failure into false, while the object's setters let it reach
 * the caller. After a write through SetValue the object, if it exists, is reloaded so that both
 * ways give the same values.
 */
#include "app/sales/InvoiceSettings.h"

#include "app/sales/InvoiceSettingsDM.h"
#include "framework/Exception.h"
#include "services/SettingsDM.h"

#include <QVariant>

namespace {

// The last value in each column is the default it starts with. The names must agree with the
// column names that Reload and the setters write out as text.
TSettingsTable BelegSettingsTable()
{
    const QString bit = QStringLiteral("bit");
    return {QStringLiteral("belegsettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QStringLiteral("gesamtvisible"), bit, true},
             {QStringLiteral("rohdbvisible"), bit, true},
             {QLatin1String(InvoiceSettings::kEditPosition), bit, false},
             {QLatin1String(InvoiceSettings::kEditMenge), bit, false},
             {QStringLiteral("stdzahlbednr"), QStringLiteral("integer"), 0},
             {QStringLiteral("stdzahlbed"), QStringLiteral("string"), QString()},
             {QLatin1String(InvoiceSettings::kScanModeActive), bit, false}}};
}

// Opens the store (which reads the row) for one read or write; its connection goes with it.
template<class Fn>
bool WithStore(Fn fn)
{
    // Opening the store can fail as well as using it, so both stand inside the try. Other
    // exception types pass through.
    try {
        TSettingsDM store(BelegSettingsTable());
        fn(store);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

std::unique_ptr<TInvoiceSettingsDM> gInvoiceSettings;

} // namespace

namespace InvoiceSettings {

bool Value(const char *column)
{
    // Stays false when the store fails, so the caller cannot tell a failure from a switch that is
    // off.
    bool value = false;
    WithStore([&](TSettingsDM &store) { value = store.Value(QLatin1String(column)).toBool(); });
    return value;
}

bool SetValue(const char *column, bool value)
{
    // The result tells whether the write succeeded; the reload below runs either way.
    const bool stored
            = WithStore([&](TSettingsDM &store) { store.SetValue(QLatin1String(column), value); });
    // The program's store serves the new value from now on.
    if (gInvoiceSettings)
        gInvoiceSettings->Reload();
    return stored;
}

} // namespace InvoiceSettings

TInvoiceSettingsDM::TInvoiceSettingsDM()
{
    Reload();
}

TInvoiceSettingsDM::~TInvoiceSettingsDM() = default;

void TInvoiceSettingsDM::Reload()
{
    // The result is ignored on purpose of use at construction: if the store cannot be opened, the
    // lambda does not run and the fields keep the values they had.
    WithStore([this](TSettingsDM &store) {
        // An empty table gives the store's defaults: margins shown, every other switch off.
        FRohDBVisible = store.Value(QStringLiteral("rohdbvisible")).toBool();
        FEditPosition = store.Value(QStringLiteral("editpos")).toBool();
        FEditMenge = store.Value(QStringLiteral("editmenge")).toBool();
        FStdZahlBed.SetZahlBed(store.Value(QStringLiteral("stdzahlbednr")).toInt(),
                               store.Value(QStringLiteral("stdzahlbed")).toString());
        FScanModeActive = store.Value(QStringLiteral("scanmodeactive")).toBool();
    });
}

void TInvoiceSettingsDM::Store(const QString &column, const QVariant &value)
{
    // A failure of the local database reaches the caller.
    TSettingsDM store(BelegSettingsTable());
    store.SetValue(column, value);
}

void TInvoiceSettingsDM::SetRohDBVisible(bool AValue)
{
    // The field changes first, so the new value holds in memory even when Store throws. The other
    // setters follow the same order.
    FRohDBVisible = AValue;
    Store(QStringLiteral("rohdbvisible"), AValue);
}

void TInvoiceSettingsDM::SetEditPosition(bool AValue)
{
    FEditPosition = AValue;
    Store(QStringLiteral("editpos"), AValue);
}

void TInvoiceSettingsDM::SetEditMenge(bool AValue)
{
    FEditMenge = AValue;
    Store(QStringLiteral("editmenge"), AValue);
}

void TInvoiceSettingsDM::SetScanModeActive(bool Value)
{
    FScanModeActive = Value;
    Store(QStringLiteral("scanmodeactive"), Value);
}

void TInvoiceSettingsDM::SetStdZahlBed(int ANr, const QString &AName)
{
    FStdZahlBed.SetZahlBed(ANr, AName);
    // One store serves both writes, since number and name belong together; if the first throws,
    // the name is not written.
    TSettingsDM store(BelegSettingsTable());
    store.SetValue(QStringLiteral("stdzahlbednr"), ANr);
    store.SetValue(QStringLiteral("stdzahlbed"), AName);
}

TInvoiceSettingsDM &InvoiceSettingsDM()
{
    // Created, and so read from the table, on the first call. Later reloads change the same
    // object, so a reference handed out earlier stays valid.
    if (!gInvoiceSettings)
        gInvoiceSettings = std::make_unique<TInvoiceSettingsDM>();
    return *gInvoiceSettings;
}
