/*
 * Turns each C++ call for an analysis into one remote call on TAuswertungMethodsDM. A constant per
 * remote method describes it to the shared Invoke template, and the member function of the same
 * name passes that constant, the request filter and its own arguments; Invoke's template argument
 * picks the result type. Out parameters travel as references in the same argument row, so the
 * constant and the member must agree in order, number and type, and both have to be changed
 * together. Methods() hands the constants out as a list. Apart from that list, nothing here is
 * kept between calls.
 */
#include "api/AuswertungMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TAuswertungMethodsDM, one line per remote method in the server's order: name, verb, effect,
// parameters in ordinal order. Every analysis only reads; the recomputation of the branch
// analysis and the calculated-field hooks are taken to change data.
const DSMethod kQVerkaufCalcFields{"TAuswertungMethodsDM", "QVerkaufCalcFields", POST, Changes, {{"DataSet", In, Table}}};
// The table goes up and no Out or Ret entry follows, so this call can give the caller no
// calculated values back; the table that was sent stays as it was.
const DSMethod kQPreisGruppenCalcFields{"TAuswertungMethodsDM", "QPreisGruppenCalcFields", POST, Changes, {{"DataSet", In, Table}}};
const DSMethod kQAlterstrukturCalcFields{"TAuswertungMethodsDM", "QAlterstrukturCalcFields", POST, Changes, {{"DataSet", In, Table}}};
const DSMethod kQAlterstrukturUntergruppenCalcFields{"TAuswertungMethodsDM", "QAlterstrukturUntergruppenCalcFields", POST, Changes, {{"DataSet", In, Table}}};
const DSMethod kQUmsatzvergleichCalcFields{"TAuswertungMethodsDM", "QUmsatzvergleichCalcFields", POST, Changes, {{"DataSet", In, Table}}};
// The verb follows the inputs throughout this list: an In entry of kind Table or Json makes it
// POST, while plain numbers, texts, flags and dates go by GET. Results play no part in it:
// ComboItems returns a contract and is still GET.
const DSMethod kVerkaufFilialeMacro{"TAuswertungMethodsDM", "VerkaufFilialeMacro", GET, ReadsOnly, {{"firma", In, Int}, {"filiale", In, Int}, {"prefix", In, Text}, {"", Ret, Text}}};
// Places count from the first inner brace: warenbereich is 1, datum 4, typ 9 and the result 10. An
// entry put in the middle moves the later ones, and the member function has to move its arguments
// with it.
const DSMethod kTagesVerlauf{"TAuswertungMethodsDM", "TagesVerlauf", GET, ReadsOnly, {{"warenbereich", In, Int}, {"warenbereichschluessel", In, Int}, {"filiale", In, Int}, {"datum", In, DateTime}, {"vjtyp", In, Int}, {"minutes", In, Int}, {"starthour", In, Int}, {"endhour", In, Int}, {"typ", In, Int}, {"", Ret, Table}}};
// POST with ReadsOnly shows that the verb says nothing about a change of data; the effect column
// is the place to look. plan, rw and dispo push firma from third place, where Fabrikat has it, to
// sixth.
const DSMethod kPlanVergleich{"TAuswertungMethodsDM", "PlanVergleich", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"plan", In, Int}, {"rw", In, Int}, {"dispo", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
// The result entry has an empty name and closes the list in each declaration that has one; inputs
// and outputs are told apart by In, Out and Ret and not by their position.
const DSMethod kWochenUmsaetze{"TAuswertungMethodsDM", "WochenUmsaetze", GET, ReadsOnly, {{"artnr", In, Int}, {"wochenCount", In, Int}, {"", Ret, Table}}};
const DSMethod kMonateUmsaetze{"TAuswertungMethodsDM", "MonateUmsaetze", GET, ReadsOnly, {{"artnr", In, Int}, {"monatCount", In, Int}, {"", Ret, Table}}};
// For a Json entry the fourth value names the contract. On the C++ side each of these contracts is
// a TJsonText in this client, so the name here is the one place in this file that says what the
// text holds.
const DSMethod kComboItems{"TAuswertungMethodsDM", "ComboItems", GET, ReadsOnly, {{"typ", In, Text}, {"", Ret, Json, "TKeyValueList"}}};
// From here to Filialvergleich each entry starts with the same five inputs, level, id, firma,
// filialen and vk, and returns a TAuswResult. What sets the analyses apart begins at the sixth
// place, which is maxrow here.
const DSMethod kFabrikat{"TAuswertungMethodsDM", "Fabrikat", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"maxrow", In, Int}, {"sort", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
// Same row as Fabrikat with modelle put in before showDBRoh, so the flag is the thirteenth entry
// here and the twelfth there.
const DSMethod kVerkaufer{"TAuswertungMethodsDM", "Verkaufer", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"maxrow", In, Int}, {"sort", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"modelle", In, Json, "TIntegerArray"}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kUmsatzuebersicht{"TAuswertungMethodsDM", "Umsatzuebersicht", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Json, "TAuswResult"}}};
// days and hours are arrays of texts although filialen and vk are arrays of integers; both kinds
// are Json entries, so mixing them up shows only in the contract name.
const DSMethod kFrequenz{"TAuswertungMethodsDM", "Frequenz", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"dayhourtyp", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"days", In, Json, "TStringArray"}, {"hours", In, Json, "TStringArray"}, {"", Ret, Json, "TAuswResult"}}};
// The period is a month and a year as plain ints here and in Periodenvergleich, while
// Umsatzuebersicht and Frequenz take von and bis. typ stands in front, which makes month the
// seventh entry; in Periodenvergleich it is the sixth.
const DSMethod kFilial{"TAuswertungMethodsDM", "Filial", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"typ", In, Int}, {"month", In, Int}, {"year", In, Int}, {"", Ret, Json, "TAuswResult"}}};
// No period and no sort value at all: after the five shared inputs the flag is the last one, so
// the parameters give no way to choose a time span.
const DSMethod kKurzfristige{"TAuswertungMethodsDM", "Kurzfristige", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kPeriodenvergleich{"TAuswertungMethodsDM", "Periodenvergleich", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"month", In, Int}, {"year", In, Int}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kVerkauferProv{"TAuswertungMethodsDM", "VerkauferProv", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"typ", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"modelle", In, Json, "TIntegerArray"}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kPLZ{"TAuswertungMethodsDM", "PLZ", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"sort", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
// tage and top are neighbouring ints behind ranktyp; 1, 90, 20 is read as ranktyp 1, tage 90 and
// top 20.
const DSMethod kArtRanking{"TAuswertungMethodsDM", "ArtRanking", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"ranktyp", In, Int}, {"tage", In, Int}, {"top", In, Int}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kGewaehlte{"TAuswertungMethodsDM", "Gewaehlte", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"fabrikat", In, Json, "TStringArray"}, {"showDBRoh", In, Bool}, {"", Ret, Json, "TAuswResult"}}};
// Two pairs look alike: level and id are ints in the first two places, ltyp and lid are texts in
// the eighth and ninth. The inputs end with fabrikat, and there is no showDBRoh.
const DSMethod kUntergeordnete{"TAuswertungMethodsDM", "Untergeordnete", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"typ", In, Int}, {"sort", In, Int}, {"ltyp", In, Text}, {"lid", In, Text}, {"fabrikat", In, Json, "TStringArray"}, {"", Ret, Json, "TAuswResult"}}};
const DSMethod kFilialvergleich{"TAuswertungMethodsDM", "Filialvergleich", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filialen", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Json, "TAuswResult"}}};
// Two tables come back: gesamt as an Out entry and the rows as the result. Both are outputs, which
// is why GET still fits the rule for the verb although tables are involved.
const DSMethod kVerkaufZeitraumSummen{"TAuswertungMethodsDM", "VerkaufZeitraumSummen", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"gesamt", Out, Table}, {"", Ret, Table}}};
// maxcount stands between filiale and the period, and orderby after it; FabrikatZeitraumSummen has
// the same nine entries before its result.
const DSMethod kVerkaeuferZeitraumSummen{"TAuswertungMethodsDM", "VerkaeuferZeitraumSummen", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"maxcount", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"orderby", In, Int}, {"gesamt", Out, Table}, {"", Ret, Table}}};
const DSMethod kFabrikatZeitraumSummen{"TAuswertungMethodsDM", "FabrikatZeitraumSummen", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"maxcount", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"orderby", In, Int}, {"gesamt", Out, Table}, {"", Ret, Table}}};
// filiale is paired with rangfilialestatistikid; the next line pairs firma with
// rangfirmastatistikid. The two ids are different inputs, and as both are Int the declaration
// cannot stop one from being sent for the other.
const DSMethod kArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl{"TAuswertungMethodsDM", "ArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"rangfilialestatistikid", In, Int}, {"rankingtyp", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl{"TAuswertungMethodsDM", "ArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"rangfirmastatistikid", In, Int}, {"rankingtyp", In, Int}, {"", Ret, Table}}};
// Third form of the same question: firma and filiale are both given, and ArtikelrankingTage
// replaces the statistics id of the two lines above.
const DSMethod kArtikelRStaerkeUmsatzanteilGesamtanzahl{"TAuswertungMethodsDM", "ArtikelRStaerkeUmsatzanteilGesamtanzahl", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"rankingtyp", In, Int}, {"", Ret, Table}}};
// moreresults is an Out entry after page, so the answer carries a flag next to the table.
// RangListen at the end of the list has neither this flag nor rangumsatztyp.
const DSMethod kRangList{"TAuswertungMethodsDM", "RangList", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"rankingtyp", In, Int}, {"rangumsatztyp", In, Int}, {"count", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kUmsatzHistorie{"TAuswertungMethodsDM", "UmsatzHistorie", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"typ", In, Int}, {"datum", In, DateTime}, {"", Ret, Table}}};
const DSMethod kUmsatzHistorieChart{"TAuswertungMethodsDM", "UmsatzHistorieChart", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"typ", In, Int}, {"datum", In, DateTime}, {"", Ret, Json, "TChartData"}}};
// The result is a Float and not a nullable contract, so an article without a quota cannot be told
// apart by the type; reichweite further down is a TNullableDouble and can express it.
const DSMethod kAbverkaufsquoteFiliale{"TAuswertungMethodsDM", "AbverkaufsquoteFiliale", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"rangfilialestatistikid", In, Int}, {"", Ret, Float}}};
const DSMethod kAbverkaufsquoteFirma{"TAuswertungMethodsDM", "AbverkaufsquoteFirma", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"rangfirmastatistikid", In, Int}, {"", Ret, Float}}};
const DSMethod kAbverkaufsquote{"TAuswertungMethodsDM", "Abverkaufsquote", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"", Ret, Float}}};
// There is no Ret entry in this line and the next two: both values are Out entries. The first is a
// plain Float, the second a nullable contract, so reichweite can be missing while lagerumschlag
// has a number.
const DSMethod kLagerumschlagReichweiteFiliale{"TAuswertungMethodsDM", "LagerumschlagReichweiteFiliale", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"rangfilialestatistikid", In, Int}, {"lagerumschlag", Out, Float}, {"reichweite", Out, Json, "TNullableDouble"}}};
const DSMethod kLagerumschlagReichweiteFirma{"TAuswertungMethodsDM", "LagerumschlagReichweiteFirma", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"rangfirmastatistikid", In, Int}, {"lagerumschlag", Out, Float}, {"reichweite", Out, Json, "TNullableDouble"}}};
const DSMethod kLagerumschlagReichweite{"TAuswertungMethodsDM", "LagerumschlagReichweite", GET, ReadsOnly, {{"artnr", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"lagerumschlag", Out, Float}, {"reichweite", Out, Json, "TNullableDouble"}}};
// Preisgruppen and PreisgruppenT have the same kinds in the same order. The fourth value is a
// statistics id here and ArtikelrankingTage there, so a 30 is taken as an id by the one and as
// ArtikelrankingTage by the other.
const DSMethod kPreisgruppen{"TAuswertungMethodsDM", "Preisgruppen", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"rangfilialestatistikid", In, Int}, {"", Ret, Table}}};
const DSMethod kPreisgruppenT{"TAuswertungMethodsDM", "PreisgruppenT", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"", Ret, Table}}};
// No level and no id here; pars is a contract, and this one input makes the line POST while the
// two above are GET.
const DSMethod kPreisgruppen2{"TAuswertungMethodsDM", "Preisgruppen2", POST, ReadsOnly, {{"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"pars", In, Json, "TSearchArtikelSpecialFields"}, {"", Ret, Table}}};
const DSMethod kAbverkauf{"TAuswertungMethodsDM", "Abverkauf", GET, ReadsOnly, {{"artnr", In, Int}, {"datum", In, DateTime}, {"", Ret, Table}}};
// Four lines with one shape: level, id, filiale and a text array. Gruppe or UnterGruppe and Menge
// or Wert in the remote name select the variant, so nothing in the parameters shows which one was
// asked for.
const DSMethod kAlterstrukturGruppeMenge{"TAuswertungMethodsDM", "AlterstrukturGruppeMenge", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"fabrikat", In, Json, "TStringArray"}, {"", Ret, Table}}};
const DSMethod kAlterstrukturGruppeWert{"TAuswertungMethodsDM", "AlterstrukturGruppeWert", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"fabrikat", In, Json, "TStringArray"}, {"", Ret, Table}}};
const DSMethod kAlterstrukturUnterGruppeMenge{"TAuswertungMethodsDM", "AlterstrukturUnterGruppeMenge", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"fabrikat", In, Json, "TStringArray"}, {"", Ret, Table}}};
const DSMethod kAlterstrukturUnterGruppeWert{"TAuswertungMethodsDM", "AlterstrukturUnterGruppeWert", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"fabrikat", In, Json, "TStringArray"}, {"", Ret, Table}}};
const DSMethod kFabrikatVMengeBestand{"TAuswertungMethodsDM", "FabrikatVMengeBestand", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"", Ret, Table}}};
// The span is given by two dates here and by one int, ArtikelrankingTage, in the line above; the
// two PreisgruppenVMengeBestand lines below split in the same way.
const DSMethod kFabrikatVMengeBestandVonBis{"TAuswertungMethodsDM", "FabrikatVMengeBestandVonBis", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kPreisgruppenVMengeBestand{"TAuswertungMethodsDM", "PreisgruppenVMengeBestand", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"", Ret, Table}}};
// Two neighbouring ints close the inputs: ArtikelrankingTage is fourth and RWTage fifth. Sent as
// 90, 14 they are read in that order; reversed they would be just as valid.
const DSMethod kPreisgruppenBestandsabweichung{"TAuswertungMethodsDM", "PreisgruppenBestandsabweichung", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"RWTage", In, Int}, {"", Ret, Table}}};
const DSMethod kPreisgruppenVMengeBestandVonBis{"TAuswertungMethodsDM", "PreisgruppenVMengeBestandVonBis", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"filiale", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kPeriodenCharts{"TAuswertungMethodsDM", "PeriodenCharts", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"", Ret, Table}}};
const DSMethod kLagerumschlag{"TAuswertungMethodsDM", "Lagerumschlag", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"", Ret, Table}}};
// typ leads the list here, ahead of level and id, where Lagerumschlag and PeriodenCharts begin
// with level. A row of arguments copied from those two needs typ in front.
const DSMethod kPeriodenUmsatzanteil{"TAuswertungMethodsDM", "PeriodenUmsatzanteil", GET, ReadsOnly, {{"typ", In, Int}, {"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"", Ret, Table}}};
const DSMethod kPlanvergleichChart{"TAuswertungMethodsDM", "PlanvergleichChart", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"plannr", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kPlanvergleichMonate{"TAuswertungMethodsDM", "PlanvergleichMonate", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"plannr", In, Int}, {"datum", In, DateTime}, {"", Ret, Table}}};
const DSMethod kPlanAbweichung{"TAuswertungMethodsDM", "PlanAbweichung", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"plannr", In, Int}, {"RWTage", In, Int}, {"", Ret, Float}}};
// No inputs, so the list holds the result alone, and the request filter is the one thing a caller
// can pass.
const DSMethod kPlans{"TAuswertungMethodsDM", "Plans", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kArtikelstatistiken{"TAuswertungMethodsDM", "Artikelstatistiken", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"top", In, Int}, {"filiale", In, Int}, {"tage", In, Int}, {"orderby", In, Int}, {"", Ret, Table}}};
const DSMethod kArtikelstatistikenFilter{"TAuswertungMethodsDM", "ArtikelstatistikenFilter", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"top", In, Int}, {"filiale", In, Int}, {"tage", In, Int}, {"orderby", In, Int}, {"numsatzfilter", In, Bool}, {"bestandfilter", In, Bool}, {"verfbestandfilter", In, Bool}, {"mengefilter", In, Bool}, {"lbalterfilter", In, Bool}, {"", Ret, Table}}};
const DSMethod kVerkaufAdresse{"TAuswertungMethodsDM", "VerkaufAdresse", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"firma", In, Int}, {"filiale", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
// The Out entry is not at the end of the parameters here: moreresults is twelfth and vnr, an
// input, is thirteenth. Sorting outputs to the back would shift vnr, so the member function keeps
// the same unusual order.
const DSMethod kKarteiPosition{"TAuswertungMethodsDM", "KarteiPosition", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"kundnr", In, Json, "TNullableInteger"}, {"page", In, Int}, {"pagelength", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"filter", In, Json, "TKarteiFilterList"}, {"filialen", In, Json, "TIntegerArray"}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"moreresults", Out, Bool}, {"vnr", In, Json, "TNullableInteger"}, {"", Ret, Table}}};
const DSMethod kVerkauferSummen{"TAuswertungMethodsDM", "VerkauferSummen", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"typen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"", Ret, Table}}};
// vnr is nullable and stands in seventh place, before the grouping flag and the sort pair; in
// KarteiPosition it is the last parameter. The two lists are not interchangeable although they
// share names.
const DSMethod kKarteiSummen{"TAuswertungMethodsDM", "KarteiSummen", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"filter", In, Json, "TKarteiFilterList"}, {"filialen", In, Json, "TIntegerArray"}, {"vnr", In, Json, "TNullableInteger"}, {"groupbyfiliale", In, Bool}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"", Ret, Table}}};
// The one entry that is GET and Changes: a rule that repeats requests by their verb would repeat
// this one too, so the effect has to be read. It has no result, and the caller learns nothing from
// it but that the call came back.
const DSMethod kFilialanalyseBerechnen{"TAuswertungMethodsDM", "FilialanalyseBerechnen", GET, Changes, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}}};
// Two outputs stand ahead of the result: QSum as a table and GridColor as a contract.
// FilialanalyseRanking has the same six inputs and leaves QSum out.
const DSMethod kFilialanalyseTagesumsatz{"TAuswertungMethodsDM", "FilialanalyseTagesumsatz", POST, ReadsOnly, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}, {"gbereiche", In, Json, "TIntegerArray"}, {"obergruppen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"vergleichstag", In, Int}, {"QSum", Out, Table}, {"GridColor", Out, Json, "TColumnColorDefList"}, {"", Ret, Table}}};
const DSMethod kFilialanalyseRanking{"TAuswertungMethodsDM", "FilialanalyseRanking", POST, ReadsOnly, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}, {"gbereiche", In, Json, "TIntegerArray"}, {"obergruppen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"vergleichstag", In, Int}, {"GridColor", Out, Json, "TColumnColorDefList"}, {"", Ret, Table}}};
// The result is Text here and in FilialanalyseKundenfrequenz, while the other Filialanalyse
// reports return a table. level sits between the dates and the arrays.
const DSMethod kFilialanalyseFilialuebersicht{"TAuswertungMethodsDM", "FilialanalyseFilialuebersicht", POST, ReadsOnly, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}, {"level", In, Int}, {"gbereiche", In, Json, "TIntegerArray"}, {"obergruppen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"vergleichstag", In, Int}, {"werttyp", In, Int}, {"anteiltyp", In, Int}, {"GridColor", Out, Json, "TColumnColorDefList"}, {"", Ret, Text}}};
// filiale, a single int, is added after anteiltyp and before GridColor; the list filialen stays in
// its place beside it, so both have to be given.
const DSMethod kFilialanalysePotenzialanalyse{"TAuswertungMethodsDM", "FilialanalysePotenzialanalyse", POST, ReadsOnly, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}, {"level", In, Int}, {"gbereiche", In, Json, "TIntegerArray"}, {"obergruppen", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"vergleichstag", In, Int}, {"werttyp", In, Int}, {"anteiltyp", In, Int}, {"filiale", In, Int}, {"GridColor", Out, Json, "TColumnColorDefList"}, {"", Ret, Table}}};
const DSMethod kFilialanalyseKundenfrequenz{"TAuswertungMethodsDM", "FilialanalyseKundenfrequenz", POST, ReadsOnly, {{"fromDate", In, DateTime}, {"toDate", In, DateTime}, {"tage", In, Json, "TIntegerArray"}, {"filialen", In, Json, "TIntegerArray"}, {"GridColor", Out, Json, "TColumnColorDefList"}, {"", Ret, Text}}};
// firma and filiale are integer arrays in this line and the three that follow, not single numbers
// as in Lagerumschlag. The names are in the singular, so go by the contract name.
const DSMethod kUmsatzvergleich{"TAuswertungMethodsDM", "Umsatzvergleich", POST, ReadsOnly, {{"art", In, Int}, {"level", In, Int}, {"id", In, Int}, {"firma", In, Json, "TIntegerArray"}, {"filiale", In, Json, "TIntegerArray"}, {"filter", In, Json, "TKarteiFilterList"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"vjvon", In, DateTime}, {"vjbis", In, DateTime}, {"", Ret, Table}}};
// The three UmsatzNach lines have identical parameter lists; the grouping is chosen by the remote
// name alone. lieferart is an input of each, UmsatzNachLieferArt included.
const DSMethod kUmsatzNachFiliale{"TAuswertungMethodsDM", "UmsatzNachFiliale", POST, ReadsOnly, {{"art", In, Int}, {"level", In, Int}, {"id", In, Int}, {"firma", In, Json, "TIntegerArray"}, {"filiale", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"lieferart", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kUmsatzNachLieferArt{"TAuswertungMethodsDM", "UmsatzNachLieferArt", POST, ReadsOnly, {{"art", In, Int}, {"level", In, Int}, {"id", In, Int}, {"firma", In, Json, "TIntegerArray"}, {"filiale", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"lieferart", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
const DSMethod kUmsatzNachVertriebsKanal{"TAuswertungMethodsDM", "UmsatzNachVertriebsKanal", POST, ReadsOnly, {{"art", In, Int}, {"level", In, Int}, {"id", In, Int}, {"firma", In, Json, "TIntegerArray"}, {"filiale", In, Json, "TIntegerArray"}, {"vk", In, Json, "TIntegerArray"}, {"lieferart", In, Json, "TIntegerArray"}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}};
// KarteiSummen without its last three inputs: the seven entries here match its first seven in
// name, order and kind.
const DSMethod kKundenGeoPosition{"TAuswertungMethodsDM", "KundenGeoPosition", POST, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"filter", In, Json, "TKarteiFilterList"}, {"filialen", In, Json, "TIntegerArray"}, {"vnr", In, Json, "TNullableInteger"}, {"", Ret, Table}}};
const DSMethod kRegalauswertung{"TAuswertungMethodsDM", "Regalauswertung", POST, ReadsOnly, {{"afiliale", In, Int}, {"atage", In, Int}, {"atyp", In, Int}, {"apars", In, Json, "TSearchArtikelSpecialFields"}, {"", Ret, Table}}};
// Without moreresults a caller that pages has just the returned table to judge by, for example
// when it holds fewer rows than count.
const DSMethod kRangListen{"TAuswertungMethodsDM", "RangListen", GET, ReadsOnly, {{"artnr", In, Int}, {"filiale", In, Int}, {"ArtikelrankingTage", In, Int}, {"rankingtyp", In, Int}, {"count", In, Int}, {"page", In, Int}, {"", Ret, Table}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TAuswertungMethodsDMClient::Methods()
{
    // Holds the addresses of the 78 constants above in the order of their declaration. Leaving one
    // out still compiles, because its member function uses it, so a new method has to be entered
    // here by hand or whoever walks the list will not see it. The vector is built on the first
    // call, and the language lets one thread build it while others wait.
    static const std::vector<const DSMethod *> all{&kQVerkaufCalcFields,
                                                   &kQPreisGruppenCalcFields,
                                                   &kQAlterstrukturCalcFields,
                                                   &kQAlterstrukturUntergruppenCalcFields,
                                                   &kQUmsatzvergleichCalcFields,
                                                   &kVerkaufFilialeMacro,
                                                   &kTagesVerlauf,
                                                   &kPlanVergleich,
                                                   &kWochenUmsaetze,
                                                   &kMonateUmsaetze,
                                                   &kComboItems,
                                                   &kFabrikat,
                                                   &kVerkaufer,
                                                   &kUmsatzuebersicht,
                                                   &kFrequenz,
                                                   &kFilial,
                                                   &kKurzfristige,
                                                   &kPeriodenvergleich,
                                                   &kVerkauferProv,
                                                   &kPLZ,
                                                   &kArtRanking,
                                                   &kGewaehlte,
                                                   &kUntergeordnete,
                                                   &kFilialvergleich,
                                                   &kVerkaufZeitraumSummen,
                                                   &kVerkaeuferZeitraumSummen,
                                                   &kFabrikatZeitraumSummen,
                                                   &kArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl,
                                                   &kArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl,
                                                   &kArtikelRStaerkeUmsatzanteilGesamtanzahl,
                                                   &kRangList,
                                                   &kUmsatzHistorie,
                                                   &kUmsatzHistorieChart,
                                                   &kAbverkaufsquoteFiliale,
                                                   &kAbverkaufsquoteFirma,
                                                   &kAbverkaufsquote,
                                                   &kLagerumschlagReichweiteFiliale,
                                                   &kLagerumschlagReichweiteFirma,
                                                   &kLagerumschlagReichweite,
                                                   &kPreisgruppen,
                                                   &kPreisgruppenT,
                                                   &kPreisgruppen2,
                                                   &kAbverkauf,
                                                   &kAlterstrukturGruppeMenge,
                                                   &kAlterstrukturGruppeWert,
                                                   &kAlterstrukturUnterGruppeMenge,
                                                   &kAlterstrukturUnterGruppeWert,
                                                   &kFabrikatVMengeBestand,
                                                   &kFabrikatVMengeBestandVonBis,
                                                   &kPreisgruppenVMengeBestand,
                                                   &kPreisgruppenBestandsabweichung,
                                                   &kPreisgruppenVMengeBestandVonBis,
                                                   &kPeriodenCharts,
                                                   &kLagerumschlag,
                                                   &kPeriodenUmsatzanteil,
                                                   &kPlanvergleichChart,
                                                   &kPlanvergleichMonate,
                                                   &kPlanAbweichung,
                                                   &kPlans,
                                                   &kArtikelstatistiken,
                                                   &kArtikelstatistikenFilter,
                                                   &kVerkaufAdresse,
                                                   &kKarteiPosition,
                                                   &kVerkauferSummen,
                                                   &kKarteiSummen,
                                                   &kFilialanalyseBerechnen,
                                                   &kFilialanalyseTagesumsatz,
                                                   &kFilialanalyseRanking,
                                                   &kFilialanalyseFilialuebersicht,
                                                   &kFilialanalysePotenzialanalyse,
                                                   &kFilialanalyseKundenfrequenz,
                                                   &kUmsatzvergleich,
                                                   &kUmsatzNachFiliale,
                                                   &kUmsatzNachLieferArt,
                                                   &kUmsatzNachVertriebsKanal,
                                                   &kKundenGeoPosition,
                                                   &kRegalauswertung,
                                                   &kRangListen};
    // The reference and the pointers in it stay valid until the program shuts down, as both lead
    // to static storage. Called from another unit's static initialiser, though, the pointers may
    // lead to constants that are not built yet, so wait until main has started.
    return all;
}

void TAuswertungMethodsDMClient::QVerkaufCalcFields(const MemTable *DataSet)
{
    // Invoke takes the declaration, then the filter, then the arguments. This method has no filter
    // parameter, so a default QString() fills the place; without it DataSet would stand where the
    // filter belongs. FilialanalyseBerechnen and the other hooks do the same.
    Invoke<void>(kQVerkaufCalcFields, QString(), DataSet);
}

// The table is borrowed through a const pointer: the caller keeps ownership, and this function
// neither frees it nor writes to it.
void TAuswertungMethodsDMClient::QPreisGruppenCalcFields(const MemTable *DataSet)
{
    Invoke<void>(kQPreisGruppenCalcFields, QString(), DataSet);
}

void TAuswertungMethodsDMClient::QAlterstrukturCalcFields(const MemTable *DataSet)
{
    Invoke<void>(kQAlterstrukturCalcFields, QString(), DataSet);
}

// Apart from the constant the body equals that of QAlterstrukturCalcFields. Since the argument
// types are equal too, a constant copied wrongly would compile and call the other hook, so check
// it first when a member is copied.
void TAuswertungMethodsDMClient::QAlterstrukturUntergruppenCalcFields(const MemTable *DataSet)
{
    Invoke<void>(kQAlterstrukturUntergruppenCalcFields, QString(), DataSet);
}

void TAuswertungMethodsDMClient::QUmsatzvergleichCalcFields(const MemTable *DataSet)
{
    Invoke<void>(kQUmsatzvergleichCalcFields, QString(), DataSet);
}

// prefix goes to the server as an argument; nothing here adds it to the text that comes back.
// firma and filiale are single numbers, so texts for several branches take several calls.
QString TAuswertungMethodsDMClient::VerkaufFilialeMacro(int firma, int filiale,
                                                        const QString &prefix,
                                                        const QString &ARequestFilter)
{
    return Invoke<QString>(kVerkaufFilialeMacro, ARequestFilter, firma, filiale, prefix);
}

// Eight of the nine inputs are ints, and datum, the remaining one, accepts an int as well, so the
// compiler does not notice a swap. minutes stands before starthour and endhour: 30, 8, 20 means
// minutes 30, starthour 8 and endhour 20.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::TagesVerlauf(int warenbereich, int warenbereichschluessel, int filiale,
                                         double datum, int vjtyp, int minutes, int starthour,
                                         int endhour, int typ, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kTagesVerlauf, ARequestFilter, warenbereich,
                                             warenbereichschluessel, filiale, datum, vjtyp, minutes,
                                             starthour, endhour, typ);
}

// The contract comes back as TJsonText, so the caller has to read the TAuswResult fields out of
// it. filialen and vk have the same C++ type, and the compiler accepts them in either order.
TJsonText TAuswertungMethodsDMClient::PlanVergleich(int level, int id, int plan, int rw, int dispo,
                                                    int firma, const TJsonText &filialen,
                                                    const TJsonText &vk, double von, double bis,
                                                    double vjvon, double vjbis, bool showDBRoh,
                                                    const QString &ARequestFilter)
{
    // The four dates go out as they were given, in the order von, bis, vjvon, vjbis. Putting the
    // earlier bound first is up to the caller.
    return Invoke<TJsonText>(kPlanVergleich, ARequestFilter, level, id, plan, rw, dispo, firma,
                             filialen, vk, von, bis, vjvon, vjbis, showDBRoh);
}

// The caller gives a number of weeks and no date, so the end of the span is not chosen by an
// argument. MonateUmsaetze has the same shape with a count of months.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::WochenUmsaetze(int artnr, int wochenCount,
                                                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kWochenUmsaetze, ARequestFilter, artnr, wochenCount);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::MonateUmsaetze(int artnr, int monatCount,
                                                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kMonateUmsaetze, ARequestFilter, artnr, monatCount);
}

// typ is free text, so a misspelt value is not caught at compile time. The key and value pairs
// come as JSON text to be read by the caller.
TJsonText TAuswertungMethodsDMClient::ComboItems(const QString &typ, const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kComboItems, ARequestFilter, typ);
}

// maxrow and sort stand between the arrays and the dates. Both are ints and would swap without a
// complaint: 50, 1 is maxrow 50 with sort 1, and 1, 50 is maxrow 1 with sort 50.
TJsonText TAuswertungMethodsDMClient::Fabrikat(int level, int id, int firma,
                                               const TJsonText &filialen, const TJsonText &vk,
                                               int maxrow, int sort, double von, double bis,
                                               double vjvon, double vjbis, bool showDBRoh,
                                               const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kFabrikat, ARequestFilter, level, id, firma, filialen, vk, maxrow,
                             sort, von, bis, vjvon, vjbis, showDBRoh);
}

// modelle is a third contract next to filialen and vk, and all three are integer arrays of the
// same C++ type; its place is after vjbis, just before the flag.
TJsonText TAuswertungMethodsDMClient::Verkaufer(int level, int id, int firma,
                                                const TJsonText &filialen, const TJsonText &vk,
                                                int maxrow, int sort, double von, double bis,
                                                double vjvon, double vjbis,
                                                const TJsonText &modelle, bool showDBRoh,
                                                const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kVerkaufer, ARequestFilter, level, id, firma, filialen, vk, maxrow,
                             sort, von, bis, vjvon, vjbis, modelle, showDBRoh);
}

