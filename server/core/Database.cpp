#include "core/Database.h"

#include "core/ServerCore.h"
#include "core/SharedMapVfs.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

[[noreturn]] void Fail(sqlite3 *db, const char *what)
{
    throw ServerError(500,
                      QStringLiteral("Datenbankfehler (%1): %2")
                              .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void Bind(sqlite3 *db, sqlite3_stmt *st, int index, const QVariant &v)
{
    int rc;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            // Plain ASCII text such as an uploaded picture's Base64 goes in as it is: turning
            // megabytes into a QString and back only to get the same bytes took longer than the
            // insert. Other bytes take the text path below, as before.
            const QByteArray bytes = v.toByteArray();
            if (std::all_of(bytes.cbegin(), bytes.cend(),
                            [](char ch) { return uchar(ch) < 0x80; })) {
                rc = sqlite3_bind_text(st, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            const QByteArray text = QString::fromUtf8(bytes).toUtf8();
            rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail(db, "bind");
}

QVariant Column(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                  sqlite3_column_bytes(st, i)));
    }
}

// Leaves a cached statement ready for its next use, however its run ended.
struct ResetAfterUse
{
    sqlite3_stmt *st;
    ~ResetAfterUse()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// Beyond this many texts a connection's cache starts afresh: the searches put their statements
// together from filters and sort orders, so their texts are many, while the hot ones come back
// at once.
constexpr size_t kCachedStatements = 256;

} // namespace

Database::StatementCache::~StatementCache()
{
    Clear();
}

Database::StatementCache::StatementCache(StatementCache &&other) noexcept
    : fstatements(std::move(other.fstatements))
{
    other.fstatements.clear();
}

sqlite3_stmt *Database::StatementCache::Get(sqlite3 *db, const QByteArray &sql)
{
    if (const auto found = fstatements.find(sql); found != fstatements.end())
        return found->second;
    if (fstatements.size() >= kCachedStatements)
        Clear();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        Fail(db, "prepare");
    }
    fstatements.emplace(sql, st);
    return st;
}

void Database::StatementCache::Clear()
{
    for (auto &[sql, st] : fstatements)
        sqlite3_finalize(st);
    fstatements.clear();
}

void WriterLock::lock()
{
    fmutex.lock();
    if (fdepth++ == 0)
        fowner = std::this_thread::get_id();
}

void WriterLock::unlock()
{
    if (--fdepth == 0)
        fowner = std::thread::id();
    fmutex.unlock();
}

// Lends one reading connection for one statement; waits while all are lent.
class Database::ReaderLease
{
public:
    explicit ReaderLease(Database &db)
        : fdatabase(db)
    {
        std::unique_lock lock(db.freadermutex);
        for (;;) {
            for (Reader &r : db.freaders)
                if (!r.busy) {
                    r.busy = true;
                    freader = &r;
                    return;
                }
            db.freaderfree.wait(lock);
        }
    }
    ~ReaderLease()
    {
        {
            std::lock_guard lock(fdatabase.freadermutex);
            freader->busy = false;
        }
        fdatabase.freaderfree.notify_one();
    }
    ReaderLease(const ReaderLease &) = delete;
    ReaderLease &operator=(const ReaderLease &) = delete;

    sqlite3 *Db() const { return freader->db; }
    StatementCache &Statements() const { return freader->statements; }

private:
    Database &fdatabase;
    Reader *freader = nullptr;
};

// Each kept result is one page of a search or its leading rows (at most about a thousand).
constexpr size_t kKeptReads = 32;

Database::Database()
    : fkept(kKeptReads, [this] { return ChangeMark(); })
{}

Database::~Database()
{
    // A connection closes only once its statements are gone.
    for (Reader &r : freaders) {
        r.statements.Clear();
        sqlite3_close(r.db);
    }
    sqlite3_finalize(fdataversion);
    if (fwatcher)
        sqlite3_close(fwatcher);
    fwriterstatements.Clear();
    if (fdb)
        sqlite3_close(fdb);
}

int Database::DefaultReaders()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 2u, 16u));
}

namespace {

// The search reads tens of thousands of scattered articles per request in the worst case:
// mapping the file saves copying every page, a page cache keeps the text index and the sort
// indexes at hand, and sorting stays in memory.
void Tune(sqlite3 *db, int cacheKiB)
{
    sqlite3_busy_timeout(db, 5000);
    const QByteArray pragmas = "PRAGMA foreign_keys = ON; PRAGMA mmap_size = 1073741824; "
                               "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -"
                               + QByteArray::number(cacheKiB);
    if (sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(db, "open");
}

} // namespace

void Database::Open(const QString &path, int readers)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &fdb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK)
        Fail(fdb, "open");
    Tune(fdb, 65536);
    const auto tables = Query("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (tables.front().front().toLongLong() == 0) {
        // The sample data: SQL files run in the order of their names. Without a sync per
        // statement the load takes a fraction of the time; a crash during it only leaves a file
        // to delete.
        Exec("PRAGMA synchronous = OFF");
        QDir dir(QStringLiteral(":/sampledata"));
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw ServerError(500, QStringLiteral("Beispieldaten %1 nicht lesbar").arg(name));
            ExecScript(f.readAll());
        }
        Exec("PRAGMA synchronous = FULL");
    }
    if (readers <= 0)
        return;
    // WAL lets the readers read the last committed state while the writer writes. An in-memory
    // database stays in its own journal mode and has no second connection to share it with.
    const auto mode = Query("PRAGMA journal_mode = WAL");
    if (mode.empty() || mode.front().front().toString() != QLatin1String("wal"))
        return;
    OpenReaders(path, readers);
}

