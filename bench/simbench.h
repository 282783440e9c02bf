#pragma once
// Shared parts of the benchmarks against the zebu-sim program: starting it on a link, waiting
// in the event loop, and a main with a widgets application object.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>

#include "benchmain.h"
#include "link/link.h"
#include "tests/support/comlink.h" // openCom1: com1 on the link, as the start-up opens it

inline bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// zebu-sim --link <link> with the given switches; false when it did not come up.
inline bool startSim(QProcess& sim, const QString& link, const QStringList& switches)
{
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(QStringLiteral(ZEBU_SIM_PROGRAM), QStringList{"--link", link} + switches);
    return sim.waitForStarted(5000) && waitUntil([&] { return QFile::exists(link); }, 5000);
}

inline void stopSim(QProcess& sim)
{
    Link::instance().setCom1(nullptr);
    sim.terminate();
    sim.waitForFinished(5000);
}

#define VARNU_WIDGETS_BENCHMARK_MAIN()                                                                                 \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        runWidgetBenchmarks(argc, argv);                                                                               \
        return 0;                                                                                                      \
    }
