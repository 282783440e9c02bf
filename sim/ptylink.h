#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace zebu {

// The terminal's end of the serial line: a pseudo-terminal whose slave is reachable through a
// symbolic link. The simulator keeps a slave descriptor of its own open, so the line survives
// the PC side closing and reopening it, and reads the PC side's line settings from it.
// With pacing, bytes move in both directions no faster than the line's baud rate allows
// (10 bit times per byte); the kernel's buffer then holds the PC's backlog, as a real line would.
class PtyLink : public QObject {
    Q_OBJECT
public:
    explicit PtyLink(QObject* parent = nullptr);
    ~PtyLink() override;

    // Creates the pty and the link (an existing symbolic link or dead entry at path is replaced;
    // any other file there is left alone and the call fails). An empty path makes no link.
    bool open(const QString& linkPath);
    void close();
    [[nodiscard]] bool isOpen() const { return m_master >= 0; }
    [[nodiscard]] QString linkPath() const { return m_link; }
    [[nodiscard]] QString slavePath() const { return m_slave; }
    [[nodiscard]] QString errorString() const { return m_error; }

    void setPacing(bool on);
    [[nodiscard]] bool pacing() const { return m_pacing; }
    // Baud rate the PC side has set on the line (0 when unknown).
    [[nodiscard]] int baudRate() const;

    void write(const QByteArray& bytes);
    [[nodiscard]] qsizetype pendingOutput() const { return m_outQueue.size(); }

signals:
    void received(const QByteArray& bytes);

private:
    void onReadable();
    void onWritable();
    void tick();
    void flushOut(qsizetype limit);
    void armTick();

    int m_master = -1;
    int m_slaveFd = -1;
    QString m_link;
    QString m_slave;
    QString m_error;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_outQueue;
    bool m_pacing = false;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    double m_inBudget = 0, m_outBudget = 0;
};

} // namespace zebu
