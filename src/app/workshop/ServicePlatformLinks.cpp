/*
 * Turns a platform entry into the address to open, letting only checked addresses through.
 * Platform reads the device setting and hands it to PlatformOr, which rebuilds it from scheme,
 * host and port or falls back to the default. Link then puts an entry's parts behind that address,
 * by the entry's kind. An empty string means that there is nothing to open.
 */
#include "app/workshop/ServicePlatformLinks.h"

#include "services/SettingsDM.h"

namespace ServicePlatformLinks {

namespace {

// Names the settings column for both the table's description and the read in Platform; the two
// must match.
const char *const kColumn = "address";

TSettingsTable PlatformTable()
{
    // One row for the device under the fixed user "zoq".
    return {QStringLiteral("serviceplatform"),
            {{QStringLiteral("user"), QStringLiteral("string"), QStringLiteral("zoq"), true},
             {QString::fromLatin1(kColumn), QStringLiteral("string"),
              QString::fromLatin1(kDefaultAddress)}}};
}

bool IsWeb(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

QUrl PlatformOr(const QString &address)
{
    // StrictMode makes a malformed address invalid instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (IsWeb(url) && url.userInfo().isEmpty()
        && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery()
        && !url.hasFragment()) {
        QUrl bare;
        bare.setScheme(url.scheme());
        bare.setHost(url.host());
        bare.setPort(url.port());
        return bare;
    }
    return QUrl(QString::fromLatin1(kDefaultAddress));
}

QUrl Platform()
{
    try {
        TSettingsDM settings(PlatformTable());
        return PlatformOr(settings.Value(QString::fromLatin1(kColumn)).toString());
    } catch (const std::exception &) {
        return QUrl(QString::fromLatin1(kDefaultAddress));
    }
}

QString Link(const QUrl &platform, const QString &dataTyp, const QString &token,
             const QString &baumnr, const QString &url)
{
    // Ends without a slash when the platform comes from PlatformOr.
    const QString base = platform.toString(QUrl::FullyEncoded);
    if (dataTyp == QLatin1String("DATA") || dataTyp == QLatin1String("INFOTIP"))
        return base + QStringLiteral("/WebSelector.aspx?token=") + token + QStringLiteral("&Nid=")
               + QString::fromLatin1(baumnr.toUtf8().toBase64());
    if (dataTyp == QLatin1String("PDF")) {
        // Only a path on the platform: appended as it came, "@other.example/x" would name
        // another host.
        if (!url.startsWith(QLatin1Char('/')) || url.startsWith(QLatin1String("//")))
            return QString();
        // Parsed again as a whole, so that host and port are compared as they will be used.
        const QUrl link(base + url, QUrl::StrictMode);
        if (!link.isValid() || link.host() != platform.host() || link.port() != platform.port()
            || !link.userInfo().isEmpty())
            return QString();
        return link.toString(QUrl::FullyEncoded);
    }
    if (dataTyp == QLatin1String("URL")) {
        const QUrl link(url.trimmed(), QUrl::StrictMode);
        return IsWeb(link) ? link.toString(QUrl::FullyEncoded) : QString();
    }
    return QString();
}

} // namespace ServicePlatformLinks
