/*
 * Lists the remote methods of several back-office proxies as constant rows, each with the full
 * method name, a flag for changing data and the signature as one line of text. A test can walk the
 * array, split a name at its dot and hand class, method and signature to MethodTable, which builds
 * the same kind of line from a proxy's own declaration and compares the two as text. The rows
 * therefore have to match that format to the letter, blanks and capitals included. The array is
 * constant, so there is no state and no order of calls to keep.
 */
#pragma once

// The method tables of the appointment, staff, task, project, search, purchasing, goods-issue
// and marketing proxies, written from their descriptions: "Class.Method", whether it changes
// data, and the signature in MethodTable's form.

struct BackOfficeMethod
{
    // Server class and method in one string, joined by a single dot. The class part is needed to
    // tell rows apart: Search occurs under TSearchProjektMethodsDM and
    // TSearchTextbausteineMethodsDM, and UploadImage under both the task and the project class.
    // MethodTable::VerifyMethodTable takes the two parts as separate strings and compares them
    // exactly, so TAufgabenMethodsDM.Status has to become TAufgabenMethodsDM and Status first, and
    // a difference in case is enough for the method not to be found.
    const char *name;
    // Cannot be derived from the verb at the start of the signature.
    // TTerminenMethodsDM.DeleteTermin changes data and is a GET with one plain number as input;
    // TTerminenMethodsDM.Termine just reads and is a POST, as it takes two integer arrays. For a
    // new row the value has to be set by hand from what the method does on the server. Nothing in
    // MethodTable looks at it, so a wrong value does not show up in the signature comparison.
    bool changes;
    // Verb first, then one name:type entry per parameter in declaration order, with single blanks
    // between them. An output has "out" before its name and keeps its declared place, so params
    // stands before von in SearchRechbuchRangeSQLQuery. A return value is called ret; a method
    // without one has no such entry, as in EditTermin. Plain types use MethodTable's short words,
    // contracts their class name. ComputeEK, which takes a float and an int and gives back two
    // floats, reads: GET eckpreis:float preisangnr:int out rpreis:float out npreis:float.
    const char *signature;
};

