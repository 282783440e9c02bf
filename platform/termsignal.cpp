/*
 * Turns termination signals into an ordinary callback in the Qt event loop. The handler runs in
 * signal context and only writes a byte to one end of a socket pair; a notifier on the other end
 * drains it and calls onSignal, where normal code may run.
 */
#include "termsignal.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSignal, "varnu.signal")

namespace TermSignal {
namespace {
int g_fds[2] = {-1, -1};

void handler(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe loses a repeat signal, which is harmless.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}
} // namespace

bool install(QObject* context, std::function<void()> onSignal)
{
    if (g_fds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        qCWarning(lcSignal) << "no socket pair for the termination signals";
        return false;
    }
    auto* notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        char bytes[16];
        // Signals that pile up before the event loop gets here are drained together and give one
        // call. The non-blocking socket ends the loop once it is empty.
        while (::read(g_fds[1], bytes, sizeof bytes) > 0) {
        }
        qCInfo(lcSignal) << "termination signal: closing";
        onSignal();
    });
    // Handlers go in last, so the descriptor they write to already exists.
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return true;
}

} // namespace TermSignal
