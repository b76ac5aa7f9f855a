// Stock-taking on the real screen, offscreen on the logged-in shell against the loopback
// reference server: a pallet (BH-1040 on A-03-01) counted with 500 scans of one EAN; for each
// the time from Enter to the new quantity shown. Reported: median and p95 (aim: 60 ms at p95),
// and the medians of the first and the last hundred scans, which must not grow with the count.

#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikInventurFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QLabel>
#include <QLineEdit>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// Must stay at 100 or more, because the report cuts the first and the last hundred scans out of
// the list by iterator.
constexpr int kScans = 500;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_InventurScans(benchmark::State &state)
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    const auto areas = TIntegerArray::CreateFrom({1, 3, 4});
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(1, areas.get());
    world.form->resize(400, 720);
    auto *screen = world.Open<TLogistikInventurFr>(QStringLiteral("TLogistikInventurFr"),
                                                   [](TLogistikInventurFr &s) { s.Init(); });
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            world.Tick();
            world.Idle();
        }
    };
    settle();
    // The group is found by its tag, so its position in the list does not matter.
    for (int i = 0; i < screen->lbGroups->ItemCount(); ++i)
        if (screen->lbGroups->Item(i).tag == 10)
            screen->GroupTapped(i);
    screen->ZaehlungTapped(1);
    // Place and pallet are separate input steps, and each is settled before the next because that
    // one acts on what the screen shows by then.
    world.Enter(screen->ELagerplatz, QStringLiteral("LP-A0Y"));
    settle();
    screen->PlaceTapped(0);
    settle();
    world.Enter(screen->EInput, QStringLiteral("BH-1040"));
    settle();
    const QString ean = ServerValue(server, QStringLiteral("SELECT ean FROM artikel WHERE artnr = "
                                                           "200001"))
                                .toString();
    // The EAN state is the end of the navigation above, so this one test stands in for checks
    // after each step. It also stops the run when the article has no EAN to scan.
    if (screen->State() != TLogistikInventurFr::TInputState::ean || ean.isEmpty()) {
        state.SkipWithError("the pallet is not being counted");
        return;
    }
    std::vector<double> scans;
    for (auto _ : state) {
        for (int i = 0; i < kScans; ++i) {
            // The count starts at zero and each scan adds one, so i = 0 waits for "1" and i = 499
            // for "500". A lost scan leaves the text behind and runs into the ten-second limit.
            const QString expected = QString::number(i + 1);
            // Filling the edit lies inside the measured time, and keyClick delivers Return
            // directly, so the screen's own handling of the key counts too.
            const auto t0 = Clock::now();
            screen->EInput->setText(ean);
            QTest::keyClick(screen->EInput, Qt::Key_Return);
            const bool shown = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        return screen->txtMenge->text() == expected;
                    },
                    10000);
            scans.push_back(Ms(Clock::now() - t0));
            if (!shown) {
                state.SkipWithError("the quantity was not shown");
                return;
            }
        }
        state.SetIterationTime(Percentile(scans, 50) / 1000.0);
    }
    ReportTimes(state, scans, 95, "scan_");
    // With 500 scans the two medians cover indexes 0 to 99 and 400 to 499.
    state.counters["first100_median_ms"]
            = Percentile(std::vector<double>(scans.begin(), scans.begin() + 100), 50);
    state.counters["last100_median_ms"]
            = Percentile(std::vector<double>(scans.end() - 100, scans.end()), 50);
}

} // namespace

// One iteration only: a second would wait for "1" again while the pallet's count already stands at
// 500.
BENCHMARK(BM_InventurScans)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
