// TLogonMethods: version check, user log-on, workplace selection, branches and stores.

#include "core/Database.h"
#include "core/RefServer.h"
#include "core/ServerCore.h"
#include "core/WireFormat.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

using namespace Decl;

// Turns a stored date text into the day number the wire format uses. A missing date and an
// unreadable one both become 0.0, so callers cannot tell the two apart and a bad value does not
// make the call fail.
double DayNumberOf(const QVariant &stored)
{
    if (stored.isNull())
        return 0.0;
    bool ok = false;
    const double d = WireFormat::DayNumberFromText(stored.toString(), &ok);
    return ok ? d : 0.0;
}

// Expects serverinfo to hold a row, as the result is dereferenced without a test. Callers pick the
// fields by position, so new columns belong at the end of the SELECT.
Database::Row ServerInfo(Database &db)
{
    return *db.QueryOne("SELECT dbver, srvver, versioninfo, apigen, changedate FROM serverinfo");
}

void IsVersionEqual(ServerCall &c)
{
    const auto info = ServerInfo(c.Db());
    c.Set("aDBVer", info[0]);
    c.Set("aSrvVer", info[1]);
    c.Set("aServerVersionInfo", info[2]);
    // The client is compared with the database version and not with the server version. With
    // database version 120 a client sending 119 gets false, but the three output values are filled
    // in either case.
    c.Set("", c.Int("aClientVer") == info[0].toLongLong());
}

// Logs a user on by name and password. It leaves the session without a workplace, so
// SelectArbplatz has to follow before methods that need one can be used.
void Login(ServerCall &c)
{
    Session &s = c.GetSession();
    // The session is cleared before the password is checked, so a failed attempt also ends the
    // log-on that was there before. Number, name, admin flag and workplace go together, and
    // nothing of the previous user carries over.
    s.userNr = 0;
    s.userName.clear();
    s.admin = false;
    s.arbplz = 0;
    const auto user = c.Db().QueryOne(
            "SELECT usernr, pwhash, auslist_dat, admin FROM benutzer WHERE username = ?",
            {c.Text("username")});
    // An unknown name and a wrong password give the same plain false and leave the other outputs
    // unset. The test for a missing user has to come first because the second half reads its hash.
    if (!user || !c.State().CheckPassword(user->at(1).toString(), c.Text("password"))) {
        c.Set("", false);
        return;
    }
    s.userNr = user->at(0).toInt();
    s.userName = c.Text("username");
    s.admin = user->at(3).toBool();
    c.Set("usernr", s.userNr);
    c.Set("auslist_dat", DayNumberOf(user->at(2)));
    c.Set("", true);
}

// Binds the session to the workplace registered for the device name. The method is registered for
// anyone, so the check for a logged-on user is made here; Login or LoginByToken must have come
// before.
void SelectArbplatz(ServerCall &c)
{
    RequireUser(c);
    Session &s = c.GetSession();
    // The inner joins mean that a workplace whose branch or company row is missing is treated like
    // an unknown device. The outputs below pick their columns by position.
    const auto wp = c.Db().QueryOne(
            "SELECT a.arbplz, a.bez, a.filiale, a.lager, f.firma, f.bez, fi.bez, a.filauswahl, "
            "a.ausl_dat FROM arbeitsplaetze a JOIN filialen f ON f.filiale = a.filiale "
            "JOIN firmen fi ON fi.firma = f.firma WHERE a.computername = ?",
            {c.Text("computername")});
    // An unknown device is an ordinary answer and not an error. CreateArbplatz can register the
    // device, after which this call finds it.
    if (!wp) {
        c.Set("", false);
        return;
    }
    c.Set("aarbplz", wp->at(0));
    c.Set("aarbplzbez", wp->at(1));
    c.Set("afiliale", wp->at(2));
    c.Set("alager", wp->at(3));
    c.Set("afirma", wp->at(4));
    c.Set("aFilBez", wp->at(5));
    c.Set("aFirBez", wp->at(6));
    c.Set("aFilAuswahl", wp->at(7));
    c.Set("aAuslDat", DayNumberOf(wp->at(8)));
    // Besides a known device, the user needs the anmelden flag. Without it the answer is false and
    // the session keeps its previous workplace, although the outputs describing the workplace are
    // already set. A caller must therefore go by the return value.
    const auto right
            = c.Db().QueryOne("SELECT anmelden FROM benutzer WHERE usernr = ?", {s.userNr});
    if (!right || !right->at(0).toBool()) {
        c.Set("", false);
        return;
    }
    // Only now does the session take over workplace, branch, store and company. All four come from
    // the same row, so they fit together.
    s.arbplz = wp->at(0).toInt();
    s.filiale = wp->at(2).toInt();
    s.lager = wp->at(3).toInt();
    s.firma = wp->at(4).toInt();
    // An empty token leaves the stored one in place, so a device that sends none does not erase
    // it.
    if (!c.Text("device_pushtoken").isEmpty())
        c.Db().Exec("UPDATE arbeitsplaetze SET pushtoken = ? WHERE arbplz = ?",
                    {c.Text("device_pushtoken"), s.arbplz});
    c.Set("", true);
}

