// A picking confirmation (KommissionBestaetige) to the next travel command, through the proxy
// to the loopback reference server, on a generated warehouse of 20,000 picking places and
// 50,000 open single-position orders over the catalogue's articles. Reports median and 99th
// percentile per step in milliseconds.

#include "api/ClientModule2.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TRefServer *gServer = nullptr;

// Places are numbered 100000 to 119999 and orders 900000 to 949999, each as base plus counter, so
// later statements can find the generated rows by their number alone.
constexpr int kPlaces = 20000;
constexpr int kPositions = 50000;

// Ends the process on a failed statement, so no benchmark runs on a half-built warehouse.
void Exec(QSqlQuery &q, const char *sql)
{
    if (!q.exec(QLatin1String(sql)))
        qFatal("%s: %s", sql, qPrintable(q.lastError().text()));
}

// Adds the generated places, their stock and the open orders to the server's database (the
// server is idle meanwhile; SQLite's locking keeps the two processes apart).
void GenerateWarehouse(const QString &file)
{
    {
        // The inner block ends the lives of db and q before removeDatabase below; Qt warns that a
        // connection is still in use when either outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "gen");
        db.setDatabaseName(file);
        // Waits up to 30 seconds for a lock the server may hold instead of failing at once; the
        // option takes effect only when set before open().
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            qFatal("database not writable");
        QSqlQuery q(db);
        // One transaction around all inserts: SQLite would otherwise commit each statement by
        // itself, and the server could read places without stock or orders without positions.
        Exec(q, "BEGIN");
        // Numbers the articles 0, 1, 2 and so on without gaps, so that a remainder picks one
        // directly even where artnr has gaps. The table is temporary and goes with this
        // connection.
        Exec(q, "CREATE TEMP TABLE arts AS SELECT row_number() OVER (ORDER BY artnr) - 1 AS i, "
                "artnr FROM artikel");
        // n counts from 0 to kPlaces - 1. Articles are dealt out in turn and start over when they
        // run out: with 300 articles, place 100300 gets the same one as place 100000.
        q.prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                "INSERT INTO lagerplaetze (lagerplatznr, barcode, barcodegegenscan, bez, platzart, "
                "lagerbereichnr, wegfolge, lagermassnr, kommartnr, mindestbestand) "
                "SELECT 100000 + i, 'GP-' || i, 'GG-' || i, 'G-' || i, 0, 3, 1000 + i, 3, "
                "(SELECT artnr FROM arts WHERE arts.i = n.i % (SELECT count(*) FROM arts)), 0 "
                "FROM n"));
        q.addBindValue(kPlaces);
        if (!q.exec())
            qFatal("places: %s", qPrintable(q.lastError().text()));
        // Stock follows the places just inserted, 1000 pieces of each place's own article; the
        // lower bound leaves out places with smaller numbers.
        Exec(q, "INSERT INTO lagerbestand (lagerplatznr, standort, artnr, menge) "
                "SELECT lagerplatznr, lagerplatznr, kommartnr, 1000 FROM lagerplaetze "
                "WHERE lagerplatznr >= 100000");
        // Single-position orders: one order per position.
        q.prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                "INSERT INTO kommbelege (belegnr, empfaenger, filiale) "
                "SELECT 900000 + n.i, 'Kunde ' || n.i, 1 FROM n"));
        q.addBindValue(kPositions);
        if (!q.exec())
            qFatal("orders: %s", qPrintable(q.lastError().text()));
        // Uses the same counter range as the orders, so order 900000 + i gets exactly one
        // position. The factor 7919 scatters neighbouring orders over the articles: with 300
        // articles, orders 0, 1 and 2 ask for articles 0, 119 and 238. Priorities cycle through 1,
        // 2 and 3.
        q.prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                "INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, filiale, prioritaet) "
                "SELECT 3, 900000 + n.i, 1, (SELECT artnr FROM arts WHERE arts.i = "
                "(n.i * 7919) % (SELECT count(*) FROM arts)), 1, 1, 1 + n.i % 3 FROM n"));
        q.addBindValue(kPositions);
        if (!q.exec())
            qFatal("positions: %s", qPrintable(q.lastError().text()));
        Exec(q, "COMMIT");
    }
    QSqlDatabase::removeDatabase("gen");
}

// Logs on first, then picks the workstation; of the variables handed to SelectArbplatz only arbplz
// is used further.
void LogOn(TClientModule2 &module)
{
    int usernr = 0;
    double auslist = 0;
    module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                          auslist);
    int fil = 0, firma = 0, lager = 0, arbplz = 0, auswahl = 0;
    QString filbez, firbez, arbplzbez;
    double ausl = 0;
    module.GetLogonMethodsClient()->SelectArbplatz("SCAN-01", fil, firma, lager, arbplz, filbez,
                                                   firbez, arbplzbez, auswahl, false, ausl,
                                                   QString());
    module.SetArbPlatzNr(arbplz);
}

void BM_KommissionBestaetige(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    LogOn(module);
    TLogistikMethodsDMClient *lg = module.GetLogistikMethodsDMClient();
    auto none = TIntegerArray::CreateFrom({});
    // The first travel command is fetched before the loop and is not timed; from then on each
    // confirmation's answer is the input of the next pass, so the calls form one chain.
    auto step = lg->ContinueInKommissionierung(3, QString(), none.get(), none.get(), -1, -1,
                                               none.get(), false);
    std::vector<double> ms;
    for (auto _ : state) {
        // Place and barcode are copied out before step is overwritten, and before the clock
        // starts.
        TNullableInteger latest(step->FieldByName("lagerplatznr").AsInteger());
        const QString ean = step->FieldByName("ean").AsString();
        const auto t0 = std::chrono::steady_clock::now();
        step = lg->KommissionBestaetige(ean, none.get(), -1, -1, none.get(), &latest);
        ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
        // SkipWithError does not leave the loop by itself; the break keeps the next pass from
        // reading fields of an answer without its single row.
        if (step->RecordCount() != 1) {
            state.SkipWithError("the run ran out of travel commands");
            break;
        }
    }
    ReportTimes(state, ms);
}
// A fixed count, because each pass moves the picking run forward. With 500 times the 99th
// percentile is the 496th smallest, so four slower calls lie above it.
BENCHMARK(BM_KommissionBestaetige)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace

// The warehouse must be complete before the benchmarks run. gServer points at a local object,
// valid until main returns.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    GenerateWarehouse(server.DatabaseFile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
