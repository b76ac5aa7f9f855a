// The picking screen's start selections on the real screen, offscreen on the logged-in shell
// against the loopback reference server:
// - the goods list: 5,000 open pickup lines written into the server's database beside the server;
//   in a pickup run, 20 taps on the bottom info bar, each timed up to the goods list's grid shown
//   with every line the server answered (aim: p95 at most 300 ms). The server's answer holds at
//   most 1,000 lines; the lines shown are reported.
// - the staff tiles: 200 staff with open orders of their appointments; 30 times a carrier chosen
//   with "Auswählen", each timed up to the staff tab shown with its 200 tiles laid out and painted
//   (aim: p95 at most 150 ms). The GUI thread's share of that (the tiles built and sized) is
//   reported beside it.

#include "LogisticsWorld.h"

#include "app/logistics/GruppenSelFr.h"
#include "app/logistics/KommissWareFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/Grids.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QPushButton>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// The list can show fewer lines than this, so BM_GoodsList reports the count it saw instead of
// waiting for 5,000.
constexpr int kLines = 5000;
// AddStaff numbers its rows from this count, staff 1000 to 1199 and orders 70000 to 70199, and
// BM_StaffTiles waits for at least as many tiles.
constexpr int kStaff = 200;
constexpr int kListTaps = 20;
constexpr int kStaffRounds = 30;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// 5,000 released pickup lines of one document, over the eight sample articles.
bool AddOpenLines(const TRefServer &server)
{
    // The document goes in first and && stops at a failed statement, so no positions are written
    // without it. The recursion counts i from 1 to 5000 as the position number; i = 9 gives
    // article 200001 + 1 = 200002 and priority 1 + 0 = 1.
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(db, QStringLiteral("INSERT INTO kommbelege (belegnr, empfaenger, "
                                                "filiale, paketdienst) VALUES (8999, "
                                                "'Lasttest', 1, '')"))
           && ChangeFromOutside(
                   db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) "
                                      "INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, "
                                      "filiale, versandtyp, prioritaet) SELECT 6, 8999, i, "
                                      "200001 + (i % 8), 1, 1, 3, 1 + i % 3 FROM n")
                               .arg(kLines));
}

// 200 staff, each with one released single-position order (parcel service) of an appointment.
bool AddStaff(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    // Shared head of the three statements below, counting i from 0 to 199. Their rows join up
    // because they are numbered from the same i: i = 5 makes staff 1005, order 70005 and its
    // position for article 200006 with terminpersonal 1005.
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < %1) ")
                              .arg(kStaff - 1);
    return ChangeFromOutside(db, n
                                         + QStringLiteral("INSERT INTO lagerpersonal (vnr, "
                                                          "komplettname) SELECT 1000 + i, "
                                                          "'Monteur ' || (1000 + i) FROM n"))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO kommbelege (belegnr, "
                                                             "empfaenger, filiale, paketdienst) "
                                                             "SELECT 70000 + i, 'Kunde ' || i, "
                                                             "1, 'DHL' FROM n"))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO kommpos (typ, belegnr, "
                                                             "posnr, artnr, menge, filiale, "
                                                             "versandtyp, terminpersonal, "
                                                             "prioritaet) SELECT 3, 70000 + i, "
                                                             "1, 200001 + (i % 8), 1, 1, 1, "
                                                             "1000 + i, 2 FROM n"));
}

// The picking screen in the given mode, its group picker answered with "Alles".
TKommissionFr *StartMode(LogisticsWorld &world, TKommissionFr::TModeItem TKommissionFr::*item)
{
    // The cast gives null if the host opened something other than a TKommissionFr. Callers also
    // get null if the picker does not come up after the click.
    auto *screen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    world.Idle();
    if (!screen)
        return nullptr;
    (screen->*item).button->click();
    world.Idle();
    auto *picker = world.Current<TGrupSelKommisionFr>();
    if (!picker)
        return nullptr;
    picker->btnAlles->click();
    // Four rounds of events, tick and idle let the work that follows the answer come through.
    // Nothing is checked here: a screen that is not null does not prove that the run started, so
    // both benches compare Tab() with the tab they expect.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        world.Tick();
        world.Idle();
    }
    return screen;
}

