/*
 * Listens on a Unix socket and answers text commands from several connections inside the event
 * loop, using non-blocking descriptors. Incoming bytes collect per connection until a line feed;
 * each complete line is executed, and its answer is queued and sent as far as the socket takes it.
 * What remains waits for the write notifier. The handlers look a connection up by its descriptor,
 * because reading or sending may close it and remove its map entry.
 */
#include "controlserver.h"

#include "sim/zebusim.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zebu {

ControlServer::ControlServer(ZebuSim* sim, QObject* parent) : QObject(parent), m_sim(sim) {}

ControlServer::~ControlServer()
{
    // keys() returns a separate list, so closeClient() may erase from the map during the loop.
    for (int fd : m_clients.keys())
        closeClient(fd);
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool ControlServer::listen(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    sockaddr_un addr{};
    // An equal length is refused too, as the zero byte that ends the path needs room.
    if (p.size() >= qsizetype(sizeof addr.sun_path)) {
        m_error = QStringLiteral("socket path too long");
        return false;
    }
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link at this path is refused rather than its
    // target examined.
    if (::lstat(p.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            m_error = QStringLiteral("%1 exists and is not a socket").arg(path);
            return false;
        }
        ::unlink(p.constData()); // left behind by an earlier run
    }
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    // Created for the owner only from the start, not loosened and then tightened.
    const mode_t oldMask = ::umask(0177);
    // The mask belongs to the whole process, so it is put back right after the bind.
    const int bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(oldMask);
    if (bound != 0 || ::listen(m_fd, 4) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_path = path;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ControlServer::onAccept);
    return true;
}

void ControlServer::onAccept()
{
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    Client c;
    c.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    c.writer = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    // An idle socket is nearly always writable, so an enabled notifier would fire without pause;
    // it is switched on while output is waiting.
    c.writer->setEnabled(false);
    connect(c.writer, &QSocketNotifier::activated, this, [this, fd] { onClientWritable(fd); });
    c.channel = new ControlChannel(m_sim);
    connect(c.notifier, &QSocketNotifier::activated, this, [this, fd] { onClientReadable(fd); });
    m_clients.insert(fd, c);
}

void ControlServer::onClientReadable(int fd)
{
    auto it = m_clients.find(fd);
    if (it == m_clients.end())
        return;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            closeClient(fd);
        return;
    }
    it->buffer.append(buf, int(n));
    if (it->buffer.size() > 65536) {
        closeClient(fd); // no line is that long
        return;
    }
    qsizetype nl;
    while ((nl = it->buffer.indexOf('\n')) >= 0) {
        const QByteArray line = it->buffer.left(nl);
        // One read may bring several lines or part of one; an unfinished rest stays here for the
        // next read.
        it->buffer.remove(0, nl + 1);
        it->out += it->channel->execute(line);
        if (it->out.size() > 16 * 1024 * 1024) {
            closeClient(fd); // a client that never reads its answers
            return;
        }
        onClientWritable(fd);
        // Sending may have closed the client, which makes the old iterator invalid.
        it = m_clients.find(fd);
        if (it == m_clients.end())
            return;
    }
}

void ControlServer::onClientWritable(int fd)
{
    auto it = m_clients.find(fd);
    if (it == m_clients.end())
        return;
    while (!it->out.isEmpty()) {
        // MSG_NOSIGNAL turns a vanished reader into an error return; otherwise SIGPIPE would end
        // the program.
        const ssize_t w = ::send(fd, it->out.constData(), size_t(it->out.size()), MSG_NOSIGNAL);
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (w <= 0) {
            closeClient(fd);
            return;
        }
        it->out.remove(0, w);
    }
    it->writer->setEnabled(!it->out.isEmpty());
}

void ControlServer::closeClient(int fd)
{
    auto it = m_clients.find(fd);
    if (it == m_clients.end())
        return;
    // The notifiers go before the descriptor is closed, since the next connection may get the same
    // number.
    delete it->notifier;
    delete it->writer;
    delete it->channel;
    m_clients.erase(it);
    ::close(fd);
}

} // namespace zebu
