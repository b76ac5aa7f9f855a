#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

// The server's SQLite database. Every value is bound as a parameter; statements are the code's
// own texts. One connection, used by one request at a time (the lock is taken per statement,
// or for a whole transaction with Transaction()).
class Database
{
public:
    using Row = std::vector<QVariant>;

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (creating) the file; an empty database is filled from the sample data.
    void Open(const QString &path);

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
    // One row or none.
    std::optional<Row> QueryOne(const char *sql, std::initializer_list<QVariant> binds = {});
    // Runs a changing statement; returns the last inserted row id.
    qint64 Exec(const char *sql, std::initializer_list<QVariant> binds = {});
    void ExecScript(const QByteArray &sql);

    std::recursive_mutex &Lock() { return fmutex; }

private:
    std::optional<std::vector<Row>> Run(const QByteArray &sql, const std::vector<QVariant> &binds,
                                        QStringList *columnNames, qint64 steps);

    sqlite3 *fdb = nullptr;
    std::recursive_mutex fmutex;
};
