#pragma once
// Closing and reopening com1 in one step: the bus search does it to drop whatever colliding
// terminals left in the input, and to find out whether the line is still there.
namespace Main {

// Closes com1 and opens it again on the same port and settings. Returns true when it is open
// afterwards; false (logged, nothing thrown, no message) when there is no port or it cannot
// be opened, for example because the device vanished.
[[nodiscard]] bool ReopenPort();

// Waits in the event loop until com1's queued output has gone out (or tmrTimeout ticked), so
// that a closing of the port or a select that drops pending output does not cut it off.
void WaitOutputSent();

} // namespace Main
