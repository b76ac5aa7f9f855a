#pragma once

#include "datasnap/DSRestClient.h"

#include <vector>

// Proxy of the server class TLogistikMethodsDM. Only what the main frame polls so far.
class TLogistikMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // Whether customer pick-ups are ready; keepchecking false asks the poller to stop.
    bool IsAbholungReady(bool &keepchecking, const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
