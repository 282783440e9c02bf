/*
 * Checks an address typed as text, builds the command that sets it and takes the address out of a
 * reply.
 */
#include "address.h"

#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/numeric.h"

namespace Sonstiges {

bool AddressValid(const QString& text)
{
    const double v = Val(text);
    return v >= 0 && v <= 255;
}

QByteArray SetAddressCommand(const QString& address) { return Variablen::sESC + "!A" + toAnsi(address) + ";"; }

QString AddressFromReply(const QByteArray& reply) { return fromAnsi(reply.mid(2)); }

} // namespace Sonstiges
