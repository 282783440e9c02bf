// "Datei übertragen" of 1 MiB to zebu-sim --baud-pace at 115200 baud. Reports the elapsed time
// until the terminal has taken the last byte (it answers a query sent behind the file) against
// the wire minimum (bytes x 10 / 115200 s;
// target: within 5 %), the longest pause of the progress bar (target: under 1 s) and the
// longest delay of a 20 ms timer of the window during the transfer (responsiveness).
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include "simbench.h"
#include "link/link.h"
#include "link/main.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frminfo.h"
#include "settings/ui/transmitfile.h"

namespace {
constexpr int Baud = 115200;
constexpr qint64 FileSize = 1 << 20;

// Lines as a firmware file has them; no ESC, so the terminal takes them as text.
QByteArray firmwareLikeText()
{
    QByteArray text;
    text.reserve(FileSize);
    for (int i = 0; text.size() < FileSize; ++i)
        text += ":10" + QByteArray::number(i % 0xFFFF, 16).rightJustified(4, '0').toUpper()
            + "00214601360121470136007EFE09D2190140\r\n";
    text.truncate(FileSize);
    return text;
}
} // namespace

static void BM_TransmitFile1MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("zebu-link");
    QProcess sim;
    if (!startSim(sim, link, {"--baud-pace"})) {
        state.SkipWithError("zebu-sim did not start");
        return;
    }
    const QString path = dir.filePath("datei.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(firmwareLikeText()) != FileSize) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();

    openCom1(link, QStringLiteral("115200,N,8,1"));
    Dialogs::setResponder([&](const Dialogs::Request&) { return Dialogs::Reply{Dialogs::Answer::Ok, path}; });

    double seconds = 0, progressGap = 0, timerDelay = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 lastProgress = 0, maxProgressGap = 0, lastTick = 0, maxTickGap = 0;
        QProgressBar* bar = frmInfo::instance().ctlFortschritt;
        const auto c = QObject::connect(bar, &QProgressBar::valueChanged, [&](int) {
            maxProgressGap = std::max(maxProgressGap, clock.elapsed() - lastProgress);
            lastProgress = clock.elapsed();
        });
        QTimer window;
        QObject::connect(&window, &QTimer::timeout, [&] {
            maxTickGap = std::max(maxTickGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        window.start(20);
        TransmitFile(false);
        // The line's buffers still hold the last kilobytes; the terminal has taken them when it
        // answers a query sent behind them (a few bytes more than the file, counted against us).
        QByteArray marker = "?V";
        if (Main::Getpara(marker, 30000) == "TimeOut")
            state.SkipWithError("the terminal did not answer after the file");
        seconds = clock.elapsed() / 1000.0;
        window.stop();
        QObject::disconnect(c);
        progressGap = maxProgressGap / 1000.0;
        timerDelay = (maxTickGap - 20) / 1000.0;
        state.SetIterationTime(seconds);
    }
    const double wire = double(FileSize) * 10 / Baud;
    state.counters["elapsed_s"] = seconds;
    state.counters["wire_minimum_s"] = wire;
    state.counters["ratio"] = seconds / wire;
    state.counters["longest_progress_pause_s"] = progressGap;
    state.counters["longest_window_delay_s"] = timerDelay;
    state.SetBytesProcessed(FileSize * state.iterations());

    Dialogs::clearResponder();
    stopSim(sim);
}
BENCHMARK(BM_TransmitFile1MiB)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

VARNU_WIDGETS_BENCHMARK_MAIN()
