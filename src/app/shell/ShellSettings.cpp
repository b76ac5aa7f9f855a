#include "app/shell/ShellSettings.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"

namespace {

TShellSettings *gSettings = nullptr;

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
    gSettings = this;
}

TShellSettings::~TShellSettings()
{
    if (gSettings == this)
        gSettings = nullptr;
}

bool TShellSettings::IsDebug() const
{
    return IsDebugHook ? IsDebugHook() : THelperDebug::IsDebug();
}
