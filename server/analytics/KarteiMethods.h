#pragma once

#include "core/ServerCore.h"

// The sales-history card index of TAuswertungMethodsDM (KarteiMethods.cpp); the analytics
// registration adds them.
namespace kartei {
void KarteiPosition(ServerCall &c);
void KarteiSummen(ServerCall &c);
void VerkauferSummen(ServerCall &c);
void KundenGeoPosition(ServerCall &c);
} // namespace kartei