TJsonText TAuswertungMethodsDMClient::Umsatzuebersicht(int level, int id, int firma,
                                                       const TJsonText &filialen,
                                                       const TJsonText &vk, double von, double bis,
                                                       const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kUmsatzuebersicht, ARequestFilter, level, id, firma, filialen, vk, von,
                             bis);
}

// filialen, vk, days and hours are all TJsonText, but the first two are arrays of integers and the
// last two arrays of texts, so hours have to be given as texts even where they look like numbers.
TJsonText TAuswertungMethodsDMClient::Frequenz(int level, int id, int firma,
                                               const TJsonText &filialen, const TJsonText &vk,
                                               int dayhourtyp, double von, double bis,
                                               const TJsonText &days, const TJsonText &hours,
                                               const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kFrequenz, ARequestFilter, level, id, firma, filialen, vk, dayhourtyp,
                             von, bis, days, hours);
}

// A month and a year take the place of a period, so one call cannot cover a freely chosen span.
// With typ first, 2, 3 and then the year reads as typ 2 and month 3.
TJsonText TAuswertungMethodsDMClient::Filial(int level, int id, int firma,
                                             const TJsonText &filialen, const TJsonText &vk,
                                             int typ, int month, int year,
                                             const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kFilial, ARequestFilter, level, id, firma, filialen, vk, typ, month,
                             year);
}

