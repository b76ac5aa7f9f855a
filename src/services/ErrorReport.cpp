/*
 * Sends error reports to an issue tracker as form posts from a worker thread. ReportBug loads the
 * settings and checks the address on the calling thread, then hands copies of URL, form and
 * timeout to the worker, where PostReport blocks until there is an answer, an error or a timeout.
 * Failures are raised as Exception with a German text and end in the failure callback. Apart from
 * that path, the identity text is rebuilt at login and kept in one string behind a mutex.
 * ReportBug does not add that text itself, so whoever composes a report has to fetch it with
 * FullID.
 */
#include "services/ErrorReport.h"

#include "framework/HelperDebug.h"
#include "services/AppFolder.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/IniFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <mutex>

namespace {

const QString kReportSettingsIni = QStringLiteral("Settings.ini");
const QString kTrackerSection = QStringLiteral("BugTracker");
const QString kInsertPath = QStringLiteral("/insert_bug.aspx");

// Guards fullId, which is written at login and may be read from another thread at the same moment.
std::mutex fullIdMutex;
QString fullId;

// The result of a sent report: nothing but the fact.
struct TReportSent
{
};

// A web-service address may carry a user and password of its own; they stay out of reports.
QString WithoutUserInfo(const QString &address)
{
    const QUrl url(address);
    // Without user info the address is returned as typed, because toString could write the same
    // URL in another form.
    if (!url.isValid() || url.userInfo().isEmpty())
        return address;
    return url.toString(QUrl::RemoveUserInfo);
}

QString NotSent(const QString &reason)
{
    return QStringLiteral("Der Fehlerbericht wurde nicht gesendet: %1").arg(reason);
}

// One form post, synchronously on the calling worker thread. Only the status of the answer is
// looked at; a redirect is not followed but counts as accepted, since insertion pages commonly
// answer a post with one.
void PostReport(const QUrl &url, const QByteArray &form, int timeoutMs)
{
    // The manager lives on this thread's stack, since it has to be used in the thread that made
    // it. The reply is declared later and is therefore destroyed first, while its manager still
    // exists.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // When the timeout strikes, Qt aborts the transfer and the reply still emits finished, so the
    // loop below ends and the error is OperationCanceledError.
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.post(request, form));
    bool certificateFailed = false;
    // Only notes that the certificate was rejected, for the message below. ignoreSslErrors is not
    // called, so the connection fails and the form is not sent over it.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                     [&certificateFailed](const QList<QSslError> &) { certificateFailed = true; });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that finished before the connect above would not emit the signal again, and the loop
    // would then wait forever.
    if (!reply->isFinished())
        loop.exec();

    const QString host = url.authority();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status exists once an HTTP answer has arrived. It is checked before reply->error() because
    // Qt also sets an error for answers such as 404 or 500. So 200 and 302 return as sent, while
    // 404 raises the message with the status.
    if (status.isValid()) {
        if (status.toInt() >= 400)
            throw Exception(NotSent(QStringLiteral("Der Fehlerberichts-Server %1 antwortete mit "
                                                   "Status %2.")
                                            .arg(host)
                                            .arg(status.toInt())));
        return;
    }
    // This test comes before the general one below, so that a rejected certificate is not reported
    // as a network problem.
    if (certificateFailed || reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw Exception(NotSent(QStringLiteral("Das Zertifikat des Fehlerberichts-Servers %1 ist "
                                               "nicht vertrauenswürdig.")
                                        .arg(host)));
    if (reply->error() == QNetworkReply::OperationCanceledError
        || reply->error() == QNetworkReply::TimeoutError)
        throw Exception(NotSent(QStringLiteral("Der Fehlerberichts-Server %1 hat nicht "
                                               "rechtzeitig geantwortet.")
                                        .arg(host)));
    throw Exception(NotSent(QStringLiteral("Der Fehlerberichts-Server %1 ist nicht erreichbar "
                                           "(%2). Bitte die Netzwerkverbindung prüfen.")
                                    .arg(host, reply->errorString())));
}

} // namespace

