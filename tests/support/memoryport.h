#pragma once
// An in-memory com1 for tests. The test plays the terminal: a responder answers each text the
// program writes once it has drained, output drains at a chosen speed (or never), input can be
// fed at any time, and an opening can be made to fail with a chosen error. Ports 1..6 open;
// 0 and 7 ("(keine)") have no device, as on the real port.
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/receivebuffer.h"
#include "platform/serialport.h"
#include "platform/varnuerror.h"

class MemoryPort : public SerialPort {
    Q_OBJECT
public:
    explicit MemoryPort(QObject* parent = nullptr);

    // The terminal side -------------------------------------------------------------------
    // Called with the bytes of each Output call once they have drained; what it returns
    // arrives after answerDelay milliseconds (an empty answer: silence).
    using Responder = std::function<QByteArray(const QByteArray& received)>;
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setAnswerDelay(int ms) { m_answerDelay = ms; }
    // Bytes per second the output drains at; -1 (default) at once, 0 never.
    void setDrainRate(int bytesPerSecond);
    // Received characters arriving now (one OnComm per character while RThreshold is 1).
    void feed(const QByteArray& bytes);
    // The next opening fails with this error; a port that vanished, a device in use, ...
    // hint: what lastFailureHint() tells after that failure.
    void setOpenError(std::optional<VarnuError> error, const QString& hint = {})
    {
        m_openError = std::move(error);
        m_openHint = hint;
    }
    // The port closes as if the device was unplugged; later operations fail with 8002.
    void vanish();

    QByteArray written() const { return m_written; }               // all Output, in order
    QList<QByteArray> writes() const { return m_writes; }          // one entry per Output call
    QList<int> pendingAtWrite() const { return m_pendingAtWrite; } // OutBufferCount at each Output
    QByteArray delivered() const { return m_delivered; }           // what has drained to the terminal
    void clearWritten();
    int openCount() const { return m_openCount; }

    // SerialPort --------------------------------------------------------------------------
    int CommPort() const override { return m_commPort; }
    void setCommPort(int port) override;
    QString Settings() const override { return m_settings; }
    void setSettings(const QString& settings) override;
    int Handshaking() const override { return m_handshaking; }
    void setHandshaking(int mode) override;
    bool RTSEnable() const override { return m_rts; }
    void setRTSEnable(bool on) override { m_rts = on; }
    bool PortOpen() const override { return m_open; }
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

private:
    void requireOpen() const;
    void drain();

    struct Pending {
        QByteArray bytes;
        qsizetype sent = 0;
    };
    Responder m_responder;
    int m_answerDelay = 0;
    int m_drainRate = -1;
    QTimer m_drainTimer;
    QElapsedTimer m_drainClock;
    double m_drainCredit = 0;
    QList<Pending> m_output;
    ReceiveBuffer m_input;
    QByteArray m_written;
    QList<QByteArray> m_writes;
    QList<int> m_pendingAtWrite;
    QByteArray m_delivered;
    std::optional<VarnuError> m_openError;
    bool m_vanished = false;
    QString m_hint;
    QString m_openHint;
    int m_openCount = 0;

    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = 0;
    bool m_rts = false;
    bool m_open = false;
    int m_inputLen = 0;
    int m_rThreshold = 1; // receive events on, as in normal operation
    int m_commEvent = 0;
};
