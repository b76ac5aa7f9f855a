/*
 * Ties the article classes and records to the type and field names they carry in the contracts.
 * Classes are defined and then registered; the purchase advisor's records are only defined and
 * travel inside the wrapper classes at the end. The list classes add no fields and take their
 * content from their TRObjArray base. The names are strings kept apart from the C++ members, so
 * renaming a member leaves its contract name as it was, and a new member joins the contract only
 * with a Field line of its own.
 */
#include "shared/ArtikelDSShared.h"

#include "datasnap/ContractRegistry.h"

// These items fill TArtikelData::EANs. An item is an ordinary EAN unless haupt is set, since the
// flag starts as false.
VDEFINE_CONTRACT(TEANItem, ClassBuilder<TEANItem>("ArtikelDSSharedU", "TEANItem")
                                   .Field<&TEANItem::nr>("nr")
                                   .Field<&TEANItem::name>("name")
                                   .Field<&TEANItem::haupt>("haupt"))
VREGISTER_CONTRACT(TEANItem);

// Some values are carried twice in different forms: dek as a number beside dekStr as text, and the
// single string ean beside the list EANs. The code here does not derive one from the other, so
// whoever fills the object by hand sets both. The spelling of the names is mixed, as in
// Herstellernummer and VMmonat, and has to be kept letter for letter.
VDEFINE_CONTRACT(TArtikelData, ClassBuilder<TArtikelData>("ArtikelDSSharedU", "TArtikelData")
                                       .Field<&TArtikelData::nr>("nr")
                                       .Field<&TArtikelData::groupID>("groupID")
                                       .Field<&TArtikelData::filiale>("filiale")
                                       .Field<&TArtikelData::bez>("bez")
                                       .Field<&TArtikelData::fabrikat>("fabrikat")
                                       .Field<&TArtikelData::farbe>("farbe")
                                       .Field<&TArtikelData::dekStr>("dekStr")
                                       .Field<&TArtikelData::langtext>("langtext")
                                       .Field<&TArtikelData::info>("info")
                                       .Field<&TArtikelData::gewichtStr>("gewichtStr")
                                       .Field<&TArtikelData::Herstellernummer>("Herstellernummer")
                                       .Field<&TArtikelData::ean>("ean")
                                       .Field<&TArtikelData::groupName>("groupName")
                                       .Field<&TArtikelData::netto>("netto")
                                       .Field<&TArtikelData::brutto>("brutto")
                                       .Field<&TArtikelData::db>("db")
                                       .Field<&TArtikelData::rang>("rang")
                                       .Field<&TArtikelData::verfbestand>("verfbestand")
                                       .Field<&TArtikelData::VMmonat>("VMmonat")
                                       .Field<&TArtikelData::dek>("dek")
                                       .Field<&TArtikelData::rohertrag>("rohertrag")
                                       .Field<&TArtikelData::nnek>("nnek")
                                       .Field<&TArtikelData::EANs>("EANs")
                                       .Field<&TArtikelData::Images>("Images"))
VREGISTER_CONTRACT(TArtikelData);

// EANs and Images exist from the start, so a new object has empty lists and not null ones. The
// third pointer, nnek, is left null on purpose: null means that no value was sent, which a 0 could
// not express, so test it before reading.
TArtikelData::TArtikelData()
    : EANs(std::make_unique<TRObjArray<TEANItem>>())
    , Images(std::make_unique<TStringArray>())
{}

// The types differ within one item: NPreis is text and has to be converted before any arithmetic,
// while Menge and Lidatum are plain doubles that start at 0.
VDEFINE_CONTRACT(TBeschaffungItem,
                 ClassBuilder<TBeschaffungItem>("ArtikelDSSharedU", "TBeschaffungItem")
                         .Field<&TBeschaffungItem::Art>("Art")
                         .Field<&TBeschaffungItem::Bezart>("Bezart")
                         .Field<&TBeschaffungItem::Kondbez>("Kondbez")
                         .Field<&TBeschaffungItem::Lieferant>("Lieferant")
                         .Field<&TBeschaffungItem::NPreis>("NPreis")
                         .Field<&TBeschaffungItem::Lidatum>("Lidatum")
                         .Field<&TBeschaffungItem::Menge>("Menge"))
VREGISTER_CONTRACT(TBeschaffungItem);

// Only the base is named, because the class has no members of its own; the entries are described
// by the contract of TBeschaffungItem. A change to the entry's fields therefore belongs there and
// not here.
VDEFINE_CONTRACT(TBeschaffungen, ClassBuilder<TBeschaffungen>("ArtikelDSSharedU", "TBeschaffungen")
                                         .Base<TRObjArray<TBeschaffungItem>>())
