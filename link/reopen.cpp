/*
 * Closes and reopens com1 in one guarded step, and waits for queued output by way of an empty
 * SendCommand.
 */
#include "reopen.h"

#include "link/link.h"
#include "link/main.h"
#include "link/linklog.h"
#include "platform/serialport.h"
#include "platform/varnuerror.h"

namespace Main {

bool ReopenPort()
{
    SerialPort* port = Link::instance().com1();
    if (!port)
        return false;
    try {
        // Both steps share one try block, so a failed close also skips the opening and gives
        // false.
        port->setPortOpen(false);
        port->setPortOpen(true);
        return port->PortOpen();
    } catch (const VarnuError& e) {
        qCWarning(lcLink) << "reopening com1 failed:" << e.number << e.description;
        return false;
    }
}

void WaitOutputSent()
{
    QByteArray nothing; // an empty write after the drain wait of SendCommand
    (void)SendCommand(nothing, false, false);
}

} // namespace Main
