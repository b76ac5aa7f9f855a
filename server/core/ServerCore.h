#pragma once

// The reference application server's core types: the method table that every server class
// file fills, the call context its handlers see, and the session of a client connection.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

class Database;
class ServerState;

// DBX type codes the server speaks (the protocol's numbers).
namespace WireType {
enum : int {
    Boolean = 4,
    Int32 = 6,
    Double = 7,
    DateTime = 11,
    Int64 = 18,
    Table = 23,
    Text = 26,
    Stream = 33,
    Json = 37
};
} // namespace WireType

enum class ParamDir { In = 1, Out = 2, InOut = 3, Return = 4 };

// The short names the server classes' method tables are written with (`using namespace Decl;`).
namespace Decl {
constexpr ParamDir In = ParamDir::In;
constexpr ParamDir Out = ParamDir::Out;
constexpr ParamDir Ret = ParamDir::Return;
constexpr int Bool = WireType::Boolean;
constexpr int Int = WireType::Int32;
constexpr int Float = WireType::Double;
constexpr int Text = WireType::Text;
constexpr int DateTime = WireType::DateTime;
constexpr int Json = WireType::Json;
constexpr int Table = WireType::Table;
} // namespace Decl

struct ServerParam
{
    const char *name;
    ParamDir dir;
    int type;
    bool secret = false; // masked in the request log
};

// Who may call a method: any client with valid web-service credentials, a logged-on user of
// the session, or a logged-on user with the administration right.
enum class Access { Anyone, User, Admin };

struct Session
{
    QString id;
    QString webUser;
    int userNr = 0; // 0: no user logged on
    QString userName;
    bool admin = false;
    int arbplz = 0; // 0: no workplace selected
    int filiale = 0;
    int lager = 0;
    int firma = 0;
    std::chrono::steady_clock::time_point lastUse;
    std::mutex callMutex; // one call of a session at a time
};

// A failure a handler reports to the client: the status and the "error" text.
class ServerError : public std::runtime_error
{
public:
    ServerError(int status, const QString &message)
        : std::runtime_error(message.toStdString())
        , fstatus(status)
        , fmessage(message)
    {}
    int Status() const { return fstatus; }
    const QString &Message() const { return fmessage; }

private:
    int fstatus;
    QString fmessage;
};

// A table result in the protocol's table form, written by the server itself (not by the
// client's reader) so that tests cross-check both sides.
struct TableColumn
{
    QString name;
    int type;     // WireType
    int size = 0; // maximum text length; 0 for other types
    bool nullable = true;
};

struct TableResult
{
    std::vector<TableColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

class ServerCall;
using ServerHandler = std::function<void(ServerCall &)>;

struct ServerMethod
{
    const char *serverClass;
    const char *name;
    std::vector<ServerParam> params;
    Access access;
    ServerHandler handler;
};

// The inputs of one call (by parameter name), its outputs and the services it may use.
class ServerCall
{
public:
    ServerCall(const ServerMethod &method, Session &session, ServerState &state);

    QString Text(const char *name) const;
    qint64 Int(const char *name) const;
    double Float(const char *name) const;
    bool Bool(const char *name) const;
    double DateTime(const char *name) const; // a day number
    QByteArray Json(const char *name) const; // raw JSON text; "null" when null

    // Outputs by name; "" names the return value. A table goes in as TableResult, a JSON value
    // as raw text (QByteArray).
    void Set(const char *name, const QVariant &value);
    void SetTable(const char *name, TableResult table);
    void SetJson(const char *name, const QByteArray &json);

    Session &GetSession() { return fsession; }
    Database &Db();
    ServerState &State() { return fstate; }
    // The staff number ("vnr") of the logged-on user; null when the user has none.
    QVariant UserVnr();
    const ServerMethod &Method() const { return fmethod; }

    // A remark for the request log ("notes"), such as the inputs a handler ignored.
    void Note(const QString &text) { fnotes.push_back(text); }
    const std::vector<QString> &Notes() const { return fnotes; }

    // Filled by the dispatcher.
    QString workplaceHeader;      // "arbeitplatznrheader" as sent; empty when absent
    std::vector<QVariant> inputs; // per parameter index; QByteArray for JSON
    std::vector<QVariant> outputs;
    std::vector<TableResult> tables;
    // Scheme and authority the client reached this server under ("http://127.0.0.1:8123"), for
    // addresses the server hands out that point back at itself.
    QString ownAddress;

private:
    int Index(const char *name) const;
    const QVariant &Input(const char *name) const;

