#pragma once

// In-process virtual terminal for tests and for the zebu-sim program.
//
//     zebu::ZebuSim sim;                                   // one terminal, 240 x 64, address 1
//     qputenv("VARNU_COM1", sim.linkPath().toLocal8Bit()); // Varnu opens the link like a device
//     ... drive Varnu ...
//     QTRY_COMPARE(sim.terminal().eeprom().contains(zebu::Macro, 5), true);
//     sim.injectAtKey('a');                                // a key press on the terminal
//     QImage shown = sim.display();
//
// Everything runs in the caller's event loop: the pty is watched with a QSocketNotifier and
// delayed answers use timers, so a test just waits (QTRY_*, QSignalSpy::wait) as usual.

#include "bus.h"
#include "ptylink.h"
#include "terminal.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace zebu {

struct SimConfig {
    QList<TerminalConfig> terminals{TerminalConfig{}};
    QString linkPath;        // empty: a link in a private temporary folder
    bool baudPace = false;   // deliver bytes at the line's baud rate
    bool openLink = true;    // false: no pty at all, bytes only through feed()
    bool strictBaud = false; // a PC baud rate other than interface 1's garbles both directions

    // Convenience: n terminals at addresses 1..n, all else default.
    static SimConfig bus(int n);
};

class ZebuSim : public QObject {
    Q_OBJECT
public:
    explicit ZebuSim(const SimConfig& config = {}, QObject* parent = nullptr);
    ~ZebuSim() override;

    [[nodiscard]] bool isOpen() const { return m_link.isOpen(); }
    [[nodiscard]] QString linkPath() const { return m_link.linkPath(); }
    [[nodiscard]] QString slavePath() const { return m_link.slavePath(); }
    [[nodiscard]] QString errorString() const { return m_link.errorString(); }
    [[nodiscard]] PtyLink& link() { return m_link; }

    [[nodiscard]] int terminalCount() const { return m_bus.count(); }
    [[nodiscard]] Terminal& terminal(int i = 0) { return m_bus.terminal(i); }
    [[nodiscard]] Bus& bus() { return m_bus; }

    // Input on the terminal's side. The codes it sends go out on the line at once.
    void injectMatrixKey(int row, int column, int terminal = 0);
    void injectAtKey(quint8 code, int terminal = 0);
    void injectTouch(int x, int y, TouchPhase phase = TouchPhase::Tap, int terminal = 0);
    void injectCom2(const QByteArray& text, int terminal = 0);

    // terminal -1: every terminal on the bus.
    void setFault(Fault f, int count = 1, int terminal = -1);
    void clearFaults();
    // Closes the pty (the PC side sees the line go away); restoreLink() makes a new one at the
    // same link path.
    void dropLink();
    bool restoreLink();

    [[nodiscard]] QImage display(int terminal = 0) const;
    [[nodiscard]] QByteArray displayText(int terminal = 0) const;
    [[nodiscard]] QByteArray received() const { return m_received; } // everything from the PC
    [[nodiscard]] QByteArray sent() const { return m_sent; }         // everything to the PC
    void clearReceived() { m_received.clear(); }
    void clearSent() { m_sent.clear(); }

    // Bytes as if they had arrived on the line (also without a pty).
    void feed(const QByteArray& bytes);
    [[nodiscard]] qint64 nowMs() const { return m_clock.elapsed(); }

    static constexpr qsizetype maxLog = 1 << 20;

signals:
    void bytesReceived(const QByteArray& bytes);
    void bytesSent(const QByteArray& bytes);
    void displayChanged(int terminal);

private:
    void onLineInput(const QByteArray& bytes);
    void send(const QByteArray& bytes);
    void afterActivity();
    void onTimer();

    SimConfig m_config;
    Bus m_bus;
    PtyLink m_link;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QString m_linkPath;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QByteArray m_received;
    QByteArray m_sent;
    QList<quint64> m_generations;
};

} // namespace zebu
