#pragma once

#include <QString>
#include <QUrl>

// The route address of the map page, without widgets.
namespace KundenGeoRules {

// The map host when "Settings.ini" names none.
inline constexpr const char *kDefaultHost = "maps.velkora.example";

// "https://<host>/maps?saddr=<lat>,<lon>&daddr=<street>, <postcode> <town>, <country>(<street>,
// <postcode> <town>)": the position with six decimals and "." whatever the locale; the query is
// built by QUrlQuery, so nothing in the address can add a parameter or change the host. An
// empty URL for a host that is not a plain host name (with ":port" where it is not 443).
QUrl RouteUrl(const QString &host, double latitude, double longitude, const QString &strasse,
              const QString &plz, const QString &ort, const QString &land);
// The host of [Karte] Host in the program's "Settings.ini", else kDefaultHost.
QString MapHost();

} // namespace KundenGeoRules
