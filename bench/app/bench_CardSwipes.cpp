// Swiping the article card through the articles of one goods group with the comparison charts
// on, against the loopback reference server: per swipe the time from LoadArtikel to the last
// completion of its works, the requests a swipe makes, and the resident memory after 200 swipes
// beside after 20 (what the charts and tables of each article leave behind).

#include "CardWorld.h"
#include "api/ClientModule2.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "bench/api/BenchTimes.h"
#include "services/GlobalProperties.h"
#include "services/TempAppFolder.h"
#include "shared/QueryFilterTypen.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSwipes = 200;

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
    TRefServer server;
    RegisterArticleCardScreens();
    for (auto _ : state) {
        TempAppFolder home;
        CardWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
        world.form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
        world.store.ActiveDetailTab = TArtikelDetailNewFr::tabErweitert;
        TArtikelDetailNewFr *card = world.OpenCard([](IArtikelCard &c) { c.LoadArtikel(100004); });
        CardWorld::Idle();
        const QList<int> artnrs = GroupArticles(card->GroupNr());
        card->Init(artnrs, 0);
        server.ClearLog();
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
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            world.Tick();
            if (i == 19)
                rss20 = ResidentMb();
        }
        ReportTimes(state, ms, 95);
        state.counters["group_articles"] = double(artnrs.size());
        state.counters["requests_per_swipe"] = double(server.Log().size()) / kSwipes;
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
