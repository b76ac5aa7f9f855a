#pragma once

#include "services/AccessRights.h"
#include "services/DSCall.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MemTable;
class TCommonInfo;

// A branch-and-store pair offered for choice: branch in the low 16 bits of nr, store in the high.
struct TFilialeUndLager
{
    QString bez;
    qint32 nr = 0;
    static TFilialeUndLager Create(const QString &abez, qint32 anr) { return {abez, anr}; }
};

// The packed number of a branch-and-store pair, read either way.
struct TFilialeUndLagerRec
{
    qint32 filialeundlager = 0;
    qint16 filiale() const { return qint16(filialeundlager & 0xFFFF); }
    qint16 lager() const { return qint16((quint32(filialeundlager) >> 16) & 0xFFFF); }
    static TFilialeUndLagerRec Of(int filiale, int lager)
    {
        return {qint32((quint32(quint16(lager)) << 16) | quint16(filiale))};
    }
};

struct TAsyncLogItem
{
};

// The session as the rest of the program sees it.
class IDAAL
{
public:
    virtual ~IDAAL() = default;
    virtual TLoginResult FirstLogin(const QString &webservice, const QString &webserviceuser,
                                    const QString &webservicepass, const QString &user,
                                    const QString &pass, const QString &devicetoken, int &usernr)
            = 0;
    virtual void CreateArbplatz(const QString &webservice, const QString &webserviceuser,
                                const QString &webservicepass, qint32 nr,
                                const QString &arbplatzbez)
            = 0;
    virtual std::vector<TFilialeUndLager>
    GetFilialenUndLaeger(const QString &webservice, const QString &webserviceuser,
                         const QString &webservicepass, int usernr)
            = 0;
    virtual std::unique_ptr<MemTable>
    GetFilialenUndLaegerDS(const QString &webservice, const QString &webserviceuser,
                           const QString &webservicepass, int usernr)
            = 0;
    virtual std::vector<TFilialeUndLager> GetFilialenUndLaegerAfterLogin() = 0;
    virtual QString GetCurrentUser() const = 0;
    virtual QString GetCurrentPass() const = 0;
    virtual QString GetCurrentWebservice() const = 0;
    virtual int GetCurrentFiliale() const = 0;
    virtual QString GetCurrentFilBez() const = 0;
    virtual int GetCurrentFirma() const = 0;
    virtual int GetCurrentLager() const = 0;
    virtual int GetCurrentArbplz() const = 0;
    virtual QString GetCurrentArbplzBez() const = 0;
    virtual TCommonInfo *GetCommonInfo() const = 0;
    virtual std::vector<TAsyncLogItem> GetAsyncLog() = 0;
    virtual void ClearAsyncLog() = 0;
    virtual bool HasAccess(const TScreenClass &aTyp) const = 0;
    virtual bool HasAccess(const QString &akey) const = 0;
    virtual bool IsFilialAuswahlAfterLogin() const = 0;
    virtual void SetFiliale(TFilialeUndLagerRec aFil) = 0;
    virtual QString GetFirmaLagerBez() const = 0;
    virtual int GetCurrentVersion() const = 0;
    virtual void Logout() = 0;
    virtual int GetDBVer() const = 0;
    virtual int GetSrvVer() const = 0;
    virtual QString GetAPIVer() const = 0;
    virtual double GetSrvChanged() const = 0;
    virtual QString GetNickName() const = 0;
    virtual void SetNickName(const QString &AValue) = 0;
};

// The one session of the program: connection test, first log-on, who is logged in where, the
// common information and rights, branch choice, workplace registration, log-out. Only the GUI
// thread calls it; its server calls run on that thread's client module.
class TDataSnapAccessDM : public IDAAL
{
public:
    // Notifications of queued and finished works, already on the GUI thread; the main form
    // sets them to drive its busy indicator.
    using TWorkNotification = std::function<void(const QStringList &worknames)>;

    TDataSnapAccessDM();
    ~TDataSnapAccessDM() override;

