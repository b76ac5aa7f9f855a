// The card-index position list over 200,000 generated sales positions (two years) on the
// loopback reference server, offscreen, through the farm. Reported: Init to the first page
// painted (median and p95), and, drawing the last row down to page 20, the GUI work of each page
// (rows into the table, columns sized, list items appended, one paint): page 1, page 20, their
// ratio and the longest. The reference server runs in the benchmark's process.

#include "ShellWorld.h"

#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/kartei/KarteiPositionFr.h"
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

// The list with a stopwatch on each page's GUI work, paint included.
class TTimedList : public TKarteiPositionFr
{
public:
    using TKarteiPositionFr::TKarteiPositionFr;
    std::vector<double> pages;

protected:
    void ProcessResult(MemTable &ds) override
    {
        const auto start = Clock::now();
        TKarteiPositionFr::ProcessResult(ds);
        gridData->viewport()->repaint();
        pages.push_back(Ms(Clock::now() - start));
    }
};

// The logged-in shell on the generated store, the card-index period two years up to the
// card-index sample day.
struct TWorld
{
    TRefServer server{TRefServer::Options{.database = gDatabase}};
    TKundSettingsDM kund;
    ShellWorld world{server};
    TWorld()
    {
        world.form->resize(1024, 768);
        world.form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        kund.FPeriod.SetPeriod(QDateTime(QDate(2024, 2, 3), QTime()),
                               QDateTime(QDate(2026, 2, 1), QTime()));
    }

    TTimedList *List()
    {
        auto *list = new TTimedList;
        world.form->ShowFrame(list);
        return list;
    }
};

void BM_KarteiFirstPage(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    for (auto _ : state) {
        TTimedList *list = w.List();
        const auto start = Clock::now();
        list->Init();
        if (!QTest::qWaitFor([&] { return !list->pages.empty(); }, 60000)) {
            state.SkipWithError("no page arrived");
            break;
        }
        times.push_back(Ms(Clock::now() - start));
        w.world.Idle();
        w.world.form->CloseFree();
        w.world.Release();
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_KarteiFirstPage)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KarteiPage20(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        TTimedList *list = w.List();
        list->Init();
        if (!QTest::qWaitFor([&] { return list->pages.size() == 1; }, 60000)) {
            state.SkipWithError("the first page did not arrive");
            return;
        }
        while (list->pages.size() < 20 && !list->gridData->GetAllLoaded()) {
            const size_t before = list->pages.size();
            list->gridData->scrollToBottom();
            list->gridData->viewport()->repaint();
            if (!QTest::qWaitFor([&] { return list->pages.size() > before; }, 60000))
                break;
        }
        state.counters["pages"] = double(list->pages.size());
        state.counters["rows"] = list->VirtualTable1.RecordCount();
        state.counters["gui_page1_ms"] = list->pages.front();
        state.counters["gui_last_page_ms"] = list->pages.back();
        state.counters["last_to_first"] = list->pages.back() / list->pages.front();
        state.counters["gui_max_ms"] = *std::max_element(list->pages.begin(), list->pages.end());
        w.world.Idle();
    }
}
BENCHMARK(BM_KarteiPage20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    gDatabase = dir.filePath(QStringLiteral("bench.db"));
    return OffscreenBench::Run(argc, argv, [] {
        if (!ServedBench::GenerateSales(gDatabase, kSales))
            return false;
        RegisterShellScreens();
        return true;
    });
}