    const ServerMethod &fmethod;
    std::vector<QString> fnotes;
    Session &fsession;
    ServerState &fstate;
};

// The server classes register here, one file each.
class MethodRegistry
{
public:
    void Add(ServerMethod method) { fmethods.push_back(std::move(method)); }
    const ServerMethod *Find(const QString &serverClass, const QString &name) const;
    const std::vector<ServerMethod> &All() const { return fmethods; }

private:
    std::vector<ServerMethod> fmethods;
};

void RegisterLogonMethods(MethodRegistry &registry);
// The supplier's discovery service ("/webserviceinfo"), which this server plays for its own
// sample customers: checks the customer login of the POST body and lists the customer's web
// services, each reachable at serviceUrl. Sets status (200, or 401 for a refused login).
QByteArray WebServiceInfoAnswer(ServerState &state, const QByteArray &body,
                                const QString &serviceUrl, int &status);
// The product page of a sample web shop that this server plays itself (a shop whose address in
// "webshops" is a path here, such as "/webshop/1/artikel/"), for the path of a GET request;
// nothing when the path is no such shop's. A page for an article the shop does not offer is a
// 404 page.
struct WebshopPage
{
    int status = 200;
    QByteArray body;
    const char *contentType = "text/html; charset=utf-8";
};
std::optional<WebshopPage> WebshopPageFor(ServerState &state, const QString &path);
// The service platform's pages, which this server plays under the address of the client's
// platform setting: "/WebSelector.aspx" with an entry's token and Base64 node number (a 404 page
// for an unknown entry), and the document of a "PDF" entry under its path; nothing for any other
// path.
std::optional<WebshopPage> ServicePlatformPageFor(ServerState &state, const QString &path,
                                                  const QString &query);
// The consumer-credit lender's form, which this server plays at
// "/web/ecommerce/gewuenschte-rate" for a GET with its query as sent (still encoded): it lists
// every parameter it received, decoded as a lender's form decoder does ("+" is a blank), and
// links to the two feedback addresses it was given. Nothing for another path.
std::optional<WebshopPage> LenderFormPageFor(const QString &path, const QByteArray &query);
// A shop address as stored in "webshops": a path on this server is completed with the address
// the client reached it under; a full address stays as it is.
QString WebshopAddress(const QString &stored, const QString &ownAddress);
void RegisterTestMethods(MethodRegistry &registry);
void RegisterAdminMethods(MethodRegistry &registry);
void RegisterAuswertungMethods(MethodRegistry &registry);
void RegisterCommonMethods(MethodRegistry &registry);
void RegisterArtikelMethods(MethodRegistry &registry);
// Search, product groups, stock-taking, sales card index.
void RegisterSearchArtikelMethods(MethodRegistry &registry);
void RegisterSearchKundeMethods(MethodRegistry &registry);
void RegisterSearchFabrikatMethods(MethodRegistry &registry);
void RegisterGBereichMethods(MethodRegistry &registry);
void RegisterInventurMethods(MethodRegistry &registry);
void RegisterVerkaufKarteiMethods(MethodRegistry &registry);
void RegisterLogistikMethods(MethodRegistry &registry);
void RegisterFileMethods(MethodRegistry &registry);
void RegisterKundeMethods(MethodRegistry &registry);
// Sales documents: pricing, saving, cancelling, the views and the printout.
void RegisterVerkaufMethods(MethodRegistry &registry);
// Appointments, staff, tasks, projects, the back-office searches, purchasing.
void RegisterTerminenMethods(MethodRegistry &registry);
void RegisterPersonalMethods(MethodRegistry &registry);
void RegisterAufgabenMethods(MethodRegistry &registry);
void RegisterProjekteMethods(MethodRegistry &registry);
void RegisterBackOfficeSearches(MethodRegistry &registry);
void RegisterSearchRechbuchMethods(MethodRegistry &registry);
void RegisterEinkaufMethods(MethodRegistry &registry);
void RegisterMarketingMethods(MethodRegistry &registry);
// The workshop: repair orders, their working times and the order search.
void RegisterWerkstattMethods(MethodRegistry &registry);
void RegisterSearchWerkstattMethods(MethodRegistry &registry);
// Goods issue: handing the goods of a sales document out.
void RegisterWarenAusgabeMethods(MethodRegistry &registry);
// The message centre's search of the user's own messages.
void RegisterSearchNachrichtMethods(MethodRegistry &registry);

// Shared by the handlers: the session must have a logged-on user.
void RequireUser(ServerCall &call);
