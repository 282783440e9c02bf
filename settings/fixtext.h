#pragma once
// Fixed-text mode: switched now with "!A", and for future start-ups by writing or deleting
// the terminal's autostart macro 0.
#include <QByteArray>
#include <optional>

namespace Sonstiges {

// The state chosen in a row of option buttons "ein"/"aus"; nothing when neither is chosen.
using FixTextChoice = std::optional<bool>;

// ESC "!A1;" or ESC "!A0;"; empty without a choice.
[[nodiscard]] QByteArray FixTextNowCommand(FixTextChoice on);

// ESC "EWM0," ESC "!A1;" Chr(3) or ESC "EDM0;"; empty without a choice. Acknowledged.
[[nodiscard]] QByteArray FixTextFutureCommand(FixTextChoice on);

} // namespace Sonstiges
