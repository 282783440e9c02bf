#pragma once
// Puts a real com1 on a device path (a pty or the virtual terminal's link) the way the
// start-up opens a profile: "Com 1" mapped through VARNU_COM1, settings applied, receive
// events on. The port belongs to Link; returns it for tests that look at it.
#include <QString>

#include "link/link.h"
#include "platform/qtcomport.h"

inline QtComPort* openCom1(const QString& devicePath, const QString& settings = QStringLiteral("19200,N,8,1"))
{
    qputenv("VARNU_COM1", devicePath.toLocal8Bit());
    auto* port = new QtComPort;
    Link::instance().setCom1(port);
    port->setCommPort(1);
    port->setPortOpen(true);
    port->setSettings(settings);
    port->setInputLen(1);
    port->setRThreshold(1);
    return port;
}
