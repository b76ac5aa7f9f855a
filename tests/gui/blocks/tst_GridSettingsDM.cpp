// The grid column settings store on a real SQLite file in a temporary home: defaults on the first
// opening, the user's layout after a save, reset, the stored form of the rows, texts with quotes,
// layouts that no longer match their grid, and a reset on a database that fails.
#include "../../services/TempAppFolder.h"

#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/components/Grids.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The name of the grid most of these tests work with; it ends up in the gridname column of both
// tables.
const QString kGrid = QStringLiteral("TUmsatzUebersichtFr_gridData");

// Another look at the file, as sqlite3 would give it: the rows of a table for the grid.
QStringList Rows(const QString &path, const QString &table)
{
    QStringList rows;
    {
        // The inner block matters: QSqlDatabase::removeDatabase expects that no QSqlDatabase or
        // QSqlQuery uses the connection any more, so both must be destroyed first. The name "peek"
        // keeps this connection apart from "poke" and "schema".
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Sorting by nr, then id, fixes the order of the lines, so a test can compare whole lists.
        // The table name goes in as text because SQL cannot bind an identifier.
        q.exec(QStringLiteral("select gridname, id, name, nr, visible from %1 order by nr, id")
                       .arg(table));
        // A line looks like "TUmsatzUebersichtFr_gridData|umsatz|UMSATZ|1|-1". The arg() with five
        // strings fills all places in one pass, so a percent sign in a value is not mistaken for a
        // place.
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return rows;
}

// Runs one statement over a connection of its own, so a test can change the file between two
// stores or under an open one. A statement that is refused fails the test with the driver's
// message.
void Run(const QString &path, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "poke");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
}

// The caption is the id in upper case, so an expected row such as umsatz|UMSATZ shows at once if
// the two were mixed up.
void SetColumns(TZOQFGrid &grid, const QStringList &ids)
{
    std::vector<TZoqColumn> cols;
    for (const QString &id : ids)
        cols.push_back({id, id.toUpper()});
    grid.SetColumns(cols);
}

QString Layout(TGridSettingsDM &dm)
{
    QStringList out;
    const TColsDict &layout = *dm.Grids().value(kGrid);
    for (const QString &id : layout.Keys())
        out << QStringLiteral("%1:%2%3")
                        .arg(id)
                        .arg(layout.Value(id).Index)
                        .arg(layout.Value(id).IsVisible ? "" : "-");
    return out.join(u' ');
}

} // namespace

class tst_GridSettingsDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schemaIsAsSpecified();
    void firstOpeningWritesDefaultsOnly();
    void saveReopenAndReset();
    void quotesInNamesRoundTrip();
    void layoutWithColumnMoreOrLessOpens();
    void resetOnFailingDatabaseKeepsLayout();
    void otherGridKindGivesEmptyLayout();
};

void tst_GridSettingsDM::schemaIsAsSpecified()
{
    TempAppFolder home;
    TZOQFGrid grid;
    SetColumns(grid, {"name"});
    {
        TGridSettingsDM dm;
        QVERIFY(!dm.TryInitGrid(kGrid, &grid));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "schema");
    db.setDatabaseName(home.File("zoqvelkora.db"));
    db.open();
    QSqlQuery q(db);
    QStringList sql;
    // SQLite keeps the text of the CREATE TABLE statements, so the comparison is literal: a
    // changed type, case or space inside the brackets fails it. Sorted by name,
    // griddefaultsettings comes before gridsettings.
    q.exec("select sql from sqlite_master where name in ('gridsettings', 'griddefaultsettings') "
           "order by name");
    while (q.next())
        sql << q.value(0).toString();
    // With no inner block to end their lives, the query and the handle are overwritten with empty
    // ones, so that nothing holds the connection when it is removed.
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("schema");
    const QString columns = QStringLiteral(
            "(gridname string not null, id string not null, name string, nr Integer, visible "
            "Boolean, constraint grid primary key (gridname, id))");
    QCOMPARE(sql, QStringList({"CREATE TABLE griddefaultsettings " + columns,
                               "CREATE TABLE gridsettings " + columns}));
}

