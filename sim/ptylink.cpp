/*
 * Opens a pseudo-terminal, publishes its slave through a symbolic link and moves bytes through the
 * master. Input travels from the read notifier through onReadable() to received(); output goes
 * from write() into m_outQueue and leaves by flushOut(). Without pacing, the write notifier sends
 * what the kernel did not take at once. With pacing, tick() earns a byte budget for each direction
 * from the elapsed time and the baud rate, and the timer and read notifier are switched on and off
 * around those budgets.
 */
#include "ptylink.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace zebu {

namespace {

// The B constants are codes that need not equal the rate, hence the table. A rate not listed gives
// 0, the same as an unknown one.
int speedValue(speed_t s)
{
    switch (s) {
    case B50: return 50;
    case B75: return 75;
    case B110: return 110;
    case B134: return 134;
    case B150: return 150;
    case B200: return 200;
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B1800: return 1800;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

constexpr int kTickMs = 5;

} // namespace

PtyLink::PtyLink(QObject* parent) : QObject(parent)
{
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &PtyLink::tick);
    m_clock.start();
}

PtyLink::~PtyLink() { close(); }

bool PtyLink::open(const QString& linkPath)
{
    // Lets an open link be opened again. The failure paths below also use close() to undo a
    // half-finished open; it leaves m_error alone.
    close();
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // The text is taken before close(), whose system calls may change errno.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return false;
    }
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        close();
        return false;
    }
    m_slave = QString::fromLocal8Bit(name);
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveFd >= 0) {
        termios t{};
        // Raw mode keeps the line discipline from echoing bytes or translating line ends. 19200 is
        // the rate baudRate() reports until the PC side sets another.
        if (::tcgetattr(m_slaveFd, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetispeed(&t, B19200);
            ::cfsetospeed(&t, B19200);
            ::tcsetattr(m_slaveFd, TCSANOW, &t);
        }
    }
    if (!linkPath.isEmpty()) {
        const QByteArray path = QFile::encodeName(linkPath);
        struct stat st {};
        // lstat() looks at the link itself, so a dangling link is found too; stat() further down
        // follows it.
        if (::lstat(path.constData(), &st) == 0) {
            // Only a link an earlier run left behind is replaced: one to a pty, or a dangling one.
            char target[PATH_MAX] = {};
            // readlink() adds no end character, so one byte of the zeroed buffer is kept free.
            // Anything but a link gets -1 and thus counts as not stale.
            const ssize_t n = S_ISLNK(st.st_mode) ? ::readlink(path.constData(), target, sizeof target - 1) : -1;
            struct stat tst {};
            const bool stale =
                n > 0 && (QByteArray(target, int(n)).startsWith("/dev/pts/") || ::stat(path.constData(), &tst) != 0);
            if (!stale) {
                m_error = QStringLiteral("%1 exists and is not a link left by zebu-sim").arg(linkPath);
                close();
                return false;
            }
            ::unlink(path.constData());
        }
        if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            close();
            return false;
        }
        // Set only once the link exists, so close() does not try to remove a path that was not
        // created here.
        m_link = linkPath;
    }
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyLink::onReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A writable master would make this notifier fire all the time, so flushOut() enables it only
    // while unpaced bytes are left over.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyLink::onWritable);
    return true;
}

void PtyLink::close()
{
    m_tick.stop();
    // The notifiers go before the descriptors they watch are closed.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (!m_link.isEmpty()) {
        // The link is removed only if it still points to this slave; another process may have
        // replaced it meanwhile.
        const QFileInfo info(m_link);
        if (info.isSymLink() && info.symLinkTarget() == m_slave)
            ::unlink(QFile::encodeName(m_link).constData());
        m_link.clear();
    }
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    if (m_master >= 0)
        ::close(m_master);
    m_slaveFd = m_master = -1;
    m_outQueue.clear();
}

void PtyLink::setPacing(bool on)
{
    m_pacing = on;
    m_inBudget = m_outBudget = 0;
    m_lastTick = m_clock.elapsed();
    // onReadable() may have switched the notifier off for lack of budget. With pacing turned off,
    // nothing else is sure to switch it on again.
    if (m_readNotifier)
        m_readNotifier->setEnabled(true);
    armTick();
}

