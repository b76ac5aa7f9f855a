/*
 * Checks a settings store that keeps one row per declared table in an SQLite file. A test declares
 * the table as a TSettingsTable, and the TSettingsDM constructor does the real work: it checks the
 * declaration, opens or replaces the file and brings the table up to the declared columns. Value
 * and SetValue then work on the row. Several tests open a second store on the same file to see
 * what was really stored, and Rows looks at the file through a connection of its own. Each test
 * has a fresh application folder, made in init() and dropped in cleanup().
 */
#include "services/SettingsDM.h"

#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The sales settings of a device: one row under the fixed key "zoq".
TSettingsTable BelegTable(bool withScanMode)
{
    // The column marked true at the end is the key, and its third entry is the fixed key value;
    // for the other columns the third entry is the default.
    TSettingsTable t{"belegsettings",
                     {{"user", "string", "zoq", true},
                      {"rohdbvisible", "bit", true},
                      {"stdzahlbednr", "integer", 0},
                      {"stdzahlbed", "string", ""}}};
    // Appended last, so the two variants differ in one trailing column and can play an older and a
    // newer program on the same file.
    if (withScanMode)
        t.Columns.push_back({"scanmodeactive", "bit", false});
    return t;
}

// Runs one query on the database file outside the store and returns the first column of each row.
QStringList Rows(const QString &path, const QString &sql)
{
    // The inner block is needed because removeDatabase must not run while a QSqlDatabase or
    // QSqlQuery still uses the connection. A failed open or query leaves the list empty, just like
    // a query without rows.
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next()) {
                    QStringList cols;
                    for (int i = 0; i < q.record().count(); ++i)
                        cols.append(q.value(i).toString());
                    // Columns are joined with a bar, so a row of "zoq", 0 and 14 comes back as
                    // "zoq|0|14".
                    rows.append(cols.join('|'));
                }
        }
    }
    QSqlDatabase::removeDatabase("probe");
    return rows;
}

} // namespace

class tst_SettingsDM : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppFolder> ffolder;
    // Valid only between init() and cleanup(), since it goes through the folder object.
    QString DbPath() const { return ffolder->File("zoqvelkora.db"); }

private Q_SLOTS:
    void init() { ffolder = std::make_unique<TempAppFolder>(); }
    void cleanup() { ffolder.reset(); }

    void storeWithoutTableOnlyOpensTheFile()
    {
        TSettingsDM store;
        QVERIFY(store.Connection().isOpen());
        // Only the owner may read or write the file, and only the owner may enter its folder.
        QCOMPARE(FileMode(DbPath()), 0600);
        QCOMPARE(FileMode(ffolder->Home() + "/VelkoraMobile"), 0700);
        // An empty schema shows that a store without a declaration creates no table.
        QVERIFY(Rows(DbPath(), "select name from sqlite_master").isEmpty());
    }

    void defaultsWithoutRowAndValuesSurviveARestart()
    {
        {
            TSettingsDM store(BelegTable(true));
            QCOMPARE(store.Value("rohdbvisible"), QVariant(true));
            QCOMPARE(store.Value("stdzahlbed"), QVariant(""));
            store.SetValue("rohdbvisible", false);
            store.SetValue("stdzahlbednr", 14);
            // Quotes, semicolons and comment marks are data, not SQL.
            store.SetValue("stdzahlbed", "14 Tage 2% Skonto'); drop table belegsettings; --\"");
        }
        // The booleans are stored as 0 and 1. The last column was never set, yet it holds 0, the
        // stored form of its default false.
        QCOMPARE(Rows(DbPath(), "select * from belegsettings"),
                 QStringList{"zoq|0|14|14 Tage 2% Skonto'); drop table belegsettings; --\"|0"});
        TSettingsDM again(BelegTable(true));
        QCOMPARE(again.Value("rohdbvisible"), QVariant(false));
        QCOMPARE(again.Value("stdzahlbednr").toInt(), 14);
        QCOMPARE(again.Value("stdzahlbed").toString(),
                 QString("14 Tage 2% Skonto'); drop table belegsettings; --\""));
        QVERIFY(again.AddedColumns().isEmpty());
    }

    void olderTableGainsDeclaredColumnsAndKeepsItsRow()
    {
        {
            // Creates the table in its older form, without scanmodeactive, and puts a value in it
            // that must outlive the upgrade.
            TSettingsDM old(BelegTable(false));
            old.SetValue("stdzahlbed", "bar");
        }
        {
            // A table of an earlier installation that no store uses any more.
            TSettingsDM plain;
            QSqlQuery q(plain.Connection());
            QVERIFY(q.exec("create table invoicesettings (x integer)"));
        }
        TSettingsDM upgraded(BelegTable(true));
        // Opening with the larger declaration adds the missing column, reports its name and also
        // drops the unused invoicesettings table.
        QCOMPARE(upgraded.AddedColumns(), QStringList{"scanmodeactive"});
        QCOMPARE(upgraded.Value("stdzahlbed").toString(), QString("bar"));
        QCOMPARE(upgraded.Value("scanmodeactive"), QVariant(false)); // default for the old row
        // The declared type name goes into the schema as it stands, so "bit" can be read back from
        // it.
        QCOMPARE(Rows(DbPath(), "select type from pragma_table_info('belegsettings') "
                                "where name = 'scanmodeactive'"),
                 QStringList{"bit"});
        QVERIFY(Rows(DbPath(), "select name from sqlite_master where name = 'invoicesettings'")
                        .isEmpty());

        TSettingsDM second(BelegTable(true));
        QVERIFY(second.AddedColumns().isEmpty());
    }

    void damagedFileIsSetAsideWithAClearError()
    {
        QVERIFY(QDir().mkpath(ffolder->Home() + "/VelkoraMobile"));
        // 12 bytes repeated 400 times give 4800 bytes that do not start with the SQLite file
        // header.
        const QByteArray garbage = QByteArray("kein SQLite ").repeated(400);
        AppFolder::WriteFileAtomically(DbPath(), garbage);

        QString aside;
        // The path is copied out in the handler because the exception object is gone after it. An
        // exception of another type is not caught here and fails the test.
        try {
            TSettingsDM store(BelegTable(true));
            QFAIL("a damaged file must not open");
        } catch (const ESettingsDatabaseCorrupt &e) {
            QVERIFY(e.Message().contains("beschädigt"));
            aside = e.SetAsidePath();
        }
        QFile moved(aside);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), garbage); // nothing of it overwritten

        // The old name is free after the move, so the same declaration now creates a new database
        // that answers with the defaults.
        TSettingsDM fresh(BelegTable(true));
        QCOMPARE(fresh.Value("rohdbvisible"), QVariant(true));
    }

    // Each row puts an SQL fragment in one of the three places where a declaration ends up in the
    // statement text.
    void declarationsAreCheckedBeforeAnySql_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::newRow("table name") << "t; drop table x"
                                    << "c"
                                    << "string";
        QTest::newRow("column name") << "t"
                                     << "c\" text, x"
                                     << "string";
        QTest::newRow("column type") << "t"
                                     << "c"
                                     << "string); drop table x; --";
    }

    void declarationsAreCheckedBeforeAnySql()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        // SQL cannot bind table names, column names or types as parameters, so the constructor has
        // to reject bad ones itself. The key column is valid in each row, which leaves the fetched
        // values as the cause of the exception.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                                 TSettingsDM(TSettingsTable{
                                         table, {{"k", "integer", 0, true}, {column, type, ""}}}));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_SettingsDM)
#include "tst_SettingsDM.moc"
