/*
 * Forwards four calls to the server class TAdminMethods. Each method hands Invoke its constant
 * descriptor, then the request filter, then any inputs in descriptor order, and returns what
 * Invoke yields as the requested type.
 */
#include "api/AdminMethodsClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TAdminMethods, one line per remote method.
const DSMethod kGetSessionCount{"TAdminMethods", "GetSessionCount", GET, ReadsOnly, {{"", Ret, Int}}};
const DSMethod kAvailableDBConnectionCount{"TAdminMethods", "AvailableDBConnectionCount", GET, ReadsOnly, {{"", Ret, Int}}};
// Sent as GET although it changes the server, so read the effect entry and not the verb.
const DSMethod kMarkUnhealthy{"TAdminMethods", "MarkUnhealthy", GET, Changes, {}};
const DSMethod ksetsessionlife{"TAdminMethods", "setsessionlife", GET, Changes, {{"lifetimems", In, Int}}};

} // namespace
// clang-format on

const std::vector<const DSMethod *> &TAdminMethodsClient::Methods()
{
    static const std::vector<const DSMethod *> all{&kGetSessionCount, &kAvailableDBConnectionCount,
                                                   &kMarkUnhealthy, &ksetsessionlife};
    return all;
}

int TAdminMethodsClient::GetSessionCount(const QString &ARequestFilter)
{
    return Invoke<int>(kGetSessionCount, ARequestFilter);
}

int TAdminMethodsClient::AvailableDBConnectionCount(const QString &ARequestFilter)
{
    return Invoke<int>(kAvailableDBConnectionCount, ARequestFilter);
}

void TAdminMethodsClient::MarkUnhealthy()
{
    // The method has no filter parameter; the empty QString fills that slot.
    Invoke<void>(kMarkUnhealthy, QString());
}

void TAdminMethodsClient::setsessionlife(int lifetimems)
{
    Invoke<void>(ksetsessionlife, QString(), lifetimems);
}
