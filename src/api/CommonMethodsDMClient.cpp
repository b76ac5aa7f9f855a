/*
 * Calls the remote methods of TCommonMethodsDM through typed C++ functions. Each function hands
 * its constant descriptor, the request filter and the arguments to Invoke, which the base class
 * supplies. Methods exposes the same descriptors as a list.
 */
#include "api/CommonMethodsDMClient.h"

#include "datasnap/ContractJson.h"
#include "shared/CommonDSShared.h"

// clang-format off
namespace {
using namespace DSDecl;

const DSMethod kCommonInfo{"TCommonMethodsDM", "CommonInfo", GET, ReadsOnly, {{"", Ret, Json, "TCommonInfo"}}};
// Verb and effect are separate entries: this call goes out by GET although it is marked Changes.
// The arguments given to Invoke follow the order of the entries before Ret, so infomsg stands
// between password and imgsize.
const DSMethod kLoginQRCodePNG{"TCommonMethodsDM", "LoginQRCodePNG", GET, Changes, {{"password", In, Text}, {"infomsg", Out, Text}, {"imgsize", In, Int}, {"", Ret, Text}}};
const DSMethod kTryGetLastVirtualShelfProduct{"TCommonMethodsDM", "TryGetLastVirtualShelfProduct", GET, ReadsOnly, {{"virtualshelfnr", In, Int}, {"artnr", Out, Int}, {"", Ret, Bool}}};
const DSMethod kSaveGeolocation{"TCommonMethodsDM", "SaveGeolocation", GET, Changes, {{"longitude", In, Float}, {"latitude", In, Float}, {"", Ret, Int}}};

} // namespace
// clang-format on

const std::vector<const DSMethod *> &TCommonMethodsDMClient::Methods()
{
    // Built on the first call and kept; it stores addresses of the constants above, so a new
    // descriptor must be added here as well.
    static const std::vector<const DSMethod *> all{
            &kCommonInfo, &kLoginQRCodePNG, &kTryGetLastVirtualShelfProduct, &kSaveGeolocation};
    return all;
}

std::unique_ptr<TCommonInfo> TCommonMethodsDMClient::CommonInfo(const QString &ARequestFilter)
{
    // The result arrives as JSON text, and ContractJson turns it into the object that the caller
    // then owns.
    const TJsonText json = Invoke<TJsonText>(kCommonInfo, ARequestFilter);
    return ContractJson::Read<TCommonInfo>(json.Text());
}

QString TCommonMethodsDMClient::LoginQRCodePNG(const QString &password, QString &infomsg,
                                               int imgsize, const QString &ARequestFilter)
{
    return Invoke<QString>(kLoginQRCodePNG, ARequestFilter, password, infomsg, imgsize);
}

bool TCommonMethodsDMClient::TryGetLastVirtualShelfProduct(int virtualshelfnr, int &artnr,
                                                           const QString &ARequestFilter)
{
    // artnr is an Out parameter passed by reference; the returned bool says whether it holds an
    // article.
    return Invoke<bool>(kTryGetLastVirtualShelfProduct, ARequestFilter, virtualshelfnr, artnr);
}

int TCommonMethodsDMClient::SaveGeolocation(double longitude, double latitude,
                                            const QString &ARequestFilter)
{
    return Invoke<int>(kSaveGeolocation, ARequestFilter, longitude, latitude);
}
