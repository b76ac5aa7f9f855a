#pragma once

// What the files of TWerkstattMethodsDM share: the order lookup, the caller's staff number and
// the registration of each file's methods.

#include "core/ServerCore.h"

#include <QVariant>

class Database;

namespace Werkstatt {

// 500 "Reparaturauftrag n nicht gefunden." when the order does not exist.
void RequireOrder(Database &db, qint64 repnr);

} // namespace Werkstatt

void RegisterWerkstattOrders(MethodRegistry &registry);
void RegisterWerkstattZeiten(MethodRegistry &registry);
void RegisterWerkstattAusgabe(MethodRegistry &registry);
