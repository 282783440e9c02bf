/*
 * Opens a pseudo-terminal pair and lets the event loop drain its non-blocking master side. Each
 * notifier activation reads until nothing is left, collecting chunks in m_received and writing the
 * responder's answers back between reads, then signals once. Bytes therefore arrive only while
 * events are processed, which waitForReceived() does itself.
 */
#include "ptypair.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "tests/support/waitfor.h"

PtyPair::PtyPair(QObject* parent) : QObject(parent)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw mode stops the line discipline from echoing input or translating bytes such as CR and
    // NL, so binary data passes unchanged.
    termios raw{};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPair::readMaster);
}

PtyPair::~PtyPair()
{
    // The notifier goes first because it still watches m_master, which is closed below.
    delete m_notifier;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPair::setReading(bool on)
{
    if (m_notifier)
        m_notifier->setEnabled(on);
}

void PtyPair::readMaster()
{
    char buf[4096];
    // Ends when the drained master returns -1; a blocking descriptor would hang here.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        const QByteArray chunk(buf, n);
        m_received += chunk;
        if (m_responder)
            write(m_responder(chunk));
    }
    Q_EMIT dataReceived();
}

void PtyPair::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // a test answer never exceeds the pty buffer
        done += n;
    }
}

bool PtyPair::waitForReceived(qsizetype n, int ms)
{
    return waitFor([&] { return m_received.size() >= n; }, ms);
}

termios PtyPair::slaveTermios() const
{
    termios t{};
    ::tcgetattr(m_slave, &t);
    return t;
}