VREGISTER_CONTRACT(TBeschaffungen);

// Menge is a double, so a quantity such as 2.5 fits, while ArtNr is a whole number.
VDEFINE_CONTRACT(TMerklistenArtikelItem,
                 ClassBuilder<TMerklistenArtikelItem>("ArtikelDSSharedU", "TMerklistenArtikelItem")
                         .Field<&TMerklistenArtikelItem::ArtNr>("ArtNr")
                         .Field<&TMerklistenArtikelItem::Menge>("Menge")
                         .Field<&TMerklistenArtikelItem::Info>("Info"))
VREGISTER_CONTRACT(TMerklistenArtikelItem);

// List and entry are registered separately, each under its own type name, although the list adds
// nothing to its base.
VDEFINE_CONTRACT(TMerklistenArtikelList,
                 ClassBuilder<TMerklistenArtikelList>("ArtikelDSSharedU", "TMerklistenArtikelList")
                         .Base<TRObjArray<TMerklistenArtikelItem>>())
VREGISTER_CONTRACT(TMerklistenArtikelList);

// The fields stand in member order, with Menge before EAN, but the constructor takes the EAN
// before the quantity. Its arguments (4711, "X", 2, 3, 9.5) give ArtNr 4711, EAN "X", Menge 2,
// EtikettAnzahl 3 and Brutto 9.5. The last three are all doubles, so the compiler does not notice
// when they are swapped.
VDEFINE_CONTRACT(TEtikettlistenArtikelItem,
                 ClassBuilder<TEtikettlistenArtikelItem>("ArtikelDSSharedU",
                                                         "TEtikettlistenArtikelItem")
                         .Field<&TEtikettlistenArtikelItem::ArtNr>("ArtNr")
                         .Field<&TEtikettlistenArtikelItem::Menge>("Menge")
                         .Field<&TEtikettlistenArtikelItem::EAN>("EAN")
                         .Field<&TEtikettlistenArtikelItem::EtikettAnzahl>("EtikettAnzahl")
                         .Field<&TEtikettlistenArtikelItem::Brutto>("Brutto"))
VREGISTER_CONTRACT(TEtikettlistenArtikelItem);

// EtikettAnzahl and Menge stay separate in each entry, so a list can ask for 3 labels for a
// quantity of 1.
VDEFINE_CONTRACT(TEtikettlistenArtikelList,
                 ClassBuilder<TEtikettlistenArtikelList>("ArtikelDSSharedU",
                                                         "TEtikettlistenArtikelList")
                         .Base<TRObjArray<TEtikettlistenArtikelItem>>())
VREGISTER_CONTRACT(TEtikettlistenArtikelList);

// From here on come the advisor's records, held by value and without registration. TKaufberater
// lists its planned steps, a TKaufberaterSchritt holds one question with its possible answers, and
// a TAntwort reports what was chosen: answers 5 and 7 in step 2 become schrittnr 2 with antworten
// 5 and 7. The field name antworten thus stands for plain ids in TAntwort but for full
// TKaufberaterAntwort records in TKaufberaterSchritt.
VDEFINE_RECORD(TArtikelRating, RecordBuilder<TArtikelRating>("ArtikelDSSharedU", "TArtikelRating")
                                       .Field<&TArtikelRating::artnr>("artnr")
                                       .Field<&TArtikelRating::rating>("rating"))

VDEFINE_RECORD(TAntwort, RecordBuilder<TAntwort>("ArtikelDSSharedU", "TAntwort")
                                 .Field<&TAntwort::schrittnr>("schrittnr")
                                 .Field<&TAntwort::antworten>("antworten"))

VDEFINE_RECORD(TKaufberaterAntwort,
               RecordBuilder<TKaufberaterAntwort>("ArtikelDSSharedU", "TKaufberaterAntwort")
                       .Field<&TKaufberaterAntwort::antwortid>("antwortid")
                       .Field<&TKaufberaterAntwort::antwort>("antwort")
                       .Field<&TKaufberaterAntwort::info>("info")
                       .Field<&TKaufberaterAntwort::imageid>("imageid")
                       .Field<&TKaufberaterAntwort::imagedate>("imagedate")
                       .Field<&TKaufberaterAntwort::artikelcount>("artikelcount")
                       .Field<&TKaufberaterAntwort::artikellist>("artikellist")
                       .Field<&TKaufberaterAntwort::required>("required"))

