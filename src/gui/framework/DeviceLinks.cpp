/*
 * Builds mail links and hands URLs to the desktop. SendMail and OpenURL both end in Open, which
 * prefers the function set by SetUrlOpener and otherwise uses QDesktopServices. OpenURL first
 * passes its address through CheckedUrl, while SendMail builds its own mailto link and needs no
 * scheme test.
 */
#include "gui/framework/DeviceLinks.h"

#include "framework/Exception.h"

#include <QDesktopServices>

namespace DeviceLinks {

namespace {

TUrlOpener &Opener()
{
    static TUrlOpener opener;
    return opener;
}

bool Open(const QUrl &url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

QString Encoded(const QString &part)
{
    // Percent-encoding leaves only ASCII, so Latin-1 loses nothing: "A & B" becomes "A%20%26%20B".
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

QString MailLink(const QString &address, const QString &subject, const QString &body)
{
    // "@" stays readable in the address; everything that could end the part is encoded.
    return QStringLiteral("mailto:")
           + QString::fromLatin1(QUrl::toPercentEncoding(address, QByteArrayLiteral("@")))
           + QStringLiteral("?subject=") + Encoded(subject) + QStringLiteral("&body=")
           + Encoded(body);
}

bool SendMail(const QString &address, const QString &subject, const QString &body)
{
    // The link is already encoded; StrictMode takes it as it stands instead of repairing it.
    return Open(QUrl(MailLink(address, subject, body), QUrl::StrictMode));
}

QUrl CheckedUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    // A mailto URL has no host; its address is the path, so "mailto:?subject=x" is refused.
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    if (url.host().isEmpty())
        return {};
    return url;
}

bool OpenURL(const QString &address, bool displayErrors)
{
    const QUrl url = CheckedUrl(address);
    // An empty URL is how CheckedUrl reports a refusal, so nothing reaches the opener from here.
    if (url.isEmpty()) {
        if (displayErrors)
            throw Exception(
                    QStringLiteral("Die Adresse \"%1\" kann nicht geöffnet werden: nur Web- und "
                                   "Mail-Adressen (http, https, mailto) sind erlaubt.")
                            .arg(address));
        return false;
    }
    if (Open(url))
        return true;
    if (displayErrors)
        throw Exception(QStringLiteral("Die Adresse \"%1\" konnte nicht geöffnet werden: Auf "
                                       "diesem Gerät ist kein Programm dafür eingerichtet.")
                                .arg(url.toDisplayString()));
    // toDisplayString in the message above leaves out a password contained in the address.
    return false;
}

void SetUrlOpener(TUrlOpener opener)
{
    Opener() = std::move(opener);
}

} // namespace DeviceLinks