void GetVersions(ServerCall &c)
{
    const auto info = ServerInfo(c.Db());
    c.Set("DBVer", info[0]);
    c.Set("SrvVer", info[1]);
    c.Set("APIGEN", info[3]);
    c.Set("changedate", DayNumberOf(info[4]));
}

// Reads the user from the session, which is why it needs a log-on but no workplace. A single row
// in benutzer_lager is enough to switch a user from all stores to just the granted ones.
void GetFilialenUndLaeger(ServerCall &c)
{
    // The stores the user may choose: those granted to the user, or all when none are.
    const auto rows
            = c.Db().Query("SELECT l.filiale, l.lager, f.bez, l.bez FROM lager l "
                           "JOIN filialen f ON f.filiale = l.filiale "
                           "WHERE NOT EXISTS (SELECT 1 FROM benutzer_lager b WHERE b.usernr = ?1) "
                           "OR EXISTS (SELECT 1 FROM benutzer_lager b WHERE b.usernr = ?1 "
                           "AND b.filiale = l.filiale AND b.lager = l.lager) "
                           "ORDER BY l.filiale, l.lager",
                           {c.GetSession().userNr});
    TableResult t;
    // The order must follow the SELECT above, because the rows are handed over unchanged.
    t.columns = {{QStringLiteral("filiale"), Int, 0, false},
                 {QStringLiteral("lager"), Int, 0, false},
                 {QStringLiteral("filialebez"), Text, 40, true},
                 {QStringLiteral("lagerbez"), Text, 40, true}};
    t.rows = rows;
    c.SetTable("", std::move(t));
}

// Registers a device as a workplace of an existing store. It does not touch the session; the
// client still has to call SelectArbplatz to work there.
void CreateArbplatz(ServerCall &c)
{
    const auto store = c.Db().QueryOne("SELECT 1 FROM lager WHERE filiale = ? AND lager = ?",
                                       {c.Int("filiale"), c.Int("lager")});
    if (!store)
        throw ServerError(500, QStringLiteral("Filiale %1 / Lager %2 existiert nicht")
                                       .arg(c.Int("filiale"))
                                       .arg(c.Int("lager")));
    // The device name must stay unique, since SelectArbplatz finds the workplace by that name
    // alone and takes a single row.
    if (c.Db().QueryOne("SELECT 1 FROM arbeitsplaetze WHERE computername = ?",
                        {c.Text("computername")}))
        throw ServerError(500, QStringLiteral("Für das Gerät %1 gibt es schon einen Arbeitsplatz")
                                       .arg(c.Text("computername")));
    c.Db().Exec("INSERT INTO arbeitsplaetze (bez, computername, filiale, lager, devicemodel, "
                "deviceos, deviceosversion) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {c.Text("bez"), c.Text("computername"), c.Int("filiale"), c.Int("lager"),
                 c.Text("devicemodel"), c.Text("deviceos"), c.Text("deviceosversion")});
}

