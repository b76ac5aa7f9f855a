#pragma once

#include "core/Database.h"
#include "core/Faults.h"
#include "core/ServerCore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

struct ServerOptions
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port, printed on start
    QString database = QStringLiteral(":memory:");
    QString tlsCert;
    QString tlsKey;
    int sessionLifeMs = 20 * 60 * 1000;
    bool control = false;                     // the test control endpoints under /_control/
    int readers = Database::DefaultReaders(); // reading database connections; 0: the writer's
    // The session table holds at most this many; a new one beyond it ends the longest unused
    // of those that never logged a user on, and only when there are none the longest unused.
    int maxSessions = 10000;
    // The request log keeps the newest entries only; longer texts in them are cut.
    int logEntries = 2000;
    int logTextChars = 1000;
};

// Everything the request handlers share; each part has its own lock.
class ServerState
{
public:
    explicit ServerState(ServerOptions options);

    Database db;
    MethodRegistry registry;
    ServerOptions options;

    // Sessions.
    std::shared_ptr<Session> FindSession(const QString &id, const QString &webUser);
    std::shared_ptr<Session> CreateSession(const QString &webUser);
    // Called after each answered call of a session: one that has logged a user on moves out of
    // the first row of sessions to end when the table is full.
    void NoteSessionUser(const std::shared_ptr<Session> &session);
    void RemoveSession(const QString &id);
    int SessionCount();
    void SetSessionLife(int ms);
    int SessionLife();

    // Faults.
    void AddFault(Fault f);
    void ClearFaults();
    // The first fault for this request (requestText gives target and body; asked only when a
    // fault looks for a text, as copying a large body for every call is not free) that strikes
    // before the method runs, or after it ran (afterMethod), used up by one hit. A fault of the
    // second kind is taken only once the method has run, so a request refused before cannot use
    // it up.
    std::optional<Fault> TakeFault(const QString &serverClass, const QString &method,
                                   const std::function<QByteArray()> &requestText,
                                   bool afterMethod);

    // The request log.
    void Log(QJsonObject entry);
    QJsonArray LogEntries();
    void ClearLog();

    // Web-service credentials, cached after one successful check (the hash is slow on purpose).
    bool CheckWebUser(const QString &user, const QString &password);
    // Application users, with the same cache.
    bool CheckPassword(const QString &stored, const QString &password);

private:
    using SessionList = std::list<std::shared_ptr<Session>>;
    struct SessionEntry
    {
        SessionList::iterator at;
        bool user = false; // in fuserorder: the session has logged a user on
    };
    void SweepSessions(std::chrono::steady_clock::time_point now); // under fsessionmutex
    void EndSession(std::map<QString, SessionEntry>::iterator it); // under fsessionmutex

    std::mutex fsessionmutex;
    // Two lists, each least recently used first, so the expired ones lead: sessions that never
    // logged a user on, and those that did. Anyone with the web-service credentials can open
    // sessions by the thousand without a user; they must not push the users' sessions out.
    SessionList fsessionorder;
    SessionList fuserorder;
    std::map<QString, SessionEntry> fsessions;
    int fsessionlife;
    std::mutex ffaultmutex;
    std::vector<Fault> ffaults;
    std::mutex flogmutex;
    std::deque<QJsonObject> flog;
    int flogseq = 0;
    std::mutex fcredmutex;
    std::set<QByteArray> fverified; // sha-256 of stored hash and password
};

// Serves the REST protocol on the options' address until the process ends.
int RunServer(ServerState &state);
