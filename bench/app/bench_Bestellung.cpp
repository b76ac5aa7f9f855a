// The purchasing screen offscreen on the logged-in shell against the loopback reference server.
// BM_MultiPick300: 300 articles handed over as one multi-pick to an empty new order, from the
// pick to the rows shown (aim: p95 500 ms). BM_ConfirmTap: one tap on the right half of an item
// of a 300-row order, from the tap to the list painted again (aim: p95 30 ms). BM_BookPages: the
// purchase book scrolled page after page (of 100) to page 20 over 2,000 generated purchase
// documents of the branch beside the sample's; per page the time from the scroll to the page
// painted, the GUI thread's own processor time in it (the rows into the list and painting) and
// the painting alone are reported.

#include "PurchasingWorld.h"

#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/BestellungFr.h"
#include "app/purchasing/EBuchSucheFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"
#include "support/OutsideChange.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPicks = 10;
constexpr int kTaps = 100;
constexpr int kPages = 20;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

constexpr int kGeneratedDocuments = 2000;

// 2,000 purchase documents of branch 1 over the two years before today, of the sample's
// suppliers 70003 to 70449 (each name holds an "e"), one position each, written into the
// server's database beside the server before the screen starts.
bool MakeBook(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(
                   db,
                   QStringLiteral(
                           "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k "
                           "WHERE n < %1) "
                           "INSERT INTO einkaufbelege (nr, art, filiale, lager, kontonr, vnr, "
                           "anl_dat, lsnr, bemerkung) "
                           "SELECT 930000 + n, CASE n % 3 WHEN 0 THEN 1 WHEN 1 THEN 2 ELSE 0 END, "
                           "1, 1, 70003 + n % 447, 1 + n % 40, "
                           "CAST(julianday('now') - 2415018.5 AS INTEGER) - 1 - n % 730 "
                           "+ (n % 9) / 24.0, '', 'Sortiment ' || n FROM k")
                           .arg(kGeneratedDocuments))
           && ChangeFromOutside(
                   db, QStringLiteral(
                               "INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, "
                               "kondnr, menge, eckpreis, rpreis, npreis) "
                               "SELECT b.nr, 1, al.artnr, al.preisangnr, al.kondnr, 1 + b.nr % 4, "
                               "al.listenek, al.listenek, al.listenek FROM einkaufbelege b "
                               "JOIN artikel_lieferanten al ON al.preisangnr = (SELECT "
                               "min(preisangnr) FROM artikel_lieferanten x WHERE x.kontonr = "
                               "b.kontonr) WHERE b.nr > 930000"));
}

QList<int> Articles()
{
    QList<int> artnrs;
    for (int a = 100001; a <= 100300; ++a)
        artnrs << a;
    return artnrs;
}

// The screen with an empty new order, as the buyer starts one.
struct TScreen
{
    explicit TScreen(TRefServer &server)
        : world(server, QStringLiteral("anna"), QStringLiteral("anna123"))
    {
        world.form->resize(1024, 768);
        TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility),
                                              true);
        screen = world.Open<TBestellungFr>(kBestellungScreen.ClassName(),
                                           [](TBestellungFr &b) { b.InitArtikel({}); });
        world.Idle();
    }
    ~TScreen() { world.Close(); }
    TBestellungDetailFr *NewOrder()
    {
        screen->BestellungDetailFr1->SetCreatingNew(false);
        screen->EinkaufArtClicked(0);
        return screen->BestellungDetailFr1;
    }

    PurchasingWorld world;
    TGridSettingsDM gridSettings;
    TBestellungFr *screen = nullptr;
};

void BM_MultiPick300(benchmark::State &state)
{
    TRefServer server;
    TScreen s(server);
    if (!s.screen) {
        state.SkipWithError("screen not opened");
        return;
    }
    std::vector<double> ms;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPicks; ++i) {
            TBestellungDetailFr *d = s.NewOrder();
            const auto t0 = Clock::now();
            d->MultiArtikelSelected(Articles());
            s.world.Idle();
            d->gridArtikel->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
            rows = d->vtArtikel.RecordCount();
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["rows"] = rows;
    ReportTimes(state, ms, 95);
}

void BM_ConfirmTap(benchmark::State &state)
{
    TRefServer server;
    TScreen s(server);
    TBestellungDetailFr *d = s.screen ? s.NewOrder() : nullptr;
    if (!d) {
        state.SkipWithError("screen not opened");
        return;
    }
    d->MultiArtikelSelected(Articles());
    s.world.Idle();
    d->ViewClick(); // the detail list
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kTaps; ++i) {
            const auto t0 = Clock::now();
            d->ListItemTapped(d->lvArtikel, (i * 7) % d->lvArtikel->ItemCount(), true);
            d->lvArtikel->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

void BM_BookPages(benchmark::State &state)
{
    TRefServer server;
    if (!MakeBook(server)) {
        state.SkipWithError("purchase documents not written");
        return;
    }
    TScreen s(server);
    if (!s.screen) {
        state.SkipWithError("screen not opened");
        return;
    }
    TEBuchSucheFr *b = s.screen->EBuchSucheFr1;
    std::vector<double> pageMs, cpuMs, paintMs;
    int pages = 0;
    for (auto _ : state) {
        // Every supplier name holds an "e": the whole book, newest first.
        b->editSearch->setText(QStringLiteral("e"));
        b->StartSearch();
        s.world.Idle();
        pages = 1;
        // While more pages exist, the list ends in an empty row whose drawing asks for the next.
        while (pages < kPages && b->ListView1->ItemCount() > pages * 100) {
            const int before = b->ListView1->ItemCount();
            const double cpu0 = ThreadCpuMs();
            const auto t0 = Clock::now();
            b->ListView1->scrollToBottom();
            b->ListView1->viewport()->repaint();
            // The paint of the last row asks for the next page in a posted event: it has to run
            // before there is any work to wait for.
            QCoreApplication::processEvents();
            s.world.Idle();
            const auto t1 = Clock::now();
            b->ListView1->viewport()->repaint();
            pageMs.push_back(Ms(Clock::now() - t0));
            cpuMs.push_back(ThreadCpuMs() - cpu0);
            paintMs.push_back(Ms(Clock::now() - t1));
            if (b->ListView1->ItemCount() <= before)
                break;
            ++pages;
        }
        state.SetIterationTime(Percentile(pageMs.empty() ? std::vector<double>{0} : pageMs, 50)
                               / 1000.0);
    }
    state.counters["pages"] = pages;
    state.counters["items"] = b->ListView1->ItemCount();
    if (!pageMs.empty()) {
        ReportTimes(state, pageMs, 95, "page_");
        ReportTimes(state, cpuMs, 95, "gui_cpu_");
        // The GUI work of the first page scrolled to and of the last: a list that grows must not
        // make each page dearer.
        state.counters["gui_cpu_first_ms"] = cpuMs.front();
        state.counters["gui_cpu_last_ms"] = cpuMs.back();
        ReportTimes(state, paintMs, 95, "paint_");
    }
}

} // namespace

BENCHMARK(BM_MultiPick300)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ConfirmTap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BookPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
