/*
 * Decides which effect a remote method must be declared with, from its name and whether it returns
 * anything. Expected looks in the exception list first and falls back to ByName, which splits the
 * name with Words and tests the lower-case words against three verb tables. Their order matters: a
 * leading reading verb wins over a leading changing verb, that over a changing word later in the
 * name, and the outputs count only when no verb was found.
 */
#include "EffectRule.h"

#include <algorithm>
#include <cctype>

namespace EffectRule {

using ProxySchema::Effect;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The words of a camel-case name: "LoginQRCodePNG" -> login, qr, code, png. A name written
// in lower case ("createscanliste") is one word.
std::vector<std::string> Words(const std::string &name)
{
    // An index past the end counts as not upper case, so callers may look one character ahead.
    auto upper = [&](std::size_t i) {
        return i < name.size() && std::isupper(static_cast<unsigned char>(name[i]));
    };
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A capital starts a word after a non-capital, or at the end of a run of capitals when a
        // lower-case letter follows. In "LoginQRCodePNG" the Q follows n and starts a word; R
        // stands between capitals and does not; C is followed by o and does; P follows e and does,
        // while N and G stay with it. The isalpha test keeps a capital before a digit in its run.
        // Digits never start a word, so "Print2Printer" gives print2 and printer.
        const bool startsWord = i > 0 && upper(i)
                                && (!upper(i - 1)
                                    || (i + 1 < name.size() && !upper(i + 1)
                                        && std::isalpha(static_cast<unsigned char>(name[i + 1]))));
        if (startsWord && !word.empty()) {
            words.push_back(Lower(word));
            word.clear();
        }
        word += name[i];
    }
    // The last word has no boundary after it and is added here. An empty name yields an empty
    // list.
    if (!word.empty())
        words.push_back(Lower(word));
    return words;
}

// Tested before the changing verbs, so a name starting with one of these counts as a read whatever
// follows. "IsBehaelterBestaetigt" is such a name and needs its exception because it books
// something. Entries must be lower case, as Words delivers them.
const char *const kReadingVerbs[] = {"get", "search", "is", "load", "try", "has", "find"};

// Compared with the first word only. The comparison is exact for names of several words, so
// "print2" does not match "print", and Print2Printer has to be listed as an exception.
const char *const kChangingVerbs[] = {
        "add",    "anlegen", "berechnen", "book",   "calc",  "cancel", "change", "close", "create",
        "delete", "destroy", "generate",  "insert", "login", "make",   "mark",   "print", "remove",
        "reset",  "save",    "select",    "send",   "set",   "update", "upload", "write"};

// Verbs that also change when they follow a noun ("DataModuleCreate", "NoLogin"); words such as
// "Set" or "Add" are not among them, since after a noun they are nouns too ("ArtikelDataSet").
const char *const kChangingLaterWords[] = {"anlegen", "berechnen", "calc",  "create", "delete",
                                           "destroy", "insert",    "login", "save",   "update"};

} // namespace

// The first rule that matches decides. "ArbplatzAnlegen" becomes arbplatz and anlegen: neither
// table of leading verbs matches, the later word anlegen does, and the result is Changes even
// though the method returns a number.
Effect ByName(const std::string &method, bool hasOutputs)
{
    const std::vector<std::string> words = Words(method);
    // Without a name there is nothing to judge, so the answer is the one that prevents a repeat.
    if (words.empty())
        return Effect::Changes;
    // A name of one word may be glued together in lower case ("createscanliste"), so its verb
    // is a prefix; in a camel-case name the first word is the verb itself.
    auto verbIs = [&](const char *verb) {
        // rfind with position 0 can match only at the start, so it is a prefix test:
        // "createscanliste" matches "create". For several words the whole first word must equal
        // the verb.
        return words.size() == 1 ? words[0].rfind(verb, 0) == 0 : words[0] == verb;
    };
    if (std::any_of(std::begin(kReadingVerbs), std::end(kReadingVerbs), verbIs))
        return Effect::ReadsOnly;
    if (std::any_of(std::begin(kChangingVerbs), std::end(kChangingVerbs), verbIs))
        return Effect::Changes;
    // Starts at 1 because the first word has been tested against the larger table. Only exact
    // words count: "KundeAnlagen" yields anlagen, which is not anlegen, so it passes through here
    // and is handled as an exception.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (std::find(std::begin(kChangingLaterWords), std::end(kChangingLaterWords), words[i])
            != std::end(kChangingLaterWords))
            return Effect::Changes;
    // No verb was found. A method with outputs is taken to be named after what it returns; one
    // without any, such as "Sleep", gives Changes by this line.
    return hasOutputs ? Effect::ReadsOnly : Effect::Changes;
}

