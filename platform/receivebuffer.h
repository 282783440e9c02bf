#pragma once
// Received bytes of a port waiting for Input: taken from the front without moving the rest on
// every read (reads of one byte at a time are the rule).
#include <QByteArray>

class ReceiveBuffer {
public:
    void append(const QByteArray& bytes) { m_bytes += bytes; }
    void append(char c) { m_bytes += c; }
    qsizetype size() const { return m_bytes.size() - m_pos; }
    void clear()
    {
        m_bytes.clear();
        m_pos = 0;
    }
    // At most n bytes from the front; n <= 0 takes all.
    QByteArray take(qsizetype n)
    {
        const qsizetype count = n <= 0 ? size() : std::min(n, size());
        const QByteArray out = m_bytes.mid(m_pos, count);
        m_pos += count;
        if (m_pos == m_bytes.size() || m_pos > 64 * 1024) { // compact now and then, not per read
            m_bytes.remove(0, m_pos);
            m_pos = 0;
        }
        return out;
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};
