#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TVerkaufKarteiMethodsDM, the sales card index. von and bis are day
// numbers; settings is the server's settings text.
class TVerkaufKarteiMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    QString Berechnen(double von, double bis, const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Tabelle(const QString &settings, int level, int parentkey,
                                      int pagelength, int page, bool &moreresults,
                                      const QString &ARequestFilter = QString());
    // A TVerkaufKarteiBaumEbene, or null.
    TJsonText Baum(const QString &settings, int level, int parentkey,
                   const QString &ARequestFilter = QString());
    // A TVerkaufKarteiSummenData, or null.
    TJsonText Summen(const QString &settings, int level, int parentkey,
                     const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
