#pragma once

#include "shared/SearchKundeTypes.h"
#include "shared/SearchSpecialFields.h"

// The sort order of a search; the first entry sorts first.
class TKundeOrderBy : public TContractObject
{
    VCONTRACT(TKundeOrderBy)
public:
    std::vector<TOrderByField<TKundeOrderByField>> orderbyitems;
};
