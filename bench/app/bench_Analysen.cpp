// The ad-hoc analyses and the article statistics charts on the real screens, offscreen on the
// logged-in shell against the loopback reference server, on the generated catalogue of 1,000,000
// articles (see BenchCatalogue.h; VELKORA_BENCH_CATALOGUE keeps it between runs). The benchmark
// works on a copy, in which 1,500 articles sold in 2025 move into 150 new goods groups under the
// sub-group of the catalogue's sales group, so that one level holds over 150 rows:
// - a level's sums: the ad-hoc analyses drilled down to that sub-group (2025); 20 times its sums
//   answer, fetched through the screen's proxy, handed to the screen's grid and painted (aim: p95
//   at most 300 ms), beside "Zeigen" to the grid painted end to end, the tap on the sub-group to
//   its level shown (age structure and sums), and the server's share;
// - the statistics charts of the sales group of 2,000 articles: 10 times opened as the card's
//   statistics cell opens them, up to all seven charts filled and drawn (aim: p95 at most 1 s).
//   The first opening of the process takes the charts' memory fresh from the system (about
//   50 MB: the answers, the points and bars of the other charts, the pictures drawn), later ones
//   reuse it. So the benchmark also counts the pages each opening touched for the first time and
//   what one such page costs on this machine, which tells the first opening's own cost from the
//   charts'.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "api/AuswertungMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/analytics/AnalyseChartFr.h"
#include "app/analytics/AnalysenFr.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/ArtStatChartsFr.h"
#include "app/shell/ShellRegistration.h"
#include "bench/api/BenchCatalogue.h"
#include "bench/api/BenchTimes.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "framework/DayNumber.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/components/Grids.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "support/OutsideChange.h"
#include "support/RefServer.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QChart>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSalesGroup = 1223; // server/articles/CatalogueSalesGroup.h
constexpr int kNewGroups = 150;
constexpr int kMovedArticles = 1500;
constexpr int kSumsRounds = 20;
constexpr int kChartOpenings = 10;
const QDate kFrom(2025, 1, 1);
const QDate kTo(2025, 12, 31);
QString gDatabase;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

