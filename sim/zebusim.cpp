/*
 * Bytes from the PC, arriving by the link's signal or a direct feed(), go through the bus, and its
 * answer leaves by send(), which logs, writes and announces it. afterActivity() then reports
 * changed displays and arms one single-shot timer for the bus's next event; its timeout polls the
 * bus and runs the same step again. The inject functions act on one terminal and send what the bus
 * has collected.
 */
#include "zebusim.h"

#include <QDir>

namespace zebu {

namespace {

// Keeps the newest bytes: with a limit of 10, a log of 8 plus 5 new bytes makes 13, so the oldest
// 3 go.
void appendBounded(QByteArray& log, const QByteArray& bytes, qsizetype limit)
{
    log.append(bytes);
    if (log.size() > limit)
        log.remove(0, log.size() - limit);
}

} // namespace

SimConfig SimConfig::bus(int n)
{
    SimConfig c;
    c.terminals.clear();
    for (int i = 1; i <= n; ++i) {
        TerminalConfig t;
        t.address = i;
        c.terminals.append(t);
    }
    return c;
}

ZebuSim::ZebuSim(const SimConfig& config, QObject* parent) : QObject(parent), m_config(config), m_bus(config.terminals)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ZebuSim::onTimer);
    connect(&m_link, &PtyLink::received, this, &ZebuSim::onLineInput);
    // Baseline for afterActivity(), which indexes this list by terminal and so needs one entry for
    // each.
    for (int i = 0; i < m_bus.count(); ++i)
        m_generations.append(m_bus.terminal(i).display().generation());
    if (config.openLink) {
        m_linkPath = config.linkPath;
        if (m_linkPath.isEmpty()) {
            m_tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zebu-sim-XXXXXX"));
            m_linkPath = m_tempDir->filePath(QStringLiteral("zebu-link"));
        }
        restoreLink();
    }
    // The autostart macro may already have produced output.
    send(m_bus.collect());
}

// m_tempDir is declared after m_link and so destroyed before it; closing here releases the link
// while its folder still exists.
ZebuSim::~ZebuSim() { m_link.close(); }

void ZebuSim::dropLink() { m_link.close(); }

bool ZebuSim::restoreLink()
{
    if (!m_link.open(m_linkPath))
        return false;
    m_link.setPacing(m_config.baudPace);
    return true;
}

void ZebuSim::onLineInput(const QByteArray& bytes) { feed(bytes); }

void ZebuSim::feed(const QByteArray& bytes)
{
    // The PC can change its rate between two chunks, so every terminal gets the current one before
    // the bus sees the bytes.
    if (m_config.strictBaud) {
        const int baud = m_link.baudRate();
        for (int i = 0; i < m_bus.count(); ++i)
            m_bus.terminal(i).setLineBaud(baud);
    }
    appendBounded(m_received, bytes, maxLog);
    emit bytesReceived(bytes);
    send(m_bus.feed(bytes, nowMs()));
    afterActivity();
}

void ZebuSim::send(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    appendBounded(m_sent, bytes, maxLog);
    m_link.write(bytes);
    emit bytesSent(bytes);
}

void ZebuSim::afterActivity()
{
    for (int i = 0; i < m_bus.count(); ++i) {
        const quint64 g = m_bus.terminal(i).display().generation();
        if (g != m_generations[i]) {
            m_generations[i] = g;
            emit displayChanged(i);
        }
    }
    const qint64 next = m_bus.nextEventMs();
    if (next < 0) {
        m_timer.stop();
        return;
    }
    // An overdue event gives 0 and fires on the next pass of the event loop. One 90 s away gives
    // 60 s; that poll comes early and the timer is armed again for the rest.
    m_timer.start(int(std::clamp<qint64>(next - nowMs(), 0, 60'000)));
}

void ZebuSim::onTimer()
{
    send(m_bus.poll(nowMs()));
    afterActivity();
}

void ZebuSim::injectMatrixKey(int row, int column, int terminal)
{
    m_bus.terminal(terminal).pressMatrixKey(row, column);
    send(m_bus.collect());
}

void ZebuSim::injectAtKey(quint8 code, int terminal)
{
    m_bus.terminal(terminal).pressAtKey(code);
    send(m_bus.collect());
}

void ZebuSim::injectTouch(int x, int y, TouchPhase phase, int terminal)
{
    m_bus.terminal(terminal).touch(x, y, phase);
    send(m_bus.collect());
}

void ZebuSim::injectCom2(const QByteArray& text, int terminal)
{
    m_bus.terminal(terminal).receiveCom2(text);
    send(m_bus.collect());
}

void ZebuSim::setFault(Fault f, int count, int terminal)
{
    for (int i = 0; i < m_bus.count(); ++i) {
        if (terminal < 0 || terminal == i)
            m_bus.terminal(i).setFault(f, count);
    }
}

void ZebuSim::clearFaults()
{
    for (int i = 0; i < m_bus.count(); ++i)
        m_bus.terminal(i).clearFaults();
}

QImage ZebuSim::display(int terminal) const { return m_bus.terminal(terminal).display().toImage(); }

QByteArray ZebuSim::displayText(int terminal) const { return m_bus.terminal(terminal).display().toText(); }

} // namespace zebu