TJsonText TAuswertungMethodsDMClient::Kurzfristige(int level, int id, int firma,
                                                   const TJsonText &filialen, const TJsonText &vk,
                                                   bool showDBRoh, const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kKurzfristige, ARequestFilter, level, id, firma, filialen, vk,
                             showDBRoh);
}

// month comes right after vk, without the typ that Filial puts between them. A call copied from
// Filial would compile and send typ as month and month as year, and its year would turn into
// showDBRoh, since a non-zero int converts to true.
TJsonText TAuswertungMethodsDMClient::Periodenvergleich(int level, int id, int firma,
                                                        const TJsonText &filialen,
                                                        const TJsonText &vk, int month, int year,
                                                        bool showDBRoh,
                                                        const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kPeriodenvergleich, ARequestFilter, level, id, firma, filialen, vk,
                             month, year, showDBRoh);
}

// A copied Verkaufer call does not fit: that method has maxrow and sort before the dates, this one
// a single typ. With one int too many, sort would slip into von and each date would move on by one
// place until vjbis lands on modelle.
TJsonText TAuswertungMethodsDMClient::VerkauferProv(int level, int id, int firma,
                                                    const TJsonText &filialen, const TJsonText &vk,
                                                    int typ, double von, double bis, double vjvon,
                                                    double vjbis, const TJsonText &modelle,
                                                    bool showDBRoh, const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kVerkauferProv, ARequestFilter, level, id, firma, filialen, vk, typ,
                             von, bis, vjvon, vjbis, modelle, showDBRoh);
}

