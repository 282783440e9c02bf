/*
 * Converts between eight bit flags and a port's decimal value, and wraps a value into the set
 * command.
 */
#include "portbits.h"

#include "link/variablen.h"

namespace Sonstiges {

int PortValueFromBits(const PortBits& bits)
{
    int value = 0;
    for (int i = 0; i < 8; ++i)
        if (bits[i])
            value += 1 << i;
    return value;
}

PortBits PortBitsFromValue(double value)
{
    PortBits bits{};
    for (int i = 7; i >= 0; --i) {
        const double weight = double(1 << i);
        // For 5, bits 7 to 3 fail, bit 2 leaves 1, bit 1 fails and bit 0 takes the rest.
        if (value / weight >= 1) {
            bits[i] = true;
            value -= weight;
        }
    }
    return bits;
}

QByteArray SetPortCommand(const QByteArray& value) { return Variablen::sESC + "!P" + value + ";"; }

} // namespace Sonstiges
