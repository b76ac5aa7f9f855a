// The price check offscreen on the logged-in shell against the loopback reference server.
// BM_SummingScans: the EANs of the catalogue's appliances scanned one after another in summing
// mode, 300 scans of which every tenth repeats an article scanned five scans before; from Enter
// in the search box to the article shown on top of the painted list (aim: p95 150 ms). The
// server calls are reported per scan, the shelf calls per new row (aim: one search and one load
// per scan, one shelf call per new row) and the calls of rebuilding and painting every item of
// the full list once more (aim: none).

#include "PurchasingWorld.h"

#include "app/purchasing/PreisCheckFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"

#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScans = 300;
constexpr int kRepeatEvery = 10;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

int Calls(const TRefServer &server, const char *method)
{
    return int(server.LogOf(QString::fromLatin1(method)).size());
}

void BM_SummingScans(benchmark::State &state)
{
    TRefServer server;
    // Appliances whose EAN names them alone: each scan is one hit.
    QStringList eans;
    QList<int> artnrs;
    const int distinct = kScans - kScans / kRepeatEvery;
    for (int i = 0; i < distinct; ++i) {
        const QVariant artnr = ServerValue(
                server, QStringLiteral("SELECT artnr FROM artikel_ean WHERE artnr BETWEEN 100001 "
                                       "AND 199999 AND ean IN (SELECT ean FROM artikel_ean GROUP "
                                       "BY ean HAVING count(*) = 1) GROUP BY artnr ORDER BY artnr "
                                       "LIMIT 1 OFFSET %1")
                                .arg(i));
        if (!artnr.isValid())
            break;
        artnrs << artnr.toInt();
        eans << ServerValue(server, QStringLiteral("SELECT min(ean) FROM artikel_ean WHERE "
                                                   "artnr = %1")
                                            .arg(artnr.toInt()))
                        .toString();
    }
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
    return OffscreenBench::Run(argc, argv);
}
