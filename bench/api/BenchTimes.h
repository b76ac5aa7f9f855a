#pragma once

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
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

// The processor time a process has used so far, in milliseconds (Linux). A server's time per
// call on a busy machine waits on other programs; the time it computed varies far less, so a
// change to the server is judged by both.
inline double ProcessCpuMs(long long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; user and system time in clock ticks are the 12th
    // and 13th fields after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::stod(field);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The processor time the calling thread has used so far, in milliseconds: a frame's own cost,
// without the time the busy machine gave to other programs.
inline double ThreadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}
