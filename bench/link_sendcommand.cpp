// 64 KiB through SendCommand (1000-character pieces, each after the output drained) to a pty
// whose far end a thread reads at full speed. Reports MB/s and the time per piece.
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>

#include "bench/linkbench.h"
#include "link/link.h"
#include "link/main.h"
#include "platform/qtcomport.h"

static void BM_SendCommand64KiB(benchmark::State& state)
{
    DrainedPty pty;
    QtComPort& port = openBenchPort(pty);
    port.setSettings(QStringLiteral("115200,N,8,1"));
    Link::instance().tmrTimeout().setInterval(5000);

    constexpr int Size = 64 * 1024;
    QByteArray text(Size, 'G');
    for (int i = 0; i + 5 < Size; i += 97)
        text.replace(i, 5, "<ESC>"); // the placeholder, expanded per piece
    long long sent = 0;
    double seconds = 0;
    for (auto _ : state) {
        const long long before = pty.received;
        QByteArray cmd = text;
        const auto t0 = std::chrono::steady_clock::now();
        if (Main::SendCommand(cmd, false, false))
            state.SkipWithError("SendCommand failed");
        const long long expected = before + Main::ExpandEsc(text).size();
        while (pty.received < expected && port.PortOpen())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sent += Main::ExpandEsc(text).size();
    }
    const double pieces = double(state.iterations()) * ((Size + 999) / 1000);
    state.counters["MB_per_s"] = double(sent) / seconds / 1e6;
    state.counters["us_per_1000_char_piece"] = 1e6 * seconds / pieces;
    state.SetBytesProcessed(sent);
    Link::instance().setCom1(nullptr);
}
BENCHMARK(BM_SendCommand64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

VARNU_LINK_BENCHMARK_MAIN()
