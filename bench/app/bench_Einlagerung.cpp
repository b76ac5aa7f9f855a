// Put-away on the real screen, offscreen on the logged-in shell against the loopback reference
// server: for each of 200 containers at goods receipt the time from the container's Enter to the
// proposed target shown, and from the target's Enter to "erfolgreich" shown. Reported: median and
// p95 of each (aim: 120 ms at p95) and the requests per scan (the step and the two counters).
//
// The containers (BZ-0001 to BZ-0200, one piece each on the goods-receipt place) and as many free
// Euro places in area 1 are written into the server's database beside the server before the
// screens start; the device logs in with vehicle FZ-01.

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
constexpr int kContainers = 200;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool MakeWarehouse(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    const QString numbers
            = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < %1) ")
                      .arg(kContainers);
    return ChangeFromOutside(
                   db, numbers
                               + QStringLiteral(
                                       "INSERT INTO lagerplaetze (lagerplatznr, barcode, "
                                       "barcodegegenscan, bez, platzart, lagerbereichnr, wegfolge, "
                                       "lagermassnr) SELECT 10000 + i, printf('LP-Z%04d', i), "
                                       "printf('GS-Z%04d', i), printf('Z-%04d', i), 0, 1, "
                                       "10000 + i, 1 FROM n"))
           && ChangeFromOutside(
                   db, numbers
                               + QStringLiteral(
                                       "INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, "
                                       "lagerplatznr, lagermassnr) SELECT 50000 + i, "
                                       "printf('BZ-%04d', i), 1, 1 FROM n"))
           && ChangeFromOutside(
                   db, numbers
                               + QStringLiteral("INSERT INTO lagerbestand (lagerbehaelternr, "
                                                "artnr, menge, standort) SELECT 50000 + i, 200005, "
                                                "1, 1 FROM n"));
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

void BM_PutAway(benchmark::State &state)
{
    TRefServer server;
    if (!MakeWarehouse(server)) {
        state.SkipWithError("warehouse not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    const auto areas = TIntegerArray::CreateFrom({1, 3, 4});
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(1, areas.get());
    world.form->resize(400, 720);
    auto *screen = world.Open<TLogistikFr>(QStringLiteral("TLogistikFr"), [](TLogistikFr &s) {
        s.Init(TUmlType::einlagerung, QString());
    });
    world.Idle();
    std::vector<double> proposed;
    std::vector<double> booked;
    std::vector<double> requests;
    for (auto _ : state) {
        for (int i = 1; i <= kContainers; ++i) {
            server.ClearLog();
            proposed.push_back(Timed(world, screen->EInput,
                                     QStringLiteral("BZ-%1").arg(i, 4, 10, QLatin1Char('0')),
                                     [&] { return world.session.HasZielPlatz(); }));
            requests.push_back(double(server.Log().size()));
            const QString target = ClientModule2->GetLogistikMethodsDMClient()->PlatzBarcode(
                    TLogistikSettingsDM::AsInt(world.session.ZielPlatzNr));
            booked.push_back(Timed(world, screen->EInput, target, [&] {
                return screen->StatusPage() == TLogistikFr::tiOKMessage;
            }));
            if (screen->StatusPage() != TLogistikFr::tiOKMessage) {
                state.SkipWithError("container not put away");
                return;
            }
        }
        state.SetIterationTime(Percentile(proposed, 50) / 1000.0);
    }
    ReportTimes(state, proposed, 95, "proposed_");
    ReportTimes(state, booked, 95, "booked_");
    state.counters["requests_per_scan"] = Percentile(requests, 50);
}

} // namespace

BENCHMARK(BM_PutAway)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
