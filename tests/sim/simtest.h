#pragma once
// Small helpers for the virtual terminal's tests: drive a Terminal or Bus with a fake clock.

#include "sim/bus.h"
#include "sim/terminal.h"

#include <QByteArray>

namespace simtest {

inline const QByteArray E(1, char(27));

// Feeds bytes and runs the fake clock until nothing is pending; returns all output.
inline QByteArray run(zebu::Terminal& t, const QByteArray& in, qint64* clock = nullptr)
{
    static qint64 own = 0;
    qint64& now = clock ? *clock : own;
    t.feed(in, now);
    QByteArray out = t.takeOutput();
    for (int guard = 0; guard < 100000; ++guard) {
        const qint64 next = t.nextEventMs();
        if (next < 0)
            break;
        now = std::max(now, next);
        t.poll(now);
        out += t.takeOutput();
    }
    return out;
}

inline QByteArray run(zebu::Bus& b, const QByteArray& in, qint64* clock = nullptr)
{
    static qint64 own = 0;
    qint64& now = clock ? *clock : own;
    QByteArray out = b.feed(in, now);
    for (int guard = 0; guard < 100000; ++guard) {
        const qint64 next = b.nextEventMs();
        if (next < 0)
            break;
        now = std::max(now, next);
        out += b.poll(now);
    }
    return out;
}

// What the program's Getpara does with a reply: the echo ESC + query is removed, the
// terminator ";" ends it. A reply without the echo is returned as it is.
inline QByteArray getpara(const QByteArray& query, const QByteArray& wire)
{
    const QByteArray echo = E + query;
    const qsizetype end = wire.indexOf(';');
    QByteArray reply = end < 0 ? wire : wire.left(end);
    if (reply.startsWith(echo))
        reply.remove(0, echo.size());
    return reply;
}

// The program's numeric-prefix rule (Val): blanks skipped, sign, digits, decimal point.
inline double val(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    qsizetype j = i;
    if (j < text.size() && (text[j] == '-' || text[j] == '+'))
        ++j;
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.'))
        ++j;
    bool ok = false;
    const double v = text.mid(i, j - i).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace simtest
