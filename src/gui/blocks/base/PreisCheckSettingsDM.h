#pragma once

#include "services/SettingsDM.h"

#include <QString>

// The device's price-check options in the local settings database: table "preischecksettings",
// one row under the constant key 'zoq', shared by everyone who logs in on the device. The view
// page of the list, the deviating price list the prices are loaded from (0: none), the unused
// speech flag, whether the virtual keyboard may show, and summing mode. Every setter stores the
// row at once; a database that cannot be written raises Exception.
//
// Created once at start-up and reached through the global PreisCheckSettingsDM while it lives.
// GUI thread only.
class TPreisCheckSettingsDM : public TSettingsDM
{
public:
    TPreisCheckSettingsDM();
    ~TPreisCheckSettingsDM() override;

    // The table as this store declares it (the shell's keyboard option uses the same row).
    static TSettingsTable InitFields();

    int ViewMode() const { return FViewMode; }
    void SetViewMode(int value);
    int StandardPreisliste() const { return FStandardPreisliste; }
    void SetStandardPreisliste(int value);
    bool Text2Speech() const { return FText2Speech; }
    void SetText2Speech(bool value);
    bool ShowKeyboard() const { return FShowKeyboard; }
    void SetShowKeyboard(bool value);
    bool ShowSumMenge() const { return FShowSumMenge; }
    void SetShowSumMenge(bool value);

    // The row's values as they are written: "'zoq', 0, 0, 0, 0, 1".
    QString GetSettingValueString() const;

private:
    void InitSettingValue();
    void Store(const char *column, const QVariant &value);

    int FViewMode = 0;
    int FStandardPreisliste = 0;
    bool FText2Speech = false;
    bool FShowKeyboard = false;
    bool FShowSumMenge = false;
};

// The one store while it lives (set by its constructor, cleared by its destructor).
extern TPreisCheckSettingsDM *PreisCheckSettingsDM;
