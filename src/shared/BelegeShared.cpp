/*
 * Ties the members of a document-list entry to the names they carry in the contract; a member
 * missing from this list would not be transferred, so a new one has to be added here as well as to
 * the struct.
 */
#include "shared/BelegeShared.h"

VDEFINE_RECORD(TBelegeItem, RecordBuilder<TBelegeItem>("BelegeSharedU", "TBelegeItem")
                                    .Field<&TBelegeItem::kompname>("kompname")
                                    .Field<&TBelegeItem::art>("art")
                                    .Field<&TBelegeItem::verkaeufer>("verkaeufer")
                                    .Field<&TBelegeItem::rechnr>("rechnr")
                                    .Field<&TBelegeItem::filiale>("filiale")
                                    .Field<&TBelegeItem::redatzeit>("redatzeit")
                                    .Field<&TBelegeItem::summe>("summe")
                                    .Field<&TBelegeItem::erledigt>("erledigt")
                                    .Field<&TBelegeItem::bezahlt>("bezahlt"))
