/*
 * Keeps the program's one session: it tests the address, logs on, and holds the user, branch,
 * rights and common information that screens read through DAAL. FirstLogin must come first,
 * because it configures the calling thread's client module, on which the branch list, workplace
 * registration and branch change then run. It also builds a new DSCall per session and hands it
 * out through SetSessionCaller once the log-on has succeeded. fCommonInfo points into that DSCall,
 * so the two are always dropped together.
 */
#include "services/DataSnapAccessDM.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "framework/GuiThread.h"
#include "platform/MemTable.h"
#include "services/DeviceIdentity.h"
#include "services/SessionCaller.h"
#include "shared/CommonDSShared.h"

#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>

IDAAL *DAAL = nullptr;

namespace {

// Guards gCurrencySymbol, which FirstLogin replaces while the static CurrencySymbol may be reading
// it; readers get a copy made under the lock. The euro sign holds until a log-on succeeds.
QMutex gCurrencyLock;
QString gCurrencySymbol = QStringLiteral("€");

} // namespace

TDataSnapAccessDM::TDataSnapAccessDM()
{
    VASSERT_MSG(DAAL == nullptr, "DataSnapAccessU");
    DAAL = this;
}

TDataSnapAccessDM::~TDataSnapAccessDM()
{
    // The shared pointer is cleared only if it still names this session's caller, and before that
    // caller is freed, so it never dangles. DAAL is cleared last, so work that ends during the
    // caller's destruction still finds the session.
    if (SessionCaller() == fcaller.get())
        SetSessionCaller(nullptr);
    fcaller.reset();
    DAAL = nullptr;
}

QString TDataSnapAccessDM::CurrencySymbol()
{
    QMutexLocker lock(&gCurrencyLock);
    return gCurrencySymbol;
}

bool TDataSnapAccessDM::ConnectionReady(const QString &url, QString &err)
{
    bool certificateFailed = false;
    return ConnectionTest(url, err, certificateFailed);
}

bool TDataSnapAccessDM::ConnectionTest(const QString &url, QString &err, bool &certificateFailed)
{
    err.clear();
    certificateFailed = false;
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // In milliseconds. Running out aborts the request, which also emits finished and so ends the
    // wait below.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = manager.get(request);
    // The handler only notes the certificate error and doesn't ignore it, so Qt still breaks off
    // the connection. The captured reference stays valid because reply is deleted before this
    // method returns.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&certificateFailed](const QList<QSslError> &) { certificateFailed = true; });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit the signal again, and the loop would never
    // quit. While it runs, the loop goes on handling this thread's other events.
    if (!reply->isFinished())
        loop.exec();
    // Any HTTP answer shows the address is reachable; only a transport failure counts.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered) {
        certificateFailed
                = certificateFailed || reply->error() == QNetworkReply::SslHandshakeFailedError;
        err = certificateFailed ? QStringLiteral("Ungültiges Zertifikat!") : reply->errorString();
    }
    delete reply;
    return answered;
}

TLoginResult TDataSnapAccessDM::FirstLogin(const QString &webservice, const QString &webserviceuser,
                                           const QString &webservicepass, const QString &user,
                                           const QString &pass, const QString &devicetoken,
                                           int &usernr)
{
    TLoginResult result;
    QString err;
    bool certificateFailed = false;
    // Tested before anything is changed, so an unreachable address leaves the previous session and
    // its caller as they were.
    if (!ConnectionTest(webservice, err, certificateFailed)) {
        result.ResultType = certificateFailed ? TLoginResultType::lrCertificateInvalid
                                              : TLoginResultType::lrNoConnection;
        return result;
    }
    TClientModule2 &module = CurrentClientModule2();
    module.InitConnection(webservice, webserviceuser, webservicepass);
    fws = webservice;
    fuser = user;
    fpass = pass;

    // No screen may start a call through the old session's caller from here on.
    if (SessionCaller() == fcaller.get())
        SetSessionCaller(nullptr);
    // Cleared before the reset because the old caller owns the object it points to.
    fCommonInfo = nullptr;
    fcaller.reset();
    fcaller = std::make_unique<DSCall>(webservice, webserviceuser, webservicepass, user, pass,
                                       devicetoken, false);
    // Both notifications copy the work names, so the GUI-thread code doesn't depend on info. The
    // handler is looked up when that code runs, and an unset one is skipped.
    fcaller->SetOnCallInc([this](const TMCInfo &info) {
        GuiThread::Synchronize([this, names = info.worknames] {
            if (OnAddWork)
                OnAddWork(names);
        });
    });
    fcaller->SetOnCallDec([this](const TMCInfo &info) {
        GuiThread::Synchronize([this, names = info.worknames] {
            if (OnRemoveWork)
                OnRemoveWork(names);
        });
    });

    filbez.clear();
    lagbez.clear();
    arbplzbez.clear();
    result = fcaller->Login(QStringLiteral("first"), usernr, ffiliale, ffirma, flager, ffilauswahl,
                            farbplz, filbez, lagbez, arbplzbez);
    fLoggedUser = usernr;
    // After a refused log-on fCommonInfo stays null and the new caller isn't handed out.
    if (result.ResultType == TLoginResultType::lrOK) {
        fsrvchanged = result.ServerChanged;
        fdbver = result.DBVer;
        fsrvver = result.SrvVer;
        fCommonInfo = fcaller->GetCommonInfo();
        QStringList rights;
        for (const QString &r : fCommonInfo->UserAccess)
            rights << r;
        FAccessRights.LoadAccessRights(rights);
        {
            QMutexLocker lock(&gCurrencyLock);
            gCurrencySymbol = fCommonInfo->currency;
        }
        // Comes last, so screens that start calls through the caller find the common information,
        // rights and currency already loaded.
        SetSessionCaller(fcaller.get());
    }
    return result;
}

