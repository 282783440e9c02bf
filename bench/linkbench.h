#pragma once
// Shared parts of the link benchmarks: a main with a Qt application object, a pty whose far
// end a thread reads at full speed, and the process CPU time.
#include <QCoreApplication>

#include "link/link.h"
#include "platform/qtcomport.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// User + system CPU seconds of the whole process (all threads).
inline double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A pty pair; drain() starts a thread that reads the master as fast as it can. The slave path
// is what the program opens (through VARNU_COM1).
class DrainedPty {
public:
    DrainedPty()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        slavePath = name;
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
    }
    ~DrainedPty()
    {
        m_stop = true;
        if (m_reader.joinable()) {
            ::close(m_slave); // wakes the reader with EIO... once the program's side closes too
            m_reader.join();
        } else if (m_slave >= 0) {
            ::close(m_slave);
        }
        if (m_master >= 0)
            ::close(m_master);
    }
    void drain()
    {
        m_reader = std::thread([this] {
            char buf[65536];
            while (!m_stop) {
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n <= 0)
                    break;
                received += n;
            }
        });
    }
    std::string slavePath;
    std::atomic<long long> received{0};

private:
    int m_master = -1;
    int m_slave = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

// com1 as the real port on the pty's slave (through VARNU_COM1), open, reading started.
inline QtComPort& openBenchPort(DrainedPty& pty)
{
    qputenv("VARNU_COM1", QByteArray::fromStdString(pty.slavePath));
    auto* port = new QtComPort;
    Link::instance().setCom1(port);
    port->setCommPort(1);
    port->setPortOpen(true);
    port->setInputLen(1);
    port->setRThreshold(1);
    pty.drain();
    return *port;
}

#define VARNU_LINK_BENCHMARK_MAIN()                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
