// Goods receipt offscreen on the logged-in shell against the loopback reference server.
// BM_ReceiptShown: a saved receipt of 300 positions (100 articles on three positions each) from
// "Verwenden" to its list painted; reported median and p95 (aim: p95 500 ms) and the spreading
// passes per load (aim: 1). BM_QuantityChange: one typed quantity from "Menge" to the list painted
// again (its three server calls, post, spreading, list; aim: p95 50 ms). BM_EanScans: 200 EAN scans
// of new articles on an empty receipt, one after the other from Enter to the new position shown
// (aim: p95 200 ms), then 200 more typed back to back, each of which must arrive as its own
// position; the server calls of one chain are reported per scan.
//
// The receipts (650 with the 300 positions, 651 and 652 empty, supplier 70000, branch 1) are
// written into the server's database beside the server before the screen starts.

#include "PurchasingWorld.h"

#include "app/purchasing/WarenEingangFr.h"
#include "app/purchasing/WarenEingangFunc.h"
#include "app/shell/NewLoginF.h"
#include "bench/api/BenchTimes.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "gui/components/ListView.h"
#include "support/OutsideChange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoads = 20;
constexpr int kChanges = 50;
constexpr int kScans = 200;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool MakeReceipts(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(
                   db, QStringLiteral("INSERT INTO wareneingaenge (wenr, kontonr, lfsnr, lsdatum, "
                                      "filiale, lager, usernr, anlage, aenderung, lastusednr) "
                                      "VALUES (650, 70000, 'BENCH-650', 46300, 1, 1, 1, 46300, "
                                      "46300, 1000), (651, 70000, 'BENCH-651', 46300, 1, 1, 1, "
                                      "46300, 46300, 0), (652, 70000, 'BENCH-652', 46300, 1, 1, "
                                      "1, 46300, 46300, 0)"))
           && ChangeFromOutside(
                   db, QStringLiteral("INSERT INTO we_positionen (wenr, nr, artnr, menge) "
                                      "SELECT 650, (a.artnr - 100000) * 3 + k.n, a.artnr, k.n "
                                      "FROM (SELECT artnr FROM artikel WHERE artnr BETWEEN "
                                      "100001 AND 100300 AND sernrrequired = 0 ORDER BY artnr "
                                      "LIMIT 100) a, (SELECT 1 AS n UNION ALL SELECT 2 UNION "
                                      "ALL SELECT 3) k"));
}

