#pragma once
// A real pseudo-terminal pair for tests: the program opens slavePath() like a serial device,
// the test plays the terminal on the master side (reads what arrives, writes answers).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <termios.h>

class QSocketNotifier;

class PtyPair : public QObject {
    Q_OBJECT
public:
    explicit PtyPair(QObject* parent = nullptr);
    ~PtyPair() override;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Called with every chunk read from the master (chunks split anywhere); its answer is
    // written back at once.
    using Responder = std::function<QByteArray(const QByteArray& chunk)>;
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    // false: the master stops reading, so the program's output never drains.
    void setReading(bool on);
    void write(const QByteArray& bytes);
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Waits in the event loop until at least n bytes were received; false after ms.
    bool waitForReceived(qsizetype n, int ms = 5000);

    // The line settings the slave has now (what the program set through its port).
    termios slaveTermios() const;

Q_SIGNALS:
    void dataReceived();

private:
    void readMaster();

    int m_master = -1;
    int m_slave = -1; // held open so the master never sees a hang-up between openings
    QString m_slavePath;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_received;
    Responder m_responder;
};
