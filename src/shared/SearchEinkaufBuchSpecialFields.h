#pragma once

#include "shared/SearchEinkaufBuchTypes.h"
#include "shared/SearchSpecialFields.h"

// The sort order of a search; the first entry sorts first.
class TEinkaufbuchOrderBy : public TContractObject
{
    VCONTRACT(TEinkaufbuchOrderBy)
public:
    std::vector<TOrderByField<TEinkaufbuchOrderByField>> orderbyitems;
};
