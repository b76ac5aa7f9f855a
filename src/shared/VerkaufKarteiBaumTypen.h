#pragma once

#include "datasnap/ContractCodecs.h"

// One node of a sales card-index tree level.
struct TVerkaufKarteiBaumKnoten
{
    VRECORD()
    qint32 nr = 0;
    QString text;
};

// One level of the sales card-index tree as the card-index service returns it.
class TVerkaufKarteiBaumEbene : public TContractObject
{
    VCONTRACT(TVerkaufKarteiBaumEbene)
public:
    std::vector<TVerkaufKarteiBaumKnoten> items;
};
