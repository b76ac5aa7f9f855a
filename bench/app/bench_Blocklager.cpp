// Block storage on the real screen, offscreen on the logged-in shell against the loopback
// reference server, with 300 articles on the vehicle: 100 unloads of one ticked article (one
// piece each onto Block 2); for each the time from "OK" to the vehicle list loaded again.
// Reported: median and p95 (aim: 200 ms at p95).
//
// The load (100 pieces of each of 300 articles in FZ-02's container) is written into the
// server's database beside the server before the screens start.

#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/UmlagerungBlocklagerFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QLineEdit>
#include <QPushButton>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// LoadVehicle adds only kArticles - 2 = 298 articles, while the start check and each wait compare
// the list with the full 300, so two articles must already be on vehicle 2 in the server's
// database.
constexpr int kArticles = 300;
constexpr int kUnloads = 100;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Both inserts run the same subselect, so their order matters: it leaves out articles already in
// fahrzeug_ladung, and inserting there first would make the stock insert pick different articles.
// Filling lagerbestand first leaves the choice unchanged, and each article gets 100 pieces in both
// tables. If the first insert fails, the second is not tried.
bool LoadVehicle(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    const QString articles = QStringLiteral("SELECT artnr FROM artikel WHERE artnr NOT IN (SELECT "
                                            "artnr FROM fahrzeug_ladung WHERE fahrzeugnr = 2) "
                                            "ORDER BY artnr LIMIT %1")
                                     .arg(kArticles - 2);
    return ChangeFromOutside(db, QStringLiteral("INSERT INTO lagerbestand (lagerbehaelternr, "
                                                "lagerplatznr, artnr, sernr, menge, standort) "
                                                "SELECT 3002, NULL, artnr, '', 100, NULL FROM (%1)")
                                         .arg(articles))
           && ChangeFromOutside(db, QStringLiteral("INSERT INTO fahrzeug_ladung (fahrzeugnr, "
                                                   "artnr, vonlp, menge) SELECT 2, artnr, 21, 100 "
                                                   "FROM (%1)")
                                            .arg(articles));
}

void BM_BlockUnload(benchmark::State &state)
{
    TRefServer server;
    if (!LoadVehicle(server)) {
        state.SkipWithError("vehicle not loaded");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    const auto areas = TIntegerArray::CreateFrom({2, 3, 4});
    ClientModule2->GetLogistikMethodsDMClient()->LagerfahrzeugeAnmelden(2, areas.get());
    world.form->resize(400, 720);
    auto *screen
            = world.Open<TUmlagerungBlocklagerFr>(QStringLiteral("TUmlagerungBlocklagerFr"),
                                                  [](TUmlagerungBlocklagerFr &s) { s.Init(); });
    // Runs a fixed four rounds, so that work set off by one round can be handled in the next. It
    // waits for no particular result, which is why the list is checked after it.
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            world.Tick();
            world.Idle();
        }
    };
    settle();
    // The loop reads rows up to 299 without a bounds check of its own, so a shorter list has to
    // end the run here.
    if (screen->LoadedArtikel().size() != size_t(kArticles)) {
        state.SkipWithError("the vehicle list is not the load");
        return;
    }
    screen->EinClick();
    settle();
    world.Enter(screen->ELagerplatz, QStringLiteral("GS-BL02"));
    settle();
    std::vector<double> unload;
    for (auto _ : state) {
        for (int i = 0; i < kUnloads; ++i) {
            // Steps of 7 spread the unloads over the list: i = 42 gives row 294 and i = 43 gives
            // 301 % 300 = 1. As 7 and 300 share no factor, the 100 rows all differ and no row is
            // unloaded twice.
            const int row = (i * 7) % kArticles;
            const double before = screen->LoadedArtikel()[size_t(row)].bestand;
            screen->lvLoadedArtikels->setCurrentIndex(
                    screen->lvLoadedArtikels->model()->index(row, 0));
            screen->SetTicked(row, true);
            screen->ProcessMenge(1);
            const auto t0 = Clock::now();
            screen->btnOK->click();
            const bool arrived = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        // The size is tested before the row is read, since the row may not exist
                        // while the list reloads. Less stock in the same row counts as arrival,
                        // which relies on the reload keeping the order of the articles.
                        return !screen->Transferring()
                               && screen->LoadedArtikel().size() == size_t(kArticles)
                               && screen->LoadedArtikel()[size_t(row)].bestand < before;
                    },
                    10000);
            unload.push_back(Ms(Clock::now() - t0));
            world.Idle();
            if (!arrived || screen->LoadedArtikel().size() != size_t(kArticles)
                || screen->LoadedArtikel()[size_t(row)].bestand >= before) {
                state.SkipWithError("the unload did not arrive");
                return;
            }
        }
        // The benchmark library expects seconds, so a median of 80 ms is passed as 0.08. This is
        // the time of one unload, not of the hundred in the iteration.
        state.SetIterationTime(Percentile(unload, 50) / 1000.0);
    }
    ReportTimes(state, unload, 95, "unload_");
}

} // namespace

BENCHMARK(BM_BlockUnload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