// Switches the session to another store, with the company taken from that store's branch. The
// workplace number and its stored row are unchanged, so the next SelectArbplatz brings back the
// store saved for the device.
void ChangeFilialeLager(ServerCall &c)
{
    const auto row = c.Db().QueryOne(
            "SELECT f.firma, f.defpreisliste FROM lager l JOIN filialen f ON f.filiale = l.filiale "
            "WHERE l.filiale = ? AND l.lager = ?",
            {c.Int("aFil"), c.Int("aLag")});
    // Checked before the session is written, so a wrong combination leaves the current store
    // selected.
    if (!row)
        throw ServerError(500, QStringLiteral("Filiale %1 / Lager %2 existiert nicht")
                                       .arg(c.Int("aFil"))
                                       .arg(c.Int("aLag")));
    Session &s = c.GetSession();
    s.filiale = int(c.Int("aFil"));
    s.lager = int(c.Int("aLag"));
    s.firma = row->at(0).toInt();
    c.Set("FirmenNr", row->at(0));
    c.Set("DefPreisliste", row->at(1));
}

void TryGetVNR(ServerCall &c)
{
    const auto row
            = c.Db().QueryOne("SELECT vnr FROM benutzer WHERE username = ?", {c.Text("username")});
    // An unknown user and a user without a number are answered alike, with 0 and false.
    const bool found = row && !row->at(0).isNull();
    c.Set("vnr", found ? row->at(0) : QVariant(0));
    c.Set("", found);
}

void Sofortabholungen(ServerCall &c)
{
    // No documents yet: nothing waits for pick-up.
    c.SetJson("", "[]");
}

void LagerDashboard(ServerCall &c)
{
    c.Set("needAbholung", false);
    c.Set("", QStringLiteral("Lager-Dashboard %1: keine offenen Abholungen").arg(c.Int("ldknr")));
}

// Finds the user by the hash of the token, so tokenhash must hold the SHA-256 of the UTF-8 text as
// lowercase hex. Unlike Login, which returns false, it throws when nothing matches.
void LoginByToken(ServerCall &c)
{
    const QByteArray hash = QCryptographicHash::hash(c.Text("velkoraauthtoken").toUtf8(),
                                                     QCryptographicHash::Sha256)
                                    .toHex();
    const auto user
            = c.Db().QueryOne("SELECT usernr, username, admin FROM benutzer WHERE tokenhash = ?",
                              {QString::fromLatin1(hash)});
    if (!user)
        throw ServerError(500, QStringLiteral("Ungültiges Anmelde-Token"));
    Session &s = c.GetSession();
    s.userNr = user->at(0).toInt();
    s.userName = user->at(1).toString();
    s.admin = user->at(2).toBool();
}

void NoLogin(ServerCall &) {}

} // namespace

// Answers a customer's query for the web services set up for them. It works without a session:
// name and password come in the body, and the HTTP status goes back through the reference
// parameter. The caller passes the service address, which is repeated in each entry.
QByteArray WebServiceInfoAnswer(ServerState &state, const QByteArray &body,
                                const QString &serviceUrl, int &status)
{
    // The body is "USER=<encoded>\r\nPASSWORD=<encoded>"; each value is percent-encoded, so
    // neither line can carry a line break or an "=" of its own.
    QString user, password;
    for (const QByteArray &line : body.split('\n')) {
        // Splitting at the line feed leaves a carriage return at the end of the first line.
        // Without removing it, the return would become part of the user name and no customer would
        // match.
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        const int eq = trimmed.indexOf('=');
        if (eq < 0)
            continue;
        // Decoding happens after the split at the first equals sign, so an encoded one survives:
        // USER=a%3Db gives the name a=b. If a key occurs twice, the later line wins.
        const QString value = QUrl::fromPercentEncoding(trimmed.mid(eq + 1));
        if (trimmed.left(eq) == "USER")
            user = value;
        else if (trimmed.left(eq) == "PASSWORD")
            password = value;
    }
    const auto customer
            = state.db.QueryOne("SELECT pwhash FROM discovery_kunden WHERE kundenick = ?", {user});
    // The order matters: the customer row must exist before its hash is read. An empty name, an
    // unknown customer and a wrong password all end in the same 401 answer.
    if (user.isEmpty() || !customer || !state.CheckPassword(customer->at(0).toString(), password)) {
        status = 401;
        return WireFormat::ErrorBody(QStringLiteral("Kundenanmeldung fehlgeschlagen"));
    }
    // Entries keep the order given by position. A customer without any services gets status 200
    // and an empty list, not an error.
    QJsonArray list;
    for (const auto &row : state.db.Query("SELECT datenbank, wsuser, wspass FROM "
                                          "discovery_webservices WHERE kundenick = ? "
                                          "ORDER BY position",
                                          {user}))
        list.append(QJsonObject{{QStringLiteral("database"), row[0].toString()},
                                {QStringLiteral("webserviceuser"), row[1].toString()},
                                {QStringLiteral("webservicepassword"), row[2].toString()},
                                {QStringLiteral("url"), serviceUrl}});
    status = 200;
    return QJsonDocument(QJsonObject{{QStringLiteral("webservices"), list}})
            .toJson(QJsonDocument::Compact);
}

