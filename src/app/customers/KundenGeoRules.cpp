#include "app/customers/KundenGeoRules.h"

#include "services/AppFolder.h"
#include "services/IniFile.h"

#include <QUrlQuery>

namespace KundenGeoRules {

QUrl RouteUrl(const QString &host, double latitude, double longitude, const QString &strasse,
              const QString &plz, const QString &ort, const QString &land)
{
    // The setting names a host, with ":port" where it is not 443, and nothing else: no user,
    // path, query or second address.
    const QString authority = host.trimmed();
    static const QString forbidden = QStringLiteral("/\\?#@ \t");
    for (const QChar c : authority)
        if (forbidden.contains(c))
            return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(authority, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    url.setPath(QStringLiteral("/maps"));
    // QString::number always writes "." and never takes the locale's separator.
    const QString start = QString::number(latitude, 'f', 6) + QLatin1Char(',')
                          + QString::number(longitude, 'f', 6);
    const QString place = strasse + QStringLiteral(", ") + plz + QLatin1Char(' ') + ort;
    const QString destination
            = place + QStringLiteral(", ") + land + QLatin1Char('(') + place + QLatin1Char(')');
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("saddr"), start);
    query.addQueryItem(QStringLiteral("daddr"), destination);
    url.setQuery(query);
    return url;
}

QString MapHost()
{
    try {
        const IniFile ini = IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")));
        const QString host = ini.ReadString(QStringLiteral("Karte"), QStringLiteral("Host"));
        if (!host.trimmed().isEmpty())
            return host.trimmed();
    } catch (const std::exception &) {
        // An unreadable settings file leaves the default host.
    }
    return QLatin1String(kDefaultHost);
}

} // namespace KundenGeoRules
