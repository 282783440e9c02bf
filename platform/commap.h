#pragma once
// Which device "Com 1" ... "Com 6" opens: the environment variable VARNU_COM<n>, else the
// table ComGeraet(ComNr, Geraet) of the open database, else the defaults for USB serial
// adapters and the on-board ports. Port 7 ("(keine)") and others have no device.
#include <QString>

namespace ComMap {

constexpr int Ports = 6;

// Empty when the port has no device.
[[nodiscard]] QString devicePath(int port);
[[nodiscard]] QString defaultDevice(int port); // /dev/ttyUSB0..3, /dev/ttyS0..1

} // namespace ComMap
