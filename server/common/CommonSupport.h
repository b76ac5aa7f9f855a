#pragma once

// The common server class is split over CommonMethods.cpp (session information, log-on QR code,
// positions, branches), CommonMethods2.cpp (options, rights, lists, article pages, labels,
// shelves, beacons) and CommonMessages.cpp (e-mail, internal messages, sales controls).

#include "core/ServerCore.h"

namespace CommonSupport {

void RegisterCommonMethods2(MethodRegistry &registry);
void RegisterCommonMessages(MethodRegistry &registry);

} // namespace CommonSupport
