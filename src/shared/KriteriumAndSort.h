#pragma once

#include "datasnap/ContractCodecs.h"

// A search criterion as every search service lists them: display name and identifier (passed
// back as kriteriumid).
struct TKriteriumNameUndId
{
    VRECORD()
    TKriteriumNameUndId() = default;
    TKriteriumNameUndId(QString aname, QString aid)
        : name(std::move(aname))
        , id(std::move(aid))
    {}

    QString name;
    QString id;
};

class TKriteriumList : public TContractObject
{
    VCONTRACT(TKriteriumList)
public:
    qint32 test = 0; // carried, not used by the client
    std::vector<TKriteriumNameUndId> items;
};
