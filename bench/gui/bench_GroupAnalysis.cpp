// The result view of the group analyses offscreen, logged in to the loopback reference server, on
// an answer of 2,000 rows and about 6,000 pixels (a name table and twelve figure tables of six
// columns). The reference server has no analysis that wide, so the answer is built in the
// benchmark and handed to the view's load as the server's would be. Reported: the answer's
// arrival to the first rows painted (median, p95), the longest GUI task while scrolling to the
// end (down, then across) and the process's peak memory.

#include "ShellWorld.h"

#include "app/analytics/AuswOptionsFr.h"
#include "app/analytics/AuswertungFr.h"
#include "shared/AuswertungDSShared.h"
#include "support/RefServer.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 2000;
constexpr int kFigureTables = 12;
constexpr int kColumns = 6;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// A figure of /proc/self/status in MB: "VmHWM:" the peak, "VmRSS:" the present.
double MemoryMb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

std::unique_ptr<TAuswResult> WideResult()
{
    auto result = std::make_unique<TAuswResult>();
    TAuswDataSet *set = result->CreateDataSet();
    TAuswTable *names = set->addtable();
    std::vector<TAuswTable *> figures;
    for (int t = 0; t < kFigureTables; ++t)
        figures.push_back(set->addtable());
    for (int r = 0; r < kRows; ++r) {
        names->AddRow()->AddField(TAuswField::Create(
                0xFFFFFF, 0, 0, QStringLiteral("Artikel %1").arg(r), QString(), false, true));
        for (int t = 0; t < kFigureTables; ++t) {
            TAuswRow *row = figures[size_t(t)]->AddRow();
            for (int c = 0; c < kColumns; ++c)
                row->AddField(TAuswField::Create(r % 7 ? 0xFFFFFF : 0xE0F0E0, 0, 0,
                                                 QString::number(1000.0 * r + 37.5 * c, 'f', 2),
                                                 QString(), true, true));
        }
    }
    return result;
}

struct TWorld
{
    TRefServer server;
    ShellWorld world{server};
    TWorld() { world.form->resize(1024, 768); }

    // A view whose load builds the answer on the worker and notes when it was handed over.
    TAuswertungFr *View(std::atomic<qint64> &handedOver)
    {
        auto *view = new TAuswertungFr;
        view->fOptionsClazz = [](QWidget *owner) {
            return new TAuswOptionsBaseFr(owner);
        };
        view->fOnLoadEvent
                = [&handedOver](TAuswertungFr *, TAuswOptionsBaseFr *, const TAuswLoadParams &) {
                      return [&handedOver] {
                          auto result = WideResult();
                          handedOver = Clock::now().time_since_epoch().count();
                          return result;
                      };
                  };
        world.form->ShowFrame(view);
        return view;
    }
};

void BM_GroupAnalysisFirstRows(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    int width = 0;
    for (auto _ : state) {
        std::atomic<qint64> handedOver{0};
        TAuswertungFr *view = w.View(handedOver);
        view->Init({});
        if (!QTest::qWaitFor([&] { return view->LVMain->RowCount() > 0; }, 60000)) {
            state.SkipWithError("no rows arrived");
            break;
        }
        view->LVMain->viewport()->repaint();
        view->LVMainHeader->viewport()->repaint();
        const auto painted = Clock::now().time_since_epoch().count();
        times.push_back(Ms(Clock::duration(painted - handedOver.load())));
        width = view->LVMain->StripWidth() + view->LVMainHeader->StripWidth();
        w.world.Idle();
        w.world.form->CloseFree();
        w.world.Release();
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
    state.counters["width_px"] = width;
}
BENCHMARK(BM_GroupAnalysisFirstRows)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroupAnalysisScroll(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        const double before = MemoryMb("VmRSS:");
        std::atomic<qint64> handedOver{0};
        TAuswertungFr *view = w.View(handedOver);
        view->Init({});
        if (!QTest::qWaitFor([&] { return view->LVMain->RowCount() > 0; }, 60000)) {
            state.SkipWithError("no rows arrived");
            return;
        }
        // Let the lists lay out their scroll ranges.
        QTest::qWait(50);
        std::vector<double> steps;
        for (QScrollBar *bar :
             {view->LVMain->verticalScrollBar(), view->LVMain->horizontalScrollBar()}) {
            while (bar->value() < bar->maximum()) {
                const auto start = Clock::now();
                bar->setValue(bar->value() + bar->pageStep());
                view->LVMain->viewport()->repaint();
                view->LVMainHeader->viewport()->repaint();
                steps.push_back(Ms(Clock::now() - start));
            }
        }
        state.counters["steps"] = double(steps.size());
        state.counters["gui_max_ms"]
                = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
        state.counters["gui_median_ms"] = Quantile(steps, 0.5);
        state.counters["peak_mb"] = MemoryMb("VmHWM:");
        // The answer, its models and the view, above the logged-in shell.
        state.counters["view_mb"] = MemoryMb("VmHWM:") - before;
        w.world.Idle();
    }
}
// The models of the answer alone: the text measuring and the column widths.
void BM_GroupAnalysisModels(benchmark::State &state)
{
    const auto answer = WideResult();
    for (auto _ : state) {
        auto models = AuswModelBuilder::CreateModels(
                *answer->DataSets[0], TRenderType::noHeader,
                AuswModelBuilder::FontMeasure(QApplication::font()));
        benchmark::DoNotOptimize(models);
    }
}
BENCHMARK(BM_GroupAnalysisModels)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_GroupAnalysisScroll)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv, [] {
        RegisterShellScreens();
        return true;
    });
}
