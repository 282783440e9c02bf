#pragma once
// The terminal link of the main window: the port com1, the timers tmrTimeout and tmrRS485
// and the dispatch of receive events to the page that shows. One instance for the run.
// Pages do not use the port or the timers themselves: they go through the transport
// (link/main.h, link/portcalls.h, link/replytimeout.h).
#include <QObject>
#include <QTimer>
#include <functional>

class SerialPort;

class Link : public QObject {
    Q_OBJECT
public:
    static Link& instance();
    ~Link() override;

    // The port as set; nullptr when none is ("no port"). Never creates one.
    SerialPort* com1() const;
    void setCom1(SerialPort* port); // takes ownership; replaces (and deletes) the previous port
    // Puts the real port (QtComPort, unopened) in unless one is set: the main window's com1.
    void installDefaultPort();
    [[nodiscard]] bool hasPort() const;

    // tmrTimeout: disabled, 2000 ms at first; its tick sets bTimeout and disables it. Its interval
    // is sticky; start() on a running timer restarts the countdown (a silence timeout).
    QTimer& tmrTimeout();
    // tmrRS485: periodic from construction; its tick sets bRS485Pause. Set its period with
    // setRs485Wait, which refuses a period <= 0 (it would never tick or spin).
    QTimer& tmrRS485();
    static constexpr int DefaultRs485Wait = 300;
    // Applies the option rs485wait; returns false (and keeps a valid period) when ms <= 0.
    bool setRs485Wait(long long ms);

    // Receivers by page: called for received characters while that page is the current one
    // (they read Input themselves); other pages leave the characters to the waiting reads.
    // An empty function removes the page's receiver; a destroyed page is forgotten.
    void registerReceiver(QObject* page, std::function<void()> receiver);
    // Extra work of the timeout tick while the page shows (the matrix page removes its key
    // highlight).
    void registerTimeoutTickHook(QObject* page, std::function<void()> hook);
    // The page that shows now (the main window tells on every change of tab); nullptr: none.
    void setCurrentPage(QObject* page);
    [[nodiscard]] QObject* currentPage() const;

Q_SIGNALS:
    // An opening of com1 failed (OpenCom): the error number and the Linux cause Varnu found
    // (empty when none), for the page "Schnittstelle" and the log.
    void portFailure(int number, const QString& hint);
    // The open device of com1 went away (hint: German, names the device); com1 is closed and
    // is reopened by itself when the same device path comes back, then portRestored follows.
    void portLost(const QString& hint);
    void portRestored(const QString& device, int port);

private:
    explicit Link(QObject* parent = nullptr);
    struct Impl;
    Impl* d;
};
