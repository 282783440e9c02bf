#pragma once
// com1 over QSerialPort. The device comes from ComMap; opening failures become VarnuError 8002
// (missing or vanished), 8005 (locked or held by another program), 8017 (no permission) or
// 8019 (anything else), with the Linux cause in lastFailureHint(). On a pseudo-terminal the
// settings a pty cannot take (parity, 7 data bits, RTS, hardware handshake) are kept as values
// only. Received bytes raise OnComm once per byte, from readyRead on the owning thread.
#include <QSerialPort>

#include "platform/receivebuffer.h"
#include "platform/serialport.h"

class QtComPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtComPort(QObject* parent = nullptr);
    ~QtComPort() override;

    int CommPort() const override { return m_commPort; }
    void setCommPort(int port) override;
    QString Settings() const override { return m_settings; }
    void setSettings(const QString& settings) override;
    int Handshaking() const override { return m_handshaking; }
    void setHandshaking(int mode) override;
    bool RTSEnable() const override { return m_rts; }
    void setRTSEnable(bool on) override;
    bool PortOpen() const override { return m_port.isOpen(); }
    void setPortOpen(bool open) override;
    void Output(const QByteArray& bytes) override;
    QByteArray Input() override;
    int InputLen() const override { return m_inputLen; }
    void setInputLen(int n) override { m_inputLen = n; }
    int InBufferCount() const override { return int(m_input.size()); }
    void setInBufferCount(int zero) override;
    int OutBufferCount() const override;
    void setOutBufferCount(int zero) override;
    int RThreshold() const override { return m_rThreshold; }
    void setRThreshold(int n) override { m_rThreshold = n; }
    int CommEvent() const override { return m_commEvent; }
    QString lastFailureHint() const override { return m_hint; }
    QString devicePath() const override { return m_device; }

    QString device() const { return m_device; } // of the last opening
    bool isPty() const { return m_pty; }

    // Received bytes kept for Input at most; a flood nobody reads loses what comes after.
    static constexpr qsizetype InputCap = 1024 * 1024;

private:
    void received();
    void failed(QSerialPort::SerialPortError error);
    void requireOpen() const;
    void applySettings();
    void applyHandshaking();
    void applyRts();
    [[noreturn]] void propertyFailure(const QString& what);

    QSerialPort m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = 0;
    bool m_rts = false;
    ReceiveBuffer m_input;
    int m_inputLen = 0;
    int m_rThreshold = 1; // receive events on, as in normal operation
    int m_commEvent = 0;
    QString m_device;
    QString m_hint;
    bool m_pty = false;
    bool m_vanished = false;
};
