#pragma once
// Small named calls of the transport around com1, so that pages never reach the port itself.
// Each one is harmless without a port ("no port" is a state, not an error here).
#include <QByteArray>
#include <QString>

namespace Main {

// Drops what the terminal sent and nobody has read yet. False without an open port.
bool DiscardInput();

// What the terminal sent and nobody has read yet, taken from the port; empty without an open
// port or when the port has failed (logged).
[[nodiscard]] QByteArray TakeInput();

// Whether received characters raise receive events (a page's receiver) or wait for a reader
// that takes them itself (the keyboard learn loop).
void SetReceiveEvents(bool on);

// The settings text of com1 ("19200,N,8,1"); empty without a port.
[[nodiscard]] QString PortSettings();

// Bytes still queued for the line; 0 without an open port.
[[nodiscard]] int OutputQueued();

// Closes com1 when it is open (shut-down, tests); failures are logged.
void ClosePort();

// (Re)starts the countdown of tmrTimeout with its current interval.
void StartTimeoutCountdown();

// A lasting change of the reply timeout (the bus search leaves its own behind).
void SetReplyTimeout(int ms);

} // namespace Main
