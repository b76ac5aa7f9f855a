#pragma once

#include "services/SettingsDM.h"

// The goods-issue preferences of the device: the kind of the last issue and whether the completion
// dialog offers the print and the signature. They live in "warenausgabesettings" of the local
// database, in one row under the fixed user value "zoq", so every user of the device shares them
// and they survive a restart. Setting a value stores the row at once. Created once at start-up;
// GUI thread only.
class TWarenAusgabeSettingsDM : public TSettingsDM
{
public:
    TWarenAusgabeSettingsDM();
    ~TWarenAusgabeSettingsDM() override;

    int AusgabeArt() const;
    void SetAusgabeArt(int value);
    bool ShouldPrint() const;
    void SetShouldPrint(bool value);
    bool ShouldSign() const;
    void SetShouldSign(bool value);
};

// The store while it lives (set by its constructor, cleared by its destructor); not owned.
extern TWarenAusgabeSettingsDM *WarenAusgabeSettingsDM;