// Sets up once and takes all samples inside one benchmark iteration. The clock runs from just
// before the tap to the end of a forced paint; closing the list comes after it and is not counted.
void BM_GoodsList(benchmark::State &state)
{
    TRefServer server;
    if (!AddOpenLines(server)) {
        state.SkipWithError("open lines not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    world.form->resize(1024, 768);
    TKommissionFr *screen = StartMode(world, &TKommissionFr::lbiAbholungen);
    if (!screen || screen->Tab() != TKommissionFr::tiMain) {
        state.SkipWithError("the pickup run did not start");
        return;
    }
    std::vector<double> shown;
    int lines = 0;
    for (auto _ : state) {
        for (int i = 0; i < kListTaps; ++i) {
            TKommissWareFr *list = nullptr;
            const auto t0 = Clock::now();
            QTest::mouseClick(screen->RBottomInfo, Qt::LeftButton);
            // A current list frame is not enough: no named work may be outstanding and the grid
            // must have as many rows as the table has records. The test for more than 0 is needed
            // because an empty table and an empty grid agree too. After 20 seconds the wait gives
            // up and the bench ends with an error.
            const bool filled = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        list = world.Current<TKommissWareFr>();
                        return list && TNewLoginF::WorkNames().isEmpty()
                               && list->VirtualTable1.RecordCount() > 0
                               && list->gridData->model()->rowCount()
                                          == list->VirtualTable1.RecordCount();
                    },
                    20000);
            if (!filled) {
                state.SkipWithError("the goods list was not shown");
                return;
            }
            // repaint paints at once, where update would just queue it, so the painting falls
            // inside the sample.
            list->gridData->viewport()->repaint();
            shown.push_back(Ms(Clock::now() - t0));
            // Read before CloseFree, after which the list must not be touched.
            lines = list->VirtualTable1.RecordCount();
            TServicesFr::Host().CloseFree();
            world.Release();
            world.Idle();
        }
        // The library expects seconds. Its table therefore shows the median of one tap, 240 ms
        // being passed as 0.24, and not the sum of all taps.
        state.SetIterationTime(Percentile(shown, 50) / 1000.0);
    }
    ReportTimes(state, shown, 95, "tap_to_grid_");
    state.counters["lines_shown"] = lines;
    std::vector<double> serverMs;
    for (const QJsonValue &e : server.LogOf(QStringLiteral("KommisionierendenWare")))
        serverMs.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    // Without log entries there is no median, so the counter is left out.
    if (!serverMs.empty())
        state.counters["server_median_ms"] = Percentile(serverMs, 50);
}

// The carrier is tapped once during set-up; each round then returns to the carrier tab and presses
// the button again. A round yields two samples: the elapsed time and the growth of the
// application's busyMs over the same stretch.
void BM_StaffTiles(benchmark::State &state)
{
    TRefServer server;
    if (!AddStaff(server)) {
        state.SkipWithError("staff not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    world.form->resize(1024, 768);
    TKommissionFr *screen = StartMode(world, &TKommissionFr::lbiEPO);
    if (!screen || screen->Tab() != TKommissionFr::tiSpediteur) {
        state.SkipWithError("the carrier tab did not show");
        return;
    }
    TKommTile *carrier = nullptr;
    for (TKommTile *tile : screen->Tiles(screen->flowLaySpedition))
        if (tile->Tag() == 1)
            carrier = tile;
    if (!carrier) {
        state.SkipWithError("no parcel-service tile");
        return;
    }
    screen->TileTapped(carrier);
    // Relies on main having created a TTimedApplication. Its busyMs is a running total, so a
    // round's share is the difference of two readings.
    auto *app = TTimedApplication::Instance();
    std::vector<double> shown, gui;
    int tiles = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStaffRounds; ++i) {
            // Leaving the staff tab makes the wait's tab condition false before the click, so the
            // tiles of the previous round cannot meet it by themselves.
            screen->SetTab(TKommissionFr::tiSpediteur);
            world.Idle();
            const double busy0 = app->busyMs;
            const auto t0 = Clock::now();
            screen->RAuswahlen->click();
            const bool filled = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        return screen->Tab() == TKommissionFr::tiTerminPersonals
                               && screen->RAuswahlen->isEnabled()
                               && int(screen->Tiles(screen->flowPersonals).size()) >= kStaff;
                    },
                    20000);
            if (!filled) {
                state.SkipWithError("the staff tiles were not shown");
                return;
            }
            // Sized: the flow lays the tiles out, then the tab paints.
            app->Task([&] {
                // With null as receiver the pending layout requests of all widgets are sent now
                // instead of in a later event loop pass, so the repaint sees the final sizes.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                screen->repaint();
            });
            shown.push_back(Ms(Clock::now() - t0));
            gui.push_back(app->busyMs - busy0);
            tiles = int(screen->Tiles(screen->flowPersonals).size());
        }
        state.SetIterationTime(Percentile(shown, 50) / 1000.0);
    }
    ReportTimes(state, shown, 95, "choice_to_tiles_");
    ReportTimes(state, gui, 95, "gui_");
    state.counters["tiles"] = tiles;
    std::vector<double> serverMs;
    for (const QJsonValue &e : server.LogOf(QStringLiteral("TerminPersonals")))
        serverMs.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    if (!serverMs.empty())
        state.counters["server_median_ms"] = Percentile(serverMs, 50);
}

} // namespace

// The fixed single iteration keeps the library from calling the function again with a higher
// count, which would repeat the costly set-up. Manual time makes it use the value given to
// SetIterationTime.
BENCHMARK(BM_GoodsList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StaffTiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    // Must come before the application object, since Qt picks its platform plugin while that is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
