#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TGBereichMethodsDM: the product-group tree (areas, upper groups,
// sub-groups, groups; levels 0 to 3). Rows have "id" and "name".
class TGBereichMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // The groups of level below the group id (level 0: every area, id is ignored).
    std::unique_ptr<MemTable> GetGruppenStamm(int level, int id,
                                              const QString &ARequestFilter = QString());
    // The same for the picking screens, restricted by the relocation kind.
    std::unique_ptr<MemTable> GetGruppenStammKommissionierung(int level, int id, int umlagerungtyp,
                                                              const QString &ARequestFilter
                                                              = QString());

    static const std::vector<const DSMethod *> &Methods();
};
