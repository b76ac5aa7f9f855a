#include "app/workshop/GeoSettings.h"

#include "services/ConnectionManager.h"

#include <QSqlDatabase>

namespace {

// The deployment's map service ("Settings.ini" [Karte] Host) until the device stores a host of
// its own; else the public one.
QString DefaultMapHost()
{
    try {
        const QString host = TConnectionManager::GetMapHost();
        if (!host.isEmpty())
            return QStringLiteral("https://") + host;
    } catch (const std::exception &) {
        // An unreadable settings file leaves the public host.
    }
    return QString::fromLatin1(GeoSettings::kDefaultMapHost);
}

TSettingsTable GeoTable()
{
    // One row for the device under the fixed user "zoq".
    return {QStringLiteral("geosettings"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QString::fromLatin1(GeoSettings::kMapHost), QStringLiteral("string"),
              DefaultMapHost()},
             {QString::fromLatin1(GeoSettings::kFontHost), QStringLiteral("string"),
              QString::fromLatin1(GeoSettings::kDefaultFontHost)}}};
}

} // namespace

TGeoSettingsDM::TGeoSettingsDM()
    : TSettingsDM(GeoTable())
{}

namespace GeoSettings {

QUrl HttpsOr(const QString &address, const char *fallback)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty())
        return url;
    return QUrl(QString::fromLatin1(fallback));
}

QUrl HttpsHost(const char *column)
{
    const char *fallback = qstrcmp(column, kMapHost) == 0 ? kDefaultMapHost : kDefaultFontHost;
    try {
        TGeoSettingsDM settings;
        return HttpsOr(settings.Value(QLatin1String(column)).toString(), fallback);
    } catch (const std::exception &) {
        // Without the local settings the map still shows from the default host.
        return QUrl(QString::fromLatin1(fallback));
    }
}

} // namespace GeoSettings
