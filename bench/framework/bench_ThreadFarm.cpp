// Round trip of no-op works from the GUI thread through the farm to a callback on the GUI
// thread, against the same works through QThreadPool with a blocking queued call back.

#include "framework/Caller.h"

#include "../Interleaved.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWorks = 10000;

class BenchCaller : public TCaller
{
public:
    BenchCaller()
        : TCaller(4)
    {}
    ~BenchCaller() override { Shutdown(); }
    bool ProcessException(Exception &, const QString &) override { return true; }
    std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *tp) override
    {
        return std::make_unique<TWorkerThread>(QString(), tp);
    }
    QString GetExceptionText(const std::exception &e) const override
    {
        return QString::fromUtf8(e.what());
    }
};

struct Nothing
{
};

// Latencies in microseconds, from queueing to the callback.
void Report(benchmark::State &state, std::vector<double> &latencies)
{
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
    state.counters["works_per_s"]
            = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
}

// One batch of works through the farm, each calling back on the GUI thread; returns when the
// last callback ran.
void FarmBatch(BenchCaller &caller, std::vector<double> &latencies)
{
    latencies.clear();
    latencies.reserve(kWorks);
    QEventLoop loop;
    int done = 0;
    for (int i = 0; i < kWorks; ++i) {
        const Clock::time_point queued = Clock::now();
        caller.DoWorkAdvancedAF<Nothing>(
                nullptr, [](int, bool &) { return std::make_unique<Nothing>(); }, "noop",
                [&, queued](Nothing *) {
                    latencies.push_back(
                            std::chrono::duration<double, std::micro>(Clock::now() - queued)
                                    .count());
                    if (++done == kWorks)
                        loop.quit();
                },
                {});
    }
    loop.exec();
}

// The same batch through QThreadPool, each work handing its result back with a blocking queued
// call.
void PoolBatch(QThreadPool &pool, std::vector<double> &latencies)
{
    latencies.clear();
    latencies.reserve(kWorks);
    QEventLoop loop;
    int done = 0;
    for (int i = 0; i < kWorks; ++i) {
        const Clock::time_point queued = Clock::now();
        pool.start([&, queued] {
            auto result = std::make_unique<Nothing>();
            QMetaObject::invokeMethod(
                    qApp,
                    [&, queued] {
                        latencies.push_back(
                                std::chrono::duration<double, std::micro>(Clock::now() - queued)
                                        .count());
                        if (++done == kWorks)
                            loop.quit();
                    },
                    Qt::BlockingQueuedConnection);
        });
    }
    loop.exec();
}

void BM_CallerRoundTrip(benchmark::State &state)
{
    BenchCaller caller;
    std::vector<double> latencies;
    for (auto _ : state)
        FarmBatch(caller, latencies);
    Report(state, latencies);
}

void BM_QThreadPoolRoundTrip(benchmark::State &state)
{
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    std::vector<double> latencies;
    for (auto _ : state)
        PoolBatch(pool, latencies);
    Report(state, latencies);
}

// The farm's cost per batch against the pool's, both warmed and run in alternation: the two
// cases above run one after the other, cold, and a process's first batches are several times
// slower for either side.
void BM_CallerVsQThreadPool(benchmark::State &state)
{
    BenchCaller caller;
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    std::vector<double> latencies;
    Interleaved::Compare(
            state, "pool", [&] { PoolBatch(pool, latencies); }, "farm",
            [&] { FarmBatch(caller, latencies); }, {.warmups = 3, .repetitions = 21});
}

BENCHMARK(BM_CallerRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QThreadPoolRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CallerVsQThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
