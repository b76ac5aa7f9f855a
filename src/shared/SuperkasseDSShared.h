#pragma once

#include "datasnap/ContractCodecs.h"

#include <array>

// One action of the till's key layouts.
struct THandyAction
{
    VRECORD()
    QString Name;
    qint32 Tag = 0;
    QString Caption;
    QString Gruppe;
};

// The 20 actions of the till's key layouts, in their order.
const std::array<THandyAction, 20> &HandyActions();

// The action of that exact name; a name beginning with "AHauptBar_" stands for "AHauptBar".
// nullptr when there is none.
const THandyAction *FindHandyAction(const QString &name);