QVariant Value(const QString &sql)
{
    const QString name = QStringLiteral("bench-read");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(gDatabase);
        QSqlQuery q(db);
        if (db.open() && q.exec(sql) && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QString GroupName(int level, int id)
{
    return Value(QStringLiteral("SELECT name FROM gruppenstamm WHERE level = %1 AND id = %2")
                         .arg(level)
                         .arg(id))
            .toString();
}

// The path of the sales group: business area, main group, sub-group.
struct TPath
{
    int gbereich = 0, obergruppe = 0, untergruppe = 0;
};

TPath SalesGroupPath()
{
    TPath p;
    p.gbereich = Value(QStringLiteral("SELECT gbereich FROM gruppenpfad WHERE gruppe = %1")
                               .arg(kSalesGroup))
                         .toInt();
    p.obergruppe = Value(QStringLiteral("SELECT obergruppe FROM gruppenpfad WHERE gruppe = %1")
                                 .arg(kSalesGroup))
                           .toInt();
    p.untergruppe = Value(QStringLiteral("SELECT untergruppe FROM gruppenpfad WHERE gruppe = %1")
                                  .arg(kSalesGroup))
                            .toInt();
    return p;
}

// 150 goods groups under the sales group's sub-group, and 1,500 articles sold in 2025 (none of
// the sales group's) spread over them.
bool AddLongLevel(const TPath &p)
{
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < %1) ")
                              .arg(kNewGroups - 1);
    const double von = DayNumber::FromDate(kFrom), bis = DayNumber::FromDate(kTo.addDays(1));
    return ChangeFromOutside(gDatabase,
                             n
                                     + QStringLiteral("INSERT INTO gruppenstamm (level, id, "
                                                      "parent, name) SELECT 3, 95000 + i, %1, "
                                                      "'Lastgruppe ' || (i + 1) FROM n")
                                               .arg(p.untergruppe))
           && ChangeFromOutside(
                   gDatabase,
                   QStringLiteral("UPDATE artikel SET gruppe = 95000 + artnr % %5, untergruppe "
                                  "= %6, obergruppe = %7, gbereich = %8 WHERE artnr IN (SELECT "
                                  "DISTINCT s.artnr FROM sales s JOIN artikel a ON a.artnr = "
                                  "s.artnr WHERE s.datum >= %1 AND s.datum < %2 AND a.gruppe <> "
                                  "%3 ORDER BY s.artnr LIMIT %4)")
                           .arg(von, 0, 'f', 1)
                           .arg(bis, 0, 'f', 1)
                           .arg(kSalesGroup)
                           .arg(kMovedArticles)
                           .arg(kNewGroups)
                           .arg(p.untergruppe)
                           .arg(p.obergruppe)
                           .arg(p.gbereich));
}

int RowOf(TZOQGrid *grid, const QString &name)
{
    for (int r = 0; r < grid->Model()->rowCount(); ++r)
        if (grid->CellText(0, r) == name)
            return r;
    return -1;
}

struct TWorld
{
    TRefServer server{TRefServer::Options{.database = gDatabase}};
    TempAppFolder home;
    TGridSettingsDM grids;
    TArtikelSettingsDM artikel;
    ShellWorld world{server};
    TWorld()
    {
        artikel.SetCurrentDateInterval(TDateInterval::CreateFrom(kFrom, kTo));
        world.form->resize(1024, 768);
        world.form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        world.Grant({kAnalysenScreen.ClassName(), kArtStatChartsScreen.ClassName(),
                     kArtikelDetailScreen.ClassName()});
    }
    bool Idle()
    {
        return QTest::qWaitFor(
                [this] {
                    world.Release();
                    return TNewLoginF::WorkNames().isEmpty();
                },
                60000);
    }
};

// The pages the process has touched for the first time so far (its minor page faults).
long FreshPages()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What the first touch of a page of new memory costs here, in microseconds. On a virtual
// machine it can be many times a bare processor's, and a first opening that takes a few hundred
// megabytes pays it for every page.
double FreshPageTouchUs()
{
    constexpr size_t kBytes = size_t(64) << 20;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void *memory
            = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    auto *bytes = static_cast<volatile char *>(memory);
    const auto t0 = Clock::now();
    for (size_t at = 0; at < kBytes; at += page)
        bytes[at] = 1;
    const double us = Ms(Clock::now() - t0) * 1000.0 / double(kBytes / page);
    munmap(memory, kBytes);
    return us;
}

std::vector<double> ServerMs(const TRefServer &server, const QString &method)
{
    std::vector<double> ms;
    for (const QJsonValue &e : server.LogOf(method))
        ms.push_back(e.toObject().value(QStringLiteral("serverMs")).toDouble());
    return ms;
}

void BM_LevelSums(benchmark::State &state)
{
    const TPath path = SalesGroupPath();
    TWorld w;
    auto *s = qobject_cast<TAnalysenFr *>(w.world.form->OpenFrame(kAnalysenScreen.ClassName()));
    if (!s) {
        state.SkipWithError("the ad-hoc analyses did not open");
        return;
    }
    s->Init();
    w.Idle();
    // Drilled down to the sub-group: its goods groups are the level measured.
    const std::array<std::pair<TZOQGrid *, QString>, 3> steps{
            {{s->gridGB, GroupName(0, path.gbereich)},
             {s->gridOG, GroupName(1, path.obergruppe)},
             {s->gridUG, GroupName(2, path.untergruppe)}}};
    double drillMs = 0;
    for (const auto &step : steps) {
        const int row = RowOf(step.first, step.second);
        if (row < 0) {
            state.SkipWithError("a group of the path is not listed");
            return;
        }
        const auto t0 = Clock::now();
        s->gridGBCellClick(step.first, row);
        w.Idle();
        drillMs = Ms(Clock::now() - t0);
    }
    TZOQGrid *grid = s->gridWG;
    const int level = s->fCurrentGroup.flevel < 0 ? 0 : s->fCurrentGroup.flevel;
    const int id = s->fCurrentGroup.GetIDNumber();
    const double von = DayNumber::FromDate(s->DateFrom());
    const double bis = DayNumber::FromDate(s->DateTo().addDays(1));
    std::vector<double> painted, zeigen;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSumsRounds; ++i) {
            std::unique_ptr<MemTable> gesamt;
            std::unique_ptr<MemTable> answer
                    = ClientModule2->GetAuswertungMethodsDMClient()->VerkaufZeitraumSummen(
                            level, id, s->fFirma, s->fFiliale, von, bis, gesamt);
            const auto t0 = Clock::now();
            s->ShowResultsInGrid(*answer, gesamt.get(), grid);
            grid->viewport()->repaint();
            painted.push_back(Ms(Clock::now() - t0));
            rows = grid->Model()->rowCount();
        }
        for (int i = 0; i < kSumsRounds; ++i) {
            const auto t0 = Clock::now();
            s->LBackClick();
            if (!w.Idle()) {
                state.SkipWithError("the level did not load");
                return;
            }
            grid->viewport()->repaint();
            zeigen.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(Percentile(painted, 50) / 1000.0);
    }
    ReportTimes(state, painted, 95, "answer_to_painted_");
    ReportTimes(state, zeigen, 95, "zeigen_to_painted_");
    state.counters["rows"] = rows;
    state.counters["sub_group_tap_to_level_ms"] = drillMs;
    const std::vector<double> sums = ServerMs(w.server, QStringLiteral("VerkaufZeitraumSummen"));
    if (!sums.empty())
        state.counters["server_sums_median_ms"] = Percentile(sums, 50);
    const std::vector<double> ages
            = ServerMs(w.server, QStringLiteral("AlterstrukturUnterGruppeMenge"));
    if (!ages.empty())
        state.counters["server_age_median_ms"] = Percentile(ages, 50);
    if (rows <= kNewGroups)
        state.SkipWithError("the level does not hold the 150 new groups");
}

