#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Mail links and web addresses handed to the desktop: the mail program and the system browser.
// Only http, https and mailto leave the program; any other scheme (file, javascript, a custom
// scheme of another program) is refused, so an address from the server or a peer cannot start
// a local program or open a local file. GUI thread only.
namespace DeviceLinks {

// "mailto:" + address + "?subject=" + subject + "&body=" + body, each part percent-encoded so
// that an ampersand, question mark or line break in the subject or body stays part of it.
QString MailLink(const QString &address, const QString &subject, const QString &body);

// Hands the mail link to the desktop's mail program. False when the desktop could not open it.
bool SendMail(const QString &address, const QString &subject, const QString &body);

// The address as it will be handed over, or an empty URL when it is refused: not parseable,
// not http/https/mailto, or http(s) without a host.
QUrl CheckedUrl(const QString &address);

// Opens the address in the system browser (mailto in the mail program). A refused address or
// a desktop that cannot open it raises Exception with a German message when displayErrors is
// set (the caller's failure display shows it); otherwise it only returns false.
bool OpenURL(const QString &address, bool displayErrors);

// What actually opens a URL; QDesktopServices::openUrl unless a test replaced it. An empty
// function restores the desktop.
using TUrlOpener = std::function<bool(const QUrl &url)>;
void SetUrlOpener(TUrlOpener opener);

} // namespace DeviceLinks
