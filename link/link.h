#pragma once
// The terminal link of the main window: the port com1, the timers tmrTimeout and tmrRS485
// and the dispatch of receive events to the page that shows. One instance for the run.
#include <QObject>
#include <QTimer>
#include <functional>

class SerialPort;

class Link : public QObject {
    Q_OBJECT
public:
    static Link& instance();
    ~Link() override;

    SerialPort* com1() const; // the real port (QtComPort) unless setCom1 put in another
    void setCom1(SerialPort* port); // takes ownership; replaces (and deletes) the previous port

    // tmrTimeout: disabled, 2000 ms at first; its tick sets bTimeout and disables it. Its interval
    // is sticky; start() on a running timer restarts the countdown (a silence timeout).
    QTimer& tmrTimeout();
    // tmrRS485: periodic from construction; its tick sets bRS485Pause. Set its period with
    // setRs485Wait, which refuses a period <= 0 (it would never tick or spin).
    QTimer& tmrRS485();
    static constexpr int DefaultRs485Wait = 300;
    // Applies the option rs485wait; returns false (and keeps a valid period) when ms <= 0.
    bool setRs485Wait(long long ms);

    // Receivers of received characters by page of cmdTab (1, 5, 6); they read Input themselves.
    void setReceiver(int page, std::function<void()> receiver);
    void setCurrentPage(int page);
    int currentPage() const;

    // Extra work of the timeout tick, run while page 6 "Matrix-Tastatur" shows (the matrix
    // page removes its key highlight).
    void setTimeoutTickHook(std::function<void()> hook);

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