TJsonText TAuswertungMethodsDMClient::PLZ(int level, int id, int firma, const TJsonText &filialen,
                                          const TJsonText &vk, int sort, double von, double bis,
                                          double vjvon, double vjbis, bool showDBRoh,
                                          const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kPLZ, ARequestFilter, level, id, firma, filialen, vk, sort, von, bis,
                             vjvon, vjbis, showDBRoh);
}

TJsonText TAuswertungMethodsDMClient::ArtRanking(int level, int id, int firma,
                                                 const TJsonText &filialen, const TJsonText &vk,
                                                 int ranktyp, int tage, int top, bool showDBRoh,
                                                 const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kArtRanking, ARequestFilter, level, id, firma, filialen, vk, ranktyp,
                             tage, top, showDBRoh);
}

// fabrikat is a text array, so several values go out in one request; the integer arrays filialen
// and vk before it have the same C++ type and could be swapped with it unnoticed.
TJsonText TAuswertungMethodsDMClient::Gewaehlte(int level, int id, int firma,
                                                const TJsonText &filialen, const TJsonText &vk,
                                                const TJsonText &fabrikat, bool showDBRoh,
                                                const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kGewaehlte, ARequestFilter, level, id, firma, filialen, vk, fabrikat,
                             showDBRoh);
}

