#pragma once
// The PC side of a line in tests: opens a device path raw, collects what arrives.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

class LineClient : public QObject {
public:
    explicit LineClient(const QString& path, speed_t speed = B19200)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios t{};
        ::tcgetattr(m_fd, &t);
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        ::tcsetattr(m_fd, TCSANOW, &t);
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_data.append(buf, int(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                m_notifier->setEnabled(false);
                m_hungUp = true;
            }
        });
    }
    ~LineClient() override
    {
        delete m_notifier;
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] bool hungUp() const { return m_hungUp; }
    void write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
            } else {
                // The line's buffer is full: let the simulator read some of it.
                QTest::qWait(2);
            }
        }
    }
    // Waits until the collected input holds `until` (or timeoutMs passes); returns and clears it.
    // A test compares the result, so a timeout shows as a mismatch with what did arrive.
    QByteArray read(const QByteArray& until, int timeoutMs = 3000)
    {
        (void)QTest::qWaitFor([&] { return m_data.contains(until); }, timeoutMs);
        return take();
    }
    QByteArray take()
    {
        QByteArray d;
        d.swap(m_data);
        return d;
    }
    [[nodiscard]] const QByteArray& data() const { return m_data; }

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_data;
    bool m_hungUp = false;
};
