// The order card's make pick list offscreen in the logged-in shell against the loopback
// reference server with 5,000 makes.
//
// BM_MakeListToPainted: a tap on the make row's search button of a card in editing up to the
// make list painted. Every tap starts with an empty list, as on a card just opened. Aim: p95 at
// most 150 ms; the first (cold) load is reported apart.
// BM_FilterLetter: one letter typed into the list's search box, the GUI thread's work up to the
// filtered list painted. Aim: at most 16 ms.

#include "WorkshopWorld.h"

#include "app/workshop/WerkstattDetailFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMakes = 5000;

TRefServer *gServer = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TTimedApplication *App()
{
    return TTimedApplication::Instance();
}

// The sample's makes and 5,000 generated ones ("Marke 0001" ...).
bool MakeMakes(const QString &db)
{
    return ChangeFromOutside(
            db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < %1) INSERT OR IGNORE INTO fabrikat (fabrikat) SELECT "
                               "'Marke ' || printf('%04d', i) FROM n")
                        .arg(kMakes));
}

bool Until(WorkshopWorld &world, const std::function<bool()> &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        App()->Task([&] { world.shell->threadDM.timerXCallTimer(); });
        QCoreApplication::processEvents();
    }
    return true;
}

// A card of a sample order in editing.
TWerkstattDetailFr *EditingCard(WorkshopWorld &world)
{
    auto *card
            = qobject_cast<TWerkstattDetailFr *>(TServicesFr::Host().Open<IWerkstattDetailScreen>(
                    kWerkstattDetailScreen, [](IWerkstattDetailScreen &c) { c.Init(440); }));
    if (!card || !Until(world, [&] {
            return card->vtData.RecordCount() == 1 && TNewLoginF::WorkNames().isEmpty();
        }))
        return nullptr;
    App()->Task([&] { card->btnEdit->click(); });
    return card;
}

void BM_MakeListToPainted(benchmark::State &state)
{
    WorkshopWorld world(*gServer);
    TWerkstattDetailFr *card = EditingCard(world);
    if (!card) {
        state.SkipWithError("Karte nicht bereit");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        App()->Task([&] {
            card->tcMain->setCurrentWidget(card->tiMain);
            card->lvFabrikat->ClearItems();
        });
        const auto t0 = Clock::now();
        App()->Task([&] { card->SearchButton(QStringLiteral("lbiFabrikat"))->click(); });
        if (!Until(world, [&] {
                return card->tcMain->currentWidget() == card->tiFabrikat
                       && card->lvFabrikat->ItemCount() >= kMakes;
            })) {
            state.SkipWithError("Liste kam nicht");
            return;
        }
        App()->Task([&] { card->lvFabrikat->viewport()->repaint(); });
        ms.push_back(Ms(Clock::now() - t0));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    state.counters["first_ms"] = ms.front();
    const std::vector<double> warm(ms.begin() + 1, ms.end());
    ReportTimes(state, warm, 95);
    state.counters["makes"] = card->lvFabrikat->ItemCount();
}

BENCHMARK(BM_MakeListToPainted)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FilterLetter(benchmark::State &state)
{
    WorkshopWorld world(*gServer);
    TWerkstattDetailFr *card = EditingCard(world);
    if (!card) {
        state.SkipWithError("Karte nicht bereit");
        return;
    }
    App()->Task([&] { card->SearchButton(QStringLiteral("lbiFabrikat"))->click(); });
    if (!Until(world, [&] { return card->lvFabrikat->ItemCount() >= kMakes; })) {
        state.SkipWithError("Liste kam nicht");
        return;
    }
    std::vector<double> gui;
    const QString letters = QStringLiteral("marke 12");
    int i = 0;
    for (auto _ : state) {
        if (i == letters.size()) {
            App()->Task([&] { card->edFabrikatSuche->clear(); });
            i = 0;
        }
        const double busy = App()->busyMs;
        App()->Task([&] {
            QTest::keyClick(card->edFabrikatSuche, letters.at(i).toLatin1());
            card->lvFabrikat->viewport()->repaint();
        });
        ++i;
        gui.push_back(App()->busyMs - busy);
        state.SetIterationTime(gui.back() / 1000.0);
    }
    ReportTimes(state, gui, 95);
}

BENCHMARK(BM_FilterLetter)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    if (!MakeMakes(server.DatabaseFile())) {
        std::fprintf(stderr, "Fabrikate des Benchmarks nicht angelegt\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
