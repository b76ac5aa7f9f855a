#pragma once

#include <QString>
#include <QUrl>

// Where a service-platform entry leads. The platform's address (scheme and host) is a device
// setting ("serviceplatform" in the local database, https by default); the links carry the
// platform's access token, so they are built only from that address and checked paths.
namespace ServicePlatformLinks {

inline constexpr const char *kDefaultAddress = "https://service.korvanis.example";

// The platform's address: http or https with a host and nothing else, else the default.
QUrl PlatformOr(const QString &address);
// The setting's address (see PlatformOr); the default when the settings cannot be read.
QUrl Platform();

// The link of an entry, empty for none:
// - "DATA", "INFOTIP": the platform's selector page with the token and the node number in
//   Base64 of its text (not further escaped, as the platform reads it);
// - "PDF": the platform's address with the entry's path, which must start with one "/";
// - "URL": the entry's address when it is an http or https address;
// - any other kind: none.
QString Link(const QUrl &platform, const QString &dataTyp, const QString &token,
             const QString &baumnr, const QString &url);

} // namespace ServicePlatformLinks