// ltyp and lid are two texts in a row behind typ and sort, and lid is not an int as id is. An
// integer key has to be turned into text before it is passed as lid.
TJsonText TAuswertungMethodsDMClient::Untergeordnete(int level, int id, int firma,
                                                     const TJsonText &filialen, const TJsonText &vk,
                                                     int typ, int sort, const QString &ltyp,
                                                     const QString &lid, const TJsonText &fabrikat,
                                                     const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kUntergeordnete, ARequestFilter, level, id, firma, filialen, vk, typ,
                             sort, ltyp, lid, fabrikat);
}

// Same signature as Umsatzuebersicht, so a copied call with the same arguments fits both; the
// constant decides which analysis runs.
TJsonText TAuswertungMethodsDMClient::Filialvergleich(int level, int id, int firma,
                                                      const TJsonText &filialen,
                                                      const TJsonText &vk, double von, double bis,
                                                      const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kFilialvergleich, ARequestFilter, level, id, firma, filialen, vk, von,
                             bis);
}

// The return value holds the rows and gesamt the second table. Filling a unique_ptr frees what it
// held before, so a raw pointer taken from gesamt ahead of the call must not be used afterwards.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::VerkaufZeitraumSummen(
        int level, int id, int firma, int filiale, double von, double bis,
        std::unique_ptr<MemTable> &gesamt, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kVerkaufZeitraumSummen, ARequestFilter, level, id,
                                             firma, filiale, von, bis, gesamt);
}

