/*
 * Describes an article position and the list of positions to the contract system, and builds a
 * position from a bundle of arguments.
 */
#include "shared/EinkaufDSShared.h"

#include "datasnap/ContractRegistry.h"

VDEFINE_CONTRACT(TEinkaufArtikelItem,
                 ClassBuilder<TEinkaufArtikelItem>("EinkaufDSSharedU", "TEinkaufArtikelItem")
                         .Field<&TEinkaufArtikelItem::artnr>("artnr")
                         .Field<&TEinkaufArtikelItem::preisangnr>("preisangnr")
                         .Field<&TEinkaufArtikelItem::kontonr>("kontonr")
                         .Field<&TEinkaufArtikelItem::kondnr>("kondnr")
                         .Field<&TEinkaufArtikelItem::menge>("menge")
                         .Field<&TEinkaufArtikelItem::ek_preis>("ek_preis")
                         .Field<&TEinkaufArtikelItem::kommission>("kommission")
                         .Field<&TEinkaufArtikelItem::bestellinfo>("bestellinfo")
                         .Field<&TEinkaufArtikelItem::interninfo>("interninfo")
                         .Field<&TEinkaufArtikelItem::lsnr>("lsnr"))
VREGISTER_CONTRACT(TEinkaufArtikelItem);

// Copies the bundle member by member. A new field has to be added to Args, to this list and to the
// contract above. Whatever the caller leaves unset in Args arrives as 0 or as an empty string.
TEinkaufArtikelItem::TEinkaufArtikelItem(const Args &a)
    : artnr(a.AArtNr)
    , preisangnr(a.APreisAngNr)
    , kontonr(a.AKontoNr)
    , kondnr(a.AKondNr)
    , menge(a.AMenge)
    , ek_preis(a.AEKPreis)
    , kommission(a.AKommission)
    , bestellinfo(a.ABestellInfo)
    , interninfo(a.AInternInfo)
    , lsnr(a.ALsnr)
{}

// The list adds no fields; its contents are described by the array base.
VDEFINE_CONTRACT(TEinkaufArtikelList,
                 ClassBuilder<TEinkaufArtikelList>("EinkaufDSSharedU", "TEinkaufArtikelList")
                         .Base<TRObjArray<TEinkaufArtikelItem>>())
VREGISTER_CONTRACT(TEinkaufArtikelList);
