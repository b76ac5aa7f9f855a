/*
 * Asks a supplier's discovery service for the application servers of a customer login.
 * BuildWebSvcInfoRequest turns the settings and the login into a URL and a body, GetWebSvcInfoList
 * posts them and waits in a local event loop, and Json2WebSvcInfoList parses a successful answer.
 * Failures leave as exceptions with a German text, so a returned list is complete, though it may
 * be empty.
 */
#include "services/WebServiceDM.h"

#include "services/AppFolder.h"
#include "services/IniFile.h"

#include "framework/Exception.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kSection = QStringLiteral("WebServiceInfo");
// Indexed by the ordinal of TSoftwareLieferantTyp, like BaseAddress, so the order here must follow
// that enumeration; a swap would send a login to another supplier's service.
const std::array<QString, 3> kSupplierKeys{QStringLiteral("sltZOQ"), QStringLiteral("sltMirt"),
                                           QStringLiteral("sltQx")};

QByteArray Encoded(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

Exception BadAnswer(const QString &what)
{
    return Exception(
            QStringLiteral("Die Antwort des Verbindungssuchdienstes ist ungültig: %1").arg(what));
}

} // namespace

TWebServiceSettings TWebServiceSettings::Load()
{
    const IniFile ini = IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")));
    TWebServiceSettings settings;
    for (size_t i = 0; i < kSupplierKeys.size(); ++i)
        settings.BaseAddress[i] = ini.ReadString(kSection, kSupplierKeys[i]).trimmed();
    // Only a value that trims to exactly "0" turns HTTPS off; "false" or "no" leaves it on.
    settings.UseSSL
            = ini.ReadString(kSection, QStringLiteral("UseSSL")).trimmed() != QLatin1String("0");
    return settings;
}

TWebSvcInfoRequest BuildWebSvcInfoRequest(const TWebSvcInfoArgs &args,
                                          const TWebServiceSettings &settings)
{
    const QString base = settings.BaseAddress[size_t(args.lieferant)];
    const QString supplier = kSupplierKeys[size_t(args.lieferant)];
    if (base.isEmpty())
        throw EDiscoveryNotConfigured(
                QStringLiteral("Für den Softwarelieferanten %1 ist kein Verbindungssuchdienst "
                               "eingerichtet (\"Settings.ini\", Abschnitt [%2]).")
                        .arg(supplier, kSection));
    const bool secure = settings.UseSSL;
    const QByteArray address
            = (secure ? "https://" : "http://") + base.toUtf8() + "/webserviceinfo";
    const QUrl check = QUrl::fromEncoded(address, QUrl::StrictMode);
    // A scheme in the setting would double the one added above, and a "?" or "#" would push
    // "/webserviceinfo" into the query or fragment. A user part before an "@" is refused as well.
    if (base.contains(QLatin1String("://")) || base.contains(QLatin1Char('?'))
        || base.contains(QLatin1Char('#')) || !check.isValid() || check.host().isEmpty()
        || !check.userInfo().isEmpty())
        throw EDiscoveryNotConfigured(
                QStringLiteral("Für den Softwarelieferanten %1 ist keine gültige Adresse des "
                               "Verbindungssuchdienstes eingerichtet (\"%2\").")
                        .arg(supplier, base));

    // Each value is encoded on its own before joining, so "A&B" goes out as "A%26B" and cannot
    // start a new parameter.
    const QByteArray query
            = "APPID=" + Encoded(args.appid) + "&DEVICEID=" + Encoded(args.deviceName)
              + "&MODEL=" + Encoded(args.deviceModel) + "&OSNAME=" + Encoded(args.osName)
              + "&OSVER=" + Encoded(args.osVersion);
    TWebSvcInfoRequest request;
    request.url = QUrl::fromEncoded(address + '?' + query, QUrl::StrictMode);
    request.body = "USER=" + Encoded(args.user) + "\r\nPASSWORD=" + Encoded(args.password);
    return request;
}