// maxcount and orderby are ints on either side of two doubles, and each of the four would convert
// into the other kind without an error. Keep maxcount in fifth and orderby in eighth place.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::VerkaeuferZeitraumSummen(
        int level, int id, int firma, int filiale, int maxcount, double von, double bis,
        int orderby, std::unique_ptr<MemTable> &gesamt, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kVerkaeuferZeitraumSummen, ARequestFilter, level, id,
                                             firma, filiale, maxcount, von, bis, orderby, gesamt);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::FabrikatZeitraumSummen(
        int level, int id, int firma, int filiale, int maxcount, double von, double bis,
        int orderby, std::unique_ptr<MemTable> &gesamt, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFabrikatZeitraumSummen, ARequestFilter, level, id,
                                             firma, filiale, maxcount, von, bis, orderby, gesamt);
}

// Use this form when a branch statistics id is at hand. Without one,
// ArtikelRStaerkeUmsatzanteilGesamtanzahl takes ArtikelrankingTage along with firma and filiale.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::ArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl(
        int artnr, int filiale, int rangfilialestatistikid, int rankingtyp,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl,
                                             ARequestFilter, artnr, filiale, rangfilialestatistikid,
                                             rankingtyp);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::ArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl(
        int artnr, int firma, int rangfirmastatistikid, int rankingtyp,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl,
                                             ARequestFilter, artnr, firma, rangfirmastatistikid,
                                             rankingtyp);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::ArtikelRStaerkeUmsatzanteilGesamtanzahl(
        int artnr, int firma, int filiale, int ArtikelrankingTage, int rankingtyp,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kArtikelRStaerkeUmsatzanteilGesamtanzahl,
                                             ARequestFilter, artnr, firma, filiale,
                                             ArtikelrankingTage, rankingtyp);
}

// For paging, keep the other inputs unchanged, raise page and stop when moreresults is false.
// count and page are neighbouring ints: 20, 3 asks for page 3 with a count of 20, not the other
// way round. Which number the first page has is not fixed here.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::RangList(int artnr, int filiale, int ArtikelrankingTage, int rankingtyp,
                                     int rangumsatztyp, int count, int page, bool &moreresults,
                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kRangList, ARequestFilter, artnr, filiale,
                                             ArtikelrankingTage, rankingtyp, rangumsatztyp, count,
                                             page, moreresults);
}

// typ comes before datum, and a number fits either place, so a swap compiles: the day number would
// lose its fraction on becoming an int, and typ would turn into a double.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::UmsatzHistorie(int artnr, int firma,
                                                                     int filiale, int typ,
                                                                     double datum,
                                                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kUmsatzHistorie, ARequestFilter, artnr, firma, filiale,
                                             typ, datum);
}

// The arguments of UmsatzHistorie can be taken over unchanged, but the result is chart data as
// text that still has to be parsed, not a MemTable whose rows can be read at once.
TJsonText TAuswertungMethodsDMClient::UmsatzHistorieChart(int artnr, int firma, int filiale,
                                                          int typ, double datum,
                                                          const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kUmsatzHistorieChart, ARequestFilter, artnr, firma, filiale, typ,
                             datum);
}

double TAuswertungMethodsDMClient::AbverkaufsquoteFiliale(int artnr, int filiale,
                                                          int rangfilialestatistikid,
                                                          const QString &ARequestFilter)
{
    return Invoke<double>(kAbverkaufsquoteFiliale, ARequestFilter, artnr, filiale,
                          rangfilialestatistikid);
}

double TAuswertungMethodsDMClient::AbverkaufsquoteFirma(int artnr, int firma,
                                                        int rangfirmastatistikid,
                                                        const QString &ARequestFilter)
{
    return Invoke<double>(kAbverkaufsquoteFirma, ARequestFilter, artnr, firma,
                          rangfirmastatistikid);
}

// Here the second int is firma and the third filiale, while in AbverkaufsquoteFiliale the second
// is filiale. (7, 3, 12) there means artnr 7 and filiale 3 with statistics id 12; (7, 3, 12, 90)
// here means firma 3 and filiale 12.
double TAuswertungMethodsDMClient::Abverkaufsquote(int artnr, int firma, int filiale,
                                                   int ArtikelrankingTage,
                                                   const QString &ARequestFilter)
{
    return Invoke<double>(kAbverkaufsquote, ARequestFilter, artnr, firma, filiale,
                          ArtikelrankingTage);
}

// The caller supplies both result variables. lagerumschlag is a double and reichweite the JSON
// text of a nullable number, so test the text for a missing value before turning it into a double.
void TAuswertungMethodsDMClient::LagerumschlagReichweiteFiliale(int artnr, int filiale,
                                                                int rangfilialestatistikid,
                                                                double &lagerumschlag,
                                                                TJsonText &reichweite,
                                                                const QString &ARequestFilter)
{
    // Invoke<void> fits because the declaration has no Ret entry. The two result variables are
    // passed like plain arguments in their declared places, and the declaration marks them as
    // outputs.
    Invoke<void>(kLagerumschlagReichweiteFiliale, ARequestFilter, artnr, filiale,
                 rangfilialestatistikid, lagerumschlag, reichweite);
}

void TAuswertungMethodsDMClient::LagerumschlagReichweiteFirma(int artnr, int firma,
                                                              int rangfirmastatistikid,
                                                              double &lagerumschlag,
                                                              TJsonText &reichweite,
                                                              const QString &ARequestFilter)
{
    Invoke<void>(kLagerumschlagReichweiteFirma, ARequestFilter, artnr, firma, rangfirmastatistikid,
                 lagerumschlag, reichweite);
}

