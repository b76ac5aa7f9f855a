/*
 * Turns log-on, workplace and branch calls into remote requests. A constant per remote method
 * records verb, effect and parameters; the matching member function hands that constant, a request
 * filter and its own arguments to the inherited Invoke. The template argument of Invoke is the C++
 * type for the entry marked Ret, or void where the declaration has none. Arguments stand in
 * declared order, with references in the Out places, so a declaration and its member function have
 * to be changed together.
 */
#include "api/LogonMethodsClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TLogonMethods, one line per remote method: name, verb, effect, parameters in ordinal order.
const DSMethod kIsVersionEqual{"TLogonMethods", "IsVersionEqual", GET, ReadsOnly, {{"aClientVer", In, Int}, {"aDBVer", Out, Int}, {"aSrvVer", Out, Int}, {"aServerVersionInfo", Out, Text}, {"", Ret, Bool}}};
// The only POST in this table: foo is a JSON object, and the body keeps the user name and password
// out of the request address. It is marked Changes, so it does not count as a plain read.
const DSMethod kLogin{"TLogonMethods", "Login", POST, Changes, {{"foo", In, Json, "TJSONObject"}, {"username", In, Text}, {"password", In, Text}, {"usernr", Out, Int}, {"auslist_dat", Out, DateTime}, {"", Ret, Bool}}};
// Inputs and outputs are mixed: computername comes first, isfirstlogin tenth and device_pushtoken
// twelfth, with outputs between them. Grouping the inputs together would shift the ordinal
// positions of the others.
const DSMethod kSelectArbplatz{"TLogonMethods", "SelectArbplatz", GET, Changes, {{"computername", In, Text}, {"afiliale", Out, Int}, {"afirma", Out, Int}, {"alager", Out, Int}, {"aarbplz", Out, Int}, {"aFilBez", Out, Text}, {"aFirBez", Out, Text}, {"aarbplzbez", Out, Text}, {"aFilAuswahl", Out, Int}, {"isfirstlogin", In, Bool}, {"aAuslDat", Out, DateTime}, {"device_pushtoken", In, Text}, {"", Ret, Bool}}};
const DSMethod kGetVersions{"TLogonMethods", "GetVersions", GET, ReadsOnly, {{"DBVer", Out, Int}, {"SrvVer", Out, Int}, {"APIGEN", Out, Text}, {"changedate", Out, DateTime}}};
const DSMethod kGetFilialenUndLaeger{"TLogonMethods", "GetFilialenUndLaeger", GET, ReadsOnly, {{"", Ret, Table}}};
// A GET that changes data. The effect is declared apart from the verb, so code deciding whether to
// repeat a call has to look at Changes and cannot take GET to mean a mere read; this also goes for
// the other GET lines marked Changes.
const DSMethod kCreateArbplatz{"TLogonMethods", "CreateArbplatz", GET, Changes, {{"bez", In, Text}, {"computername", In, Text}, {"filiale", In, Int}, {"lager", In, Int}, {"devicemodel", In, Text}, {"deviceos", In, Text}, {"deviceosversion", In, Text}}};
const DSMethod kChangeFilialeLager{"TLogonMethods", "ChangeFilialeLager", GET, Changes, {{"aFil", In, Int}, {"aLag", In, Int}, {"DefPreisliste", Out, Int}, {"FirmenNr", Out, Int}}};
const DSMethod kTryGetVNR{"TLogonMethods", "TryGetVNR", GET, ReadsOnly, {{"username", In, Text}, {"vnr", Out, Int}, {"", Ret, Bool}}};
const DSMethod kSofortabholungen{"TLogonMethods", "Sofortabholungen", GET, ReadsOnly, {{"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Json, "TJSONValue"}}};
const DSMethod kLagerDashboard{"TLogonMethods", "LagerDashboard", GET, ReadsOnly, {{"ldknr", In, Int}, {"autorefresh", In, Int}, {"needAbholung", Out, Bool}, {"", Ret, Text}}};
const DSMethod kLoginByToken{"TLogonMethods", "LoginByToken", GET, Changes, {{"velkoraauthtoken", In, Text}}};
const DSMethod kNoLogin{"TLogonMethods", "NoLogin", GET, Changes, {}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TLogonMethodsClient::Methods()
{
    // Built once, on the first call. The pointers stay valid because they refer to constants with
    // static storage duration. The list is kept by hand: a new declaration above stays invisible
    // to users of Methods() until its address is added here.
    static const std::vector<const DSMethod *> all{
            &kIsVersionEqual,       &kLogin,          &kSelectArbplatz,     &kGetVersions,
            &kGetFilialenUndLaeger, &kCreateArbplatz, &kChangeFilialeLager, &kTryGetVNR,
            &kSofortabholungen,     &kLagerDashboard, &kLoginByToken,       &kNoLogin};
    return all;
}

bool TLogonMethodsClient::IsVersionEqual(int aClientVer, int &aDBVer, int &aSrvVer,
                                         QString &aServerVersionInfo, const QString &ARequestFilter)
{
    return Invoke<bool>(kIsVersionEqual, ARequestFilter, aClientVer, aDBVer, aSrvVer,
                        aServerVersionInfo);
}

bool TLogonMethodsClient::Login(const TJsonText &foo, const QString &username,
                                const QString &password, int &usernr, double &auslist_dat,
                                const QString &ARequestFilter)
{
    return Invoke<bool>(kLogin, ARequestFilter, foo, username, password, usernr, auslist_dat);
}

bool TLogonMethodsClient::SelectArbplatz(const QString &computername, int &afiliale, int &afirma,
                                         int &alager, int &aarbplz, QString &aFilBez,
                                         QString &aFirBez, QString &aarbplzbez, int &aFilAuswahl,
                                         bool isfirstlogin, double &aAuslDat,
                                         const QString &device_pushtoken,
                                         const QString &ARequestFilter)
{
    // afiliale, afirma, alager and aarbplz are all int references, so swapping two of them would
    // still compile and put the values into the wrong variables.
    return Invoke<bool>(kSelectArbplatz, ARequestFilter, computername, afiliale, afirma, alager,
                        aarbplz, aFilBez, aFirBez, aarbplzbez, aFilAuswahl, isfirstlogin, aAuslDat,
                        device_pushtoken);
}

void TLogonMethodsClient::GetVersions(int &DBVer, int &SrvVer, QString &APIGEN, double &changedate,
                                      const QString &ARequestFilter)
{
    Invoke<void>(kGetVersions, ARequestFilter, DBVer, SrvVer, APIGEN, changedate);
}

std::unique_ptr<MemTable> TLogonMethodsClient::GetFilialenUndLaeger(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetFilialenUndLaeger, ARequestFilter);
}

void TLogonMethodsClient::CreateArbplatz(const QString &bez, const QString &computername,
                                         int filiale, int lager, const QString &devicemodel,
                                         const QString &deviceos, const QString &deviceosversion)
{
    // The request filter is empty because this declaration has no outputs to filter; LoginByToken
    // and NoLogin do the same.
    Invoke<void>(kCreateArbplatz, QString(), bez, computername, filiale, lager, devicemodel,
                 deviceos, deviceosversion);
}

void TLogonMethodsClient::ChangeFilialeLager(int aFil, int aLag, int &DefPreisliste, int &FirmenNr,
                                             const QString &ARequestFilter)
{
    // The declaration has no Ret entry, hence void: both answers come back through DefPreisliste
    // and FirmenNr.
    Invoke<void>(kChangeFilialeLager, ARequestFilter, aFil, aLag, DefPreisliste, FirmenNr);
}

bool TLogonMethodsClient::TryGetVNR(const QString &username, int &vnr,
                                    const QString &ARequestFilter)
{
    return Invoke<bool>(kTryGetVNR, ARequestFilter, username, vnr);
}

TJsonText TLogonMethodsClient::Sofortabholungen(int filiale, int lager,
                                                const QString &ARequestFilter)
{
    // The JSON answer is handed on as text, so the caller has to parse it.
    return Invoke<TJsonText>(kSofortabholungen, ARequestFilter, filiale, lager);
}

QString TLogonMethodsClient::LagerDashboard(int ldknr, int autorefresh, bool &needAbholung,
                                            const QString &ARequestFilter)
{
    return Invoke<QString>(kLagerDashboard, ARequestFilter, ldknr, autorefresh, needAbholung);
}

void TLogonMethodsClient::LoginByToken(const QString &velkoraauthtoken)
{
    Invoke<void>(kLoginByToken, QString(), velkoraauthtoken);
}

void TLogonMethodsClient::NoLogin()
{
    Invoke<void>(kNoLogin, QString());
}
