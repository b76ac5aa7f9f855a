#pragma once

#include "core/ServerCore.h"

#include <QVariant>

#include <string>
#include <vector>

// The sales-history card index of TAuswertungMethodsDM (KarteiMethods.cpp); the analytics
// registration adds them.
namespace kartei {
void KarteiPosition(ServerCall &c);
void KarteiSummen(ServerCall &c);
void VerkauferSummen(ServerCall &c);
void KundenGeoPosition(ServerCall &c);

// The clauses of the card-index filter contract "filter" (document types with their done states,
// sales channels, delivery types, value clauses from this file's own lists), each beginning with
// " AND ", over the aliases s (the row, with the view sales' column vkanal), p (its position),
// b (its document) and a (the article). Values are appended to binds and numbered after those
// already there.
std::string FilterContractSql(ServerCall &c, std::vector<QVariant> &binds);
} // namespace kartei