TTrackerSettings TTrackerSettings::Load()
{
    // A missing file loads as an empty one, so host stays empty and TrackerUrl later raises the
    // message that no server is set. The timeout is not read from the file and keeps its default.
    const IniFile ini = IniFile::Load(AppFolder::FilePath(kReportSettingsIni));
    TTrackerSettings settings;
    settings.host = ini.ReadString(kTrackerSection, QStringLiteral("Host")).trimmed();
    // The default user applies only when the key is missing; a line "User=" gives an empty name.
    // User and password keep any blanks around them, unlike the host.
    settings.user = ini.ReadString(kTrackerSection, QStringLiteral("User"), settings.user);
    settings.password = ini.ReadString(kTrackerSection, QStringLiteral("Password"));
    return settings;
}

// Fields that are not set still get their line, with nothing after "=" or with "Version=0", so the
// text has the same eight lines in every case.
QString ErrorReport::BuildReportID(const TReportIdentity &id)
{
    const QStringList lines{
            QStringLiteral("Username=") + id.userName,
            QStringLiteral("Connection=") + id.connection,
            QStringLiteral("Arbplatz=") + id.workplace,
            QStringLiteral("Version=") + QString::number(id.version),
            QStringLiteral("Firma/Lag=") + id.firmAndStore,
            QStringLiteral("Svc=") + WithoutUserInfo(id.webservice),
            QStringLiteral("Kunde Nickname(Verbindung)=") + id.customerNick,
            QStringLiteral("Client API Version=") + id.apiVersion,
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString ErrorReport::FullID()
{
    // The return value is copied while the guard is still held, so the caller gets a string of its
    // own.
    std::lock_guard guard(fullIdMutex);
    return fullId;
}

void ErrorReport::SetFullID(const QString &id)
{
    std::lock_guard guard(fullIdMutex);
    fullId = id;
}

void ErrorReport::CreateCustomerReportID(const QString &username)
{
    TReportIdentity id;
    id.userName = username;
    id.connection = TConnectionManager::GetLastConnection();
    // Without a session object the workplace, firm and API version stay empty and the version
    // stays 0; the text is built all the same.
    if (DAAL) {
        id.workplace = DAAL->GetCurrentArbplzBez();
        id.version = DAAL->GetCurrentVersion();
        id.firmAndStore = DAAL->GetFirmaLagerBez();
        id.apiVersion = DAAL->GetAPIVer();
    }
    // Only the two plain keys are read; the profile's passwords are never touched here.
    if (!id.connection.isEmpty() && TConnectionManager::IsConnection(id.connection)) {
        id.webservice = TConnectionManager::GetConnectionSetting(id.connection,
                                                                 QStringLiteral("webservice"));
        id.customerNick = TConnectionManager::GetConnectionSetting(id.connection,
                                                                   QStringLiteral("kundenick"));
    }
    // Published in one step after all fields are gathered, so a concurrent FullID returns either
    // the old text or the new one.
    SetFullID(BuildReportID(id));
}

// Percent-encoding the values keeps "&", "=" and line breaks in a text from ending its field: the
// caption "A&B=1" becomes "short_desc=A%26B%3D1". The field names are fixed and need no encoding.
QByteArray ErrorReport::ReportForm(const TTrackerSettings &settings, const QString &caption,
                                   const QString &text)
{
    const auto field = [](const char *name, const QString &value) -> QByteArray {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    return QByteArrayList{field("username", settings.user), field("password", settings.password),
                          field("short_desc", caption), field("comment", text)}
            .join('&');
}

QUrl ErrorReport::TrackerUrl(const QString &host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        throw Exception(NotSent(QStringLiteral("Es ist kein Fehlerberichts-Server eingestellt "
                                               "(Settings.ini, [BugTracker] Host).")));
    // The setting names a host and nothing else: no user, path, query or second address.
    static const QString forbidden = QStringLiteral("/\\?#@ \t");
    // Checked by hand because some of these characters have a meaning in an authority: in "a@b"
    // the part before "@" would be taken as a user. "tracker:8443" passes and yields host
    // "tracker" with port 8443.
    bool plain = true;
    for (const QChar c : trimmed)
        plain = plain && !forbidden.contains(c);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Strict mode makes the URL invalid on a malformed authority instead of repairing it, which
    // the test below relies on.
    url.setAuthority(trimmed, QUrl::StrictMode);
    if (!plain || !url.isValid() || url.host().isEmpty())
        throw Exception(NotSent(QStringLiteral("Die Adresse des Fehlerberichts-Servers \"%1\" ist "
                                               "ungültig (Settings.ini, [BugTracker] Host).")
                                        .arg(trimmed)));
    url.setPath(kInsertPath);
    return url;
}

class TErrorReporter::TReportCaller : public TCaller
{
public:
    TReportCaller()
        : TCaller(1)
    {}
    // Shut down here and not left to the base destructor, because by then the overrides of this
    // class could no longer be reached by virtual calls.
    ~TReportCaller() override { Shutdown(); }

    // A report is posted once; see the class comment.
    bool ProcessException(Exception &, const QString &) override { return true; }
    std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *tp) override
    {
        return std::make_unique<TWorkerThread>(QStringLiteral("ErrorReport"), tp);
    }
    QString GetExceptionText(const std::exception &e) const override
    {
        // The bytes of what() are read as UTF-8, so umlauts in a message survive.
        return QString::fromUtf8(e.what());
    }
};

// An empty function is replaced by the default loader, so ReportBug can call fsettings without a
// check.
TErrorReporter::TErrorReporter(TSettingsSource settings)
    : fsettings(settings ? std::move(settings) : TSettingsSource(&TTrackerSettings::Load))
    , fcaller(std::make_unique<TReportCaller>())
{}

// Defined here because destroying the unique_ptr needs the complete TReportCaller, which the
// header only declares.
TErrorReporter::~TErrorReporter() = default;

void TErrorReporter::ReportBug(const QString &text, const QString &caption, TOnSent onSent,
                               TFailed onFailed)
{
    // Settled first, so that both the early return below and the worker's failure path have a
    // callback to call.
    TFailed failed = onFailed ? std::move(onFailed)
                              : TFailed([](const Exception &e) { ConsoleLog(e.Message()); });
    // Settings and address are taken now, on the GUI thread; a report that cannot be sent
    // fails through the same callback as one that was refused on the way.
    TTrackerSettings settings;
    QUrl url;
    try {
        settings = fsettings();
        url = ErrorReport::TrackerUrl(settings.host);
    } catch (const Exception &e) {
        failed(e);
        return;
    }
    const QByteArray form = ErrorReport::ReportForm(settings, caption, text);
    const int timeoutMs = settings.timeoutMs;
    // The work captures its values by copy and does not touch this object or the settings.
    // TReportSent is empty: its arrival alone tells that PostReport returned without raising.
    fcaller->DoWorkAdvancedAF<TReportSent>(
            &fowner,
            [url, form, timeoutMs](int, bool &) {
                PostReport(url, form, timeoutMs);
                return std::make_unique<TReportSent>();
            },
            QStringLiteral("ReportBug"),
            [onSent = std::move(onSent)](TReportSent *) {
                if (onSent)
                    onSent();
            },
            std::move(failed));
}

namespace {
TErrorReporter *processReporter = nullptr;

// Runs from the application object's destructor. Clearing the pointer keeps a later Instance call
// from returning the deleted reporter.
void FreeProcessReporter()
{
    delete processReporter;
    processReporter = nullptr;
}
} // namespace

TErrorReporter &TErrorReporter::Instance()
{
    // There is no lock around this check, so first use must stay on the GUI thread. The clean-up
    // routine is registered together with each reporter that is made.
    if (!processReporter) {
        processReporter = new TErrorReporter();
        qAddPostRoutine(FreeProcessReporter);
    }
    return *processReporter;
}

void ReportBug(const QString &text, const QString &caption, TErrorReporter::TOnSent onSent,
               TFailed onFailed)
{
    TErrorReporter::Instance().ReportBug(text, caption, std::move(onSent), std::move(onFailed));
}
