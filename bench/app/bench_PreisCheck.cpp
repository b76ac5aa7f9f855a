// The price check offscreen on the logged-in shell against the loopback reference server serving
// the generated catalogue of 1,000,000 articles (made on the first run in a temporary folder; set
// VELKORA_BENCH_CATALOGUE to keep it). BM_SummingScans: EANs of articles spread over the whole
// catalogue scanned one after another in summing mode, 300 scans of which every tenth repeats an
// article scanned five scans before; from Enter in the search box to the article shown on top of
// the painted list (aim: p95 150 ms). The server calls are reported per scan, the shelf calls per
// new row (aim: one search and one load per scan, one shelf call per new row) and the calls of
// rebuilding and painting every item of the full list once more (aim: none).

#include "PurchasingWorld.h"

#include "app/purchasing/PreisCheckFr.h"
#include "bench/api/BenchCatalogue.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScans = 300;
constexpr int kRepeatEvery = 10;
QString gCatalogue;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

int Calls(const TRefServer &server, const char *method)
{
    return int(server.LogOf(QString::fromLatin1(method)).size());
}

// Articles spread over the whole catalogue with the EAN that names each of them alone.
void SpreadArticles(int count, QList<int> &artnrs, QStringList &eans)
{
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(gCatalogue);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT a.artnr, a.ean FROM artikel a WHERE a.artnr % 3301 = 11 "
                                  "AND a.ean <> '' AND (SELECT count(*) FROM artikel_ean e WHERE "
                                  "e.ean = a.ean) <= 1 ORDER BY a.artnr LIMIT %1")
                           .arg(count));
            while (q.next()) {
                artnrs << q.value(0).toInt();
                eans << q.value(1).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void BM_SummingScans(benchmark::State &state)
{
    TRefServer server(TRefServer::Options{.database = gCatalogue});
    QStringList eans;
    QList<int> artnrs;
    const int distinct = kScans - kScans / kRepeatEvery;
    SpreadArticles(distinct, artnrs, eans);
    if (artnrs.size() < distinct) {
        state.SkipWithError("not enough articles");
        return;
    }
    // The scan order: every tenth scan repeats the article scanned five scans before.
    QList<int> order;
    for (int i = 0, next = 0; i < kScans; ++i)
        order << (i % kRepeatEvery == kRepeatEvery - 1 ? order[i - 5] : next++);

    PurchasingWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    std::unique_ptr<TPreisCheckSettingsDM> ownSettings;
    if (!PreisCheckSettingsDM)
        ownSettings = std::make_unique<TPreisCheckSettingsDM>();
    PreisCheckSettingsDM->SetShowSumMenge(true);
    world.form->resize(1024, 768);
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility), true);
    auto *s = world.Open<TPreisCheckFr>(kPreisCheckScreen.ClassName(),
                                        [](TPreisCheckFr &p) { p.Init(); });
    world.Idle();
    QComboBox *kriterium = s ? s->ArtikelSearchBoxFr1->CKriterium : nullptr;
    if (!s || !s->IsSumMode() || !kriterium || kriterium->findText(QStringLiteral("EAN")) < 0) {
        state.SkipWithError("price check not opened in summing mode");
        return;
    }
    kriterium->setCurrentIndex(kriterium->findText(QStringLiteral("EAN")));
    QLineEdit *edit = s->ArtikelSearchBoxFr1->editSearchArtikel;

    std::vector<double> ms;
    int misplaced = 0;
    for (auto _ : state) {
        server.ClearLog();
        for (const int k : order) {
            const auto t0 = Clock::now();
            world.Enter(edit, eans[k]);
            s->lvArtikel->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
            if (s->CurrentArtNr() != artnrs[k])
                ++misplaced;
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    const int rows = s->vtArtikel.RecordCount();
    state.counters["rows"] = rows;
    state.counters["calls_SearchArtikel_per_scan"]
            = double(Calls(server, "SearchArtikel")) / kScans;
    state.counters["calls_ArtikelInclDBPreisliste_per_scan"]
            = double(Calls(server, "ArtikelInclDBPreisliste")) / kScans;
    state.counters["calls_ArtikelRegale_per_new_row"]
            = rows ? double(Calls(server, "ArtikelRegale")) / rows : 0;
    // Both views built again from the full list and painted to their ends.
    server.ClearLog();
    s->ShowPage(1);
    s->lvArtikelKompakt->scrollToBottom();
    s->lvArtikelKompakt->viewport()->repaint();
    s->ShowPage(0);
    s->lvArtikel->scrollToBottom();
    s->lvArtikel->viewport()->repaint();
    world.Idle();
    state.counters["calls_on_rebuild"] = double(server.Log().size());
    if (misplaced)
        state.SkipWithError("a scanned article was not on top");
    ReportTimes(state, ms, 95);
}

} // namespace

BENCHMARK(BM_SummingScans)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    return OffscreenBench::Run(argc, argv, [&dir] {
        gCatalogue = BenchCatalogue(dir);
        return !gCatalogue.isEmpty();
    });
}