void Database::OpenReaders(const QString &path, int count)
{
    freaders.resize(size_t(count));
    for (Reader &r : freaders) {
        // Each connection is used by one thread at a time (the lease), so it needs no lock of
        // its own; query_only keeps a mistaken write off the readers. They read the file
        // through one mapping for all (core/SharedMapVfs.h). Reading the schema here spares the
        // first searches of a freshly started server from parsing it on every connection at once.
        if (sqlite3_open_v2(path.toUtf8().constData(), &r.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, SharedMapVfs::Name())
            != SQLITE_OK)
            Fail(r.db, "open");
        Tune(r.db, 32768);
        if (sqlite3_exec(r.db, "PRAGMA query_only = 1; SELECT count(*) FROM sqlite_schema", nullptr,
                         nullptr, nullptr)
            != SQLITE_OK)
            Fail(r.db, "open");
    }
    if (sqlite3_open_v2(path.toUtf8().constData(), &fwatcher,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                != SQLITE_OK
        || sqlite3_exec(fwatcher, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(fwatcher, "PRAGMA data_version", -1, &fdataversion, nullptr)
                   != SQLITE_OK)
        Fail(fwatcher, "open");
    sqlite3_busy_timeout(fwatcher, 5000);
}

std::optional<qint64> Database::ChangeMark()
{
    if (!fwatcher || fwriterlock.HeldByThisThread())
        return std::nullopt;
    std::lock_guard lock(fwatchermutex);
    const ResetAfterUse reset{fdataversion};
    if (sqlite3_step(fdataversion) != SQLITE_ROW)
        Fail(fwatcher, "data_version");
    return sqlite3_column_int64(fdataversion, 0);
}

std::vector<Database::Row> Database::Query(const char *sql, std::initializer_list<QVariant> binds,
                                           QStringList *columnNames)
{
    return Query(sql, std::vector<QVariant>(binds), columnNames);
}

std::vector<Database::Row>
Database::Query(const QByteArray &sql, const std::vector<QVariant> &binds, QStringList *columnNames)
{
    return *Run(sql, binds, columnNames, 0);
}

std::optional<std::vector<Database::Row>>
Database::QueryWithin(const QByteArray &sql, const std::vector<QVariant> &binds, qint64 steps)
{
    return Run(sql, binds, nullptr, steps);
}

namespace {

// SQLite calls the handler every kStepsPerCall steps; a non-zero answer stops the statement.
constexpr int kStepsPerCall = 1000;

int CountDown(void *left)
{
    return --*static_cast<qint64 *>(left) < 0 ? 1 : 0;
}

struct ProgressGuard
{
    sqlite3 *db;
    ~ProgressGuard()
    {
        if (db)
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
    }
};

} // namespace

namespace {

std::optional<std::vector<Database::Row>> Step(sqlite3 *db, sqlite3_stmt *st,
                                               const std::vector<QVariant> &binds,
                                               QStringList *columnNames, qint64 steps)
{
    int i = 1;
    for (const QVariant &v : binds)
        Bind(db, st, i++, v);
    const int columns = sqlite3_column_count(st);
    if (columnNames) {
        columnNames->clear();
        for (int c = 0; c < columns; ++c)
            columnNames->append(QString::fromUtf8(sqlite3_column_name(st, c)));
    }
    qint64 callsLeft = (steps + kStepsPerCall - 1) / kStepsPerCall;
    if (steps > 0)
        sqlite3_progress_handler(db, kStepsPerCall, CountDown, &callsLeft);
    const ProgressGuard guard{steps > 0 ? db : nullptr};
    std::vector<Database::Row> rows;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_INTERRUPT && steps > 0 && callsLeft < 0)
            return std::nullopt;
        if (rc != SQLITE_ROW)
            Fail(db, "step");
        Database::Row row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(Column(st, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::optional<std::vector<Database::Row>> Database::Run(const QByteArray &sql,
                                                        const std::vector<QVariant> &binds,
                                                        QStringList *columnNames, qint64 steps)
{
    // A statement that only reads goes to a reader, unless this thread is inside a transaction
    // of the writer, whose changes only the writer sees.
    if (!freaders.empty() && !fwriterlock.HeldByThisThread()) {
        ReaderLease lease(*this);
        sqlite3_stmt *st = lease.Statements().Get(lease.Db(), sql);
        if (sqlite3_stmt_readonly(st)) {
            const ResetAfterUse reset{st};
            return Step(lease.Db(), st, binds, columnNames, steps);
        }
    }
    std::lock_guard lock(fwriterlock);
    sqlite3_stmt *st = fwriterstatements.Get(fdb, sql);
    const ResetAfterUse reset{st};
    return Step(fdb, st, binds, columnNames, steps);
}

std::vector<Database::Row> Database::QueryKept(const QByteArray &sql,
                                               const std::vector<QVariant> &binds)
{
    using Rows = std::shared_ptr<const std::vector<Row>>;
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArrayLiteral("Database::QueryKept") << sql;
    for (const QVariant &v : binds)
        out << v;
    const Rows rows = fkept.Get<Rows>(key, [this, &sql, &binds] {
        return std::make_shared<const std::vector<Row>>(Query(sql, binds));
    });
    return *rows;
}

std::optional<Database::Row> Database::QueryOne(const char *sql,
                                                std::initializer_list<QVariant> binds)
{
    auto rows = Query(sql, binds);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

qint64 Database::Exec(const char *sql, std::initializer_list<QVariant> binds)
{
    std::lock_guard lock(fwriterlock);
    Query(sql, binds);
    return sqlite3_last_insert_rowid(fdb);
}

void Database::ExecScript(const QByteArray &sql)
{
    std::lock_guard lock(fwriterlock);
    char *error = nullptr;
    if (sqlite3_exec(fdb, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw ServerError(500, QStringLiteral("Datenbankfehler (Skript): %1").arg(message));
    }
}
