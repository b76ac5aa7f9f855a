/*
 * Keeps one row of typed settings in an SQLite table and a copy of it in memory. The constructor
 * checks the declaration, fills the values with defaults, opens and checks the database, then
 * creates or extends the table before it reads the row. Reads are answered from memory, while a
 * change rewrites the whole row. A damaged database is closed, renamed together with its journal
 * files and reported by an exception of its own.
 */
#include "services/SettingsDM.h"

#include "services/AppFolder.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDatabaseFile = QStringLiteral("zoqvelkora.db");

enum class TValueKind { Bool, Integer, Real, Text };

// The first match wins and case is ignored: "BIGINT" contains "int" and is Integer, "double"
// contains "doub" and is Real, "varchar(20)" matches nothing and is Text. "bit" must be the whole
// type.
TValueKind KindOf(const QString &sqlType)
{
    const QString t = sqlType.toLower();
    if (t == QLatin1String("bit") || t.startsWith(QLatin1String("bool")))
        return TValueKind::Bool;
    if (t.contains(QLatin1String("int")))
        return TValueKind::Integer;
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("doub"))
        || t.contains(QLatin1String("floa")))
        return TValueKind::Real;
    return TValueKind::Text;
}

// The value as the store hands it out.
QVariant FromStored(const QVariant &value, TValueKind kind)
{
    switch (kind) {
    case TValueKind::Bool:
        return value.toBool();
    case TValueKind::Integer:
        return value.toLongLong();
    case TValueKind::Real:
        return value.toDouble();
    case TValueKind::Text:
        break;
    }
    return value.toString();
}

// The value as it is bound into SQL: Booleans as 0 or 1.
QVariant ToStored(const QVariant &value, TValueKind kind)
{
    // NULL stays NULL instead of turning into 0 or an empty text, so InitSettings gives the
    // column's default at the next opening.
    if (value.isNull())
        return value;
    if (kind == TValueKind::Bool)
        return value.toBool() ? 1 : 0;
    return FromStored(value, kind);
}

bool IsIdentifier(const QString &name)
{
    // Names cannot be bound as parameters and are pasted into the SQL. The pattern admits no
    // quotation mark, which is why Quoted needs no escaping. "theme_2" passes, "2theme" and "a-b"
    // do not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

bool IsSqlType(const QString &type)
{
    // Words with an optional list of numbers: "numeric(10, 2)" passes, "text default 'x'" fails at
    // the quotation mark.
    static const QRegularExpression sqlType(
            QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]*(\\([0-9, ]+\\))?$"));
    return sqlType.match(type).hasMatch();
}

QString Quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

Exception DbError(const QSqlError &error)
{
    return Exception(
            QStringLiteral("Fehler in der lokalen Einstellungsdatenbank: %1").arg(error.text()));
}

QSqlQuery Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DbError(query.lastError());
    // Bound by position: the first value goes to the first "?", so the list must follow the order
    // of the marks.
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw DbError(query.lastError());
    return query;
}

// SQLite's result codes for a file that is not a database or is damaged.
bool IsCorruption(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// Moves the damaged file and its journal files aside, so nothing of it is lost and the next
// opening starts clean. Returns the new name of the database file.
QString SetAside(const QString &path)
{
    // The companion's ending goes last, as in "<path>.defekt-<time>-wal", because SQLite finds
    // these files by the database name plus the ending. The renamed set therefore still belongs
    // together.
    const QString suffix
            = QStringLiteral(".defekt-")
              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const char *companion : {"-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(companion);
        if (QFile::exists(file))
            QFile::rename(file, path + suffix + QLatin1String(companion));
    }
    const QString aside = path + suffix;
    // QFile::rename does not overwrite, so an existing target also ends in this exception.
    if (!QFile::rename(path, aside))
        throw Exception(QStringLiteral("Die lokale Einstellungsdatenbank \"%1\" ist beschädigt und "
                                       "kann nicht beiseitegelegt werden.")
                                .arg(path));
    return aside;
}

} // namespace

