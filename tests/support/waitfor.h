#pragma once
// Waits in the event loop until done() holds or ms have passed; returns done().
// For tests that wait on something other than a signal (QTRY_* works inside test functions
// only).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

template <class Done> bool waitFor(Done done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    QTimer wake; // bounds each sleep so the deadline is seen
    wake.start(10);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
