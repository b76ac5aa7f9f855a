#include "services/DSCall.h"

#include "services/DeviceIdentity.h"

#include "api/ClientModule2.h"
#include "datasnap/DSRestCommand.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "framework/HelperDebug.h"
#include "framework/HelperJson.h"
#include "shared/CommonDSShared.h"

#include <QDateTime>
#include <QRegularExpression>

#include <utility>

namespace {

const QString kServerMessageMarker = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");
const QString kSupportPrefix = QStringLiteral(
        "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie Kundensupport.\r\n");
const QString kOutcomeUnknown = QStringLiteral(
        "Die Verbindung zum Server ist abgebrochen, nachdem die Anfrage gesendet wurde. Ob der "
        "Server die Änderung ausgeführt hat, ist unbekannt.\r\nBitte prüfen Sie, ob der Vorgang "
        "gespeichert wurde, bevor Sie ihn wiederholen.");
// The same for any other failure after a change went out; the failure itself follows.
const QString kOutcomeUnknownAfterChange = QStringLiteral(
        "Nach dem Senden einer Änderung an den Server ist ein Fehler aufgetreten. Ob der Server "
        "die Änderung ausgeführt hat, ist unbekannt.\r\nBitte prüfen Sie, ob der Vorgang "
        "gespeichert wurde, bevor Sie ihn wiederholen.\r\n\r\n");

// The worker's own module and whether it has logged in; both live and die with the thread.
thread_local std::unique_ptr<TClientModule2Scope> tModuleScope;
thread_local bool tLoggedIn = false;
// Set when the failure being handled came from the log-on before the work: the work's own
// request has then not gone out, so the failure says nothing about the work's outcome.
thread_local bool tFailedBeforeWork = false;
// DSChangesMayHaveRun() as the work began (after its log-on): a higher count when the work fails
// means one of its changes may be stored on the server.
thread_local quint64 tChangesAtWorkStart = 0;

// A worker's log-on, before its first work and after a failure: only the session matters.
void LogOnWorker(DSCall &caller, const QString &workname)
{
    int usernr = 0, filiale = 0, firma = 0, lager = 0, filauswahl = 0, arbplz = 0;
    QString filbez, firbez, arbplzbez;
    caller.Login(workname, usernr, filiale, firma, lager, filauswahl, arbplz, filbez, firbez,
                 arbplzbez);
}

// "dd.MM.yyyyhh:mm:ss,cc" as the server and client write their API stamps.
QDateTime ApiStamp(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
            R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})(\d{1,2}):(\d{2}):(\d{2}),(\d{1,2})$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).toInt() * 10);
    return QDateTime(d, t);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TLoginResult

bool TLoginResult::IsVersionEqual(int aClientVer) const
{
    return DBVer == SrvVer && aClientVer == DBVer;
}

bool TLoginResult::IsClientVersionUpdated(int aClientVer, int &aCurrentVersion) const
{
    if (aClientVer >= DBVer && aClientVer >= SrvVer)
        return true;
    aCurrentVersion = std::max(DBVer, SrvVer);
    return false;
}

QString TLoginResult::VersionErrorText() const
{
    return QStringLiteral("Versionen stimmen nicht überein. ")
           + QStringLiteral("(CLI=%1, SRV=%2, DB=%3)").arg(kClientVersion).arg(SrvVer).arg(DBVer);
}

bool TLoginResult::ApiIsEqual(QString &aOldAPI) const
{
    if (APIGEN == kClientAPIVer)
        return true;
    // An unreadable server stamp counts as the oldest: the web service is then the one to update.
    const QDateTime client = ApiStamp(kClientAPIVer);
    const QDateTime server = ApiStamp(APIGEN);
    aOldAPI = server.isValid() && client <= server ? QStringLiteral("App")
                                                   : QStringLiteral("Webservice");
    return false;
}

// ---------------------------------------------------------------------------------------------
// TDatasnapThread

TDatasnapThread::TDatasnapThread(const QString &awebservice, const QString &awebserviceuser,
                                 const QString &awebservicepass, TThreadPool *farmer)
    : TWorkerThread(QStringLiteral("DSCall"), farmer,
                    Hooks(awebservice, awebserviceuser, awebservicepass))
{}

TWorkerThreadHooks TDatasnapThread::Hooks(const QString &webservice, const QString &webserviceuser,
                                          const QString &webservicepass)
{
    TWorkerThreadHooks hooks;
    hooks.onStart = [webservice, webserviceuser, webservicepass] {
        tLoggedIn = false;
        auto scope = std::make_unique<TClientModule2Scope>();
        // A module with a half-applied address must not talk to another host: without a
        // module the thread's works fail with a clear error instead.
        scope->Module().InitConnection(webservice, webserviceuser, webservicepass);
        tModuleScope = std::move(scope);
    };
    hooks.onEnd = [] {
        tModuleScope.reset();
        tLoggedIn = false;
    };
    return hooks;
}