ESettingsDatabaseCorrupt::ESettingsDatabaseCorrupt(const QString &setAsidePath)
    : Exception(QStringLiteral("Die lokale Einstellungsdatenbank war beschädigt. Sie wurde als "
                               "\"%1\" beiseitegelegt; die Einstellungen dieses Geräts beginnen "
                               "beim nächsten Öffnen mit ihren Grundwerten.")
                        .arg(setAsidePath))
    , fsetAsidePath(setAsidePath)
{}

QSqlDatabase TSettingsDM::InitFDConnection(const QString &connectionName)
{
    const QString path = AppFolder::FilePath(kDatabaseFile);
    // An empty file is a valid empty database to SQLite. Opening with O_CREAT leaves the rights of
    // an existing file as they are, so chmod sets them afterwards.
    const QByteArray native = QFile::encodeName(path);
    // Made by us first, so SQLite never creates it readable by others.
    if (const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    ::chmod(native.constData(), 0600);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Drops the local handle before the connection is removed, as Qt requires. The text passes
    // through so that the call fits into a throw; being an argument, it is built while the
    // connection still exists.
    const auto fail = [&](const QString &text) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return text;
    };
    if (!db.open())
        throw Exception(fail(QStringLiteral("Die lokale Einstellungsdatenbank \"%1\" kann nicht "
                                            "geöffnet werden: %2")
                                     .arg(path, db.lastError().text())));
    // A quick check reads every page header: a damaged file shows up here, at the start, and not
    // in the middle of saving a setting.
    QSqlQuery check(db);
    const bool ran = check.exec(QStringLiteral("pragma quick_check"));
    const bool ok = ran && check.next() && check.value(0).toString() == QLatin1String("ok");
    if (!ok) {
        const QSqlError error = check.lastError();
        // The query refers to the connection too, so it is released before fail removes it; its
        // error was copied first.
        check = QSqlQuery();
        // A check that could not run for another reason, such as a locked database, is no proof of
        // damage, so the file stays where it is.
        if (!ran && !IsCorruption(error))
            throw Exception(fail(DbError(error).Message()));
        // The connection is closed before the files are renamed.
        fail({});
        throw ESettingsDatabaseCorrupt(SetAside(path));
    }
    return db;
}

TSettingsDM::TSettingsDM(TSettingsTable table)
    : ftable(std::move(table))
{
    // Qt replaces a connection when its name is reused, so each store takes a new number.
    static std::atomic<int> counter{0};
    fconnectionName = QStringLiteral("settings-%1").arg(++counter);

    if (!ftable.Name.isEmpty()) {
        VASSERT_MSG(IsIdentifier(ftable.Name), QStringLiteral("Ungültiger Tabellenname"));
        bool hasKey = false;
        for (const TSettingColumn &c : ftable.Columns) {
            VASSERT_MSG(IsIdentifier(c.Name) && IsSqlType(c.SqlType),
                        QStringLiteral("Ungültige Spalte \"%1\"").arg(c.Name));
            hasKey = hasKey || c.Key;
        }
        // Without a key column the create statement would end in an empty "primary key ()", and
        // saving could not replace the old row.
        VASSERT_MSG(hasKey, QStringLiteral("Tabelle ohne Primärschlüssel"));
    }
    for (const TSettingColumn &c : ftable.Columns)
        fvalues.push_back(c.Default);

    fdb = InitFDConnection(fconnectionName);
    try {
        if (!ftable.Name.isEmpty()) {
            CreateTabel();
            InitSettings();
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection is taken down
        // here.
        fdb.close();
        fdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fconnectionName);
        throw;
    }
}

TSettingsDM::~TSettingsDM()
{
    // Copies obtained from Connection() must be gone by now, since Qt expects no users of a
    // connection being removed.
    fdb.close();
    fdb = QSqlDatabase();
    QSqlDatabase::removeDatabase(fconnectionName);
}

