// Picking on the real screen, offscreen on the logged-in shell against the loopback reference
// server, whose database gets 5,000 open pickup positions over 2,000 block places before the
// screens start. A pickup run on a new pallet; 200 confirmations, each timed from the scan's Enter
// to the next article shown (the step, its answer, the article and the layout). Reported: median
// and p95 (aim: 150 ms at p95), and the requests the screen sends per confirmation, counted from
// the server's request log.

#include "LogisticsWorld.h"

#include "app/logistics/KommissionFr.h"
#include "bench/api/BenchTimes.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// The new places get the numbers 10001 to 12000.
constexpr int kPlaces = 2000;
constexpr int kPositions = 5000;
constexpr int kScans = 200;

// The order matters: the stock is selected from the places just inserted, found by their numbers
// above 10000, and the first failing statement stops the rest. Place 10001 holds article 200002
// (10001 % 8 = 1), which position 1 asks for as well. Each article lies on 250 places with 100
// pieces each, 25,000 in all, against 625 positions of one piece, so the stock cannot run out.
bool MakePositions(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    // Each place holds one of the eight sample articles; the positions ask for them in turn.
    return ChangeFromOutside(
                   db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) "
                                      "INSERT INTO lagerplaetze (lagerplatznr, barcode, "
                                      "barcodegegenscan, bez, platzart, lagerbereichnr, wegfolge, "
                                      "lagermassnr, kommartnr, mindestbestand, sperrstatus, lkbez) "
                                      "SELECT 10000 + i, 'BP-' || i, 'GB-' || i, 'Z-' || i, 1, 3, "
                                      "2000 + i, NULL, NULL, 0, 0, 'Blocklager' FROM n")
                               .arg(kPlaces))
           && ChangeFromOutside(
                   db, QStringLiteral("INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, "
                                      "artnr, sernr, menge, standort) SELECT NULL, lagerplatznr, "
                                      "200001 + (lagerplatznr % 8), '', 100, lagerplatznr FROM "
                                      "lagerplaetze WHERE lagerplatznr > 10000"))
           && ChangeFromOutside(db, QStringLiteral("INSERT INTO kommbelege (belegnr, empfaenger, "
                                                   "filiale, paketdienst) VALUES (8999, "
                                                   "'Lasttest', 1, '')"))
           && ChangeFromOutside(
                   db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < %1) "
                                      "INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, "
                                      "filiale, versandtyp, prioritaet) SELECT 6, 8999, i, "
                                      "200001 + (i % 8), 1, 1, 3, 1 FROM n")
                               .arg(kPositions));
}

// Opens the picking screen, chooses the pickups and starts a run with an automatic pallet, then
// repeats one cycle: scan the shown article, wait for the confirmation, go on to the next.
void BM_KommissionConfirm(benchmark::State &state)
{
    TRefServer server;
    if (!MakePositions(server)) {
        state.SkipWithError("positions not written");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    world.form->resize(400, 720);
    auto *screen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    world.Idle();
    // Each click is followed by Idle so that its answer has arrived before the next button is
    // used.
    screen->lbiAbholungen.button->click();
    world.Idle();
    screen->RAutoPalette->click();
    world.Idle();
    world.Tick();
    world.Idle();
    std::vector<double> next;
    double requests = 0;
    for (auto _ : state) {
        for (int i = 0; i < kScans; ++i) {
            // Kept to recognise the next article: the confirmation counts as done only when the
            // session's number differs from this one.
            const TSessionValue before = world.session.LagerPlatzUmlagerungNr;
            // The click that ends the previous round must already have brought back the main tab,
            // since no event loop runs between it and this check.
            if (screen->Tab() != TKommissionFr::tiMain
                || !world.session.HasLagerplatzUmlagerungNr()) {
                state.SkipWithError("no article to confirm");
                return;
            }
            // Emptied right before the scan, so the log holds only this confirmation's requests.
            server.ClearLog();
            // The scan uses the EAN the screen itself shows, so it fits the article asked for. The
            // text is set before the clock starts.
            screen->EInput->setText(screen->txtEANAsi->text());
            const auto t0 = Clock::now();
            QMetaObject::invokeMethod(screen->EInput, "returnPressed");
            world.Tick();
            // The condition is checked between rounds of event processing, so the time runs up to
            // the first check that sees the new state.
            const bool shown = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        // Both parts are needed: the tab shows the confirmation, the changed
                        // number shows that the next article is there.
                        return screen->Tab() == TKommissionFr::tiSuccessfullBestaetigen
                               && world.session.LagerPlatzUmlagerungNr != before;
                    },
                    10000);
            if (!shown) {
                state.SkipWithError("the next article did not show");
                return;
            }
            next.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            // Lets requests that follow the display reach the log before they are counted; this
            // wait is not part of the measured time.
            world.Idle();
            requests += ScreenRequests(server).size();
            screen->RNextArtikel2->click();
        }
        state.SetIterationTime(Percentile(next, 50) / 1000.0);
    }
    ReportTimes(state, next, 95, "next_article_");
    // Divides by the scans of a single iteration, so 600 logged requests give 3. More iterations
    // in the registration below would need a different divisor.
    state.counters["requests_per_scan"] = requests / kScans;
}

} // namespace

BENCHMARK(BM_KommissionConfirm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
