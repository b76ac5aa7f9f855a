#include "app/shell/ShellSettings.h"

#include "doors/sales/SalesDoor.h"
#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "services/SettingsDM.h"

namespace {

TShellSettings *gSettings = nullptr;

const QString kRohDBVisible = QStringLiteral("rohdbvisible");

// The sales documents' settings row ("zoq"); a fresh device shows margins.
TSettingsTable BelegSettingsTable()
{
    const QString bit = QStringLiteral("bit");
    return {QStringLiteral("belegsettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QStringLiteral("gesamtvisible"), bit, true},
             {kRohDBVisible, bit, true},
             {QStringLiteral("editpos"), bit, false},
             {QStringLiteral("editmenge"), bit, false},
             {QStringLiteral("stdzahlbednr"), QStringLiteral("integer"), 0},
             {QStringLiteral("stdzahlbed"), QStringLiteral("string"), QString()},
             {QStringLiteral("scanmodeactive"), bit, false}}};
}

} // namespace

TShellSettings *ShellSettings()
{
    return gSettings;
}

TShellSettings::TShellSettings(QObject *form)
    : QObject(form)
{
    VASSERT(form != nullptr);
    VASSERT_MSG(gSettings == nullptr,
                QStringLiteral("Die Hauptform hat schon ihre Shell-Einstellungen"));
    fbelegSettings = std::make_unique<TSettingsDM>(BelegSettingsTable());
    // The price check's store serves the keyboard option; without one (a shell made before the
    // start-up made it) the shell makes it, so that there is only ever one copy of that row.
    if (!PreisCheckSettingsDM)
        fpreisCheckSettings = std::make_unique<TPreisCheckSettingsDM>();
    gSettings = this;
}

TShellSettings::~TShellSettings()
{
    if (gSettings == this)
        gSettings = nullptr;
}

std::optional<int> TShellSettings::LastVirtualShelfNr() const
{
    if (!ArtikelSettingsDM)
        return flastVirtualShelfNr;
    const QVariant shelf = ArtikelSettingsDM->LastVirtualShelfNr;
    return shelf.isNull() ? std::nullopt : std::optional<int>(shelf.toInt());
}

void TShellSettings::SetLastVirtualShelfNr(std::optional<int> value)
{
    flastVirtualShelfNr = value;
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->LastVirtualShelfNr = value ? QVariant(*value) : QVariant();
}

bool TShellSettings::RohDBVisible() const
{
    // The sales area's store serves the row when the program has it; this copy of the row would
    // miss what that store wrote since.
    if (const auto &sales = SalesSettings::MarginSwitch(); sales.get)
        return sales.get();
    return fbelegSettings->Value(kRohDBVisible).toBool();
}

void TShellSettings::SetRohDBVisible(bool value)
{
    // Written through the sales store when there is one: writing this copy of the row would put
    // back the sales switches as they were when the shell read it.
    if (const auto &sales = SalesSettings::MarginSwitch(); sales.set) {
        sales.set(value);
        return;
    }
    fbelegSettings->SetValue(kRohDBVisible, value);
}

bool TShellSettings::ShowKeyboard() const
{
    return PreisCheckSettingsDM && PreisCheckSettingsDM->ShowKeyboard();
}

void TShellSettings::SetShowKeyboard(bool value)
{
    if (PreisCheckSettingsDM)
        PreisCheckSettingsDM->SetShowKeyboard(value);
}

bool TShellSettings::IsDebug() const
{
    if (!THelperDebug::kDeveloperBuild)
        return false;
    return IsDebugHook ? IsDebugHook() : THelperDebug::IsDebug();
}