// Declares the wire signature and access level of each method. The names must match those the
// handlers read and set, with the empty name standing for the return value. Calls needed before a
// log-on is complete are open to anyone; the others require a user.
void RegisterLogonMethods(MethodRegistry &r)
{
    const char *cls = "TLogonMethods";
    r.Add({cls,
           "IsVersionEqual",
           {{"aClientVer", In, Int},
            {"aDBVer", Out, Int},
            {"aSrvVer", Out, Int},
            {"aServerVersionInfo", Out, Text},
            {"", Ret, Bool}},
           Access::Anyone,
           IsVersionEqual});
    r.Add({cls,
           "Login",
           {{"foo", In, Json},
            {"username", In, Text},
            {"password", In, Text, true},
            {"usernr", Out, Int},
            {"auslist_dat", Out, DateTime},
            {"", Ret, Bool}},
           Access::Anyone,
           Login});
    r.Add({cls,
           "SelectArbplatz",
           {{"computername", In, Text},
            {"afiliale", Out, Int},
            {"afirma", Out, Int},
            {"alager", Out, Int},
            {"aarbplz", Out, Int},
            {"aFilBez", Out, Text},
            {"aFirBez", Out, Text},
            {"aarbplzbez", Out, Text},
            {"aFilAuswahl", Out, Int},
            {"isfirstlogin", In, Bool},
            {"aAuslDat", Out, DateTime},
            {"device_pushtoken", In, Text},
            {"", Ret, Bool}},
           Access::Anyone,
           SelectArbplatz});
    r.Add({cls,
           "GetVersions",
           {{"DBVer", Out, Int},
            {"SrvVer", Out, Int},
            {"APIGEN", Out, Text},
            {"changedate", Out, DateTime}},
           Access::Anyone,
           GetVersions});
    r.Add({cls, "GetFilialenUndLaeger", {{"", Ret, Table}}, Access::User, GetFilialenUndLaeger});
    r.Add({cls,
           "CreateArbplatz",
           {{"bez", In, Text},
            {"computername", In, Text},
            {"filiale", In, Int},
            {"lager", In, Int},
            {"devicemodel", In, Text},
            {"deviceos", In, Text},
            {"deviceosversion", In, Text}},
           Access::User,
           CreateArbplatz});
    r.Add({cls,
           "ChangeFilialeLager",
           {{"aFil", In, Int},
            {"aLag", In, Int},
            {"DefPreisliste", Out, Int},
            {"FirmenNr", Out, Int}},
           Access::User,
           ChangeFilialeLager});
    r.Add({cls,
           "TryGetVNR",
           {{"username", In, Text}, {"vnr", Out, Int}, {"", Ret, Bool}},
           Access::User,
           TryGetVNR});
    r.Add({cls,
           "Sofortabholungen",
           {{"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Json}},
           Access::User,
           Sofortabholungen});
    r.Add({cls,
           "LagerDashboard",
           {{"ldknr", In, Int},
            {"autorefresh", In, Int},
            {"needAbholung", Out, Bool},
            {"", Ret, Text}},
           Access::User,
           LagerDashboard});
    r.Add({cls,
           "LoginByToken",
           {{"velkoraauthtoken", In, Text, true}},
           Access::Anyone,
           LoginByToken});
    r.Add({cls, "NoLogin", {}, Access::Anyone, NoLogin});
}
