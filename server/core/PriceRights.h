#pragma once

#include "core/Database.h"

// Whether a user may change the prices of a price list: lists of access type 1 are open to all,
// others to the users granted them (preisliste_rechte); a user barred from a list
// (preisliste_sperren) may not, whatever its type. The common information's price-list right
// and every price change ask the same.
inline bool MayChangePrices(Database &db, qint64 usernr, qint64 listennr)
{
    const auto row = db.QueryOne(
            "SELECT (p.zugrifftyp = 1 OR EXISTS (SELECT 1 FROM preisliste_rechte r WHERE "
            "r.usernr = ?1 AND r.listennr = p.listennr)) AND NOT EXISTS (SELECT 1 FROM "
            "preisliste_sperren s WHERE s.usernr = ?1 AND s.listennr = p.listennr) "
            "FROM preislisten p WHERE p.listennr = ?2",
            {usernr, listennr});
    return row && row->at(0).toBool();
}