// ---------------------------------------------------------------------------------------------
// DSCall

DSCall::DSCall(QString awebservice, QString awebserviceuser, QString awebservicepass, QString auser,
               QString apass, QString devicetoken, bool UseJustOneWorker)
    : TCaller(UseJustOneWorker ? 1 : 4)
    , webservice(std::move(awebservice))
    , webserviceuser(std::move(awebserviceuser))
    , webservicepass(std::move(awebservicepass))
    , user(std::move(auser))
    , pass(std::move(apass))
    , pushtoken(std::move(devicetoken))
    , fnow(&DayNumber::Now)
{}

DSCall::~DSCall()
{
    Shutdown();
}

std::unique_ptr<TWorkerThread> DSCall::CreateWorkerThread(TThreadPool *pool)
{
    return std::make_unique<TDatasnapThread>(webservice, webserviceuser, webservicepass, pool);
}

void DSCall::DoBeforeExecution(const QString &workname)
{
    TCaller::DoBeforeExecution(workname);
    TClientModule2 &module = CurrentClientModule2();
    // An error answer makes the connection forget its session id. Without a fresh log-on the
    // next work would reach the server without a user, be refused and go out a second time.
    if (!tLoggedIn || module.DSRestConnection1().SessionID().isEmpty()) {
        tLoggedIn = true;
        try {
            LogOnWorker(*this, workname);
        } catch (...) {
            tFailedBeforeWork = true;
            throw;
        }
    }
    tChangesAtWorkStart = DSChangesMayHaveRun();
}

TLoginResult DSCall::Login(const QString &id, int &usernr, int &filiale, int &firma, int &lager,
                           int &filauswahl, int &arbplz, QString &filbez, QString &firbez,
                           QString &arbplzbez)
{
    TClientModule2 &module = CurrentClientModule2();
    TLoginResult result;
    filbez.clear();
    firbez.clear();
    arbplzbez.clear();
    // A fresh server session: the old one may be the reason for this log-on.
    module.DSRestConnection1().SetSessionID(QString());
    module.DSRestConnection1().Reset();
    module.SetArbPlatzNr(QVariant());
    TLogonMethodsClient *logon = module.GetLogonMethodsClient();

    QString versionInfo;
    if (!logon->IsVersionEqual(kClientVersion, result.DBVer, result.SrvVer, versionInfo)) {
        result.ResultType = TLoginResultType::lrVersionNotEqual;
        return result;
    }

    double auslist = 0;
    try {
        if (!logon->Login(TJsonText::EmptyObject(), user, pass, usernr, auslist)) {
            result.ResultType = TLoginResultType::lrUserOrPasswordInvalid;
            return result;
        }
    } catch (EDSRestProtocolError &e) {
        // Only the text changes: the status still decides whether the caller logs in again
        // (401, 403) or what it shows (an HTML page, a server message).
        e.SetMessage(QStringLiteral("Server nicht erreichbar. (HTTP Fehler %1)\r\n").arg(e.Status())
                     + QStringLiteral("Ist AllowDoubleEscaping in IIS aktiviert?"));
        throw;
    }
    if (auslist > 0 && auslist < fnow()) {
        result.ResultType = TLoginResultType::lrUserInvalid;
        return result;
    }

    double arbAusl = 0;
    const bool selected = logon->SelectArbplatz(GetDeviceName(), filiale, firma, lager, arbplz,
                                                filbez, firbez, arbplzbez, filauswahl,
                                                id == QLatin1String("first"), arbAusl, pushtoken);
    if (selected) {
        module.SetArbPlatzNr(arbplz);
        result.ArbPlatzNr = arbplz;
        result.ArbPlatzBez = arbplzbez;
        if (arbAusl > 0 && arbAusl <= fnow()) {
            result.ResultType = TLoginResultType::lrArbPlzInvalid;
        } else {
            result.ResultType = TLoginResultType::lrOK;
            logon->GetVersions(result.DBVer, result.SrvVer, result.APIGEN, result.ServerChanged);
        }
    } else if (arbplz != 0) {
        result.ResultType = TLoginResultType::lrNoAnmeldenRight;
    } else {
        result.ResultType = TLoginResultType::lrArbplatzNotFound;
        logon->GetVersions(result.DBVer, result.SrvVer, result.APIGEN, result.ServerChanged);
        if (result.SrvVer == 370 && filauswahl != 0)
            result.ResultType = TLoginResultType::lrOK;
    }
    return result;
}

TCommonInfo *DSCall::GetCommonInfo()
{
    if (!fcommoninfo)
        fcommoninfo = CurrentClientModule2().GetCommonMethodsDMClient()->CommonInfo();
    return fcommoninfo.get();
}