int PtyLink::baudRate() const
{
    if (m_slaveFd < 0)
        return 0;
    // Line settings belong to the terminal device and not to a descriptor, so the simulator's own
    // slave descriptor shows what the PC side has set.
    termios t{};
    if (::tcgetattr(m_slaveFd, &t) != 0)
        return 0;
    return speedValue(::cfgetospeed(&t));
}

void PtyLink::write(const QByteArray& bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    // Bounded: a PC that never reads does not make the simulator grow without end.
    if (m_outQueue.size() + bytes.size() > 4 * 1024 * 1024)
        m_outQueue.remove(0, bytes.size());
    m_outQueue.append(bytes);
    if (m_pacing)
        armTick();
    else
        flushOut(m_outQueue.size());
}

void PtyLink::flushOut(qsizetype limit)
{
    while (limit > 0 && !m_outQueue.isEmpty()) {
        const ssize_t n = ::write(m_master, m_outQueue.constData(), size_t(std::min(limit, m_outQueue.size())));
        // The master does not block: a full kernel buffer ends the loop, and the rest stays queued
        // for the write notifier or the next tick.
        if (n <= 0)
            break;
        m_outQueue.remove(0, n);
        limit -= n;
        if (m_pacing)
            m_outBudget -= double(n);
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pacing && !m_outQueue.isEmpty());
}

void PtyLink::onWritable() { flushOut(m_outQueue.size()); }

void PtyLink::onReadable()
{
    if (m_master < 0)
        return;
    qsizetype limit = 4096;
    if (m_pacing) {
        // The fraction is cut off, so 0.9 of a byte permits none. The notifier must then be off,
        // as it would fire again at once while bytes wait; tick() enables it when a whole byte has
        // been earned.
        limit = qsizetype(m_inBudget);
        if (limit <= 0) {
            // Leave the bytes in the kernel's buffer until the line has had time for them.
            m_readNotifier->setEnabled(false);
            armTick();
            return;
        }
        limit = std::min<qsizetype>(limit, 4096);
    }
    char buf[4096];
    const ssize_t n = ::read(m_master, buf, size_t(limit));
    if (n > 0) {
        if (m_pacing)
            m_inBudget -= double(n);
        emit received(QByteArray(buf, int(n)));
    }
}

void PtyLink::armTick()
{
    if (m_pacing && !m_tick.isActive()) {
        // Restarting the measurement here keeps the time the timer stood still from being
        // credited.
        m_lastTick = m_clock.elapsed();
        m_tick.start();
    }
}

void PtyLink::tick()
{
    const qint64 now = m_clock.elapsed();
    // Ten bit times per byte: 19200 baud gives 1.92 bytes per millisecond, or 9.6 per 5 ms tick.
    // The lower limit of 1 keeps the rate above zero.
    const double bytesPerMs = std::max(1, baudRate()) / 10.0 / 1000.0;
    const double gained = double(now - m_lastTick) * bytesPerMs;
    m_lastTick = now;
    // Budgets do not pile up while the line is idle.
    const double cap = std::max(1.0, bytesPerMs * 4 * kTickMs);
    // The cap is four ticks' worth, 38.4 bytes at 19200 baud, but at least one byte. At 50 baud
    // four ticks earn only 0.1 byte, and without that floor nothing would ever be sent.
    m_inBudget = std::min(m_inBudget + gained, cap);
    m_outBudget = std::min(m_outBudget + gained, cap);
    if (!m_outQueue.isEmpty() && m_outBudget >= 1.0)
        flushOut(qsizetype(m_outBudget));
    if (m_readNotifier && m_inBudget >= 1.0)
        m_readNotifier->setEnabled(true);
    // Stop ticking when nothing waits; input wakes the link again through onReadable.
    const bool inputWaiting = m_readNotifier && !m_readNotifier->isEnabled();
    // The timer runs on until the input budget is full, because onReadable() spends from it
    // without starting the timer and a stopped timer earns nothing.
    if (m_outQueue.isEmpty() && !inputWaiting && m_inBudget >= cap)
        m_tick.stop();
}

} // namespace zebu