// Entries correct ByName in both directions. Most turn a supposed read into a change, which
// prevents a repeated booking or print; four turn a supposed change into a read: Sleep,
// LoginAndSearch, PrintBestellung2Pdf and PrintRepNr. Before marking a method ReadsOnly here, make
// sure that running it twice does no harm, since the mark permits a retry.
const std::vector<Exception> &Exceptions()
{
    // The strings are literals and the vector is built once, so references to entries stay valid.
    // Class and method must be spelled exactly as declared, case included.
    static const std::vector<Exception> all{
            {"TTestMethods", "Sleep", Effect::ReadsOnly,
             "only waits on the server; the time-out tests repeat it"},
            {"TTestMethods", "LoginAndSearch", Effect::ReadsOnly,
             "a test method that checks credentials inside its own call and then only searches"},
            {"TKundeMethodsDM", "KundeAnlagen", Effect::Changes,
             "creates a customer: \"Anlagen\" is the server's spelling of \"anlegen\""},
            {"TKundeMethodsDM", "KundeAnlagenDS", Effect::Changes,
             "creates a customer: \"Anlagen\" is the server's spelling of \"anlegen\""},
            {"TTestMethods", "ArtilleryTest", Effect::Changes,
             "a test method the program never calls; what the server does with the object is "
             "not known, so it is never repeated"},
            {"TVerkaufMethodsDM", "BelegStornieren", Effect::Changes,
             "writes the cancellation document; its result is that document's number"},
            {"TVerkaufMethodsDM", "KasseAbmelden", Effect::Changes,
             "logs the till off; the result only says whether that worked"},
            {"TVerkaufMethodsDM", "GutscheinErstellen", Effect::Changes,
             "creates a voucher (German \"erstellen\"); its result is the voucher's number"},
            {"TVerkaufMethodsDM", "BonDruckEpson", Effect::Changes,
             "prints a receipt (German \"Druck\"); a repeat would print it twice"},
            {"TVerkaufMethodsDM", "GutscheinBonDruckEpson", Effect::Changes,
             "prints a voucher receipt (German \"Druck\"); a repeat would print it twice"},
            {"TVerkaufMethodsDM", "Print2Printer", Effect::Changes,
             "sends the document to the printer; a repeat would print it twice"},
            {"TVerkaufMethodsDM", "CommerzFinBegin", Effect::Changes,
             "registers the start of a credit application; the result is not used"},
            // The warehouse books stock and hands out orders in methods named by their object;
            // a repeated call would book twice or claim a second order.
            {"TLogistikMethodsDM", "AutoLagerfahrzeugeAnmelden", Effect::Changes,
             "logs the device on to a vehicle; its outputs are the vehicle's barcode and name"},
            {"TLogistikMethodsDM", "Einlagern", Effect::Changes,
             "opens a relocation record for the workplace and answers with it"},
            {"TLogistikMethodsDM", "Umlagern", Effect::Changes,
             "opens a relocation record for the workplace and answers with it"},
            {"TLogistikMethodsDM", "EinlagernWithLeerPalette", Effect::Changes,
             "books the article onto a pallet"},
            {"TLogistikMethodsDM", "CrossDocking", Effect::Changes,
             "reserves the container's article for picking"},
            {"TLogistikMethodsDM", "ZielPlatzBestaetigen", Effect::Changes,
             "books the container onto the target place; the answer says whether it did"},
            {"TLogistikMethodsDM", "IsBehaelterBestaetigt", Effect::Changes,
             "confirms the source of the held relocation record"},
            {"TLogistikMethodsDM", "NachschubPlatz", Effect::Changes,
             "claims the next replenishment order for the workplace"},
            {"TLogistikMethodsDM", "UeberspringenNachschub", Effect::Changes,
             "returns the held order and claims the next one"},
            {"TLogistikMethodsDM", "NachschubWithLeerPalette", Effect::Changes,
             "books the article onto the empty pallet"},
            {"TLogistikMethodsDM", "UmlagerungsAuftrag", Effect::Changes,
             "claims the next ordered relocation for the workplace"},
            {"TLogistikMethodsDM", "BeauftragWithLeerPalette", Effect::Changes,
             "books the article onto the empty pallet"},
            {"TLogistikMethodsDM", "ContinueInKommissionierung", Effect::Changes,
             "sets the run's pallet and choices and claims a travel command"},
            {"TLogistikMethodsDM", "FirstUmlagerungKommission", Effect::Changes,
             "sets the run's pallet and claims a travel command"},
            {"TLogistikMethodsDM", "KommissionBestaetige", Effect::Changes,
             "books the pick and claims the next travel command"},
            {"TLogistikMethodsDM", "FehlBestand", Effect::Changes,
             "books the shortage off the source place"},
            {"TLogistikMethodsDM", "UeberspringenUmlagerung", Effect::Changes,
             "returns the held position and claims the next one"},
            {"TLogistikMethodsDM", "NichtFreigegeben", Effect::Changes, "parks the held position"},
            {"TLogistikMethodsDM", "KommissionUbergabePlatz", Effect::Changes,
             "moves the pallet onto the handover place and closes the run"},
            {"TLogistikMethodsDM", "StartQuickKommissionierung", Effect::Changes,
             "claims the chosen travel command"},
            {"TLogistikMethodsDM", "SchnelleinstiegKommissionierung", Effect::Changes,
             "creates a run and claims a travel command"},
            {"TLogistikMethodsDM", "NextPicklisteFahrbefehle", Effect::Changes,
             "claims the next travel command of the pick-list run"},
            {"TLogistikMethodsDM", "KommissionPicklisteBestaetige", Effect::Changes,
             "books the pick and claims the next travel command"},
            {"TLogistikMethodsDM", "FehlBestand_Pickliste", Effect::Changes,
             "books the shortage off the source place"},
            {"TLogistikMethodsDM", "UeberspringenCurrentPicklisteUmlagerung", Effect::Changes,
             "returns the held position and claims the next one"},
            {"TLogistikMethodsDM", "MultiMepoStart", Effect::Changes,
             "puts the boxes on the run and claims a travel command"},
            {"TLogistikMethodsDM", "MultiMepoStartSchnell", Effect::Changes,
             "puts the boxes on the run and claims a travel command"},
            {"TLogistikMethodsDM", "BoxIsFull", Effect::Changes,
             "closes the current box and claims the next travel command"},
            {"TLogistikMethodsDM", "ICFahrbefehlStart", Effect::Changes,
             "claims the chosen travel command"},
            {"TLogistikMethodsDM", "ICMultiBestaetigeAll", Effect::Changes,
             "books every travel command of the article"},
            {"TLogistikMethodsDM", "SerialNrGenerate", Effect::Changes,
             "stores the generated serial numbers, which must stay unique"},
            {"TLogistikMethodsDM", "ArtikelTransferToFahrzeug", Effect::Changes,
             "books the article from the place onto the vehicle"},
            {"TLogistikMethodsDM", "ArtikelTransferFromFahrzeug", Effect::Changes,
             "books the articles from the vehicle onto the place"},
            {"TPersonalMethodsDM", "PersonalAnlagenDS", Effect::Changes,
             "creates a staff member (\"Anlagen\" is the verb here) and returns its number"},
            {"TAufgabenMethodsDM", "AufgabenAnlagenDS", Effect::Changes,
             "creates a task (\"Anlagen\" is the verb here) and returns its number"},
            {"TEinkaufMethodsDM", "Bestellen", Effect::Changes,
             "places an order and returns the new purchase document's number"},
            {"TWarenAusgabeMethodsDM", "Ausgeben", Effect::Changes,
             "books the goods issue and returns the new delivery note's number"},
            {"TVerkaufMethodsDM", "PrintBestellung2Pdf", Effect::ReadsOnly,
             "only renders the purchase order as a PDF; nothing is printed or stored"},
            {"TWerkstattMethodsDM", "PrintRepNr", Effect::ReadsOnly,
             "only renders the repair order as a PDF; nothing is printed or stored"},
            {"TWerkstattMethodsDM", "StartRauftragZeit", Effect::Changes,
             "starts working-time bookings; a repeat would start them twice"},
            {"TWerkstattMethodsDM", "StopRauftragZeitMinuten", Effect::Changes,
             "books minutes of working time; a repeat would book them twice"},
    };
    return all;
}

// An exception applies only to its pair of class and method, so a method of the same name in
// another class is still judged by its name. The first matching entry wins; a second one for the
// same pair would have no effect.
Effect Expected(const std::string &serverClass, const std::string &method, bool hasOutputs)
{
    for (const Exception &e : Exceptions())
        if (serverClass == e.serverClass && method == e.method)
            return e.effect;
    return ByName(method, hasOutputs);
}

} // namespace EffectRule
