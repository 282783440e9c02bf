#pragma once
// The number rules every page shares: how typed or received text becomes a number.
#include <QByteArray>
#include <QString>
#include <cstdint>

// Leading numeric part: blanks skipped, optional sign, digits, optional decimal point and
// fraction (also an exponent, as the classic Val does). No number gives 0.
[[nodiscard]] double Val(const QString& text);
[[nodiscard]] double Val(const QByteArray& text);

// 16-bit counts the terminal reports as negative are corrected by adding 65536.
[[nodiscard]] long long Correct16(long long value);

// Whole-number rounding as the classic conversion does it: halves go to the even neighbour.
// A value without a whole-number equivalent (infinite, beyond the 64-bit range) gives 0.
[[nodiscard]] long long RoundWhole(double value);
