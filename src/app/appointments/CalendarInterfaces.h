#pragma once

#include <vector>

class TVelkoraFr;

// The staff numbers the user has checked, in list order (the employee picker answers).
class IPersonalProvider
{
public:
    virtual ~IPersonalProvider() = default;
    virtual std::vector<int> GetSelectedNR() = 0;
};

// A calendar view with options: the frame the options popup shows.
class ICalOptions
{
public:
    virtual ~ICalOptions() = default;
    virtual TVelkoraFr *GetFrame() = 0;
};

// Marks a view with one planner resource per staff member.
class IMitarbeiter
{
public:
    virtual ~IMitarbeiter() = default;
};
