/*
 * Registers a sort order contract with a single list; an empty list simply names no key.
 */
#include "shared/SearchGBuecherSpecialFields.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TRechbuchOrderBy,
                 ClassBuilder<TRechbuchOrderBy>("SearchGBuecherSpecialFieldsU", "TRechbuchOrderBy")
                         .Field<&TRechbuchOrderBy::orderbyitems>("orderbyitems"))
VREGISTER_CONTRACT(TRechbuchOrderBy);
