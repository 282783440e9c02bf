#pragma once
// The terminal's 8-bit ports on the page "Sonstiges": output port P0 from its bit boxes,
// input port P1 into its bit boxes. Bit i has the weight 2^i.
#include <QByteArray>
#include <array>

namespace Sonstiges {

using PortBits = std::array<bool, 8>;

[[nodiscard]] int PortValueFromBits(const PortBits& bits);

// The bit loop from bit 7 down: a bit is set while the rest is at least its weight, so any
// value of 256 or more sets all eight and a negative value none.
[[nodiscard]] PortBits PortBitsFromValue(double value);

// ESC "!P" v ";" with v the caption of lblPortP0.
[[nodiscard]] QByteArray SetPortCommand(const QByteArray& value);

inline constexpr char GetPortQuery[] = "?P";

} // namespace Sonstiges
