#pragma once
// The terminal's EEPROM and flash sizes: the queries every EEPROM writer makes before it
// writes, and the pure rules that read their replies.
#include <QByteArray>
#include <QString>
#include "link/ackfailure.h" // AckFailureMessage, used with the memory commands

// Free EEPROM bytes ("E?F", reply timeout 10 s; interval left at 1000 ms). A negative
// report is a 16-bit count above 32767; no answer gives 0.
[[nodiscard]] long long GetEEpromBytes();
// Total EEPROM size minus 1, from the chip list ("E??"); no chip gives -1.
[[nodiscard]] long long GetMaxEESpeicher();
// Free flash bytes ("S?F"), used as reported.
[[nodiscard]] double GetFlashfreeBytes();

// Bytes of one EEPROM chip type; unknown names count 0.
[[nodiscard]] long long EEpromChipCapacity(const QByteArray& name);
// Sum over the names of the list that are followed by ","; minus 1.
[[nodiscard]] long long MaxEESpeicherFromChipList(const QByteArray& reply);
// A 16-bit count as the terminal reports it (free bytes, clear progress lines).
[[nodiscard]] long long Count16FromReply(const QByteArray& reply);

// Free bytes every EEPROM write leaves in the terminal (macros and bitmaps alike).
constexpr int EEpromReserve = 20;

// Reply timeouts of the memory commands: the terminal answers them only after the work is done.
constexpr int MemoryQueryTimeoutMs = 10000; // free bytes of EEPROM and flash
constexpr int EEpromClearTimeoutMs = 30000; // "EE" of the older variant
constexpr int FlashClearTimeoutMs = 10000;  // "SE"
// Whether a write of bytes fits into freeBytes with the reserve left over.
[[nodiscard]] bool FitsInEEprom(long long bytes, long long freeBytes);

// The flash memory's fixed total size.
constexpr long long kFlashGesamtspeicher = 327680;

// A number as the labels show it: whole numbers without a fraction.
[[nodiscard]] QString DecimalText(double value);
