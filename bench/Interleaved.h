#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// Two ways of doing the same work, compared fairly in one process. The first use of either side
// is several times slower than later ones (pages, caches, threads and allocator pools coming up),
// and a shared machine's load changes from second to second; a comparison that runs one side
// cold and then the other measures that, not the code. So both sides are warmed first and then
// run in alternation, each repetition timing a pair in turn order swapped every time. Reported:
// each side's median, the ratio of the medians, and the spread of that ratio as the 10th and 90th
// percentiles of the ratios of the pairs (neighbours in time saw the same load).
namespace Interleaved {

using Clock = std::chrono::steady_clock;

inline double Percentile(std::vector<double> values, int p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(p) / 100)];
}

template<class Work>
double TimeMs(Work &work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options
{
    int warmups = 3;
    int repetitions = 31;
};

// Runs once per benchmark iteration (register it with Iterations(1)); `base` is the yardstick,
// `subject` the code measured against it. Counters: "<base>_ms", "<subject>_ms" (medians),
// "ratio" (subject median / base median), "ratio_p10" and "ratio_p90".
template<class Base, class Subject>
void Compare(benchmark::State &state, const std::string &baseName, Base &&base,
             const std::string &subjectName, Subject &&subject, Options options = {})
{
    std::vector<double> baseMs, subjectMs, ratios;
    for (auto _ : state) {
        for (int i = 0; i < options.warmups; ++i) {
            base();
            subject();
        }
        for (int i = 0; i < options.repetitions; ++i) {
            double b = 0, s = 0;
            if (i % 2 == 0) {
                b = TimeMs(base);
                s = TimeMs(subject);
            } else {
                s = TimeMs(subject);
                b = TimeMs(base);
            }
            baseMs.push_back(b);
            subjectMs.push_back(s);
            ratios.push_back(b > 0 ? s / b : 0);
        }
    }
    if (baseMs.empty())
        return;
    const double baseMedian = Percentile(baseMs, 50);
    const double subjectMedian = Percentile(subjectMs, 50);
    state.counters[baseName + "_ms"] = baseMedian;
    state.counters[subjectName + "_ms"] = subjectMedian;
    state.counters["ratio"] = baseMedian > 0 ? subjectMedian / baseMedian : 0;
    state.counters["ratio_p10"] = Percentile(ratios, 10);
    state.counters["ratio_p90"] = Percentile(ratios, 90);
}

} // namespace Interleaved
