/*
 * Reads memory replies and does the size arithmetic without talking to the terminal; the query
 * functions pass their replies in here.
 */
#include "terminalmemory.h"

#include "platform/ansi.h"
#include "platform/numeric.h"

#include <cmath>

long long EEpromChipCapacity(const QByteArray& name)
{
    if (name == "24C16")
        return 2048;
    if (name == "24C32")
        return 4096;
    if (name == "24C64")
        return 8192;
    return 0;
}

long long MaxEESpeicherFromChipList(const QByteArray& reply)
{
    long long n = 0;
    qsizetype from = 0;
    // "24C32,24C64," gives 4096 + 8192 - 1 = 12287; a name after the last comma is not counted.
    for (qsizetype comma = reply.indexOf(',', from); comma >= 0; comma = reply.indexOf(',', from)) {
        n += EEpromChipCapacity(reply.mid(from, comma - from));
        from = comma + 1;
    }
    return n - 1;
}

// With 100 bytes free, a write of 80 fits and one of 81 does not.
bool FitsInEEprom(long long bytes, long long freeBytes) { return bytes <= freeBytes - EEpromReserve; }

long long Count16FromReply(const QByteArray& reply) { return Correct16(RoundWhole(Val(reply))); }

QString DecimalText(double value)
{
    // Infinity equals its own floor, so it needs the explicit test; the 1e15 bound keeps the cast
    // within long long.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}