void TDataSnapAccessDM::CreateArbplatz(const QString &, const QString &, const QString &, qint32 nr,
                                       const QString &arbplatzbez)
{
    // Splits the packed choice: 131075 is 2 * 65536 + 3, so branch 3 and store 2.
    const TFilialeUndLagerRec rec{nr};
    const TDeviceInfo device = GetDeviceInfo();
    CurrentClientModule2().GetLogonMethodsClient()->CreateArbplatz(
            arbplatzbez, GetDeviceName(), rec.filiale(), rec.lager(), device.Model, device.OSName,
            device.OSVersion);
}

std::unique_ptr<MemTable>
TDataSnapAccessDM::GetFilialenUndLaegerDS(const QString &, const QString &, const QString &, int)
{
    return CurrentClientModule2().GetLogonMethodsClient()->GetFilialenUndLaeger();
}

std::vector<TFilialeUndLager> TDataSnapAccessDM::GetFilialenUndLaeger(const QString &webservice,
                                                                      const QString &webserviceuser,
                                                                      const QString &webservicepass,
                                                                      int usernr)
{
    std::unique_ptr<MemTable> t
            = GetFilialenUndLaegerDS(webservice, webserviceuser, webservicepass, usernr);
    std::vector<TFilialeUndLager> list;
    t->First();
    while (!t->Eof()) {
        const int fil = t->FieldByName(QStringLiteral("filiale")).AsInteger();
        const int lag = t->FieldByName(QStringLiteral("lager")).AsInteger();
        // Of reverses that split: branch 3 and store 2 give 131075. Each number must fit in 16
        // bits, as higher bits are cut off.
        list.push_back(TFilialeUndLager::Create(
                FormatFilLag(t->FieldByName(QStringLiteral("filialebez")).AsString(),
                             t->FieldByName(QStringLiteral("lagerbez")).AsString()),
                TFilialeUndLagerRec::Of(fil, lag).filialeundlager));
        t->Next();
    }
    return list;
}

std::vector<TFilialeUndLager> TDataSnapAccessDM::GetFilialenUndLaegerAfterLogin()
{
    // The empty credentials do no harm: GetFilialenUndLaegerDS ignores its arguments and uses the
    // connection FirstLogin configured.
    return GetFilialenUndLaeger(fws, QString(), QString(), fLoggedUser);
}

std::vector<TAsyncLogItem> TDataSnapAccessDM::GetAsyncLog()
{
    throw Exception(QStringLiteral("Not implemented yet"));
}

void TDataSnapAccessDM::SetFiliale(TFilialeUndLagerRec aFil)
{
    ffiliale = aFil.filiale();
    flager = aFil.lager();
    // Needed only as an argument of the call; its value is not used afterwards.
    int defPreisliste = 0;
    CurrentClientModule2().GetLogonMethodsClient()->ChangeFilialeLager(ffiliale, flager,
                                                                       defPreisliste, ffirma);
}

void TDataSnapAccessDM::Logout()
{
    // Log-out resets the user number and the connection's session. fcaller and fCommonInfo stay
    // until a later FirstLogin gets past its connection test.
    fLoggedUser = -1;
    if (ClientModule2) {
        ClientModule2->DSRestConnection1().SetSessionID(QString());
        ClientModule2->DSRestConnection1().Reset();
    }
}