void TSettingsDM::CreateTabel()
{
    // A table of an earlier version that no store uses any more.
    Exec(fdb, QStringLiteral("drop table if exists invoicesettings"));

    QStringList columns, keys;
    for (const TSettingColumn &c : ftable.Columns) {
        columns.append(Quoted(c.Name) + QLatin1Char(' ') + c.SqlType);
        if (c.Key)
            keys.append(Quoted(c.Name));
    }
    Exec(fdb, QStringLiteral("create table if not exists %1 (%2, primary key (%3))")
                      .arg(Quoted(ftable.Name), columns.join(QLatin1String(", ")),
                           keys.join(QLatin1String(", "))));

    // The create statement leaves an existing table untouched, so its real columns are compared
    // with the declared ones. A table just created has them all, and faddedColumns stays empty.
    FExistsCol.assign(ftable.Columns.size(), false);
    QSqlQuery info = Exec(fdb, QStringLiteral("pragma table_info(%1)").arg(Quoted(ftable.Name)));
    const int nameField = info.record().indexOf(QStringLiteral("name"));
    while (info.next()) {
        const QString name = info.value(nameField).toString();
        for (size_t i = 0; i < ftable.Columns.size(); ++i)
            if (!FExistsCol[i] && ftable.Columns[i].Name == name) {
                FExistsCol[i] = true;
                break;
            }
    }
    for (size_t i = 0; i < ftable.Columns.size(); ++i) {
        if (FExistsCol[i])
            continue;
        const TSettingColumn &c = ftable.Columns[i];
        // The new column is NULL in an existing row and does not join the primary key, which only
        // the create statement defines.
        Exec(fdb, QStringLiteral("alter table %1 add column %2 %3")
                          .arg(Quoted(ftable.Name), Quoted(c.Name), c.SqlType));
        faddedColumns.append(c.Name);
    }
}

void TSettingsDM::InitSettings()
{
    QSqlQuery query = Exec(fdb, QStringLiteral("select * from %1").arg(Quoted(ftable.Name)));
    if (!query.next())
        return; // no row yet: the defaults stand
    const QSqlRecord row = query.record();
    for (size_t i = 0; i < ftable.Columns.size(); ++i) {
        const TSettingColumn &c = ftable.Columns[i];
        const QVariant v = row.value(c.Name);
        // A column added by this version holds NULL in the old row: its default applies.
        fvalues[i] = v.isNull() ? c.Default : FromStored(v, KindOf(c.SqlType));
    }
}

int TSettingsDM::ColumnIndex(const QString &column) const
{
    // The result indexes fvalues directly, so column must be a declared name.
    for (size_t i = 0; i < ftable.Columns.size(); ++i)
        if (ftable.Columns[i].Name == column)
            return int(i);
    VASSERT_MSG(false, QStringLiteral("Unbekannte Einstellung \"%1\"").arg(column));
    return -1;
}

QVariant TSettingsDM::Value(const QString &column) const
{
    return fvalues[ColumnIndex(column)];
}

void TSettingsDM::SetValue(const QString &column, const QVariant &value)
{
    // Kept as given, without conversion: 1 set on a "bit" column reads back as 1 now and as true
    // after the next opening. The new value also stays in memory when saving raises.
    fvalues[ColumnIndex(column)] = value;
    SaveSettings();
}

void TSettingsDM::SaveSettings()
{
    // A store without a table can read its defaults but has nowhere to save.
    VASSERT(!ftable.Name.isEmpty());
    QStringList names, marks;
    QVariantList values;
    for (size_t i = 0; i < ftable.Columns.size(); ++i) {
        names.append(Quoted(ftable.Columns[i].Name));
        marks.append(QStringLiteral("?"));
        values.append(ToStored(fvalues[i], KindOf(ftable.Columns[i].SqlType)));
    }
    // The old row is replaced only while the key columns keep the same non-null values. Another
    // key adds a second row, and InitSettings reads just the first row it gets.
    Exec(fdb,
         QStringLiteral("insert or replace into %1 (%2) values (%3)")
                 .arg(Quoted(ftable.Name), names.join(QLatin1String(", ")),
                      marks.join(QLatin1String(", "))),
         values);
}
