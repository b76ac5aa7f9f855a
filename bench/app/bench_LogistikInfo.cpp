// The warehouse information on the real screen, offscreen on the logged-in shell against the
// loopback reference server: a dispatch place (GS-VS03) with 303 handed-over picking pallets,
// each shown as an item frame of its own. For each of 20 lookups the time from Enter to every
// pallet listed. Reported: median and p95 (aim: 400 ms at p95), and the resident memory the
// shown list adds (kilobytes, after the first lookup against before it).
//
// The 300 pallets (alternately of two receiving branches, one article each) are written into
// the server's database beside the server before the screens start.

#include "LogisticsWorld.h"

#include "app/logistics/LogistikInfoFr.h"
#include "bench/api/BenchTimes.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPallets = 300;
constexpr int kLookups = 20;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The resident set of this process in kilobytes (Linux); 0 elsewhere.
double ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

bool AddPallets(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < %1) ")
                              .arg(kPallets - 1);
    return ChangeFromOutside(
                   db, n
                               + QStringLiteral("INSERT INTO lagerbehaelter (lagerbehaelternr, "
                                                "barcode, lagerplatznr, lagermassnr, kommpalette) "
                                                "SELECT 50000 + i, 'KP-B' || (50000 + i), 7, "
                                                "NULL, 1 FROM n"))
           && ChangeFromOutside(
                   db, n
                               + QStringLiteral("INSERT INTO lagerkommissionierung (lknr, "
                                                "arbplz, typ, status, palette, belegnr, "
                                                "uebergabeplatz, erstell_dat) SELECT 60000 + "
                                                "i, 16, 5, 3, 50000 + i, 8901 + i % 2, 7, "
                                                "46300 + i / 100.0 FROM n"))
           && ChangeFromOutside(
                   db, n
                               + QStringLiteral("INSERT INTO lagerbestand (lagerbehaelternr, "
                                                "lagerplatznr, artnr, sernr, menge, standort) "
                                                "SELECT 50000 + i, NULL, 200007, '', 1, 7 "
                                                "FROM n"));
}

void BM_DispatchPlacePallets(benchmark::State &state)
{
    TRefServer server;
    if (!AddPallets(server)) {
        state.SkipWithError("pallets not added");
        return;
    }
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    world.form->resize(400, 720);
    auto *screen = world.Open<TLogistikInfoFr>(QStringLiteral("TLogistikInfoFr"),
                                               [](TLogistikInfoFr &s) { s.Init(); });
    world.Tick();
    world.Idle();
    const int expected = kPallets + 3;
    std::vector<double> lookups;
    double addedKb = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            const double before = ResidentKb();
            const auto t0 = Clock::now();
            screen->Edit1->setText(QStringLiteral("GS-VS03"));
            QTest::keyClick(screen->Edit1, Qt::Key_Return);
            const bool shown = QTest::qWaitFor(
                    [&] {
                        world.Tick();
                        return screen->Page() == TLogistikInfoFr::tiVersandPlatzList
                               && screen->lbKommPal->count() == expected;
                    },
                    20000);
            QCoreApplication::processEvents();
            lookups.push_back(Ms(Clock::now() - t0));
            if (i == 0)
                addedKb = ResidentKb() - before;
            if (!shown) {
                state.SkipWithError("the pallets were not shown");
                return;
            }
            screen->SchliessenClick();
            world.Tick();
            world.Idle();
        }
        state.SetIterationTime(Percentile(lookups, 50) / 1000.0);
    }
    ReportTimes(state, lookups, 95, "shown_");
    std::vector<double> serverMs;
    for (const QJsonValue &e : server.LogOf(QStringLiteral("BehaelterOrLagerPlatzInfo")))
        serverMs.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    if (!serverMs.empty())
        state.counters["server_median_ms"] = Percentile(serverMs, 50);
    state.counters["first_list_added_kb"] = addedKb;
}

} // namespace

BENCHMARK(BM_DispatchPlacePallets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
