#include "app/analytics/AuswSettingsDM.h"

TAuswSettingsDM *AuswSettingsDM = nullptr;

TAuswSettingsDM::TAuswSettingsDM()
{
    AuswSettingsDM = this;
}

TAuswSettingsDM::~TAuswSettingsDM()
{
    if (AuswSettingsDM == this)
        AuswSettingsDM = nullptr;
}
