#pragma once

// The analytics' session state: the plan last chosen on the plan charts (-1 for none yet).
// Created once at start-up and reached through the global AuswSettingsDM while it lives.
class TAuswSettingsDM
{
public:
    TAuswSettingsDM();
    ~TAuswSettingsDM();
    TAuswSettingsDM(const TAuswSettingsDM &) = delete;
    TAuswSettingsDM &operator=(const TAuswSettingsDM &) = delete;

    int fplan = -1;
};

extern TAuswSettingsDM *AuswSettingsDM;
