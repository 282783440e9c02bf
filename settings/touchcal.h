#pragma once
// Touch-screen calibration: start it, then store the values once the user confirms.
#include <QByteArray>

namespace Sonstiges {

[[nodiscard]] QByteArray TouchCalibrateCommand(); // ESC "PC"
[[nodiscard]] QByteArray TouchStoreCommand();     // ESC "EWP"

inline constexpr char TouchCalibrateQuestion[] =
    "Nach Beendigung der Kalibrierung 'OK' clicken um die Werte zu speichern";

} // namespace Sonstiges
