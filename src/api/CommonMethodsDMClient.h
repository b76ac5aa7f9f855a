#pragma once

#include "datasnap/DSRestClient.h"

#include <memory>
#include <vector>

class TCommonInfo;

// Proxy of the server class TCommonMethodsDM. What the session, the main frame and the main menu
// need so far.
class TCommonMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // A new object that the caller owns.
    std::unique_ptr<TCommonInfo> CommonInfo(const QString &ARequestFilter = QString());
    // A QR code (Base64 PNG of imgsize pixels) with which another device logs on as the current
    // user; empty with the reason in infomsg when the server cannot make one.
    QString LoginQRCodePNG(const QString &password, QString &infomsg, int imgsize,
                           const QString &ARequestFilter = QString());
    // The article last shown on a virtual shelf; false when there is none.
    bool TryGetLastVirtualShelfProduct(int virtualshelfnr, int &artnr,
                                       const QString &ARequestFilter = QString());
    int SaveGeolocation(double longitude, double latitude,
                        const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
