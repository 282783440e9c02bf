/*
 * Assembles a metafile in memory as a byte string. Calls to record() append to one shared buffer
 * and return the builder, so they can be chained. build() copies that buffer, adds the closing
 * record and puts the headers in front, which leaves the builder usable for further records.
 * Values are written low byte first.
 */
#pragma once
// Builds small metafiles record by record for the reader's tests.
#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

class WmfBuilder {
public:
    WmfBuilder& record(quint16 function, std::initializer_list<int> words, const QByteArray& raw = {})
    {
        QByteArray body;
        for (int w : words)
            put16(body, quint16(w));
        body += raw;
        if (body.size() % 2)
            body += '\0';
        // The size counts 16-bit words and includes its own two words and the function word: two
        // parameters give 3 + 2 = 5. Hence the padding to an even length above.
        put32(m_records, quint32(3 + body.size() / 2));
        put16(m_records, function);
        m_records += body;
        return *this;
    }
    // A placeable header with bounding box and units per inch (0 = none).
    QByteArray build(int right = 100, int bottom = 60, int inch = 96) const
    {
        QByteArray body = m_records;
        put32(body, 3);
        put16(body, 0);
        QByteArray out;
        if (inch > 0) {
            put32(out, 0x9AC6CDD7u);
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put16(out, quint16(right));
            put16(out, quint16(bottom));
            put16(out, quint16(inch));
            put32(out, 0);
            put16(out, 0);
        }
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x300);
        // The 18 bytes are this header itself; the placeable header is not counted.
        put32(out, quint32((18 + body.size()) / 2));
        put16(out, 8);
        put32(out, 64);
        put16(out, 0);
        return out + body;
    }

private:
    static void put16(QByteArray& b, quint16 v)
    {
        b += char(v & 0xFF);
        b += char(v >> 8);
    }
    static void put32(QByteArray& b, quint32 v)
    {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    }
    QByteArray m_records;
};
