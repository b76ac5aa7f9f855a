#pragma once

#include "sales/DocumentStore.h"

class Database;

namespace Sales {

// A phone-contract position names the IMEI activated with it in its contract record. Without
// one it may be saved only on an order, and only by a user who is not bound to choose an IMEI
// ("AuswahlpflichtIMEI"); the refusal names the article.
void CheckContractImeis(Database &db, int userNr, int belegart, const PositionList &list);
// The IMEIs of the saved contract positions are sold and no longer offered.
void MarkContractImeisSold(Database &db, const PositionList &list);

} // namespace Sales
