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

    SerialPort* com1() const;
    void setCom1(SerialPort* port); // takes ownership; replaces (and deletes) the previous port

    QTimer& tmrTimeout();
    QTimer& tmrRS485();

    // Receivers of received characters by page of cmdTab (1, 5, 6); they read Input themselves.
    void setReceiver(int page, std::function<void()> receiver);
    void setCurrentPage(int page);
    int currentPage() const;

    // Extra work of the timeout tick (the matrix page removes its key highlight).
    void setTimeoutTickHook(std::function<void()> hook);

private:
    explicit Link(QObject* parent = nullptr);
    struct Impl;
    Impl* d;
};