VDEFINE_RECORD(TKaufberaterSchritt,
               RecordBuilder<TKaufberaterSchritt>("ArtikelDSSharedU", "TKaufberaterSchritt")
                       .Field<&TKaufberaterSchritt::schrittnr>("schrittnr")
                       .Field<&TKaufberaterSchritt::frage>("frage")
                       .Field<&TKaufberaterSchritt::info>("info")
                       .Field<&TKaufberaterSchritt::typ>("typ")
                       .Field<&TKaufberaterSchritt::layout>("layout")
                       .Field<&TKaufberaterSchritt::artikelcount>("artikelcount")
                       .Field<&TKaufberaterSchritt::artikellist>("artikellist")
                       .Field<&TKaufberaterSchritt::antworten>("antworten"))

VDEFINE_RECORD(TGruppenStammCount,
               RecordBuilder<TGruppenStammCount>("ArtikelDSSharedU", "TGruppenStammCount")
                       .Field<&TGruppenStammCount::key>("key")
                       .Field<&TGruppenStammCount::artikelcount>("artikelcount"))

VDEFINE_RECORD(TKaufberaterSchrittPlan,
               RecordBuilder<TKaufberaterSchrittPlan>("ArtikelDSSharedU", "TKaufberaterSchrittPlan")
                       .Field<&TKaufberaterSchrittPlan::schrittnr>("schrittnr")
                       .Field<&TKaufberaterSchrittPlan::name>("name")
                       .Field<&TKaufberaterSchrittPlan::prio>("prio")
                       .Field<&TKaufberaterSchrittPlan::imageid>("imageid")
                       .Field<&TKaufberaterSchrittPlan::imagedate>("imagedate"))

VDEFINE_RECORD(TKaufberater, RecordBuilder<TKaufberater>("ArtikelDSSharedU", "TKaufberater")
                                     .Field<&TKaufberater::beraternr>("beraternr")
                                     .Field<&TKaufberater::name>("name")
                                     .Field<&TKaufberater::info>("info")
                                     .Field<&TKaufberater::artikelcount>("artikelcount")
                                     .Field<&TKaufberater::typ>("typ")
                                     .Field<&TKaufberater::gbereiche>("gbereiche")
                                     .Field<&TKaufberater::obergruppen>("obergruppen")
                                     .Field<&TKaufberater::untergruppen>("untergruppen")
                                     .Field<&TKaufberater::gruppen>("gruppen")
                                     .Field<&TKaufberater::steps>("steps"))

VDEFINE_CONTRACT(TArtikelRatingWrapper,
                 ClassBuilder<TArtikelRatingWrapper>("ArtikelDSSharedU", "TArtikelRatingWrapper")
                         .Field<&TArtikelRatingWrapper::val>("val"))
VREGISTER_CONTRACT(TArtikelRatingWrapper);

// The vector is held by value, so "no advisors" is an empty list and there is no null to test for.
VDEFINE_CONTRACT(TKaufberaterListWrapper,
                 ClassBuilder<TKaufberaterListWrapper>("ArtikelDSSharedU",
                                                       "TKaufberaterListWrapper")
                         .Field<&TKaufberaterListWrapper::KaufberaterList>("KaufberaterList"))
VREGISTER_CONTRACT(TKaufberaterListWrapper);

// The step is a value too, so an unfilled wrapper cannot be told by a null pointer: it shows step
// number 0, an empty question and no answers.
VDEFINE_CONTRACT(
        TKaufberaterSchrittWrapper,
        ClassBuilder<TKaufberaterSchrittWrapper>("ArtikelDSSharedU", "TKaufberaterSchrittWrapper")
                .Field<&TKaufberaterSchrittWrapper::KaufberaterSchritt>("KaufberaterSchritt"))
VREGISTER_CONTRACT(TKaufberaterSchrittWrapper);

// Unlike the other wrappers, this one holds its records through a pointer to a TGenericList and
// not in a plain vector. The field name is "Antworts", not "Antworten".
VDEFINE_CONTRACT(TAntwortWrapper,
                 ClassBuilder<TAntwortWrapper>("ArtikelDSSharedU", "TAntwortWrapper")
                         .Field<&TAntwortWrapper::Antworts>("Antworts"))
VREGISTER_CONTRACT(TAntwortWrapper);

// Creates the list at once, so entries can be added without a null test, and a wrapper for which
// no step has been answered holds an empty list.
TAntwortWrapper::TAntwortWrapper()
    : Antworts(std::make_unique<TGenericList<TAntwort>>())
{}