QString DSCall::GetExceptionText(const std::exception &e) const
{
    if (const auto *pe = dynamic_cast<const EDSRestProtocolError *>(&e)) {
        if (pe->Status() == 666)
            return QStringLiteral("Transaction unfinished. Check exception log!");
        QString text;
        THelperJson::TryGetErrorText(pe->ResponseText(), text);
        return text.isEmpty() ? pe->Message() : text;
    }
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

bool DSCall::IsDBXConnectionError(const QString &lowerMessage)
{
    return lowerMessage.contains(QLatin1String("timeout"));
}

TExceptionType DSCall::GetExceptionType(Exception &e, std::optional<int> httpstatus) const
{
    const QString lower = e.Message().toLower();
    ConsoleLog(QStringLiteral("ZOQERR:") + lower);
    if (httpstatus && (*httpstatus == 401 || *httpstatus == 403))
        return TExceptionType::etAuthorization;
    const QString errorText = GetExceptionText(e);
    if (errorText.contains(kServerMessageMarker)) {
        QString text = errorText;
        text.remove(kServerMessageMarker);
        text.remove(QStringLiteral("Remote error:"));
        text.remove(QStringLiteral("Remote-Fehler:"));
        e.SetMessage(text);
        return TExceptionType::etServerMessage;
    }
    if (e.Message().contains(QLatin1String("Client Arbplatz <> Server Arbplatz!")))
        return TExceptionType::etOther;
    if (e.Message().contains(QLatin1String("Transaction unfinished")))
        return TExceptionType::etTransactionUnfinished;
    // Our transport says directly whether the connection failed before the request went out.
    if (const auto *ne = dynamic_cast<const EDSRestNetworkError *>(&e))
        return ne->RequestSent() ? TExceptionType::etConnectionLost
                                 : TExceptionType::etConnectFailed;
    for (const char *marker :
         {"unable to resolve host", "ssl handshake aborted", "handshake failed", "javax.net.ssl.",
          "software caused connection abort"})
        if (lower.contains(QLatin1String(marker)))
            return TExceptionType::etConnectionLost;
    if (lower.contains(QLatin1String("failed to connect to")))
        return TExceptionType::etConnectFailed;
    if (lower.contains(QLatin1String("socket error")))
        return TExceptionType::etSocketError;
    if (IsDBXConnectionError(lower))
        return TExceptionType::etConnectionLost;
    e.SetMessage(errorText);
    return TExceptionType::etOther;
}

bool DSCall::ProcessException(Exception &e, const QString &workname)
{
    std::optional<int> httpstatus;
    if (const auto *pe = dynamic_cast<const EDSRestProtocolError *>(&e)) {
        httpstatus = pe->Status();
        if (pe->ResponseText().startsWith(QLatin1Char('<'))) {
            e.SetMessage(QStringLiteral("Contact support. IIS configuration required. (ErrPages)"));
            return true;
        }
    }
    // A changing method whose request reached the server may have run there: repeating it could
    // book twice, so the user has to look first. That holds for every failure after such a
    // request: its answer lost or cut short, an answer that is no JSON or does not convert, and
    // a later call of the same work that fails. Only a refusal the server answered (a status
    // other than 2xx) says that the failing call itself did not run; it is shown as ever, but
    // never repeated once an earlier change of the work may have run. A failed log-on before the
    // work is no such case: the work has not been sent, and a log-on may always be repeated.
    const bool beforeWork = std::exchange(tFailedBeforeWork, false);
    const bool changeMayHaveRun = !beforeWork && DSChangesMayHaveRun() != tChangesAtWorkStart;
    if (const auto *ne = dynamic_cast<const EDSRestNetworkError *>(&e);
        ne && ne->RequestSent() && !ne->MethodReadsOnly() && !beforeWork) {
        e.SetMessage(kOutcomeUnknown);
        return true;
    }
    if (changeMayHaveRun && !httpstatus) {
        e.SetMessage(kOutcomeUnknownAfterChange + e.Message());
        return true;
    }
    switch (GetExceptionType(e, httpstatus)) {
    case TExceptionType::etOther:
    case TExceptionType::etTransactionUnfinished:
        e.SetMessage(kSupportPrefix + e.Message());
        return true;
    case TExceptionType::etServerMessage:
        return true;
    case TExceptionType::etSocketError:
    case TExceptionType::etAuthorization:
    case TExceptionType::etConnectionLost:
    case TExceptionType::etConnectFailed:
        if (changeMayHaveRun) {
            e.SetMessage(kOutcomeUnknownAfterChange + e.Message());
            return true;
        }
        break;
    }
    tLoggedIn = true;
    try {
        LogOnWorker(*this, workname);
    } catch (const std::exception &) {
        // The work must not go out on a module without a session: the next attempt logs in
        // first, and its failure is judged there.
        tLoggedIn = false;
    }
    return false;
}
