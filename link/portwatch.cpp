/*
 * Remembers the device path when com1 vanishes and waits for that path to exist again. Changes in
 * its folder and a repeating timer both lead to check, which reopens the port, ends the watch and
 * announces the return. A filled m_device is what marks a watch as running.
 */
#include "portwatch.h"

#include <QFileInfo>

#include "link/linklog.h"
#include "platform/serialport.h"
#include "platform/varnuerror.h"

PortWatch::PortWatch(SerialPort& port, QObject* parent) : QObject(parent), m_port(port)
{
    m_retry.setInterval(RetryMs);
    connect(&m_port, &SerialPort::Vanished, this, &PortWatch::vanished);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PortWatch::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PortWatch::check);
    connect(&m_retry, &QTimer::timeout, this, &PortWatch::check);
}

void PortWatch::vanished(const QString& hint)
{
    const QString device = m_port.devicePath();
    if (device.isEmpty())
        return;
    m_device = device;
    // The folder is watched because the device's own entry may already be gone; for "/dev/ttyUSB0"
    // that is "/dev".
    const QString folder = QFileInfo(device).absolutePath();
    if (!m_watcher.addPath(folder))
        qCWarning(lcLink) << "cannot watch" << folder << "- the port is tried again once a second";
    m_retry.start(); // also covers a watcher that misses the change
    qCWarning(lcLink) << "com1 lost:" << hint;
    Q_EMIT lost(device, hint);
}

void PortWatch::check()
{
    if (!watching())
        return;
    if (m_port.PortOpen()) { // opened meanwhile by the user
        stop();
        return;
    }
    if (!QFileInfo::exists(m_device))
        return;
    if (m_port.devicePath() != m_device) { // another port chosen meanwhile
        stop();
        return;
    }
    try {
        m_port.setPortOpen(true);
    } catch (const VarnuError& e) {
        qCDebug(lcLink) << "reopening" << m_device << "not yet:" << e.description;
        return;
    }
    if (!m_port.PortOpen())
        return;
    // stop clears m_device, so the path is copied first; receivers of restored then find the watch
    // already ended.
    const QString device = m_device;
    stop();
    qCInfo(lcLink) << "com1 reopened on" << device;
    Q_EMIT restored(device, m_port.CommPort());
}

void PortWatch::stop()
{
    m_retry.stop();
    const QStringList paths = m_watcher.directories() + m_watcher.files();
    // Qt warns when removePaths gets an empty list, which happens if addPath had failed.
    if (!paths.isEmpty())
        m_watcher.removePaths(paths);
    m_device.clear();
}
