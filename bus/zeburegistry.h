#pragma once
// Table ZEBU, the registry of bus terminals: the rules for its rows and the writes of the bus
// window. Every write is one transaction: it is stored whole or not at all.
#include <QList>
#include <QString>
#include <QVariant>

namespace ZebuRegistry {

constexpr int MinAddress = 0;
constexpr int MaxAddress = 255; // 255 selects all terminals, 254 none

struct Entry {
    int address = 0;
    QString bezeichnung;
    bool checksum = false;
};

// What of `candidates` is new: those whose address is neither in `existing` nor taken by an
// earlier candidate. Entries already stored keep their name and flags.
[[nodiscard]] QList<Entry> NewEntries(const QList<Entry>& candidates, const QList<int>& existing);

// Checks an address typed into the grid for a row; `others` are the addresses of the other
// rows. Returns the message to show, empty when the address is fine.
[[nodiscard]] QString AddressProblem(const QVariant& typed, const QList<int>& others);

// Adds the new candidates (aktiv yes) in one transaction and returns how many were added.
// Throws VarnuError when the table cannot be read or written; nothing is stored then.
int Store(const QList<Entry>& candidates);

// Deletes every record in one transaction; false (and nothing deleted) on a database error.
bool ClearAll();

} // namespace ZebuRegistry
