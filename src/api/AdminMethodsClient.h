#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <vector>

// Proxy of the server class TAdminMethods: sessions and health of the server. Nothing in the
// program calls it.
class TAdminMethodsClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    int GetSessionCount(const QString &ARequestFilter = QString());
    int AvailableDBConnectionCount(const QString &ARequestFilter = QString());
    void MarkUnhealthy();
    void setsessionlife(int lifetimems);

    static const std::vector<const DSMethod *> &Methods();
};
