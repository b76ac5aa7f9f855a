// The daily turnover overview over 200,000 generated sales positions (two years) on the loopback
// reference server, offscreen, through the farm. Reported (median and p95): opening the
// overview on a day to its grid painted, and a tap on a group to the level below painted. The
// reference server runs in the benchmark's process.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/UmsatzUebersichtFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/components/Grids.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"
#include "ServedBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSales = 200000;
// A Wednesday inside the generated two years whose comparison day a year before is inside too.
const QDate kDay(2025, 6, 11);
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

// The logged-in shell on the generated store with the rights the overview asks for; the grid's
// column settings in a folder of the benchmark's own.
struct TWorld
{
    TempAppFolder home;
    TGridSettingsDM grids;
    TRefServer server{TRefServer::Options{.database = gDatabase}};
    TKundSettingsDM kund;
    ShellWorld world{server};
    TWorld()
    {
        world.form->resize(1024, 768);
        world.form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        world.Grant({QStringLiteral("Tagesuebersicht"), QStringLiteral("TAuswertungMainMenuFr")});
    }

    // Waits for the grid to hold rows, then paints it; false when none arrived.
    static bool Painted(TUmsatzUebersichtFr *screen)
    {
        if (!QTest::qWaitFor([screen] { return screen->VirtualTable1.RecordCount() > 0; }, 60000))
            return false;
        screen->gridData->viewport()->repaint();
        return true;
    }

    // The first group row (one with a key), -1 when there is none.
    static int GroupRow(TUmsatzUebersichtFr *screen)
    {
        MemTable &t = screen->VirtualTable1;
        for (int r = 0; r < t.RecordCount(); ++r) {
            t.SetRecNo(r + 1);
            if (!t.FieldByName(QStringLiteral("keyvalue")).IsNull())
                return r;
        }
        return -1;
    }
};

void BM_UebersichtOpenAndDrill(benchmark::State &state)
{
    TWorld w;
    std::vector<double> opens, drills;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto *screen = qobject_cast<TUmsatzUebersichtFr *>(
                w.world.form->OpenFrame(kUmsatzUebersichtScreen.ClassName()));
        if (!screen) {
            state.SkipWithError("the overview did not open");
            break;
        }
        screen->Init(kDay);
        if (!TWorld::Painted(screen)) {
            state.SkipWithError("no rows arrived");
            break;
        }
        opens.push_back(Ms(Clock::now() - start));

        const int row = TWorld::GroupRow(screen);
        if (row < 0) {
            state.SkipWithError("no group to drill into");
            break;
        }
        const auto drill = Clock::now();
        screen->CellClick(row, 0);
        if (!TWorld::Painted(screen)) {
            state.SkipWithError("the level below did not arrive");
            break;
        }
        drills.push_back(Ms(Clock::now() - drill));

        w.world.Idle();
        w.world.form->CloseFree();
        w.world.Release();
    }
    state.counters["open_median_ms"] = Quantile(opens, 0.5);
    state.counters["open_p95_ms"] = Quantile(opens, 0.95);
    state.counters["drill_median_ms"] = Quantile(drills, 0.5);
    state.counters["drill_p95_ms"] = Quantile(drills, 0.95);
}
BENCHMARK(BM_UebersichtOpenAndDrill)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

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
