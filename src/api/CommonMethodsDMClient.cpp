#include "api/CommonMethodsDMClient.h"

#include "datasnap/ContractJson.h"
#include "shared/CommonDSShared.h"

// clang-format off
namespace {
using namespace DSDecl;

const DSMethod kCommonInfo{"TCommonMethodsDM", "CommonInfo", GET, ReadsOnly, {{"", Ret, Json, "TCommonInfo"}}};

} // namespace
// clang-format on

const std::vector<const DSMethod *> &TCommonMethodsDMClient::Methods()
{
    static const std::vector<const DSMethod *> all{&kCommonInfo};
    return all;
}

std::unique_ptr<TCommonInfo> TCommonMethodsDMClient::CommonInfo(const QString &ARequestFilter)
{
    const TJsonText json = Invoke<TJsonText>(kCommonInfo, ARequestFilter);
    return ContractJson::Read<TCommonInfo>(json.Text());
}
