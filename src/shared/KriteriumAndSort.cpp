/*
 * Describes a pair of name and identifier as a record, and the list class that carries such pairs
 * as a contract; only the list class is entered in the registry.
 */
#include "shared/KriteriumAndSort.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_RECORD(TKriteriumNameUndId,
               RecordBuilder<TKriteriumNameUndId>("KriteriumAndSortU", "TKriteriumNameUndId")
                       .Field<&TKriteriumNameUndId::name>("name")
                       .Field<&TKriteriumNameUndId::id>("id"))

VDEFINE_CONTRACT(TKriteriumList, ClassBuilder<TKriteriumList>("KriteriumAndSortU", "TKriteriumList")
                                         .Field<&TKriteriumList::test>("test")
                                         .Field<&TKriteriumList::items>("items"))
VREGISTER_CONTRACT(TKriteriumList);
