#pragma once

#include "datasnap/DSRestClient.h"

#include <memory>
#include <vector>

class TCommonInfo;

// Proxy of the server class TCommonMethodsDM. Only what the session needs so far.
class TCommonMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // A new object that the caller owns.
    std::unique_ptr<TCommonInfo> CommonInfo(const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
