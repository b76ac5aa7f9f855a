// Replenishment on the real screen, offscreen on the logged-in shell against the loopback
// reference server: 100 orders worked one after the other; for each the time from the target's
// Enter to the next order shown (the booking, the next order's fetch and its layout). Reported:
// median and p95 (aim: 150 ms at p95).
//
// The orders (one piece each of container BH-1010 on A-01-01 to the picking place K-01-01) are
// written into the server's database beside the server before the screens start; the device
// logs in with vehicle FZ-01.

#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikFr.h"
#include "bench/api/BenchTimes.h"
#include "shared/BaseDSShared.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QLabel>
#include <QLineEdit>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOrders = 100;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool MakeOrders(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(db, QStringLiteral("UPDATE lagerbestand SET menge = 1000 WHERE "
                                                "lagerbehaelternr = 1010"))
           && ChangeFromOutside(
                   db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) "
                                      "INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, "
                                      "arbplz, lagerbehaelternr, von_platz, artnr, menge, "
                                      "ziel_platz) SELECT 1, 0, NULL, 1010, 30, 200001, 1, 10 "
                                      "FROM n")
                               .arg(kOrders));
}

// Enter in the input edit, then the ticks until the condition holds; the time in between.
template<class Condition>
double Timed(LogisticsWorld &world, QLineEdit *edit, const QString &text, Condition shown)
{
    edit->setText(text);
    const auto t0 = Clock::now();
    QMetaObject::invokeMethod(edit, "returnPressed");
    world.Tick();
    QTest::qWaitFor(shown, 10000);
    const double ms = Ms(Clock::now() - t0);
    world.Idle();
    return ms;
}

void BM_Replenishment(benchmark::State &state)
{
    TRefServer server;
    if (!MakeOrders(server)) {
        state.SkipWithError("orders not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    const auto areas = TIntegerArray::CreateFrom({1, 3, 4});
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(1, areas.get());
    world.form->resize(400, 720);
    auto *screen = world.Open<TLogistikFr>(QStringLiteral("TLogistikFr"), [](TLogistikFr &s) {
        s.Init(TUmlType::nachschube, QString());
    });
    world.Idle();
    std::vector<double> next;
    for (auto _ : state) {
        for (int i = 0; i < kOrders - 1; ++i) {
            const TSessionValue order = world.session.LagerPlatzUmlagerungNr;
            Timed(world, screen->EInput, QStringLiteral("BH-1010"),
                  [&] { return screen->BehaelterBestaetigt(); });
            next.push_back(Timed(world, screen->EInput, QStringLiteral("LP-K01"), [&] {
                return world.session.HasLagerplatzUmlagerungNr()
                       && world.session.LagerPlatzUmlagerungNr != order
                       && !screen->BehaelterBestaetigt();
            }));
            if (world.session.LagerPlatzUmlagerungNr == order) {
                state.SkipWithError("no next order");
                return;
            }
        }
        state.SetIterationTime(Percentile(next, 50) / 1000.0);
    }
    ReportTimes(state, next, 95, "next_order_");
}

} // namespace

BENCHMARK(BM_Replenishment)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
