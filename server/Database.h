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
    // One row or none.
    std::optional<Row> QueryOne(const char *sql, std::initializer_list<QVariant> binds = {});
    // Runs a changing statement; returns the last inserted row id.
    qint64 Exec(const char *sql, std::initializer_list<QVariant> binds = {});
    void ExecScript(const QByteArray &sql);

    std::recursive_mutex &Lock() { return fmutex; }

private:
    sqlite3 *fdb = nullptr;
    std::recursive_mutex fmutex;
};