void TAuswertungMethodsDMClient::LagerumschlagReichweite(int artnr, int firma, int filiale,
                                                         int ArtikelrankingTage,
                                                         double &lagerumschlag,
                                                         TJsonText &reichweite,
                                                         const QString &ARequestFilter)
{
    Invoke<void>(kLagerumschlagReichweite, ARequestFilter, artnr, firma, filiale,
                 ArtikelrankingTage, lagerumschlag, reichweite);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Preisgruppen(int level, int id, int filiale,
                                                                   int rangfilialestatistikid,
                                                                   const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppen, ARequestFilter, level, id, filiale,
                                             rangfilialestatistikid);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::PreisgruppenT(int level, int id, int filiale,
                                                                    int ArtikelrankingTage,
                                                                    const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppenT, ARequestFilter, level, id, filiale,
                                             ArtikelrankingTage);
}

// filiale and ArtikelrankingTage lead here, as there is no level and no id. A call copied from
// PreisgruppenT has two ints too many in front.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Preisgruppen2(int filiale,
                                                                    int ArtikelrankingTage,
                                                                    const TJsonText &pars,
                                                                    const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppen2, ARequestFilter, filiale,
                                             ArtikelrankingTage, pars);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Abverkauf(int artnr, double datum,
                                                                const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kAbverkauf, ARequestFilter, artnr, datum);
}

// One set of arguments fits the four Alterstruktur methods from here on. To show quantity and
// value side by side, call this one and AlterstrukturGruppeWert with equal arguments; that makes
// two requests.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::AlterstrukturGruppeMenge(
        int level, int id, int filiale, const TJsonText &fabrikat, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kAlterstrukturGruppeMenge, ARequestFilter, level, id,
                                             filiale, fabrikat);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::AlterstrukturGruppeWert(
        int level, int id, int filiale, const TJsonText &fabrikat, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kAlterstrukturGruppeWert, ARequestFilter, level, id,
                                             filiale, fabrikat);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::AlterstrukturUnterGruppeMenge(
        int level, int id, int filiale, const TJsonText &fabrikat, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kAlterstrukturUnterGruppeMenge, ARequestFilter, level,
                                             id, filiale, fabrikat);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::AlterstrukturUnterGruppeWert(
        int level, int id, int filiale, const TJsonText &fabrikat, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kAlterstrukturUnterGruppeWert, ARequestFilter, level,
                                             id, filiale, fabrikat);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::FabrikatVMengeBestand(
        int level, int id, int filiale, int ArtikelrankingTage, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFabrikatVMengeBestand, ARequestFilter, level, id,
                                             filiale, ArtikelrankingTage);
}

std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::FabrikatVMengeBestandVonBis(int level, int id, int filiale, double von,
                                                        double bis, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFabrikatVMengeBestandVonBis, ARequestFilter, level,
                                             id, filiale, von, bis);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::PreisgruppenVMengeBestand(
        int level, int id, int filiale, int ArtikelrankingTage, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppenVMengeBestand, ARequestFilter, level, id,
                                             filiale, ArtikelrankingTage);
}

std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::PreisgruppenBestandsabweichung(int level, int id, int filiale,
                                                           int ArtikelrankingTage, int RWTage,
                                                           const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppenBestandsabweichung, ARequestFilter, level,
                                             id, filiale, ArtikelrankingTage, RWTage);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::PreisgruppenVMengeBestandVonBis(
        int level, int id, int filiale, double von, double bis, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPreisgruppenVMengeBestandVonBis, ARequestFilter,
                                             level, id, filiale, von, bis);
}

// firma and filiale are both single ints in this method, and Lagerumschlag takes the same four
// values. No period can be passed, so the charted span is not the caller's choice.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::PeriodenCharts(int level, int id, int firma,
                                                                     int filiale,
                                                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPeriodenCharts, ARequestFilter, level, id, firma,
                                             filiale);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Lagerumschlag(int level, int id, int firma,
                                                                    int filiale,
                                                                    const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kLagerumschlag, ARequestFilter, level, id, firma,
                                             filiale);
}

// Five ints in a row, with no type to tell them apart: 2, 1, 40, 3, 12 is typ 2, level 1, id 40,
// firma 3 and filiale 12.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::PeriodenUmsatzanteil(int typ, int level, int id, int firma, int filiale,
                                                 const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPeriodenUmsatzanteil, ARequestFilter, typ, level, id,
                                             firma, filiale);
}

// plannr says which plan is meant, and von and bis bound the span. PlanvergleichMonate takes a
// single datum in their place, so its call is one argument shorter.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::PlanvergleichChart(int level, int id, int plannr, double von,
                                               double bis, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPlanvergleichChart, ARequestFilter, level, id, plannr,
                                             von, bis);
}

std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::PlanvergleichMonate(int level, int id, int plannr, double datum,
                                                const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPlanvergleichMonate, ARequestFilter, level, id,
                                             plannr, datum);
}

double TAuswertungMethodsDMClient::PlanAbweichung(int level, int id, int plannr, int RWTage,
                                                  const QString &ARequestFilter)
{
    return Invoke<double>(kPlanAbweichung, ARequestFilter, level, id, plannr, RWTage);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Plans(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kPlans, ARequestFilter);
}

// top stands between id and filiale: 1, 40, 25, 3, 90, 2 is level 1, id 40, top 25, filiale 3,
// tage 90 and orderby 2.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::Artikelstatistiken(int level, int id, int top, int filiale, int tage,
                                               int orderby, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kArtikelstatistiken, ARequestFilter, level, id, top,
                                             filiale, tage, orderby);
}

// Five bools in a row cannot be told apart by type, and an int would pass for one too. false,
// true, false, false, false sets bestandfilter alone; named variables at the call keep that
// readable.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::ArtikelstatistikenFilter(
        int level, int id, int top, int filiale, int tage, int orderby, bool numsatzfilter,
        bool bestandfilter, bool verfbestandfilter, bool mengefilter, bool lbalterfilter,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(
            kArtikelstatistikenFilter, ARequestFilter, level, id, top, filiale, tage, orderby,
            numsatzfilter, bestandfilter, verfbestandfilter, mengefilter, lbalterfilter);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::VerkaufAdresse(int level, int id, int firma,
                                                                     int filiale, double von,
                                                                     double bis,
                                                                     const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kVerkaufAdresse, ARequestFilter, level, id, firma,
                                             filiale, von, bis);
}

// moreresults is a writable reference in the middle of the inputs and vnr comes after it, as the
// ordinal places demand. kundnr and vnr are both nullable integers held as JSON text: a caller
// without a value has to say so in the text, since there is no pointer to leave empty.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::KarteiPosition(
        int level, int id, const TJsonText &kundnr, int page, int pagelength, double von,
        double bis, const TJsonText &filter, const TJsonText &filialen, int orderby,
        bool orderbydesc, bool &moreresults, const TJsonText &vnr, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kKarteiPosition, ARequestFilter, level, id, kundnr,
                                             page, pagelength, von, bis, filter, filialen, orderby,
                                             orderbydesc, moreresults, vnr);
}

// typen comes before filialen, and both are integer arrays in a TJsonText. KarteiSummen has a
// TKarteiFilterList in that same fifth place, so a filter text given here would compile but be the
// wrong contract.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::VerkauferSummen(int level, int id, double von,
                                                                      double bis,
                                                                      const TJsonText &typen,
                                                                      const TJsonText &filialen,
                                                                      const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kVerkauferSummen, ARequestFilter, level, id, von, bis,
                                             typen, filialen);
}

