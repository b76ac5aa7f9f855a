#pragma once

#include "core/ReadCache.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The lock of the writing connection: recursive, so that a transaction (taken with
// `std::lock_guard lock(db.Lock())`) can run single statements inside, and it knows its owner,
// so that every statement of the owning thread, reads too, runs on the writing connection and
// sees the transaction's own changes.
class WriterLock
{
public:
    void lock();
    void unlock();
    bool HeldByThisThread() const { return fowner.load() == std::this_thread::get_id(); }

private:
    std::recursive_mutex fmutex;
    std::atomic<std::thread::id> fowner;
    int fdepth = 0; // guarded by fmutex
};

// The server's SQLite database. Every value is bound as a parameter; statements are the code's
// own texts.
//
// A file database runs in WAL mode with one writing connection and a pool of reading ones:
// statements that only read run on a reading connection of their own, so searches of several
// clients run at once and never wait for a write; changing statements and transactions are
// serialised on the writing connection. An in-memory database (":memory:") has the writing
// connection only.
class Database
{
public:
    using Row = std::vector<QVariant>;

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Reading connections of a file database when Open is not told: one per core, as a read
    // keeps one core busy.
    static int DefaultReaders();

    // Opens (creating) the file; an empty database is filled from the sample data. `readers`
    // reading connections are opened beside the writing one (0: every statement on the writer).
    void Open(const QString &path, int readers = DefaultReaders());
    int Readers() const { return int(freaders.size()); }

    std::vector<Row> Query(const char *sql, std::initializer_list<QVariant> binds = {},
                           QStringList *columnNames = nullptr);
    // A statement put together from the code's own fragments, with a varying number of values
    // (search filters); the values are bound all the same.
    std::vector<Row> Query(const QByteArray &sql, const std::vector<QVariant> &binds,
                           QStringList *columnNames = nullptr);
    // The same with a bound on the work: gives up and returns nothing once the statement has
    // run about `steps` steps of SQLite's engine. For trying a plan that is quick in most cases
    // and slow in a few before the one that is never slow; the count, unlike a clock, gives the
    // same answer on a busy machine.
    std::optional<std::vector<Row>> QueryWithin(const QByteArray &sql,
                                                const std::vector<QVariant> &binds, qint64 steps);
    // The rows of a statement that reads nothing but the data (no clock), kept while the data
    // is unchanged (Kept()): for reads many calls ask alike, such as a goods group's statistics,
    // which the article card asks again for every article it swipes through.
    std::vector<Row> QueryKept(const QByteArray &sql, const std::vector<QVariant> &binds);
    // One row or none.
    std::optional<Row> QueryOne(const char *sql, std::initializer_list<QVariant> binds = {});
    // Runs a changing statement; returns the last inserted row id.
    qint64 Exec(const char *sql, std::initializer_list<QVariant> binds = {});
    void ExecScript(const QByteArray &sql);

    // Held for a whole transaction: `std::lock_guard lock(db.Lock()); ExecScript("BEGIN"); ...`.
    WriterLock &Lock() { return fwriterlock; }

    // Costly reads kept until the next committed change (core/ReadCache.h). Only a file
    // database keeps them, and never for a thread inside a transaction of the writer.
    ReadCache &Kept() { return fkept; }

    // A number that differs after every committed change, by this server or any other program
    // on the file; nothing for a database without reading connections or inside a transaction
    // of this thread.
    std::optional<qint64> ChangeMark();

private:
    // A connection's prepared statements by their text. Parsing and planning a statement costs
    // about as much as running the small ones, and the server runs the same few texts over and
    // over (a sales recalculation reads each position's article and price). Kept per connection,
    // used by one thread at a time like the connection itself.
    class StatementCache
    {
    public:
        StatementCache() = default;
        ~StatementCache();
        StatementCache(const StatementCache &) = delete;
        StatementCache &operator=(const StatementCache &) = delete;
        StatementCache(StatementCache &&other) noexcept;
        StatementCache &operator=(StatementCache &&) = delete;

        // The statement for the text, ready to bind; prepared on first use.
        sqlite3_stmt *Get(sqlite3 *db, const QByteArray &sql);
        void Clear();

    private:
        std::unordered_map<QByteArray, sqlite3_stmt *> fstatements;
    };
    struct Reader
    {
        sqlite3 *db = nullptr;
        bool busy = false;
        StatementCache statements;
    };
    class ReaderLease;

    std::optional<std::vector<Row>> Run(const QByteArray &sql, const std::vector<QVariant> &binds,
                                        QStringList *columnNames, qint64 steps);
    void OpenReaders(const QString &path, int count);

    sqlite3 *fdb = nullptr;           // the writing connection
    StatementCache fwriterstatements; // guarded by fwriterlock
    WriterLock fwriterlock;
    std::vector<Reader> freaders; // fixed after Open
    std::mutex freadermutex;
    std::condition_variable freaderfree;
    // A connection that only asks for the data version, which SQLite changes whenever another
    // connection (the writer, or another program) has committed.
    sqlite3 *fwatcher = nullptr;
    sqlite3_stmt *fdataversion = nullptr; // guarded by fwatchermutex
    std::mutex fwatchermutex;
    ReadCache fkept;
};

// Runs f in one transaction on the writer: its changes go in whole or not at all. Returns what
// f returns.
template<class F>
auto InTransaction(Database &db, F f)
{
    std::lock_guard lock(db.Lock());
    db.ExecScript("BEGIN");
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            db.ExecScript("COMMIT");
        } else {
            auto result = f();
            db.ExecScript("COMMIT");
            return result;
        }
    } catch (...) {
        db.ExecScript("ROLLBACK");
        throw;
    }
}
