/*
 * Ties a purchase-order line, the list of such lines and a result without fields to their contract
 * names. The unit name given here is also part of the type name the list travels under.
 */
#include "shared/LogistikDSSHared.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_RECORD(TBestellungItem,
               RecordBuilder<TBestellungItem>("LogistikDSSHaredU", "TBestellungItem")
                       .Field<&TBestellungItem::WareneingangsNr>("WareneingangsNr")
                       .Field<&TBestellungItem::rechnr>("rechnr")
                       .Field<&TBestellungItem::nr>("nr")
                       .Field<&TBestellungItem::liefnr>("liefnr")
                       .Field<&TBestellungItem::lieferant>("lieferant")
                       .Field<&TBestellungItem::menge>("menge")
                       .Field<&TBestellungItem::lidatum>("lidatum"))

VDEFINE_CONTRACT(TJustFooType, ClassBuilder<TJustFooType>("LogistikDSSHaredU", "TJustFooType"))
VREGISTER_CONTRACT(TJustFooType);
// An alias of TGenericList, so it is registered here without a definition of its own.
VREGISTER_CONTRACT(TBestellungItemList);
