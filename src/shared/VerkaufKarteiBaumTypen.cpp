/*
 * Describes a tree node and the level that holds a list of such nodes to the contract layer, under
 * the names given as strings; the level, a contract class, is also registered, while the node is a
 * plain record.
 */
#include "shared/VerkaufKarteiBaumTypen.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_RECORD(TVerkaufKarteiBaumKnoten,
               RecordBuilder<TVerkaufKarteiBaumKnoten>("VerkaufKarteiBaumTypenU",
                                                       "TVerkaufKarteiBaumKnoten")
                       .Field<&TVerkaufKarteiBaumKnoten::nr>("nr")
                       .Field<&TVerkaufKarteiBaumKnoten::text>("text"))

VDEFINE_CONTRACT(TVerkaufKarteiBaumEbene,
                 ClassBuilder<TVerkaufKarteiBaumEbene>("VerkaufKarteiBaumTypenU",
                                                       "TVerkaufKarteiBaumEbene")
                         .Field<&TVerkaufKarteiBaumEbene::items>("items"))
VREGISTER_CONTRACT(TVerkaufKarteiBaumEbene);
