#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to close, delivered on the user-interface thread: the
// handler only writes a byte to a socket pair that the event loop watches.
#include <functional>

class QObject;

namespace TermSignal {

// Installs the handlers once; onSignal runs from the event loop for each signal that arrives,
// as long as context lives. Returns false when the socket pair cannot be made (logged).
bool install(QObject* context, std::function<void()> onSignal);

} // namespace TermSignal
