// Goods issue on a pick-up document of 300 lines, offscreen on the logged-in shell against the
// loopback reference server: the time from the document number's Enter to the list painted, and
// for each of 300 EAN scans of the check the time from Enter to the grid painted again. Reported:
// median and p95 of each (aims: 250 ms for the document, 60 ms per scan).
//
// The document (960001, a number no sample document uses; articles 100001 to 100300 for pick-up,
// one piece each) is written into the server's database beside the server before the screens
// start.

#include "LogisticsWorld.h"

#include "app/logistics/WarenAusgabeAMPruefungFr.h"
#include "app/logistics/WarenAusgabeFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRechnr = 960001;
constexpr int kDocumentLoads = 20;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool MakeDocument(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(db,
                             QStringLiteral("INSERT INTO belege (rechnr, art, rechnr2, redatzeit, "
                                            "anl_dat, filiale, lager, firma, vnr, kundnr, summe, "
                                            "netto, rohertrag, ek) VALUES (%1, 5, 'WA-%1', 46000, "
                                            "46000, 1, 1, 1, 1, 20449, 0, 0, 0, 0)")
                                     .arg(kRechnr))
           && ChangeFromOutside(
                   db, QStringLiteral("INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, "
                                      "text, menge, lieferart, liefertyp, filiale, lager) "
                                      "SELECT %1, artnr - 100000, artnr - 100000, artnr, artbez, "
                                      "1, 1, 1, 1, 1 FROM artikel WHERE artnr BETWEEN 100001 "
                                      "AND 100300")
                               .arg(kRechnr));
}

TWarenAusgabeFr *OpenScreen(LogisticsWorld &world)
{
    world.form->resize(1024, 768);
    auto *screen = world.Open<TWarenAusgabeFr>(kWarenAusgabeScreen.ClassName(),
                                               [](TWarenAusgabeFr &s) { s.Init(); });
    world.Idle();
    return screen;
}

void BM_DocumentShown(benchmark::State &state)
{
    TRefServer server;
    if (!MakeDocument(server)) {
        state.SkipWithError("document not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TWarenAusgabeFr *screen = OpenScreen(world);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kDocumentLoads; ++i) {
            const auto t0 = Clock::now();
            world.Enter(screen->edtInput, QString::number(kRechnr));
            screen->lvArtikels->viewport()->repaint();
            const auto t1 = Clock::now();
            if (screen->lvArtikels->ItemCount() != 300) {
                state.SkipWithError("document not shown");
                return;
            }
            ms.push_back(Ms(t1 - t0));
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

void BM_EanScans(benchmark::State &state)
{
    TRefServer server;
    if (!MakeDocument(server)) {
        state.SkipWithError("document not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TWarenAusgabeFr *screen = OpenScreen(world);
    world.Enter(screen->edtInput, QString::number(kRechnr));
    QStringList eans;
    for (int rec = 1; rec <= screen->vtArtikel.RecordCount(); ++rec) {
        screen->vtArtikel.SetRecNo(rec);
        eans << screen->vtArtikel.FieldByName(QStringLiteral("ean")).AsString();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto *check = world.Open<TWarenAusgabeAMPruefungFr>(
                QStringLiteral("TWarenAusgabeAMPruefungFr"),
                [screen](TWarenAusgabeAMPruefungFr &c) { c.Init(screen->vtArtikel); });
        for (const QString &ean : eans) {
            const auto t0 = Clock::now();
            world.Enter(check->edtEAN, ean);
            check->Grid->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

} // namespace

BENCHMARK(BM_DocumentShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_EanScans)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
