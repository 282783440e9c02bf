// "Datei übertragen" of a large file (2 MiB, about 3 minutes at 115 200 baud; VARNU_BENCH_MIB
// sets another size) to zebu-sim. Reports the growth of the peak resident memory during the
// transfer (target: a few MiB, the same for any file size, since the file is read piece by
// piece: compare two sizes) and the throughput against the line's 11 520 bytes/s.
#include <QFile>
#include <QTemporaryDir>

#include "simbench.h"
#include "link/main.h"
#include "platform/ui/dialogs.h"
#include "settings/ui/transmitfile.h"

namespace {
constexpr int Baud = 115200;

qint64 fileSize()
{
    const int mib = qEnvironmentVariableIntValue("VARNU_BENCH_MIB");
    return qint64(mib > 0 ? mib : 2) << 20;
}

// Peak resident set (VmHWM) in KiB; resetPeak() starts a new peak from the current size.
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = ":10010000214601360121470136007EFE09D2190140\r\n";
    QByteArray block;
    while (block.size() < (1 << 20))
        block += line;
    block.truncate(1 << 20);
    for (qint64 written = 0; written < size; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}
} // namespace

static void BM_TransmitFileLarge(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("zebu-link");
    QProcess sim;
    if (!startSim(sim, link, {})) {
        state.SkipWithError("zebu-sim did not start");
        return;
    }
    const qint64 size = fileSize();
    const QString path = dir.filePath("gross.txt");
    if (!writeFile(path, size)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    openCom1(link, QStringLiteral("%1,N,8,1").arg(Baud));
    Dialogs::setResponder([&](const Dialogs::Request&) { return Dialogs::Reply{Dialogs::Answer::Ok, path}; });

    double seconds = 0;
    qint64 growthKiB = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 before = peakKiB();
        QElapsedTimer clock;
        clock.start();
        TransmitFile(false);
        seconds = clock.elapsed() / 1000.0;
        growthKiB = peakKiB() - before;
        state.SetIterationTime(seconds);
    }
    state.counters["file_MiB"] = double(size) / (1 << 20);
    state.counters["peak_growth_MiB"] = double(growthKiB) / 1024;
    state.counters["bytes_per_s"] = seconds > 0 ? double(size) / seconds : 0;
    state.counters["line_bytes_per_s"] = Baud / 10.0;
    state.SetBytesProcessed(size * state.iterations());

    Dialogs::clearResponder();
    stopSim(sim);
}
BENCHMARK(BM_TransmitFileLarge)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

VARNU_WIDGETS_BENCHMARK_MAIN()
