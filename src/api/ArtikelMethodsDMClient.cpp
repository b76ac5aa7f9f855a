/*
 * Gives C++ callers typed access to the remote methods of the server class TArtikelMethodsDM. A
 * constant row states a call's name, verb, effect and parameters; the matching member function
 * hands that row to Invoke, followed by the request filter and the arguments in row order.
 * Contract objects go out as JSON text through J and come back through R as objects the caller
 * owns, while tables, strings and numbers are returned as Invoke yields them. Rows, wrappers and
 * the list in Methods are kept in step by hand, so a changed parameter must be edited in both row
 * and wrapper.
 */
#include "api/ArtikelMethodsDMClient.h"

#include "datasnap/ContractJson.h"
#include "shared/ArtikelDSShared.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/PropertyTreeDSShared.h"

// clang-format off
namespace {
using namespace DSDecl;

// Stands for the class name only while the rows are read. The #undef after the last row keeps this
// one-letter macro from replacing an A in the code below.
#define A "TArtikelMethodsDM"
// TArtikelMethodsDM, one line per remote method: name, verb, effect, parameters in ordinal order.
const DSMethod kDataModuleCreate{A, "DataModuleCreate", POST, Changes, {{"Sender", In, Json, "TObject"}}};
const DSMethod kDataModuleDestroy{A, "DataModuleDestroy", POST, Changes, {{"Sender", In, Json, "TObject"}}};
// The unnamed Ret entry comes last in the rows that have one and has no counterpart among the
// wrapper's arguments. Artikel(42) fills id with 42, and the TArtikelData comes back as the
// result.
const DSMethod kArtikel{A, "Artikel", GET, ReadsOnly, {{"id", In, Int}, {"", Ret, Json, "TArtikelData"}}};
const DSMethod kArtikelByFiliale{A, "ArtikelByFiliale", GET, ReadsOnly, {{"id", In, Int}, {"filiale", In, Int}, {"", Ret, Json, "TArtikelData"}}};
const DSMethod kBeschaffung{A, "Beschaffung", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"", Ret, Json, "TBeschaffungen"}}};
const DSMethod kBeschaffung1{A, "Beschaffung1", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Json, "TBeschaffungen"}}};
// moreresults is an Out entry. It takes a place in the parameter order between art and the return,
// so the wrapper passes a bool variable there for Invoke to fill.
const DSMethod kDistribution{A, "Distribution", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"page", In, Int}, {"art", In, Text}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kDistribution1{A, "Distribution1", GET, ReadsOnly, {{"artnr", In, Int}, {"page", In, Int}, {"art", In, Text}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kFabrikat{A, "Fabrikat", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"page", In, Int}, {"pagelength", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kRangStat{A, "RangStat", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kRangStatFirma{A, "RangStatFirma", GET, ReadsOnly, {{"", Ret, Table}}};
// This call only reads, yet it is a POST. In these rows POST goes with a Json input and GET with
// its absence, so the verb follows the shape of the parameters and not the effect.
const DSMethod kArtikelDataSet{A, "ArtikelDataSet", POST, ReadsOnly, {{"artnrlist", In, Json, "TIntegerArray"}, {"", Ret, Table}}};
const DSMethod kArtikelDataSetFiliale{A, "ArtikelDataSetFiliale", POST, ReadsOnly, {{"artnrlist", In, Json, "TIntegerArray"}, {"filiale", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelPreislisten{A, "ArtikelPreislisten", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelPreislistenFiliale{A, "ArtikelPreislistenFiliale", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"", Ret, Table}}};
const DSMethod kBestand{A, "Bestand", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
// The first six inputs are those of Kartei in the same order, with orderby and orderbydesc after
// them. A change to the shared part touches both rows and both wrappers.
const DSMethod kKarteiOB{A, "KarteiOB", POST, ReadsOnly, {{"artnr", In, Int}, {"firmen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"filter", In, Json, "TKarteiFilterList"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"", Ret, Table}}};
const DSMethod kKartei{A, "Kartei", POST, ReadsOnly, {{"artnr", In, Int}, {"firmen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"filter", In, Json, "TKarteiFilterList"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kEigenschaften{A, "Eigenschaften", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Json, "TPropertyTreeDS"}}};
// von and bis are Json contracts here, not DateTime as in Kartei, and that makes the call a POST.
// Both results are Out tables, so there is no Ret entry.
const DSMethod kVerkaufspreisentwicklung{A, "Verkaufspreisentwicklung", POST, ReadsOnly, {{"artnr", In, Int}, {"listennr", In, Int}, {"von", In, Json, "TNullableDateTime"}, {"bis", In, Json, "TNullableDateTime"}, {"listenpreise", Out, Table}, {"verkaufspreise", Out, Table}}};
const DSMethod kDatenpool{A, "Datenpool", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kTivomarkMarktpreise{A, "TivomarkMarktpreise", GET, ReadsOnly, {{"artnr", In, Int}, {"ShowOwnPricelist", In, Bool}, {"ShowKORVANIS", In, Bool}, {"ShowDefPricelist", In, Bool}, {"", Ret, Table}}};
const DSMethod kTivomarkMarktpreiseWebpages{A, "TivomarkMarktpreiseWebpages", GET, ReadsOnly, {{"artnr", In, Int}, {"charturl", Out, Text}, {"detailsurl", Out, Text}, {"historyurl", Out, Text}}};
// Four tables and one text come back as Out entries and there is no Ret, so the wrapper is void.
// The text is last, and the wrapper passes its QString after the four tables.
const DSMethod kArtikelTexte{A, "ArtikelTexte", GET, ReadsOnly, {{"artnr", In, Int}, {"langtexte", Out, Table}, {"marketingtexte", Out, Table}, {"marketingtextebilder", Out, Table}, {"langtexthtmlbilder", Out, Table}, {"langtexthtml", Out, Text}}};
const DSMethod kArtikelLangtext{A, "ArtikelLangtext", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Text}}};
const DSMethod kArtikelEnergieLabel{A, "ArtikelEnergieLabel", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Text}}};
const DSMethod kArtikelWebshopURL{A, "ArtikelWebshopURL", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kWebshopArtikelURL{A, "WebshopArtikelURL", GET, ReadsOnly, {{"artnr", In, Int}, {"shopnr", In, Int}, {"url", Out, Text}}};
const DSMethod kBeschaffungNeu{A, "BeschaffungNeu", POST, ReadsOnly, {{"artnr", In, Int}, {"page", In, Int}, {"pagelength", In, Int}, {"firmen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"typen", In, Json, "TIntegerArray"}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kArtikelMarketingtexte{A, "ArtikelMarketingtexte", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelMarketingmedien{A, "ArtikelMarketingmedien", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kVerbundeneArtikel{A, "VerbundeneArtikel", GET, ReadsOnly, {{"aartnr", In, Int}, {"afiliale", In, Int}, {"atyp", In, Int}, {"nurverfuegbar", In, Bool}, {"", Ret, Table}}};
const DSMethod kLieferungen{A, "Lieferungen", POST, ReadsOnly, {{"aartarray", In, Json, "TIntegerArray"}, {"afiliale", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelFilialWerte{A, "ArtikelFilialWerte", GET, ReadsOnly, {{"artnr", In, Int}, {"firmennr", In, Int}, {"", Ret, Table}}};
const DSMethod kSortimente{A, "Sortimente", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kProductCompare{A, "ProductCompare", POST, ReadsOnly, {{"artnrs", In, Json, "TIntegerArray"}, {"", Ret, Json, "TProductCompareDS"}}};
const DSMethod kMerklisten{A, "Merklisten", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kMerklisteArtikel{A, "MerklisteArtikel", GET, ReadsOnly, {{"merklistenr", In, Int}, {"", Ret, Table}}};
// Marked Changes but sent as GET, since name is plain text. The effect entry, not the verb, tells
// whether a call alters data.
const DSMethod kCreateMerkliste{A, "CreateMerkliste", GET, Changes, {{"name", In, Text}, {"", Ret, Int}}};
const DSMethod kDeleteMerkliste{A, "DeleteMerkliste", GET, Changes, {{"merklistenr", In, Int}}};
const DSMethod kAddToMerkliste{A, "AddToMerkliste", GET, Changes, {{"merklistenr", In, Int}, {"artnr", In, Int}, {"menge", In, Float}, {"infotext", In, Text}}};
const DSMethod kUpdateInMerkliste{A, "UpdateInMerkliste", GET, Changes, {{"merklistenr", In, Int}, {"artnr", In, Int}, {"menge", In, Float}}};
const DSMethod kDeleteFromMerkliste{A, "DeleteFromMerkliste", GET, Changes, {{"merklistenr", In, Int}, {"artnr", In, Int}}};
const DSMethod kAddMultiArtikelToMerkliste{A, "AddMultiArtikelToMerkliste", POST, Changes, {{"merklistenr", In, Int}, {"artlist", In, Json, "TMerklistenArtikelList"}}};
const DSMethod kInternetLinks{A, "InternetLinks", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelImages{A, "ArtikelImages", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelImages2{A, "ArtikelImages2", GET, ReadsOnly, {{"artnr", In, Int}, {"width", In, Int}, {"height", In, Int}, {"img", Out, Text}, {"", Ret, Table}}};
const DSMethod kFabrikatImage{A, "FabrikatImage", GET, ReadsOnly, {{"fabrikat", In, Text}, {"", Ret, Text}}};
const DSMethod kKundenGeoPosition{A, "KundenGeoPosition", POST, ReadsOnly, {{"artnr", In, Int}, {"firmen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"filter", In, Json, "TKarteiFilterList"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kEtiketten{A, "Etiketten", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kCreateEtikettliste{A, "CreateEtikettliste", POST, Changes, {{"name", In, Text}, {"filiale", In, Int}, {"lager", In, Int}, {"artlist", In, Json, "TEtikettlistenArtikelList"}, {"", Ret, Int}}};
const DSMethod kAddToEtikettliste{A, "AddToEtikettliste", POST, Changes, {{"etikettlistenr", In, Int}, {"artlist", In, Json, "TEtikettlistenArtikelList"}}};
const DSMethod kUpdateArtikelEtikett{A, "UpdateArtikelEtikett", GET, Changes, {{"artnr", In, Int}, {"drucknr_neu", In, Int}}};
const DSMethod kPrintArtikelEtikett{A, "PrintArtikelEtikett", GET, Changes, {{"artnr", In, Int}, {"menge", In, Int}, {"etikett", In, Int}}};
const DSMethod kPrintArtikelListEtikett{A, "PrintArtikelListEtikett", POST, Changes, {{"artnrs", In, Json, "TIntegerArray"}}};
const DSMethod kBestandKorrekturArten{A, "BestandKorrekturArten", GET, ReadsOnly, {{"", Ret, Table}}};
// sernrrequired is declared Int, not Bool, and korrekturmenge Float, so the wrapper takes an int
// and a double in these places.
const DSMethod kSaveBestandKorrektur{A, "SaveBestandKorrektur", POST, Changes, {{"artnr", In, Int}, {"korrekturart", In, Int}, {"sernrrequired", In, Int}, {"korrekturmenge", In, Float}, {"grund", In, Text}, {"sernrs", In, Json, "TStringArray"}}};
const DSMethod kArtikelSerNr{A, "ArtikelSerNr", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelLieferanten{A, "ArtikelLieferanten", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelInclDB{A, "ArtikelInclDB", POST, ReadsOnly, {{"artnrlist", In, Json, "TIntegerArray"}, {"", Ret, Table}}};
const DSMethod kArtikelInclDBPreisliste{A, "ArtikelInclDBPreisliste", POST, ReadsOnly, {{"artnrlist", In, Json, "TIntegerArray"}, {"preisliste", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelMonatsVKMengen{A, "ArtikelMonatsVKMengen", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"datum", In, DateTime}, {"", Ret, Table}}};
const DSMethod kUpdatePreis{A, "UpdatePreis", GET, Changes, {{"aArtNr", In, Int}, {"aListeNr", In, Int}, {"aPreis", In, Float}}};
const DSMethod kUpdateDefaultPreis{A, "UpdateDefaultPreis", GET, Changes, {{"aArtNr", In, Int}, {"aPreis", In, Float}}};
const DSMethod kUpdateArtikelValue{A, "UpdateArtikelValue", GET, Changes, {{"artnr", In, Int}, {"fieldname", In, Text}, {"newval", In, Float}}};
const DSMethod kResetKopplung{A, "ResetKopplung", GET, Changes, {{"artnr", In, Int}, {"preisliste", In, Int}}};
const DSMethod kUpdateAuslaufdatum{A, "UpdateAuslaufdatum", GET, Changes, {{"artnr", In, Int}, {"isausgelaufen", In, Bool}}};
const DSMethod kUpdateNOS{A, "UpdateNOS", GET, Changes, {{"artnr", In, Int}, {"filiale", In, Int}, {"nos", In, Bool}}};
const DSMethod kArtikelRegale{A, "ArtikelRegale", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}};
// This call and the two after it change data and also return a table. That is why their wrappers
// take a request filter, while the setters that return nothing pass an empty one.
const DSMethod kSetHauptArtikelRegal{A, "SetHauptArtikelRegal", GET, Changes, {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}};
const DSMethod kDeleteArtikelRegal{A, "DeleteArtikelRegal", GET, Changes, {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}};
const DSMethod kAddArtikelRegal{A, "AddArtikelRegal", GET, Changes, {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"ishauptregal", In, Bool}, {"", Ret, Table}}};
const DSMethod kArtikelESL{A, "ArtikelESL", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelEPOP{A, "ArtikelEPOP", GET, ReadsOnly, {{"artnr", In, Int}, {"hasEPOP", Out, Bool}}};
const DSMethod kArtikelDataSetWithBestellPrognose{A, "ArtikelDataSetWithBestellPrognose", POST, ReadsOnly, {{"artnrlist", In, Json, "TIntegerArray"}, {"bestellrhytmustage", In, Json, "TNullableDouble"}, {"", Ret, Table}}};
const DSMethod kArtikelWithBestellPrognose{A, "ArtikelWithBestellPrognose", POST, ReadsOnly, {{"artnr", In, Int}, {"liefkontonr", In, Json, "TNullableInteger"}, {"bestellrhytmustage", In, Json, "TNullableDouble"}, {"", Ret, Table}}};
const DSMethod kArtikelKettArtikel{A, "ArtikelKettArtikel", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
const DSMethod kMediaAssetURL{A, "MediaAssetURL", GET, ReadsOnly, {{"aartnr", In, Int}, {"", Ret, Text}}};
const DSMethod kDateiKategorien{A, "DateiKategorien", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kUploadImage{A, "UploadImage", POST, Changes, {{"artnr", In, Int}, {"dateiname", In, Text}, {"bezeichnung", In, Text}, {"info", In, Text}, {"data", In, Json, "TStreamWrap"}, {"", Ret, Int}}};
const DSMethod kKaufberaterList{A, "KaufberaterList", GET, ReadsOnly, {{"", Ret, Json, "TKaufberaterListWrapper"}}};
// Results come back in two ways: the int is the value of Invoke, and the two objects arrive as
// JSON text in variables passed to it.
const DSMethod kKaufberater{A, "Kaufberater", POST, ReadsOnly, {{"nr", In, Int}, {"route", In, Json, "TAntwortWrapper"}, {"nextstep", Out, Json, "TKaufberaterSchrittWrapper"}, {"artikellist", Out, Json, "TArtikelRatingWrapper"}, {"", Ret, Int}}};
// The serials go in as TList<string>, while GenerateSerialNumbers returns a TStringArray. These
// are two contract types for a list of strings, and the wrappers do not accept one for the other.
const DSMethod kGenerateSerialNumber{A, "GenerateSerialNumber", POST, Changes, {{"artnr", In, Int}, {"serials", In, Json, "TList<string>"}, {"", Ret, Text}}};
const DSMethod kGenerateSerialNumbers{A, "GenerateSerialNumbers", POST, Changes, {{"artnr", In, Int}, {"menge", In, Int}, {"serials", In, Json, "TList<string>"}, {"", Ret, Json, "TStringArray"}}};
const DSMethod kEingebundeneDokumente{A, "EingebundeneDokumente", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
// The shop comes before the article and ArtNr is Text, unlike WebshopArtikelURL, where an Int
// artnr comes first.
const DSMethod kGetWebshopArtikelAbholung{A, "GetWebshopArtikelAbholung", GET, ReadsOnly, {{"ShopNr", In, Int}, {"ArtNr", In, Text}, {"", Ret, Table}}};
const DSMethod kGetWebshopArtikelAuslieferung{A, "GetWebshopArtikelAuslieferung", GET, ReadsOnly, {{"ShopNr", In, Int}, {"ArtNr", In, Text}, {"", Ret, Table}}};
// jsondata is declared as a bare TJSONObject and not as a contract class, so the wrapper takes
// ready JSON text.
const DSMethod kUploadEingebundeneDokument{A, "UploadEingebundeneDokument", POST, Changes, {{"artnr", In, Int}, {"katnr", In, Int}, {"dateiname", In, Text}, {"bezeichnung", In, Text}, {"jsondata", In, Json, "TJSONObject"}, {"", Ret, Int}}};
const DSMethod kArtikelLagerBestaende{A, "ArtikelLagerBestaende", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Table}}};
#undef A

} // namespace

// clang-format on

namespace {

// A contract input in its JSON form; no object travels as JSON null.
TJsonText J(const TContractObject *obj)
{
    // Taking the base class pointer lets one helper serve lists, nullable values and the stream
    // wrapper alike. It only reads the object, which stays with the caller, and has no null test
    // of its own: a null pointer goes to ContractJson::Write as it is.
    return TJsonText(ContractJson::Write(obj));
}

// A returned contract, owned by the caller; null where the server sent null.
template<typename T>
std::unique_ptr<T> R(const TJsonText &json)
{
    // The null test comes before Read, so a null answer is not parsed as an object. Both branches
    // fit together because nullptr converts to the unique_ptr that is returned.
    return json.IsNull() ? nullptr : ContractJson::Read<T>(json.Text());
}

} // namespace

// Lists the descriptors in the order of the rows above. The wrappers do not consult this list: a
// row left out of it would still work through its own method, but would be absent from what
// Methods reports. A new row therefore has to be added here as well.
const std::vector<const DSMethod *> &TArtikelMethodsDMClient::Methods()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The entries are addresses of the constants above, which have static lifetime
    // too; no descriptor is copied.
    static const std::vector<const DSMethod *> all{&kDataModuleCreate,
                                                   &kDataModuleDestroy,
                                                   &kArtikel,
                                                   &kArtikelByFiliale,
                                                   &kBeschaffung,
                                                   &kBeschaffung1,
                                                   &kDistribution,
                                                   &kDistribution1,
                                                   &kFabrikat,
                                                   &kRangStat,
                                                   &kRangStatFirma,
                                                   &kArtikelDataSet,
                                                   &kArtikelDataSetFiliale,
                                                   &kArtikelPreislisten,
                                                   &kArtikelPreislistenFiliale,
                                                   &kBestand,
                                                   &kKarteiOB,
                                                   &kKartei,
                                                   &kEigenschaften,
                                                   &kVerkaufspreisentwicklung,
                                                   &kDatenpool,
                                                   &kTivomarkMarktpreise,
                                                   &kTivomarkMarktpreiseWebpages,
                                                   &kArtikelTexte,
                                                   &kArtikelLangtext,
                                                   &kArtikelEnergieLabel,
                                                   &kArtikelWebshopURL,
                                                   &kWebshopArtikelURL,
                                                   &kBeschaffungNeu,
                                                   &kArtikelMarketingtexte,
                                                   &kArtikelMarketingmedien,
                                                   &kVerbundeneArtikel,
                                                   &kLieferungen,
                                                   &kArtikelFilialWerte,
                                                   &kSortimente,
                                                   &kProductCompare,
                                                   &kMerklisten,
                                                   &kMerklisteArtikel,
                                                   &kCreateMerkliste,
                                                   &kDeleteMerkliste,
                                                   &kAddToMerkliste,
                                                   &kUpdateInMerkliste,
                                                   &kDeleteFromMerkliste,
                                                   &kAddMultiArtikelToMerkliste,
                                                   &kInternetLinks,
                                                   &kArtikelImages,
                                                   &kArtikelImages2,
                                                   &kFabrikatImage,
                                                   &kKundenGeoPosition,
                                                   &kEtiketten,
                                                   &kCreateEtikettliste,
                                                   &kAddToEtikettliste,
                                                   &kUpdateArtikelEtikett,
                                                   &kPrintArtikelEtikett,
                                                   &kPrintArtikelListEtikett,
                                                   &kBestandKorrekturArten,
                                                   &kSaveBestandKorrektur,
                                                   &kArtikelSerNr,
                                                   &kArtikelLieferanten,
                                                   &kArtikelInclDB,
                                                   &kArtikelInclDBPreisliste,
                                                   &kArtikelMonatsVKMengen,
                                                   &kUpdatePreis,
                                                   &kUpdateDefaultPreis,
                                                   &kUpdateArtikelValue,
                                                   &kResetKopplung,
                                                   &kUpdateAuslaufdatum,
                                                   &kUpdateNOS,
                                                   &kArtikelRegale,
                                                   &kSetHauptArtikelRegal,
                                                   &kDeleteArtikelRegal,
                                                   &kAddArtikelRegal,
                                                   &kArtikelESL,
                                                   &kArtikelEPOP,
                                                   &kArtikelDataSetWithBestellPrognose,
                                                   &kArtikelWithBestellPrognose,
                                                   &kArtikelKettArtikel,
                                                   &kMediaAssetURL,
                                                   &kDateiKategorien,
                                                   &kUploadImage,
                                                   &kKaufberaterList,
                                                   &kKaufberater,
                                                   &kGenerateSerialNumber,
                                                   &kGenerateSerialNumbers,
                                                   &kEingebundeneDokumente,
                                                   &kGetWebshopArtikelAbholung,
                                                   &kGetWebshopArtikelAuslieferung,
                                                   &kUploadEingebundeneDokument,
                                                   &kArtikelLagerBestaende};
    return all;
}

using C = TArtikelMethodsDMClient;
using TablePtr = C::Table;

using Q = const QString &;

// Sender is already TJsonText, so the caller prepares the JSON and J is not used. Nothing comes
// back from this call, hence the empty QString in the request filter's place.
void C::DataModuleCreate(const TJsonText &Sender)
{
    Invoke<void>(kDataModuleCreate, QString(), Sender);
}
void C::DataModuleDestroy(const TJsonText &Sender)
{
    Invoke<void>(kDataModuleDestroy, QString(), Sender);
}
// Runs from the inside out: Invoke makes the call and yields the answer as JSON text, then R turns
// it into an object. Test the pointer before use, since a null answer is passed on as an empty
// pointer and not as an empty TArtikelData.
std::unique_ptr<TArtikelData> C::Artikel(int id, Q f)
{
    return R<TArtikelData>(Invoke<TJsonText>(kArtikel, f, id));
}
// id and filiale are both int, so swapped arguments compile. ArtikelByFiliale(42, 3) sends id 42
// and filiale 3, following the row.
std::unique_ptr<TArtikelData> C::ArtikelByFiliale(int id, int filiale, Q f)
{
    return R<TArtikelData>(Invoke<TJsonText>(kArtikelByFiliale, f, id, filiale));
}
std::unique_ptr<TBeschaffungen> C::Beschaffung(int artnr, int filiale, Q f)
{
    return R<TBeschaffungen>(Invoke<TJsonText>(kBeschaffung, f, artnr, filiale));
}
// Gives the same result type as Beschaffung but has no filiale. It names a remote method of its
// own and is not Beschaffung with a default value.
std::unique_ptr<TBeschaffungen> C::Beschaffung1(int artnr, Q f)
{
    return R<TBeschaffungen>(Invoke<TJsonText>(kBeschaffung1, f, artnr));
}
// Distribution(42, 3, 1, art, more) sends artnr 42, filiale 3 and page 1. The table is the return
// value and more belongs to the same answer, so read it only after the call has returned.
TablePtr C::Distribution(int artnr, int filiale, int page, Q art, bool &moreresults, Q f)
{
    return Invoke<TablePtr>(kDistribution, f, artnr, filiale, page, art, moreresults);
}
// Has one int fewer than Distribution: the second number is the page here and the filiale there.
// Distribution1(42, 3, art, more) therefore asks for page 3.
TablePtr C::Distribution1(int artnr, int page, Q art, bool &moreresults, Q f)
{
    return Invoke<TablePtr>(kDistribution1, f, artnr, page, art, moreresults);
}
// J has written the list to text before Invoke starts, and that temporary lives until the full
// expression ends. Invoke sees only the text, not artnrlist itself.
TablePtr C::ArtikelDataSet(const TIntegerArray *artnrlist, Q f)
{
    return Invoke<TablePtr>(kArtikelDataSet, f, J(artnrlist));
}
TablePtr C::ArtikelDataSetFiliale(const TIntegerArray *artnrlist, int filiale, Q f)
{
    return Invoke<TablePtr>(kArtikelDataSetFiliale, f, J(artnrlist), filiale);
}
TablePtr C::ArtikelInclDB(const TIntegerArray *artnrlist, Q f)
{
    return Invoke<TablePtr>(kArtikelInclDB, f, J(artnrlist));
}
TablePtr C::ArtikelInclDBPreisliste(const TIntegerArray *artnrlist, int preisliste, Q f)
{
    return Invoke<TablePtr>(kArtikelInclDBPreisliste, f, J(artnrlist), preisliste);
}
TablePtr C::ArtikelKettArtikel(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelKettArtikel, f, artnr);
}
// VerbundeneArtikel(42, 3, 1, true) sends aartnr 42, afiliale 3, atyp 1 and nurverfuegbar true.
// The compiler cannot notice a swap among the three ints.
TablePtr C::VerbundeneArtikel(int aartnr, int afiliale, int atyp, bool nurverfuegbar, Q f)
{
    return Invoke<TablePtr>(kVerbundeneArtikel, f, aartnr, afiliale, atyp, nurverfuegbar);
}
TablePtr C::Lieferungen(const TIntegerArray *aartarray, int afiliale, Q f)
{
    return Invoke<TablePtr>(kLieferungen, f, J(aartarray), afiliale);
}
// Uses both helpers in one line: J writes the article numbers on the way out, and R reads the
// comparison on the way back.
std::unique_ptr<TProductCompareDS> C::ProductCompare(const TIntegerArray *artnrs, Q f)
{
    return R<TProductCompareDS>(Invoke<TJsonText>(kProductCompare, f, J(artnrs)));
}
std::unique_ptr<TPropertyTreeDS> C::Eigenschaften(int artnr, Q f)
{
    return R<TPropertyTreeDS>(Invoke<TJsonText>(kEigenschaften, f, artnr));
}
// Four ints stand side by side, and only their order tells them apart: Fabrikat(2, 15, 1, 50,
// more) is level 2, id 15, page 1 and pagelength 50. Unlike in Distribution, the caller also gives
// the page length.
TablePtr C::Fabrikat(int level, int id, int page, int pagelength, bool &moreresults, Q f)
{
    return Invoke<TablePtr>(kFabrikat, f, level, id, page, pagelength, moreresults);
}
// The row has nothing but a return entry, so no argument follows the filter.
TablePtr C::RangStat(Q f)
{
    return Invoke<TablePtr>(kRangStat, f);
}
TablePtr C::RangStatFirma(Q f)
{
    return Invoke<TablePtr>(kRangStatFirma, f);
}
TablePtr C::Sortimente(Q f)
{
    return Invoke<TablePtr>(kSortimente, f);
}
// datum is a plain double for an entry declared DateTime. In Delphi a TDateTime is a double that
// counts days from 30 December 1899 with the time of day as the fraction, so 1.5 means noon on 31
// December 1899.
TablePtr C::ArtikelMonatsVKMengen(int artnr, int filiale, double datum, Q f)
{
    return Invoke<TablePtr>(kArtikelMonatsVKMengen, f, artnr, filiale, datum);
}
TablePtr C::Datenpool(int artnr, Q f)
{
    return Invoke<TablePtr>(kDatenpool, f, artnr);
}
// The three bools follow the row's order. A swap among them would compile and ask for a different
// selection.
TablePtr C::TivomarkMarktpreise(int artnr, bool ShowOwnPricelist, bool ShowKORVANIS,
                                bool ShowDefPricelist, Q f)
{
    return Invoke<TablePtr>(kTivomarkMarktpreise, f, artnr, ShowOwnPricelist, ShowKORVANIS,
                            ShowDefPricelist);
}
// Without a return entry the three links come back only through the references, in the row's
// order. The request filter is still taken because the server sends something back.
void C::TivomarkMarktpreiseWebpages(int artnr, QString &charturl, QString &detailsurl,
                                    QString &historyurl, Q f)
{
    Invoke<void>(kTivomarkMarktpreiseWebpages, f, artnr, charturl, detailsurl, historyurl);
}
TablePtr C::ArtikelPreislisten(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelPreislisten, f, artnr);
}
TablePtr C::ArtikelPreislistenFiliale(int artnr, int filiale, Q f)
{
    return Invoke<TablePtr>(kArtikelPreislistenFiliale, f, artnr, filiale);
}
// A null von or bis goes to J as it is and is not replaced with a date here. The two tables are
// the caller's own variables, handed straight to Invoke in the row's order, listenpreise before
// verkaufspreise.
void C::Verkaufspreisentwicklung(int artnr, int listennr, const TNullableDateTime *von,
                                 const TNullableDateTime *bis, TablePtr &listenpreise,
                                 TablePtr &verkaufspreise, Q f)
{
    Invoke<void>(kVerkaufspreisentwicklung, f, artnr, listennr, J(von), J(bis), listenpreise,
                 verkaufspreise);
}
// UpdatePreis(42, 3, 9.99) sends article 42, list 3 and price 9.99. An int given as the price
// converts to double without notice, so the types give little help against a wrong order.
void C::UpdatePreis(int aArtNr, int aListeNr, double aPreis)
{
    Invoke<void>(kUpdatePreis, QString(), aArtNr, aListeNr, aPreis);
}
// There is no list number here, so the second argument is already the price:
// UpdateDefaultPreis(42, 3) sends the price 3.0 and not list 3.
void C::UpdateDefaultPreis(int aArtNr, double aPreis)
{
    Invoke<void>(kUpdateDefaultPreis, QString(), aArtNr, aPreis);
}
// The field is chosen by text and the new value is a double, so only numbers can be set through
// this call. fieldname is passed on exactly as given.
void C::UpdateArtikelValue(int artnr, Q fieldname, double newval)
{
    Invoke<void>(kUpdateArtikelValue, QString(), artnr, fieldname, newval);
}
void C::ResetKopplung(int artnr, int preisliste)
{
    Invoke<void>(kResetKopplung, QString(), artnr, preisliste);
}
TablePtr C::Bestand(int artnr, Q f)
{
    return Invoke<TablePtr>(kBestand, f, artnr);
}
// The second int is a firmennr, while ArtikelPreislistenFiliale takes a filiale in that place.
// Both are ints, so the compiler sees no difference.
TablePtr C::ArtikelFilialWerte(int artnr, int firmennr, Q f)
{
    return Invoke<TablePtr>(kArtikelFilialWerte, f, artnr, firmennr);
}
TablePtr C::ArtikelLagerBestaende(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelLagerBestaende, f, artnr);
}
TablePtr C::BestandKorrekturArten(Q f)
{
    return Invoke<TablePtr>(kBestandKorrekturArten, f);
}
// Since sernrrequired is an int, a bool passed there becomes 0 or 1. sernrs goes through J
// whatever sernrrequired says, so the last parameter of the row is filled in either case.
void C::SaveBestandKorrektur(int artnr, int korrekturart, int sernrrequired, double korrekturmenge,
                             Q grund, const TStringArray *sernrs)
{
    Invoke<void>(kSaveBestandKorrektur, QString(), artnr, korrekturart, sernrrequired,
                 korrekturmenge, grund, J(sernrs));
}
TablePtr C::ArtikelSerNr(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelSerNr, f, artnr);
}
// menge is a whole number here, unlike the double used for the Merkliste calls. A null answer
// gives a null pointer, so test it before reading the numbers.
std::unique_ptr<TStringArray> C::GenerateSerialNumbers(int artnr, int menge,
                                                       const StringList *serials, Q f)
{
    return R<TStringArray>(Invoke<TJsonText>(kGenerateSerialNumbers, f, artnr, menge, J(serials)));
}
// The return entry is Text, so Invoke<QString> gives the string at once and R has no part in it.
QString C::GenerateSerialNumber(int artnr, const StringList *serials, Q f)
{
    return Invoke<QString>(kGenerateSerialNumber, f, artnr, J(serials));
}
TablePtr C::ArtikelLieferanten(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelLieferanten, f, artnr);
}
// firmen, filialen and typen share one type, so a swap compiles. typen does not stand beside the
// other two but after the dates, as in the row. moreresults is the last argument because its Out
// entry follows the inputs.
TablePtr C::BeschaffungNeu(int artnr, int page, int pagelength, const TIntegerArray *firmen,
                           const TIntegerArray *filialen, double von, double bis,
                           const TIntegerArray *typen, int orderby, bool orderbydesc,
                           bool &moreresults, Q f)
{
    return Invoke<TablePtr>(kBeschaffungNeu, f, artnr, page, pagelength, J(firmen), J(filialen),
                            von, bis, J(typen), orderby, orderbydesc, moreresults);
}
// filter and f are different things: filter is a contract object sent as one of the row's
// parameters, while f is the request filter, passed ahead of them.
TablePtr C::KarteiOB(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                     const TKarteiFilterList *filter, double von, double bis, int orderby,
                     bool orderbydesc, Q f)
{
    return Invoke<TablePtr>(kKarteiOB, f, artnr, J(firmen), J(filialen), J(filter), von, bis,
                            orderby, orderbydesc);
}
// The dates are plain doubles, so a limit cannot be left out as null the way
// Verkaufspreisentwicklung allows.
TablePtr C::Kartei(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                   const TKarteiFilterList *filter, double von, double bis, Q f)
{
    return Invoke<TablePtr>(kKartei, f, artnr, J(firmen), J(filialen), J(filter), von, bis);
}
// Takes the same arguments as Kartei in the same order and differs only in the row it names.
// Naming kKartei here would compile and call the other remote method.
TablePtr C::KundenGeoPosition(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                              const TKarteiFilterList *filter, double von, double bis, Q f)
{
    return Invoke<TablePtr>(kKundenGeoPosition, f, artnr, J(firmen), J(filialen), J(filter), von,
                            bis);
}
// bestellrhytmustage is a pointer to a nullable double, so having no value stays distinct from the
// value 0.
TablePtr C::ArtikelDataSetWithBestellPrognose(const TIntegerArray *artnrlist,
                                              const TNullableDouble *bestellrhytmustage, Q f)
{
    return Invoke<TablePtr>(kArtikelDataSetWithBestellPrognose, f, J(artnrlist),
                            J(bestellrhytmustage));
}
// Takes one article as a plain int where the method above takes a list. It is still a POST because
// the two nullable values travel as JSON.
TablePtr C::ArtikelWithBestellPrognose(int artnr, const TNullableInteger *liefkontonr,
                                       const TNullableDouble *bestellrhytmustage, Q f)
{
    return Invoke<TablePtr>(kArtikelWithBestellPrognose, f, artnr, J(liefkontonr),
                            J(bestellrhytmustage));
}
TablePtr C::Etiketten(Q f)
{
    return Invoke<TablePtr>(kEtiketten, f);
}
// filiale comes before lager, both int. The new call's only result is the returned int, which the
// row leaves unnamed.
int C::CreateEtikettliste(Q name, int filiale, int lager, const TEtikettlistenArtikelList *artlist,
                          Q f)
{
    return Invoke<int>(kCreateEtikettliste, f, name, filiale, lager, J(artlist));
}
// Accepts the same list type as CreateEtikettliste, so one TEtikettlistenArtikelList can be used
// for both; J only reads it.
void C::AddToEtikettliste(int etikettlistenr, const TEtikettlistenArtikelList *artlist)
{
    Invoke<void>(kAddToEtikettliste, QString(), etikettlistenr, J(artlist));
}
void C::UpdateArtikelEtikett(int artnr, int drucknr_neu)
{
    Invoke<void>(kUpdateArtikelEtikett, QString(), artnr, drucknr_neu);
}
// PrintArtikelEtikett(42, 5, 2) sends article 42, menge 5 and etikett 2. The row marks the call as
// changing, so do not repeat it as if it were a read.
void C::PrintArtikelEtikett(int artnr, int menge, int etikett)
{
    Invoke<void>(kPrintArtikelEtikett, QString(), artnr, menge, etikett);
}
// Carries article numbers only: unlike PrintArtikelEtikett it has no place for menge or etikett.
void C::PrintArtikelListEtikett(const TIntegerArray *artnrs)
{
    Invoke<void>(kPrintArtikelListEtikett, QString(), J(artnrs));
}
// Takes a flag and not a date, in spite of its name: the row's second entry is the Bool
// isausgelaufen.
void C::UpdateAuslaufdatum(int artnr, bool isausgelaufen)
{
    Invoke<void>(kUpdateAuslaufdatum, QString(), artnr, isausgelaufen);
}
void C::UpdateNOS(int artnr, int filiale, bool nos)
{
    Invoke<void>(kUpdateNOS, QString(), artnr, filiale, nos);
}
// filiale is second and lager third here. The three methods below put regalnr between artnr and
// filiale, so arguments cannot be carried over by position.
TablePtr C::ArtikelRegale(int artnr, int filiale, int lager, Q f)
{
    return Invoke<TablePtr>(kArtikelRegale, f, artnr, filiale, lager);
}
// SetHauptArtikelRegal(42, 7, 3, 1) sends article 42, regalnr 7, filiale 3 and lager 1.
TablePtr C::SetHauptArtikelRegal(int artnr, int regalnr, int filiale, int lager, Q f)
{
    return Invoke<TablePtr>(kSetHauptArtikelRegal, f, artnr, regalnr, filiale, lager);
}
TablePtr C::DeleteArtikelRegal(int artnr, int regalnr, int filiale, int lager, Q f)
{
    return Invoke<TablePtr>(kDeleteArtikelRegal, f, artnr, regalnr, filiale, lager);
}
// Takes the same four ints as the two methods above. ishauptregal has to follow lager because the
// row puts it there.
TablePtr C::AddArtikelRegal(int artnr, int regalnr, int filiale, int lager, bool ishauptregal, Q f)
{
    return Invoke<TablePtr>(kAddArtikelRegal, f, artnr, regalnr, filiale, lager, ishauptregal);
}
TablePtr C::ArtikelESL(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelESL, f, artnr);
}
// The flag is the only result and the function itself returns nothing, so a caller has to read
// hasEPOP after the call.
void C::ArtikelEPOP(int artnr, bool &hasEPOP, Q f)
{
    Invoke<void>(kArtikelEPOP, f, artnr, hasEPOP);
}
TablePtr C::Merklisten(Q f)
{
    return Invoke<TablePtr>(kMerklisten, f);
}
TablePtr C::MerklisteArtikel(int merklistenr, Q f)
{
    return Invoke<TablePtr>(kMerklisteArtikel, f, merklistenr);
}
// name and f are both QString references, so exchanging them compiles. They also change places on
// the way, since Invoke takes the filter first and the name after it.
int C::CreateMerkliste(Q name, Q f)
{
    return Invoke<int>(kCreateMerkliste, f, name);
}
void C::DeleteMerkliste(int merklistenr)
{
    Invoke<void>(kDeleteMerkliste, QString(), merklistenr);
}
// menge is a double, so a fraction such as 2.5 keeps its value, while an int argument converts
// without notice.
void C::AddToMerkliste(int merklistenr, int artnr, double menge, Q infotext)
{
    Invoke<void>(kAddToMerkliste, QString(), merklistenr, artnr, menge, infotext);
}
// The entry is addressed by list and article together. The infotext given to AddToMerkliste has no
// counterpart here, so this call cannot carry a new text.
void C::UpdateInMerkliste(int merklistenr, int artnr, double menge)
{
    Invoke<void>(kUpdateInMerkliste, QString(), merklistenr, artnr, menge);
}
void C::DeleteFromMerkliste(int merklistenr, int artnr)
{
    Invoke<void>(kDeleteFromMerkliste, QString(), merklistenr, artnr);
}
// Sends the whole list in one request, in place of one AddToMerkliste call per article.
void C::AddMultiArtikelToMerkliste(int merklistenr, const TMerklistenArtikelList *artlist)
{
    Invoke<void>(kAddMultiArtikelToMerkliste, QString(), merklistenr, J(artlist));
}
// The four tables share one type, so their order in the Invoke call is what puts each answer into
// the right variable. Keep signature, call and row in the same order when a table is added.
void C::ArtikelTexte(int artnr, TablePtr &langtexte, TablePtr &marketingtexte,
                     TablePtr &marketingtextebilder, TablePtr &langtexthtmlbilder,
                     QString &langtexthtml, Q f)
{
    Invoke<void>(kArtikelTexte, f, artnr, langtexte, marketingtexte, marketingtextebilder,
                 langtexthtmlbilder, langtexthtml);
}
QString C::ArtikelLangtext(int artnr, Q f)
{
    return Invoke<QString>(kArtikelLangtext, f, artnr);
}
QString C::ArtikelEnergieLabel(int artnr, Q f)
{
    return Invoke<QString>(kArtikelEnergieLabel, f, artnr);
}
// fabrikat is text here, while the Fabrikat call works with an int level and id. Both parameters
// have the same type, so mind their order.
QString C::FabrikatImage(Q fabrikat, Q f)
{
    return Invoke<QString>(kFabrikatImage, f, fabrikat);
}
TablePtr C::ArtikelMarketingtexte(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelMarketingtexte, f, artnr);
}
TablePtr C::ArtikelMarketingmedien(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelMarketingmedien, f, artnr);
}
TablePtr C::ArtikelImages(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelImages, f, artnr);
}
// Gives two results at once, the table as the return value and a text in img. ArtikelImages has
// neither the size inputs nor the text.
TablePtr C::ArtikelImages2(int artnr, int width, int height, QString &img, Q f)
{
    return Invoke<TablePtr>(kArtikelImages2, f, artnr, width, height, img);
}
TablePtr C::InternetLinks(int artnr, Q f)
{
    return Invoke<TablePtr>(kInternetLinks, f, artnr);
}
TablePtr C::ArtikelWebshopURL(int artnr, Q f)
{
    return Invoke<TablePtr>(kArtikelWebshopURL, f, artnr);
}
// The link comes back through url because the row declares it Out and not Ret. The wrapper has to
// match that: a reference with Invoke<void> for Out, Invoke<QString> for a Ret text as in
// MediaAssetURL.
void C::WebshopArtikelURL(int artnr, int shopnr, QString &url, Q f)
{
    Invoke<void>(kWebshopArtikelURL, f, artnr, shopnr, url);
}
// ArtNr is a string, so an int article number has to be turned into text first, for example 42
// into "42" with QString::number.
TablePtr C::GetWebshopArtikelAbholung(int ShopNr, Q ArtNr, Q f)
{
    return Invoke<TablePtr>(kGetWebshopArtikelAbholung, f, ShopNr, ArtNr);
}
TablePtr C::GetWebshopArtikelAuslieferung(int ShopNr, Q ArtNr, Q f)
{
    return Invoke<TablePtr>(kGetWebshopArtikelAuslieferung, f, ShopNr, ArtNr);
}
QString C::MediaAssetURL(int aartnr, Q f)
{
    return Invoke<QString>(kMediaAssetURL, f, aartnr);
}
TablePtr C::EingebundeneDokumente(int artnr, Q f)
{
    return Invoke<TablePtr>(kEingebundeneDokumente, f, artnr);
}
TablePtr C::DateiKategorien(Q f)
{
    return Invoke<TablePtr>(kDateiKategorien, f);
}
// dateiname, bezeichnung and info have one type, so a swap compiles. The stream wrapper goes
// through J like the other contracts, so the data leaves as JSON text and not as a raw stream.
int C::UploadImage(int artnr, Q dateiname, Q bezeichnung, Q info, const TStreamWrap *data, Q f)
{
    return Invoke<int>(kUploadImage, f, artnr, dateiname, bezeichnung, info, J(data));
}
// Unlike UploadImage this takes no stream wrapper: jsondata is JSON the caller has already built,
// and it is passed on unchanged.
int C::UploadEingebundeneDokument(int artnr, int katnr, Q dateiname, Q bezeichnung,
                                  const TJsonText &jsondata, Q f)
{
    return Invoke<int>(kUploadEingebundeneDokument, f, artnr, katnr, dateiname, bezeichnung,
                       jsondata);
}
// A null answer gives a null pointer, which is not the same as a wrapper whose list is empty.
std::unique_ptr<TKaufberaterListWrapper> C::KaufberaterList(Q f)
{
    return R<TKaufberaterListWrapper>(Invoke<TJsonText>(kKaufberaterList, f));
}

// Hands back two objects besides the int. JSON null for either makes R return nullptr, and the
// caller's pointer is then emptied: if the server sends a step but a null list, nextstep holds the
// step and artikellist is null afterwards.
int C::Kaufberater(int nr, const TAntwortWrapper *route,
                   std::unique_ptr<TKaufberaterSchrittWrapper> &nextstep,
                   std::unique_ptr<TArtikelRatingWrapper> &artikellist, Q f)
{
    // Json entries pass through Invoke as text, so the two outputs need text variables first and
    // are turned into objects afterwards.
    TJsonText step;
    TJsonText list;
    // step stands before list because the row has nextstep before artikellist. Both variables have
    // one type, so a swap would compile and feed each text to the wrong reader.
    const int result = Invoke<int>(kKaufberater, f, nr, J(route), step, list);
    // Both objects are read before either output is touched, so a bad answer changes neither.
    auto readStep = R<TKaufberaterSchrittWrapper>(step);
    // If this read throws, readStep is destroyed on the way out and the caller's pointers still
    // hold what they held before the call.
    auto readList = R<TArtikelRatingWrapper>(list);
    // Moving a unique_ptr only hands over the address, so the second assignment cannot fail after
    // the first. Each one also deletes the object held before, so raw pointers to an earlier step
    // or list are no longer valid.
    nextstep = std::move(readStep);
    artikellist = std::move(readList);
    // Returned as Invoke gave it. It is not compared with the two objects, so test the pointers
    // themselves to learn whether they are set.
    return result;
}
