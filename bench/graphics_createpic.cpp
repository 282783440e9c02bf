// CreateMakrosequenz of a drawing with 2000 mixed objects. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "benchmain.h"
#include "graphics/createpic.h"
#include "graphics_sample.h"
#include "link/variablen.h"

namespace {
constexpr int kObjects = 2000;
constexpr double kTargetMs = 50;
// Slowest single run, kept at file level because main prints and judges it after the benchmark has
// returned.
double gWorstMs = 0;

void BM_CreatePic2000(benchmark::State& state)
{
    Variablen::dFirmwareVersion = 10800; // no version query
    graphics::Drawing d;
    d.setObjects(sampleDrawing(kObjects));
    qsizetype length = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A new list for each run, so a message found below belongs to this run.
        QStringList messages;
        const QByteArray text = graphics::CreateMakrosequenz(d, messages);
        gWorstMs = std::max(gWorstMs, t.nsecsElapsed() / 1e6);
        length = text.size();
        // Any message marks the benchmark as failed, with the first one as the reason.
        if (!messages.isEmpty())
            state.SkipWithError(qPrintable(messages.first()));
        benchmark::DoNotOptimize(text.data());
    }
    // Length of the last run's sequence.
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_CreatePic2000)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace

int main(int argc, char** argv)
{
    // The benchmark has to run before the summary, since it fills gWorstMs.
    runWidgetBenchmarks(argc, argv);
    std::printf("CreatePic of %d objects: worst %.2f ms (target %.0f ms) %s\n", kObjects, gWorstMs, kTargetMs,
                gWorstMs < kTargetMs ? "OK" : "TOO SLOW");
    return gWorstMs < kTargetMs ? 0 : 1;
}
