/*
 * Registers the customer search's sort order, a single list whose entries pair field and
 * direction.
 */
#include "shared/SearchKundeSpecialFields.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TKundeOrderBy,
                 ClassBuilder<TKundeOrderBy>("SearchKundeSpecialFieldsU", "TKundeOrderBy")
                         .Field<&TKundeOrderBy::orderbyitems>("orderbyitems"))
VREGISTER_CONTRACT(TKundeOrderBy);
