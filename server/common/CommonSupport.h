#pragma once

// The common server class is split over CommonMethods.cpp (session information, log-on QR code,
// positions, branches), CommonMethods2.cpp (options, rights, lists, article pages, labels,
// shelves, beacons) and CommonMessages.cpp (e-mail, internal messages, sales controls).

#include "core/ServerCore.h"

#include <QByteArray>

namespace CommonSupport {

void RegisterCommonMethods2(MethodRegistry &registry);
void RegisterCommonMessages(MethodRegistry &registry);

// A PNG of size x size pixels showing text as a QR code with a quiet zone; empty when the text
// does not fit a QR code.
QByteArray QrCodePng(const QByteArray &text, int size);

} // namespace CommonSupport
