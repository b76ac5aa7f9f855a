#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// The value below which p percent of the times lie (p 50: the median).
inline double Percentile(std::vector<double> times, int p)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * size_t(p) / 100)];
}

// Reports a series of call times in milliseconds as "<prefix>median_ms" and "<prefix>p<tail>_ms".
inline void ReportTimes(benchmark::State &state, const std::vector<double> &ms, int tail = 99,
                        const std::string &prefix = std::string())
{
    if (ms.empty())
        return;
    state.counters[prefix + "median_ms"] = Percentile(ms, 50);
    state.counters[prefix + "p" + std::to_string(tail) + "_ms"] = Percentile(ms, tail);
}