// Waits for the screen's works as the world's Idle does, but looks again within a millisecond of
// each event: Idle looks through QTest::qWaitFor, which sleeps 10 ms between looks, and a
// quantity change runs three server calls one after the other, so those sleeps, not the
// screen, made up most of the measured time.
bool Settle(PurchasingWorld &world)
{
    QTimer wake;
    wake.start(1);
    QElapsedTimer limit;
    limit.start();
    for (;;) {
        world.Tick();
        if (TNewLoginF::WorkNames().isEmpty())
            return true;
        if (limit.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

TWarenEingangFr *OpenReceipt(PurchasingWorld &world, int wenr)
{
    world.form->resize(1024, 768);
    auto *s = world.Open<TWarenEingangFr>(kWarenEingangScreen.ClassName(),
                                          [](TWarenEingangFr &w) { w.Init(); });
    world.Idle();
    if (!s)
        return nullptr;
    for (int i = 0; i < s->ListView1->ItemCount(); ++i)
        if (s->ListView1->Item(i).tag == wenr)
            s->ListView1->setCurrentIndex(s->ListView1->model()->index(i, 0));
    s->VerwendenClick();
    world.Idle();
    return s;
}

void BM_ReceiptShown(benchmark::State &state)
{
    TRefServer server;
    if (!MakeReceipts(server)) {
        state.SkipWithError("receipt not written");
        return;
    }
    PurchasingWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TWarenEingangFr *s = OpenReceipt(world, 650);
    if (!s || s->vtArtikels.RecordCount() == 0) {
        state.SkipWithError("receipt not shown");
        return;
    }
    std::vector<double> ms;
    long long passes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLoads; ++i) {
            const long long before = WarenEingangFunc::AllocationPasses();
            const auto t0 = Clock::now();
            s->LoadArtikels();
            world.Idle();
            s->lvArtikels->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
            passes += WarenEingangFunc::AllocationPasses() - before;
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["positions"] = s->vtArtikels.RecordCount();
    state.counters["passes_per_load"] = double(passes) / kLoads;
    ReportTimes(state, ms, 95);
}

void BM_QuantityChange(benchmark::State &state)
{
    TRefServer server;
    if (!MakeReceipts(server)) {
        state.SkipWithError("receipt not written");
        return;
    }
    PurchasingWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TWarenEingangFr *s = OpenReceipt(world, 650);
    if (!s || !s->IsArtikelSelected()) {
        state.SkipWithError("receipt not shown");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            s->EArtErfEAN->setText(QString::number(2 + i % 5));
            const auto t0 = Clock::now();
            s->MengeClick();
            Settle(world);
            s->lvArtikels->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

void BM_EanScans(benchmark::State &state)
{
    TRefServer server;
    if (!MakeReceipts(server)) {
        state.SkipWithError("receipt not written");
        return;
    }
    // Articles without serial numbers and without open orders, each EAN once: every scan makes
    // a new position without asking the user.
    QStringList eans;
    for (int i = 0; i < 2 * kScans; ++i) {
        const QVariant ean = ServerValue(
                server, QStringLiteral("SELECT DISTINCT ean FROM artikel WHERE sernrrequired = 0 "
                                       "AND ean <> '' AND artnr NOT BETWEEN 100001 AND 100300 "
                                       "AND artnr NOT IN (SELECT p.artnr FROM einkaufpositionen p "
                                       "JOIN einkaufbelege b ON b.nr = p.belegnr WHERE b.art = 1) "
                                       "AND ean IN (SELECT ean FROM artikel_ean GROUP BY ean "
                                       "HAVING count(*) = 1) ORDER BY ean LIMIT 1 OFFSET %1")
                                .arg(i));
        if (!ean.isValid())
            break;
        eans << ean.toString();
    }
    if (eans.size() < 2 * kScans) {
        state.SkipWithError("not enough articles");
        return;
    }
    PurchasingWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TWarenEingangFr *s = OpenReceipt(world, 651);
    if (!s) {
        state.SkipWithError("receipt not shown");
        return;
    }
    std::vector<double> ms;
    bool lost = false;
    for (auto _ : state) {
        server.ClearLog();
        for (int i = 0; i < kScans; ++i) {
            const auto t0 = Clock::now();
            world.Enter(s->EArtErfEAN, eans[i]);
            s->lvArtikels->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
        }
        for (const char *method :
             {"TryGetArtikelByEAN", "BestellungenBy", "GetFirstEditablePosition", "AddArtikel",
              "AddToWareneingangScanlog"})
            state.counters[QStringLiteral("calls_%1").arg(QLatin1String(method)).toStdString()]
                    = double(server.LogOf(QString::fromLatin1(method)).size()) / kScans;
        // Back to back on a second receipt: each code waits for the one before it.
        OpenReceipt(world, 652);
        for (int i = kScans; i < 2 * kScans; ++i) {
            s->EArtErfEAN->setText(eans[i]);
            QTest::keyClick(s->EArtErfEAN, Qt::Key_Return);
        }
        QTest::qWaitFor(
                [&] {
                    world.Tick();
                    return s->vtArtikels.RecordCount() >= kScans;
                },
                120000);
        world.Idle();
        lost = s->vtArtikels.RecordCount() != kScans;
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["back_to_back_positions"] = s->vtArtikels.RecordCount();
    if (lost)
        state.SkipWithError("a scan was lost");
    ReportTimes(state, ms, 95);
}

} // namespace

BENCHMARK(BM_ReceiptShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_QuantityChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_EanScans)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
