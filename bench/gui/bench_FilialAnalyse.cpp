// The branch analysis on a firm of 300 branches (the generated store's second firm, beside the
// sample's three branches) on the loopback reference server, offscreen, through the farm.
// Reported (median and p95): the ranking's answer to the coloured grid painted, and a full
// repaint of the coloured 49-column ranking grid. The reference server runs in the benchmark's
// process.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/FilialAnalyseFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/Grids.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"
#include "ServedBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSales = 50000;
QString gDatabase;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The logged-in shell on the generated store, the branch analysis open on its ranking for June
// 2025 (inside the generated two years, its comparison days too).
struct TWorld
{
    TempAppFolder home;
    TRefServer server{TRefServer::Options{.database = gDatabase}};
    ShellWorld world{server};
    TFilialAnalyseFr *screen = nullptr;

    TWorld()
    {
        world.form->resize(1024, 768);
        world.form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        world.Grant({QStringLiteral("TFilialAnalyseFr")});
        screen = qobject_cast<TFilialAnalyseFr *>(
                world.form->OpenFrame(kFilialAnalyseScreen.ClassName()));
        if (!screen)
            return;
        screen->SetPeriod(QDateTime(QDate(2025, 6, 1), QTime(0, 0)),
                          QDateTime(QDate(2025, 6, 30), QTime(0, 0)));
        screen->Init();
        world.Idle();
        screen->TabControl1->setCurrentIndex(TFilialAnalyseFr::tabRanking);
        world.Idle();
    }
    bool Ready() const { return screen && screen->vtRanking.RecordCount() >= 300; }
};

void BM_RankingAnswerToPainted(benchmark::State &state)
{
    TWorld w;
    if (!w.Ready()) {
        state.SkipWithError("the ranking of 300 branches did not arrive");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.screen->LoadData();
        if (!w.world.Idle()) {
            state.SkipWithError("the ranking did not come back");
            break;
        }
        w.screen->gridRanking->viewport()->repaint();
        times.push_back(Ms(Clock::now() - start));
    }
    state.counters["rows"] = w.screen->vtRanking.RecordCount();
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_RankingAnswerToPainted)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColouredRankingRepaint(benchmark::State &state)
{
    TWorld w;
    if (!w.Ready()) {
        state.SkipWithError("the ranking of 300 branches did not arrive");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.screen->gridRanking->viewport()->repaint();
        times.push_back(Ms(Clock::now() - start));
    }
    state.counters["columns"] = w.screen->gridRanking->ColumnCount();
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_ColouredRankingRepaint)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    gDatabase = dir.filePath(QStringLiteral("bench.db"));
    return OffscreenBench::Run(argc, argv, [] {
        if (!ServedBench::GenerateSales(gDatabase, kSales))
            return false;
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        return true;
    });
}
