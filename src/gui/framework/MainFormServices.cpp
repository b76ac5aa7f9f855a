/*
 * Holds the global main form pointer, which a dying instance clears only while it is the
 * registered one.
 */
#include "gui/framework/MainFormServices.h"

#include "gui/framework/ScrollableF.h"

IMainFormServices *NewLoginF = nullptr;

IMainFormServices::~IMainFormServices()
{
    if (NewLoginF == this)
        NewLoginF = nullptr;
}

int IMainFormServices::RealWidth()
{
    return Form()->width();
}

int IMainFormServices::RealHeight()
{
    return Form()->height();
}
