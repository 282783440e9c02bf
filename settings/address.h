#pragma once
// The terminal address on the page "Sonstiges" (0..255).
#include <QByteArray>
#include <QString>

namespace Sonstiges {

// "Adresse setzen" is enabled exactly when the box's value lies in 0..255.
[[nodiscard]] bool AddressValid(const QString& text);

// ESC "!A" a ";"
[[nodiscard]] QByteArray SetAddressCommand(const QString& address);

// The "?A" reply from its third character on.
[[nodiscard]] QString AddressFromReply(const QByteArray& reply);

inline constexpr char GetAddressQuery[] = "?A";

} // namespace Sonstiges