void BM_StatisticsCharts(benchmark::State &state)
{
    TWorld w;
    const int artnr = Value(QStringLiteral("SELECT min(artnr) FROM artikel WHERE gruppe = %1")
                                    .arg(kSalesGroup))
                              .toInt();
    const int articles = Value(QStringLiteral("SELECT count(*) FROM artikel WHERE gruppe = %1")
                                       .arg(kSalesGroup))
                                 .toInt();
    std::vector<double> drawn, loaded, freed, freshPages;
    for (auto _ : state) {
        for (int i = 0; i < kChartOpenings; ++i) {
            const long pages0 = FreshPages();
            const auto t0 = Clock::now();
            auto *s = qobject_cast<TArtStatChartsFr *>(
                    w.world.form->OpenFrame(kArtStatChartsScreen.ClassName()));
            if (!s) {
                state.SkipWithError("the statistics charts did not open");
                return;
            }
            s->Init(TGruppenLevelAllesGruppe::glagGruppe, kSalesGroup, DAAL->GetCurrentFiliale(),
                    TArtikelrankingTage::art90, artnr);
            if (!w.Idle()) {
                state.SkipWithError("the charts were not drawn within a minute");
                return;
            }
            loaded.push_back(Ms(Clock::now() - t0));
            for (TAnalyseChartFr *chart : s->Charts()) {
                if (!chart->IsFilled()) {
                    state.SkipWithError("a chart stayed empty");
                    return;
                }
                chart->grab();
            }
            drawn.push_back(Ms(Clock::now() - t0));
            freshPages.push_back(double(FreshPages() - pages0));
            // The screen is freed on a timer after it closed: waited for here, so that its
            // teardown is not counted in the next opening.
            const QPointer<TArtStatChartsFr> closing(s);
            const auto c0 = Clock::now();
            w.world.form->CloseFree();
            w.Idle();
            QTest::qWaitFor([&closing] { return closing.isNull(); }, 60000);
            freed.push_back(Ms(Clock::now() - c0));
        }
        state.SetIterationTime(Percentile(drawn, 50) / 1000.0);
    }
    ReportTimes(state, drawn, 95, "open_to_drawn_");
    // The first opening of the process builds the charts on memory the process has not used
    // yet; on its own it sets the p95 of ten openings. Its fresh pages times the cost of one
    // is the part of it that later openings do not pay.
    if (!drawn.empty()) {
        const double touchUs = FreshPageTouchUs();
        state.counters["first_open_to_drawn_ms"] = drawn.front();
        state.counters["first_open_fresh_pages"] = freshPages.front();
        if (freshPages.size() > 1)
            state.counters["later_open_fresh_pages_median"]
                    = Percentile(std::vector<double>(freshPages.begin() + 1, freshPages.end()), 50);
        state.counters["fresh_page_touch_us"] = touchUs;
        state.counters["first_open_fresh_page_ms"] = freshPages.front() * touchUs / 1000.0;
    }
    // Up to the charts filled, before they are drawn.
    ReportTimes(state, loaded, 95, "open_to_filled_");
    ReportTimes(state, freed, 95, "close_to_freed_");
    state.counters["group_articles"] = articles;
    const std::vector<double> filter
            = ServerMs(w.server, QStringLiteral("ArtikelstatistikenFilter"));
    if (!filter.empty())
        state.counters["server_filter_median_ms"] = Percentile(filter, 50);
}

} // namespace

BENCHMARK(BM_LevelSums)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StatisticsCharts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    QTemporaryDir scratch;
    return OffscreenBench::Run(argc, argv, [&scratch] {
        const QString catalogue = BenchCatalogue(scratch);
        gDatabase = scratch.filePath(QStringLiteral("analysen.db"));
        if (catalogue.isEmpty() || !QFile::copy(catalogue, gDatabase))
            return false;
        if (!AddLongLevel(SalesGroupPath())) {
            std::fprintf(stderr, "Warengruppen des Benchmarks nicht angelegt\n");
            return false;
        }
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        return true;
    });
}
