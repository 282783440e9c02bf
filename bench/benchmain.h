#pragma once
// Runs the benchmarks of a program that needs a widgets application object (offscreen unless a
// platform is set); the caller prints its summary afterwards.
#include <QApplication>

#include <benchmark/benchmark.h>

inline void runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
