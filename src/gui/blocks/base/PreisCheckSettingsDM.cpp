/*
 * Mirrors one settings row in typed fields: the constructor hands the table description to
 * TSettingsDM, then copies the values into the fields, so the getters read memory. Each setter
 * updates its field and passes the same value on through Store. The column names in InitFields,
 * InitSettingValue and the setters have to match.
 */
#include "gui/blocks/base/PreisCheckSettingsDM.h"

TPreisCheckSettingsDM *PreisCheckSettingsDM = nullptr;

TSettingsTable TPreisCheckSettingsDM::InitFields()
{
    const QString integer = QStringLiteral("integer");
    const QString boolean = QStringLiteral("boolean");
    return {QStringLiteral("preischecksettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QStringLiteral("viewmode"), integer, 0},
             {QStringLiteral("standardpreisliste"), integer, 0},
             {QStringLiteral("text2speech"), boolean, false},
             {QStringLiteral("showkeyboard"), boolean, false},
             {QStringLiteral("showsummenge"), boolean, false}}};
}

TPreisCheckSettingsDM::TPreisCheckSettingsDM()
    : TSettingsDM(InitFields())
{
    InitSettingValue();
    // The first store made becomes the global one; a further instance leaves the pointer alone,
    // and the destructor clears it only for the registered one.
    if (!PreisCheckSettingsDM)
        PreisCheckSettingsDM = this;
}

TPreisCheckSettingsDM::~TPreisCheckSettingsDM()
{
    if (PreisCheckSettingsDM == this)
        PreisCheckSettingsDM = nullptr;
}

void TPreisCheckSettingsDM::InitSettingValue()
{
    FViewMode = Value(QStringLiteral("viewmode")).toInt();
    FStandardPreisliste = Value(QStringLiteral("standardpreisliste")).toInt();
    FText2Speech = Value(QStringLiteral("text2speech")).toBool();
    FShowKeyboard = Value(QStringLiteral("showkeyboard")).toBool();
    FShowSumMenge = Value(QStringLiteral("showsummenge")).toBool();
}

void TPreisCheckSettingsDM::Store(const char *column, const QVariant &value)
{
    SetValue(QLatin1String(column), value);
}

void TPreisCheckSettingsDM::SetViewMode(int value)
{
    FViewMode = value;
    Store("viewmode", value);
}

void TPreisCheckSettingsDM::SetStandardPreisliste(int value)
{
    FStandardPreisliste = value;
    Store("standardpreisliste", value);
}

void TPreisCheckSettingsDM::SetText2Speech(bool value)
{
    FText2Speech = value;
    Store("text2speech", value);
}

void TPreisCheckSettingsDM::SetShowKeyboard(bool value)
{
    FShowKeyboard = value;
    Store("showkeyboard", value);
}

void TPreisCheckSettingsDM::SetShowSumMenge(bool value)
{
    FShowSumMenge = value;
    Store("showsummenge", value);
}

QString TPreisCheckSettingsDM::GetSettingValueString() const
{
    const auto flag = [](bool b) {
        return b ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The order follows InitFields. View mode 2, price list 5 and just the keyboard flag set give
    // "'zoq', 2, 5, 0, 1, 0".
    return QStringLiteral("'zoq', %1, %2, %3, %4, %5")
            .arg(FViewMode)
            .arg(FStandardPreisliste)
            .arg(flag(FText2Speech), flag(FShowKeyboard), flag(FShowSumMenge));
}
