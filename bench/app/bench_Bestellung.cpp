// The purchasing screen offscreen on the logged-in shell against the loopback reference server.
// BM_MultiPick300: 300 articles handed over as one multi-pick to an empty new order, from the
// pick to the rows shown (aim: p95 500 ms). BM_ConfirmTap: one tap on the right half of an item
// of a 300-row order, from the tap to the list painted again (aim: p95 30 ms). BM_BookPages: the
// purchase book scrolled page after page (of 100) to its end or page 20; the GUI work per page
// (the rows into the list and painting) is reported apart from the server's time.

#include "PurchasingWorld.h"

#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/BestellungFr.h"
#include "app/purchasing/EBuchSucheFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"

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
    TScreen s(server);
    if (!s.screen) {
        state.SkipWithError("screen not opened");
        return;
    }
    TEBuchSucheFr *b = s.screen->EBuchSucheFr1;
    std::vector<double> pageMs, guiMs;
    int pages = 0;
    for (auto _ : state) {
        // Every supplier name holds an "e": the whole book, newest first.
        b->editSearch->setText(QStringLiteral("e"));
        b->StartSearch();
        s.world.Idle();
        pages = 1;
        while (pages < kPages && b->ListView1->ItemCount() >= pages * 100) {
            const auto t0 = Clock::now();
            b->ListView1->scrollToBottom();
            b->ListView1->viewport()->repaint();
            s.world.Idle();
            const auto t1 = Clock::now();
            b->ListView1->viewport()->repaint();
            pageMs.push_back(Ms(Clock::now() - t0));
            guiMs.push_back(Ms(Clock::now() - t1));
            ++pages;
        }
        state.SetIterationTime(Percentile(pageMs.empty() ? std::vector<double>{0} : pageMs, 50)
                               / 1000.0);
    }
    state.counters["pages"] = pages;
    state.counters["items"] = b->ListView1->ItemCount();
    if (!pageMs.empty()) {
        ReportTimes(state, pageMs, 95, "page_");
        ReportTimes(state, guiMs, 95, "paint_");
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
