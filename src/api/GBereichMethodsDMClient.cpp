/*
 * Fetches product groups from TGBereichMethodsDM as tables. Both functions pass a descriptor, the
 * filter and their arguments to Invoke and return the resulting table to the caller, who owns it.
 */
#include "api/GBereichMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TGBereichMethodsDM, one line per remote method.
const DSMethod kGetGruppenStamm{"TGBereichMethodsDM", "GetGruppenStamm", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"", Ret, Table}}};
// Same shape as kGetGruppenStamm plus umlagerungtyp as the third input; the call below must keep
// the order level, id, umlagerungtyp, since three ints swapped by mistake would still compile.
const DSMethod kGetGruppenStammKommissionierung{"TGBereichMethodsDM", "GetGruppenStammKommissionierung", GET, ReadsOnly, {{"level", In, Int}, {"id", In, Int}, {"umlagerungtyp", In, Int}, {"", Ret, Table}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TGBereichMethodsDMClient::Methods()
{
    // Holds pointers to the two constants, which live as long as the program.
    static const std::vector<const DSMethod *> all{&kGetGruppenStamm,
                                                   &kGetGruppenStammKommissionierung};
    return all;
}

std::unique_ptr<MemTable> TGBereichMethodsDMClient::GetGruppenStamm(int level, int id,
                                                                    const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetGruppenStamm, ARequestFilter, level, id);
}

std::unique_ptr<MemTable>
TGBereichMethodsDMClient::GetGruppenStammKommissionierung(int level, int id, int umlagerungtyp,
                                                          const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetGruppenStammKommissionierung, ARequestFilter,
                                             level, id, umlagerungtyp);
}