std::vector<TWebSvcInfo> Json2WebSvcInfoList(const QByteArray &s)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(s, &error);
    if (error.error != QJsonParseError::NoError)
        throw BadAnswer(QStringLiteral("kein JSON (%1)").arg(error.errorString()));
    if (!doc.isObject())
        throw BadAnswer(QStringLiteral("kein JSON-Objekt"));
    const QJsonValue list = doc.object().value(QLatin1String("webservices"));
    if (!list.isArray())
        throw BadAnswer(list.isUndefined() ? QStringLiteral("\"webservices\" fehlt")
                                           : QStringLiteral("\"webservices\" ist keine Liste"));
    std::vector<TWebSvcInfo> result;
    int index = 0;
    for (const QJsonValue &element : list.toArray()) {
        ++index;
        if (!element.isObject())
            throw BadAnswer(QStringLiteral("Eintrag %1 ist kein Objekt").arg(index));
        const QJsonObject o = element.toObject();
        // All four members must be JSON strings. A null or a number is reported as "ist kein
        // Text", an empty string passes, and one bad entry rejects the whole answer.
        const auto member = [&](const char *name) {
            const QJsonValue v = o.value(QLatin1String(name));
            if (!v.isString())
                throw BadAnswer(QStringLiteral("Eintrag %1: \"%2\" %3")
                                        .arg(index)
                                        .arg(QLatin1String(name))
                                        .arg(v.isUndefined() ? QStringLiteral("fehlt")
                                                             : QStringLiteral("ist kein Text")));
            return v.toString();
        };
        TWebSvcInfo info;
        info.user = member("webserviceuser");
        info.pass = member("webservicepassword");
        info.Database = member("database");
        info.url = member("url");
        result.push_back(std::move(info));
    }
    return result;
}

TWebServiceDM::TWebServiceDM(TWebServiceSettings settings)
    : fsettings(std::move(settings))
{}

std::vector<TWebSvcInfo> TWebServiceDM::GetWebSvcInfoList(const TWebSvcInfoArgs &args)
{
    const TWebSvcInfoRequest built = BuildWebSvcInfoRequest(args, fsettings);
    QNetworkRequest request(built.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Qt aborts when no data moves for this long, so a slow but steady answer may take more than
    // ten seconds in total.
    request.setTransferTimeout(kTimeoutMs);

    std::unique_ptr<QNetworkReply> reply(fNetClient.post(request, built.body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so entering the loop would
    // wait for good. While the loop runs, other GUI events are still handled.
    if (!reply->isFinished())
        loop.exec();

    // Stays 0 when no HTTP answer came, as the missing attribute converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the status, because a transfer that stalls in its body may already have a 200.
    if (reply->error() == QNetworkReply::OperationCanceledError
        || reply->error() == QNetworkReply::TimeoutError)
        throw Exception(QStringLiteral("Der Verbindungssuchdienst hat nicht rechtzeitig "
                                       "geantwortet."));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw Exception(QStringLiteral("Die sichere Verbindung zum Verbindungssuchdienst ist "
                                       "fehlgeschlagen (Zertifikat oder TLS): %1")
                                .arg(reply->errorString()));
    // Qt also sets error() for a status such as 404, so this comes before the general check;
    // otherwise the user would read that the service is unreachable.
    if (status != 0 && (status < 200 || status > 299))
        throw Exception(QStringLiteral("Der Verbindungssuchdienst meldet einen Fehler "
                                       "(HTTP %1).")
                                .arg(status));
    // Left over are failures without a status, such as a refused connection, and a 2xx answer that
    // broke off while its body was arriving.
    if (reply->error() != QNetworkReply::NoError)
        throw Exception(QStringLiteral("Der Verbindungssuchdienst ist nicht erreichbar: %1")
                                .arg(reply->errorString()));
    return Json2WebSvcInfoList(reply->readAll());
}
