#include "app/logistics/WarenAusgabeSettingsDM.h"

TWarenAusgabeSettingsDM *WarenAusgabeSettingsDM = nullptr;

namespace {

TSettingsTable WarenAusgabeTable()
{
    // The row's user is always "zoq": the preferences belong to the device, not to a login.
    return {QStringLiteral("warenausgabesettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QStringLiteral("ausgabeart"), QStringLiteral("integer"), 0},
             {QStringLiteral("shouldprint"), QStringLiteral("boolean"), false},
             {QStringLiteral("shouldsign"), QStringLiteral("boolean"), false}}};
}

} // namespace

TWarenAusgabeSettingsDM::TWarenAusgabeSettingsDM()
    : TSettingsDM(WarenAusgabeTable())
{
    // The program makes one at start-up; a further one on the same file (a test) leaves the
    // program's store in place.
    if (!WarenAusgabeSettingsDM)
        WarenAusgabeSettingsDM = this;
}

TWarenAusgabeSettingsDM::~TWarenAusgabeSettingsDM()
{
    if (WarenAusgabeSettingsDM == this)
        WarenAusgabeSettingsDM = nullptr;
}

int TWarenAusgabeSettingsDM::AusgabeArt() const
{
    return Value(QStringLiteral("ausgabeart")).toInt();
}

void TWarenAusgabeSettingsDM::SetAusgabeArt(int value)
{
    SetValue(QStringLiteral("ausgabeart"), value);
}

bool TWarenAusgabeSettingsDM::ShouldPrint() const
{
    return Value(QStringLiteral("shouldprint")).toBool();
}

void TWarenAusgabeSettingsDM::SetShouldPrint(bool value)
{
    SetValue(QStringLiteral("shouldprint"), value);
}

bool TWarenAusgabeSettingsDM::ShouldSign() const
{
    return Value(QStringLiteral("shouldsign")).toBool();
}

void TWarenAusgabeSettingsDM::SetShouldSign(bool value)
{
    SetValue(QStringLiteral("shouldsign"), value);
}
