#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TLogonMethods: log-on, workplace, branches and stores. Parameters in
// ordinal order; out parameters are references. Date-times are day numbers. The optional last
// argument of a method with outputs is the request filter (always empty in this program).
class TLogonMethodsClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    bool IsVersionEqual(int aClientVer, int &aDBVer, int &aSrvVer, QString &aServerVersionInfo,
                        const QString &ARequestFilter = QString());
    // foo: a JSON object (the log-on sends an empty one). All three inputs travel in the body.
    bool Login(const TJsonText &foo, const QString &username, const QString &password, int &usernr,
               double &auslist_dat, const QString &ARequestFilter = QString());
    bool SelectArbplatz(const QString &computername, int &afiliale, int &afirma, int &alager,
                        int &aarbplz, QString &aFilBez, QString &aFirBez, QString &aarbplzbez,
                        int &aFilAuswahl, bool isfirstlogin, double &aAuslDat,
                        const QString &device_pushtoken, const QString &ARequestFilter = QString());
    void GetVersions(int &DBVer, int &SrvVer, QString &APIGEN, double &changedate,
                     const QString &ARequestFilter = QString());
    // Columns "filiale", "lager", "filialebez", "lagerbez".
    std::unique_ptr<MemTable> GetFilialenUndLaeger(const QString &ARequestFilter = QString());
    void CreateArbplatz(const QString &bez, const QString &computername, int filiale, int lager,
                        const QString &devicemodel, const QString &deviceos,
                        const QString &deviceosversion);
    void ChangeFilialeLager(int aFil, int aLag, int &DefPreisliste, int &FirmenNr,
                            const QString &ARequestFilter = QString());
    bool TryGetVNR(const QString &username, int &vnr, const QString &ARequestFilter = QString());
    TJsonText Sofortabholungen(int filiale, int lager, const QString &ARequestFilter = QString());
    QString LagerDashboard(int ldknr, int autorefresh, bool &needAbholung,
                           const QString &ARequestFilter = QString());
    void LoginByToken(const QString &velkoraauthtoken);
    void NoLogin();

    // The method declarations, for tests and the retry rule.
    static const std::vector<const DSMethod *> &Methods();
};
