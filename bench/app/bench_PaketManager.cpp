// The delivery packages of a document of 300 positions in 30 packages, on the real screen,
// offscreen on the logged-in shell against the loopback reference server:
// - opening: from the screen's opening to its first paint with every answer in (aim: p95 at
//   most 300 ms), and the GUI work of the opening alone (the positions' list built);
// - a package switch: the GUI work of the tap (the state saved into the package left, the next
//   one loaded, the list re-ticked) and its paint (aim: p95 at most 50 ms), and the switch
//   until the delivery articles are in, beside it.

#include "AppointmentsWorld.h"

#include "app/appointments/PaketManagerFr.h"
#include "bench/api/BenchTimes.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QPushButton>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPositions = 300;
constexpr int kPackages = 30;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::unique_ptr<TArtikelList> Document()
{
    auto list = std::make_unique<TArtikelList>();
    for (int i = 0; i < kPositions; ++i) {
        auto a = std::make_unique<TArtikelItem>(100001 + i % 200, 1);
        a->text = QStringLiteral("Position %1").arg(i + 1);
        a->Setpreis(99.5);
        a->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
        a->SetLieferArtGroup(i % kPackages);
        a->SetVersandTyp(1 + i % 4);
        list->Add(std::move(a));
    }
    return list;
}

TPaketManagerFr *Open(TArtikelList &list)
{
    return qobject_cast<TPaketManagerFr *>(TServicesFr::Host().Open<IPaketManagerFrame>(
            kPaketManagerFrame, [&list](IPaketManagerFrame &f) { f.Init(20001, list); }));
}

void BM_OpenAndSwitch(benchmark::State &state)
{
    TRefServer server;
    AppointmentsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    world.form->resize(1024, 768);
    std::vector<double> opening;
    std::vector<double> openingGui;
    std::vector<double> switchGui;
    std::vector<double> switchSettled;
    for (auto _ : state) {
        for (int round = 0; round < 20; ++round) {
            auto doc = Document();
            const auto t0 = Clock::now();
            TPaketManagerFr *m = Open(*doc);
            if (!m) {
                state.SkipWithError("screen not opened");
                return;
            }
            openingGui.push_back(Ms(Clock::now() - t0));
            AppointmentsWorld::Idle();
            world.form->repaint();
            opening.push_back(Ms(Clock::now() - t0));
            for (int i = 1; i < kPackages; i += 3) {
                const auto s0 = Clock::now();
                m->PaketBtnByIndex(i)->click();
                world.form->repaint();
                switchGui.push_back(Ms(Clock::now() - s0));
                AppointmentsWorld::Idle();
                world.form->repaint();
                switchSettled.push_back(Ms(Clock::now() - s0));
            }
            m->btnAbbrechen->click();
            world.Release();
        }
        state.SetIterationTime(Percentile(opening, 50) / 1000.0);
    }
    ReportTimes(state, opening, 95, "open_to_painted_");
    ReportTimes(state, openingGui, 95, "open_gui_");
    ReportTimes(state, switchGui, 95, "switch_gui_");
    ReportTimes(state, switchSettled, 95, "switch_settled_");
}

} // namespace

BENCHMARK(BM_OpenAndSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
