// A document's 500 positions and a customer's open items, the real screens offscreen against the
// loopback reference server on its sample data. Reported (median and p95): the positions from
// Init to the grid painted with the done icons of its three kinds, and the open items from the
// documents' sub-tab shown to their first page painted.

#include "CustomersWorld.h"
#include "TempAppFolder.h"

#include "app/customers/BelegPosFr.h"
#include "app/customers/KundenOPFr.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/components/Grids.h"
#include "support/RefServer.h"

#include <QTabBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// The sample's order of customer 20003 with 500 positions, done icons of three indices.
constexpr int kBeleg = 900601;
constexpr int kPositionen = 500;
constexpr int kKunde = 20003;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

struct TWorld
{
    TempAppFolder home;
    TGridSettingsDM grids;
    TRefServer server;
    TKundSettingsDM kund;
    CustomersWorld world{server};
};

void BM_PositionenMitIcons(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto *list = qobject_cast<TBelegPosListFr *>(TServicesFr::Host().Open<IBelegPosListFrame>(
                kBelegPosListFrame, [](IBelegPosListFrame &l) { l.Init(kBeleg); }));
        if (!list) {
            state.SkipWithError("the positions did not open");
            break;
        }
        // Every row, and the first three rows' icons, one of each index.
        const bool arrived = QTest::qWaitFor(
                [list] {
                    if (list->VirtualTable1.RecordCount() < kPositionen)
                        return false;
                    for (int row = 0; row < 3; ++row)
                        if (!list->DoneIcon(row))
                            return false;
                    return true;
                },
                60000);
        if (!arrived) {
            state.SkipWithError("the positions or their icons did not arrive");
            break;
        }
        list->gridData->viewport()->repaint();
        times.push_back(Ms(Clock::now() - start));
        w.world.Idle();
        w.world.shell->form->CloseFree();
        w.world.Release();
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_PositionenMitIcons)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OffenePostenErsteSeite(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        TKundenDetailFr *record = w.world.OpenRecord(
                [](IKundenDetailScreen &r) { r.Init(kKunde, KundenDetailRules::tiBelege); });
        w.world.Idle();
        state.ResumeTiming();
        if (!record) {
            state.SkipWithError("the record did not open");
            break;
        }
        const auto start = Clock::now();
        record->tcBelege->setCurrentIndex(2);
        auto *items = record->tabs[KundenDetailRules::tiBelege]->findChild<TKundenOPFr *>();
        if (!items
            || !QTest::qWaitFor([items] { return items->VirtualTable1.RecordCount() >= 100; },
                                60000)) {
            state.SkipWithError("the open items did not arrive");
            break;
        }
        items->gridData->viewport()->repaint();
        times.push_back(Ms(Clock::now() - start));
        w.world.Idle();
        w.world.shell->form->CloseFree();
        w.world.Release();
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_OffenePostenErsteSeite)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv, [] {
        RegisterCustomersScreens();
        RegisterShellScreens();
        return true;
    });
}
