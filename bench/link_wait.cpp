// CPU time spent inside Getpara waiting 10 s for a reply that never comes, on the real port
// over a pty. Target: below 1 % of one core.
#include <QByteArray>

#include "bench/linkbench.h"
#include "link/link.h"
#include "link/main.h"
#include "platform/qtcomport.h"

static void BM_SilentTenSecondWait(benchmark::State& state)
{
    DrainedPty pty;
    openBenchPort(pty);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        QByteArray query("?V");
        const QByteArray reply = Main::Getpara(query, 10000);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += processCpuSeconds() - cpu0;
        benchmark::DoNotOptimize(reply);
    }
    state.counters["wall_s"] = wall / double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["cpu_percent_of_core"] = 100 * cpu / wall;
    Link::instance().setCom1(nullptr);
}
BENCHMARK(BM_SilentTenSecondWait)->Iterations(1)->Unit(benchmark::kSecond);

VARNU_LINK_BENCHMARK_MAIN()