    TWorkNotification OnAddWork;
    TWorkNotification OnRemoveWork;

    // A plain GET to url with a verified certificate, 10 s at most. False with err set on any
    // failure; an untrusted certificate gives "Ungültiges Zertifikat!".
    bool ConnectionReady(const QString &url, QString &err);
    void LoadAccessRights(const QStringList &names) { FAccessRights.LoadAccessRights(names); }
    static QString FormatFilLag(const QString &aFil, const QString &aLag)
    {
        return aFil + QLatin1Char('/') + aLag;
    }
    // The caller of the current session; null before the first successful log-on.
    DSCall *Caller() const { return fcaller.get(); }
    // The currency symbol of the session's money texts.
    static QString CurrencySymbol();

    TLoginResult FirstLogin(const QString &webservice, const QString &webserviceuser,
                            const QString &webservicepass, const QString &user, const QString &pass,
                            const QString &devicetoken, int &usernr) override;
    void CreateArbplatz(const QString &webservice, const QString &webserviceuser,
                        const QString &webservicepass, qint32 nr,
                        const QString &arbplatzbez) override;
    std::vector<TFilialeUndLager> GetFilialenUndLaeger(const QString &webservice,
                                                       const QString &webserviceuser,
                                                       const QString &webservicepass,
                                                       int usernr) override;
    std::unique_ptr<MemTable> GetFilialenUndLaegerDS(const QString &webservice,
                                                     const QString &webserviceuser,
                                                     const QString &webservicepass,
                                                     int usernr) override;
    std::vector<TFilialeUndLager> GetFilialenUndLaegerAfterLogin() override;
    QString GetCurrentUser() const override { return fuser; }
    QString GetCurrentPass() const override { return fpass; }
    QString GetCurrentWebservice() const override { return fws; }
    int GetCurrentFiliale() const override { return ffiliale; }
    QString GetCurrentFilBez() const override { return filbez; }
    int GetCurrentFirma() const override { return ffirma; }
    int GetCurrentLager() const override { return flager; }
    int GetCurrentArbplz() const override { return farbplz; }
    QString GetCurrentArbplzBez() const override { return arbplzbez; }
    TCommonInfo *GetCommonInfo() const override { return fCommonInfo; }
    std::vector<TAsyncLogItem> GetAsyncLog() override;
    void ClearAsyncLog() override {}
    bool HasAccess(const TScreenClass &aTyp) const override
    {
        return FAccessRights.HasAccess(aTyp);
    }
    bool HasAccess(const QString &akey) const override { return FAccessRights.HasAccess(akey); }
    bool IsFilialAuswahlAfterLogin() const override { return ffilauswahl != 0; }
    void SetFiliale(TFilialeUndLagerRec aFil) override;
    QString GetFirmaLagerBez() const override { return FormatFilLag(filbez, lagbez); }
    int GetCurrentVersion() const override { return kClientVersion; }
    void Logout() override;
    int GetDBVer() const override { return fdbver; }
    int GetSrvVer() const override { return fsrvver; }
    QString GetAPIVer() const override { return kClientAPIVer; }
    double GetSrvChanged() const override { return fsrvchanged; }
    QString GetNickName() const override { return fnickname; }
    void SetNickName(const QString &AValue) override { fnickname = AValue; }
    int LoggedUser() const { return fLoggedUser; }

private:
    bool ConnectionTest(const QString &url, QString &err, bool &certificateFailed);

    QString fuser, fpass, fws;
    QString fnickname;
    int ffiliale = 0, flager = 0, ffirma = 0;
    int ffilauswahl = 0;
    int farbplz = 0;
    int fdbver = 0, fsrvver = 0;
    QString filbez, lagbez, arbplzbez;
    std::unique_ptr<DSCall> fcaller;
    double fsrvchanged = 0;
    TCommonInfo *fCommonInfo = nullptr; // owned by fcaller
    int fLoggedUser = -1;
    TAccessRights FAccessRights;
};

// The session; set while the one TDataSnapAccessDM exists.
extern IDAAL *DAAL;
