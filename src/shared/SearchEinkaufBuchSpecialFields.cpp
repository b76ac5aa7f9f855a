/*
 * Registers the contract for this sort order, whose one field is the list of keys in order of
 * priority.
 */
#include "shared/SearchEinkaufBuchSpecialFields.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TEinkaufbuchOrderBy,
                 ClassBuilder<TEinkaufbuchOrderBy>("SearchEinkaufBuchSpecialFieldsU",
                                                   "TEinkaufbuchOrderBy")
                         .Field<&TEinkaufbuchOrderBy::orderbyitems>("orderbyitems"))
VREGISTER_CONTRACT(TEinkaufbuchOrderBy);
