#pragma once
// Opens com1 for a batch run: the line settings of the stored interface profile (as the window
// opens it at start-up), on the Com entry or device the command line chose.
#include "arguments.h"

#include <QString>

namespace Cli {

struct PortResult {
    bool ok = false;
    QString message; // German, with the cause Linux shows (dialout group, brltty, ...)
};

// Needs the open database. Leaves the port open in Link on success.
[[nodiscard]] PortResult openPort(const PortChoice& choice);
// Waits until everything written has left the PC (the program may not end before), then closes.
// False when the line did not take it all in time.
[[nodiscard]] bool closePort();

} // namespace Cli
