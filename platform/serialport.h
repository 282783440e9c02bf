#pragma once
// com1: the PC serial port as the program uses it, with the properties of the classic
// communications control. Implementations: the real port (QSerialPort) and an in-memory
// port for tests. Property writes that fail throw VarnuError (8002 missing, 8005 in use, ...).
#include <QByteArray>
#include <QObject>
#include <QString>

class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    // Port number 1..7; 0 after a failed opening.
    virtual int CommPort() const = 0;
    virtual void setCommPort(int port) = 0;

    // "9600,N,8,1": baud, parity letter (N, S, O, E), data bits, stop bits.
    virtual QString Settings() const = 0;
    virtual void setSettings(const QString& settings) = 0;

    // 0 none, 1 XOn/XOff, 2 RTS/CTS.
    virtual int Handshaking() const = 0;
    virtual void setHandshaking(int mode) = 0;

    virtual bool RTSEnable() const = 0;
    virtual void setRTSEnable(bool on) = 0;

    virtual bool PortOpen() const = 0;
    virtual void setPortOpen(bool open) = 0; // closing and reopening discards pending input

    virtual void Output(const QByteArray& bytes) = 0; // throws when the port is closed
    virtual QByteArray Input() = 0;                   // at most InputLen waiting bytes

    virtual int InputLen() const = 0;
    virtual void setInputLen(int n) = 0;

    virtual int InBufferCount() const = 0;
    virtual void setInBufferCount(int zero) = 0; // 0 discards waiting input
    virtual int OutBufferCount() const = 0;
    virtual void setOutBufferCount(int zero) = 0; // 0 drops queued output

    virtual int RThreshold() const = 0;
    virtual void setRThreshold(int n) = 0; // 1: OnComm per received character; 0: none

    virtual int CommEvent() const = 0; // 2 = characters received

    // Human-readable cause of the last opening failure beyond the classic texts
    // (dialout group, a process holding the device, vanished device); empty when none.
    virtual QString lastFailureHint() const { return {}; }

    // The device path of the last opening (empty where there is none, as in memory).
    virtual QString devicePath() const { return {}; }

Q_SIGNALS:
    // The communication event, on the user-interface thread.
    void OnComm();
    // The open device went away (adapter unplugged, far end of a pty closed); the port is
    // closed now. hint says so in German, naming the device. Raised once per loss.
    void Vanished(const QString& hint);
};

namespace ComEvent {
constexpr int Receive = 2;
}
