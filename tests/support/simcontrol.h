/*
 * Connects to a local stream socket on construction, then has ask() send one command and block
 * until the answer is complete, the peer closes or a wait times out. A failed connection shows
 * only in isOpen(), so callers check that before asking.
 */
#pragma once
// A client of the zebu-sim program's control socket: one command line, the answer up to and
// including its last line "OK" or "ERR ...".
#include <QByteArray>
#include <QFile>
#include <QString>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

class Control {
public:
    explicit Control(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        // Copying at most one byte less than the field keeps the zero from the initializer as
        // terminator.
        std::memcpy(addr.sun_path, p.constData(), size_t(std::min<qsizetype>(p.size(), sizeof addr.sun_path - 1)));
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Control()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    QByteArray ask(const QByteArray& line)
    {
        const QByteArray l = line + '\n';
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        if (::send(m_fd, l.constData(), size_t(l.size()), MSG_NOSIGNAL) != l.size())
            return {};
        QByteArray answer;
        while (!(answer.endsWith("OK\n") || answer.contains("ERR "))) {
            pollfd p{m_fd, POLLIN, 0};
            // The 3000 ms apply to each wait, not the whole answer; on timeout the partial answer
            // is returned.
            if (::poll(&p, 1, 3000) <= 0)
                break;
            char buf[65536];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            answer.append(buf, int(n));
        }
        return answer;
    }

private:
    int m_fd = -1;
};
