// Swiping the article card through the articles of one goods group with the comparison charts
// on, against the loopback reference server: per swipe the time from LoadArtikel to the last
// completion of its works and the card painted, the requests a swipe makes and the server's time
// for them, the first card of the group (nothing of the group kept on the server yet) apart, and
// the resident memory after 200 swipes beside after 20 (what the charts and tables of each
// article leave behind).
//
// The server serves a generated catalogue of 1,000,000 articles, and the card swipes through its
// goods group of 2,000 articles with sales. VELKORA_BENCH_CATALOGUE names a catalogue file to use
// (it is made there when missing, about a minute); without it one is made in a temporary folder.

#include "CardWorld.h"
#include "api/ClientModule2.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "bench/api/BenchCatalogue.h"
#include "bench/api/BenchTimes.h"
#include "services/GlobalProperties.h"
#include "services/TempAppFolder.h"
#include "shared/QueryFilterTypen.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
// VELKORA_BENCH_SWIPES sets fewer for a quick look (RSS growth then counts from swipe 20 to the
// last).
const int kSwipes = qEnvironmentVariableIntValue("VELKORA_BENCH_SWIPES") > 20
                            ? qEnvironmentVariableIntValue("VELKORA_BENCH_SWIPES")
                            : 200;
// The generated catalogue's goods group with sales (server/articles/CatalogueSalesGroup.h).
constexpr int kSalesGroup = 1223;
QString gCatalogue;

double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The available articles of the goods group of an article, as the card's group chart lists them.
QList<int> GroupArticles(int group)
{
    TSearchArtikelSpecialFields pars;
    pars.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, group);
    const TArtikelAdditFields addfields;
    const TArtikelOrderBy orderby;
    bool more = false;
    QList<int> artnrs;
    for (int page = 1; page == 1 || more; ++page) {
        auto rows = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel2(
                &pars, &addfields, &orderby, 200, page, more);
        for (rows->First(); !rows->Eof(); rows->Next())
            artnrs << rows->FieldByName(QStringLiteral("artnr")).AsInteger();
    }
    return artnrs;
}

void BM_CardSwipes(benchmark::State &state)
{
    TRefServer::Options options;
    options.database = gCatalogue;
    TRefServer server(options);
    RegisterArticleCardScreens();
    for (auto _ : state) {
        TempAppFolder home;
        CardWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
        world.form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
        world.store.ActiveDetailTab = TArtikelDetailNewFr::tabErweitert;
        const QList<int> artnrs = GroupArticles(kSalesGroup);
        if (artnrs.size() < 2) {
            state.SkipWithError("the catalogue has no goods group with sales");
            return;
        }
        // The first card of the group: nothing of the group is kept on the server yet.
        const auto opened = Clock::now();
        TArtikelDetailNewFr *card = world.OpenCard(
                [first = artnrs.first()](IArtikelCard &c) { c.LoadArtikel(first); });
        CardWorld::Idle();
        card->grab();
        const double firstMs
                = std::chrono::duration<double, std::milli>(Clock::now() - opened).count();
        card->Init(artnrs, 0);
        server.ClearLog();
        // The server's log is a bounded ring: it is read and emptied after every swipe.
        double requests = 0, serverMs = 0;
        std::vector<double> ms;
        double rss20 = 0;
        auto direction = TArtikelDetailNewFr::TSwipe::Up;
        for (int i = 0; i < kSwipes; ++i) {
            const auto start = Clock::now();
            // Back and forth through the group: at either end the swipes turn round.
            if (card->ArtNrIndex() >= artnrs.size() - 1)
                direction = TArtikelDetailNewFr::TSwipe::Down;
            else if (card->ArtNrIndex() == 0)
                direction = TArtikelDetailNewFr::TSwipe::Up;
            card->Swipe(direction);
            CardWorld::Idle();
            // Until the staff see it: the card painted with its charts.
            card->grab();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            const QJsonArray log = server.Log();
            requests += double(log.size());
            for (const QJsonValue &entry : log)
                serverMs += entry.toObject().value(QStringLiteral("serverMs")).toDouble();
            server.ClearLog();
            world.Tick();
            if (i == 19)
                rss20 = ResidentMb();
        }
        ReportTimes(state, ms, 95);
        state.counters["group_articles"] = double(artnrs.size());
        state.counters["first_card_ms"] = firstMs;
        state.counters["requests_per_swipe"] = requests / kSwipes;
        // The server's own time for a swipe's calls, added up (they partly run side by side).
        state.counters["server_ms_per_swipe"] = serverMs / kSwipes;
        state.counters["rss_20_mb"] = rss20;
        state.counters["rss_growth_mb"] = ResidentMb() - rss20;
    }
}

} // namespace

BENCHMARK(BM_CardSwipes)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    gCatalogue = BenchCatalogue(dir);
    if (gCatalogue.isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
