/*
 * Keeps numbered entries in memory and accounts for the chip space they take; the chip names set
 * the capacity once, at construction, while used and free space are recounted from the entries on
 * each call.
 */
#include "eeprom.h"

#include <algorithm>

namespace zebu {

Eeprom::Eeprom(const QStringList& chips) : m_chips(chips)
{
    for (const QString& c : chips)
        m_capacity += chipCapacity(c);
}

int Eeprom::chipCapacity(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("24C16"))
        return 2048;
    if (n == QLatin1String("24C32"))
        return 4096;
    if (n == QLatin1String("24C64"))
        return 8192;
    if (n == QLatin1String("24C128"))
        return 16384;
    if (n == QLatin1String("24C256"))
        return 32768;
    // An unknown name adds nothing to the capacity.
    return 0;
}

int Eeprom::usedBytes() const
{
    int used = 0;
    for (const QByteArray& e : m_entries)
        used += int(e.size()) + entryOverhead;
    return used;
}

int Eeprom::freeBytes() const { return std::max(0, m_capacity - systemArea - usedBytes()); }

bool Eeprom::store(int type, int index, const QByteArray& data)
{
    const auto key = qMakePair(type, index);
    const int old = m_entries.contains(key) ? int(m_entries.value(key).size()) + entryOverhead : 0;
    const int need = int(data.size()) + entryOverhead;
    // A replaced entry gives back its old cost first: with 10 bytes free, 20 bytes may grow to 30,
    // since 34 - 24 = 10.
    if (need - old > freeBytes())
        return false;
    m_entries.insert(key, data);
    return true;
}

bool Eeprom::remove(int type, int index) { return m_entries.remove(qMakePair(type, index)) > 0; }

} // namespace zebu
