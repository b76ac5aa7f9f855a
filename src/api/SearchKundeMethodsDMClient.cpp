/*
 * Sends the paged customer search, its criteria list and its input hints to the server. Each
 * member function passes its declaration to the inherited Invoke, with arguments in declared
 * order; rows or JSON text come back as the return value, the rest through references.
 */
#include "api/SearchKundeMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TSearchKundeMethodsDM, one line per remote method.
const DSMethod kSearchKunde{"TSearchKundeMethodsDM", "SearchKunde", POST, ReadsOnly, {{"kriteriumid", In, Text}, {"searchtext", In, Text}, {"orderby", In, Json, "TKundeOrderBy"}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
// The same constant name exists in the article search proxy; the unnamed namespace keeps the two
// apart, and the class name in the declaration directs the request.
const DSMethod kGetKriteriumList{"TSearchKundeMethodsDM", "GetKriteriumList", GET, ReadsOnly, {{"", Ret, Json, "TKriteriumList"}}};
const DSMethod kGetHints{"TSearchKundeMethodsDM", "GetHints", GET, ReadsOnly, {{"kriteriumid", In, Text}, {"searchtext", In, Text}, {"cursorpos", In, Int}, {"hintpred", Out, Text}, {"hint", Out, Text}, {"hintsucc", Out, Text}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TSearchKundeMethodsDMClient::Methods()
{
    // A further declaration has to be added here by hand to be seen through Methods().
    static const std::vector<const DSMethod *> all{&kSearchKunde, &kGetKriteriumList, &kGetHints};
    return all;
}

std::unique_ptr<MemTable>
TSearchKundeMethodsDMClient::SearchKunde(const QString &kriteriumid, const QString &searchtext,
                                         const TJsonText &orderby, int pagelength, int page,
                                         bool &moreresults, const QString &ARequestFilter)
{
    // To page on, the caller repeats the search with page raised by one while moreresults is true,
    // leaving criteria, orderby and pagelength unchanged so that the blocks fit together.
    return Invoke<std::unique_ptr<MemTable>>(kSearchKunde, ARequestFilter, kriteriumid, searchtext,
                                             orderby, pagelength, page, moreresults);
}

TJsonText TSearchKundeMethodsDMClient::GetKriteriumList(const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kGetKriteriumList, ARequestFilter);
}

void TSearchKundeMethodsDMClient::GetHints(const QString &kriteriumid, const QString &searchtext,
                                           int cursorpos, QString &hintpred, QString &hint,
                                           QString &hintsucc, const QString &ARequestFilter)
{
    // The outputs are cleared first so a failed call leaves no earlier hint behind.
    hintpred.clear();
    hint.clear();
    hintsucc.clear();
    Invoke<void>(kGetHints, ARequestFilter, kriteriumid, searchtext, cursorpos, hintpred, hint,
                 hintsucc);
}
