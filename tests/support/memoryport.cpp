/*
 * Simulates a serial port in memory, with one queue per direction. Output records each text and
 * queues it; drain moves it to the delivered bytes at once, at a timed rate or not at all, and
 * hands each completed text to the responder. The answer comes back through a timer and feed,
 * which raises OnComm like arriving characters. Opening and closing empty both queues, while the
 * record of written bytes stays until clearWritten.
 */
#include "memoryport.h"

#include <cmath>

#include "platform/comsettings.h"

namespace {
// Sets only how finely output is portioned; the amount comes from the time measured, so a late
// tick does not slow the rate.
constexpr int DrainTickMs = 2;
}

MemoryPort::MemoryPort(QObject* parent) : SerialPort(parent)
{
    m_drainTimer.setInterval(DrainTickMs);
    connect(&m_drainTimer, &QTimer::timeout, this, &MemoryPort::drain);
}

void MemoryPort::setDrainRate(int bytesPerSecond)
{
    m_drainRate = bytesPerSecond;
    if (m_drainRate < 0)
        drain();
}

void MemoryPort::feed(const QByteArray& bytes)
{
    if (!m_open || bytes.isEmpty())
        return;
    // Characters are added one by one, so a handler that reads at each event sees them arrive
    // singly. With any other threshold they just wait in the buffer.
    for (const char c : bytes) {
        m_input.append(c);
        if (m_rThreshold == 1) {
            m_commEvent = ComEvent::Receive;
            Q_EMIT OnComm();
        }
    }
}

void MemoryPort::vanish()
{
    m_vanished = true;
    m_open = false;
    m_input.clear();
    m_output.clear();
    m_drainTimer.stop();
    m_hint = QStringLiteral("Das Gerät ist nicht mehr vorhanden (abgesteckt?).");
}

// Clears the records only. Output still queued keeps draining and shows up in the delivered bytes
// later.
void MemoryPort::clearWritten()
{
    m_written.clear();
    m_writes.clear();
    m_pendingAtWrite.clear();
    m_delivered.clear();
}

void MemoryPort::setCommPort(int port)
{
    if (m_open)
        throw VarnuError(8000, QStringLiteral("Vorgang bei geöffneter Schnittstelle nicht zulässig"));
    if (port < 0)
        throw VarnuError(ErrNo::InvalidPropertyValue, QStringLiteral("Ungültige Schnittstellennummer"));
    // Numbers above 6 are accepted here and fail only when the port is opened.
    m_commPort = port;
}

void MemoryPort::setSettings(const QString& settings)
{
    if (!ComSettings::parse(settings))
        throwInvalidSettings(settings);
    m_settings = settings;
}

void MemoryPort::setHandshaking(int mode)
{
    if (mode < 0 || mode > 3)
        throw VarnuError(ErrNo::InvalidPropertyValue, QStringLiteral("Ungültiger Eigenschaftswert"));
    m_handshaking = mode;
}

void MemoryPort::setPortOpen(bool open)
{
    // Opening an open port neither empties its queues nor counts as another opening.
    if (open == m_open)
        return;
    m_input.clear();
    m_output.clear();
    m_drainTimer.stop();
    if (!open) {
        m_open = false;
        return;
    }
    // A chosen error comes before the other checks and stays set until setOpenError is given an
    // empty one.
    if (m_openError) {
        m_hint = m_openHint;
        throw *m_openError;
    }
    if (m_vanished)
        throw VarnuError(ErrNo::PortNotFound, QStringLiteral("Schnittstelle nicht vorhanden"));
    if (m_commPort < 1 || m_commPort > 6) { // as the real port: "(keine)" and 0 have no device
        m_hint = QStringLiteral("Für Com %1 ist kein Gerät eingetragen.").arg(m_commPort);
        throw VarnuError(ErrNo::PortNotFound, QStringLiteral("Schnittstelle nicht vorhanden"));
    }
    m_hint.clear();
    m_open = true;
    ++m_openCount;
}

void MemoryPort::requireOpen() const
{
    // Tested first because vanish also closes the port, which would otherwise be reported as
    // merely not open.
    if (m_vanished)
        throw VarnuError(ErrNo::PortNotFound, QStringLiteral("Schnittstelle nicht vorhanden"));
    if (!m_open)
        throw VarnuError(ErrNo::PortNotOpen, QStringLiteral("Schnittstelle nicht geöffnet"));
}

void MemoryPort::Output(const QByteArray& bytes)
{
    requireOpen();
    // Taken before this text is queued, so the first Output on an idle port records 0.
    m_pendingAtWrite.append(OutBufferCount());
    m_written += bytes;
    m_writes.append(bytes);
    m_output.append({bytes, 0});
    if (m_drainRate < 0) {
        drain();
    } else if (m_drainRate > 0 && !m_drainTimer.isActive()) {
        // Credit and clock start afresh, so idle time before this text does not count as sending
        // time.
        m_drainCredit = 0;
        m_drainClock.start();
        m_drainTimer.start();
    }
}

void MemoryPort::drain()
{
    qsizetype budget;
    if (m_drainRate < 0) {
        budget = std::numeric_limits<qsizetype>::max();
    } else {
        // The fraction is carried over: at 1920 bytes per second, 2 ms give 3.84, so 3 bytes go
        // and 0.84 stays; the next 2 ms make 4.68, so 4 go.
        m_drainCredit += m_drainRate * m_drainClock.restart() / 1000.0;
        budget = qsizetype(std::floor(m_drainCredit));
        m_drainCredit -= double(budget);
    }
    while (!m_output.isEmpty() && budget > 0) {
        Pending& head = m_output.first();
        const qsizetype n = std::min(budget, head.bytes.size() - head.sent);
        m_delivered += head.bytes.mid(head.sent, n);
        head.sent += n;
        budget -= n;
        if (head.sent < head.bytes.size())
            break;
        // The text leaves the queue before the responder runs, so OutBufferCount no longer
        // includes it.
        const QByteArray done = m_output.takeFirst().bytes;
        if (m_responder) {
            const QByteArray answer = m_responder(done);
            if (!answer.isEmpty())
                QTimer::singleShot(m_answerDelay, this, [this, answer] { feed(answer); });
        }
    }
    if (m_output.isEmpty())
        m_drainTimer.stop();
}

QByteArray MemoryPort::Input()
{
    requireOpen();
    return m_input.take(m_inputLen);
}

void MemoryPort::setInBufferCount(int zero)
{
    requireOpen();
    if (zero == 0)
        m_input.clear();
}

int MemoryPort::OutBufferCount() const
{
    qsizetype n = 0;
    for (const Pending& p : m_output)
        n += p.bytes.size() - p.sent;
    return int(n);
}

void MemoryPort::setOutBufferCount(int zero)
{
    requireOpen();
    // Discarded texts never reach the responder, so they get no answer, yet they remain in the
    // written record.
    if (zero == 0) {
        m_output.clear();
        m_drainTimer.stop();
    }
}
