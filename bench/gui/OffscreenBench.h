#pragma once

// The whole main() of the screen benchmarks that start no server of their own: the benchmarks
// run offscreen in an application of their own.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace OffscreenBench {

// prepare, when given, runs inside the application before the benchmarks (a generated database,
// the screens registered); a false from it ends the run with exit code 1.
inline int Run(int argc, char **argv, const std::function<bool()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (prepare && !prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace OffscreenBench
