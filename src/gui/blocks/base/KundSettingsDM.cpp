/*
 * Creates the shared period store with both ends at midnight of PeriodRules::Today() and registers
 * it as the global pointer.
 */
#include "gui/blocks/base/KundSettingsDM.h"

#include "framework/PeriodRules.h"

TKundSettingsDM *KundSettingsDM = nullptr;

TKundSettingsDM::TKundSettingsDM()
{
    const QDateTime today(PeriodRules::Today(), QTime(0, 0));
    FPeriod.SetPeriod(today, today);
    KundSettingsDM = this;
}

TKundSettingsDM::~TKundSettingsDM()
{
    if (KundSettingsDM == this)
        KundSettingsDM = nullptr;
}
