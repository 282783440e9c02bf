/*
 * Looks com1 up through Link on each port call, checks that it exists and, except for the settings
 * text, that it is open, and then performs one step on it. A VarnuError raised by the step on an
 * open port becomes a log line and a neutral result, so callers need no try block. The two timer
 * calls work on the tmrTimeout that the exchanges share.
 */
#include "portcalls.h"

#include "link/link.h"
#include "link/linklog.h"
#include "link/replytimeout.h"
#include "platform/serialport.h"
#include "platform/varnuerror.h"

namespace Main {

bool DiscardInput()
{
    SerialPort* port = Link::instance().com1();
    if (!port || !port->PortOpen())
        return false;
    try {
        port->setInBufferCount(0);
        return true;
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "discarding input:" << e.number << e.description;
        return false;
    }
}

QByteArray TakeInput()
{
    SerialPort* port = Link::instance().com1();
    if (!port || !port->PortOpen())
        return {};
    try {
        return port->Input();
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "taking input:" << e.number << e.description;
        return {};
    }
}

void SetReceiveEvents(bool on)
{
    SerialPort* port = Link::instance().com1();
    if (!port || !port->PortOpen())
        return;
    try {
        // With 1 each received byte raises an event; with 0 none is raised and the bytes stay in
        // the buffer for whoever reads them.
        port->setRThreshold(on ? 1 : 0);
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "receive events:" << e.number << e.description;
    }
}

QString PortSettings()
{
    const SerialPort* port = Link::instance().com1();
    return port ? port->Settings() : QString();
}

int OutputQueued()
{
    const SerialPort* port = Link::instance().com1();
    if (!port || !port->PortOpen())
        return 0;
    try {
        return port->OutBufferCount();
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "output queue:" << e.number << e.description;
        return 0;
    }
}

void ClosePort()
{
    SerialPort* port = Link::instance().com1();
    if (!port || !port->PortOpen())
        return;
    try {
        port->setPortOpen(false);
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "closing the port:" << e.number << e.description;
    }
}

void StartTimeoutCountdown() { Link::instance().tmrTimeout().start(); }

// On a running QTimer, setInterval also begins the countdown anew; on a stopped one it only stores
// the value.
void SetReplyTimeout(int ms) { Link::instance().tmrTimeout().setInterval(CappedReplyTimeout(ms)); }

} // namespace Main