// Long signatures are split into adjacent string literals, which C++ joins without adding
// anything, so a piece that is not the last has to end in a blank; otherwise two entries run
// together and the comparison fails. In these rows a POST has at least one input of an array,
// table or other named type, while a GET sends plain values and has tables or contracts just as
// outputs or results. The order of the rows carries no meaning for a lookup by name. Being inline
// constexpr, the array is one object however many test sources include the header.
inline constexpr BackOfficeMethod kBackOfficeMethods[] = {
        // Appointments.
        {"TTerminenMethodsDM.Termine", false,
         "POST von:datetime bis:datetime vnrs:TIntegerArray kategorie:TIntegerArray ret:table"},
        {"TTerminenMethodsDM.PersonalList", false, "GET ret:table"},
        {"TTerminenMethodsDM.Kategorien", false, "GET ret:table"},
        {"TTerminenMethodsDM.TerminStatus", false, "GET ret:table"},
        {"TTerminenMethodsDM.Feiertag", false, "GET beginn:datetime ende:datetime ret:table"},
        {"TTerminenMethodsDM.UserRights", false, "GET ret:table"},
        {"TTerminenMethodsDM.TerminInfo", false,
         "GET nr:int out personal:table out kunden:table out lieferant:table out werkstatt:table "
         "out belege:table ret:table"},
        {"TTerminenMethodsDM.CreateTermin", true,
         "POST fields:TTerminFieldsEditor personalnrs:TIntegerArray kundennrs:TIntegerArray "
         "liefnrs:TIntegerArray repnrs:TIntegerArray rechnrs:TIntegerArray "
         "aTerminSerie:TerminSerieType ret:int"},
        {"TTerminenMethodsDM.EditTermin", true, "POST nr:int fields:TTerminFieldsEditor"},
        {"TTerminenMethodsDM.DeleteTermin", true, "GET nr:int"},
        {"TTerminenMethodsDM.PersonalInTermin", true, "POST aTerminNr:int aPersonen:TIntArrayWrap"},
        {"TTerminenMethodsDM.KundenInTermin", true, "POST aTerminNr:int aKunden:TIntArrayWrap"},
        {"TTerminenMethodsDM.LieferantInTermin", true, "POST aTerminNr:int aLief:TIntArrayWrap"},
        {"TTerminenMethodsDM.RAuftragInTermin", true, "POST aTerminNr:int arepnr:TIntArrayWrap"},
        {"TTerminenMethodsDM.BelegInTermin", true, "POST aTerminNr:int arechnr:TIntArrayWrap"},
        {"TTerminenMethodsDM.UpdateTerminBez", true, "GET terminnr:int newbez:text"},
        {"TTerminenMethodsDM.AddBeleg", true, "GET nr:int rechnr:int"},
        {"TTerminenMethodsDM.TerminlistOfPersonal", false, "GET vnr:int beginn:datetime ret:table"},
        {"TTerminenMethodsDM.TerminInfoOfPersonal", false, "GET terminnr:int ret:table"},
        {"TTerminenMethodsDM.IsFolgeTermin", false,
         "GET terminnr:int beginn:datetime rechnr:int repnr:int ret:bool"},
        {"TTerminenMethodsDM.TerminPersonal", false, "GET terminnr:int ret:table"},
        {"TTerminenMethodsDM.KundenTermin", false, "GET kundnr:int aktfil:bool ret:table"},
        {"TTerminenMethodsDM.PersonalAbteilungList", false, "GET ret:table"},
        {"TTerminenMethodsDM.Terminen", false,
         "POST von:datetime bis:datetime vnrs:TIntegerArray ret:TTerminInfoList"},
        {"TTerminenMethodsDM.CreateNewTermin", true,
         "POST termininfo:TTerminInfoInput ret:TTerminInfo"},
        // Staff.
        {"TPersonalMethodsDM.Personal", false,
         "GET vnr:int out filialen:table out images_ds:text ret:table"},
        {"TPersonalMethodsDM.PersonalAnlagenDS", true, "POST _ds:table ret:int"},
        {"TPersonalMethodsDM.PersonalEditierenDS", true, "POST vnr:int _newds:table"},
        {"TPersonalMethodsDM.PersonalAbteilung", false, "GET ret:table"},
        {"TPersonalMethodsDM.PersonalEditable", false, "GET out editable:bool"},
        // Tasks.
        {"TAufgabenMethodsDM.AufgabenDetail", false,
         "GET aufgabenr:int out mitarbeiter:table ret:table"},
        {"TAufgabenMethodsDM.AufgabenAnlagenDS", true,
         "POST _ds:table kundnr:TNullableInteger rechnr:TNullableInteger repnr:TNullableInteger "
         "projektnr:TNullableInteger jsondata:TJSONObject ret:int"},
        {"TAufgabenMethodsDM.AufgabenEditierenDS", true,
         "POST aufgabenr:int _newds:table jsondata:TJSONObject"},
        {"TAufgabenMethodsDM.DeleteAufgabe", true, "GET aufgabenr:int"},
        {"TAufgabenMethodsDM.Kategorie", false, "GET ret:table"},
        {"TAufgabenMethodsDM.Status", false, "GET ret:table"},
        {"TAufgabenMethodsDM.Aufgaben", false,
         "GET faellig:int faelligoffen:int tage:int bearbeiter:int bearbeiternr:int "
         "auftraggeber:int auftraggebernr:int ret:table"},
        {"TAufgabenMethodsDM.UploadEingebundeneDokument", true,
         "POST aufgabenr:int katnr:int dateiname:text bezeichnung:text jsondata:TJSONObject "
         "ret:int"},
        {"TAufgabenMethodsDM.UploadImage", true,
         "POST aufgabenr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int"},
        {"TAufgabenMethodsDM.AufgabenPersonal", false, "GET aufgabenr:int ret:table"},
        // Projects.
        {"TProjekteMethodsDM.ProjektInfo", false,
         "GET nr:int out db_verantwortlicher:table out db_mitarbeiter:table ret:table"},
        {"TProjekteMethodsDM.CreateProjekt", true,
         "POST fields:TProjektFieldsEditor mitarbeiterList:TIntegerArray verantwList:TIntegerArray "
         "aufgabeList:TIntegerArray terminList:TIntegerArray kundeList:TIntegerArray "
         "belegList:TIntegerArray ret:int"},
        {"TProjekteMethodsDM.EditProjekt", true,
         "POST nr:int fields:TProjektFieldsEditor mitarbeiterList:TIntegerArray "
         "verantwList:TIntegerArray aufgabeList:TIntegerArray terminList:TIntegerArray "
         "kundeList:TIntegerArray belegList:TIntegerArray"},
        {"TProjekteMethodsDM.DeleteProjekt", true, "GET nr:int"},
        {"TProjekteMethodsDM.AufgabenList", false, "GET nr:int ret:table"},
        {"TProjekteMethodsDM.TerminList", false, "GET nr:int meine:bool ret:table"},
        {"TProjekteMethodsDM.VerlinkungKunden", false, "GET nr:int ret:table"},
        {"TProjekteMethodsDM.VerlinkungBelege", false,
         "POST nr:int art:int meine:bool orderby:TRechbuchOrderBy von:datetime bis:datetime "
         "ret:table"},
        {"TProjekteMethodsDM.UpdateVerlinkung", true,
         "POST nr:int belegList:TIntegerArray kundeList:TIntegerArray"},
        {"TProjekteMethodsDM.DeleteVerlinkungKunde", true, "GET nr:int kundnr:int"},
        {"TProjekteMethodsDM.DeleteVerlinkungBeleg", true, "GET nr:int rechnr:int"},
        {"TProjekteMethodsDM.AddMitarbeiter", true, "GET nr:int vnr:int"},
        {"TProjekteMethodsDM.AddVerantwortlicher", true, "GET nr:int vnr:int"},
        {"TProjekteMethodsDM.AddAufgabe", true, "GET nr:int aufgabenr:int"},
        {"TProjekteMethodsDM.AddTermin", true, "GET nr:int terminnr:int"},
        {"TProjekteMethodsDM.EingebundeneDokumente", false, "GET nr:int ret:table"},
        {"TProjekteMethodsDM.UploadImage", true,
         "POST nr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int"},
        {"TProjekteMethodsDM.Projekte", false, "GET ret:table"},
        {"TProjekteMethodsDM.UploadEingebundeneDokument", true,
         "POST nr:int katnr:int dateiname:text bezeichnung:text jsondata:TJSONObject ret:int"},
        // Searches.
        {"TSearchRechbuchMethodsDM.SearchRechbuch", false,
         "POST aSearchMine:bool aFiliale:TIntegerArray aArt:int aVK:TIntegerArray "
         "aErledigt:TIntegerArray aBezahlt:TIntegerArray kriteriumid:text searchtext:text "
         "von:datetime bis:datetime orderby:TRechbuchOrderBy pagelength:int page:int "
         "out moreresults:bool ret:table"},
        {"TSearchRechbuchMethodsDM.SearchRechbuchOfDay", false,
         "POST aSearchMine:bool aFiliale:TIntegerArray aArt:int aVK:TIntegerArray "
         "aErledigt:TIntegerArray aBezahlt:TIntegerArray day:datetime orderby:TRechbuchOrderBy "
         "pagelength:int page:int out moreresults:bool ret:table"},
        {"TSearchRechbuchMethodsDM.SearchRechbuchSQLQuery", false,
         "POST aSearchMine:bool aFiliale:TIntegerArray aArt:int aVK:TIntegerArray "
         "aErledigt:TIntegerArray aBezahlt:TIntegerArray kriteriumid:text searchtext:text "
         "out params:TSqlParamList ret:text"},
        {"TSearchRechbuchMethodsDM.SearchRechbuchRangeSQLQuery", false,
         "POST aSearchMine:bool aFiliale:TIntegerArray aArt:int aVK:TIntegerArray "
         "aErledigt:TIntegerArray aBezahlt:TIntegerArray out params:TSqlParamList von:datetime "
         "bis:datetime ret:text"},
        {"TSearchEinkaufBuchMethodsDM.SearchEinkaufBuch", false,
         "POST kriteriumid:text searchtext:text filiale:TIntegerArray art:int searchmine:bool "
         "searchoneday:bool day:datetime orderby:TEinkaufbuchOrderBy pagelength:int page:int "
         "out moreresults:bool ret:table"},
        {"TSearchEinkaufBuchMethodsDM.SearchEinkaufBuchRange", false,
         "POST kriteriumid:text searchtext:text filiale:TIntegerArray art:int searchmine:bool "
         "orderby:TEinkaufbuchOrderBy von:datetime bis:datetime pagelength:int page:int "
         "out moreresults:bool ret:table"},
        {"TSearchPersonalMethodsDM.SearchPersonal", false,
         "GET kriteriumid:text searchtext:text pagelength:int page:int out moreresults:bool "
         "ret:table"},
        {"TSearchOrtMethodsDM.SearchOrt", false,
         "GET kriteriumid:text searchtext:text pagelength:int page:int out moreresults:bool "
         "ret:table"},
        {"TSearchLieferantMethodsDM.SearchLieferant", false,
         "GET kriteriumid:text searchtext:text pagelength:int page:int out moreresults:bool "
         "ret:table"},
        {"TSearchProjektMethodsDM.Search", false,
         "GET kriteriumid:text searchtext:text pagelength:int page:int out moreresults:bool "
         "ret:table"},
        {"TSearchTextbausteineMethodsDM.Search", false,
         "GET kriteriumid:text searchtext:text pagelength:int page:int out moreresults:bool "
         "ret:table"},
        {"TSearchNachrichtMethodsDM.SearchNachricht", false,
         "GET typ:int kriteriumid:text searchtext:text pagelength:int page:int "
         "out moreresults:bool ret:table"},
        // Purchasing.
        {"TEinkaufMethodsDM.GetEinkaufarten", false, "GET ret:TIntegerKeyValueList"},
        {"TEinkaufMethodsDM.Einkauf", false, "GET RechNr:int ret:table"},
        {"TEinkaufMethodsDM.StaffelEK", false, "GET artnr:int preisangnr:int ret:table"},
        {"TEinkaufMethodsDM.ComputeEK", false,
         "GET eckpreis:float preisangnr:int out rpreis:float out npreis:float"},
        {"TEinkaufMethodsDM.Lieferant", false, "GET kontonr:int ret:table"},
        {"TEinkaufMethodsDM.Bestellen", true,
         "POST ArtikelList:TEinkaufArtikelList Filiale:int Lager:int Art:int ret:int"},
        // Goods issue.
        {"TWarenAusgabeMethodsDM.VerkaufAktionPraefix", false, "GET ret:table"},
        {"TWarenAusgabeMethodsDM.Artikel", false,
         "GET rechnr:int lknr:int iskommissionierung:bool ret:table"},
        {"TWarenAusgabeMethodsDM.BelegEPOP", false, "GET rechnr:int out hasEPOP:bool ret:int"},
        {"TWarenAusgabeMethodsDM.SerNr", false, "GET artnr:int ret:table"},
        {"TWarenAusgabeMethodsDM.NeedAMPruefung", false, "GET ret:bool"},
        {"TWarenAusgabeMethodsDM.Ausgeben", true,
         "POST _artikel:table waa:int aktrechnr:int abgangfiliale:int abganglager:int ret:int"},
        {"TWarenAusgabeMethodsDM.Kommissionen", false, "GET rechnr:int ret:table"},
        // Marketing.
        {"TMarketingMethodsDM.ActiveKampagnes", false, "GET ret:table"},
        {"TMarketingMethodsDM.Questions", false, "GET campaignID:int ret:table"},
        {"TMarketingMethodsDM.Answers", false, "GET questionID:int ret:table"},
        {"TMarketingMethodsDM.Matrix", false,
         "GET questionID:int out aanswers:table out questions:table"},
};
