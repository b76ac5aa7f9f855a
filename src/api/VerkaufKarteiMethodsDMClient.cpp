/*
 * Sends the calls for the sales card index to the server. The descriptors state verb, effect and
 * parameters in order, and the wrappers pass their arguments to Invoke in that same order, after
 * the request filter.
 */
#include "api/VerkaufKarteiMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TVerkaufKarteiMethodsDM, one line per remote method. Berechnen rebuilds the card index on
// the server, so it is not repeated after an unknown outcome.
const DSMethod kBerechnen{"TVerkaufKarteiMethodsDM", "Berechnen", GET, Changes, {{"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Text}}};
// The Out entry stands after the inputs and before the result, the position moreresults has in the
// wrapper's call.
const DSMethod kTabelle{"TVerkaufKarteiMethodsDM", "Tabelle", GET, ReadsOnly, {{"settings", In, Text}, {"level", In, Int}, {"parentkey", In, Int}, {"pagelength", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}};
const DSMethod kBaum{"TVerkaufKarteiMethodsDM", "Baum", GET, ReadsOnly, {{"settings", In, Text}, {"level", In, Int}, {"parentkey", In, Int}, {"", Ret, Json, "TVerkaufKarteiBaumEbene"}}};
const DSMethod kSummen{"TVerkaufKarteiMethodsDM", "Summen", GET, ReadsOnly, {{"settings", In, Text}, {"level", In, Int}, {"parentkey", In, Int}, {"", Ret, Json, "TVerkaufKarteiSummenData"}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TVerkaufKarteiMethodsDMClient::Methods()
{
    // The list points at the constants above; a descriptor added there needs an entry here too.
    static const std::vector<const DSMethod *> all{&kBerechnen, &kTabelle, &kBaum, &kSummen};
    return all;
}

QString TVerkaufKarteiMethodsDMClient::Berechnen(double von, double bis,
                                                 const QString &ARequestFilter)
{
    // Both day numbers are doubles, so swapping von and bis would still compile.
    return Invoke<QString>(kBerechnen, ARequestFilter, von, bis);
}

std::unique_ptr<MemTable> TVerkaufKarteiMethodsDMClient::Tabelle(const QString &settings, int level,
                                                                 int parentkey, int pagelength,
                                                                 int page, bool &moreresults,
                                                                 const QString &ARequestFilter)
{
    // moreresults is the caller's own variable, passed on by reference to receive the Out value;
    // the returned table belongs to the caller.
    return Invoke<std::unique_ptr<MemTable>>(kTabelle, ARequestFilter, settings, level, parentkey,
                                             pagelength, page, moreresults);
}

TJsonText TVerkaufKarteiMethodsDMClient::Baum(const QString &settings, int level, int parentkey,
                                              const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kBaum, ARequestFilter, settings, level, parentkey);
}

TJsonText TVerkaufKarteiMethodsDMClient::Summen(const QString &settings, int level, int parentkey,
                                                const QString &ARequestFilter)
{
    // Takes the same three arguments as Baum, so only the descriptor decides which of the two
    // answers comes back.
    return Invoke<TJsonText>(kSummen, ARequestFilter, settings, level, parentkey);
}
