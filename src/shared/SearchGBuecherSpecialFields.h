#pragma once

#include "shared/SearchGBuecherTypes.h"
#include "shared/SearchSpecialFields.h"

// The sort order of a search; the first entry sorts first.
class TRechbuchOrderBy : public TContractObject
{
    VCONTRACT(TRechbuchOrderBy)
public:
    std::vector<TOrderByField<TRechbuchOrderByField>> orderbyitems;
};
