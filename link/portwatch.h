#pragma once
// Watches for the device of com1 to come back after it vanished, and reopens the port on the
// same device path and settings. The folder of the device is watched (a plugged adapter or a
// new pty link appears there); while the device is there but does not open yet (udev still
// setting its permissions) it is tried again once a second, no more often.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class SerialPort;

class PortWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int RetryMs = 1000;

    explicit PortWatch(SerialPort& port, QObject* parent = nullptr);

    [[nodiscard]] bool watching() const { return !m_device.isEmpty(); }
    [[nodiscard]] QString device() const { return m_device; }

Q_SIGNALS:
    void lost(const QString& device, const QString& hint);
    void restored(const QString& device, int port); // port: CommPort, 1..6

private:
    void vanished(const QString& hint);
    void check();
    void stop();

    SerialPort& m_port;
    QFileSystemWatcher m_watcher;
    QTimer m_retry;
    QString m_device; // empty while the port is not lost
};
