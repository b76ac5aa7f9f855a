/*
 * Asks the server by a read-only GET whether pick-ups are ready; the method's declaration goes to
 * the inherited Invoke, which returns the answer and fills keepchecking by reference.
 */
#include "api/LogistikMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

const DSMethod kIsAbholungReady{"TLogistikMethodsDM", "IsAbholungReady", GET, ReadsOnly, {{"keepchecking", Out, Bool}, {"", Ret, Bool}}};

} // namespace
// clang-format on

const std::vector<const DSMethod *> &TLogistikMethodsDMClient::Methods()
{
    static const std::vector<const DSMethod *> all{&kIsAbholungReady};
    return all;
}

bool TLogistikMethodsDMClient::IsAbholungReady(bool &keepchecking, const QString &ARequestFilter)
{
    return Invoke<bool>(kIsAbholungReady, ARequestFilter, keepchecking);
}
