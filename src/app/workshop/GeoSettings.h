#pragma once

#include "services/SettingsDM.h"

#include <QUrl>

// Where the map page loads its map script and its web font from: two settings of the device
// ("geosettings" in the local database). Only https addresses are used; anything else gives the
// default host, so no setting can make the page load script over a plain connection. Until the
// device stores its own, the map host is the deployment's map service ("Settings.ini" [Karte]
// Host), else the public one.
class TGeoSettingsDM : public TSettingsDM
{
public:
    TGeoSettingsDM();
};

namespace GeoSettings {

inline constexpr const char *kMapHost = "maphost";
inline constexpr const char *kFontHost = "fonthost";
inline constexpr const char *kDefaultMapHost = "https://maps.googleapis.com";
inline constexpr const char *kDefaultFontHost = "https://fonts.googleapis.com";

// The address if it is an https address with a host, else the default.
QUrl HttpsOr(const QString &address, const char *fallback);
// The setting's host (see HttpsOr).
QUrl HttpsHost(const char *column);

} // namespace GeoSettings
