/*
 * Sends article searches, price bounds, search criteria and input hints to the server. Each member
 * function pairs with one declaration constant and passes it to the inherited Invoke with the
 * filter and the arguments in declared order. Searches return their rows as a table owned by the
 * caller and report through moreresults whether to ask for a further page. JSON arguments pass
 * through as text; the contract names in the declarations tell which object each one holds, but
 * the C++ type is TJsonText for them all, so the compiler cannot notice a mix-up.
 */
#include "api/SearchArtikelMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TSearchArtikelMethodsDM, one line per remote method. The searches are POSTs only because their
// filter objects travel in the body; they read and may be repeated.
const DSMethod kSearchArtikel{"TSearchArtikelMethodsDM", "SearchArtikel", POST, ReadsOnly, {{"kriteriumid", In, Text}, {"searchtext", In, Text}, {"pars", In, Json, "TSearchArtikelSpecialFields"}, {"addfields", In, Json, "TArtikelAdditFields"}, {"orderby", In, Json, "TArtikelOrderBy"}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
// Takes the same parameters in the same order as SearchArtikel; only the remote name differs, so
// the two lists can be compared entry by entry.
const DSMethod kSearchArtikelWithEANTransform{"TSearchArtikelMethodsDM", "SearchArtikelWithEANTransform", POST, ReadsOnly, {{"kriteriumid", In, Text}, {"searchtext", In, Text}, {"pars", In, Json, "TSearchArtikelSpecialFields"}, {"addfields", In, Json, "TArtikelAdditFields"}, {"orderby", In, Json, "TArtikelOrderBy"}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
// Has no kriteriumid or searchtext: the selection comes from pars, while sorting and paging are
// passed as in the text searches.
const DSMethod kSearchArtikel2{"TSearchArtikelMethodsDM", "SearchArtikel2", POST, ReadsOnly, {{"pars", In, Json, "TSearchArtikelSpecialFields"}, {"addfields", In, Json, "TArtikelAdditFields"}, {"orderby", In, Json, "TArtikelOrderBy"}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
// Takes the same kind of pars object as the searches but no orderby or paging, and gives back two
// Out floats instead of a table.
const DSMethod kMinMaxPrize{"TSearchArtikelMethodsDM", "MinMaxPrize", POST, ReadsOnly, {{"pars", In, Json, "TSearchArtikelSpecialFields"}, {"min", Out, Float}, {"max", Out, Float}}};
// hiernr is a JSON object instead of a plain Int, so null can be told apart from a number such as
// 0. The call answers in three ways: moreresults and features as outputs, in that order, and the
// rows as the return value.
const DSMethod kFeatureSearch{"TSearchArtikelMethodsDM", "FeatureSearch", POST, ReadsOnly, {{"commandWrapper", In, Json, "TFeatureSearchCommandWrapper"}, {"level", In, Int}, {"id", In, Int}, {"hiernr", In, Json, "TNullableInteger"}, {"pars", In, Json, "TSearchArtikelSpecialFields"}, {"addfields", In, Json, "TArtikelAdditFields"}, {"orderby", In, Json, "TArtikelOrderBy"}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"features", Out, Json, "TFeatureSearchResult"}, {"", Ret, Table}}};
const DSMethod kGetKriteriumList{"TSearchArtikelMethodsDM", "GetKriteriumList", GET, ReadsOnly, {{"", Ret, Json, "TKriteriumList"}}};
const DSMethod kGetHints{"TSearchArtikelMethodsDM", "GetHints", GET, ReadsOnly, {{"kriteriumid", In, Text}, {"searchtext", In, Text}, {"cursorpos", In, Int}, {"hintpred", Out, Text}, {"hint", Out, Text}, {"hintsucc", Out, Text}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TSearchArtikelMethodsDMClient::Methods()
{
    // Holds addresses of the constants above, not copies, and is filled once on the first call. A
    // declaration left out here can still be invoked but does not appear to users of Methods().
    static const std::vector<const DSMethod *> all{
            &kSearchArtikel,  &kSearchArtikelWithEANTransform,
            &kSearchArtikel2, &kMinMaxPrize,
            &kFeatureSearch,  &kGetKriteriumList,
            &kGetHints};
    return all;
}

std::unique_ptr<MemTable>
TSearchArtikelMethodsDMClient::SearchArtikel(const QString &kriteriumid, const QString &searchtext,
                                             const TJsonText &pars, const TJsonText &addfields,
                                             const TJsonText &orderby, int pagelength, int page,
                                             bool &moreresults, const QString &ARequestFilter)
{
    // pagelength and page are neighbouring ints, so a swap would compile. With pagelength 50, page
    // 2 asks for the second block of 50 rows; if moreresults comes back true, the caller goes on
    // with page 3 and the same criteria.
    return Invoke<std::unique_ptr<MemTable>>(kSearchArtikel, ARequestFilter, kriteriumid,
                                             searchtext, pars, addfields, orderby, pagelength, page,
                                             moreresults);
}

std::unique_ptr<MemTable> TSearchArtikelMethodsDMClient::SearchArtikelWithEANTransform(
        const QString &kriteriumid, const QString &searchtext, const TJsonText &pars,
        const TJsonText &addfields, const TJsonText &orderby, int pagelength, int page,
        bool &moreresults, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kSearchArtikelWithEANTransform, ARequestFilter,
                                             kriteriumid, searchtext, pars, addfields, orderby,
                                             pagelength, page, moreresults);
}

std::unique_ptr<MemTable>
TSearchArtikelMethodsDMClient::SearchArtikel2(const TJsonText &pars, const TJsonText &addfields,
                                              const TJsonText &orderby, int pagelength, int page,
                                              bool &moreresults, const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kSearchArtikel2, ARequestFilter, pars, addfields,
                                             orderby, pagelength, page, moreresults);
}

void TSearchArtikelMethodsDMClient::MinMaxPrize(const TJsonText &pars, double &min, double &max,
                                                const QString &ARequestFilter)
{
    Invoke<void>(kMinMaxPrize, ARequestFilter, pars, min, max);
}

std::unique_ptr<MemTable> TSearchArtikelMethodsDMClient::FeatureSearch(
        const TJsonText &commandWrapper, int level, int id, const TJsonText &hiernr,
        const TJsonText &pars, const TJsonText &addfields, const TJsonText &orderby, int pagelength,
        int page, bool &moreresults, TJsonText &features, const QString &ARequestFilter)
{
    // Four of the inputs are TJsonText, and pars, addfields and orderby follow each other
    // directly, so their order here is the only thing that ties each text to its contract.
    // features is filled with JSON text that the caller still has to read.
    return Invoke<std::unique_ptr<MemTable>>(kFeatureSearch, ARequestFilter, commandWrapper, level,
                                             id, hiernr, pars, addfields, orderby, pagelength, page,
                                             moreresults, features);
}

TJsonText TSearchArtikelMethodsDMClient::GetKriteriumList(const QString &ARequestFilter)
{
    // Returns the criteria as JSON text without parsing it, so a null answer is left to the caller
    // to handle.
    return Invoke<TJsonText>(kGetKriteriumList, ARequestFilter);
}

void TSearchArtikelMethodsDMClient::GetHints(const QString &kriteriumid, const QString &searchtext,
                                             int cursorpos, QString &hintpred, QString &hint,
                                             QString &hintsucc, const QString &ARequestFilter)
{
    // The outputs are cleared first so a failed call leaves no earlier hint behind.
    hintpred.clear();
    hint.clear();
    hintsucc.clear();
    // The strings just cleared are passed by reference and filled in the order before, current,
    // after; as all three are QStrings, the compiler would accept a wrong order.
    Invoke<void>(kGetHints, ARequestFilter, kriteriumid, searchtext, cursorpos, hintpred, hint,
                 hintsucc);
}
