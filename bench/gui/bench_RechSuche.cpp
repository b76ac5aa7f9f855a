// The document search list offscreen over the document-search benchmark's 200,000 generated
// documents (and 1,000 more on one day) on the loopback reference server, through the farm.
// Reported: "Suchen" to the first page painted, and a one-day search of the 1,000 documents to
// its first page painted, each as median and p95; scrolled by last-row draws to page 20, the GUI
// work (rows into the table and the list) of page 20 against page 1 and the longest of them.

#include "../tests/gui/framework/ScreenWorld.h"

#include "app/sales/RechSucheFr.h"
#include "gui/components/ListView.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include "../api/GeneratedBelege.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOneDayBack = 3;
constexpr int kOneDayDocuments = 1000;
TRefServer *gServer = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The list with a stopwatch on each page's GUI work.
class TTimedRechSuche : public TRechSucheFr
{
public:
    using TRechSucheFr::TRechSucheFr;
    std::vector<double> fills;
    int pages = 0;

protected:
    void PageLoaded(MemTable &page) override
    {
        const auto start = Clock::now();
        TRechSucheFr::PageLoaded(page);
        fills.push_back(Ms(Clock::now() - start));
        ++pages;
    }
};

struct TWorld
{
    ScreenWorld world;
    DSCall caller{gServer->Address(),
                  TRefServer::kWebUser,
                  TRefServer::kWebPassword,
                  QStringLiteral("anna"),
                  QStringLiteral("anna123"),
                  QString(),
                  false};
    TTimedRechSuche *list = nullptr;
    TWorld()
    {
        TServicesFr::initservices(&caller);
        world.mainForm.resize(1024, 768);
        list = new TTimedRechSuche(&world.mainForm);
        list->setGeometry(0, TestMainForm::kTopBarHeight, 400, 768 - TestMainForm::kTopBarHeight);
        list->show();
    }
    ~TWorld()
    {
        delete list;
        TServicesFr::initservices(nullptr);
    }
    bool Inited()
    {
        return QTest::qWaitFor([&] { return list->IsInited(); }, 60000);
    }
    // Runs start and waits for one more page, painted.
    bool NextPage(const std::function<void()> &start)
    {
        const int before = list->pages;
        start();
        if (!QTest::qWaitFor([&] { return list->pages > before; }, 30000))
            return false;
        list->ListView1->viewport()->repaint();
        return true;
    }
};

void Report(benchmark::State &state, const std::vector<double> &times)
{
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}

void BM_RechSucheSuchenToFirstPaint(benchmark::State &state)
{
    TWorld w;
    if (!w.Inited()) {
        state.SkipWithError("the criteria did not arrive");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!w.NextPage([&] { w.list->Button1->click(); })) {
            state.SkipWithError("no page arrived");
            break;
        }
        times.push_back(Ms(Clock::now() - start));
    }
    Report(state, times);
}
BENCHMARK(BM_RechSucheSuchenToFirstPaint)
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

void BM_RechSucheOneDayToFirstPaint(benchmark::State &state)
{
    TWorld w;
    if (!w.Inited()) {
        state.SkipWithError("the criteria did not arrive");
        return;
    }
    const QDate day = QDate::currentDate().addDays(-kOneDayBack);
    std::vector<double> times;
    for (auto _ : state) {
        // Away and back: each change of the day starts the one-day search.
        w.NextPage([&] { w.list->DateEdit1->setDate(day.addDays(-1)); });
        const auto start = Clock::now();
        if (!w.NextPage([&] { w.list->DateEdit1->setDate(day); })) {
            state.SkipWithError("no page arrived");
            break;
        }
        times.push_back(Ms(Clock::now() - start));
    }
    Report(state, times);
}
BENCHMARK(BM_RechSucheOneDayToFirstPaint)
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

// "Suchen" over the whole period, then the last row drawn until page 20.
void BM_RechSuchePage20(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        if (!w.Inited() || !w.NextPage([&] { w.list->Button1->click(); })) {
            state.SkipWithError("the first page did not arrive");
            return;
        }
        while (w.list->pages < 20 && !w.list->ListView1->GetAllLoaded()) {
            if (!w.NextPage([&] {
                    w.list->ListView1->scrollToBottom();
                    w.list->ListView1->viewport()->repaint();
                }))
                break;
        }
        state.counters["pages"] = w.list->pages;
        state.counters["gui_page1_ms"] = w.list->fills.front();
        state.counters["gui_page20_ms"] = w.list->fills.back();
        state.counters["page20_to_page1"] = w.list->fills.back() / w.list->fills.front();
        state.counters["gui_longest_ms"]
                = *std::max_element(w.list->fills.begin(), w.list->fills.end());
    }
}
BENCHMARK(BM_RechSuchePage20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    GeneratedBelege::Generate(server.DatabaseFile());
    GeneratedBelege::AddDay(server.DatabaseFile(), kOneDayBack, kOneDayDocuments, 3000000);
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
