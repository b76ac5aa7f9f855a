#pragma once

// The whole main() of the screen benchmarks that need no server: the benchmarks run offscreen
// in an application of their own.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace OffscreenBench {

inline int Run(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace OffscreenBench