void tst_GridSettingsDM::firstOpeningWritesDefaultsOnly()
{
    TempAppFolder home;
    TZOQFGrid grid;
    SetColumns(grid, {"name", "umsatz", "rohertrag"});
    TGridSettingsDM dm;
    QCOMPARE(GridSettingsDM, &dm);
    // The same call answers false when this store loads the grid and true once it holds it
    // already.
    QVERIFY(!dm.TryInitGrid(kGrid, &grid));
    QVERIFY(dm.TryInitGrid(kGrid, &grid));
    QCOMPARE(Layout(dm), QStringLiteral("name:0 umsatz:1 rohertrag:2"));
    const QString db = home.File("zoqvelkora.db");
    // A visible column is stored as -1, not 1; a hidden one as 0.
    QCOMPARE(Rows(db, "griddefaultsettings"),
             QStringList({kGrid + "|name|NAME|0|-1", kGrid + "|umsatz|UMSATZ|1|-1",
                          kGrid + "|rohertrag|ROHERTRAG|2|-1"}));
    QVERIFY(Rows(db, "gridsettings").isEmpty());
}

void tst_GridSettingsDM::saveReopenAndReset()
{
    TempAppFolder home;
    const QString db = home.File("zoqvelkora.db");
    TZOQFGrid grid;
    SetColumns(grid, {"name", "umsatz", "db"});
    {
        TGridSettingsDM dm;
        dm.TryInitGrid(kGrid, &grid);
        // The reference leads to the store's own dictionary, so the edits below are what
        // SaveGridSettings writes.
        TColsDict &layout = *dm.Grids()[kGrid];
        layout.AddOrSetValue("db", TCols::Create(0, "DB", false));
        layout.AddOrSetValue("name", TCols::Create(2, "NAME", true));
        dm.SaveGridSettings(kGrid, false);
        // Resetting a grid this run never loaded does nothing.
        dm.ResetGridSettings(QStringLiteral("TAndererFr_grid"));
    }
    QCOMPARE(Rows(db, "gridsettings"),
             QStringList({kGrid + "|db|DB|0|0", kGrid + "|umsatz|UMSATZ|1|-1",
                          kGrid + "|name|NAME|2|-1"}));
    // The next run reads the user's layout and leaves the defaults alone.
    Run(db, "update griddefaultsettings set name = 'alt' where id = 'umsatz'");
    {
        TGridSettingsDM dm;
        QVERIFY(!dm.TryInitGrid(kGrid, &grid));
        QCOMPARE(Layout(dm), QStringLiteral("name:2 umsatz:1 db:0-"));
        QVERIFY(Rows(db, "griddefaultsettings").contains(kGrid + "|umsatz|alt|1|-1"));
        // The 'alt' written above shows where a reset gets its data: the grid still says UMSATZ,
        // so that name can only come from griddefaultsettings. Position and visibility return as
        // well: db goes from 0 and hidden to 2 and shown.
        dm.ResetGridSettings(kGrid);
        QCOMPARE(Layout(dm), QStringLiteral("name:0 umsatz:1 db:2"));
        QCOMPARE(dm.Grids().value(kGrid)->Value("umsatz").Name, QStringLiteral("alt"));
    }
    // The reset reaches the file too, so a later run starts from the defaults.
    QCOMPARE(Rows(db, "gridsettings"),
             QStringList({kGrid + "|name|NAME|0|-1", kGrid + "|umsatz|alt|1|-1",
                          kGrid + "|db|DB|2|-1"}));
}

