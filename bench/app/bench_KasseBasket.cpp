// The till's basket offscreen on the logged-in shell against the loopback reference server over
// a generated catalogue of 1,000,000 articles.
//
// BM_ScanToLine: an EAN typed into the article input with Enter, up to its basket line painted
// (article found, basket recalculated, list repainted), while the basket grows from 0 to 50
// positions; then the sale is cancelled and the next one starts. Aim: p95 at most 100 ms; the
// median and the p95 of the baskets from 40 positions up are reported too.
// BM_ScanBurst: 200 EANs typed back to back, as a scanner empties its buffer; the total up to all
// 200 lines painted, each scan's time from its Enter to its line in the basket (p95), and the
// GUI-thread tasks longer than 50 ms.
//
// The catalogue is made on the first run (a minute or more) in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to a file to keep it between runs (it is made there when missing).

#include "TillWorld.h"

#include "bench/api/BenchCatalogue.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBasket = 50;
constexpr int kSales = 5;
constexpr int kBurst = 200;

QString gCatalogue;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TTimedApplication *App()
{
    return TTimedApplication::Instance();
}

// Main EANs of articles spread over the whole catalogue that go into a basket as they are (no
// insurance offer, no serial numbers, not blocked for sale).
QStringList PlainEans(int count)
{
    QStringList eans;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(gCatalogue);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT ean FROM artikel WHERE artnr % 997 = 7 AND ean <> '' AND "
                                  "wertgarantie = 0 AND sernrrequired = 0 AND NOT verkaufsperre "
                                  "ORDER BY artnr LIMIT %1")
                           .arg(count));
            while (q.next())
                eans << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return eans;
}

// Runs the event loop (and the till's hand-driven ticks) until done() holds; false after 60 s.
bool Until(TillWorld &world, const std::function<bool()> &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        App()->Task([&] { world.Tick(); });
        QCoreApplication::processEvents();
    }
    return true;
}

bool BasketSettled(TSuperkasseFr *till, int rows)
{
    return till->Basket().vtItems.RecordCount() >= rows && till->ScansWaiting() == 0
           && !till->RecalcRunning();
}

void Cancel(TillWorld &world, TSuperkasseFr *till)
{
    till->ActionEventClick(QStringLiteral("ABelegabbruch_2"));
    world.Idle(till);
}

void BM_ScanToLine(benchmark::State &state)
{
    TRefServer server(TRefServer::Options{.database = gCatalogue});
    TillWorld world(server);
    world.form->resize(1024, 768);
    const QStringList eans = PlainEans(kBasket * kSales + 1);
    TSuperkasseFr *till = world.OpenTill();
    if (!till || eans.size() < kBasket * kSales + 1) {
        state.SkipWithError("Kasse oder Artikel fehlen");
        return;
    }
    // A first scan warms the connection and the server's caches.
    world.Type(till, {eans.last()});
    world.Idle(till);
    Cancel(world, till);
    std::vector<double> ms, late;
    for (auto _ : state) {
        for (int sale = 0; sale < kSales; ++sale) {
            for (int n = 0; n <= kBasket - 1; ++n) {
                const QString ean = eans[sale * kBasket + n];
                const auto t0 = Clock::now();
                App()->Task([&] { world.Type(till, {ean}); });
                if (!Until(world, [&] { return BasketSettled(till, n + 1); })) {
                    state.SkipWithError("Zeile kam nicht");
                    return;
                }
                App()->Task([&] { till->lvData->viewport()->repaint(); });
                const double one = Ms(Clock::now() - t0);
                ms.push_back(one);
                if (n >= 40)
                    late.push_back(one);
            }
            Cancel(world, till);
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
    ReportTimes(state, late, 95, "from40_");
    state.counters["scans"] = double(ms.size());
}

void BM_ScanBurst(benchmark::State &state)
{
    TRefServer server(TRefServer::Options{.database = gCatalogue});
    TillWorld world(server);
    world.form->resize(1024, 768);
    const QStringList eans = PlainEans(kBurst + 1);
    TSuperkasseFr *till = world.OpenTill();
    if (!till || eans.size() < kBurst + 1) {
        state.SkipWithError("Kasse oder Artikel fehlen");
        return;
    }
    world.Type(till, {eans.last()});
    world.Idle(till);
    Cancel(world, till);
    std::vector<double> total, perScan;
    int longTasks = 0;
    double longest = 0;
    for (auto _ : state) {
        App()->longTasks = 0;
        App()->longestMs = 0;
        std::vector<Clock::time_point> entered;
        std::vector<double> arrived(kBurst, -1);
        const auto t0 = Clock::now();
        App()->Task([&] {
            for (int i = 0; i < kBurst; ++i) {
                entered.push_back(Clock::now());
                world.Type(till, {eans[i]});
            }
        });
        int seen = 0;
        const bool done = Until(world, [&] {
            const int rows = till->Basket().vtItems.RecordCount();
            for (; seen < std::min(rows, kBurst); ++seen)
                arrived[seen] = Ms(Clock::now() - entered[seen]);
            return BasketSettled(till, kBurst);
        });
        if (!done || till->Basket().vtItems.RecordCount() != kBurst) {
            state.SkipWithError("nicht alle Zeilen");
            return;
        }
        App()->Task([&] { till->lvData->viewport()->repaint(); });
        total.push_back(Ms(Clock::now() - t0));
        perScan.insert(perScan.end(), arrived.begin(), arrived.end());
        longTasks += App()->longTasks;
        longest = std::max(longest, App()->longestMs);
        state.SetIterationTime(total.back() / 1000.0);
        Cancel(world, till);
    }
    state.counters["total_median_ms"] = Percentile(total, 50);
    ReportTimes(state, perScan, 95, "scan_");
    state.counters["tasks_over_50ms"] = longTasks;
    state.counters["longest_task_ms"] = longest;
}

} // namespace

BENCHMARK(BM_ScanToLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ScanBurst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    QTemporaryDir dir;
    gCatalogue = BenchCatalogue(dir);
    if (gCatalogue.isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