// groupbyfiliale is a bool directly before the int orderby, and orderbydesc a bool after it, so a
// shift by one place converts silently. true, 2, false means grouping by branch with orderby 2,
// not descending.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::KarteiSummen(int level, int id, double von, double bis,
                                         const TJsonText &filter, const TJsonText &filialen,
                                         const TJsonText &vnr, bool groupbyfiliale, int orderby,
                                         bool orderbydesc, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kKarteiSummen, ARequestFilter, level, id, von, bis,
                                             filter, filialen, vnr, groupbyfiliale, orderby,
                                             orderbydesc);
}

// Nothing comes back, neither a value nor a flag for the work done. The other Filialanalyse
// methods are declared as reading only; whether one of them needs this call first is not something
// this client enforces.
void TAuswertungMethodsDMClient::FilialanalyseBerechnen(double fromDate, double toDate)
{
    Invoke<void>(kFilialanalyseBerechnen, QString(), fromDate, toDate);
}

// QSum and GridColor are filled beside the returned table. The three come from one and the same
// answer, so keep them together when a result is stored or shown later.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::FilialanalyseTagesumsatz(
        double fromDate, double toDate, const TJsonText &gbereiche, const TJsonText &obergruppen,
        const TJsonText &filialen, int vergleichstag, std::unique_ptr<MemTable> &QSum,
        TJsonText &GridColor, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFilialanalyseTagesumsatz, ARequestFilter, fromDate,
                                             toDate, gbereiche, obergruppen, filialen,
                                             vergleichstag, QSum, GridColor);
}

// A caller that switches here from FilialanalyseTagesumsatz drops QSum and keeps the rest;
// GridColor moves from eighth to seventh place.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::FilialanalyseRanking(
        double fromDate, double toDate, const TJsonText &gbereiche, const TJsonText &obergruppen,
        const TJsonText &filialen, int vergleichstag, TJsonText &GridColor,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFilialanalyseRanking, ARequestFilter, fromDate,
                                             toDate, gbereiche, obergruppen, filialen,
                                             vergleichstag, GridColor);
}

// The report is a QString, so it cannot be read like the MemTable of FilialanalyseRanking.
// vergleichstag, werttyp and anteiltyp are three ints in a row: 1, 2, 3 sets them in this order.
QString TAuswertungMethodsDMClient::FilialanalyseFilialuebersicht(
        double fromDate, double toDate, int level, const TJsonText &gbereiche,
        const TJsonText &obergruppen, const TJsonText &filialen, int vergleichstag, int werttyp,
        int anteiltyp, TJsonText &GridColor, const QString &ARequestFilter)
{
    return Invoke<QString>(kFilialanalyseFilialuebersicht, ARequestFilter, fromDate, toDate, level,
                           gbereiche, obergruppen, filialen, vergleichstag, werttyp, anteiltyp,
                           GridColor);
}

// filialen and filiale are separate inputs, a JSON array and an int. Whether filiale has to be one
// of filialen is not settled here; both go out as given.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::FilialanalysePotenzialanalyse(
        double fromDate, double toDate, int level, const TJsonText &gbereiche,
        const TJsonText &obergruppen, const TJsonText &filialen, int vergleichstag, int werttyp,
        int anteiltyp, int filiale, TJsonText &GridColor, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(
            kFilialanalysePotenzialanalyse, ARequestFilter, fromDate, toDate, level, gbereiche,
            obergruppen, filialen, vergleichstag, werttyp, anteiltyp, filiale, GridColor);
}

// tage is an integer array here, not a single number like the int tage in Artikelstatistiken and
// ArtRanking. It stands before filialen, and both have the same C++ type, so a swap compiles.
QString TAuswertungMethodsDMClient::FilialanalyseKundenfrequenz(double fromDate, double toDate,
                                                                const TJsonText &tage,
                                                                const TJsonText &filialen,
                                                                TJsonText &GridColor,
                                                                const QString &ARequestFilter)
{
    return Invoke<QString>(kFilialanalyseKundenfrequenz, ARequestFilter, fromDate, toDate, tage,
                           filialen, GridColor);
}

// firma, filiale and filter are three TJsonText in a row, and the first two are arrays even for
// one number: to ask for one branch, pass an array with one element. The second pair of dates has
// to be given as well, as a double has no null.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::Umsatzvergleich(int art, int level, int id, const TJsonText &firma,
                                            const TJsonText &filiale, const TJsonText &filter,
                                            double von, double bis, double vjvon, double vjbis,
                                            const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kUmsatzvergleich, ARequestFilter, art, level, id,
                                             firma, filiale, filter, von, bis, vjvon, vjbis);
}

// Four JSON arrays of integers stand in a row: firma, filiale, vk and lieferart. A swap among them
// compiles, so compare the order with the declaration when a call gives odd figures.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::UmsatzNachFiliale(int art, int level, int id, const TJsonText &firma,
                                              const TJsonText &filiale, const TJsonText &vk,
                                              const TJsonText &lieferart, double von, double bis,
                                              const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kUmsatzNachFiliale, ARequestFilter, art, level, id,
                                             firma, filiale, vk, lieferart, von, bis);
}

std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::UmsatzNachLieferArt(int art, int level, int id, const TJsonText &firma,
                                                const TJsonText &filiale, const TJsonText &vk,
                                                const TJsonText &lieferart, double von, double bis,
                                                const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kUmsatzNachLieferArt, ARequestFilter, art, level, id,
                                             firma, filiale, vk, lieferart, von, bis);
}

std::unique_ptr<MemTable> TAuswertungMethodsDMClient::UmsatzNachVertriebsKanal(
        int art, int level, int id, const TJsonText &firma, const TJsonText &filiale,
        const TJsonText &vk, const TJsonText &lieferart, double von, double bis,
        const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kUmsatzNachVertriebsKanal, ARequestFilter, art, level,
                                             id, firma, filiale, vk, lieferart, von, bis);
}

// There is no firma argument; the branches are given by filialen. vnr goes out even when it has no
// value, as the JSON text of a nullable number.
std::unique_ptr<MemTable>
TAuswertungMethodsDMClient::KundenGeoPosition(int level, int id, double von, double bis,
                                              const TJsonText &filter, const TJsonText &filialen,
                                              const TJsonText &vnr, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kKundenGeoPosition, ARequestFilter, level, id, von,
                                             bis, filter, filialen, vnr);
}

// apars has the contract type of pars in Preisgruppen2, TSearchArtikelSpecialFields, so one search
// text fits both methods. atage precedes atyp: 90, 1 is atage 90 and atyp 1.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::Regalauswertung(int afiliale, int atage,
                                                                      int atyp,
                                                                      const TJsonText &apars,
                                                                      const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kRegalauswertung, ARequestFilter, afiliale, atage,
                                             atyp, apars);
}

// Not a drop-in for RangList: rangumsatztyp is missing between rankingtyp and count, so a call
// copied from there has one int too many, and its moreresults variable has no place here.
std::unique_ptr<MemTable> TAuswertungMethodsDMClient::RangListen(int artnr, int filiale,
                                                                 int ArtikelrankingTage,
                                                                 int rankingtyp, int count,
                                                                 int page,
                                                                 const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kRangListen, ARequestFilter, artnr, filiale,
                                             ArtikelrankingTage, rankingtyp, count, page);
}
