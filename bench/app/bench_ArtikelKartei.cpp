// The article's sales card index on the real screen, offscreen on the logged-in shell against the
// loopback reference server with 240,000 generated sales positions (two years up to 2 February
// 2026), of which article 3 has 20,000, all invoices of the session's branch. Ten times the screen
// opened as a card's opener opens it, over a period that holds all of them (and the sample's own
// few), and timed up to the grid painted with every row of the one unpaged answer (aim: under
// 1 s; median and p95).
// Reported beside: the rows, the server's time per answer, and the client's memory: resident
// before the first opening, its peak up to the end, and resident after the screens were freed.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/ArtikelKarteiFr.h"
#include "app/shell/ShellRegistration.h"
#include "bench/api/BenchTimes.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "services/GlobalProperties.h"
#include "support/RefServer.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"
#include "ServedBench.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSales = 240000; // twelve articles in turn: 20,000 each
constexpr int kArtikel = 3;    // all of its sales are invoices of branch 1
constexpr int kPositions = kSales / 12;
constexpr int kOpenings = 10;
QString gDatabase;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A line of /proc/self/status in megabytes (VmRSS, VmHWM); 0 elsewhere.
double StatusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Days from today back to the first generated sale, and a week more.
int PeriodDays()
{
    return int(QDate(2024, 1, 25).daysTo(QDate::currentDate()));
}

void BM_ArtikelKarteiOpen(benchmark::State &state)
{
    TRefServer server(TRefServer::Options{.database = gDatabase});
    TempAppFolder home;
    TGridSettingsDM grids;
    ShellWorld world(server);
    world.form->resize(1024, 768);
    world.form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
    TKundSettingsDM kund;
    KarteiOptions::InitKarteiOptions(*world.form->Host());
    world.Idle();
    const double residentBefore = StatusMb("VmRSS:");
    std::vector<double> painted;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOpenings; ++i) {
            const auto t0 = Clock::now();
            auto *list = qobject_cast<TArtikelKarteiFr *>(
                    world.form->OpenFrame(kArtikelKarteiScreen.ClassName()));
            if (!list) {
                state.SkipWithError("the sales card index did not open");
                return;
            }
            list->Init(kArtikel, PeriodDays());
            const bool filled = QTest::qWaitFor(
                    [&] {
                        return list->gridData->GetAllLoaded()
                               && list->VirtualTable1.RecordCount() > 0
                               && list->gridData->model()->rowCount()
                                          == list->VirtualTable1.RecordCount();
                    },
                    60000);
            if (!filled) {
                state.SkipWithError("the grid was not filled");
                return;
            }
            list->gridData->viewport()->repaint();
            painted.push_back(Ms(Clock::now() - t0));
            rows = list->VirtualTable1.RecordCount();
            world.Idle();
            world.form->CloseFree();
            world.Release();
        }
        state.SetIterationTime(Percentile(painted, 50) / 1000.0);
    }
    ReportTimes(state, painted, 95, "open_to_painted_");
    state.counters["rows"] = rows;
    std::vector<double> serverMs;
    for (const QJsonValue &e : server.LogOf(QStringLiteral("KarteiOB")))
        serverMs.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    if (!serverMs.empty())
        state.counters["server_median_ms"] = Percentile(serverMs, 50);
    state.counters["rss_before_mb"] = residentBefore;
    state.counters["peak_rss_mb"] = StatusMb("VmHWM:");
    state.counters["rss_after_mb"] = StatusMb("VmRSS:");
    // The sample's own sales of the article come beside the generated ones.
    if (rows < kPositions) {
        static std::string message;
        message = "the answer held " + std::to_string(rows) + " of the article's 20,000 sales";
        state.SkipWithError(message.c_str());
    }
}

} // namespace

BENCHMARK(BM_ArtikelKarteiOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    gDatabase = dir.filePath(QStringLiteral("bench.db"));
    return OffscreenBench::Run(argc, argv, [] {
        if (!ServedBench::GenerateSales(gDatabase, kSales))
            return false;
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        RegisterArticleCardScreens();
        return true;
    });
}