void tst_GridSettingsDM::quotesInNamesRoundTrip()
{
    TempAppFolder home;
    // Pasted into a statement as it is, this name would end its string literal and drop the table.
    // It has to come back as plain text, with the one saved row still there.
    const QString name = QStringLiteral("TKundeFr_grid'); drop table gridsettings; --");
    TZOQFGrid grid;
    grid.SetColumns({{"kunde'id", "Kunde's"}});
    {
        TGridSettingsDM dm;
        dm.TryInitGrid(name, &grid);
        dm.SaveGridSettings(name, false);
    }
    TGridSettingsDM dm;
    QVERIFY(!dm.TryInitGrid(name, &grid));
    QCOMPARE(dm.Grids().value(name)->Value("kunde'id").Name, QStringLiteral("Kunde's"));
    QCOMPARE(Rows(home.File("zoqvelkora.db"), "gridsettings").size(), 1);
}

// A screen whose form gained a column and lost another since the layout was stored opens with
// the stored order kept, the lost column dropped and the new one shown at the end.
void tst_GridSettingsDM::layoutWithColumnMoreOrLessOpens()
{
    TempAppFolder home;
    TZOQFGrid grid;
    SetColumns(grid, {"a", "b", "c"});
    {
        TGridSettingsDM dm;
        dm.TryInitGrid(kGrid, &grid);
        TColsDict &layout = *dm.Grids()[kGrid];
        layout.AddOrSetValue("a", TCols::Create(2, "A", true));
        layout.AddOrSetValue("b", TCols::Create(1, "B", false));
        layout.AddOrSetValue("c", TCols::Create(0, "C", true));
        dm.SaveGridSettings(kGrid, false);
    }
    // Stored are c at 0, b at 1 and a at 2. Without b the others close up to c 0 and a 1, and the
    // new d follows at 2.
    SetColumns(grid, {"a", "c", "d"});
    {
        TGridSettingsDM dm;
        dm.TryInitGrid(kGrid, &grid);
        QCOMPARE(Layout(dm), QStringLiteral("a:1 c:0 d:2"));
    }
    // The second run never called SaveGridSettings, yet the rows carry the new numbers: opening
    // the grid writes the adjusted layout back.
    const QStringList rows = Rows(home.File("zoqvelkora.db"), "gridsettings");
    QVERIFY(rows.contains(kGrid + "|d|D|2|-1"));
    QVERIFY(rows.contains(kGrid + "|a|A|1|-1"));
}

void tst_GridSettingsDM::resetOnFailingDatabaseKeepsLayout()
{
    TempAppFolder home;
    TZOQFGrid grid;
    SetColumns(grid, {"a", "b"});
    TGridSettingsDM dm;
    dm.TryInitGrid(kGrid, &grid);
    // Hiding b makes the layout differ from the defaults; otherwise a reset that got halfway
    // before failing would go unnoticed.
    dm.Grids()[kGrid]->AddOrSetValue("b", TCols::Create(1, "B", false));
    Run(home.File("zoqvelkora.db"), "drop table griddefaultsettings");
    QVERIFY_THROWS_EXCEPTION(Exception, dm.ResetGridSettings(kGrid));
    QCOMPARE(Layout(dm), QStringLiteral("a:0 b:1-"));
}

void tst_GridSettingsDM::otherGridKindGivesEmptyLayout()
{
    TempAppFolder home;
    TMGrid grid;
    grid.AddColumn("x", "X");
    TGridSettingsDM dm;
    QVERIFY(!dm.TryInitGrid(kGrid, &grid));
    // The TMGrid still gets an entry in Grids(), so a lookup finds a dictionary, only one without
    // columns, and no defaults are stored for it.
    QCOMPARE(dm.Grids().value(kGrid)->Count(), 0);
    QVERIFY(Rows(home.File("zoqvelkora.db"), "griddefaultsettings").isEmpty());
}

VELKORA_TEST_MAIN(tst_GridSettingsDM)
#include "tst_GridSettingsDM.moc"
