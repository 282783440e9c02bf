#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QStringList>

namespace zebu {

// Entry types, numbered as the entry read "E?B" names them.
enum EntryType { Configuration = 1, String = 2, Macro = 3, KeyTable = 4, Bitmap = 5, Calibration = 6 };

// The terminal's serial EEPROM: one or more chips holding numbered entries. Each entry costs
// its bytes plus a small header, and a system area at the start is never free.
class Eeprom {
public:
    static constexpr int entryOverhead = 4;
    static constexpr int systemArea = 64;

    explicit Eeprom(const QStringList& chips = {QStringLiteral("24C64")});

    [[nodiscard]] static int chipCapacity(const QString& name);
    [[nodiscard]] const QStringList& chips() const { return m_chips; }
    [[nodiscard]] int capacity() const { return m_capacity; }
    [[nodiscard]] int usedBytes() const;
    [[nodiscard]] int freeBytes() const;

    // False (and nothing changed) when the entry does not fit.
    bool store(int type, int index, const QByteArray& data);
    bool remove(int type, int index);
    [[nodiscard]] bool contains(int type, int index) const { return m_entries.contains({type, index}); }
    [[nodiscard]] QByteArray entry(int type, int index) const { return m_entries.value({type, index}); }
    [[nodiscard]] int entryCount() const { return int(m_entries.size()); }
    [[nodiscard]] QList<QPair<int, int>> keys() const { return m_entries.keys(); }
    void clear() { m_entries.clear(); }

private:
    QStringList m_chips;
    int m_capacity = 0;
    QMap<QPair<int, int>, QByteArray> m_entries;
};

} // namespace zebu
