#pragma once

#include "framework/Caller.h"
#include "framework/ThreadWorkers.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TCommonInfo;

// The client's version and API stamp; the server compares them at log-on.
constexpr int kClientVersion = 679;
inline const QString kClientAPIVer = QStringLiteral("17.10.202515:52:08,56");

enum class TLoginResultType {
    lrOK,
    lrUserOrPasswordInvalid,
    lrArbplatzNotFound,
    lrNoConnection,
    lrCertificateInvalid,
    lrArbPlzInvalid,
    lrUserInvalid,
    lrVersionNotEqual,
    lrNoAnmeldenRight
};

struct TLoginResult
{
    TLoginResultType ResultType = TLoginResultType::lrOK;
    qint32 DBVer = 0;
    qint32 SrvVer = 0;
    qint32 ArbPlatzNr = 0;
    double ServerChanged = 0;
    QString ArbPlatzBez;
    QString APIGEN;
    // Left false by the log-on; the branch-choice flag comes back through its own output.
    bool FilAuswahl = false;

    bool IsVersionEqual(int aClientVer) const;
    bool IsClientVersionUpdated(int aClientVer, int &aCurrentVersion) const;
    QString VersionErrorText() const;
    // True when the server's API stamp is the client's. Otherwise aOldAPI names the older
    // side: "App" when the client's stamp is not later than the server's, else "Webservice".
    bool ApiIsEqual(QString &aOldAPI) const;
};

enum class TExceptionType {
    etOther,
    etSocketError,
    etAuthorization,
    etServerMessage,
    etConnectionLost,
    etConnectFailed,
    etTransactionUnfinished
};

// A pooled worker of DSCall: owns its own client module, made on the thread when it starts and
// freed there when it ends, configured with the caller's address and web-service credentials.
class TDatasnapThread : public TWorkerThread
{
public:
    TDatasnapThread(const QString &awebservice, const QString &awebserviceuser,
                    const QString &awebservicepass, TThreadPool *farmer);

private:
    static TWorkerThreadHooks Hooks(const QString &webservice, const QString &webserviceuser,
                                    const QString &webservicepass);
};

// The caller of the application server. Every worker logs itself in before its first work; a
// failed work is retried after a fresh log-on when the server refused the session or the
// connection failed before the server could act, and stops with a text for the user otherwise.
class DSCall : public TCaller
{
public:
    DSCall(QString awebservice, QString awebserviceuser, QString awebservicepass, QString auser,
           QString apass, QString devicetoken, bool UseJustOneWorker);
    ~DSCall() override;

    void DoBeforeExecution(const QString &workname) override;
    bool ProcessException(Exception &e, const QString &workname) override;
    std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *pool) override;
    QString GetExceptionText(const std::exception &e) const override;

    // Logs the calling thread's client module in: version check, user, workplace. id is
    // "first" for the first log-on of a session and the work's name otherwise.
    TLoginResult Login(const QString &id, int &usernr, int &filiale, int &firma, int &lager,
                       int &filauswahl, int &arbplz, QString &filbez, QString &firbez,
                       QString &arbplzbez);

    // The clock the log-on compares expiry dates with (day numbers); the wall clock unless a
    // test fixes the moment. Set before the first log-on.
    void SetClock(std::function<double()> now) { fnow = std::move(now); }

    // Fetched once through the calling thread's module, then kept; owned by the caller.
    TCommonInfo *GetCommonInfo();

    // Classifies a failure; may rewrite e's message to the text the user sees.
    TExceptionType GetExceptionType(Exception &e, std::optional<int> httpstatus) const;

private:
    static bool IsDBXConnectionError(const QString &lowerMessage);

    std::unique_ptr<TCommonInfo> fcommoninfo;
    QString webservice;
    QString webserviceuser;
    QString webservicepass;
    QString user;
    QString pass;
    QString pushtoken;
    std::function<double()> fnow;
};
