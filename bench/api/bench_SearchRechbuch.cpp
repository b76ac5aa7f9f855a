// The document hub's search (SearchRechbuch) through the proxy to the loopback reference server,
// over 200,000 generated sales documents of the last year beside the sample's: pages 1 and 500
// of 100 rows in the hub's default order (newest first), all kinds, both paid states, the
// 360 days up to today. Reports median and 99th percentile per page in milliseconds.

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QCoreApplication>
#include <QDate>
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

constexpr int kDocuments = 200000;

// Adds the documents to the server's database (the server is idle meanwhile; SQLite's locking
// keeps the two processes apart): invoices, orders and quotes of the search's customers, spread
// over the last 360 days, in three branches and three channels.
void GenerateDocuments(const QString &file)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "gen");
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            qFatal("database not writable");
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, "
                "firma, vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, erledigt) "
                "SELECT 2000000 + i, 1 + i % 3, 'G-' || i, ? - (i % 360) - (i % 7) / 10.0, "
                "? - (i % 360), 1 + i % 3, 1, 1, 1 + i % 40, 20001 + i % 450, 1 + i % 3, "
                "round(10 + (i * 37) % 5000, 2), round((10 + (i * 37) % 5000) / 1.19, 2), 0, 0, "
                "i % 3 = 0, i % 3 = 0 FROM n"));
        const double today = DayNumber::FromDate(QDate::currentDate(), QTime(12, 0));
        q.addBindValue(kDocuments);
        q.addBindValue(today);
        q.addBindValue(today);
        if (!q.exec())
            qFatal("documents: %s", qPrintable(q.lastError().text()));
        if (!q.exec(QStringLiteral("ANALYZE")))
            qFatal("analyze: %s", qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("gen");
}

void BM_SearchRechbuch(benchmark::State &state)
{
    TClientModule2 module;
    module.InitConnection(gServer->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    module.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                          auslist);
    TSearchRechbuchMethodsDMClient *r = module.GetSearchRechbuchMethodsDMClient();
    const double bis = DayNumber::FromDate(QDate::currentDate().addDays(1), QTime(0, 0));
    const int page = int(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        bool more = false;
        const auto t0 = std::chrono::steady_clock::now();
        const auto rows = r->SearchRechbuch(false, nullptr, 0, nullptr, nullptr, nullptr, "", "",
                                            bis - 360, bis, nullptr, 100, page, more);
        ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
        if (rows->RecordCount() != 100) {
            state.SkipWithError("a page came back short");
            break;
        }
    }
    ReportTimes(state, ms);
}
BENCHMARK(BM_SearchRechbuch)->Arg(1)->Arg(500)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    GenerateDocuments(server.DatabaseFile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
