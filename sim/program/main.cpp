// zebu-sim: a simulated ZEBU terminal (or a bus of them) on a pseudo-terminal.
#include "controlserver.h"
#include "simwindow.h"

#include "sim/controlchannel.h"
#include "sim/zebusim.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Socket pair that carries a signal into the event loop: the handler writes to [1], a notifier
// watches [0].
int g_signalFd[2] = {-1, -1};

// Does nothing but write one byte, because write() is allowed inside a signal handler while Qt
// calls are not.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFd[1], &c, 1);
}

// The offscreen and minimal platforms count as no display even when DISPLAY is set. Any other
// platform name counts as a display, even without DISPLAY or WAYLAND_DISPLAY.
bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty() || !platform.isEmpty();
}

// Scans the raw arguments, because the kind of application object has to be chosen before the
// command line parser can run.
bool wantsWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--window") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication ends the program when it cannot reach a display, so it is created only if a
    // window is wanted and a display seems to exist. QCoreApplication runs without one.
    const bool window = wantsWindow(argc, argv) && displayAvailable();
    std::unique_ptr<QCoreApplication> app;
    if (window)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zebu-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEBU_SIM_VERSION));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated ZEBU terminal(s) on a pseudo-terminal."));
    cli.addHelpOption();
    const QCommandLineOption linkOpt(QStringLiteral("link"), QStringLiteral("Symbolic link to create for the line."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption termOpt(QStringLiteral("terminals"),
                                     QStringLiteral(
                                         "Number of terminals (addresses 1..N) or a comma list of addresses."),
                                     QStringLiteral("N|A,B,..."), QStringLiteral("1"));
    const QCommandLineOption resOpt(QStringLiteral("resolution"), QStringLiteral("Display size, default 240x64."),
                                    QStringLiteral("WxH"), QStringLiteral("240x64"));
    // This name is taken by the simulated firmware, so Qt's own version option is not added.
    const QCommandLineOption verOpt(QStringLiteral("version"), QStringLiteral("Firmware version text (\"?V\")."),
                                    QStringLiteral("TEXT"), QStringLiteral("2.31-F512"));
    const QCommandLineOption paceOpt(QStringLiteral("baud-pace"),
                                     QStringLiteral("Move bytes at the line's baud rate (10 bit times per byte)."));
    const QCommandLineOption strictOpt(QStringLiteral("strict-baud"),
                                       QStringLiteral("A PC baud rate other than interface 1's garbles the line."));
    const QCommandLineOption pngOpt(QStringLiteral("png"),
                                    QStringLiteral("Write the display after every change (terminal n > 0: FILE-n)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption winOpt(QStringLiteral("window"), QStringLiteral("Show the display in a window."));
    const QCommandLineOption ctlOpt(QStringLiteral("control"),
                                    QStringLiteral("Unix socket of the control interface, default PATH.ctl."),
                                    QStringLiteral("SOCKET"));
    const QCommandLineOption eeOpt(QStringLiteral("eeprom"), QStringLiteral("EEPROM chips, default 24C64."),
                                   QStringLiteral("LIST"), QStringLiteral("24C64"));
    const QCommandLineOption unkOpt(QStringLiteral("unknown-reply"),
                                    QStringLiteral("Byte sent for an unknown command (default: nothing)."),
                                    QStringLiteral("CODE"));
    const QCommandLineOption com2Opt(QStringLiteral("com2-input"),
                                     QStringLiteral(
                                         "Text that arrives on interface 2 when its receiving is switched on."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("Window enlargement, default 3."),
                                      QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption faultOpt(QStringLiteral("fault"),
                                      QStringLiteral(
                                          "A fault from the start, until cleared: nak, silence, wrong, garbage, "
                                          "fperror or checksum; @N for terminal N only (0-based). Repeatable."),
                                      QStringLiteral("KIND[@N]"));
    cli.addOptions({linkOpt, termOpt, resOpt, verOpt, paceOpt, strictOpt, pngOpt, winOpt, ctlOpt, eeOpt, unkOpt,
                    com2Opt, scaleOpt, faultOpt});
    // Prints the help or an error and exits by itself for --help and for unknown options.
    cli.process(*app);

    QTextStream err(stderr);
    if (!cli.isSet(linkOpt)) {
        err << "zebu-sim: --link PATH is required\n";
        return 2;
    }

    zebu::TerminalConfig base;
    const QStringList wh = cli.value(resOpt).toLower().split(QLatin1Char('x'));
    bool okW = false, okH = false;
    // value() gives an empty string for a missing part, so "240" fails in the conversion instead
    // of reading past the list. The size test below catches a third part, as in "240x64x2".
    const int w = wh.value(0).toInt(&okW), h = wh.value(1).toInt(&okH);
    if (wh.size() != 2 || !okW || !okH || w < 1 || h < 1 || w > 640 || h > 480) {
        err << "zebu-sim: --resolution must be WxH within 640x480\n";
        return 2;
    }
    base.resolution = {w, h};
    base.version = cli.value(verOpt).toLatin1();
    // Empty parts are dropped: "24C64,,24C64" means two chips.
    base.eepromChips = cli.value(eeOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Limited to the range of one byte, so 300 becomes 255.
    if (cli.isSet(unkOpt))
        base.unknownReply = std::clamp(cli.value(unkOpt).toInt(), 0, 255);
    if (cli.isSet(com2Opt))
        base.com2Input = zebu::ControlChannel::unescape(cli.value(com2Opt).toLatin1());

    zebu::SimConfig config;
    // Emptied first, so that the list holds just the terminals asked for.
    config.terminals.clear();
    const QString spec = cli.value(termOpt);
    QList<int> addresses;
    // The comma decides the meaning: "5" is five terminals at addresses 1 to 5, "5," is one
    // terminal at address 5. Repeated addresses are kept, so "1,1" puts two terminals at the same
    // address.
    if (spec.contains(QLatin1Char(','))) {
        for (const QString& a : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int v = a.trimmed().toInt(&ok);
            if (!ok || v < 0 || v > 127) {
                err << "zebu-sim: addresses are 0..127\n";
                return 2;
            }
            addresses << v;
        }
    } else {
        bool ok = false;
        const int n = spec.toInt(&ok);
        if (!ok || n < 1 || n > 32) {
            err << "zebu-sim: --terminals takes 1..32 or a list of addresses\n";
            return 2;
        }
        for (int i = 1; i <= n; ++i)
            addresses << i;
    }
    // The terminals share all settings except the address.
    for (int a : addresses) {
        zebu::TerminalConfig t = base;
        t.address = a;
        config.terminals << t;
    }
    config.linkPath = cli.value(linkOpt);
    config.baudPace = cli.isSet(paceOpt);
    config.strictBaud = cli.isSet(strictOpt);

    // Declared before the control server, the timers and the window, so it is destroyed after
    // them; the server keeps a pointer to it.
    zebu::ZebuSim sim(config);
    // Status 1 means the line could not be set up, 2 a wrong command line.
    if (!sim.isOpen()) {
        err << "zebu-sim: cannot create the line: " << sim.errorString() << '\n';
        return 1;
    }

    // Handled after the simulator exists, because the terminal number is checked against its
    // count.
    for (const QString& f : cli.values(faultOpt)) {
        const QStringList parts = f.split(QLatin1Char('@'));
        const std::optional<zebu::Fault> kind = zebu::ControlChannel::faultByName(parts.value(0).toLatin1());
        bool okT = true;
        // Without "@N" the number is -1, which stands for no particular terminal. With two
        // terminals "nak@1" is accepted and "nak@2" refused.
        const int terminal = parts.size() > 1 ? parts.value(1).toInt(&okT) : -1;
        if (!kind || parts.size() > 2 || !okT || terminal < -1 || terminal >= sim.terminalCount()) {
            err << "zebu-sim: --fault takes nak|silence|wrong|garbage|fperror|checksum, optionally @N with N a terminal 0.."
                << sim.terminalCount() - 1 << '\n';
            return 2;
        }
        sim.setFault(*kind, -1, terminal);
    }

    zebu::ControlServer control(&sim);
    // A failure here is reported but does not stop the program; the simulated line works without
    // the control socket.
    const QString ctlPath = cli.isSet(ctlOpt) ? cli.value(ctlOpt) : config.linkPath + QStringLiteral(".ctl");
    if (!control.listen(ctlPath))
        err << "zebu-sim: no control interface: " << control.errorString() << '\n';

    // PNG after every change: changes within a few milliseconds are written once. Terminal 0
    // writes FILE, further terminals of a bus FILE with "-<n>" before the suffix.
    const QString png = cli.value(pngOpt);
    // One timer per terminal, at the same index. The lambda below holds a reference to this
    // vector, so it has to stay in place while the event loop runs.
    std::vector<std::unique_ptr<QTimer>> pngTimers;
    auto pngPath = [png](int i) {
        if (i == 0)
            return png;
        // For terminal 2, "out/a.b.png" becomes "out/a.b-2.png": completeBaseName() keeps
        // everything up to the last dot.
        const QFileInfo info(png);
        return info.dir().filePath(info.completeBaseName() + QStringLiteral("-%1.").arg(i) + info.suffix());
    };
    auto writePng = [&sim, pngPath](int i) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a reader does
        // not see half a picture. If saving fails, the previous picture stays.
        QSaveFile file(pngPath(i));
        if (file.open(QIODevice::WriteOnly) && sim.display(i).save(&file, "PNG"))
            file.commit();
    };
    if (!png.isEmpty()) {
        for (int i = 0; i < sim.terminalCount(); ++i) {
            auto timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            timer->setInterval(20);
            QObject::connect(timer.get(), &QTimer::timeout, &sim, [writePng, i] { writePng(i); });
            pngTimers.push_back(std::move(timer));
            // The first picture is written at once, so the file is there before anything changes.
            writePng(i);
        }
        QObject::connect(&sim, &zebu::ZebuSim::displayChanged, &sim, [&pngTimers](int i) {
            // A running timer is left alone. Changes at 0, 5 and 15 ms give one file at about 20
            // ms; restarting on each change would put off the writing for as long as the display
            // keeps changing.
            if (i >= 0 && i < int(pngTimers.size()) && !pngTimers[size_t(i)]->isActive())
                pngTimers[size_t(i)]->start();
        });
    }

    std::unique_ptr<zebu::SimWindow> win;
    if (window) {
        // Text that is not a number converts to 0 and so gives enlargement 1.
        win = std::make_unique<zebu::SimWindow>(&sim, std::clamp(cli.value(scaleOpt).toInt(), 1, 8));
        win->show();
    } else if (cli.isSet(winOpt)) {
        err << "zebu-sim: no display, running without a window\n";
    }

    // SIGINT/SIGTERM end the event loop so that the link and the socket are removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) == 0) {
        // Runs in the event loop and not in the handler, so quitting through Qt is allowed here.
        auto* sn = new QSocketNotifier(g_signalFd[0], QSocketNotifier::Read, app.get());
        QObject::connect(sn, &QSocketNotifier::activated, app.get(), [] { QCoreApplication::quit(); });
        // The handlers are installed after the socket pair exists, since they write to it. If the
        // pair cannot be made, the signals keep their previous handling.
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGINT, &sa, nullptr);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
    }

    QTextStream out(stdout);
    // Printed once the line is open and the control socket has been tried; the control path is
    // empty if listening failed. The flush matters when the output is a pipe, where the text would
    // otherwise stay in the buffer while the loop runs.
    out << "zebu-sim: " << sim.linkPath() << " -> " << sim.slavePath() << ", control " << control.path() << '\n';
    out.flush();
    const int rc = app->exec();
    // A timer still active stands for a change not yet written. The event loop has ended and will
    // not fire it, so the picture is written here.
    for (size_t i = 0; i < pngTimers.size(); ++i) {
        if (pngTimers[i]->isActive())
            writePng(int(i));
    }
    return rc;
}
